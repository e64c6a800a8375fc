#pragma once

#include <string>

#include "engine/core/UrlOpener.h"

namespace engine {

// Opens links through SDL (the desktop's browser), never through a shell. Only http and
// https links are passed on. While it exists it is the current opener.
class SdlUrlOpener : public UrlOpener {
  public:
    SdlUrlOpener();
    ~SdlUrlOpener() override;
    SdlUrlOpener(const SdlUrlOpener&) = delete;
    SdlUrlOpener& operator=(const SdlUrlOpener&) = delete;

    bool Open(const std::string& url) override;

  private:
    UrlOpener* previous;
};

}  // namespace engine
