/*
 * Enters the UI component classes in the type registry under fixed names and connects scripted
 * input to the UI's click lookup. Both parts happen in one call.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/Types.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UISystem.h"

namespace pw::engine::ui {

void RegisterUITypes() {
    using core::TypeRegistry;
    // Register's result goes straight to MarkTransform, which makes RectTransform the one type
    // here that is also flagged as a transform.
    TypeRegistry::MarkTransform(TypeRegistry::Register<RectTransform>("RectTransform"));
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasScaler>("CanvasScaler");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<Graphic>("Graphic");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<RawImage>("RawImage");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<RectMask>("RectMask");
    TypeRegistry::Register<Shadow>("Shadow");
    TypeRegistry::Register<Outline>("Outline");
    TypeRegistry::Register<Selectable>("Selectable");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<ToggleGroup>("ToggleGroup");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<EventSystem>("EventSystem");
    // The lambda searches when it is called, not at registration, so the point reflects the UI as
    // it stands then. It passes on nullopt when nothing clickable has that name.
    input::ScriptPlayer::SetTargetResolver("ui", [](const std::string& name) { return UISystem::FindClickTarget(name); });
}

}  // namespace pw::engine::ui
