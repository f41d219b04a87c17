#include "game/campaign/random/random_level_controller.h"

#include <algorithm>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/render/renderer.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "framework/core/random/random_generator.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/app_base.h"
#include "game/campaign/daily/daily_mission_data.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/random/photo_shooter.h"
#include "game/campaign/random/random_attachment.h"
#include "game/campaign/random/spot_managers.h"
#include "game/campaign/random/spots.h"
#include "game/level/controller/game_time.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/lost_mission.h"
#include "game/level/screens/paused.h"
#include "game/level/scripting/generated_mission.h"
#include "game/level/scripting/mission_briefing.h"
#include "game/level/scripting/vip.h"
#include "game/profile/profile.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/weapon.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/store.h"

namespace karvex::campaign {
namespace {

using app::App;
using LevelState = level::LevelController::LevelState;
using MissionResultState = level::LevelController::MissionResultState;

Global<std::shared_ptr<core::RandomGenerator>> seeded;

/// The photo hand's animations take this long, in seconds.
constexpr float HandDelay = 0.5F;

/// The seed that the level being played gives: 0, for one from the clock, unless it repeats.
int SeedOf(const campaign::LevelData* level) {
    // A level scene opened on its own plays no level, and draws from the clock.
    if (!level) return 0;
    int seed = 0;
    // Each kind's level is of its own class; the casts only keep a level of another class at the seed found so far,
    // rather than reading a property it does not have.
    // A later kind wins, as a time event is also a repetition.
    const auto* repetition = dynamic_cast<const RepetitionLevelData*>(level);
    if (level->IsRepetition() && repetition) seed = repetition->RepetitionSeed();
    if (level->IsTimeEvent() && repetition) seed = repetition->RepetitionSeed();
    if (const auto* daily = dynamic_cast<const DailyMissionData*>(level); level->IsDaily() && daily) {
        seed = daily->RepetitionSeed();
    }
    // A tournament week's level varies its seed by the player's tournament runs.
    if (level->IsTournament() && repetition) seed = repetition->RepetitionSeed();
    return seed;
}

}  // namespace

KARVEX_COMPONENT(RandomLevelController, level::LevelController::CreationPriority);

void RandomLevelController::Describe(Fields& fields) {
    LevelController::Describe(fields);
    fields("_useWindChance", _useWindChance);
    fields("_minWindValue", _minWindValue);
    fields("_maxWindValue", _maxWindValue);
    fields("_playerSpotManager", _playerSpotManager);
    fields("_targetSpotManager", _targetSpotManager);
    fields("_vipSpotManager", _vipSpotManager);
    fields("_personSpotManager", _personSpotManager);
    fields("_destroyPlayerSpots", _destroyPlayerSpots);
    fields("_photoShooter", _photoShooter);
    fields("_photoHand", _photoHand);
    fields("_maxTargetPaths", _maxTargetPaths);
    fields("_pauseAfterEnd", _pauseAfterEnd);
    fields("_endPauseDelay", _endPauseDelay);
    fields("_hideWeaponDuringMenus", _hideWeaponDuringMenus);
    fields("_addInnocents", _addInnocents);
    fields("_innocentTemplate", _innocentTemplate);
    fields("_isProtect", _isProtect);
    fields("_vips", _vips);
    fields.Method("DestroyHitables", &RandomLevelController::DestroyHitables);
    fields.Method("DeactivateAllVips", &RandomLevelController::DeactivateAllVips);
    // Called by name, once the photo hand has put the photo away.
    fields.Method("StartMissionDelayed", &RandomLevelController::StartMissionDelayed);
}

Ref<RandomLevelController> RandomLevelController::Instance() {
    return Ref<RandomLevelController>(dynamic_cast<RandomLevelController*>(LevelController::Instance().Get()));
}

core::IRandom* RandomLevelController::Random() {
    return seeded->get();
}

store::StoreItemPackData& RandomLevelController::SkipStoreItem() const {
    return App::User().SkipData();
}

core::LongItemData& RandomLevelController::SkipData() const {
    return *SkipStoreItem().Items().at(0).Item();
}

// Creation and start

void RandomLevelController::SetUp() {
    _random = std::make_shared<core::RandomGenerator>(SeedOf(Data().Get()));
    *seeded = _random;
    // The level runtime's components draw through the generated mission's source, so they take the same seeded draws.
    level::GeneratedMission::SetRandom(_random);
    _missionBriefing = GetComponent<level::MissionBriefing>();
    DecideBallistics();
    LevelController::SetUp();
    SelectWind();
}

void RandomLevelController::DecideBallistics() {
    // A level scene opened without the game around it has no player's progress to judge by; it keeps its ballistics.
    if (!App::IsValid()) return;
    const Ref<campaign::LevelData> top = App::User().Regions()[0].NormalLevels().Top();
    const Ref<campaign::LevelData> tutorial = DistanceTutorialLevel();
    if (!(top && top->Number() >= 6 && tutorial && tutorial->IsCompleted())) SetUseBallistics(false);
}

void RandomLevelController::SelectWind() {
    core::IRandom& random = *_random;
    const float chance = random.Range(0.0F, 1.0F);
    const Ref<campaign::LevelData> tutorial = WindTutorialLevel();
    float wind = 0;
    if (chance < _useWindChance && tutorial && tutorial->IsCompleted())
        wind = random.Range(-_minWindValue, _maxWindValue);
    SetWind(wind);
}

void RandomLevelController::StartUp() {
    App::SetExtraLoading(true);
    StartRoutine(RandomInit());
    if (_pauseAfterEnd) LevelEnded.Subscribe(this, &RandomLevelController::OnLevelEnded);
}

Routine RandomLevelController::RandomInit() {
    _correctInitialized = true;
    if (_playerSpotManager) {
        _playerSpotManager->PlaceSpots();
        // Only the plain kind of player spots brings bystanders and a person to guard.
        SpotManager& manager = *_playerSpotManager;
        auto* players =
            typeid(manager) == typeid(PlayerSpotManager) ? static_cast<PlayerSpotManager*>(&manager) : nullptr;
        if (players && _innocentTemplate) {
            // Their number is not the seed's, so their looks must not take draws from it either.
            level::GeneratedMission::SetRandom(nullptr);
            players->PlaceInnocents(_addInnocents.Min, _addInnocents.Max, _innocentTemplate);
            level::GeneratedMission::SetRandom(_random);
        }
        if (players && !_vips.empty()) {
            DeactivateAllVips();
            const std::vector<Ref<level::VIP>> possible = players->PossibleVIPs();
            if (possible.empty()) {
                _correctInitialized = false;
            } else {
                ActivateVIP(possible[_random->Range(0, static_cast<int>(possible.size()))]);
            }
        }
        _playerSpotManager->DestroySpots(true);
    }
    if (_vipSpotManager) _vipSpotManager->PlaceSpots();
    if (_targetSpotManager) _targetSpotManager->PlaceSpots();
    if (_photoShooter) co_await _photoShooter->TakePhoto();
    if (_personSpotManager) {
        _personSpotManager->PlaceSpots();
        if (_destroyPlayerSpots) _personSpotManager->DestroySpots(true);
    }
    co_await Init();
    if (_photoHand) {
        _photoHand->GetSceneObject().SetActive(true);
        _photoHand->SetUnscaledTime(true);
        _photoHand->SetTrigger("Show");
    }
    App::SetExtraLoading(false);
}

void RandomLevelController::TearDown() {
    // The next mission's controller may have been created before this one goes.
    if (*seeded == _random) {
        seeded->reset();
        level::GeneratedMission::SetRandom(nullptr);
    }
    // A mission left before its set-up finished must not hold the next scene's loading screen up.
    if (App::ExtraLoading()) App::SetExtraLoading(false);
    LevelController::TearDown();
}

// VIPs, photo and hitables

// Scene actions may call this by name later in the mission, when a VIP may have been destroyed since; one that is
// gone is passed over.
void RandomLevelController::DeactivateAllVips() {
    for (const Ref<level::VIP>& vip : _vips) {
        if (vip) vip->GetSceneObject().SetActive(false);
    }
}

void RandomLevelController::ActivateVIP(const Ref<level::VIP>& vip) {
    _currentVIP = vip;
    vip->GetSceneObject().SetActive(true);
    vip->Init();
}

void RandomLevelController::ShowPhotoIfHasPhotoShooter() {
    // A scene without a HUD, or a photo that was never taken, has nothing to show.
    if (!_hud) return;
    if (_photoShooter) {
        if (_photoShooter->PhotoMaterial()) _hud->ShowPhoto(_photoShooter->PhotoMaterial(), _isProtect);
    } else if (const Ref attachment = GetComponent<RandomAttachmentOnEveryoneButTarget>()) {
        if (attachment->PhotoMaterial()) _hud->ShowPhoto(attachment->PhotoMaterial(), _isProtect);
    }
}

void RandomLevelController::DestroyHitables() {
    for (const Ref<shooting::Hitable>& hitable : std::vector(HitableList())) {
        if (!hitable) continue;  // one already removed from the scene has nothing left to destroy
        RemoveHitable(*hitable);
        Destroy(hitable->GetSceneObject());
    }
}

// Texts

level::LevelController::BriefingInfo RandomLevelController::GetMissionBriefingInformation() {
    if (!_missionBriefing) return LevelController::GetMissionBriefingInformation();
    BriefingInfo info;
    info.Title = UpperMissionText("Title");
    info.ShortBriefing = _missionBriefing->GetBriefingShort();
    info.Briefing = _missionBriefing->GetBriefingFull();
    return info;
}

void RandomLevelController::ShowPause() {
    // Without a briefing the base shows nothing either; a scene laid out without a pause screen has nothing to fill.
    if (_missionBriefing && _paused)
        _paused->SetInfo(_missionBriefing->GetBriefingShort(), _missionBriefing->GetBriefingFull());
}

std::string RandomLevelController::GetWinMessage() {
    return _missionBriefing ? _missionBriefing->GetWinMessage() : LevelController::GetWinMessage();
}

std::string RandomLevelController::GetLostTip() {
    // A scene opened on its own plays no level, so it has no recent fails to choose the tip by.
    if (!_missionBriefing || !Data()) return LevelController::GetLostTip();
    return _missionBriefing->GetLostTipMessage(Data()->NumberOfRecentFails());
}

// Wiring

void RandomLevelController::ConnectEvents() {
    LevelController::ConnectEvents();
    _lostMission->Skip.Subscribe(this, &RandomLevelController::OnSkip);
}

void RandomLevelController::DiconnectEvents() {
    LevelController::DiconnectEvents();
    if (_lostMission) _lostMission->Skip.Unsubscribe(this, &RandomLevelController::OnSkip);
}

void RandomLevelController::ConnectMissioInfoEvents() {
    LevelController::ConnectMissioInfoEvents();
    overrideSideBarProportion = 0;
}

void RandomLevelController::OnTargetEliminated(SceneObject& target) {
    const std::vector<Ref<SceneObject>> targets = TargetList();
    if (std::ranges::find(targets, Ref(&target)) != targets.end()) LevelController::OnTargetEliminated(target);
}

// The mission

void RandomLevelController::OnStartMission() {
    if (!_correctInitialized) {
        Win(false);
        return;
    }
    if (!_photoHand) {
        LevelController::OnStartMission();
        // Without a hand to hold it the photo goes straight onto the HUD: a scene with a photo shooter and no hand
        // would otherwise send the player after a target whose picture is never shown.
        ShowPhotoIfHasPhotoShooter();
        return;
    }
    if (_starting) return;
    _starting = true;
    _photoHand->SetTrigger("Hide");
    Invoke("StartMissionDelayed", HandDelay);
}

void RandomLevelController::StartMissionDelayed() {
    LevelController::OnStartMission();
    _starting = false;
    _photoHand->GetSceneObject().SetActive(false);
    ShowPhotoIfHasPhotoShooter();
}

Ref<SceneObject> RandomLevelController::WeaponObject() const {
    if (!_player) return nullptr;
    const Ref<shooting::Weapon> weapon = _player->Weapon();
    return weapon ? Ref(&weapon->GetSceneObject()) : nullptr;
}

void RandomLevelController::SetWeaponRenderers(bool enabled) const {
    const Ref<shooting::Weapon> weapon = _player ? _player->Weapon() : nullptr;
    if (weapon && !weapon->Enabled()) _player->ChangeWeaponBehavior();
    if (const Ref<SceneObject> object = WeaponObject()) {
        for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>(true))
            renderer->SetEnabled(enabled);
    }
}

