#include "app/Windowed.h"

#include <cstdio>

namespace app {

int RunWindowed(const Options&) {
    std::fprintf(stderr, "piecewise: the window mode is not built yet; try --headless\n");
    return 1;
}

int RunView(const Options&) {
    std::fprintf(stderr, "piecewise: --view is not built yet\n");
    return 1;
}

}  // namespace app
