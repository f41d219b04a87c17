/*
 * Moves a skull, a progress bar and a count to show how far the headshot challenge has come. A
 * clip player at the bottom poses its object on every update and signals each clip's end; the
 * skull controller turns those ends into one-shot finished events, which its owners use to chain
 * clips. Two owners drive that controller: one runs bar and skull as a timed sequence and needs
 * InitUi before Play, the other is a card that slides in, then counts up from the level's starting
 * count. Both read their numbers from the challenge model and keep copies, so a change in the
 * model shows only after they are set up again.
 */
#include "game/challenges/headshot/headshot_widgets.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/tween_groups.h"
#include "game/app/app.h"
#include "game/challenges/headshot/headshot_challenge.h"

namespace karvex::challenges {

KARVEX_COMPONENT(SkullClipPlayer);
KARVEX_COMPONENT(HeadshotSkullIconAnimatorController);
KARVEX_COMPONENT(HeadshotChallengeIconAndBarAnimator);
KARVEX_COMPONENT(HeadshotChallengeCardUi);

using localization::Localization;

namespace {

// The cast keeps the fraction that integer division would lose: 3 of 12 gives 0.25. A count past
// the requirement, such as 15 of 12, is held at 1.
float Ratio(int count, int required) {
    return std::clamp(static_cast<float>(count) / static_cast<float>(required == 0 ? 1 : required), 0.0F, 1.0F);
}

std::string Amount(int count, int required) {
    return Localization::Format("HeadshotChallengeAmountFormat", count, required);
}

}  // namespace

// The clip player.

void SkullClipPlayer::Clip::Describe(Fields& fields) {
    fields("name", name);
    fields("length", length);
    fields("scaleFrom", scaleFrom);
    fields("scaleTo", scaleTo);
    fields("turnFrom", turnFrom);
    fields("turnTo", turnTo);
}

void SkullClipPlayer::Describe(Fields& fields) {
    fields("_clips", _clips);
}

// Taken before any clip poses the object, because each pose multiplies this scale and
// SetToSetupPose returns to it.
void SkullClipPlayer::OnCreate() {
    _setupScale = GetTransform().LocalScale();
}

// Gives the first clip of that name, or null when there is none. The pointer leads into _clips and
// tracks hold on to it, so that list must not change while a track still has a clip.
const SkullClipPlayer::Clip* SkullClipPlayer::Find(const std::string& name) const {
    const auto found = std::ranges::find(_clips, name, &Clip::name);
    return found == _clips.end() ? nullptr : &*found;
}

// Grows the list on demand: asking for track 2 of an empty player makes tracks 0, 1 and 2, all
// idle. Indexes start at 0. The reference holds only until the list next grows or is cleared.
SkullClipPlayer::Track& SkullClipPlayer::TrackAt(int track) {
    if (static_cast<int>(_tracks.size()) <= track) _tracks.resize(static_cast<std::size_t>(track) + 1);
    return _tracks[static_cast<std::size_t>(track)];
}

// Overwriting the whole track also drops its queue and elapsed time, and the replaced clip never
// signals completion. An unknown name leaves the track empty. The first pose is set here so that
// the object does not keep the old one until the next update.
void SkullClipPlayer::SetAnimation(int track, const std::string& name) {
    Track& playing = TrackAt(track);
    playing = Track{.clip = Find(name)};
    if (playing.clip) Pose(*playing.clip, 0);
}

// An unknown name is ignored and what plays goes on, unlike in SetAnimation, where it empties the
// track.
void SkullClipPlayer::AddAnimation(int track, const std::string& name) {
    Track& playing = TrackAt(track);
    const Clip* clip = Find(name);
    if (!clip) return;
    if (!playing.clip) {
        SetAnimation(track, name);
    } else {
        playing.queue.push_back(clip);
    }
}

// The object keeps the pose it had, and the track still counts in TrackCount.
void SkullClipPlayer::SetEmptyAnimation(int track) {
    TrackAt(track) = Track{};
}

void SkullClipPlayer::ClearTracks() {
    _tracks.clear();
}

void SkullClipPlayer::SetToSetupPose() {
    GetTransform().SetLocalScale(_setupScale);
    GetTransform().SetLocalEulerAngles({0, 0, 0});
}

std::string SkullClipPlayer::Current(int track) const {
    if (track < 0 || track >= static_cast<int>(_tracks.size())) return {};
    const Clip* clip = _tracks[static_cast<std::size_t>(track)].clip;
    return clip ? clip->name : std::string();
}

// Clip scales are relative to the setup scale, while the turn is absolute and about z. With a
// setup scale of 2 and a clip going from 1 to 1.5, progress 0.5 gives 1.25 and so a local scale of
// 2.5.
void SkullClipPlayer::Pose(const Clip& clip, float progress) {
    const Vector3 scale = Vector3::Lerp(clip.scaleFrom, clip.scaleTo, progress);
    GetTransform().SetLocalScale({_setupScale.x * scale.x, _setupScale.y * scale.y, _setupScale.z * scale.z});
    GetTransform().SetLocalEulerAngles({0, 0, clip.turnFrom + (clip.turnTo - clip.turnFrom) * progress});
}

void SkullClipPlayer::OnUpdate() {
    for (std::size_t index = 0; index < _tracks.size(); ++index) {
        Track& track = _tracks[index];
        // A completed clip stays on its track, so Current still names it and its last pose
        // remains.
        if (!track.clip || track.completed) continue;
        track.elapsed += Time::DeltaTime();
        const float length = track.clip->length;
        // Capped at 1 so that a long frame lands on the end pose: a 0.5 second clip at 0.6 seconds
        // elapsed is posed at 1, not 1.2. A clip without length goes to its end pose on its first
        // update.
        Pose(*track.clip, length > 0 ? std::min(track.elapsed / length, 1.0F) : 1.0F);
        if (track.elapsed < length) continue;
        track.completed = true;
        // Copied because the track may move on to its next clip below, and the signal must still
        // name the one that ended.
        const std::string name = track.clip->name;
        if (!track.queue.empty()) {
            const Clip* next = track.queue.front();
            // The rest of the queue is copied out before the track that owns it is overwritten.
            // The next clip starts from zero elapsed time, without the overshoot of the last one,
            // and is first posed on the next update.
            std::vector<const Clip*> rest(track.queue.begin() + 1, track.queue.end());
            track = Track{.clip = next, .queue = std::move(rest)};
        }
        // Handlers may set other clips on this track.
        ClipCompleted(static_cast<int>(index), name);
    }
}

// The skull.

void HeadshotSkullIconAnimatorController::SkullIconAnimationList::Describe(Fields& fields) {
    fields("CardStartHold", CardStartHold);
    fields("CardAnimation", CardAnimation);
    fields("CardEndHold", CardEndHold);
    fields("EntranceAnimation", EntranceAnimation);
    fields("FillStartHold", FillStartHold);
    fields("Fill", Fill);
    fields("FillEndHold", FillEndHold);
    fields("CompleteStartHold", CompleteStartHold);
    fields("Complete", Complete);
    fields("CompleteEndHold", CompleteEndHold);
}

void HeadshotSkullIconAnimatorController::Describe(Fields& fields) {
    fields("animList", _animList);
    // The game itself plays only the sequences; the holds, one track's stop and the reset are for handlers bound in
    // the skull's layouts.
    fields.Method("SetCardStartHold", &HeadshotSkullIconAnimatorController::SetCardStartHold);
    fields.Method("SetCardEndHold", &HeadshotSkullIconAnimatorController::SetCardEndHold);
    fields.Method("SetFillStartHold", &HeadshotSkullIconAnimatorController::SetFillStartHold);
    fields.Method("SetFillEndHold", &HeadshotSkullIconAnimatorController::SetFillEndHold);
    fields.Method("SetCompleteStartHold", &HeadshotSkullIconAnimatorController::SetCompleteStartHold);
    fields.Method("SetCompleteEndHold", &HeadshotSkullIconAnimatorController::SetCompleteEndHold);
    fields.Method("StopTrack", &HeadshotSkullIconAnimatorController::StopTrack);
    fields.Method("Reset", &HeadshotSkullIconAnimatorController::Reset);
}

// Looks the player up on first use and keeps it, so every method here can go through this call
// without a set-up step.
SkullClipPlayer& HeadshotSkullIconAnimatorController::SkullIcon() {
    if (!_wasInitialized) {
        _skullIcon = GetComponent<SkullClipPlayer>();
        // A skull placed without its player gets one with no clips, so that its plays show nothing instead of failing.
        if (!_skullIcon) _skullIcon = &GetSceneObject().AddComponent<SkullClipPlayer>();
        _wasInitialized = true;
    }
    return *_skullIcon;
}

// A hold replaces whatever plays on track 0, so a clip cut short this way does not raise its
// finished event.
void HeadshotSkullIconAnimatorController::Hold(const std::string& name) {
    SkullIcon().SetAnimation(0, name);
}

void HeadshotSkullIconAnimatorController::RaiseOnceWhenCompleted(const std::string& name, Signal<>& finished) {
    SkullClipPlayer& skull = SkullIcon();
    // The player signals every clip's end, not one played entry's: the clip this one replaced must not raise its
    // event any more, as a replaced entry never completes.
    skull.ClipCompleted.UnsubscribeAll(this);
    // The signal is captured by reference; callers pass one of this controller's own members,
    // which lives as long as the controller.
    skull.ClipCompleted.Subscribe(this, [this, name, &finished](int track, const std::string& clip) {
        if (track != 0 || clip != name) return;
        // Dropped before raising, because a handler may start the next clip at once, as
        // OnEntranceFinished does, and that play subscribes anew. Unsubscribing afterwards would
        // remove the new subscription and its finished event would never come.
        SkullIcon().ClipCompleted.UnsubscribeAll(this);
        finished();
    });
}

void HeadshotSkullIconAnimatorController::PlayCardAnimation() {
    StopAllTracks();
    SkullIcon().SetAnimation(0, _animList.CardAnimation);
    // Queued rather than set, so the hold takes over when the card clip ends. The finished event
    // is raised just after that switch, when the hold is already the current clip.
    SkullIcon().AddAnimation(0, _animList.CardEndHold);
    RaiseOnceWhenCompleted(_animList.CardAnimation, CardAnimationFinished);
}

// Subscribing after the clip is set misses nothing, since clips complete only in the player's
// update.
void HeadshotSkullIconAnimatorController::PlayEntrance() {
    StopAllTracks();
    SkullIcon().SetAnimation(0, _animList.EntranceAnimation);
    RaiseOnceWhenCompleted(_animList.EntranceAnimation, EntranceAnimationFinished);
}

void HeadshotSkullIconAnimatorController::PlayFillAnimation() {
    StopAllTracks();
    SkullIcon().SetAnimation(0, _animList.Fill);
    RaiseOnceWhenCompleted(_animList.Fill, FillAnimationFinished);
}

void HeadshotSkullIconAnimatorController::PlayCompleteAnimation() {
    StopAllTracks();
    SkullIcon().SetAnimation(0, _animList.Complete);
    RaiseOnceWhenCompleted(_animList.Complete, CompleteAnimationFinished);
}

void HeadshotSkullIconAnimatorController::StopAllTracks() {
    SkullClipPlayer& skull = SkullIcon();
    // The player never blends one clip into the next, so the empty clip goes on with no mix duration to set.
    const int tracks = std::max(skull.TrackCount(), 1);
    // The count has to be read before this call, which brings it to 0. The loop then puts back as
    // many empty tracks, and at least track 0.
    skull.ClearTracks();
    for (int track = 0; track < tracks; ++track) skull.SetEmptyAnimation(track);
}

void HeadshotSkullIconAnimatorController::StopTrack(int track) {
    SkullIcon().SetEmptyAnimation(track);
}

// Tracks stop first; a clip still playing would pose over the setup pose on the next update.
void HeadshotSkullIconAnimatorController::Reset() {
    StopAllTracks();
    SkullIcon().SetToSetupPose();
}

// The bar and the skull of the popups.

void HeadshotChallengeIconAndBarAnimator::Describe(Fields& fields) {
    fields("animationCurve", _animationCurve);
    fields("barAndTextDuration", _barAndTextDuration);
    fields("playSkullAnimTime", _playSkullAnimTime);
    fields.Required("skullIcon", _skullIcon);
    fields.Required("progressBarFill", _progressBarFill);
}

// Takes the snapshot that the whole sequence works from, so it has to run before Play.
void HeadshotChallengeIconAndBarAnimator::InitUi() {
    const HeadshotChallenge& challenge = App::HeadshotChallenge();
    _headshotsCount = challenge.HeadshotCount();
    _headshotsRequired = challenge.HeadShotTotalRequired();
    _headshotsRatio = challenge.HeadshotCountRatio();
    _progressBarFill->SetFillAmount(0);
    // Owners call this before every showing; subscribing again without dropping would play the next clip twice.
    _skullIcon->EntranceAnimationFinished.UnsubscribeAll(this);
    _skullIcon->EntranceAnimationFinished.Subscribe(this, &HeadshotChallengeIconAndBarAnimator::OnEntranceFinished);
    // A sequence still running from an earlier showing would move the same bar alongside the new
    // one. One cut off here does not raise AnimationEnd.
    if (_playingRoutine) {
        StopAllRoutines();
        _playingRoutine = {};
    }
}

void HeadshotChallengeIconAndBarAnimator::Play() {
    _playingRoutine = StartRoutine(AnimationSequence());
}

// Listeners get the raw curve value, while the bar gets it scaled by the challenge's ratio: at a
// value of 0.5 and a ratio of 0.4 the bar stands at 0.2, and it ends at 0.4.
void HeadshotChallengeIconAndBarAnimator::Step(float& elapsed, float& progress) {
    elapsed += Time::DeltaTime();
    // A duration of none in the view data ends the sequence at once instead of dividing by zero.
    progress = std::clamp(_barAndTextDuration > 0 ? elapsed / _barAndTextDuration : 1.0F, 0.0F, 1.0F);
    const float value = _animationCurve.Evaluate(progress);
    AnimationTick(value);
    _progressBarFill->SetFillAmount(std::clamp(value * _headshotsRatio, 0.0F, 1.0F));
}

Routine HeadshotChallengeIconAndBarAnimator::AnimationSequence() {
    AnimationStart();
    float elapsed = 0;
    float progress = 0;
    // The threshold is a share of the duration, not seconds: with 0.2 seconds and 0.5, the skull
    // enters once more than 0.1 second has passed. It has to be below 1, because progress stops at
    // 1 and this loop runs until progress is past the threshold.
    while (progress <= _playSkullAnimTime) {
        co_await NextFrame();
        Step(elapsed, progress);
    }
    _skullIcon->PlayEntrance();
    while (progress < 1) {
        co_await NextFrame();
        Step(elapsed, progress);
    }
    AnimationEnd();
}

// Second half of the skull's chain, run when the entrance clip ends and independent of the bar's
// progress. At 10 of 10 the complete clip follows, at 7 of 10 the fill clip.
void HeadshotChallengeIconAndBarAnimator::OnEntranceFinished() {
    _skullIcon->EntranceAnimationFinished.UnsubscribeAll(this);
    if (_headshotsCount == _headshotsRequired) {
        _skullIcon->PlayCompleteAnimation();
    } else {
        _skullIcon->PlayFillAnimation();
    }
}

void HeadshotChallengeIconAndBarAnimator::HardReset() {
    _skullIcon->StopAllTracks();
    _progressBarFill->SetFillAmount(0);
    _skullIcon->Reset();
}

// Unlike HardReset, leaves the skull in the scale and turn it had when it stopped. Neither one
// ends a running sequence; InitUi does that.
void HeadshotChallengeIconAndBarAnimator::SoftReset() {
    _skullIcon->StopAllTracks();
    _progressBarFill->SetFillAmount(0);
}

float HeadshotChallengeIconAndBarAnimator::BarFill() const {
    return _progressBarFill->FillAmount();
}

// The mini card.

void HeadshotChallengeCardUi::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("cardTweener", _cardTweener);
    fields.Required("uiContainer", _uiContainer);
    fields.Required("amountLabel", _amountLabel);
    fields.Required("progressBar", _progressBar);
    fields("animationCurve", _animationCurve);
    fields("barAndTextDuration", _barAndTextDuration);
    fields("barAndTextDelay", _barAndTextDelay);
    fields.Required("skullIcon", _skullIcon);
}

