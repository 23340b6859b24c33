// The settings records: defaults a scene without stored values starts from, the three Reset()s
// (which leave `enabled` and the fields they do not name), and the bloom's linear threshold.
#include "render/postfx/PostEffectSettings.h"

#include <gtest/gtest.h>

#include "engine/math/Mathf.h"

namespace {

// Guards against a mistyped default or a Reset that touches `enabled` or the fields it must keep.
TEST(PostEffectSettingsTest, DefaultsAndResets) {
    EXPECT_FALSE(BlurSettings::defaultSettings().enabled);
    EXPECT_EQ(BlurSettings::defaultSettings().blurIteration, 3);
    EXPECT_FLOAT_EQ(BloomSettings::defaultSettings().iterations, 1.7f);
    EXPECT_FLOAT_EQ(ScreenColorAdjustSettings::defaultSettings().neutralOffset, 2.43f);
    EXPECT_FLOAT_EQ(DistortSettings::defaultSettings().ScrollSpeedY, -0.5f);
    EXPECT_EQ(FogSettings::defaultSettings().fogMode, GlobaFogMode::Simple);
    EXPECT_EQ(FogSettings::defaultSettings().fogColor, vessa::Color(1, 1, 1, 1));
    EXPECT_TRUE(GrayScreenSettings::defaultSettings().uberGray);
    EXPECT_TRUE(ScreenWaterSettings::defaultSettings().pingPong);
    EXPECT_EQ(GodRaySettings::defaultSettings().GodRaySteps, 6);
    EXPECT_FLOAT_EQ(FXAASettings::defaultSettings().contrastThreshold, 0.0312f);

    BlurSettings blur{true, 7, 9, 11};
    blur.Reset();
    EXPECT_TRUE(blur.enabled);
    EXPECT_EQ(blur.blurSample, 2);
    EXPECT_EQ(blur.blurIteration, 3);
    EXPECT_FLOAT_EQ(blur.blurRadius, 1);

    BloomSettings bloom{true, 5, 5, 5, 5, 5};
    bloom.Reset();
    EXPECT_TRUE(bloom.enabled);
    EXPECT_FLOAT_EQ(bloom.iterations, 1) << "Reset differs from the default here";
    EXPECT_FLOAT_EQ(bloom.softThreshold, 0.5f);
    EXPECT_FLOAT_EQ(bloom.toneMapping, 1);

    AdvanceBloomSettings adv;
    adv.enabled = true;
    adv.toneMapping = 7;
    adv.radius = 9;
    adv.antiFlicker = true;
    adv.Reset();
    EXPECT_TRUE(adv.enabled);
    EXPECT_FLOAT_EQ(adv.toneMapping, 7) << "Reset leaves the tone mapping";
    EXPECT_FLOAT_EQ(adv.radius, 4);
    EXPECT_FALSE(adv.antiFlicker);
}

// Guards against the two conversions being swapped or not inverse to each other.
TEST(PostEffectSettingsTest, ThresholdLinearRoundTrips) {
    BloomSettings b;
    EXPECT_FLOAT_EQ(b.thresholdLinear(), vessa::Mathf::GammaToLinearSpace(0.75f));
    EXPECT_LT(b.thresholdLinear(), b.threshold);
    b.set_thresholdLinear(0.2f);
    EXPECT_FLOAT_EQ(b.threshold, vessa::Mathf::LinearToGammaSpace(0.2f));
    EXPECT_NEAR(b.thresholdLinear(), 0.2f, 1e-5f);
}

}  // namespace
