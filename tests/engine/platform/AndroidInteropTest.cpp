#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/platform/AndroidInterop.h"
#include "engine/platform/GameActivity.h"
#include "tests/engine/platform/PlatformFixture.h"

namespace vessa {
namespace {

constexpr const char* kEcho = "com.vessa.test.Echo";
constexpr const char* kCounter = "com.vessa.test.Counter";

// Stand-ins used below: Echo.echo returns its argument, Echo.fail throws, Counter counts.
class InteropTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        auto echo = std::make_shared<JavaClass>();
        echo->AddStaticMethod("echo", [](const JavaArgs& a) { return a[0]; });
        echo->AddStaticMethod("sum", [](const JavaArgs& a) {
            a.ExpectCount(2);
            return JavaValue(a.Int(0) + a.Int(1));
        });
        echo->AddStaticMethod("throwJava", [](const JavaArgs&) -> JavaValue {
            throw AndroidJavaException("java.lang.IllegalStateException", "not ready");
        });
        echo->AddStaticMethod("throwNative",
                              [](const JavaArgs&) -> JavaValue { throw std::runtime_error("boom"); });
        echo->SetStaticField("VERSION", JavaValue(int32_t{3}));
        AndroidInterop::RegisterClass(kEcho, echo);

        auto counter = std::make_shared<JavaClass>();
        counter->SetConstructor([](const JavaArgs& a) { return std::make_shared<int>(a.Int(0)); });
        counter->AddMethod(
            "next", [](JavaInstance& self, const JavaArgs&) { return JavaValue(++*self.State<int>()); });
        AndroidInterop::RegisterClass(kCounter, counter);
    }
    void TearDown() override {
        AndroidInterop::UnregisterClass(kEcho);
        AndroidInterop::UnregisterClass(kCounter);
        PlatformFixture::TearDown();
    }

    template <class F>
    static std::string ErrorOf(F&& f) {
        try {
            f();
        } catch (const AndroidJavaException& e) {
            return e.what();
        }
        return "(no exception)";
    }
};

// Guards against a typed argument or result being converted to the wrong Java type on the way.
TEST_F(InteropTest, TypedValuesRoundTrip) {
    AndroidJavaClass echo(kEcho);
    EXPECT_EQ(echo.CallStatic<int32_t>("echo", 42), 42);
    EXPECT_EQ(echo.CallStatic<int64_t>("echo", int64_t{1} << 40), int64_t{1} << 40);
    EXPECT_FLOAT_EQ(echo.CallStatic<float>("echo", 1.5f), 1.5f);
    EXPECT_DOUBLE_EQ(echo.CallStatic<double>("echo", 2.25), 2.25);
    EXPECT_TRUE(echo.CallStatic<bool>("echo", true));
    EXPECT_EQ(echo.CallStatic<std::string>("echo", "text"), "text");
    EXPECT_EQ(echo.CallStatic<std::vector<uint8_t>>("echo", std::vector<uint8_t>{1, 2, 255}),
              (std::vector<uint8_t>{1, 2, 255}));
    EXPECT_EQ(echo.CallStatic<std::vector<std::string>>("echo", std::vector<std::string>{"a", "b"}),
              (std::vector<std::string>{"a", "b"}));
    AndroidJavaObject counter = AndroidJavaObject::New(kCounter, 1);
    EXPECT_EQ(echo.CallStatic<AndroidJavaObject>("echo", counter), counter);
    // Java null reads as empty, or as nothing where the caller asks for the difference.
    EXPECT_EQ(echo.CallStatic<std::string>("echo", nullptr), "");
    EXPECT_FALSE(echo.CallStatic<std::optional<std::string>>("echo", nullptr));
    EXPECT_FALSE(echo.CallStatic<AndroidJavaObject>("echo", nullptr));
    EXPECT_EQ(echo.GetStatic<int32_t>("VERSION"), 3);
    echo.SetStatic("VERSION", 4);
    EXPECT_EQ(echo.GetStatic<int32_t>("VERSION"), 4);
}