HeadshotChallenge& HeadshotChallengeCardUi::Challenge() {
    return App::HeadshotChallenge();
}

void HeadshotChallengeCardUi::OnWillShow() {
    WindowView::OnWillShow();
    if (!Challenge().IsChallengeRunning()) Dismiss(true);
}

// ShouldShow starts out false, so the owner has to set it before the card is enabled, or the card
// dismisses itself here.
void HeadshotChallengeCardUi::OnLateEnable() {
    if (!Challenge().IsChallengeRunning() || !ShouldShow) {
        Dismiss();
        return;
    }
    InitUi();
    _cardTweener->PlayTweens(true);
}

void HeadshotChallengeCardUi::InitUi() {
    _cardTweener->ResetTweens();
    UpdateUi();
    _skullIcon->SetCardStartHold();
    // The card is preloaded and shown at every level's end; one handler however often it shows.
    _cardTweener->OnTweensEnded.UnsubscribeAll(this);
    _cardTweener->OnTweensEnded.Subscribe(this, &HeadshotChallengeCardUi::OnTweensEnded);
}

// Shows the count from the level's start, not the current one, so that the count-up has the
// level's own headshots left to add. UpdateVisibility comes here too.
void HeadshotChallengeCardUi::UpdateUi() {
    _headShotsBeforeLevel = Challenge().HeadShotCountAtLevelStart();
    _headShotsRequired = Challenge().HeadShotTotalRequired();
    ShowAmount(_headShotsBeforeLevel);
}

