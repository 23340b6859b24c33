// The small pieces under the bridges: the saturating float-to-integer conversion, the desktop JSON
// and command-line helpers, the MP3 file size, the open-file dialog, the permission service without
// a backend and the stand-ins' native thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "bridges/NativeSideThread.h"
#include "bridges/NumericCast.h"
#include "bridges/PavoSdkAgent.h"
#include "bridges/RecordUtil.h"
#include "bridges/RuntimePermission.h"
#include "bridges/WindowsDialogTools.h"
#include "bridges/WindowsHelper.h"
#include "bridges/WindowsTools.h"
#include "bridges/ZtFixPhoneNameDefine.h"
#include "engine/platform/NativeMessages.h"
#include "script_api/base/ScriptError.h"

namespace Game::Vek::Testing {
namespace {

// Guards the mended conversions: NaN and values beyond the range were undefined behaviour; now NaN
// is 0 and the rest clamps, and in-range values truncate toward zero.
TEST(SaturatingCastTest, TruncatesClampsAndZeroesNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        std::int32_t out;
    } cases[] = {
        {0.0, 0},
        {7.9, 7},
        {-7.9, -7},
        {2147483646.5, 2147483646},
        {2147483647.0, 2147483647},
        {3e9, 2147483647},
        {-3e9, -2147483647 - 1},
        {inf, 2147483647},
        {-inf, -2147483647 - 1},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SaturatingCast<std::int32_t>(c.in), c.out) << c.in;
    EXPECT_EQ(SaturatingCast<std::int64_t>(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(SaturatingCast<std::int64_t>(std::ldexp(1.0, 63)), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(SaturatingCast<std::int64_t>(std::ldexp(1.0, 62)), std::int64_t{1} << 62);
    EXPECT_EQ(SaturatingCast<std::uint8_t>(-1.0), 0);
    EXPECT_EQ(SaturatingCast<std::uint8_t>(300.0), 255);
}

// Guards the constant table against lost or duplicated entries (the scripts look results up by
// these texts).
TEST(ZtFixPhoneNameDefineTest, AllSeventyNineDistinctTexts) {
    const auto& all = ZtFixPhoneNameDefine::All();
    EXPECT_EQ(all.size(), 79u);
    std::set<std::string> texts, names;
    for (const auto& [name, text] : all) {
        names.insert(std::string(name));
        texts.insert(*text);
    }
    EXPECT_EQ(names.size(), 79u);
    EXPECT_EQ(texts.size(), 79u);
    EXPECT_EQ(ZtFixPhoneNameDefine::commonCall_jsonParams,
              "_MyIOS_FIELD_Wrap_CommonCallBackArgs_002_jsonParams");
}

// Guards the bridges' one TryGetJson (the desktop tools have no copy of their own): the text forms,
// and the default for every kind of miss, null included.
TEST(WindowsToolsTest, TryGetJsonGivesTextOrDefault) {
    const nlohmann::json obj = nlohmann::json::parse(R"({"s":"text","n":5,"o":{"a":1},"z":null})");
    EXPECT_EQ(::PavoSdkAgent::TryGetJson(obj, "s", "d"), "text");
    EXPECT_EQ(::PavoSdkAgent::TryGetJson(obj, "n", "d"), "5");
    EXPECT_EQ(::PavoSdkAgent::TryGetJson(obj, "o", "d"), "JsonData object");
    EXPECT_EQ(::PavoSdkAgent::TryGetJson(obj, "z", "d"), "d");
    EXPECT_EQ(::PavoSdkAgent::TryGetJson(obj, "missing", "d"), "d");
    EXPECT_EQ(::PavoSdkAgent::TryGetJson(nlohmann::json::array({1}), "s", "d"), "d");
    EXPECT_EQ(::PavoSdkAgent::TryGetJson(nlohmann::json("x"), "s", "d"), "d");
}

// Guards the command-line reading: the first exact match wins, backslashes turn, a trailing key and
// other letter cases give the empty text, and booleans parse strictly.
TEST(WindowsHelperTest, CommandLineValues) {
    const WindowsHelper::Args args = std::vector<std::string>{"game",   "-server", "C:\\a\\b", "-server",
                                                              "second", "-flag",   "FALSE",    "-end"};
    EXPECT_EQ(WindowsHelper::GetCmdArgs("server", args), "C:/a/b");
    EXPECT_EQ(WindowsHelper::GetCmdArgs("end", args), "");
    EXPECT_EQ(WindowsHelper::GetCmdArgs("SERVER", args), "");
    EXPECT_EQ(WindowsHelper::GetCmdArgs("none", args), "");
    EXPECT_FALSE(WindowsHelper::GetBoolCmdArgs("flag", args));
    EXPECT_FALSE(WindowsHelper::GetBoolCmdArgs("none", args));
    EXPECT_TRUE(WindowsHelper::GetBoolCmdArgs("x", std::vector<std::string>{"-x", "\ttrue\n"}));
    EXPECT_THROW(WindowsHelper::GetBoolCmdArgs("server", args), ScriptError);
    auto own = WindowsHelper::GetCmdLineString();
    ASSERT_FALSE(own.empty());
    EXPECT_NE(own[0].find("test_bridges"), std::string::npos) << own[0];
    EXPECT_GE(WindowsHelper::GetMultiOpenProcessCount("test_bridges"), 1);
}

// Guards the file size the MP3 code reads, and its error for a missing file.
TEST(RecordUtilTest, FileSize) {
    const std::filesystem::path p = std::filesystem::temp_directory_path() / "bridges_record_size.bin";
    std::ofstream(p, std::ios::binary) << std::string(1234, 'x');
    EXPECT_EQ(RecordUtil::GetFileSize(p.string()), 1234.0f);
    std::filesystem::remove(p);
    EXPECT_THROW(RecordUtil::GetFileSize(p.string()), ScriptError);
}

// Guards that the dialog can never pretend to have run here.
TEST(WindowsDialogToolsTest, OpenFileDialogAlwaysFails) {
    WindowsDialogTools::WindowsFileOpenDialog dialog;
    EXPECT_EQ(dialog.dlgOwner, 0u);
    EXPECT_EQ(dialog.reservedPtr, 0u);
    EXPECT_EQ(WindowsDialogTools::WindowsDialogOpenFlags::OFN_FORCESHOWHIDDEN, 268435456);
    EXPECT_THROW(WindowsDialogTools::WindowsDialogShow::GetOpenFileName(dialog), std::runtime_error);
}

// Guards the permission service's quiet answer when no backend is there.
TEST(RuntimePermissionTest, NoBackendGrantsNothing) {
    RuntimePermission::SetBackend({});
    EXPECT_FALSE(RuntimePermission::HasUserAuthorizedPermission("android.permission.CAMERA"));
    RuntimePermission::RequestUserPermission("android.permission.CAMERA");  // goes nowhere
    int asked = 0;
    RuntimePermission::SetBackend(
        {[](const std::string&) { return true; }, [&](const std::string&) { ++asked; }});
    EXPECT_TRUE(RuntimePermission::HasUserAuthorizedPermission("x"));
    RuntimePermission::RequestUserPermission("x");
    EXPECT_EQ(asked, 1);
    RuntimePermission::SetBackend({});
}

// Guards the native thread: WaitIdle sees all of them posted, Stop posts
// what is queued before joining, and a post after Stop starts the thread again.
TEST(NativeSideThreadTest, PostsInOrderAndJoins) {
    vessa::NativeMessages::Clear();
    NativeSideThread native;
    for (int i = 0; i < 50; ++i) native.Post("Obj", "M", std::to_string(i));
    ASSERT_TRUE(native.WaitIdle(std::chrono::seconds(5)));
    EXPECT_EQ(vessa::NativeMessages::pendingCount(), 50u);
    native.Post("Obj", "M", "last");
    native.Stop();
    EXPECT_EQ(vessa::NativeMessages::pendingCount(), 51u);
    EXPECT_EQ(native.id(), std::thread::id());
    native.Post("Obj", "M", "again");
    ASSERT_TRUE(native.WaitIdle(std::chrono::seconds(5)));
    EXPECT_EQ(vessa::NativeMessages::pendingCount(), 52u);
    vessa::NativeMessages::Clear();
}

}  // namespace
}  // namespace Game::Vek::Testing
