#pragma once

namespace game {

// The sounds the game knows. Content binds game moments to them (an EventBinding with the
// type's number as its argument), so the numbers are part of the content format.
enum class GameSoundType {
    None = 0,
    ButtonPress = 1,
    PartMove = 2,
    PartLock = 3,
    Win = 4,
    Lose = 5,
    CoinArrive = 6,
    WindowOpen = 7,
};

}  // namespace game
