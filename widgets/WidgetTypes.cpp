/*
 * Binds the widget kit's C++ types to the string names under which the engine's type registry
 * knows them. One function makes all the calls in a fixed sequence, plain records first and then
 * the widgets by family. It keeps no state of its own; the result lives in the registry. The
 * includes supply the type definitions that the template calls name.
 */
#include "widgets/WidgetTypes.h"

#include "engine/core/Types.h"
#include "widgets/AccuracyMechanicWidget.h"
#include "widgets/AnimatedTextWidget.h"
#include "widgets/CountdownClockWidget.h"
#include "widgets/CountdownImageWidget.h"
#include "widgets/CountdownRealClockWidget.h"
#include "widgets/EmojiFeedbackWidget.h"
#include "widgets/GenericButton.h"
#include "widgets/GenericProgressBar.h"
#include "widgets/GenericToggle.h"
#include "widgets/GradientColorImage.h"
#include "widgets/ImageSequenceWidget.h"
#include "widgets/JapaneseSunPop.h"
#include "widgets/MaterialImage.h"
#include "widgets/RewardedButton.h"
#include "widgets/StageProgressWidget.h"
#include "widgets/StarProgressWidget.h"
#include "widgets/TutorialWidgets.h"
#include "widgets/UIOutline.h"
#include "widgets/UIShinyEffect.h"
#include "widgets/UnlockProgressWidget.h"
#include "widgets/UpgradeButton.h"
#include "widgets/VirtualJoystickWidget.h"
#include "widgets/WidgetCurve.h"

namespace Tandrel::UI::Widgets {

using pw::engine::core::TypeRegistry;

// Each name is the C++ qualified name with dots in place of the double colons:
// Tandrel::UI::Widgets::CurveKey becomes "Tandrel.UI.Widgets.CurveKey". The strings are literals,
// not derived from the types, so renaming a class leaves its registered name as it was, and data
// using that name keeps matching. A new widget needs its own line here as well as its header
// above.
void RegisterWidgetTypes() {
    TypeRegistry::Register<SpriteRef>("Tandrel.UI.Widgets.SpriteRef");
    TypeRegistry::Register<CurveKey>("Tandrel.UI.Widgets.CurveKey");
    // Follows CurveKey because its keys field is a vector of that type; in this order the element
    // type is already registered when the curve is.
    TypeRegistry::Register<WidgetCurve>("Tandrel.UI.Widgets.WidgetCurve");
    TypeRegistry::Register<StarItem>("Tandrel.UI.Widgets.StarItem");

    TypeRegistry::Register<MaterialImage>("Tandrel.UI.Widgets.MaterialImage");
    TypeRegistry::Register<GenericProgressBar>("Tandrel.UI.Widgets.GenericProgressBar");
    TypeRegistry::Register<UnlockProgressWidget>("Tandrel.UI.Widgets.UnlockProgressWidget");
    TypeRegistry::Register<StageProgressWidget>("Tandrel.UI.Widgets.StageProgressWidget");
    // The knob and fill bar are registered as types in their own right, under names separate from
    // StageProgressWidget.
    TypeRegistry::Register<StageProgressWidgetKnob>("Tandrel.UI.Widgets.StageProgressWidgetKnob");
    TypeRegistry::Register<StageProgressWidgetFillBar>("Tandrel.UI.Widgets.StageProgressWidgetFillBar");
    TypeRegistry::Register<StarProgressWidget>("Tandrel.UI.Widgets.StarProgressWidget");

    TypeRegistry::Register<CountdownClockWidget>("Tandrel.UI.Widgets.CountdownClockWidget");
    // This type has no header of its own name in the list above; it arrives through one of the
    // included headers, so look there before removing an include that seems unneeded.
    TypeRegistry::Register<CountdownTextWidget>("Tandrel.UI.Widgets.CountdownTextWidget");
    TypeRegistry::Register<CountdownRealClockWidget>("Tandrel.UI.Widgets.CountdownRealClockWidget");
    TypeRegistry::Register<CountdownImageWidget>("Tandrel.UI.Widgets.CountdownImageWidget");

    TypeRegistry::Register<TutorialTapWidget>("Tandrel.UI.Widgets.TutorialTapWidget");
    TypeRegistry::Register<TutorialHoldWidget>("Tandrel.UI.Widgets.TutorialHoldWidget");
    TypeRegistry::Register<TutorialSwipeWidget>("Tandrel.UI.Widgets.TutorialSwipeWidget");
    TypeRegistry::Register<TutorialSliderWidget>("Tandrel.UI.Widgets.TutorialSliderWidget");
    TypeRegistry::Register<TutorialDragDropWidget>("Tandrel.UI.Widgets.TutorialDragDropWidget");
    TypeRegistry::Register<TutorialEightWidget>("Tandrel.UI.Widgets.TutorialEightWidget");

    TypeRegistry::Register<GenericButton>("Tandrel.UI.Widgets.GenericButton");
    TypeRegistry::Register<GenericToggle>("Tandrel.UI.Widgets.GenericToggle");
    // Registered separately from GenericToggle, since each call covers just the type given as its
    // template argument.
    TypeRegistry::Register<ImageToggle>("Tandrel.UI.Widgets.ImageToggle");
    TypeRegistry::Register<UIShinyEffect>("Tandrel.UI.Widgets.UIShinyEffect");
    TypeRegistry::Register<RewardedButton>("Tandrel.UI.Widgets.RewardedButton");
    TypeRegistry::Register<UpgradeButton>("Tandrel.UI.Widgets.UpgradeButton");

    TypeRegistry::Register<UIOutline>("Tandrel.UI.Widgets.UIOutline");
    TypeRegistry::Register<GradientColorImage>("Tandrel.UI.Widgets.GradientColorImage");
    TypeRegistry::Register<JapaneseSunPop>("Tandrel.UI.Widgets.JapaneseSunPop");
    TypeRegistry::Register<EmojiFeedbackWidget>("Tandrel.UI.Widgets.EmojiFeedbackWidget");
    TypeRegistry::Register<ImageSequenceWidget>("Tandrel.UI.Widgets.ImageSequenceWidget");
    TypeRegistry::Register<AnimatedTextWidget>("Tandrel.UI.Widgets.AnimatedTextWidget");

    TypeRegistry::Register<VirtualJoystickWidget>("Tandrel.UI.Widgets.VirtualJoystickWidget");
    TypeRegistry::Register<AccuracyMechanicWidget>("Tandrel.UI.Widgets.AccuracyMechanicWidget");
}

}  // namespace Tandrel::UI::Widgets