// Guards against stand-in instances sharing or losing their state.
TEST_F(InteropTest, InstancesKeepTheirOwnState) {
    AndroidJavaObject a = AndroidJavaObject::New(kCounter, 5);
    AndroidJavaObject b = AndroidJavaObject::New(kCounter, 100);
    EXPECT_EQ(a.Call<int>("next"), 6);
    EXPECT_EQ(a.Call<int>("next"), 7);
    EXPECT_EQ(b.Call<int>("next"), 101);
    EXPECT_EQ(a.className(), kCounter);
}

// Guards against failures that callers could not log as the phone would show them.
TEST_F(InteropTest, FailuresGiveJavaStyleTexts) {
    struct Case {
        std::function<void()> call;
        const char* text;
    };
    AndroidJavaClass echo(kEcho);
    AndroidJavaObject counter = AndroidJavaObject::New(kCounter, 0);
    const Case cases[] = {
        {[] { AndroidJavaClass("com.foo.Missing"); }, "java.lang.ClassNotFoundException: com.foo.Missing"},
        {[&] { echo.CallStatic("X", 1, "a"); },
         "java.lang.NoSuchMethodError: no static method with name='X' signature='(ILjava/lang/String;)V' in "
         "class "
         "Lcom/vessa/test/Echo;"},
        {[&] { counter.Call<bool>("reset"); },
         "java.lang.NoSuchMethodError: no method with name='reset' signature='()Z' in class "
         "Lcom/vessa/test/Counter;"},
        // The stand-in answered with an int; a lookup for a String result finds no such method.
        {[&] { echo.CallStatic<std::string>("sum", 1, 2); },
         "java.lang.NoSuchMethodError: no static method with name='sum' signature='(II)Ljava/lang/String;' "
         "in class "
         "Lcom/vessa/test/Echo;"},
        // Arguments of other types than the stand-in reads.
        {[&] { echo.CallStatic<int>("sum", 1, "2"); },
         "java.lang.NoSuchMethodError: no static method with name='sum' signature='(ILjava/lang/String;)I' "
         "in class "
         "Lcom/vessa/test/Echo;"},
        {[&] { echo.GetStatic<std::string>("VERSION"); },
         "java.lang.NoSuchFieldError: no static field with name='VERSION' signature='Ljava/lang/String;' in "
         "class "
         "Lcom/vessa/test/Echo;"},
        {[&] { echo.CallStatic("throwJava"); }, "java.lang.IllegalStateException: not ready"},
        {[&] { echo.CallStatic("throwNative"); }, "java.lang.RuntimeException: boom"},
        {[] { AndroidJavaObject().Call("run"); },
         "java.lang.NullPointerException: Attempt to invoke method 'run' on a null object reference"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.text);
}

// Guards against the activity being reachable only after a device mounted, or not at all through
// the engine's player class.
TEST_F(InteropTest, CurrentActivityIsTheGameActivity) {
    EXPECT_FALSE(AndroidInterop::currentActivity());
    ASSERT_TRUE(Mount());
    AndroidJavaObject viaClass = AndroidJavaClass(AndroidInterop::kPlayerClass)
                                     .GetStatic<AndroidJavaObject>(AndroidInterop::kCurrentActivityField);
    ASSERT_TRUE(viaClass);
    EXPECT_EQ(viaClass.className(), GameActivity::kClassName);
    EXPECT_EQ(viaClass, AndroidInterop::currentActivity());
}

// Guards against the activity's APK methods reading outside the assets folder or mistyping results.
TEST_F(InteropTest, ActivityServesThePackagedFiles) {
    device.AddPackagedFile("PlatformAll/gamesetting.json", "{\"a\":1}")
        .AddPackagedFile("PlatformAll/updateloading.jpg", "JPEG")
        .AddPackagedFile("PlatformAll/deeper/x.txt", "x")
        .AddPackagedFile("bad.txt", std::string("ok\xff!", 4))
        .AddApkEntry("AndroidManifest.xml", "<manifest/>");
    ASSERT_TRUE(Mount());
    AndroidJavaObject act = AndroidInterop::currentActivity();
    using Bytes = std::optional<std::vector<uint8_t>>;

    Bytes setting = act.Call<Bytes>("ReadApkFileBytes", "PlatformAll/gamesetting.json");
    ASSERT_TRUE(setting);
    EXPECT_EQ(std::string(setting->begin(), setting->end()), "{\"a\":1}");
    EXPECT_TRUE(act.Call<Bytes>("ReadApkFileBytes", "PlatformAll\\gamesetting.json"));
    EXPECT_FALSE(act.Call<Bytes>("ReadApkFileBytes", "PlatformAll/none.json"));
    EXPECT_FALSE(act.Call<Bytes>("ReadApkFileBytes", "../AndroidManifest.xml"));
    EXPECT_TRUE(act.Call<bool>("IsApkFileExist", "PlatformAll/updateloading.jpg"));
    EXPECT_FALSE(act.Call<bool>("IsApkFileExist", "PlatformAll"));
    EXPECT_FALSE(act.Call<bool>("IsApkFileExist", "../AndroidManifest.xml"));

    EXPECT_EQ(act.Call<std::string>("ReadApkFileText", "bad.txt", "UTF-8"), "ok\xEF\xBF\xBD!");
    EXPECT_FALSE(act.Call<std::optional<std::string>>("ReadApkFileText", "none.txt", "utf-8"));
    EXPECT_EQ(ErrorOf([&] { act.Call<std::string>("ReadApkFileText", "bad.txt", "GBK"); }),
              "java.io.UnsupportedEncodingException: GBK");

    EXPECT_EQ(act.Call<std::vector<std::string>>("ListApkDirFiles", "PlatformAll"),
              (std::vector<std::string>{"PlatformAll/gamesetting.json", "PlatformAll/updateloading.jpg"}));
    EXPECT_FALSE(act.Call<std::optional<std::vector<std::string>>>("ListApkDirFiles", "Nowhere"));
}

// Guards against bridges written later being unable to extend the activity, or losing their
// methods when the device is mounted again.
TEST_F(InteropTest, ActivityIsExtensibleByName) {
    GameActivity::AddMethod("GetPackageInfo",
                            [](JavaInstance&, const JavaArgs&) { return JavaValue("1.2.3|45"); });
    ASSERT_TRUE(Mount());
    EXPECT_EQ(AndroidInterop::currentActivity().Call<std::string>("GetPackageInfo"), "1.2.3|45");
    ASSERT_TRUE(Mount());
    EXPECT_EQ(AndroidInterop::currentActivity().Call<std::string>("GetPackageInfo"), "1.2.3|45");
    GameActivity::standIn()->RemoveMethod("GetPackageInfo");
    EXPECT_NE(ErrorOf([] {
                  AndroidInterop::currentActivity().Call<std::string>("GetPackageInfo");
              }).find("NoSuchMethodError"),
              std::string::npos);
}

// Guards against data races between worker threads calling stand-ins (the first-run unpacking
// reads packaged files off the main thread) and the main thread adding methods.
TEST_F(InteropTest, CallsFromManyThreads) {
    device.AddPackagedFile("a.bin", std::string(100000, 'a'));
    ASSERT_TRUE(Mount());
    AndroidJavaObject act = AndroidInterop::currentActivity();
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                auto bytes = act.Call<std::vector<uint8_t>>("ReadApkFileBytes", "a.bin");
                int sum = AndroidJavaClass(kEcho).CallStatic<int>("sum", t, i);
                if (bytes.size() == 100000 && sum == t + i) good++;
            }
        });
    }
    for (int i = 0; i < 50; ++i)
        GameActivity::AddMethod("Extra" + std::to_string(i),
                                [](JavaInstance&, const JavaArgs&) { return JavaValue(); });
    for (auto& th : threads) th.join();
    EXPECT_EQ(good.load(), 80);
}

}  // namespace
}  // namespace vessa
