// A flip-book on the image of the same object: spriteSet at framesPerSecond, looping forever on
// real time (unaffected by the game's time scale), scaled by sequenceTimeScale.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/Image.h"
#include "widgets/SpriteRef.h"

namespace Tandrel::UI::Widgets {

class ImageSequenceWidget : public pw::engine::core::Component {
public:
    std::vector<SpriteRef> spriteSet;
    bool playOnActivate = true;
    int framesPerSecond = 10;
    float sequenceTimeScale = 1;

    static void Reflect(pw::engine::core::Fields<ImageSequenceWidget>& f);

    void Play();
    // The sprite shown stays.
    void Stop();
    bool IsPlaying() const { return _isPlaying; }
    int CurrentSpriteIndex() const { return _currentSpriteIndex; }

    void OnCreate() override;
    void OnEnable() override;
    void PostUpdate() override;

private:
    pw::engine::ui::Image* _image = nullptr;
    bool _isPlaying = false;
    float _totalPlayedTime = 0;
    int _currentSpriteIndex = -1;
};

}  // namespace Tandrel::UI::Widgets
