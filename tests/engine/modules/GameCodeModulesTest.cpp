#include <gtest/gtest.h>

#include <link.h>

#include <atomic>
#include <functional>

#include "engine/core/TypeRegistry.h"
#include "engine/log/Logger.h"
#include "engine/modules/GameCodeModules.h"
#include "engine/modules/ModuleImage.h"
#include "engine/player/Player.h"
#include "tests/engine/modules/TestKeyPair.h"

using namespace vessa;
using vessa::test::ReadFileBytes;
using vessa::test::TestKeyPair;

namespace {
std::atomic<int> gModuleConstructions{0};
}

// Called by the test module's library constructor: counts how often its code ran at all.
extern "C" void vessa_test_module_constructed() {
    ++gModuleConstructions;
}

namespace builtin {
// Same C++ and type name as the test module's main type, on purpose: the loaded module must still
// give its own type, never this one.
class MainApp : public Behaviour {
    VESSA_OBJECT(MainApp, Behaviour)
public:
    void Awake() override { Debug::Log("builtin MainApp.Awake"); }
    void Start() override { Debug::Log("builtin MainApp.Start"); }
};
}  // namespace builtin

namespace {

using V = std::vector<std::string>;

struct GameCodeModulesTest : ::testing::Test {
    static inline TestKeyPair* keys = nullptr;
    static inline TestKeyPair* otherKeys = nullptr;
    static inline std::vector<uint8_t> library;

    static void SetUpTestSuite() {
        keys = new TestKeyPair();
        otherKeys = new TestKeyPair();
        library = ReadFileBytes(TEST_GAME_MODULE_PATH);
    }
    static void TearDownTestSuite() {
        delete keys;
        delete otherKeys;
        keys = otherKeys = nullptr;
    }

    Player player{std::make_unique<ManualClock>()};
    std::vector<std::string> lines;   // "module ..." and "builtin ..." lines
    std::vector<std::string> errors;  // error lines
    int logId = 0;

    void SetUp() override {
        ASSERT_FALSE(library.empty()) << "test module not built: " << TEST_GAME_MODULE_PATH;
        ModuleVerifier::SetTrustedKeyForTests(keys->PublicKey());
        logId = Logger::AddMainThreadCallback([this](const std::string& msg, const std::string&, LogType t) {
            if (t == LogType::Error) errors.push_back(msg);
            if (msg.rfind("module ", 0) == 0 || msg.rfind("builtin ", 0) == 0) lines.push_back(msg);
        });
    }
    void TearDown() override {
        Logger::RemoveCallback(logId);
        ModuleVerifier::ResetTrustedKeyForTests();
    }
    V Take() { return std::exchange(lines, {}); }
};

// Guards the launcher's built-in route: module by name -> "MainApp" -> component on the object,
// with the normal lifecycle.
TEST_F(GameCodeModulesTest, BuiltinModuleCreatesMainApp) {
    GameCodeModules::RegisterBuiltin<builtin::MainApp>(std::string(GameCodeModules::kGameCodeModule));
    auto module = GameCodeModules::FindBuiltin(GameCodeModules::kGameCodeModule);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->origin(), GameCodeModule::Origin::Builtin);
    EXPECT_EQ(module->FindType(GameCodeModules::kMainType), &builtin::MainApp::StaticType());

    GameObject* go = GameObject::Create("launcher");
    Component* c = module->AddComponentTo(go, GameCodeModules::kMainType);
    ASSERT_TRUE(c);
    EXPECT_EQ(go->GetComponent<builtin::MainApp>(), c);
    EXPECT_EQ(Take(), (V{"builtin MainApp.Awake"}));
    player.Step(0.1);
    EXPECT_EQ(Take(), (V{"builtin MainApp.Start"}));
}