// Pausing and resuming are wired with the HUD, which is wired only with the player, so the player is there.
void RandomLevelController::OnPause() {
    LevelController::OnPause();
    if (!_photoHand) return;
    _photoHand->GetSceneObject().SetActive(true);
    SetWeaponRenderers(false);
    _photoHand->SetTrigger("Show");
    _player->CameraMovement()->SetOverrideZoom(1.0F);
}

void RandomLevelController::OnResume() {
    if (!_photoHand) {
        LevelController::OnResume();
        return;
    }
    if (_starting) return;
    _starting = true;
    StartRoutine(DelayedResume());
}

Routine RandomLevelController::DelayedResume() {
    _photoHand->SetTrigger("Hide");
    co_await RealSeconds(HandDelay);
    LevelController::OnResume();
    _photoHand->GetSceneObject().SetActive(false);
    _player->CameraMovement()->SetOverrideZoom(std::nullopt);
    SetWeaponRenderers(true);
    ShowPhotoIfHasPhotoShooter();
    for (const Ref<Animator>& animator : _player->WeaponAnimation()) {
        if (animator && animator->HasState("CarryingWeapon")) animator->Play("CarryingWeapon");
    }
    _starting = false;
}

void RandomLevelController::Win(bool showKillCam) {
    LevelController::Win(showKillCam);
    if (!_hideWeaponDuringMenus) return;
    if (const Ref<SceneObject> weapon = WeaponObject()) weapon->SetActive(false);
}

