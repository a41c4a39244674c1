/*
 * Turns an end card template into a running card. Show instantiates the template, finds the end
 * card widget in it, adds this component to the widget's own object, then initializes and plays
 * the widget. A pointer press on the card afterwards runs the callback handed to Show.
 */
#include "playable/PlayableEndCard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/json/Templates.h"
#include "engine/ui/Sprite.h"
#include "recording/CreativeVideoRecording.h"

using namespace pw::engine;
using Tandrel::Creative::VideoRecording::CreativeVideoRecording;
using Tandrel::Creative::VideoRecording::EndCardWidgetBase;
using Tandrel::Creative::VideoRecording::VideoRecordingSettings;

PlayableEndCard* PlayableEndCard::Show(core::Transform& parent, const std::string& templatePath,
                                       const std::string& gameIconPath,
                                       std::function<void()> onCallToAction) {
    core::Scene& scene = parent.gameObject().scene();
    json::InstantiateResult made = json::Templates::Instantiate(scene, templatePath, &parent);
    EndCardWidgetBase* widget =
        made.root ? made.root->GetComponentInChildren<EndCardWidgetBase>(true) : nullptr;
    if (!widget) {
        core::Log::Error("The end card template '" + templatePath + "' has no end card widget; no end card.");
        // A template without the widget may still have produced objects; they are removed so that
        // nothing stays under the parent.
        if (made.root) scene.Destroy(made.root);
        return nullptr;
    }
    auto* card = widget->gameObject().AddComponent<PlayableEndCard>();
    card->_widget = widget;
    card->onCallToAction = std::move(onCallToAction);
    VideoRecordingSettings* settings = CreativeVideoRecording::Settings();
    if (!settings) {
        // The card owns the fallback settings because the widget is given only a raw pointer; a
        // local object would be gone when Show returns.
        card->_fallbackSettings = std::make_unique<VideoRecordingSettings>();
        settings = card->_fallbackSettings.get();
    }
    std::shared_ptr<ui::Texture> icon;
    // A missing icon is not fatal: the pointer stays null, and the card still plays and answers
    // presses.
    if (auto sprite = ui::Sprite::Load(gameIconPath))
        icon = sprite->texture;
    else
        core::Log::Error("The game icon '" + gameIconPath + "' could not be read; the end card shows none.");
    widget->Initialize(settings, icon);
    widget->Play();
    return card;
}

void PlayableEndCard::OnPointerDown(ui::PointerEventData& e) {
    (void)e;
    if (onCallToAction) onCallToAction();
}
