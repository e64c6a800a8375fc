/*
 * Installs itself as the current opener on construction and puts the earlier one back on
 * destruction, so nested openers must be destroyed in reverse order.
 */
#include "engine/platform/SdlUrlOpener.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {

SdlUrlOpener::SdlUrlOpener() : previous(&UrlOpener::Current()) {
    UrlOpener::SetCurrent(this);
}

SdlUrlOpener::~SdlUrlOpener() {
    UrlOpener::SetCurrent(previous == this ? nullptr : previous);
}

bool SdlUrlOpener::Open(const std::string& url) {
    // rfind from position 0 can match only at the start, making this a case-sensitive prefix test.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Error("refused to open a link that is not http(s): " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
