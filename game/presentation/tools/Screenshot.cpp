/*
 * Takes numbered series of PNG pictures of the main camera. The held key or TakeHiResShot() sets a
 * flag; LateUpdate() turns it into one series, draws a new number and runs the enabled platform
 * methods. Those work out their sizes and hand them to TakePicture(), which renders, encodes,
 * picks a free file name and writes. A failure there is logged and ends that one picture, so the
 * others still get their turn.
 */
#include "game/presentation/tools/Screenshot.h"

#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene_render/SceneRenderer.h"
#include "engine/settings/DataDir.h"
#include "engine/settings/StoredSettings.h"

namespace game {

namespace {

std::string LocalDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // The text is 19 characters plus the terminator, so 32 bytes are enough. The time has dashes
    // because some file systems refuse colons in names.
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

// The first name in the series name, name-2, name-3 ... that is not taken, so that a
// picture never replaces an earlier one (a fresh store starts its numbers again).
std::filesystem::path FreeName(const std::filesystem::path& name) {
    std::error_code error;
    if (!std::filesystem::exists(name, error)) {
        return name;
    }
    // stem() cuts at the last dot only, so the dot in a label such as 4.7 survives.
    const std::string stem = name.stem().string();
    for (int copy = 2;; ++copy) {
        std::filesystem::path candidate =
            name.parent_path() / (stem + "-" + std::to_string(copy) + name.extension().string());
        if (!std::filesystem::exists(candidate, error)) {
            return candidate;
        }
    }
}

const char* LabelOf(size_t index) {
    // The index is the place of a pair's first number in iOSRes, hence the even cases: 4 is the
    // third pair, 1334 x 750 by default.
    switch (index) {
        case 0:
            return "3.5";
        case 2:
            return "4";
        case 4:
            return "4.7";
        case 6:
            return "5.5";
        case 8:
            return "iPad";
        case 10:
            return "iPadPro";
        default:
            return nullptr;
    }
}

}  // namespace

void Screenshot::Visit(engine::FieldVisitor& v) {
    v.Field("screenshot_iOS", screenshot_iOS);
    v.Field("iOS_isPortrait", iOS_isPortrait);
    v.Field("screenshot_Android", screenshot_Android);
    v.Field("screenshot_PC", screenshot_PC);
    v.Field("transparent", transparent);
    v.Field("android_width", android_width);
    v.Field("android_height", android_height);
    v.Field("pc_width", pc_width);
    v.Field("pc_height", pc_height);
    v.Field("enlarge", enlarge);
    v.Field("screenshotKey", screenshotKey);
    v.Field("iOSRes", iOSRes);
    v.Field("transp", transp);
    v.Field("nonTransp", nonTransp);
    v.Field("currentTab", currentTab);
}

std::filesystem::path Screenshot::DataPath() const {
    if (!dataPathOverride.empty()) {
        return dataPathOverride;
    }
    const std::filesystem::path& store = engine::StoredSettings::Current().File();
    return store.empty() ? engine::DefaultDataDir() : store.parent_path();
}

std::filesystem::path Screenshot::ScreenShotName(int photoNumber, const std::string& plataform,
                                                 int width, int height) const {
    // Picture 3 for "PC+" at 1600 by 900 is named 3_PC+screen_1600x900_ followed by the time and
    // .png; the ".." step leads out of the data folder.
    return std::filesystem::path(DataPath().string() + "/../screenshots/" +
                                 std::to_string(photoNumber) + "_" + plataform + "screen_" +
                                 std::to_string(width) + "x" + std::to_string(height) + "_" +
                                 LocalDateTime() + ".png");
}

void Screenshot::LateUpdate() {
    if (engine::Input::GetKey(screenshotKey)) {
        takeHiResShot = true;
    }
    if (!takeHiResShot) {
        return;
    }
    engine::StoredSettings& settings = engine::StoredSettings::Current();
    // With no counter stored yet the first series is number 1. The number is stored before any
    // picture is taken, so a failed series uses it up, and all pictures of one series share it.
    picture = settings.GetInt(PHOTO_NUMBER_KEY, 0) + 1;
    settings.SetInt(PHOTO_NUMBER_KEY, picture);
    if (screenshot_iOS) {
        if (iOS_isPortrait) {
            PortraitiOS();
        } else {
            LandScapeiOS();
        }
    }
    if (screenshot_Android) {
        ScreenShotAndroid();
    }
    if (screenshot_PC) {
        ScreenshotPC();
    }
    // While the key stays down, the next frame sets the flag again and takes another series.
    takeHiResShot = false;
}

void Screenshot::ScreenShotAndroid() {
    // A side of 0 stands for the default. With 800 x 480 and enlarge 2 the picture is 1600 x 960.
    const int width = (android_width == 0 ? 800 : android_width) * enlarge;
    const int height = (android_height == 0 ? 480 : android_height) * enlarge;
    TakePicture(width, height, width, height, "ANDROID+");
}

void Screenshot::ScreenshotPC() {
    const int width = (pc_width == 0 ? 1600 : pc_width) * enlarge;
    const int height = (pc_height == 0 ? 900 : pc_height) * enlarge;
    TakePicture(width, height, width, height, "PC+");
}

void Screenshot::LandScapeiOS() {
    IOSSeries(false);
}

void Screenshot::PortraitiOS() {
    IOSSeries(true);
}

void Screenshot::IOSSeries(bool portrait) {
    // Testing i + 1 skips an unpaired last number and copes with an empty list, where size() - 1
    // would wrap around.
    for (size_t i = 0; i + 1 < iOSRes.size(); i += 2) {
        if (const char* label = LabelOf(i)) {
            size = label;
        }
        // The default pairs hold the long side first, so portrait swaps them: 960, 640 becomes 640
        // x 960.
        const int width = portrait ? iOSRes[i + 1] : iOSRes[i];
        const int height = portrait ? iOSRes[i] : iOSRes[i + 1];
        TakePicture(width, height, width * enlarge, height * enlarge,
                    "IOS_" + size + (portrait ? "_PORTRAIT+" : "_LANDSCAPE+"));
    }
}

void Screenshot::TakePicture(int renderWidth, int renderHeight, int nameWidth, int nameHeight,
                             const std::string& platform) {
    engine::Camera* camera = engine::Camera::Main().Get();
    if (!camera) {
        engine::Log::Error("Screenshot: there is no main camera; no picture taken");
        return;
    }
    if (renderWidth <= 0 || renderHeight <= 0) {
        engine::Log::Error("Screenshot: cannot take a picture of " + std::to_string(renderWidth) +
                           "x" + std::to_string(renderHeight) + " pixels");
        return;
    }
    // The transparent switch picks which of the two formats applies, and alpha is kept when that
    // one is ARGB32; with the defaults it is not.
    const bool alpha = (transparent ? transp : nonTransp) == PixelFormat::ARGB32;
    const engine::Image image =
        renderPicture ? renderPicture(*camera, renderWidth, renderHeight, alpha)
                      : engine::RenderCameraToImage(*camera, renderWidth, renderHeight);
    const std::vector<std::uint8_t> bytes = engine::EncodePng(image, alpha);
    if (bytes.empty()) {
        engine::Log::Error("Screenshot: the " + platform + " picture could not be rendered");
        return;
    }
    const std::filesystem::path name = ScreenShotName(picture, platform, nameWidth, nameHeight);
    std::error_code error;
    std::filesystem::create_directories(name.parent_path(), error);
    if (error) {
        engine::Log::Error("Screenshot: cannot make the folder " + name.parent_path().string() +
                           ": " + error.message());
        return;
    }
    const std::filesystem::path file = FreeName(name);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Closing flushes the buffer, so a full disk may show up only now; a failed open or write is
    // caught by the same test. What was written of the file is then removed.
    if (!out) {
        engine::Log::Error("Screenshot: cannot write " + file.string());
        std::filesystem::remove(file, error);
        return;
    }
    engine::Log::Info("Took screenshot to: " + file.string());
}

}  // namespace game
