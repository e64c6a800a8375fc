/*
 * Keeps one process-wide opener pointer, not owned, so an installed opener must outlive its use or
 * be replaced first.
 */
#include "engine/core/UrlOpener.h"

namespace engine {

namespace {

UrlOpener*& CurrentOpener() {
    static UrlOpener* current = nullptr;
    return current;
}

}  // namespace

UrlOpener& UrlOpener::Current() {
    if (UrlOpener* set = CurrentOpener()) {
        return *set;
    }
    static RecordingUrlOpener fallback;
    return fallback;
}

void UrlOpener::SetCurrent(UrlOpener* opener) {
    CurrentOpener() = opener;
}

}  // namespace engine
