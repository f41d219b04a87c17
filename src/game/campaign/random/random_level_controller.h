#pragma once

#include <memory>
#include <vector>

#include "framework/core/utils/number_utils.h"
#include "game/level/controller/level_controller.h"

namespace karvex {
class Animator;
}

namespace karvex::core {
class IRandom;
class LongItemData;
class RandomGenerator;
}  // namespace karvex::core

namespace karvex::store {
class StoreItemPackData;
}

namespace karvex::level {
class MissionBriefing;
class VIP;
}  // namespace karvex::level

namespace karvex::campaign {

class PhotoShooter;
class SpotManager;

/// Runs a generated mission: seeds its draws from the level, chooses the wind, has the spot managers fill the scene,
/// takes the target's photo, and only then shows the briefing. The texts come from the scene's `MissionBriefing`.
class RandomLevelController : public level::LevelController {
public:
    void Describe(Fields& fields) override;

    /// The level's controller when it is a generated mission's.
    static Ref<RandomLevelController> Instance();
    /// The draws of the generated mission being played; empty between them.
    static core::IRandom* Random();

    const Ref<level::VIP>& CurrentVIP() const { return _currentVIP; }
    bool HasVip() const { return !_vips.empty(); }
    int MaxTargetPaths() const { return _maxTargetPaths; }
    bool HideWeaponDuringMenus() const { return _hideWeaponDuringMenus; }
    store::StoreItemPackData& SkipStoreItem() const;
    /// How many skips the player holds.
    core::LongItemData& SkipData() const;

    void DeactivateAllVips();
    void ActivateVIP(const Ref<level::VIP>& vip);
    void SelectWind();
    void ShowPhotoIfHasPhotoShooter();
    void StartMissionDelayed();
    void DestroyHitables();
    void OnSkip();
    void PerformSkip();

    BriefingInfo GetMissionBriefingInformation() override;
    void ShowPause() override;
    void OnTargetEliminated(SceneObject& target) override;
    std::string GetWinMessage() override;
    void Win(bool showKillCam) override;
    std::string GetLostTip() override;
    void Fail(const std::string& failMessage, bool isCheat) override;
    void OnStartMission() override;
    void OnPause() override;
    void OnResume() override;

protected:
    void SetUp() override;
    void StartUp() override;
    void TearDown() override;
    void ConnectEvents() override;
    void ConnectMissioInfoEvents() override;
    void DiconnectEvents() override;

private:
    Routine RandomInit();
    Routine DelayedResume();
    Routine SlowDown();
    void OnLevelEnded();
    void DecideBallistics();
    void SetWeaponRenderers(bool enabled) const;
    Ref<SceneObject> WeaponObject() const;

    float _useWindChance = 0;
    float _minWindValue = 0;
    float _maxWindValue = 0;
    Ref<SpotManager> _playerSpotManager;
    Ref<SpotManager> _targetSpotManager;
    Ref<SpotManager> _vipSpotManager;
    Ref<SpotManager> _personSpotManager;
    bool _destroyPlayerSpots = true;
    Ref<PhotoShooter> _photoShooter;
    Ref<Animator> _photoHand;
    int _maxTargetPaths = 1;
    bool _pauseAfterEnd = false;
    float _endPauseDelay = 0;
    bool _hideWeaponDuringMenus = false;
    core::KarvexUtils::RangeInt _addInnocents;
    Ref<SceneObject> _innocentTemplate;
    bool _isProtect = false;
    std::vector<Ref<level::VIP>> _vips;

    std::shared_ptr<core::RandomGenerator> _random;
    Ref<level::MissionBriefing> _missionBriefing;
    Ref<level::VIP> _currentVIP;
    bool _correctInitialized = false;
    bool _starting = false;
};

}  // namespace karvex::campaign
