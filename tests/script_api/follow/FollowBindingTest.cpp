// Follow-bindings against camera projections computed here by hand: a 1920 x 1080 screen, a scene
// camera at the origin looking along +z with a 90 degree vertical field of view (so a point (x, y,
// z) in front lands on the screen at (960 + 540 x / z, 540 + 540 y / z) with depth z), and an
// orthographic UI camera of half-height 540 at (0, 0, -100) looking along +z (one world unit per
// pixel: screen (sx, sy) at depth d is the world point (sx - 960, sy - 540, d - 100)).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "launcher/log/CustomLog.h"
#include "lua/Binding.h"
#include "script_api/components/SmallComponentsRegistration.h"
#include "script_api/cstools/CsToolsRegistration.h"
#include "script_api/events/ScriptApiEventsRegistration.h"
#include "script_api/facade/FacadeRegistration.h"
#include "script_api/follow/BindCell.h"
#include "script_api/follow/CSBindManager.h"
#include "script_api/follow/CameraUpdateComponent.h"
#include "script_api/follow/FollowRegistration.h"
#include "script_api/idpool/CSGameIDPool.h"
#include "script_api/idpool/IdPoolRegistration.h"
#include "tests/lua/runner/EngineBindings.h"
#include "tests/support/LogCapture.h"

namespace Game::Vek::Testing {
namespace {

using vessa::Camera;
using vessa::GameObject;
using vessa::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Screen point of a world point in front of the scene camera, by the formula above.
Vector3 SceneScreen(const Vector3& p) {
    return Vector3(960 + 540 * p.x / p.z, 540 + 540 * p.y / p.z, p.z);
}
// World point of the UI camera for a screen point.
Vector3 UiWorld(const Vector3& s) {
    return Vector3(s.x - 960, s.y - 540, s.z - 100);
}

class FollowTest : public ::testing::Test {
protected:
    void SetUp() override {
        CustomLog::ResetForTests();
        CameraUpdateComponent::ClearAllHook();
        CSGameIDPool::Instance().ClearAllObject();
        vessa::Screen::Configure(1920, 1080, 320, vessa::Rect());
        player_ = std::make_unique<vessa::Player>(std::make_unique<vessa::ManualClock>());
        GameObject* sceneGo = GameObject::Create("SceneCamera");
        sceneGo->set_tag("MainCamera");
        scene_ = sceneGo->AddComponent<Camera>();
        scene_->set_fieldOfView(90);
        rig_ = sceneGo->AddComponent<CameraUpdateComponent>();
        rig_->SetForInstance();
        GameObject* uiGo = GameObject::Create("UICamera");
        uiGo->transform()->set_position(Vector3(0, 0, -100));
        ui_ = uiGo->AddComponent<Camera>();
        ui_->set_orthographic(true);
        ui_->set_orthographicSize(540);
        CSBindManager& m = manager();
        m.SetBindCamera(ui_, scene_);
        m.radioX = m.radioY = 1;
    }
    void TearDown() override {
        player_.reset();
        CameraUpdateComponent::ClearAllHook();
        CSGameIDPool::Instance().ClearAllObject();
        CSBindManager& m = manager();
        m.SetBindCamera(nullptr, nullptr);
        m.radioX = m.radioY = 1;
        vessa::Screen::ResetForTests();
        CustomLog::ResetForTests();
    }

    static CSBindManager& manager() { return CSBindManager::Instance(); }
    int Make(const std::string& name, Vector3 at = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->set_position(at);
        return CSGameIDPool::Instance().AddGameObject(go);
    }
    GameObject* Go(int id) { return CSGameIDPool::Instance().GetGameObjectLazy(id); }
    Vector3 Pos(int id) { return Go(id)->transform()->position(); }
    BindCell* Cell(int id) { return Go(id)->GetComponent<BindCell>(); }
    void Step() { player_->Step(1.0 / 30.0); }