void RandomLevelController::Fail(const std::string& failMessage, bool /*isCheat*/) {
    if (State() == LevelState::KillCam || State() == LevelState::Ended) return;
    LevelController::Fail(failMessage, false);
    // A scene laid out without a lost screen has no message or skip button to set.
    if (!_lostMission) return;
    if (!failMessage.empty() && failMessage != "Lost") {
        _lostMission->SetInfo(ToUpper(localization::Localization::Get(failMessage)), "", true);
    } else if (_missionBriefing) {
        _lostMission->SetInfo(ToUpper(_missionBriefing->GetLostMessage()), "", true);
    }
    if (Data() && Data()->IsSkipable()) _lostMission->ShowSkipButton(SkipStoreItem());
}

// Skipping a failed mission

void RandomLevelController::OnSkip() {
    if (SkipData().LongAmount() > 0) {
        PerformSkip();
        return;
    }
    // Bought in coins through the Skip button's panel, which confirms and sends a player who is short to the store.
    const auto bought = Guard(this, [this](store::BuyResult result) {
        if (static_cast<int>(result) > 0) PerformSkip();
    });
    // Only the lost screen's Skip button calls this, so the lost screen is there. One laid out without a buy panel
    // (a mistaken layout) has nothing to buy the skip through, and the press does nothing.
    if (const Ref<store::BuyPanel> panel = _lostMission->BuyPanel()) panel->BuySoftCurrency(bought);
}

