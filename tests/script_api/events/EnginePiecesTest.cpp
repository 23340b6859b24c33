// The small engine pieces the components stand on: mixer parameters, animation events by name,
// the recorded full-screen movie call and the 2D collider point tests.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/anim/AnimationEvents.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/player/Player.h"
#include "engine/time/Clock.h"
#include "engine/video/FullScreenMovie.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace vessa;

class Receiver : public Behaviour {
    VESSA_OBJECT(Receiver, Behaviour)
public:
    std::vector<std::string> got;
    void Hit(int v) { got.push_back("hit " + std::to_string(v)); }
    void Say(const std::string& s) { got.push_back("say " + s); }
    void Fail(int) { throw std::runtime_error("receiver failed"); }
};
class DerivedReceiver : public Receiver {
    VESSA_OBJECT(DerivedReceiver, Receiver)
};

class EnginePiecesTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<Player>(std::make_unique<ManualClock>());
        AnimationEvents::Register<Receiver>("Hit", &Receiver::Hit);
        AnimationEvents::Register<Receiver>("Say", &Receiver::Say);
        AnimationEvents::Register<Receiver>("Fail", &Receiver::Fail);
    }
    void TearDown() override {
        player_.reset();
        FullScreenMovie::ClearRecord();
    }
    std::unique_ptr<Player> player_;
};

// Guards against a mixer that accepts parameters it does not expose or loses the change record.
TEST_F(EnginePiecesTest, MixerSetsOnlyExposedParameters) {
    auto* mixer = Object::New<AudioMixer>();
    mixer->ExposeParameter("MusicVolume", -10);
    float v = 123;
    EXPECT_FALSE(mixer->SetFloat("Nope", 1));
    EXPECT_FALSE(mixer->GetFloat("Nope", v));
    EXPECT_FLOAT_EQ(v, 123);
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", v));
    EXPECT_FLOAT_EQ(v, -10);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -80));
    EXPECT_EQ(mixer->changes(), (std::vector<AudioMixer::Change>{{"MusicVolume", -80}}));
}

// Guards against a source that loses plays from its record, counts a clip as playing past its end,
// or plays without a clip.
TEST_F(EnginePiecesTest, AudioSourceRecordsPlays) {
    auto* src = GameObject::Create("Thunder")->AddComponent<AudioSource>();
    src->Play();  // no clip yet: recorded, nothing plays
    EXPECT_FALSE(src->isPlaying());
    AudioClip* clip = AudioClip::Create("boom", 44100, 1, 44100);  // one second
    src->set_clip(clip);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    for (int i = 0; i < 5; ++i) player_->Step(0.1);
    EXPECT_TRUE(src->isPlaying());
    for (int i = 0; i < 6; ++i) player_->Step(0.1);
    EXPECT_FALSE(src->isPlaying());
    src->set_loop(true);
    src->Play();
    for (int i = 0; i < 20; ++i) player_->Step(0.1);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    ASSERT_EQ(src->record().size(), 4u);
    EXPECT_EQ(src->record()[0].clip, nullptr);
    EXPECT_EQ(src->record()[1].action, AudioSource::Action::Play);
    EXPECT_EQ(src->record()[1].clip, clip);
    EXPECT_EQ(src->record()[3].action, AudioSource::Action::Stop);
    src->set_volume(3);
    EXPECT_EQ(src->volume(), 1.0f);
}

// Guards against events reaching components of unrelated types, missing subclasses of the
// receiving type, passing the wrong parameter, stopping at a failing receiver, or a miss going
// unreported.
TEST_F(EnginePiecesTest, AnimationEventsCallReceiversByName) {
    test::LogCapture log;
    GameObject* go = GameObject::Create("Model");
    auto* a = go->AddComponent<Receiver>();
    auto* b = go->AddComponent<DerivedReceiver>();
    AnimationEvent e;
    e.functionName = "Say";
    e.stringParameter = "hello";
    e.intParameter = 9;
    EXPECT_EQ(AnimationEvents::Send(go, e), 2);
    e.functionName = "Hit";
    EXPECT_EQ(AnimationEvents::Send(go, e), 2);
    EXPECT_EQ(a->got, (std::vector<std::string>{"say hello", "hit 9"}));
    EXPECT_EQ(b->got, a->got);
    e.functionName = "Fail";
    EXPECT_EQ(AnimationEvents::Send(go, e), 2);
    EXPECT_EQ(log.Count(LogType::Exception, "receiver failed"), 2u);
    e.functionName = "Nobody";
    EXPECT_EQ(AnimationEvents::Send(go, e), 0);
    EXPECT_TRUE(log.Has(LogType::Error, "AnimationEvent 'Nobody' on animation 'Model' has no receiver!"));
    EXPECT_EQ(AnimationEvents::Send(nullptr, e), 0);
}

// Guards against a playback request that is lost or recorded with the wrong modes.
TEST_F(EnginePiecesTest, FullScreenMovieRecordsEachRequest) {
    FullScreenMovie::Play("intro.mp4", Color::black(), FullScreenMovieControlMode::Hidden,
                          FullScreenMovieScalingMode::Fill);
    ASSERT_EQ(FullScreenMovie::playbacks().size(), 1u);
    const auto& p = FullScreenMovie::playbacks().front();
    EXPECT_EQ(p.path, "intro.mp4");
    EXPECT_EQ(p.controlMode, FullScreenMovieControlMode::Hidden);
    EXPECT_EQ(p.scalingMode, FullScreenMovieScalingMode::Fill);
}

// Guards against point tests that ignore the object's position, rotation, scale or the offset, or
// that answer for a disabled collider.
TEST_F(EnginePiecesTest, Collider2DShapesFollowTheirTransform) {
    GameObject* go = GameObject::Create("Shape");
    go->transform()->set_position(Vector3(10, 20, 5));
    go->transform()->set_eulerAngles(Vector3(0, 0, 90));
    go->transform()->set_localScale(Vector3(2, 1, 1));
    auto* box = go->AddComponent<BoxCollider2D>();
    box->set_size({2, 1});  // world: 1 wide (x), 4 high (y) after the turn
    EXPECT_TRUE(box->OverlapPoint({10, 21.9f}));
    EXPECT_FALSE(box->OverlapPoint({10, 22.1f}));
    EXPECT_FALSE(box->OverlapPoint({10.6f, 20}));
    box->set_offset({1, 0});  // local x is world y after the turn
    EXPECT_TRUE(box->OverlapPoint({10, 23.9f}));
    box->set_enabled(false);
    EXPECT_FALSE(box->OverlapPoint({10, 22}));

    GameObject* round = GameObject::Create("Round");
    round->transform()->set_position(Vector3(-5, 0, 0));
    auto* circle = round->AddComponent<CircleCollider2D>();
    circle->set_radius(1);
    EXPECT_TRUE(circle->OverlapPoint({-5.7f, 0.7f}));
    EXPECT_FALSE(circle->OverlapPoint({-5.8f, 0.8f}));
}

}  // namespace