void HeadshotChallengeCardUi::ShowAmount(int shown) {
    _amountLabel->SetText(Amount(shown, _headShotsRequired));
    // A requirement of none divides by one, at the start and through the count-up alike: the bar is full once any
    // headshot is shown and empty before.
    _progressBar->SetFillAmount(Ratio(shown, _headShotsRequired));
}

void HeadshotChallengeCardUi::OnTweensEnded(bool isPlayingForward) {
    // The tweens also report the end of a backward run, which must not start the count again.
    if (!isPlayingForward) return;
    _skullIcon->PlayCardAnimation();
    StartRoutine(BarAndTextAnimationSequence());
}

Routine HeadshotChallengeCardUi::BarAndTextAnimationSequence() {
    float elapsed = 0;
    float progress = 0;
    // Fixed before the delay, so headshots counted after this point are not added to this run.
    const int diff = Challenge().HeadshotCount() - _headShotsBeforeLevel;
    co_await RealSeconds(_barAndTextDelay);
    while (progress < 1) {
        co_await NextFrame();
        elapsed += Time::DeltaTime();
        // As in the popups' sequence, a duration of none ends the count at once instead of dividing by zero.
        progress = std::clamp(_barAndTextDuration > 0 ? elapsed / _barAndTextDuration : 1.0F, 0.0F, 1.0F);
        // Rounding down shows a headshot only once it is fully reached: from 4 to 7 the difference
        // is 3, so a curve value of 0.5 gives 1.5, then 1, and the label shows 5. The curve has to
        // end at 1 for the count to land on 7.
        ShowAmount(_headShotsBeforeLevel +
                   static_cast<int>(std::floor(static_cast<float>(diff) * _animationCurve.Evaluate(progress))));
    }
}

