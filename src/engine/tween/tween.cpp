/*
 * Runs the animations made in code. Progress puts a new track into one shared list, and StepAll
 * goes through that list in each update, moving the elapsed time of the tracks that play and
 * letting them show their state. A handle holds its track weakly, so its calls do nothing once the
 * track has ended. A tween added to a sequence becomes nested: the list drops it, and the sequence
 * seeks it instead.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/tween/tween_track.h"

namespace karvex {
namespace {

/// The tracks that are not nested, oldest first.
Global<std::vector<std::shared_ptr<TweenTrack>>> tracks;

std::shared_ptr<TweenTrack> NewTrack(Lifeline owner, float seconds) {
    auto track = std::make_shared<TweenTrack>();
    track->owner = std::move(owner);
    track->duration = std::max(seconds, 0.0F);
    return track;
}

void SeekTo(TweenTrack& track, double elapsed) {
    // `elapsed` counts the delay too: with a delay of 1, an elapsed 0.4 seeks -0.6, which is still
    // before the start.
    track.elapsed = std::clamp(elapsed, 0.0, track.delay + track.Length());
    track.Seek(track.elapsed - track.delay);
    if (track.IsComplete() && track.autoKill) track.killed = true;
}

void SeekBeforeStart(TweenTrack& track) {
    track.elapsed = 0;
    // A time clearly below zero undoes the track; with no delay, a seek to 0 would show and start
    // it instead.
    track.Seek(-1);
}

bool IsMoving(const TweenTrack& track) {
    // Going forward, completion counts rather than the elapsed time, so that a track of zero
    // length still gets the one seek that runs its callbacks.
    const bool arrived = track.backwards ? track.elapsed <= 0 : track.IsComplete();
    return track.IsAlive() && !track.nested && !track.paused && !arrived;
}

/// Answers whether the linked object, if any, lets the track play.
bool FollowLink(const std::shared_ptr<TweenTrack>& track) {
    if (track->linkedObject.GetLifeline().HasExpired()) track->killed = true;
    if (!track->linkedObject) return true;
    const bool inactive = !track->linkedObject->ActiveInHierarchy();
    if (std::exchange(track->linkWasInactive, inactive) && !inactive) Tween(track).Restart();
    return !inactive;
}

void Step(const std::shared_ptr<TweenTrack>& track) {
    // The link comes first: it may kill the track, or restart a paused one that then moves in the
    // same frame.
    if (!FollowLink(track) || !IsMoving(*track)) return;
    const float seconds = track->realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    SeekTo(*track, track->elapsed + (track->backwards ? -seconds : seconds));
}

void StepAll() {
    // Tweens made by the callbacks are beyond `count`, and wait for the next frame.
    for (std::size_t i = 0, count = tracks->size(); i < count; ++i) {
        // A copy, since a callback may start a tween and make the vector move its elements.
        const auto track = (*tracks)[i];
        if (!Log::Catching([&] { Step(track); }, "A tween")) track->killed = true;
    }
    // Erased only after the loop, so that the indexes hold while callbacks run.
    std::erase_if(*tracks, [](const auto& track) { return !track->IsAlive() || track->nested; });
}

KARVEX_FRAME_HOOK(phase::Update, StepAll, 1);

// Gives a separate list of handles, because Complete runs callbacks that may add to `tracks`.
std::vector<Tween> TweensOf(const Tracked* owner) {
    std::vector<Tween> owned;
    for (const auto& track : *tracks) {
        if (track->owner.Target() == owner && !track->nested) owned.emplace_back(track);
    }
    return owned;
}

}  // namespace

std::shared_ptr<TweenTrack> Tween::Track() const {
    auto track = _track.lock();
    return track && track->IsAlive() ? track : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (const auto track = Track()) {
        track->ease = ease;
        // Show prefers a curve to the ease, so an old one has to go.
        track->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(const Curve& curve) {
    if (const auto track = Track(); track && !curve.keys.empty()) track->curve = curve;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (const auto track = Track()) track->delay = std::max(seconds, 0.0F);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (const auto track = Track()) {
        // A count of 0 would make Seek show run -1.
        track->loops = count == 0 ? 1 : count;
        track->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (const auto track = Track()) track->realTime = realTime;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (const auto track = Track()) track->autoKill = autoKill;
    return *this;
}

Tween& Tween::RestartWith(SceneObject& object) {
    if (const auto track = Track()) track->linkedObject = &object;
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    if (const auto track = Track()) track->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    if (const auto track = Track()) track->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (const auto track = Track()) track->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::Play() {
    if (const auto track = Track()) track->paused = track->backwards = false;
    return *this;
}

Tween& Tween::PlayBackwards() {
    if (const auto track = Track()) {
        track->paused = false;
        track->backwards = true;
    }
    return *this;
}

Tween& Tween::Pause() {
    if (const auto track = Track()) track->paused = true;
    return *this;
}

Tween& Tween::Restart() {
    return Rewind().Play();
}

Tween& Tween::Rewind() {
    if (const auto track = Track()) SeekBeforeStart(*track);
    return Pause();
}

void Tween::Complete() {
    const auto track = Track();
    if (track && std::isfinite(track->Length())) SeekTo(*track, track->delay + track->Length());
}

void Tween::Kill() {
    if (const auto track = Track()) track->killed = true;
}

bool Tween::IsActive() const {
    return Track() != nullptr;
}

bool Tween::IsPlaying() const {
    const auto track = Track();
    return track && IsMoving(*track);
}

float Tween::Duration() const {
    const auto track = Track();
    return track ? static_cast<float>(track->Length()) : 0;
}

// It has no effect of its own and grows as tweens are added. Linear keeps the children at their
// own times, as the ease bends the whole time line.
Sequence::Sequence(const Tracked* owner) : Tween(tween::Progress(owner, 0, {}).SetEase(Ease::Linear)) {}

Sequence& Sequence::Append(const Tween& tween) {
    // Moves the joining point to the present end: when a tween of 2 seconds follows one of 1
    // second, it starts at 1, and so does a later Join.
    return AppendInterval(0).Join(tween);
}

Sequence& Sequence::Join(const Tween& tween) {
    const auto track = Track();
    if (const auto child = tween.Track(); track && child) track->Add(track->lastAppendedAt, child);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    const auto track = Track();
    if (const auto child = tween.Track(); track && child) track->Add(seconds, child);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (const auto track = Track()) {
        // Taken before the interval is added: at a duration of 3, an interval of 2 puts a
        // following Join at 3 and an Append at 5.
        track->lastAppendedAt = track->duration;
        track->duration += std::max(seconds, 0.0F);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    // The callback becomes a tween of zero length, which completes as the time line reaches it.
    if (const auto track = Track()) Append(tween::After(track->owner.Target(), 0, std::move(callback)));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, Callback callback) {
    if (const auto track = Track()) Insert(seconds, tween::After(track->owner.Target(), 0, std::move(callback)));
    return *this;
}

namespace tween {

Tween Progress(const Tracked* owner, float seconds, std::function<void(float)> apply, Tween::Callback begin) {
    const auto track = tracks->emplace_back(NewTrack(Lifeline(owner), seconds));
    track->apply = std::move(apply);
    track->begin = std::move(begin);
    return Tween(track);
}

Tween After(const Tracked* owner, float seconds, Tween::Callback callback) {
    return Progress(owner, seconds, {}).OnComplete(std::move(callback));
}

bool IsTweening(const Tracked* owner) {
    return std::ranges::any_of(TweensOf(owner), &Tween::IsPlaying);
}

void Kill(const Tracked* owner) {
    // This only marks the tracks; StepAll takes them off the list.
    for (Tween& tween : TweensOf(owner)) tween.Kill();
}

void Complete(const Tracked* owner) {
    for (Tween& tween : TweensOf(owner)) tween.Complete();
}

}  // namespace tween
}  // namespace karvex
