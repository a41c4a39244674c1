// The enumerations of the recording settings. Each belongs to a component (TagLineComponent::
// TagLineFont, PointerVisualComponent::PointerStyle...), which names it through an alias; they are
// declared here so the settings asset can hold them without the components.
#pragma once
#include "engine/core/Types.h"

namespace Tandrel::Creative::VideoRecording {

// The numbers are written out here and again in the name tables at the end of the file, so a new
// or renumbered value must be changed in both places.
enum class TagLineFont { Arial = 0, ArialRounded = 1, Calibri = 2, Impact = 3 };
// PointerVisualController::SetPointerStyle has a case for each value; a new style needs a widget
// reference and a case there.
enum class PointerStyle { HandCartoonWhite = 0, HandCartoonSkin = 1, HandRealisticWoman = 2 };
// PointerVisualComponent::Update tests only for FullPointerFollow and treats any other value as
// following clicks.
enum class PointerMode { FullPointerFollow = 0, ClickPointerFollow = 1 };
// With None the hand keeps its size during a press, since Update returns before forwarding presses
// and releases.
enum class ClickStyle { None = 0, Scale = 1 };
// The values run from 0 to 20 without gaps, and None is 0, so a zero-initialized setting means
// None.
enum class MusicClip {
    None = 0,
    Adventure = 1,
    CarpeDiem = 2,
    Chase = 3,
    CoolRock = 4,
    EnergeticRock = 5,
    FastGamePlay = 6,
    Fight = 7,
    FluffyDuck = 8,
    FunInaBottle = 9,
    FunnyDunkey = 10,
    FunPuzzle_1 = 11,
    FunPuzzle_2 = 12,
    HalloweenPumpkin = 13,
    HappiestMusicEver = 14,
    Happy_1 = 15,
    Happy_2 = 16,
    Happy_3 = 17,
    Happy_4 = 18,
    HeavenlyChoir = 19,
    Hubbub = 20
};

}  // namespace Tandrel::Creative::VideoRecording

// These tables stand outside the namespace and therefore use fully qualified type names. Each
// string repeats its enumerator's spelling.
PW_ENUM_NAMES(Tandrel::Creative::VideoRecording::TagLineFont, {"Arial", 0}, {"ArialRounded", 1},
              {"Calibri", 2}, {"Impact", 3})
PW_ENUM_NAMES(Tandrel::Creative::VideoRecording::PointerStyle, {"HandCartoonWhite", 0},
              {"HandCartoonSkin", 1}, {"HandRealisticWoman", 2})
PW_ENUM_NAMES(Tandrel::Creative::VideoRecording::PointerMode, {"FullPointerFollow", 0},
              {"ClickPointerFollow", 1})
PW_ENUM_NAMES(Tandrel::Creative::VideoRecording::ClickStyle, {"None", 0}, {"Scale", 1})
PW_ENUM_NAMES(Tandrel::Creative::VideoRecording::MusicClip, {"None", 0}, {"Adventure", 1}, {"CarpeDiem", 2},
              {"Chase", 3}, {"CoolRock", 4}, {"EnergeticRock", 5}, {"FastGamePlay", 6}, {"Fight", 7},
              {"FluffyDuck", 8}, {"FunInaBottle", 9}, {"FunnyDunkey", 10}, {"FunPuzzle_1", 11},
              {"FunPuzzle_2", 12}, {"HalloweenPumpkin", 13}, {"HappiestMusicEver", 14}, {"Happy_1", 15},
              {"Happy_2", 16}, {"Happy_3", 17}, {"Happy_4", 18}, {"HeavenlyChoir", 19}, {"Hubbub", 20})