void RandomLevelController::PerformSkip() {
    // The level is looked for before the skip is spent: a scene that plays no level must not take the player's skip
    // for nothing.
    const Ref<campaign::LevelData> level = Data();
    if (!level) return;
    core::LongItemData& skips = SkipData();
    skips.SetLongAmount(skips.LongAmount() - 1);
    if (auto* repetition = dynamic_cast<RepetitionLevelData*>(level.Get())) repetition->Skip();
    App::PlayLevel(*level);
}

// Slowing down after the end

void RandomLevelController::OnLevelEnded() {
    LevelEnded.UnsubscribeAll(this);
    Log::Info("Ended {}", EnumName(MissionResult()));
    if (MissionResult() == MissionResultState::Win) {
        StartRoutine(SlowDown());
    } else if (MissionResult() == MissionResultState::Fail) {
        Time::SetTimeScale(0);
    }
}

Routine RandomLevelController::SlowDown() {
    co_await RealSeconds(_endPauseDelay);
    float t = 0;
    double last = Time::UnscaledTimeAsDouble();
    while (State() == LevelState::Ended) {
        const double now = Time::UnscaledTimeAsDouble();
        const auto dt = static_cast<float>(now - last);
        last = now;
        Log::Debug("Time scale {}", Time::TimeScale());
        t += std::clamp(dt, 0.0F, 0.02F) * 0.5F;
        Time::SetTimeScale(1 - std::clamp(t, 0.0F, 1.0F));
        co_await NextFrame();
    }
}

}  // namespace karvex::campaign
