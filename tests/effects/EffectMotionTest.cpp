// The motion components: a move stopped by distance and restarted by enabling, a move to a target
// (and without one, and with no duration), the speed ramp with loop and ping-pong, the billboard's
// facing with its axis corrections and a seeded random roll, and the line straightening along the
// forward axis (with the one-point and no-point lines).
#include "effects/EffectRandom.h"
#include "effects/LineRebdererAni.h"
#include "effects/NcBillboard.h"
#include "effects/NcMovePosition.h"
#include "effects/NcMoveToTarget.h"
#include "effects/NcRotation.h"
#include "effects/NcRotationSpeed.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "tests/effects/EffectTestSupport.h"

namespace vessa::test {
namespace {

using namespace Game::Plugin;

template <class T>
T* AddDormant(GameObject*& go, const std::string& name = "fx") {
    go = GameObject::Create(name);
    go->SetActive(false);
    return go->AddComponent<T>();
}

// Guards the distance stop: speed (0, 0, 2) with distance 1 moves about 1 unit (the last step may
// pass it), then stays until the next enabling, which returns it to its start.
TEST_F(EffectTest, MovePositionStopsAfterItsDistance) {
    GameObject* go;
    auto* m = AddDormant<NcMovePosition>(go);
    go->transform()->set_localPosition(Vector3(1, 0, 0));
    m->moveSpeedZ = 2;
    m->distance = 1;
    go->SetActive(true);
    Run(2, 0.125);
    EXPECT_NEAR(go->transform()->localPosition().z, 1.0f, 1e-5f);
    m->set_enabled(false);
    m->set_enabled(true);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 0, 0));
    m->distance = 0.9f;
    m->bSelf = true;
    go->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));
    Run(2, 0.125);
    EXPECT_NEAR(go->transform()->localPosition().x, 2.0f, 1e-4f) << "own z is world x; one step past 0.9";
}

// Guards the move to a target along the curve over its duration, the stay without a target, and a
// duration of 0 jumping to the target instead of dividing by zero.
TEST_F(EffectTest, MoveToTarget) {
    GameObject* goal = GameObject::Create("goal");
    goal->transform()->set_position(Vector3(4, 0, 0));
    GameObject* go;
    auto* m = AddDormant<NcMoveToTarget>(go);
    m->target = goal;
    m->bWorld = true;
    go->SetActive(true);
    Run(0.5, 0.125);
    EXPECT_NEAR(go->transform()->position().x, 2.0f, 1e-4f);
    Run(1, 0.125);
    EXPECT_NEAR(go->transform()->position().x, 4.0f, 1e-4f);
    EXPECT_TRUE(m->bMoveEnd);

    m->duration = 0;
    m->set_enabled(false);
    m->set_enabled(true);
    EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
    Step(0.125);
    EXPECT_NEAR(go->transform()->position().x, 4.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(go->transform()->position().x));

    GameObject* lone;
    auto* n = AddDormant<NcMoveToTarget>(lone, "lone");
    lone->transform()->set_position(Vector3(0, 3, 0));
    lone->SetActive(true);
    Run(2, 0.125);
    EXPECT_TRUE(n->bMoveEnd);
    EXPECT_EQ(lone->transform()->position(), Vector3(0, 3, 0));
}

// Guards the ramp with defaults: from 0 to 360 degrees per second about y within 1 s, then held; with
// bLoop and bPingPong it speeds up and slows down in turn every second. NcRotation turns at its rate.
TEST_F(EffectTest, RotationSpeedRamps) {
    GameObject* go;
    auto* r = AddDormant<NcRotationSpeed>(go);
    go->SetActive(true);
    Run(0.5, 0.125);
    EXPECT_NEAR(r->curRotationValue.y, 180.0f, 1e-3f);  // half way up the ramp
    Run(1, 0.125);
    EXPECT_NEAR(r->curRotationValue.y, 360.0f, 1e-3f);
    r->bLoop = r->bPingPong = true;
    r->set_enabled(false);
    r->set_enabled(true);
    Run(1.125, 0.125);  // the ramp completes at 1 s and turns round
    EXPECT_FALSE(r->bForward);
    Run(0.5, 0.125);
    EXPECT_LT(r->curRotationValue.y, 360.0f);

    GameObject* spin;
    auto* n = AddDormant<NcRotation>(spin, "spin");
    n->m_vRotationValue = Vector3(0, 90, 0);
    spin->SetActive(true);
    Run(1, 0.125);
    EXPECT_NEAR(spin->transform()->eulerAngles().y, 90.0f, 1e-2f);
    n->set_enabled(false);
    n->set_enabled(true);
    EXPECT_NEAR(Quaternion::Angle(spin->transform()->rotation(), Quaternion::identity()), 0.0f, 1e-2f);
}

class BillboardTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        GameObject* cam = GameObject::Create("cam");
        cam->set_tag("MainCamera");
        cam->AddComponent<Camera>();
        cam->transform()->set_position(Vector3(0, 0, -10));
    }
    NcBillboard* Make(NcBillboard::AXIS_TYPE axis, NcBillboard::ROTATION mode = NcBillboard::ROTATION::NONE) {
        auto* b = AddDormant<NcBillboard>(go);
        b->m_FrontAxis = axis;
        b->m_RatationMode = mode;
        go->SetActive(true);
        return b;
    }
    GameObject* go = nullptr;
};

// Guards the facing against the camera's view (front pointing back at the camera), AXIS_BACK turning
// the local back axis to where the front pointed, and the RND roll drawn from the seeded source.
TEST_F(BillboardTest, FacesTheCameraWithAxisCorrections) {
    Make(NcBillboard::AXIS_TYPE::AXIS_FORWARD);
    EXPECT_NEAR(Vector3::Distance(go->transform()->forward(), Vector3(0, 0, -1)), 0.0f, 1e-4f);
    Make(NcBillboard::AXIS_TYPE::AXIS_BACK);
    EXPECT_NEAR(Vector3::Distance(go->transform()->forward(), Vector3(0, 0, 1)), 0.0f, 1e-4f);
    Make(NcBillboard::AXIS_TYPE::AXIS_UP);
    EXPECT_NEAR(Vector3::Distance(go->transform()->up(), Vector3(0, 0, -1)), 0.0f, 1e-4f);

    EffectRandom::Seed(7);
    NcBillboard* b = Make(NcBillboard::AXIS_TYPE::AXIS_FORWARD, NcBillboard::ROTATION::RND);
    const float roll = b->m_fRndValue;
    EffectRandom::Seed(7);
    EXPECT_EQ(EffectRandom::Range(0, 360), roll) << "the roll comes from the seeded source";
    EXPECT_NEAR(Vector3::Distance(go->transform()->forward(), Vector3(0, 0, -1)), 0.0f, 1e-4f)
        << "a roll about z";
    Step();
    EXPECT_EQ(b->m_fRndValue, roll) << "drawn at enabling only";

    // Without a main camera nothing happens.
    Camera::main()->gameObject()->SetActive(false);
    NcBillboard* idle = Make(NcBillboard::AXIS_TYPE::AXIS_BACK);
    (void)idle;
    EXPECT_EQ(go->transform()->rotation(), Quaternion::identity());
}

// Guards the line: with zero jitter and wobble and Follow, the points ease toward an even spacing
// along the forward axis at GenSuiSpeed; lines of one point or none do not divide by zero; the
// jitter, turned by the line's own direction, stays within its amplitude.
TEST_F(EffectTest, LineStraightensAlongForward) {
    GameObject* go = GameObject::Create("line");
    auto* line = go->AddComponent<LineRenderer>();
    auto* ani = go->AddComponent<LineRebdererAni>();
    ani->lengthOfLineRenderer = 5;
    ani->Follow = true;
    ani->DingDianJuli = 4;
    ani->DingDian = Vector3(4, 0, 0);  // starts along x; Follow turns it to forward (z)
    Step(0.125);
    ASSERT_EQ(line->positionCount(), 5);
    Run(20, 0.125);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(Vector3::Distance(line->GetPosition(i), Vector3(0, 0, float(i))), 0.0f, 1e-3f) << i;

    for (int n : {0, 1}) {
        GameObject* g = GameObject::Create("short");
        auto* l = g->AddComponent<LineRenderer>();
        auto* a = g->AddComponent<LineRebdererAni>();
        a->lengthOfLineRenderer = n;
        g->transform()->set_position(Vector3(1, 2, 3));
        Run(0.5, 0.125);
        EXPECT_EQ(l->positionCount(), n);
        if (n == 1) {
            EXPECT_EQ(l->GetPosition(0), Vector3(1, 2, 3));
        }
    }

    ani->Follow = false;
    ani->SuiJi = Vector3(0.1f, 0, 0);
    Run(1, 0.125);
    EXPECT_TRUE(std::isfinite(line->GetPosition(4).x));
    EXPECT_LT(std::fabs(line->GetPosition(4).x), 1.5f) << "bounded by the eased chain of jitters";
}

}  // namespace
}  // namespace vessa::test
