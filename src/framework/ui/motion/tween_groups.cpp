#include "framework/ui/motion/tween_groups.h"

#include <algorithm>

#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"

namespace karvex::ui {

KARVEX_COMPONENT(TweenOrchestrator);
KARVEX_COMPONENT(TweenSequencer);
KARVEX_COMPONENT(UITweenerControl);
KARVEX_COMPONENT(BulletPointLine);
KARVEX_COMPONENT(BulletPointBoxAnimator);

void TweenOrchestrator::Describe(Fields& fields) {
    fields("disableObjectAfterTweensPlay", _disableObjectAfterTweensPlay);
    fields("resetTweensAfterPlay", _resetTweensAfterPlay);
    fields("tweensToPlay", _tweensToPlay);
    fields.Method("PlayTweens", &TweenOrchestrator::PlayTweens);
}

void TweenOrchestrator::PlayTweens(bool playForward) {
    for (const Ref<Tweener>& tweener : _tweensPlaying) tweener->ResetToBeginning();
    PlayAll(playForward);
    OnTweensStarted(playForward);
}

void TweenOrchestrator::PlayFromBeginning(bool playForward) {
    PlayAll(playForward);
    PlayTweens(playForward);
}

void TweenOrchestrator::ResetTweens() {
    for (const std::vector<Ref<Tweener>>* tweeners : {&_tweensPlaying, &_tweensToPlay}) {
        for (const Ref<Tweener>& tweener : *tweeners) {
            tweener->ResetToBeginning();
            tweener->SetEnabled(false);
        }
    }
}

void TweenOrchestrator::PlayAll(bool forward) {
    _tweensPlaying.clear();
    for (const Ref<Tweener>& tweener : _tweensToPlay) {
        tweener->Play(forward);
        _tweensPlaying.push_back(tweener);
        // Only the group's own earlier callback is replaced: the same tweener may also report to other listeners
        // (a button's or a popup's), which a group play must not silence.
        tweener->Finished.UnsubscribeAll(this);
        tweener->Finished.Subscribe(this, [this, tweener] { TweenEnded(*tweener); });
    }
}

void TweenOrchestrator::TweenEnded(Tweener& tweener) {
    // A tweener that is not among those playing has already reported (or was reset out of this play): the group ends
    // once, on the last of its own, and never again for a late one. Every entry of the tweener goes, not only the
    // first: one listed twice in the group finishes, and so reports, only once, and a copy left behind would keep the
    // group playing for ever, never announcing its end nor hiding its object.
    if (std::erase(_tweensPlaying, &tweener) == 0 || IsPlaying()) return;
    if (_resetTweensAfterPlay) ResetTweens();
    OnTweensEnded(tweener.IsForward());
    if (_disableObjectAfterTweensPlay) GetSceneObject().SetActive(false);
}

void TweenSequencer::Describe(Fields& fields) {
    Tweener::Describe(fields);
    fields("tweens", _tweens);
}

void TweenSequencer::PlayForward() {
    ResetTweens(true);
    Tweener::PlayForward();
}

void TweenSequencer::PlayReverse() {
    ResetTweens(false);
    Tweener::PlayReverse();
}

void TweenSequencer::ResetTweens(bool start) {
    for (const Ref<Tweener>& child : _tweens) {
        if (!child) continue;
        start ? child->ResetToStart() : child->ResetToEnd();
    }
    start ? ResetToStart() : ResetToEnd();
}

void TweenSequencer::Apply(float factor, bool /*isFinished*/) {
    for (const Ref<Tweener>& child : _tweens) {
        // A child of no length jumps to its end at its delay, instead of being sampled at a division by zero.
        if (child) child->Sample((factor - child->Delay()) / std::max(child->Duration(), 1e-6F));
    }
}

const std::vector<Ref<Tweener>>& UITweenerControl::Tweeners() {
    if (!_tweeners) _tweeners = GetComponents<Tweener>();
    return *_tweeners;
}

// Replaying enables the tweener and plays it forward from its beginning.
void UITweenerControl::OnEnable() {
    if (!_playOnEnable) return;
    for (const Ref<Tweener>& tweener : Tweeners()) {
        // One that was destroyed since they were found is passed over.
        if (tweener) tweener->Replay();
    }
}

void BulletPointLine::Describe(Fields& fields) {
    fields.Required("lineLabel", _lineLabel);
    fields("bulletPointIconSlot", _bulletPointIconSlot);
    fields("bulletPointIcon", _bulletPointIcon);
    fields.Required("tweens", _tweens);
    fields("localizationKey", _localizationKey);
}

void BulletPointLine::UpdateLine(std::string localizationKeyString, std::vector<FormatArgument> localizationArgsArray) {
    _localizationKey = std::move(localizationKeyString);
    _localizationArgs = std::move(localizationArgsArray);
    ShowIcon();
    _lineLabel->SetText(localization::Localization::FormatList(_localizationKey, _localizationArgs));
}

// A line made without an icon slot (a plain text line of the box) has no icon to show.
void BulletPointLine::ShowIcon() {
    if (_bulletPointIconSlot) _bulletPointIconSlot->SetSprite(_bulletPointIcon);
}

void BulletPointBoxAnimator::Describe(Fields& fields) {
    fields("delayOnShow", _delayOnShow);
    fields("betweenLinesDelay", _betweenLinesDelay);
    fields("bulletPointLines", _bulletPointLines);
}

void BulletPointBoxAnimator::PlayAnimation(bool playForward) {
    OnAnimationStarted(playForward);
    StartRoutine(PlayLines(playForward));
}

void BulletPointBoxAnimator::ResetAnimation() {
    for (const Ref<BulletPointLine>& line : _bulletPointLines) line->Tweens().ResetTweens();
}

Routine BulletPointBoxAnimator::PlayLines(bool playForward) {
    for (const Ref<BulletPointLine>& line : _bulletPointLines) {
        line->Tweens().PlayTweens(playForward);
        if (_delayOnShow) co_await Seconds(_betweenLinesDelay);
    }
    OnAnimationEnded(playForward);
}

}  // namespace karvex::ui