    std::unique_ptr<vessa::Player> player_;
    Camera* scene_ = nullptr;
    Camera* ui_ = nullptr;
    CameraUpdateComponent* rig_ = nullptr;
};

// Guards against a UI follower that is placed off the computed projection, keeps a non-zero z, stops
// tracking a moving target, or ignores the child named for the target.
TEST_F(FollowTest, UiElementFollowsAWorldObject) {
    int target = Make("Monster", {2, 1, 10});
    int plate = Make("NamePlate", {7, 7, 7});
    manager().BindUIPosOnMove(plate, target, "");
    Step();
    ExpectNear(Pos(plate), Vector3(108, 54, 0));
    ExpectNear(UiWorld(SceneScreen({2, 1, 10})), Vector3(108, 54, -90));  // the formula agrees
    Go(target)->transform()->set_position(Vector3(-4, 2, 20));
    Step();
    ExpectNear(Pos(plate), Vector3(-108, 54, 0));

    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(Go(target)->transform(), false);
    head->transform()->set_localPosition(Vector3(0, 3, 0));  // world (-4, 5, 20)
    manager().BindUIPosOnMove(plate, target, "Head");
    Step();
    ExpectNear(Pos(plate), Vector3(-108, 135, 0));
    // An offset moves the follower in world units, z included.
    Cell(plate)->SetUICameraPosTarget(ui_, scene_, head->transform(), Vector3(1, 2, 5));
    Step();
    ExpectNear(Pos(plate), Vector3(-107, 137, 5));
}

// Guards against the screen scale factors being ignored, applied to the wrong axis, or applied
// when they are 1.
TEST_F(FollowTest, RadioScalesTheProjectedScreenPoint) {
    int target = Make("Monster", {2, 1, 10});
    int plate = Make("NamePlate");
    manager().radioX = 0.5f;
    manager().BindUIPosOnMove(plate, target, "");
    Step();
    ExpectNear(Pos(plate), Vector3(1068 * 0.5f - 960, 54, 0));
    ExpectNear(manager().GetUIPos(2, 1, 10), Vector3(1068 * 0.5f - 960, 54, -90));
}

// Guards against the miss values: a target behind the camera hides the follower at (-100000,
// -100000, -100000) while one on the camera plane is still projected; GetUIPos without both cameras
// gives (-99999, -99999, -99999) and has no in-front test.
TEST_F(FollowTest, HiddenFollowerAndNoCameraMissValues) {
    int target = Make("Monster", {0, 0, -5});
    int plate = Make("NamePlate");
    manager().BindUIPosOnMove(plate, target, "");
    Step();
    ExpectNear(Pos(plate), Vector3(-100000, -100000, -100000));
    Go(target)->transform()->set_position(Vector3(1, 0, 0));  // on the camera plane
    Step();
    EXPECT_NE(Pos(plate).x, -100000.0f);
    Go(target)->transform()->set_position(Vector3(2, 1, 10));
    Step();
    ExpectNear(Pos(plate), Vector3(108, 54, 0));

    ExpectNear(manager().GetUIPos(2, 1, 10), Vector3(108, 54, -90));
    Vector3 behind = manager().GetUIPos(0, 1, -10);
    EXPECT_NE(behind.x, -99999.0f) << "no in-front test";
    manager().SetBindCamera(nullptr, scene_);
    ExpectNear(manager().GetUIPos(2, 1, 10), Vector3(-99999, -99999, -99999));
    manager().SetBindCamera(ui_, nullptr);
    ExpectNear(manager().GetUIPos(2, 1, 10), Vector3(-99999, -99999, -99999));
}

// Guards against a binding made before the cameras are set ever moving, and against the cameras of
// existing cells changing when the manager's do (only UpdateCellCamera changes them).
TEST_F(FollowTest, CellsKeepTheirCamerasUntilUpdateCellCamera) {
    manager().SetBindCamera(nullptr, scene_);
    int target = Make("Monster", {2, 1, 10});
    int plate = Make("NamePlate", {7, 7, 7});
    manager().BindUIPosOnMove(plate, target, "");
    manager().SetBindCamera(ui_, scene_);
    Step();
    ExpectNear(Pos(plate), Vector3(7, 7, 7));
    BindCell::UpdateCellCamera(ui_, scene_);
    Step();
    ExpectNear(Pos(plate), Vector3(108, 54, 0));
}

// Guards against the main-instance handover: the static flag passes from the old main instance to
// the new one and is cleared on the old; repeating it on the main instance clears its own flag;
// only the main instance poses the camera; a destroyed main instance leaves none.
TEST_F(FollowTest, CameraHookMainInstanceHandover) {
    GameObject* otherGo = GameObject::Create("OtherCamera");
    auto* other = otherGo->AddComponent<CameraUpdateComponent>();
    rig_->bStaticCamera = true;
    other->SetForInstance();
    EXPECT_EQ(CameraUpdateComponent::Instance(), other);
    EXPECT_TRUE(other->bIsMainUpdate);
    EXPECT_TRUE(other->bStaticCamera) << "passed on";
    EXPECT_FALSE(rig_->bIsMainUpdate);
    EXPECT_FALSE(rig_->bStaticCamera) << "cleared on the old one";
    other->SetForInstance();
    EXPECT_FALSE(other->bStaticCamera) << "the main instance clears its own flag";

    // Only the main one poses its camera.
    rig_->SetPosition(1, 2, 3);
    other->SetPosition(4, 5, 6);
    Step();
    ExpectNear(scene_->transform()->position(), Vector3(0, 0, 0));
    ExpectNear(otherGo->transform()->position(), Vector3(4, 5, 6));
    vessa::Object::DestroyImmediate(other);
    EXPECT_EQ(CameraUpdateComponent::Instance(), nullptr);
    rig_->SetForInstance();
    Step();
    ExpectNear(scene_->transform()->position(), Vector3(1, 2, 3));
}

class RecordingHook : public ICameraUpdateCallBack {
public:
    RecordingHook(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnMainCameraLateUpdate() override { log_.push_back(name_); }
    bool IsValidUpdate() override { return valid; }
    bool valid = true;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// Guards against hooks running oldest first, invalid hooks staying listed, a static camera skipping
// its hooks, and a disabled main instance still running them.
TEST_F(FollowTest, HooksRunNewestFirstAfterThePose) {
    std::vector<std::string> log;
    RecordingHook a(log, "a"), b(log, "b"), c(log, "c");
    CameraUpdateComponent::AddCameraUpdateHook(&a);
    CameraUpdateComponent::AddCameraUpdateHook(&b);
    CameraUpdateComponent::AddCameraUpdateHook(&b);  // once only
    CameraUpdateComponent::AddCameraUpdateHook(&c);
    b.valid = false;
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));
    EXPECT_FALSE(CameraUpdateComponent::HasHook(&b));
    log.clear();
    rig_->bStaticCamera = true;
    rig_->SetPosition(5, 5, 5);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));
    ExpectNear(scene_->transform()->position(), Vector3(0, 0, 0));  // a static camera is not posed
    log.clear();
    rig_->SetEnable(false);
    Step();
    EXPECT_TRUE(log.empty());
    CameraUpdateComponent::ClearAllHook();
    EXPECT_EQ(CameraUpdateComponent::HookCount(), 0u);
}

