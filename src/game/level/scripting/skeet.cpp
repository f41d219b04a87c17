/*
 * Runs the rhythm of a skeet mission. When a round ends, zoom and then shooting are blocked, the
 * weapon is reloaded and the timer's object is switched on, which starts the light countdown. The
 * countdown ends by throwing "StartDelay"; a "showSkeet" event then moves on to the next station
 * and is answered with "throwSkeet". The steps are linked through the event bus, so the event
 * names must match those the scene uses.
 */
#include "game/level/scripting/skeet.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/core/utils/component_extensions.h"
#include "game/level/controller/level_controller.h"
#include "game/shooting/player/character_shooter.h"

namespace karvex::level {

KARVEX_COMPONENT(LightControl);
KARVEX_COMPONENT(OlympicLights);
KARVEX_COMPONENT(OlympicTimer);
KARVEX_COMPONENT(OlympicEventManager);

void LightControl::Describe(Fields& fields) {
    fields.Required("_green", _green);
    fields.Required("_red", _red);
    fields.Required("_off", _off);
}

void LightControl::Show(const Ref<SceneObject>& look) {
    // Sets all three objects on every call, so the look shown before goes off without having to be
    // remembered.
    for (const Ref<SceneObject>& object : {_green, _red, _off}) object->SetActive(object == look);
}

void OlympicLights::Describe(Fields& fields) {
    fields.Required("_lights", _lights);
}

void OlympicLights::SetOff() {
    for (const Ref<LightControl>& light : _lights) light->SetOff();
}

void OlympicLights::SetAllGreen() {
    for (const Ref<LightControl>& light : _lights) light->SetGreen();
}

void OlympicTimer::Describe(Fields& fields) {
    fields("sound1", _sound1);
    fields("sound2", _sound2);
    fields("sound3", _sound3);
}

Routine OlympicTimer::CountDown() {
    // The panel is dark for the first second, shows one red at 1 s, two at 2 s and green at 3 s,
    // and vanishes at 4 s. The list needs at least two lights, as the red steps index it with
    // `at`.
    const Ref<OlympicLights> lights = LevelController::Instance()->OlympicLights();
    lights->GetSceneObject().SetActive(true);
    lights->SetOff();
    co_await Seconds(1);
    lights->SetFirstRed();
    Beep(_sound1);
    co_await Seconds(1);
    lights->SetSecondRed();
    Beep(_sound2);
    co_await Seconds(1);
    lights->SetAllGreen();
    Beep(_sound3);
    co_await Seconds(1);
    lights->GetSceneObject().SetActive(false);
    // Going inactive here lets the next activation fire `OnEnable` and count again. No wait
    // follows, so the event below still goes out in the same step.
    GetSceneObject().SetActive(false);
    EventManager::ThrowEvent(EventType::Custom, &GetSceneObject(), {"StartDelay"});
}

// Through the game's sound switch, as every sound of a mission: with sound off the countdown is silent.
void OlympicTimer::Beep(const Ref<AudioClip>& clip) {
    core::AudioSourceExtensions::PlayOneShot(*GetComponent<AudioSource>(), core::AudioClipInfo(clip));
}

void OlympicEventManager::Describe(Fields& fields) {
    fields.Required("timer", _timer);
    fields("_toEnableStations", _toEnableStations);
    fields.Method("RoundEnded", &OlympicEventManager::RoundEnded);
}

void OlympicEventManager::OnStart() {
    EventManager::Listen(this, &OlympicEventManager::HandleNotifEvent);
}

void OlympicEventManager::HandleNotifEvent(const Event& event) {
    const Event showSkeet{.eventType = EventType::Custom, .parameters = {"showSkeet"}};
    // With three stations, a fourth "showSkeet" stops here: the last station stays on and no
    // "throwSkeet" follows.
    if (!showSkeet.VerifyTo(event) || _roundCount >= std::ssize(_toEnableStations)) return;
    for (const Ref<SceneObject>& station : _toEnableStations) core::SetActive(station, false);
    core::SetActive(_toEnableStations[_roundCount++], true);
    EventManager::ThrowEvent(EventType::Custom, &GetSceneObject(), {"throwSkeet"});
}

void OlympicEventManager::RoundEnded() {
    LevelController::Instance()->BlockZoom(true);
    StartRoutine(PrepareNextRound());
}

Routine OlympicEventManager::PrepareNextRound() {
    const Ref<LevelController> level = LevelController::Instance();
    co_await Seconds(1);
    level->BlockShoot(true);
    // A reload already under way is left to finish.
    if (!level->Player()->IsReloading()) level->Player()->ReloadFromButton();
    co_await Seconds(1);
    _timer->SetActive(true);
}

}  // namespace karvex::level
