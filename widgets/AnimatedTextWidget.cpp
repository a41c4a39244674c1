/*
 * Types out a stored string by turning elapsed game time into the index of the last visible
 * character. OnCreate moves the text out of the component and blanks it, StartAnimation stamps the
 * start time, and Update writes a new prefix only when that index changes. A negative
 * animationStartTime means idle, so Update does nothing until StartAnimation runs.
 */
#include "widgets/AnimatedTextWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

namespace {
// Byte length of the first `count` UTF-8 characters of `s`.
size_t PrefixBytes(const std::string& s, int count) {
    size_t i = 0;
    for (int c = 0; c < count && i < s.size(); ++c) {
        // Step over the lead byte, then over its continuation bytes (10xxxxxx), so the prefix does
        // not end inside a character.
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}
int CharacterCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}
}  // namespace

void AnimatedTextWidget::Reflect(core::Fields<AnimatedTextWidget>& f) {
    f.Field("timePerCharacter", &AnimatedTextWidget::timePerCharacter)
        .Field("startDelay", &AnimatedTextWidget::startDelay)
        .Field("endDelay", &AnimatedTextWidget::endDelay)
        .Field("loop", &AnimatedTextWidget::loop)
        .Field("startOnActivate", &AnimatedTextWidget::startOnActivate);
}

void AnimatedTextWidget::OnCreate() {
    textMesh = gameObject().GetComponent<ui::Text>();
    if (!textMesh) return;
    fullText = textMesh->text;
    textMesh->SetText({});
}

void AnimatedTextWidget::OnEnable() {
    if (startOnActivate) StartAnimation();
}

void AnimatedTextWidget::StartAnimation() {
    animationStartTime = core::Time::time();
    currentCharacterIndex = -1;
    if (textMesh) textMesh->SetText({});
}

void AnimatedTextWidget::Update() {
    if (animationStartTime < 0) return;
    const float e = core::Time::time() - animationStartTime;
    const int n = CharacterCount(fullText);
    int k;
    // k is the index of the last visible character: -1 shows none and n means finished. With no
    // delays, 0.1 s per character and n = 3, e = 0.25 gives floor(2.5) - 1 = 1, so two characters
    // show.
    if (e < startDelay)
        k = -1;
    else if (e > startDelay + endDelay + timePerCharacter * static_cast<float>(n + 1))
        k = n;
    else if (timePerCharacter <= 0)
        k = n - 1;
    else
        k = std::min(static_cast<int>(std::floor((e - startDelay) / timePerCharacter)) - 1, n - 1);
    if (k >= n) {
        // The state is settled before the event is raised, so a handler that calls StartAnimation
        // is not overwritten afterwards.
        if (loop) {
            StartAnimation();
        } else {
            animationStartTime = -1;
            currentCharacterIndex = -1;
        }
        OnAnimationFinished.Raise();
        return;
    }
    if (k != currentCharacterIndex) {
        currentCharacterIndex = k;
        if (textMesh) textMesh->SetText(fullText.substr(0, PrefixBytes(fullText, k + 1)));
    }
}

}  // namespace Tandrel::UI::Widgets