// Guards against the pose ignoring the direction, taking (0, 0, 0) as a direction, or shifting
// along the wrong axes.
TEST_F(FollowTest, CameraPoseFromScriptValues) {
    rig_->SetPosition(1, 2, 3);
    rig_->SetForward(1, 0, 0);
    rig_->SetForward(0, 0, 0);
    Step();
    vessa::Transform* t = scene_->transform();
    ExpectNear(t->position(), Vector3(1, 2, 3));
    ExpectNear(t->forward(), Vector3(1, 0, 0), 1e-4f);
    rig_->SetHorMove(2);
    rig_->SetVerMove(3);
    Step();
    // Facing +x with world up: right is -z, up is +y.
    ExpectNear(t->position(), Vector3(1, 5, 1));
}

// Guards against world bindings that lose the offset, apply the rotation offset about the wrong
// axes, forget the position when the rotation is bound later, or follow the wrong object when the
// rotation target is missing.
TEST_F(FollowTest, WorldBindingsCopyPositionAndRotation) {
    int target = Make("Leader", {1, 2, 3});
    int follower = Make("Pet");
    manager().BindPostion(follower, target, Vector3(0, 1, 0));
    Step();
    ExpectNear(Pos(follower), Vector3(1, 3, 3));
    Go(target)->transform()->set_rotation(vessa::Quaternion::Euler(0, 90, 0));
    manager().BindRotate(follower, target, Vector3(0, 0, 30));
    Go(target)->transform()->set_position(Vector3(5, 5, 5));
    Step();
    ExpectNear(Pos(follower), Vector3(5, 6, 5));  // the position stays bound
    vessa::Quaternion expected = vessa::Quaternion::Euler(0, 90, 0) * vessa::Quaternion::Euler(0, 0, 30);
    EXPECT_NEAR(std::fabs(vessa::Quaternion::Dot(Go(follower)->transform()->rotation(), expected)), 1, 1e-4);

    // No rotation target: the scene camera's object.
    int spinner = Make("Spinner");
    scene_->transform()->set_rotation(vessa::Quaternion::Euler(10, 20, 0));
    rig_->bStaticCamera = true;
    manager().BindRotate(spinner, 0, Vector3());
    Step();
    EXPECT_NEAR(std::fabs(vessa::Quaternion::Dot(Go(spinner)->transform()->rotation(),
                                                 vessa::Quaternion::Euler(10, 20, 0))),
                1, 1e-4);

    // RemoveBind stops the following.
    manager().RemoveBind(follower);
    Go(target)->transform()->set_position(Vector3(9, 9, 9));
    Step();
    ExpectNear(Pos(follower), Vector3(5, 6, 5));
    EXPECT_FALSE(Cell(follower)->bValid);
    manager().RemoveBind(target);  // no cell: nothing
    EXPECT_EQ(Cell(target), nullptr);
}

