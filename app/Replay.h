#pragma once

#include <cstdio>

#include "app/CommandLine.h"

namespace app {

// --replay: plays a session record back, in a window (at the pace it was played) or with
// --headless as fast as it goes, with no network and no device (no sound): the record's
// steps, input and outside answers, from the stored settings and kit files it began with (in
// a fresh temporary data folder unless --data-dir names one). Prints the trace with --trace,
// then whether the game followed the record and ended with the same stored settings. Exit
// status 0 only when it did; 1 with a message naming the file for a record that cannot be
// read or was made with other content.
// The trace and the summary go to `out`.
int RunReplay(const Options& options, std::FILE* out = stdout);

}  // namespace app