// Guards the lookups that must yield nothing rather than something wrong: an unknown module, an
// unknown type, no object, and table entries that cannot be components.
TEST_F(GameCodeModulesTest, BuiltinLookupsThatFindNothing) {
    GameCodeModules::RegisterBuiltin(
        "Partial", {&builtin::MainApp::StaticType(), &GameObject::StaticType(), &Behaviour::StaticType(),
                    nullptr, &builtin::MainApp::StaticType()});
    EXPECT_FALSE(GameCodeModules::FindBuiltin("NoSuchModule"));
    auto module = GameCodeModules::FindBuiltin("Partial");
    ASSERT_TRUE(module);
    // GameObject, the abstract Behaviour, null and the repeated MainApp are left out.
    EXPECT_EQ(module->TypeNames(), (V{"MainApp"}));
    EXPECT_EQ(module->FindType("GameObject"), nullptr);
    GameObject* go = GameObject::Create("x");
    EXPECT_EQ(module->AddComponentTo(go, "Nope"), nullptr);
    EXPECT_EQ(module->AddComponentTo(nullptr, "MainApp"), nullptr);
    EXPECT_EQ(go->components().size(), 1u);  // the transform only
}

// Guards the whole image route: a signed real library loads from memory, yields its own "MainApp"
// (not the host's type of the same name) whose lifecycle runs through the host's engine.
TEST_F(GameCodeModulesTest, SignedImageLoadsAndRunsMainApp) {
    int constructions = gModuleConstructions;
    auto module = GameCodeModules::LoadFromImage(keys->SignImage(library));
    ASSERT_TRUE(module) << (errors.empty() ? "" : errors.back());
    EXPECT_EQ(gModuleConstructions, constructions + 1);
    EXPECT_EQ(module->origin(), GameCodeModule::Origin::Image);
    EXPECT_EQ(module->TypeNames(), (V{"MainApp", "ModuleHelper"}));
    const TypeInfo* type = module->FindType(GameCodeModules::kMainType);
    ASSERT_TRUE(type);
    EXPECT_NE(type, &builtin::MainApp::StaticType());
    EXPECT_TRUE(type->IsA(Behaviour::StaticType()));         // one engine: the module's base is the host's
    EXPECT_EQ(TypeRegistry::Find("ModuleHelper"), nullptr);  // image types stay inside their module

    GameObject* go = GameObject::Create("launcher");
    Component* c = module->AddComponentTo(go, GameCodeModules::kMainType);
    ASSERT_TRUE(c);
    EXPECT_EQ(&c->GetType(), type);
    EXPECT_EQ(Take(), (V{"module MainApp.Awake"}));
    player.Step(0.1);
    EXPECT_EQ(Take(), (V{"module MainApp.Start", "module ModuleHelper.Awake", "module MainApp.Update"}));
    static_cast<Behaviour*>(c)->set_enabled(false);
    player.Step(0.1);
    EXPECT_TRUE(Take().empty());
    Object::Destroy(go);
    player.Step(0.1);
    EXPECT_EQ(Take(), (V{"module MainApp.OnDestroy"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Guards against the loader handing back an earlier library: descriptor numbers are reused, and
// the dynamic loader knows libraries by path, so a second image must still be loaded afresh.
TEST_F(GameCodeModulesTest, EachImageIsLoadedAfresh) {
    auto image = keys->SignImage(library);
    size_t loaded = GameCodeModules::LoadedCount();
    int constructions = gModuleConstructions;
    auto first = GameCodeModules::LoadFromImage(image);
    auto second = GameCodeModules::LoadFromImage(image);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->FindType("MainApp"), second->FindType("MainApp"));
    EXPECT_EQ(gModuleConstructions, constructions + 2);
    EXPECT_EQ(GameCodeModules::LoadedCount(), loaded + 2);
}

int LoadedObjectCount() {
    int n = 0;
    dl_iterate_phdr(
        [](dl_phdr_info*, size_t, void* count) {
            ++*static_cast<int*>(count);
            return 0;
        },
        &n);
    return n;
}

struct RefusedCase {
    const char* name;
    std::function<std::vector<uint8_t>(const std::vector<uint8_t>& signedImage)> make;
};

// Guards the gate: every image that is not exactly a library signed with the trusted key is refused
// before any of its code runs (no library constructor, no new loaded object).
TEST_F(GameCodeModulesTest, UntrustedImagesAreRefusedWithoutLoading) {
    const size_t payloadAt = ModuleImage::kHeaderSize;
    const RefusedCase cases[] = {
        {"payload byte flipped",
         [&](auto img) {
             img[payloadAt + library.size() / 2] ^= 0x01;
             return img;
         }},
        {"first payload byte flipped",
         [&](auto img) {
             img[payloadAt] ^= 0x80;
             return img;
         }},
        {"signature byte flipped",
         [](auto img) {
             img[img.size() - 1] ^= 0x01;
             return img;
         }},
        {"zero signature",
         [](auto img) {
             std::fill(img.end() - 64, img.end(), 0);
             return img;
         }},
        {"signed with another key", [&](auto) { return otherKeys->SignImage(library); }},
        {"unsigned library", [&](auto) { return library; }},
        {"truncated by one byte",
         [](auto img) {
             img.pop_back();
             return img;
         }},
        {"truncated to half",
         [](auto img) {
             img.resize(img.size() / 2);
             return img;
         }},
        {"byte appended",
         [](auto img) {
             img.push_back(0);
             return img;
         }},
        {"version changed",
         [](auto img) {
             img[8] = 2;
             return img;
         }},
        {"size field changed",
         [](auto img) {
             img[12] ^= 0x01;
             return img;
         }},
        {"garbage",
         [](auto img) {
             for (size_t i = 0; i < img.size(); ++i) img[i] = uint8_t(i * 131 + 7);
             return img;
         }},
        {"empty", [](auto) { return std::vector<uint8_t>{}; }},
    };
    const auto good = keys->SignImage(library);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int constructions = gModuleConstructions, objects = LoadedObjectCount();
        size_t loaded = GameCodeModules::LoadedCount();
        errors.clear();
        EXPECT_FALSE(GameCodeModules::LoadFromImage(c.make(good)));
        EXPECT_EQ(gModuleConstructions, constructions);
        EXPECT_EQ(LoadedObjectCount(), objects);
        EXPECT_EQ(GameCodeModules::LoadedCount(), loaded);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("Game-code module image refused: ", 0), 0u) << errors[0];
    }
}

// Guards the build-setting default: without the test key, an image signed by the tests is refused
// (no key configured, or the release key, which the tests cannot sign for).
TEST_F(GameCodeModulesTest, BuildKeyDoesNotTrustTestImages) {
    ModuleVerifier::ResetTrustedKeyForTests();
    int constructions = gModuleConstructions;
    EXPECT_FALSE(GameCodeModules::LoadFromImage(keys->SignImage(library)));
    EXPECT_EQ(gModuleConstructions, constructions);
}

// Guards the steps after the signature: a signed payload that is not a library, a library without
// the entry point, and one needing a symbol the host lacks all count as no module, without a crash.
TEST_F(GameCodeModulesTest, SignedButUnusableImagesCountAsNoModule) {
    std::vector<uint8_t> text(200, 'x');
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"not a library", text},
        {"no entry point", ReadFileBytes(TEST_NOENTRY_MODULE_PATH)},
        {"missing host symbol", ReadFileBytes(TEST_MISSING_SYMBOL_MODULE_PATH)},
    };
    for (const auto& [name, payload] : cases) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(payload.empty());
        size_t loaded = GameCodeModules::LoadedCount();
        errors.clear();
        EXPECT_FALSE(GameCodeModules::LoadFromImage(keys->SignImage(payload)));
        EXPECT_EQ(GameCodeModules::LoadedCount(), loaded);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back().rfind("Game-code module image refused: ", 0), 0u) << errors.back();
    }
}

}  // namespace
