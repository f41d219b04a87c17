#pragma once

#include "game/mods/model/mod_data.h"

namespace karvex::mods {

/// Less spread, for a while.
class ARStabilizerMod final : public TempStatModData {
public:
    weapons::Params& ApplyMod(weapons::Params& param) override;
    std::string GetModDescription() override;

protected:
    void CalcSpecificModStats(int modLevel) override;

private:
    float _spreadMult = 0;
};

/// A bigger magazine, by a share of it, for a while.
class EvenMoreBulletsMod final : public TempStatModData {
public:
    weapons::Params& ApplyMod(weapons::Params& param) override;
    std::string GetModDescription() override;

protected:
    void CalcSpecificModStats(int modLevel) override;

private:
    float _multiplier = 0;
};

/// Faster shots and reloads, for a while.
class RapidFireMod final : public TempStatModData {
public:
    weapons::Params& ApplyMod(weapons::Params& param) override;
    std::string GetModDescription() override;

protected:
    void CalcSpecificModStats(int modLevel) override;

private:
    float _fireRateMult = 0;
    float _reloadTimeMult = 0;
};

/// A stronger scope.
class IncreaseZoom final : public UpgrStatModData {
public:
    weapons::Params& ApplyMod(weapons::Params& param) override;
    std::string GetModDescription() override;

protected:
    void CalcSpecificModStats(int modLevel) override;

private:
    float _zoomMult = 0;
};

/// A round more in the magazine a level.
class MoreBulletsMod final : public UpgrStatModData {
public:
    weapons::Params& ApplyMod(weapons::Params& param) override;
    std::string GetModDescription() override;

protected:
    void CalcSpecificModStats(int modLevel) override;

private:
    int _clipIncrease = 0;
};

/// A timed mod with a duration and a description only.
class ExtraDamageMod final : public TemporaryModData {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return false; }
    std::string GetModDescription() override;

protected:
    Routine ModInAppAction() override;
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override;
    void FinalizeInLevelAction() override {}
    void CalcSpecificModStats(int modLevel) override;
};

}  // namespace karvex::mods
