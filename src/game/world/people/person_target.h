#pragma once

#include <string>
#include <vector>

#include "game/level/screens/warning_type.h"
#include "game/world/actions/action.h"

namespace karvex {
class Animator;
}  // namespace karvex

namespace karvex::level {
class HUDWarnings;
}

namespace karvex::world {

class Movement;
class Person;

/// Makes a person one of the mission's targets, and keeps how aware it is of the player.
/// With no scene editor there is no marker drawn for it while a scene is edited.
class PersonTarget : public Component {
public:
    using WarningType = level::WarningType;
    KARVEX_ENUM(AwarenessState, None, Caution, Spotted);

    struct AwerenessTrigger {
        void Describe(Fields& fields);

        level::Event TriggerEvent;
        level::WarningType WarningType = level::WarningType::None;
    };

    void Describe(Fields& fields) override;

    /// Those on active objects, in order of creation.
    static std::vector<Ref<PersonTarget>> AllActive();

    /// Whether it has been eliminated.
    bool Completed() const { return _completed; }
    AwarenessState State() const { return _awarenessState; }
    /// The level HUD's warnings, kept once found; none on a level without a HUD.
    const Ref<level::HUDWarnings>& Warnings();

    /// One step up: from nothing to caution, from caution to spotted.
    void IncreaseAwaraness(WarningType warningType);
    void HearSound() { IncreaseAwaraness(WarningType::CautionMissed); }
    void WitnessDeath() { IncreaseAwaraness(WarningType::CautionKill); }
    void FindBody() { IncreaseAwaraness(WarningType::CautionBody); }
    void StartFlee() { IncreaseAwaraness(WarningType::CautionRunning); }
    void DamageTaken() { IncreaseAwaraness(WarningType::CautionDamage); }
    void ShootPlayer();
    void SetAwarenessState(AwarenessState state, WarningType warningType);
    void SetHalfSpottedDirection();
    /// Shows the last warning without changing the state.
    void SetCautionToMax();
    // The person's messages of its kill and of its ice shattering: either eliminates the target.
    void OnKill() { OnEliminated(); }
    void OnFreezeShatter() { OnEliminated(); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void HandleNotifEvent(const level::Event& event);
    void OnEliminated();
    void EnterCaution(WarningType warningType);

    bool _completed = false;
    float _healthMultiplier = 1;
    bool _immortal = false;
    float _enterInSpottedTime = 4;
    float _enterInSpottedWithSilencer = 10;
    std::string _animatorCaution = "Caution";
    std::string _animatorSpotted;
    Action _onEnteredInCaution;
    Action _onEnteredInSpotted;
    std::vector<AwerenessTrigger> _increaseAwareTriggers;
    float _stopAcceleration = 5;
    float _lookSpeed = 10;
    bool _ignoreAwarenessLevel = false;

    AwarenessState _awarenessState = AwarenessState::None;
    WarningType _cautionType = WarningType::None;
    Ref<Person> _person;
    Ref<Animator> _animator;
    /// Seconds spent in caution, while they are counted; -1 while the clock is stopped.
    float _spottedTimer = -1;
    Quaternion _lookDirection;
    /// The object's movements, as they were when it was made; they go only with the object, so none is ever empty.
    std::vector<Ref<Movement>> _movements;
    int _warningId = 0;
    Ref<level::HUDWarnings> _warnings;
    float _internalSpotTime = 0;
    /// Whether the level has listed it, which it does at start: only a listed target can be taken off the list.
    bool _isListed = false;
};

/// The crowd's shout when somebody who is not a target starts to run.
class PeopleShouting : public Component {
public:
    /// The newest shouter of the scene; none when the scene has none.
    static Ref<PeopleShouting> Instance();
    /// Plays the audio source on its object.
    void Shout();

private:
    void OnCreate() override;
};

/// A marker without behaviour; nothing looks for it, and no scene of ours places it.
class Awareness : public Component {};

}  // namespace karvex::world
