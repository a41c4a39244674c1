// The playable ad's end card: the recording tool's end card widget (game icon, "Play now" button
// named PlayButton) shown over the game. The whole card is the call to action: a press on PlayButton,
// or anywhere else on the card (the button is still popping in at first), opens the store page at
// once, on the press itself, so a slow frame rate never loses or delays the answer.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "recording/CreativeVideoRecording.h"
#include "recording/EndCardComponent.h"
#include "recording/VideoRecordingSettings.h"

class PlayableEndCard : public pw::engine::core::Component, public pw::engine::ui::IPointerDownHandler {
public:
    std::function<void()> onCallToAction;

    // Builds the card from `templatePath` under `parent` and plays it; null (with an error line)
    // when the template has no end card widget.
    static PlayableEndCard* Show(pw::engine::core::Transform& parent, const std::string& templatePath,
                                 const std::string& gameIconPath, std::function<void()> onCallToAction);

    Tandrel::Creative::VideoRecording::EndCardWidgetBase* widget() const { return _widget.get(); }
    void OnPointerDown(pw::engine::ui::PointerEventData& e) override;

private:
    pw::engine::core::Ref<Tandrel::Creative::VideoRecording::EndCardWidgetBase> _widget;
    // The card's look when the recording settings asset is missing.
    std::unique_ptr<Tandrel::Creative::VideoRecording::VideoRecordingSettings> _fallbackSettings;
};
