#pragma once

#include <vector>

#include "game/level/controller/event_manager.h"

namespace karvex {
class AudioClip;
}

namespace karvex::level {

/// One start light, showing one of its three looks.
class LightControl : public Component {
public:
    void Describe(Fields& fields) override;

    void SetRed() { Show(_red); }
    void SetGreen() { Show(_green); }
    void SetOff() { Show(_off); }

private:
    void OnStart() override { SetOff(); }
    void Show(const Ref<SceneObject>& look);

    Ref<SceneObject> _green;
    Ref<SceneObject> _red;
    Ref<SceneObject> _off;
};

/// The HUD's panel of start lights.
class OlympicLights : public Component {
public:
    void Describe(Fields& fields) override;

    void SetOff();
    void SetFirstRed() { _lights.at(0)->SetRed(); }
    void SetSecondRed() { _lights.at(1)->SetRed(); }
    void SetAllGreen();

private:
    std::vector<Ref<LightControl>> _lights;
};

/// Counts a skeet round in each time its object is switched on, then throws "StartDelay".
class OlympicTimer : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override { StartRoutine(CountDown()); }
    Routine CountDown();
    void Beep(const Ref<AudioClip>& clip);

    Ref<AudioClip> _sound1;
    Ref<AudioClip> _sound2;
    Ref<AudioClip> _sound3;
};

/// Moves a skeet mission from station to station: "showSkeet" opens the next one, which throws "throwSkeet".
class OlympicEventManager : public Component {
public:
    void Describe(Fields& fields) override;

    /// Zoom and shoot stay blocked until the scene's actions free them.
    void RoundEnded();

private:
    void OnStart() override;
    void HandleNotifEvent(const Event& event);
    Routine PrepareNextRound();

    Ref<SceneObject> _timer;
    std::vector<Ref<SceneObject>> _toEnableStations;
    /// Rounds started so far.
    int _roundCount = 0;
};

}  // namespace karvex::level
