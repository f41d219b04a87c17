#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/ordered_map.h"
#include "base/signal.h"
#include "framework/core/save/save_value.h"

namespace karvex::campaign {

/// The counters of one level.
struct LevelSaveInfo {
    /// The keys of a level's saved value, written by name.
    KARVEX_ENUM(SaveTag, Completed, NumberOfWins, NumberOfFails, NumberOfStarts, NumberOfAttempts);

    bool IsCompleted = false;
    int NumberOfStarts = 0;
    int NumberOfWins = 0;
    int NumberOfFails = 0;
    /// The number of starts at the latest win.
    int NumberOfAttemptsUntilVictory = 0;

    core::SaveObject Save() const;
    void Load(const core::SaveValue& value);
};

/// Where a daily mission is in its sequence. It is saved in the same object as the level's counters.
struct DailyMissionSaveInfo {
    /// The keys it adds to the daily level's saved value, written by name.
    KARVEX_ENUM(SaveTag, CurrentDailyIndex, CurrentWeapon, DailyMissionDone);

    int Index = 0;
    std::string WeaponUniqueId;
    /// The mission that was set up last has been won, so the next start sets up another.
    bool Done = true;

    void AppendTo(core::SaveObject& save) const;
    void Load(const core::SaveValue& value);
};

/// What sizes a city's record.
struct RegionSaveStruct {
    std::string Id;
    int PrimaryLevelCount = 0;
    int SpecOpsLevelCount = 0;
    int RepetitionLevelCount = 0;
    int DailyMissionLevelCount = 0;
};

/// The player's progress in one city. The city and its levels work directly on it; its lists never change size.
struct RegionSaveInfo {
    /// The keys of a city's saved value, written by name.
    KARVEX_ENUM(SaveTag, Levels, SpecialLevels, RepetitionLevels, DailyLevels, Requested, LastTimePlayed, Unlocked);

    explicit RegionSaveInfo(const RegionSaveStruct& sizes = {});

    core::SaveValue Save() const;
    void Load(const core::SaveValue& value, bool isUnlocked);
    /// Every spec op is completed.
    bool IsComplete() const;

    std::vector<LevelSaveInfo> PrimarySaveInfos;
    std::vector<LevelSaveInfo> RepetitionSaveInfos;
    std::vector<LevelSaveInfo> SpecialSaveInfos;
    std::vector<LevelSaveInfo> DailyLevelSaveInfos;
    std::vector<DailyMissionSaveInfo> DailySpecificSaveInfos;
    bool IsUnlocked = false;
    /// The player asked for the city's content.
    bool IsRequested = false;
    DateTime LastTimePlayed;
};

/// The records of all cities, as the profile saves them.
class SinglePlayerProgressionRepository : public Tracked {
public:
    using Records = OrderedMap<std::string, std::shared_ptr<RegionSaveInfo>>;

    explicit SinglePlayerProgressionRepository(const std::vector<RegionSaveStruct>& regions);

    Signal<> Loaded;

    /// By the cities' ids, in their order.
    const Records& Regions() const { return _regions; }

    core::SaveValue Save() const;
    /// A city is unlocked when the one before it is complete, whatever its saved flag says. The progress in cities that
    /// this build does not know is kept for the next save.
    void Load(const core::SaveValue& value);

private:
    Records _regions;
    core::SaveObject _unknownRegions;
};

}  // namespace karvex::campaign
