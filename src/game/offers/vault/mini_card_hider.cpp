/*
 * Slides a card in and out with a tween, and switches on part of a list of sparks. Show and
 * OnScreenChanged start the slide and restart the timer; OnUpdate then polls the tween, runs the
 * waiting callback and, in automatic mode, slides the card out when its time is up.
 */
#include "game/offers/vault/mini_card_hider.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "framework/ui/motion/tweeners.h"

namespace karvex::offers {

KARVEX_COMPONENT(MiniCardHider);
KARVEX_COMPONENT(VaultRewardEffect);

void MiniCardHider::Describe(Fields& fields) {
    fields("hideAfterSeconds", _hideAfterSeconds);
    fields.Required("tween", _tween);
}

void MiniCardHider::Play(bool forward) {
    if (forward) {
        _tween->PlayForward();
    } else {
        _tween->PlayReverse();
    }
}

void MiniCardHider::Show(std::function<void()> callback) {
    _onShow = std::move(callback);
    _timer = 0;
    Play(true);
    _showing = true;
}

void MiniCardHider::Hide() {
    if (!_shouldHideAuto) return;
    Play(false);
    _showing = false;
}

void MiniCardHider::OnScreenChanged(bool hide) {
    _shouldHideAuto = hide;
    if (hide) {
        Play(false);
        _showing = false;
    } else {
        // A callback still waiting from Show is dropped here and does not run.
        _onShow = nullptr;
        _timer = 0;
        Play(true);
        _showing = true;
    }
}

void MiniCardHider::OnUpdate() {
    // Emptied before the call, so it runs once and may itself call Show with a new callback.
    if (_onShow && _tween->ReachedTarget()) std::exchange(_onShow, nullptr)();
    if (!_showing) return;
    // Counts from the start of the slide in, so the slide's own duration uses up part of
    // _hideAfterSeconds.
    _timer += Time::DeltaTime();
    if (_timer >= _hideAfterSeconds && _shouldHideAuto) {
        Play(false);
        _showing = false;
    }
}

void VaultRewardEffect::Describe(Fields& fields) {
    ObjectPoolElement::Describe(fields);
    fields("sparks", _sparks);
}

void VaultRewardEffect::SetParams(int maxParticles) {
    // With 6 sparks, 4 lights indices 0 to 3, 9 lights all 6, and -1 none. An empty entry still
    // takes up its index.
    const int shown = std::clamp(maxParticles, 0, static_cast<int>(_sparks.size()));
    for (int i = 0; i < static_cast<int>(_sparks.size()); ++i) {
        if (_sparks[static_cast<std::size_t>(i)]) _sparks[static_cast<std::size_t>(i)]->SetActive(i < shown);
    }
}

}  // namespace karvex::offers
