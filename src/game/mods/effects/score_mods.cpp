#include "game/mods/effects/score_mods.h"

#include <algorithm>

#include "base/errors.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/hud/kill_bar.h"
#include "game/mods/model/mod_manager.h"
#include "game/shooting/impacts/explosion.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/hit_info.h"
#include "game/world/people/person.h"

namespace karvex::mods {

KARVEX_ASSET(FrenzyMod);
KARVEX_ASSET(SkullHeadshotMod);
KARVEX_ASSET(MoreSkullCoinsMod);
KARVEX_COMPONENT(FrenzyModFeedback);

using localization::Localization;

namespace {

/// The score bonus of a tournament mission's kill or headshot, handed to the kill bar this much later.
constexpr float BonusDelay = 0.75F;

bool InTournamentLevel() {
    const Ref<campaign::LevelData> level = level::LevelController::Data();
    return level::LevelController::Instance() && level && level->IsTournament();
}

// A tournament mission has its level controller, its player and its score controller. A scene that lacks one (a
// mission scene being put together, or one torn down under a routine) has nothing to hook or add points to, so the
// mods below pass over it instead of failing in the middle of a level.
Ref<shooting::CharacterShooter> PlayerShooter() {
    const Ref<level::LevelController> controller = level::LevelController::Instance();
    return controller ? controller->Player() : nullptr;
}

}  // namespace

// Frenzy.

void FrenzyMod::CalcSpecificModStats(int modLevel) {
    _frenzyCap = modLevel;
    SetDurationMinutes(CalcStat(modLevel, ModStatCurve::DefaultDurationCurve));
}

std::string FrenzyMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _frenzyCap);
}

Routine FrenzyMod::ModInLevelAction() {
    _hasInitialized = false;
    co_await NextFrame();
    const Ref<shooting::CharacterShooter> shooter = PlayerShooter();
    if (!InTournamentLevel() || !IsExecutingInLevel() || !shooter) co_return;
    _tourControl = challenges::TournamentInGameController::Instance();
    shooter->ShotMiss.Subscribe(this, &FrenzyMod::ResetFrenzy);
    shooter->ShotHit.Subscribe(this, &FrenzyMod::CheckFrenzy);
    _frenzyCounter = 0;
    _hasInitialized = true;
    _wasFrenzyHit = false;
}

void FrenzyMod::CheckFrenzy(const std::vector<shooting::HitInfo>& hits) {
    // A shot reports a hit with at least one entry; an empty list has no first hit to judge.
    if (hits.empty()) return;
    const shooting::HitInfo& hit = hits.front();
    bool kill = hit.person && hit.killed;
    if (!kill && hit.hitable) {
        const bool target = hit.hitable->GetComponent<challenges::TournamentTargetReward>() && hit.hitable->Destroyed();
        const Ref<shooting::Explosion> blast = hit.hitable->GetComponent<shooting::Explosion>();
        kill = target || (blast && blast->KilledPerson());
    }
    if (kill) FrenzyHit();
}

void FrenzyMod::FrenzyHit() {
    if (_frenzyCounter >= 1) {
        if (_tourControl) _tourControl->Scored(_frenzyCounter, BonusDelay, true);
        _wasFrenzyHit = true;
        DismissGameUIFeedback(false);
        ShowGameUIFeedback(true);
    }
    _frenzyCounter = std::clamp(_frenzyCounter + 1, 0, std::max(_frenzyCap, 0));
}

void FrenzyMod::ResetFrenzy(const Vector3& /*point*/) {
    _frenzyCounter = 0;
    if (!std::exchange(_wasFrenzyHit, false)) return;
    DismissGameUIFeedback(false);
    ShowGameUIFeedback(false);
}

void FrenzyMod::FinalizeInLevelAction() {
    if (!_hasInitialized) return;
    if (const Ref<shooting::CharacterShooter> shooter = PlayerShooter()) {
        shooter->ShotMiss.UnsubscribeAll(this);
        shooter->ShotHit.UnsubscribeAll(this);
    }
    _wasFrenzyHit = false;
    _frenzyCounter = 0;
}

// Skull headshot.

void SkullHeadshotMod::CalcSpecificModStats(int modLevel) {
    _pointAward = modLevel;
    SetDurationMinutes(CalcStat(modLevel, ModStatCurve::DefaultDurationCurve));
}

