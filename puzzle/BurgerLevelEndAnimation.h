// Kept for level data that names it; burgers end with the puzzle's coded vertical ending instead.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"

class BurgerLevelEndAnimation : public pw::engine::core::Component {
public:
    std::vector<pw::engine::core::Ref<pw::engine::core::Transform>> childs;

    static void Reflect(pw::engine::core::Fields<BurgerLevelEndAnimation>& f) {
        f.Field("childs", &BurgerLevelEndAnimation::childs);
    }
    void Play() {}
};
