#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/content/asset.h"
#include "engine/routines/routine.h"
#include "game/mods/model/mod_types.h"

namespace karvex {
class Component;
}
namespace karvex::weapons {
class Params;
}

namespace karvex::mods {

class ModItem;
class ModManager;
using ModItemPtr = std::shared_ptr<ModItem>;

/// What a mod that changes the weapon's parameters does to them: it changes the set it is handed, in place, and
/// answers that set.
class IParamsMod {
public:
    virtual ~IParamsMod() = default;
    virtual weapons::Params& ApplyMod(weapons::Params& param) = 0;
};

/// One weapon mod: its keys, its stat curves and its in-level action. The stats that it holds are those of the
/// owned copy that was last refreshed (`ModItem::UpdateStats`).
class ModData : public Asset {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;
    void OnLoaded() override;
    void OnUnloaded() override;

    /// Upper case.
    std::string Title() const;
    std::string Description() const;
    /// The mods format it with their stats for `GetModDescription`.
    const std::string& DescriptionKey() const { return _descriptionKey; }
    const std::string& AnalyticsKey() const { return _analyticsKey; }
    const std::string& UniqueId() const { return _uniqueId; }
    int MaxLevel() const { return _maxModLevel; }
    int MaxAmount() const { return _maxModAmount; }
    int DropRate() const { return _dropRate; }
    const std::string& IconName() const { return _iconName; }
    bool IsExecutingInApp() const { return _isExecutingInApp; }
    bool IsExecutingInLevel() const { return _isExecutingInLevel; }

    // The virtual operations, in the order of their slots.
    virtual mods::ModType ModType() const = 0;
    virtual std::string ModTypeString() const = 0;
    virtual bool UsesInAppAction() const = 0;
    virtual bool UsesInLevelAction() const = 0;

protected:
    virtual Routine ModInAppAction() = 0;
    virtual void FinalizeInAppAction() = 0;
    virtual Routine ModInLevelAction() = 0;
    virtual void FinalizeInLevelAction() = 0;
    virtual void CalcSpecificModStats(int modLevel) = 0;

public:
    /// Refreshes what depends on the level of that copy.
    virtual void UpdateAllModStats(ModItem& modItem) = 0;
    /// With the current stats filled in.
    virtual std::string GetModDescription() = 0;

protected:
    virtual float CalcStat(float baseStat, ModStatCurve curve) const;
    virtual int CalcStat(int baseStat, ModStatCurve curve) const;
    /// The sum of coeficients[i] * baseStat^i.
    virtual float CalcStat(float baseStat, std::initializer_list<float> coeficients) const;
    /// A stat kept to that many decimals, half to even, in single precision as the stats are.
    static float RoundStat(float stat, int decimals);

public:
    virtual void ExecuteInAppAction(ModItem& modItem, ModManager& modManagerObj);
    virtual void StopInAppAction(ModItem& modItem, ModManager& modManagerObj);
    /// Starts the in-level routine on the level's mod component, once.
    virtual void ExecuteInLevel(Component& modControlObj);
    void StopInLevel();

    void ShowGameUIFeedback(bool flashMod);
    void DismissGameUIFeedback(bool flashMod);

    /// By id. Typed, it compares with mods only: there is no other kind of object to turn away.
    bool Equals(const ModData& other) const { return _uniqueId == other._uniqueId; }
    std::size_t Hash() const;

private:
    std::string _titleKey;
    std::string _descriptionKey;
    std::string _analyticsKey;
    std::string _uniqueId;
    int _maxModLevel = 20;
    int _maxModAmount = 9999;
    int _dropRate = 0;
    std::string _iconName;
    bool _isExecutingInLevel = false;
    bool _isExecutingInApp = false;

public:
    /// The mod and whether its icon should flash.
    Signal<ModData&, bool> ShowModUIFeedback;
    Signal<ModData&, bool> DismissModUIFeedback;
};

/// A mod that lasts a while once equipped, and is counted in copies.
class TemporaryModData : public ModData {
public:
    void Describe(Fields& fields) override;

    mods::ModType ModType() const override { return ModType::Temporary; }
    std::string ModTypeString() const override;
    void UpdateAllModStats(ModItem& modItem) override;

    int DurationSeconds() const { return _durationSeconds; }
    void SetDurationSeconds(int seconds) { _durationSeconds = seconds; }
    int DurationMinutes() const { return _durationMinutes; }
    void SetDurationMinutes(int minutes) { _durationMinutes = minutes; }
    int DurationHours() const { return _durationHours; }
    void SetDurationHours(int hours) { _durationHours = hours; }
    /// "ModDuration" with the hours, minutes and seconds.
    std::string DurationString() const;

    /// Sets the expiry time when it is to be renewed, then starts the expiry routine.
    void initExpireTimer(const ModItemPtr& modItem, ModManager& modManagerObj, bool bypassItemHandlerUnequip);
    void StartExpirationTimer(const ModItemPtr& modItem, ModManager& modManagerObj, bool bypassItemHandlerUnequip);
    /// Unequips the copy once its time is over, unless the mod is acting in a level.
    void CheckExpired(const ModItemPtr& modItem, bool bypassItemHandlerUnequip);

private:
    /// Once a frame until the copy's time is over, then the expiry check.
    static Routine StartExpirationTimerRoutine(std::weak_ptr<ModItem> modItem, bool bypassItemHandlerUnequip);

    int _durationSeconds = 0;
    int _durationMinutes = 0;
    int _durationHours = 0;
};

/// A mod with one entry, which duplicates level up.
class UpgradableModData : public ModData {
public:
    mods::ModType ModType() const override { return ModType::Upgradable; }
    std::string ModTypeString() const override;
    void UpdateAllModStats(ModItem& modItem) override;
};

/// A timed mod whose whole effect is on the weapon's parameters: it runs no action anywhere.
class TempStatModData : public TemporaryModData, public IParamsMod {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return false; }

protected:
    Routine ModInAppAction() override { co_return; }
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override { co_return; }
    void FinalizeInLevelAction() override {}
};

/// A levelled mod whose whole effect is on the weapon's parameters: it runs no action anywhere.
class UpgrStatModData : public UpgradableModData, public IParamsMod {
public:
    bool UsesInAppAction() const override { return false; }
    bool UsesInLevelAction() const override { return false; }

protected:
    Routine ModInAppAction() override { co_return; }
    void FinalizeInAppAction() override {}
    Routine ModInLevelAction() override { co_return; }
    void FinalizeInLevelAction() override {}
};

}  // namespace karvex::mods
