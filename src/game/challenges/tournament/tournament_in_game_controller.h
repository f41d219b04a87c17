#pragma once

#include <optional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/challenges/tournament/tournament_types.h"

namespace karvex::campaign {
class RandomLevelController;
}
namespace karvex::level {
struct Event;
}
namespace karvex::menus {
class DialogPopup;
}

namespace karvex::challenges {

class TournamentRepetitionLevelData;

/// Runs a tournament mission: its timer, its points against the difficulty's target, the kill bar, the wind and
/// distance of the difficulty, the end of the mission and the score tutorial of the first tournament mission.
class TournamentInGameController : public Component {
public:
    void Describe(Fields& fields) override;

    /// The live controller; empty outside tournament missions.
    static Ref<TournamentInGameController> Instance();
    /// The HUD's key and the time left, at every frame while the timer runs.
    static Signal<const std::string&, const std::string&>& OnTimerUpdate();

    Ref<campaign::RandomLevelController> TournamentLevelController() const { return _levelController; }
    int Points() const { return _points; }
    float TimeLeft() const { return _timer; }
    /// The difficulty's target, plus the cap bonus while it is in use.
    int TargetPoints() const { return _useCapBonus ? _targetPoints + _capBonus : _targetPoints; }
    int CapBonus() const { return _capBonus; }
    void SetCapBonus(int bonus) { _capBonus = bonus; }
    bool UseCapBonus() const { return _useCapBonus; }
    void SetUseCapBonus(bool use) { _useCapBonus = use; }

    void StartCounting() { _running = true; }
    /// Only while sniping: adds `score` when `useScore`, else the difficulty's points per kill, within 0 and the
    /// target.
    void Scored(int score, float delay, bool useScore);
    /// Ends the mission with the points collected; also what a fail of the level does.
    void Finish(const std::string& failMessage);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void SetWindAndDistance();
    void HandleEvent(const level::Event& event);
    void OnLevelLoaded();
    /// The localized text of a step of the score tutorial, the live event's during a live event.
    std::string TutorialText(int step) const;
    void OnTutorialStep1Dismissed();
    Routine ShowTutorialStep2();
    void OnTutorialStep2Dismissed();
    Routine ShowTutorialStep3();
    void ReportMissionFinished(const std::string& reason, int points);

    std::string _hudTimerKey = "TimeLeftHud";
    Ref<campaign::RandomLevelController> _levelController;
    int _targetPoints = 0;
    int _capBonus = 0;
    bool _useCapBonus = false;
    int _points = 0;
    float _timer = 0;
    bool _running = false;
    Ref<TournamentRepetitionLevelData> _level;
    /// None when the level is not a tournament repetition level or has no difficulty for its mission.
    std::optional<TournamentDifficultyData> _difficulty;
    // The score tutorial's dialog: empty until the level has loaded, and in a level whose screens lack one.
    Ref<menus::DialogPopup> _dialogPopup;
    /// A step of the score tutorial shows and has not been dismissed yet.
    bool _tutorialShowing = false;
};

/// Turns a target's death, freezing and headshot into tournament points.
class TournamentTargetReward : public Component {
public:
    void Describe(Fields& fields) override;

    static Ref<TournamentInGameController> Controller() { return TournamentInGameController::Instance(); }
    TournamentTargetType TargetType() const { return _targetType; }
    /// Score steps of this kind of target.
    int Points() const;
    /// Kills not made by the player score nothing.
    void IgnorePoints() { _ignorePoints = true; }

    void OnKill();
    void OnFreeze();
    void OnHeadshot();

private:
    TournamentTargetType _targetType = TournamentTargetType::Rifleman;
    bool _ignorePoints = false;
};

/// The coin of one score: it flips, flies to its target and reports its arrival.
class SkullCoin : public Component {
public:
    void Describe(Fields& fields) override;

    /// The coin's world position, once, just before it goes.
    static Signal<const Vector3&>& OnDestroyCoin();

    const Ref<SceneObject>& Target() const { return _target; }
    void SetTarget(Ref<SceneObject> target) { _target = std::move(target); }
    /// Zero unless set: the kill bar and the end screen fly their coins to the target itself and never set it.
    void SetOffSet(const Vector3& offset) { _offSet = offset; }

private:
    void OnStart() override;
    void OnUpdate() override;

    float _flipSpeed = 1;
    float _coinMoveTime = 0.5F;
    Curve _coinCurve;
    Ref<SceneObject> _target;
    Vector3 _offSet;
    Vector3 _initalPos;
    float _initialTime = 0;
    float _animDuration = 1;
    float _time = 0;
};

}  // namespace karvex::challenges
