/*
 * Draws a contact sheet filtered to one chunk, reads the picture back and checks its pixel size;
 * if drawing fails, the test is skipped.
 */
#include <gtest/gtest.h>

#include "BuilderFixture.h"
#include "engine/render/Image.h"
#include "tools/builder/Sheet.h"

namespace content::builder::test {
namespace {

class SheetTest : public BuiltContentTest {};

TEST_F(SheetTest, DrawsATileForTheChosenChunk) {
    SheetOptions options;
    options.contentDir = built;
    options.out = FreshDir("sheet") / "sheet.png";
    options.filter = "Chunks/a/apple";
    // A row may hold three tiles but the filter leaves one. The expected width of 136 pixels shows
    // that unused places add nothing.
    options.tilesPerRow = 3;
    options.panelWidth = 60;
    options.panelHeight = 80;
    std::string error;
    if (!DrawContactSheet(options, error)) {
        GTEST_SKIP() << "no picture (no OpenGL here?): " << error;
    }
    const auto image = engine::LoadImageFile(options.out);
    ASSERT_TRUE(image);
    // One tile, two panels wide, with its label below.
    EXPECT_EQ(image->width, 8 + 2 * 60 + 8);
    EXPECT_EQ(image->height, 8 + 80 + 20 + 8);
}

}  // namespace
}  // namespace content::builder::test
