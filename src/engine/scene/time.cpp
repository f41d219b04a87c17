/*
 * Measures frame time, fixed steps and real time from one replaceable clock source. BeginFrame
 * takes a reading once per frame and derives the scaled and unscaled lengths; NextFixedStep is
 * then called until it returns false, so that fixed time catches up with game time. The static
 * Time functions read and set one shared FrameClock, and some answer differently while a fixed
 * step runs.
 */
#include "engine/scene/time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/scene/frame_clock.h"
#include "engine/scene/global.h"

namespace karvex {

namespace {

constexpr std::int64_t TicksPerSecond = 10'000'000;
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
constexpr float ShortestFixedStep = 0.0001F;
constexpr float SmoothingWeight = 0.2F;

class SystemClock : public ClockSource {
public:
    double SecondsSinceBoot() const override {
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }

    std::int64_t UtcTicks() const override {
        using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return UnixEpochTicks + std::chrono::duration_cast<Ticks>(sinceEpoch).count();
    }
};

// Rounds to the nearest tick: 1/60 s becomes 166,667. Whole ticks add up without floating-point
// drift over many advances.
std::int64_t ToTicks(double seconds) {
    return std::llround(seconds * TicksPerSecond);
}

Global<FrameClock> frameClock;

}  // namespace

ManualClock::ManualClock(std::int64_t utcTicks, double secondsSinceBoot)
    : _utcTicks(utcTicks), _bootTicks(ToTicks(secondsSinceBoot)) {}

double ManualClock::SecondsSinceBoot() const {
    return static_cast<double>(_bootTicks) / TicksPerSecond;
}

void ManualClock::Advance(double seconds) {
    _utcTicks += ToTicks(seconds);
    _bootTicks += ToTicks(seconds);
}

void ManualClock::SetSecondsSinceBoot(double seconds) {
    _bootTicks = ToTicks(seconds);
}

FrameClock& FrameClock::Get() {
    return *frameClock;
}

FrameClock::FrameClock() {
    Start(nullptr);
}

void FrameClock::Start(std::shared_ptr<ClockSource> clock) {
    source = clock ? std::move(clock) : std::make_shared<SystemClock>();
    bootTimeAtStart = source->SecondsSinceBoot();
}

double FrameClock::Realtime() const {
    return source->SecondsSinceBoot() - bootTimeAtStart;
}

void FrameClock::BeginFrame() {
    const double now = Realtime();
    // A source that was set back gives a frame of length 0 instead of a negative one.
    const double elapsed = std::max(now - unscaledTime, 0.0);
    // The cap comes before the scale: with a maximum of 0.2 and a scale of 2, a frame of 0.5 s
    // advances game time by 0.4 s.
    const double scaled = std::min<double>(elapsed, maximumDeltaTime) * timeScale;
    ++frameCount;
    unscaledTime = now;
    unscaledDeltaTime = static_cast<float>(elapsed);
    time += scaled;
    deltaTime = static_cast<float>(scaled);
    // The first frame has no average to blend into. Later, an average of 0.02 and a frame of 0.03
    // give 0.022.
    smoothDeltaTime = frameCount == 1 ? deltaTime : std::lerp(smoothDeltaTime, deltaTime, SmoothingWeight);
}

// With a step of 0.02, game time at 0.05 and fixed time at 0, this returns true for 0.02 and 0.04,
// then false, leaving 0.01 for a later frame. The false also clears inFixedStep, which returns the
// Time readers to frame time.
bool FrameClock::NextFixedStep() {
    inFixedStep = fixedTime + fixedDeltaTime <= time + Tolerance;
    if (inFixedStep) fixedTime += fixedDeltaTime;
    return inFixedStep;
}

void FrameClock::SetSuspended(bool suspended) {
    if (suspended) {
        suspendedSince = Realtime();
    } else if (suspendedSince >= 0) {
        suspendedTotal += Realtime() - suspendedSince;
        // Negative marks the clock as running, so a second resume adds nothing.
        suspendedSince = -1;
    }
}

float Time::DeltaTime() {
    return frameClock->inFixedStep ? frameClock->fixedDeltaTime : frameClock->deltaTime;
}
float Time::UnscaledDeltaTime() {
    return frameClock->unscaledDeltaTime;
}
float Time::SmoothDeltaTime() {
    return frameClock->smoothDeltaTime;
}

float Time::Now() {
    return static_cast<float>(NowAsDouble());
}
double Time::NowAsDouble() {
    return frameClock->inFixedStep ? frameClock->fixedTime : frameClock->time;
}
float Time::UnscaledTime() {
    return static_cast<float>(frameClock->unscaledTime);
}
double Time::UnscaledTimeAsDouble() {
    return frameClock->unscaledTime;
}
float Time::TimeSinceLevelLoad() {
    return static_cast<float>(std::max(NowAsDouble() - frameClock->levelLoadTime, 0.0));
}
int Time::FrameCount() {
    return frameClock->frameCount;
}

float Time::TimeScale() {
    return frameClock->timeScale;
}
void Time::SetTimeScale(float scale) {
    // Written so that NaN gives 0 too.
    frameClock->timeScale = scale > 0 ? scale : 0;
}

float Time::FixedTime() {
    return static_cast<float>(frameClock->fixedTime);
}
float Time::FixedDeltaTime() {
    return frameClock->fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // A step of 0 would keep NextFixedStep true forever. NaN ends up as the shortest step, because
    // std::max returns its first argument when the comparison fails.
    frameClock->fixedDeltaTime = std::max(ShortestFixedStep, seconds);
}
bool Time::InFixedStep() {
    return frameClock->inFixedStep;
}
float Time::MaximumDeltaTime() {
    return frameClock->maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    frameClock->maximumDeltaTime = std::max(ShortestFixedStep, seconds);
}

float Time::RealtimeSinceStartup() {
    return static_cast<float>(frameClock->Realtime());
}
double Time::RealtimeSinceStartupAsDouble() {
    return frameClock->Realtime();
}
double Time::SecondsSinceBoot() {
    return frameClock->source->SecondsSinceBoot();
}
std::int64_t Time::UtcTicks() {
    return frameClock->source->UtcTicks();
}

double Time::AudioTime() {
    const double suspendedSince = frameClock->suspendedSince;
    // Suspended at 10 and resumed at 14, this stays at 10 in between, goes on from 14 - 4 = 10,
    // and reads 11 at 15.
    return (suspendedSince >= 0 ? suspendedSince : frameClock->Realtime()) - frameClock->suspendedTotal;
}

}  // namespace karvex
