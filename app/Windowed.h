#pragma once

#include "app/CommandLine.h"

namespace app {

// Opens the portrait window and plays until it is closed or Escape is pressed.
int RunWindowed(const Options& options);

// --view: renders a prefab to a PNG.
int RunView(const Options& options);

}  // namespace app
