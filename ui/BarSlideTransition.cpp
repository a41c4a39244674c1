/*
 * Covers the screen with two sets of sliding bars and slides them off again. OnCreate records
 * where each bar rests, and both play methods have Build make a sequence from those positions, so
 * OnCreate must run first. The canvas group is shown when either slide starts and hidden when a
 * slide out completes, so the cover goes on blocking raycasts in between. Both directions share
 * one sequence, and starting a slide kills the one in progress.
 */
#include "ui/BarSlideTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UITweens.h"

using namespace pw::engine;
using core::Ref;
using math::Vector2;
using math::Vector3;
using ui::RectTransform;

void BarSlideTransition::Reflect(core::Fields<BarSlideTransition>& f) {
    f.Field("topToMidBars", &BarSlideTransition::topToMidBars)
        .Field("bottomToMidBars", &BarSlideTransition::bottomToMidBars)
        .Field("barStartInterval", &BarSlideTransition::barStartInterval)
        .Field("barMoveDuration", &BarSlideTransition::barMoveDuration);
}

namespace {

// A missing bar yields zero instead of being skipped, which keeps saved positions and bars on the
// same indices.
Vector3 AnchoredOf(const Ref<RectTransform>& r) {
    if (RectTransform* rt = r.get()) return Vector3(rt->anchoredPosition().x, rt->anchoredPosition().y, 0);
    return Vector3::zero();
}

// The bar's rightward axis in its parent's plane.
Vector2 RightAxis(const RectTransform& rt) {
    Vector3 r = rt.localRotation() * Vector3::right();
    Vector2 v(r.x, r.y);
    float len = v.Magnitude();
    // A bar turned 90 degrees about z gives (0, 1). One turned edge-on about y has almost no
    // length in the plane, so (1, 0) is used instead of dividing by zero.
    return len > 1e-6f ? v / len : Vector2(1, 0);
}

}  // namespace

void BarSlideTransition::OnCreate() {
    if (!_canvasGroup) {
        ui::CanvasGroup* g = gameObject().GetComponent<ui::CanvasGroup>();
        _canvasGroup = g ? g : gameObject().AddComponent<ui::CanvasGroup>();
    }
    SetCanvasGroupEnabled(false);
    if (bottomToMidBars.size() < topToMidBars.size())
        core::Log::Error("Bar slide transition: " + std::to_string(topToMidBars.size()) +
                         " first-set bars but only " + std::to_string(bottomToMidBars.size()) +
                         " second-set bars; pairing " + std::to_string(bottomToMidBars.size()) + ".");
    // Must happen before a slide moves the bars, because these positions are the covering places
    // later slides aim for.
    _topToMidBarOrigPositions.clear();
    _bottomToMidBarOrigPositions.clear();
    for (auto& b : topToMidBars) _topToMidBarOrigPositions.push_back(AnchoredOf(b));
    for (auto& b : bottomToMidBars) _bottomToMidBarOrigPositions.push_back(AnchoredOf(b));
}

int BarSlideTransition::PairCount() const {
    return static_cast<int>(
        std::min({topToMidBars.size(), bottomToMidBars.size(), _topToMidBarOrigPositions.size(),
                  _bottomToMidBarOrigPositions.size()}));
}

void BarSlideTransition::SetCanvasGroupEnabled(bool enabled) {
    if (ui::CanvasGroup* g = _canvasGroup.get()) {
        g->alpha = enabled ? 1.0f : 0.0f;
        g->interactable = enabled;
        g->blocksRaycasts = enabled;
    }
}

tween::Sequence BarSlideTransition::Build(bool in) {
    tween::Sequence seq = tween::Sequence::Create();
    const float s = barStartInterval > 0 ? barStartInterval : 0.0f;
    const float d = barMoveDuration > 0 ? barMoveDuration : 0.0f;
    const int pairs = PairCount();
    for (int i = 0; i < pairs; ++i) {
        RectTransform* top = topToMidBars[i].get();
        RectTransform* bottom = bottomToMidBars[i].get();
        const float fi = static_cast<float>(i);
        if (top) {
            Vector2 o(_topToMidBarOrigPositions[i].x, _topToMidBarOrigPositions[i].y);
            Vector2 push = RightAxis(*top) * top->rect().width;
            // The bar jumps to its start now, not when its delayed tween begins. With origin 0 and
            // a push of (100, 0), a slide in runs from -100 to 0 and a slide out from 0 to 100.
            top->SetAnchoredPosition(in ? o - push : o);
            seq.Insert(fi * fi * s, ui::UITweens::AnchorPos(*top, in ? o : o + push, d));
        }
        if (bottom) {
            Vector2 o(_bottomToMidBarOrigPositions[i].x, _bottomToMidBarOrigPositions[i].y);
            Vector2 push = RightAxis(*bottom) * bottom->rect().width;
            bottom->SetAnchoredPosition(in ? o + push : o);
            // With s = 0.01 the first set starts at 0, 0.01, 0.04 and the second at 0, 0.02, 0.06,
            // so each bar waits longer than the one before it in its set.
            seq.Insert(fi * (fi + 1) * s, ui::UITweens::AnchorPos(*bottom, in ? o : o - push, d));
        }
    }
    // An empty callback keeps the sequence at least 0.2 s long, even with no bars to move.
    seq.InsertCallback(0.2f, [] {});
    seq.SetTarget(this);
    return seq;
}

void BarSlideTransition::PlayTransitionIn(std::function<void()> completeCallback) {
    SetCanvasGroupEnabled(true);
    _transitionSequence.Kill();
    _transitionSequence = Build(true);
    _transitionSequence.OnComplete([this, cb = std::move(completeCallback)] {
        OnCovered.Raise(false);
        if (cb) cb();
    });
}

void BarSlideTransition::PlayTransitionOut(std::function<void()> completeCallback) {
    SetCanvasGroupEnabled(true);
    _transitionSequence.Kill();
    _transitionSequence = Build(false);
    _transitionSequence.OnComplete([this, cb = std::move(completeCallback)] {
        SetCanvasGroupEnabled(false);
        if (cb) cb();
    });
    // Raised once Build has put the bars back in their covering places, so listeners run while the
    // screen is still covered.
    OnCovered.Raise(true);
}

void BarSlideTransition::Update() {
    if (!core::Application::isDebugBuild()) return;
    if (input::Input::GetKeyDown(input::Key::J)) PlayTransitionIn();
    if (input::Input::GetKeyDown(input::Key::K)) PlayTransitionOut();
}

void BarSlideTransition::OnDestroy() {
    _transitionSequence.Kill();
}
