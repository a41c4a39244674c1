/*
 * Enters each UI component class in the engine's type registry under a text name. The calls don't
 * depend on one another.
 */
#include "ui/GameUITypes.h"

#include "engine/core/Types.h"
#include "ui/CustomStandaloneInputModule.h"
#include "ui/ToggleSwitch.h"
#include "ui/UIManager.h"
#include "widgets/CurrencyHudWidget.h"
#include "widgets/NoThanksButton.h"
#include "widgets/UIParticleEffect.h"

// Must run before BuildGameUI, which expects these types to be registered already.
void RegisterGameUITypes() {
    using pw::engine::core::TypeRegistry;
    // The name is a string separate from the C++ type, so renaming a class leaves its registered
    // name as it was until the string is edited too.
    TypeRegistry::Register<UIPanel>("UIPanel");
    TypeRegistry::Register<LoadingPanel>("LoadingPanel");
    TypeRegistry::Register<CustomStandaloneInputModule>("CustomStandaloneInputModule");
    TypeRegistry::Register<BarSlideTransition>("BarSlideTransition");
    TypeRegistry::Register<TransitionPanel>("TransitionPanel");
    TypeRegistry::Register<RewardedBalloon>("RewardedBalloon");
    TypeRegistry::Register<GameplayPanel>("GameplayPanel");
    TypeRegistry::Register<FinishSuccessPanel>("FinishSuccessPanel");
    TypeRegistry::Register<FinishFailPanel>("FinishFailPanel");
    TypeRegistry::Register<SpecialLevelPanel>("SpecialLevelPanel");
    TypeRegistry::Register<MenuPanel>("MenuPanel");
    TypeRegistry::Register<SettingsPopup>("SettingsPopup");
    TypeRegistry::Register<ToggleSwitch>("ToggleSwitch");
    TypeRegistry::Register<GeneralPanel>("GeneralPanel");
    TypeRegistry::Register<UIManager>("UIManager");
    // The widget types carry dotted names that include their namespace, while the game's own types
    // use the bare class name.
    TypeRegistry::Register<Tandrel::UI::Widgets::CurrencyHudWidget>("Tandrel.UI.Widgets.CurrencyHudWidget");
    TypeRegistry::Register<Tandrel::UI::Widgets::NoThanksButton>("Tandrel.UI.Widgets.NoThanksButton");
    TypeRegistry::Register<Tandrel::UI::Widgets::UIParticleEffect>("Tandrel.UI.Widgets.UIParticleEffect");
}
