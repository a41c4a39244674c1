// The end card: after a set time of game time, a card over a blurred, tinted picture of the game with
// the game's icon popping in and a play button that pops in and then pulses for good.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "recording/ComponentBase.h"

namespace Tandrel::Creative::VideoRecording {

// Base of end card widgets; its object carries a canvas group (fetched on first use).
class EndCardWidgetBase : public pw::engine::core::Component {
public:
    bool IsPlaying() const { return _isPlaying; }
    VideoRecordingSettings* Settings = nullptr;
    std::shared_ptr<pw::engine::ui::Texture> GameIcon;

    virtual void OnPlay() = 0;
    virtual void OnInitialize() = 0;

    void Initialize(VideoRecordingSettings* settings, std::shared_ptr<pw::engine::ui::Texture> gameIcon) {
        Settings = settings;
        GameIcon = std::move(gameIcon);
        OnInitialize();
    }
    void Play() {
        _isPlaying = true;
        OnPlay();
    }
    void OnCreate() override;

protected:
    pw::engine::ui::CanvasGroup* canvasGroup();

private:
    bool _isPlaying = false;
    pw::engine::core::Ref<pw::engine::ui::CanvasGroup> _canvasGroup;
};

class StandardEndCardWidget : public EndCardWidgetBase {
public:
    pw::engine::core::Ref<pw::engine::ui::Image> backgroundImage;  // drawn over the blurred picture
    pw::engine::core::Ref<pw::engine::ui::RawImage> gameIconImage;
    pw::engine::core::Ref<pw::engine::ui::Image> playNowButtonImage;
    pw::engine::core::Ref<pw::engine::ui::Text> playNowButtonText;

    void OnInitialize() override;
    void OnPlay() override;
    void Update() override;
    void OnDestroy() override;

    // The background's own material ("_Color" tint, "_Radius" blur radius).
    const std::shared_ptr<pw::engine::render::Material>& backgroundMaterial() const { return material_; }
    static void Reflect(pw::engine::core::Fields<StandardEndCardWidget>& f);

private:
    std::shared_ptr<pw::engine::render::Material> material_;
    pw::engine::tween::Sequence iconSequence_, buttonSequence_;
};

class EndCardComponent : public ComponentBase {
public:
    explicit EndCardComponent(std::shared_ptr<pw::engine::ui::Texture> gameIcon)
        : _gameIcon(std::move(gameIcon)) {}
    void OnInitialize() override;
    void Update() override;
    EndCardWidgetBase* widget() const { return _endCardWidget.get(); }

private:
    pw::engine::core::Ref<EndCardWidgetBase> _endCardWidget;
    std::shared_ptr<pw::engine::ui::Texture> _gameIcon;
};

}  // namespace Tandrel::Creative::VideoRecording
