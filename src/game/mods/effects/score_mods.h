#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/mods/model/mod_data.h"

namespace karvex {
class Label;
class Tweener;
}  // namespace karvex
namespace karvex::challenges {
class TournamentInGameController;
}
namespace karvex::shooting {
struct HitInfo;
}

namespace karvex::mods {

/// Kills in a row earn bonus points in a tournament mission: each after the first as many as the streak before it,
/// up to a cap. A miss ends the streak.
class FrenzyMod final : public TemporaryModData {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return true; }
    std::string GetModDescription() override;

    int FrenzyCount() const { return _frenzyCounter; }
    bool WasFrenzyHit() const { return _wasFrenzyHit; }

    void CheckFrenzy(const std::vector<shooting::HitInfo>& hits);
    void ResetFrenzy(const Vector3& point);
    void FrenzyHit();

protected:
    Routine ModInAppAction() override { co_return; }
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override;
    void FinalizeInLevelAction() override;
    void CalcSpecificModStats(int modLevel) override;

private:
    int _frenzyCap = 0;
    int _frenzyCounter = 0;
    bool _hasInitialized = false;
    bool _wasFrenzyHit = false;
    Ref<challenges::TournamentInGameController> _tourControl;
};

/// Every headshot of a tournament mission earns a fixed number of points more.
class SkullHeadshotMod final : public TemporaryModData {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return true; }
    std::string GetModDescription() override;

    void GainPoints();

protected:
    Routine ModInAppAction() override { co_return; }
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override;
    void FinalizeInLevelAction() override;
    void CalcSpecificModStats(int modLevel) override;

private:
    int _pointAward = 0;
    Ref<challenges::TournamentInGameController> _tourControl;
};

/// Raises a tournament mission's ceiling of points by a share of its target score.
class MoreSkullCoinsMod final : public TemporaryModData {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return true; }
    std::string GetModDescription() override;

    float PointMult() const { return _pointMult; }

protected:
    Routine ModInAppAction() override { co_return; }
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override;
    void FinalizeInLevelAction() override;
    void CalcSpecificModStats(int modLevel) override;

private:
    float _pointMult = 0;
    Ref<challenges::TournamentInGameController> _tourControl;
    bool _hasInitialized = false;
};

/// The HUD's words for the frenzy mod: the bonus just scored, or the end of the streak.
class FrenzyModFeedback : public Component {
public:
    void Describe(Fields& fields) override;

    void OnTweenFinished();

private:
    void OnEnable() override;

    Ref<Label> _frenzyLabel;
    // Our labels draw their shadow with their text (the "display" style has one), so the label's own alpha tween
    // fades the shadow as well: there is no shadow object of its own for the HUD to give a second tween, and each use
    // of this one checks for it.
    Ref<Tweener> _labelTween;
    Ref<Tweener> _shadowTween;
};

}  // namespace karvex::mods
