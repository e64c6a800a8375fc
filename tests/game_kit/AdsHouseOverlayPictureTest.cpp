/*
 * Draws the overlay off-screen in its interstitial and its rewarded form, saves each picture as a
 * PNG and samples a few pixels. Each pass opens an overlay, steps one frame before rendering and
 * destroys the overlay again, so the two pictures stay independent.
 */
#include <gtest/gtest.h>

#include "engine/assets/EngineAssetLoaders.h"
#include "engine/core/Engine.h"
#include "engine/graphics/Screen.h"
#include "engine/render/Image.h"
#include "engine/scene_render/SceneRenderer.h"
#include "game/kit/ads/HouseAdOverlay.h"
#include "game/kit/ads/HouseAdsNetwork.h"
#include "support/PixelTesting.h"

namespace {

// The overlay as the player sees it, drawn off-screen: the backdrop covers the whole screen
// and the game's picture fills its middle.
TEST(AdsHouseOverlayPicture, CoversTheScreenWithThePictureInTheMiddle) {
    engine::RegisterEngineAssetLoaders();
    engine::Screen::SetSize(540, 960);
    engine::Engine engine;
    auto& renderer = static_cast<engine::SceneRenderer&>(
        engine.AddSystem(std::make_unique<engine::SceneRenderer>()));
    auto network = std::make_shared<game::HouseAdsNetwork>();
    for (bool rewarded : {false, true}) {
        auto overlay = game::HouseAdOverlay::Open(network, rewarded, 5.0f, false);
        engine.Step(1.0f / 60.0f);
        engine::Image picture = renderer.RenderSceneToImage(540, 960);
        if (picture.width == 0) {
            GTEST_SKIP() << "no off-screen drawing here";
        }
        auto file = engine::test::PictureDir("game_kit") /
                    (rewarded ? "house_ad_rewarded.png" : "house_ad_interstitial.png");
        engine::WritePng(file, picture);
        const engine::Rgba8 backdrop{13, 18, 31, 255};
        // (8, 8) lies near the bottom left corner and (530, 480) lies 10 pixels from the right
        // edge at half height, so both points should show only the backdrop.
        EXPECT_THAT(engine::test::PixelFromBottom(picture, 8, 8),
                    engine::test::NearRgb(backdrop, 8));
        EXPECT_THAT(engine::test::PixelFromBottom(picture, 530, 480),
                    engine::test::NearRgb(backdrop, 8));
        auto middle = engine::test::PixelFromBottom(picture, 270, 700);
        // The backdrop's channels add up to 13 + 18 + 31 = 62, so a sum above 200 cannot come from
        // it.
        EXPECT_GT(int(middle.r) + middle.g + middle.b, 200) << "the picture is there";
        // Immediate destruction keeps this overlay out of the next pass's picture.
        engine::DestroyImmediate(overlay->GameObject());
    }
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
}

}  // namespace
