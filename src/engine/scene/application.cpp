/*
 * Holds the application-wide flags and passes events on to the scene and the signals. Pause and
 * focus are sent only when they change and the quit event only once, while each low memory notice
 * goes out. Quit merely raises a flag to be read through QuitRequested; the event itself comes
 * from NotifyQuit.
 */
#include "engine/scene/application.h"

#include <atomic>

#include "base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/frame_clock.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

namespace {

struct ApplicationState {
    Signal<bool> pauseChanged;
    Signal<bool> focusChanged;
    Signal<> lowMemory;
    Signal<> quitting;
    int targetFrameRate = -1;
    // Each flag is atomic by itself; signals are raised on the thread that calls the setter.
    std::atomic<bool> isPaused = false;
    std::atomic<bool> isFocused = true;
    std::atomic<bool> isQuitting = false;
    std::atomic<bool> quitRequested = false;
};

Global<ApplicationState> state;

}  // namespace

Signal<bool>& Application::PauseChanged() {
    return state->pauseChanged;
}
Signal<bool>& Application::FocusChanged() {
    return state->focusChanged;
}
Signal<>& Application::LowMemory() {
    return state->lowMemory;
}
Signal<>& Application::Quitting() {
    return state->quitting;
}

bool Application::IsPlaying() {
    return Engine::Exists();
}
bool Application::IsPaused() {
    return state->isPaused;
}
bool Application::IsFocused() {
    return state->isFocused;
}
bool Application::IsQuitting() {
    return state->isQuitting;
}

void Application::Quit() {
    state->quitRequested = true;
}
bool Application::QuitRequested() {
    return state->quitRequested;
}

int Application::TargetFrameRate() {
    return state->targetFrameRate;
}
void Application::SetTargetFrameRate(int rate) {
    state->targetFrameRate = rate;
}

void Application::SetPaused(bool paused) {
    // The exchange yields the previous value, so a second SetPaused(true) in a row ends here.
    if (state->isPaused.exchange(paused) == paused) return;
    // Done before the sends, so that components and handlers find the clock already switched.
    FrameClock::Get().SetSuspended(paused);
    SceneRuntime::Get().SendPause(paused);
    Log::Catching([paused] { state->pauseChanged(paused); });
}

void Application::SetFocused(bool focused) {
    if (state->isFocused.exchange(focused) == focused) return;
    SceneRuntime::Get().SendFocus(focused);
    Log::Catching([focused] { state->focusChanged(focused); });
}

void Application::NotifyLowMemory() {
    SceneRuntime::Get().SendLowMemory();
    Log::Catching(state->lowMemory);
}

void Application::NotifyQuit() {
    // Set before anything is sent, so handlers see IsQuitting as true and a NotifyQuit made from
    // one returns here.
    if (state->isQuitting.exchange(true)) return;
    SceneRuntime::Get().SendQuit();
    Log::Catching(state->quitting);
}

}  // namespace karvex
