#include "game/level/controller/game_time.h"

#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex::level {
namespace {

// The class's static state, in slots that end with the engine.
Global<bool> _paused{false};
Global<float> _timeScale{0};

void Apply() {
    Time::SetTimeScale(*_paused ? 0 : *_timeScale);
}

}  // namespace

float GameTime::TimeScale() {
    return *_timeScale;
}

void GameTime::SetTimeScale(float scale) {
    *_timeScale = scale;
    Apply();
}

bool GameTime::Paused() {
    return *_paused;
}

void GameTime::Pause() {
    *_paused = true;
    Apply();
}

void GameTime::Resume() {
    *_paused = false;
    Apply();
}

}  // namespace karvex::level
