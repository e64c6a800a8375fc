#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/graphics/Camera.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Image.h"

namespace game {

// A development tool for store pictures: while its key is held it renders the main camera
// off screen at the sizes of one platform family's phones and tablets, another platform's
// default size and a desktop size, and writes PNG files into a folder beside the data
// folder. Its step runs after the frame's other per-frame work (late update).
class Screenshot : public engine::Component {
    PW_COMPONENT(Screenshot)
  public:
    enum class PixelFormat { RGB24 = 3, ARGB32 = 5 };

    // How a picture is made: the camera into width x height pixels, alpha kept or not.
    using RenderFunction =
        std::function<engine::Image(engine::Camera& camera, int width, int height, bool alpha)>;

    static constexpr const char* PHOTO_NUMBER_KEY = "PhotoNumber";

    void Visit(engine::FieldVisitor& v) override;

    // The full path of a picture file: the folder beside the data folder, the picture number,
    // the platform text, the size in the name and the local date and time.
    std::filesystem::path ScreenShotName(int photoNumber, const std::string& plataform, int width,
                                         int height) const;
    void LandScapeiOS();
    void PortraitiOS();
    void ScreenShotAndroid();
    void ScreenshotPC();
    // Asks for a series in this frame's step, as holding the key does.
    void TakeHiResShot() { takeHiResShot = true; }

    // The data folder the pictures go beside: the stored settings' folder, or the default
    // player folder when the settings live in memory.
    std::filesystem::path DataPath() const;
    int Picture() const { return picture; }

    // Editor-set.
    bool screenshot_iOS = true;
    bool iOS_isPortrait = false;
    bool screenshot_Android = true;
    bool screenshot_PC = true;
    bool transparent = false;
    int android_width = 800;
    int android_height = 480;
    int pc_width = 1600;
    int pc_height = 900;
    int enlarge = 1;
    engine::KeyCode screenshotKey = engine::KeyCode::F8;
    std::vector<int> iOSRes{960, 640, 1136, 640, 1334, 750, 2208, 1242, 2048, 1536, 2732, 2048};
    PixelFormat transp = PixelFormat::ARGB32;
    PixelFormat nonTransp = PixelFormat::RGB24;
    int currentTab = 0;  // the authoring panel's state; not used at run time

    // Where pictures come from; the engine's off-screen renderer unless replaced (tests).
    RenderFunction renderPicture;
    // Overrides DataPath() when not empty.
    std::filesystem::path dataPathOverride;

  protected:
    void LateUpdate() override;

  private:
    void TakePicture(int renderWidth, int renderHeight, int nameWidth, int nameHeight,
                     const std::string& platform);
    void IOSSeries(bool portrait);

    int picture = 0;
    bool takeHiResShot = false;
    std::string size;
};

}  // namespace game