void HeadshotChallengeCardUi::OnWillDismiss() {
    // Keeps a tween that ends during or after the dismissal from starting the skull and the count.
    _cardTweener->OnTweensEnded.UnsubscribeAll(this);
    WindowView::OnWillDismiss();
}

std::string HeadshotChallengeCardUi::AmountText() const {
    return _amountLabel->Text();
}

float HeadshotChallengeCardUi::BarFill() const {
    return _progressBar->FillAmount();
}

bool HeadshotChallengeCardUi::ShouldShowMiniCardUi() const {
    // The screen may lay its cards out while the App is shutting down; no App, no card.
    return App::IsValid() && App::HeadshotChallenge().IsChallengeRunning() && ShouldShow;
}

void HeadshotChallengeCardUi::SetupMiniCard(float height, bool /*keepShowingWhenFull*/) {
    // Only the vertical position is the caller's to set; the horizontal one stays as laid out.
    const Vector2 position = _uiContainer->AnchoredPosition();
    _uiContainer->SetAnchoredPosition({position.x, height});
}

// The fraction is cut off, not rounded: 120.7 becomes 120.
int HeadshotChallengeCardUi::GetMiniCardHeight() const {
    return static_cast<int>(_uiContainer->Height());
}

}  // namespace karvex::challenges
