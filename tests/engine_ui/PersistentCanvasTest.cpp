#include <gtest/gtest.h>

#include "UiFixture.h"

namespace engine::testing {
namespace {

using PersistentCanvasTest = UiFixture;

// A canvas kept across scene changes (an overlay of the publisher kit) still draws and
// takes pointer hits, after the canvases of the loaded scenes with the same sort order.
TEST_F(PersistentCanvasTest, ACanvasKeptAcrossScenesIsARootCanvasToo) {
    auto kept = SceneObject::Create("Kept");
    engine.DontDestroyOnLoad(*kept);
    auto overlay = kept->AddComponent<Canvas>();
    auto roots = Canvas::RootCanvasesInDrawOrder();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], canvas.Get());
    EXPECT_EQ(roots[1], overlay.Get());
    overlay->sortOrder = -1;
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder().front(), overlay.Get());
}

}  // namespace
}  // namespace engine::testing
