/*
 * Lays out chunk models as a grid of labelled tiles and draws them into one image. For each model
 * a text line is written first, then lists of mesh instances go to Render and each finished panel
 * is copied into the sheet. The instances point at meshes inside the models, so the models must
 * stay in place until Render returns. Each panel is fitted to its own contents, so sizes cannot be
 * compared between panels.
 */
#include "tools/content/preview/ContactSheet.h"

#include <algorithm>
#include <string>

#include "tools/content/preview/Rasterizer.h"

namespace content::preview {
namespace {

constexpr Rgba SHEET_BACKGROUND{236, 232, 224, 255};
constexpr Rgba PANEL_BACKGROUND{200, 222, 240, 255};
constexpr Rgba LABEL_COLOR{40, 40, 48, 255};
constexpr int LABEL_HEIGHT = 26;
constexpr int SPACING = 8;

std::string Label(const ChunkModel& model) {
    const VoxelSource& s = model.source;
    std::string label = s.resourceName + "  " + std::string(ToString(s.role));
    if (s.group) {
        label += " " + std::string(ToString(*s.group));
    }
    if (s.role == SourceRole::Level) {
        label += "  " + std::to_string(s.columns) + "x" + std::to_string(s.rows) + "  " +
                 std::string(ToString(s.complexity));
        if (s.type == ChunkType::Bonus) {
            label += "  BONUS";
        }
    }
    const auto& g = s.voxels;
    label += "  [" + std::to_string(g.Width()) + "x" + std::to_string(g.Height()) + "x" +
             std::to_string(g.Depth()) + "]";
    return label;
}

// The ground goes in once, then one part per slot. When scrambled, start[c][r] picks the part but
// the position still comes from (c, r): if start[0][0] is {1, 0}, the part of slot {1, 0} is drawn
// at slot {0, 0}.
std::vector<Instance> Board(const ChunkModel& model, bool scrambled) {
    std::vector<Instance> instances{{&model.ground, {0, 0, 0}}};
    for (int c = 0; c < model.Columns(); ++c) {
        for (int r = 0; r < model.Rows(); ++r) {
            const Slot home = scrambled ? model.start[c][r] : Slot{c, r};
            instances.push_back({&model.PartAt(home).mesh, model.SlotPosition(c, r)});
        }
    }
    return instances;
}

}  // namespace

Image ContactSheet(const std::vector<ChunkModel>& models, const SheetOptions& options) {
    const int panel = options.panelSize;
    // Room for three panels is kept even for models that fill two, so the columns line up; a panel
    // of 220 gives 676 pixels.
    const int tileWidth = panel * 3 + SPACING * 2;
    const int tileHeight = panel + LABEL_HEIGHT;
    const int perRow = std::max(1, options.tilesPerRow);
    // Rounds up: 7 models at 3 per row need (7 + 2) / 3 = 3 rows. An empty list still gets one
    // blank row.
    const int tileRows = std::max<int>(1, (models.size() + perRow - 1) / perRow);
    Image sheet(perRow * (tileWidth + SPACING) + SPACING,
                tileRows * (tileHeight + SPACING) + SPACING, SHEET_BACKGROUND);

    for (std::size_t i = 0; i < models.size(); ++i) {
        const ChunkModel& model = models[i];
        const int x = SPACING + static_cast<int>(i % perRow) * (tileWidth + SPACING);
        const int y = SPACING + static_cast<int>(i / perRow) * (tileHeight + SPACING);
        sheet.DrawText(x + 2, y + 4, Label(model), LABEL_COLOR, 2);

        const int top = y + LABEL_HEIGHT;
        std::vector<Instance> whole{{&model.fullObject, model.objectPosition}};
        // Levels show their ground in the board panels; other roles have no board, so it joins the
        // object here.
        if (model.source.role != SourceRole::Level) {
            whole.push_back({&model.ground, {0, 0, 0}});
        }
        sheet.Blit(Render(whole, panel, panel, {30.0f, 20.0f}, PANEL_BACKGROUND), x, top);
        if (model.source.role == SourceRole::Level) {
            sheet.Blit(Render(Board(model, false), panel, panel, {0.0f, 6.0f}, PANEL_BACKGROUND),
                       x + panel + SPACING, top);
            sheet.Blit(Render(Board(model, true), panel, panel, {0.0f, 6.0f}, PANEL_BACKGROUND),
                       x + (panel + SPACING) * 2, top);
        } else {
            sheet.Blit(Render(whole, panel, panel, {-35.0f, 35.0f}, PANEL_BACKGROUND),
                       x + panel + SPACING, top);
        }
    }
    return sheet;
}

}  // namespace content::preview
