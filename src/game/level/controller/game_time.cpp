#include "game/level/controller/game_time.h"

#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex::level {
namespace {

Global<bool> paused{false};
Global<float> timeScale{0};

void Apply() {
    Time::SetTimeScale(*paused ? 0 : *timeScale);
}

}  // namespace

float GameTime::TimeScale() {
    return *timeScale;
}

void GameTime::SetTimeScale(float scale) {
    *timeScale = scale;
    Apply();
}

bool GameTime::Paused() {
    return *paused;
}

void GameTime::Pause() {
    *paused = true;
    Apply();
}

void GameTime::Resume() {
    *paused = false;
    Apply();
}

}  // namespace karvex::level
