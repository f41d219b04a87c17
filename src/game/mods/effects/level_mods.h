#pragma once

#include "base/signal.h"
#include "engine/math/curve.h"
#include "engine/scene/layers.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/utils/number_utils.h"
#include "game/bundles/asset_references.h"
#include "game/mods/model/mod_data.h"

namespace karvex::shooting {
class Explosion;
class Weapon;
class WeaponSpread;
struct HitInfo;
}  // namespace karvex::shooting

namespace karvex::level {
struct Event;
}  // namespace karvex::level

namespace karvex::mods {

/// A reload may take a short fixed time instead of the weapon's.
class InstantReloadMod final : public UpgradableModData {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return true; }
    void Describe(Fields& fields) override;

    std::string GetModDescription() override;
    bool MustInstaReload() const { return _mustInstaReload; }
    float InstaReloadTime() const { return _instaReloadTime; }
    void RollReloadChance();
    void ResetReloadChance() { _mustInstaReload = false; }

protected:
    Routine ModInAppAction() override { co_return; }
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override;
    void FinalizeInLevelAction() override;
    void CalcSpecificModStats(int modLevel) override;

private:
    float _instaReloadTime = 0.35F;
    float _successRate = 0;
    bool _mustInstaReload = false;
    bool _hasInitialized = false;
};

/// A headshot may slow time for a few seconds while the player aims.
class SlowMotionMod final : public UpgradableModData {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return true; }
    void Describe(Fields& fields) override;

    std::string GetModDescription() override;
    void RollSlowdownChance();

protected:
    Routine ModInAppAction() override { co_return; }
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override;
    void FinalizeInLevelAction() override {}
    void CalcSpecificModStats(int modLevel) override;

private:
    float _slowMotionTimeScale = 0.3F;
    float _slowDownTransSpeed = 8;
    float _slowDownReturnSpeed = 4;
    float _successRate = 0;
    float _slowDownTime = 0;
    bool _mustSlowDown = false;
    float _timeElapsed = 0;
    bool _isShowingFeedback = false;
};

/// The kill of a tournament target may blow its body up, hurting whatever stands around it.
class BodyBlowMod final : public UpgradableModData {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return true; }
    void Describe(Fields& fields) override;

    std::string GetModDescription() override;
    float SuccessRate() const { return _successRate; }
    bool MustExplode() const { return _mustExplode; }
    /// Looks at the first hit: a kill of a tournament target that is no bomber may make the body explode.
    void RollExplosionChance(const std::vector<shooting::HitInfo>& hits);
    void WaitKillCam(const level::Event& event);
    void DoExplosionFeedback();
    static bool Checkforbomber(const SceneObject& target);
    static bool CheckforTournamentTarget(const SceneObject& target);

protected:
    Routine ModInAppAction() override { co_return; }
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override;
    void FinalizeInLevelAction() override;
    void CalcSpecificModStats(int modLevel) override;

private:
    bundles::SceneObjectBundle _explosionGroundTemplate;
    bundles::SceneObjectBundle _explosionAirTemplate;
    float _successRate = 0;
    bool _hasInitialized = false;
    Ref<SceneObject> _targetHit;
    bool _mustExplode = false;
    Ref<shooting::Explosion> _curExplosion;
};

/// A headshot may pay soft currency, more in later cities.
class GoldHeadshotMod final : public UpgradableModData {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return true; }
    std::string GetModDescription() override;
    int SoftCurAmount() const { return _softCurAmount; }
    void RollRewardChance();

protected:
    Routine ModInAppAction() override { co_return; }
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override;
    void FinalizeInLevelAction() override;
    void CalcSpecificModStats(int modLevel) override;

private:
    int _softCurAmount = 0;
    float _successRate = 0.3F;
    bool _hasInitialized = false;
};

/// Every shot splits into pellets, for a while. Shotguns are left alone.
class SplitShotMod final : public TempStatModData {
public:
    void Describe(Fields& fields) override;

    bool UsesInLevelAction() const override { return true; }
    std::string GetModDescription() override;
    weapons::Params& ApplyMod(weapons::Params& param) override;
    bool CanApplySplit() const { return _canApplySplit; }
    const core::KarvexUtils::Range& SpreadMaxHits() const { return _spreadMaxHits; }
    const Curve& SpreadCurve() const { return _spreadCurve; }
    const Curve& DamageOverDistanceCurve() const { return _damageOverDistanceCurve; }
    const Curve& DamageFalloffCurve() const { return _damageFalloffCurve; }
    float SpreadRecoverSpeed() const { return _spreadRecoverSpeed; }
    float SpreadSensitivity() const { return _spreadSensitivity; }

protected:
    Routine ModInLevelAction() override;
    void FinalizeInLevelAction() override;
    void CalcSpecificModStats(int modLevel) override;

private:
    Ref<shooting::Weapon> _origWeaponConfig;
    Ref<shooting::WeaponSpread> _shotConfig;
    bool _canApplySplit = false;
    int _shotCount = 0;
    float _spread = 0;
    /// What the kill cam flies while the pellets are fired, loaded when the mod takes effect. Authored as
    /// "bulletTemplate"; private here, it carries the leading underscore of every private field.
    core::WeakReferenceObject _bulletTemplate;
    core::KarvexUtils::Range _spreadMaxHits{1, 3};
    Curve _spreadCurve;
    Curve _damageOverDistanceCurve;
    Curve _damageFalloffCurve;
    float _spreadRecoverSpeed = 1;
    float _spreadSensitivity = 1;
    float _headShotChance = 0.2F;
    LayerMask _visibilityMask;
};

}  // namespace karvex::mods
