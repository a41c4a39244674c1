// The car ending: the assembled car is swapped for a drivable copy that drives off along its path.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace pw::engine::render {
class SplineFollower;
}
class Puzzle;

class CarLevelEnd : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::render::SplineFollower> referenceCar;

    static void Reflect(pw::engine::core::Fields<CarLevelEnd>& f);

    // 0.75 s (real time), then the puzzle joins the level-end environment and lines up with the
    // copy in 0.5 s, the copy takes over and drives at 15 units/s, and `action` runs 1 s later.
    void LevelEndSequence(Puzzle* actualPuzzle, std::function<void()> action);
};
