#pragma once

#include <string>

namespace game {

// The kit's in-memory state that changes what it decides later: the configuration text in
// use, the advertisements' pacing (times, counters, retry delay) and the house network's
// loads. Its stored record and cached files are in the data folder and not part of it.
// A session record keeps it at every level's start, so that a replay from there paces the
// same.
std::string SaveKitState();

// Before the kit starts: it will use this state's configuration rather than its cached or
// shipped copy. Empty when the text is the kit's, else why not.
std::string PresetKitConfig(const std::string& stateText);

// Once the kit has started: its pacing and the house network's loads as saved. Empty when
// the text is the kit's, else why not.
std::string RestoreKitState(const std::string& stateText);

}  // namespace game
