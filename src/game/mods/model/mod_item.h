#pragma once

#include <memory>
#include <string>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/routines/routine_handle.h"
#include "framework/core/save/save_value.h"
#include "framework/core/save/saveable.h"
#include "game/mods/model/mod_types.h"

namespace karvex {
class Component;
}

namespace karvex::mods {

class ModData;
class ModItem;
using ModItemPtr = std::shared_ptr<ModItem>;

/// One entry of the player's mods: a definition at a level, with its copies and, for a timed mod, its expiry.
/// An entry is without a definition only while `FromSave` reads a save that names no known mod (it is then dropped),
/// so the operations that meet one pass over it rather than fail.
class ModItem : public std::enable_shared_from_this<ModItem>, public Tracked {
public:
    KARVEX_ENUM(SaveTag, ModID, ModName, CurrentLevel, Amount, CurrentXp, CurrentXpPercent, ExpireTime);
    KARVEX_ENUM(ExpireInfo, Year, Month, Day, Hour, Minute, Second);

    Signal<ModItem&> ModStartedExecution;
    Signal<ModItem&> ModStoppedExecution;
    Signal<ModItem&, int, int> ModLevelChanged;
    Signal<ModItem&, int, int> ModAmountChanged;
    Signal<ModItem&, int, int> ModCurrentXpChanged;
    Signal<ModItem&> ModDestroyed;

    /// A level below 2 is 1; xp below 0 is 0; the amount counts only for a timed mod; an expiry at or below 0 is none.
    /// The constructor followed by `Init`, made shared: the lists, the slots and the screens hold the same entry, and
    /// `Init` runs once the fields are set.
    static ModItemPtr Create(Ref<ModData> modInfo, int startLevel, int currentXp, int startAmount,
                             double expireDateUnix);
    /// `Load`, then `Init`; null when the save names no known mod. Out-of-range values are brought into range.
    static ModItemPtr FromSave(const core::SaveValue& saveObj, const core::SaveDocument& document);

    ModItem(Ref<ModData> modInfo, int startLevel, int currentXp, int startAmount, double expireDateUnix);
    ModItem() = default;
    ModItem(const ModItem&) = delete;
    ModItem& operator=(const ModItem&) = delete;
    ~ModItem() override;

    const Ref<ModData>& ModInfo() const { return _modInfo; }
    mods::ModType ModType() const;
    bool IsTemporary() const { return ModType() == ModType::Temporary; }

    int Amount() const { return _amount; }
    /// Clamped to 0..MaxAmount; below 1 the entry is cleaned.
    void SetAmount(int amount);
    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int level);
    int CurrentXp() const { return _currentXp; }
    /// Gains at most one level.
    void SetCurrentXp(int xp);
    int XpToNextLvl() const { return _xpToNextLvl; }
    void SetXpToNextLvl(int xp) { _xpToNextLvl = xp; }
    int AwardXp() const { return _awardXp; }
    void SetAwardXp(int xp) { _awardXp = xp; }
    DateTime ExpireTime() const { return _expireTime; }
    void SetExpireTime(DateTime time) { _expireTime = time; }
    bool ExpireTimeDirty() const { return _expireTimeDirty; }
    void SetExpireTimeDirty(bool dirty) { _expireTimeDirty = dirty; }
    bool HasExpireTime() const { return _expireTime != DateTime(); }
    /// A timed mod's full duration; the largest span for a levelled mod.
    TimeSpan TotalDuration() const;
    /// To the expiry, on the trusted clock; negative when past.
    TimeSpan RemaningTime() const;
    TimeSpan CustomDuration() const { return _customDuration; }
    void SetCustomDuration(TimeSpan duration);
    /// Refreshes the stats first.
    std::string ModDesciption();
    RoutineHandle& AppRoutine() { return _appRoutine; }

    void Init();
    void UpdateStats();
    void Execute(Component& modControlObj);
    void Stop();
    void SetUpEventListeners();
    void CleanEventListeners();
    void MustCheckExpiration();
    /// The expiry routine of this entry, when one runs.
    RoutineHandle& ExpiryRoutine() { return _expiryRoutine; }

    /// The same definition at the same level. Typed, it compares with entries only: there is no other kind of object to
    /// turn away.
    bool Equals(const ModItem& other) const;
    std::size_t Hash() const;

    core::SaveValue Save(const core::SaveDocument& document) const;
    /// Answers whether the definition was found.
    bool Load(const core::SaveValue& saveValue, const core::SaveDocument& document);

private:
    /// Unequips, removes and forgets the entry; `SetAmount` runs it when the last copy goes.
    void Clean();

    // Every entry is made with its mod; only one being read from the save waits for it, and is dropped unless found.
    Ref<ModData> _modInfo;
    int _amount = 1;
    int _currentLevel = 1;
    RoutineHandle _appRoutine;
    int _currentXp = 0;
    int _xpToNextLvl = 0;
    int _awardXp = 1;
    DateTime _expireTime;
    bool _expireTimeDirty = true;
    TimeSpan _totalDuration;
    TimeSpan _customDuration;
    RoutineHandle _expiryRoutine;
    bool _listening = false;
    bool _cleaned = false;
};

}  // namespace karvex::mods