std::string SkullHeadshotMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _pointAward);
}

Routine SkullHeadshotMod::ModInLevelAction() {
    co_await NextFrame();
    const Ref<level::LevelController> controller = level::LevelController::Instance();
    if (!InTournamentLevel() || !IsExecutingInLevel() || !controller) co_return;
    _tourControl = challenges::TournamentInGameController::Instance();
    controller->HeadshotScored.Subscribe(this, &SkullHeadshotMod::GainPoints);
}

void SkullHeadshotMod::GainPoints() {
    if (_tourControl) _tourControl->Scored(_pointAward, BonusDelay, true);
    ShowGameUIFeedback(true);
}

void SkullHeadshotMod::FinalizeInLevelAction() {
    if (const Ref<level::LevelController> controller = level::LevelController::Instance())
        controller->HeadshotScored.UnsubscribeAll(this);
}

// More skull coins.

void MoreSkullCoinsMod::CalcSpecificModStats(int modLevel) {
    _pointMult = RoundStat(CalcStat(static_cast<float>(modLevel), {0.065F, 0.0367F}), 2);
    SetDurationMinutes(CalcStat(modLevel, ModStatCurve::DefaultDurationCurve));
}

std::string MoreSkullCoinsMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _pointMult * 100);
}

Routine MoreSkullCoinsMod::ModInLevelAction() {
    _hasInitialized = false;
    co_await NextFrame();
    if (!InTournamentLevel() || !IsExecutingInLevel()) co_return;
    _tourControl = challenges::TournamentInGameController::Instance();
    const auto* level =
        dynamic_cast<const challenges::TournamentRepetitionLevelData*>(level::LevelController::Data().Get());
    const challenges::TournamentDifficultyData* difficulty =
        level ? level->GetDifficulty(level->CurrentMissionInfo()) : nullptr;
    // Only a repetition level has a difficulty to read the target score from; a tournament level of another kind, or
    // one without the score controller (as above), keeps its plain ceiling.
    if (!_tourControl || !difficulty) co_return;
    _tourControl->SetCapBonus(
        static_cast<int>(RoundHalfEven(_pointMult * static_cast<float>(difficulty->TargetScore()))));
    _tourControl->SetUseCapBonus(true);
    if (const Ref<level::LevelController> controller = level::LevelController::Instance()) {
        if (const Ref<level::HUD> hud = controller->HUD()) {
            if (const Ref<level::KillBar> bar = hud->KillBar()) bar->Setup(_tourControl->TargetPoints());
        }
    }
    _hasInitialized = true;
}

void MoreSkullCoinsMod::FinalizeInLevelAction() {
    if (!_hasInitialized) return;
    if (_tourControl) _tourControl->SetUseCapBonus(false);
}

// The frenzy's feedback.

void FrenzyModFeedback::Describe(Fields& fields) {
    fields.Required("_frenzyLabel", _frenzyLabel);
    fields("_labelTween", _labelTween);
    fields("_shadowTween", _shadowTween);
    fields.Method("OnTweenFinished", &FrenzyModFeedback::OnTweenFinished);
}

void FrenzyModFeedback::OnEnable() {
    if (level::LevelController::IsInState(level::LevelController::LevelState::KillCam))
        GetSceneObject().SetActive(false);
    FrenzyMod* frenzy = nullptr;
    if (!app::App::ModManager().CheckEquippedMod(&frenzy) || !frenzy) {
        throw InvalidOperationError("FrenzyModFeedback: Error! Enabled feedback without the mod equipped!");
    }
    const std::string text = frenzy->WasFrenzyHit() ? Localization::Format("FrenzyModHudHit", frenzy->FrenzyCount())
                                                    : Localization::Format("FrenzyModHudMiss");
    _frenzyLabel->SetText(ToUpper(text));
    // The HUD gives no shadow tween (the label's shadow fades with it), and the label's alone plays.
    for (const Ref<Tweener>& tween : {_labelTween, _shadowTween}) {
        if (!tween) continue;
        tween->SetEnabled(false);
        tween->SetEnabled(true);
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void FrenzyModFeedback::OnTweenFinished() {
    for (const Ref<Tweener>& tween : {_labelTween, _shadowTween}) {
        if (!tween) continue;
        tween->ResetToBeginning();
        tween->SetEnabled(false);
    }
    GetSceneObject().SetActive(false);
}

}  // namespace karvex::mods
