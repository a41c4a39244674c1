/*
 * Steps through a list of sprites by elapsed time. Play resets the clock and PostUpdate turns it
 * into an index, shows that sprite if it changed, and only then advances the clock, so frame 0
 * comes first.
 */
#include "widgets/ImageSequenceWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void ImageSequenceWidget::Reflect(core::Fields<ImageSequenceWidget>& f) {
    f.Field("spriteSet", &ImageSequenceWidget::spriteSet)
        .Field("playOnActivate", &ImageSequenceWidget::playOnActivate)
        .Field("framesPerSecond", &ImageSequenceWidget::framesPerSecond)
        .Field("sequenceTimeScale", &ImageSequenceWidget::sequenceTimeScale);
}

void ImageSequenceWidget::OnCreate() {
    _image = gameObject().GetComponent<ui::Image>();
}

void ImageSequenceWidget::OnEnable() {
    if (playOnActivate) Play();
}

void ImageSequenceWidget::Play() {
    _totalPlayedTime = 0;
    // Matches no frame, so the next PostUpdate sets the sprite even when index 0 was the last one
    // shown.
    _currentSpriteIndex = -1;
    _isPlaying = true;
}

void ImageSequenceWidget::Stop() {
    _isPlaying = false;
}

void ImageSequenceWidget::PostUpdate() {
    if (!_isPlaying || spriteSet.empty() || framesPerSecond <= 0) return;
    const int count = static_cast<int>(spriteSet.size());
    const float frame = 1.0f / static_cast<float>(framesPerSecond);
    // At 10 frames per second, 0.25 s gives index 2; min covers a time that rounds up to the full
    // length.
    const int index = std::min(static_cast<int>(std::floor(_totalPlayedTime / frame)), count - 1);
    if (index != _currentSpriteIndex) {
        _currentSpriteIndex = index;
        if (_image) _image->SetSprite(spriteSet[static_cast<size_t>(index)].get());
    }
    const float length = static_cast<float>(count) / static_cast<float>(framesPerSecond);
    _totalPlayedTime =
        std::fmod(_totalPlayedTime + core::Time::unscaledDeltaTime() * sequenceTimeScale, length);
    // fmod keeps the sign, so a negative time scale plays backwards: with length 0.4, -0.05
    // becomes 0.35.
    if (_totalPlayedTime < 0) _totalPlayedTime += length;
}

}  // namespace Tandrel::UI::Widgets