// Guards against bindings within one subtree (self, parent, child) being made, and missing ids
// going unreported or half-binding.
TEST_F(FollowTest, RefusedBindingsAreLoggedAndChangeNothing) {
    vessa::test::LogCapture log;
    int parent = Make("Parent");
    int child = Make("Child");
    Go(child)->transform()->SetParent(Go(parent)->transform(), false);
    manager().BindPosAndRotate(parent, parent, Vector3());
    manager().BindPostion(child, parent, Vector3());
    manager().BindRotate(parent, child, Vector3());
    manager().BindUIPosOnMove(child, parent, "");
    EXPECT_EQ(log.Count(vessa::LogType::Error, "Bind fail , transform is parent"), 4u);
    EXPECT_EQ(Cell(parent), nullptr);
    EXPECT_EQ(Cell(child), nullptr);

    manager().BindPostion(parent, 424242, Vector3());
    EXPECT_TRUE(
        log.Has(vessa::LogType::Log, "error: BindPostion faild!! , " + std::to_string(parent) + ", 424242"));
    manager().BindChildPostionAndRotate(parent, "Nope", child, "");
    EXPECT_TRUE(log.Has(vessa::LogType::Log, "error: BindChildPostionAndRotate faild!! , " +
                                                 std::to_string(parent) + ", " + std::to_string(child)));
    manager().BindUIPosOnMove(0, parent, "");
    EXPECT_TRUE(
        log.Has(vessa::LogType::Log, "error: BindUIPosToSkeleton faild!! , 0, " + std::to_string(parent)));
    // A UI element whose target is gone is hidden.
    manager().BindUIPosOnMove(child, 424242, "");
    EXPECT_FALSE(Go(child)->activeSelf());
    EXPECT_TRUE(log.Has(vessa::LogType::Log,
                        "error: BindUIPosToSkeleton faild GameObject is Null!! , Child "
                        "(VessaEngine.GameObject), , " +
                            std::to_string(child) + ", 424242"));
}

// Guards against a cell that keeps running as a hook after it was disabled or destroyed, and a
// destroyed cell staying on the class-wide list.
TEST_F(FollowTest, CellsLeaveTheHooksWhenInvalidOrDestroyed) {
    int target = Make("Monster", {2, 1, 10});
    int plate = Make("NamePlate");
    size_t cellsBefore = BindCell::CellCount();
    manager().BindUIPosOnMove(plate, target, "");
    EXPECT_EQ(BindCell::CellCount(), cellsBefore + 1);
    BindCell* cell = Cell(plate);
    EXPECT_TRUE(CameraUpdateComponent::HasHook(cell));
    cell->SetEnable(false);
    Step();
    EXPECT_FALSE(CameraUpdateComponent::HasHook(cell)) << "dropped at the walk";
    cell->SetEnable(true);
    EXPECT_FALSE(CameraUpdateComponent::HasHook(cell)) << "enabling does not put it back";
    cell->SetCameraMode(true);
    EXPECT_TRUE(CameraUpdateComponent::HasHook(cell));
    vessa::Object::DestroyImmediate(cell);
    EXPECT_EQ(CameraUpdateComponent::HookCount(), 0u);
    EXPECT_EQ(BindCell::CellCount(), cellsBefore);
    Step();
}

// Guards against the script surface: ids, vector tables and the class-wide values cross as the
// C++ API expects.
TEST_F(FollowTest, ScriptsBindThroughTheManager) {
    lua::State state;
    state.Start();
    lua::Registry reg(state);
    luatest::RegisterTestEngine(reg);
    RegisterScriptApiEvents(reg);
    RegisterScriptApiComponents(reg);
    RegisterScriptApiIdPool(reg);
    RegisterScriptApiFacade(reg);
    RegisterScriptApiFollow(reg);
    RegisterScriptApiCsTools(reg);
    int target = Make("Leader", {1, 2, 3});
    int follower = Make("Pet");
    state.DoString(
        "local m = Game.Vek.CSBindManager.Instance\n"
        "m:BindPostion(" +
            std::to_string(follower) + ", " + std::to_string(target) +
            ", Vector3.New(0, 1, 0))\n"
            "local p = m:GetUIPos(2, 1, 10)\n"
            "assert(math.abs(p.x - 108) < 0.01 and math.abs(p.z + 90) < 0.01, tostring(p.x))\n"
            "assert(Game.Vek.BindCell.posHidden.y == -100000)\n"
            "assert(Game.Vek.CameraUpdateComponent.Instance ~= nil)\n"
            "assert(m.radioX == 1 and m.uiBindCamera ~= nil)\n"
            "local other = Game.Vek.CSBindManager.New()\n"
            "assert(other.radioY == 1 and not rawequal(other, m))",
        "@follow.lua");
    Step();
    ExpectNear(Pos(follower), Vector3(1, 3, 3));
}

}  // namespace
}  // namespace Game::Vek::Testing
