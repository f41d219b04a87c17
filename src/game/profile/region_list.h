#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "game/profile/profile_types.h"

namespace karvex::profile {

/// The campaign's regions in order, what is selected among them, and one place to hear what happens in any.
class RegionList : public Tracked {
public:
    using RegionData = campaign::RegionData;
    using LevelData = campaign::LevelData;
    using LevelType = campaign::LevelType;
    using LevelSignal = Signal<RegionData&, LevelType, LevelData&>;

    explicit RegionList(std::vector<Ref<RegionData>> regions);

    Signal<RegionData&> RegionUnlocked;
    /// Previous region, new region.
    Signal<RegionData&, RegionData&> SelectedRegionChanged;
    /// A win raises these three in this order; the second only the first time.
    LevelSignal RegionLevelWillWin;
    LevelSignal RegionLevelCompleted;
    LevelSignal RegionLevelWon;
    LevelSignal RegionLevelFailed;
    /// Region, its selected type, previous level, new level.
    Signal<RegionData&, std::optional<LevelType>, Ref<LevelData>, Ref<LevelData>> RegionSelectedLevelChanged;
    /// Region, previous type, new type.
    Signal<RegionData&, std::optional<LevelType>, std::optional<LevelType>> RegionSelectedLevelTypeChanged;

    int Count() const;
    RegionData& operator[](int index) const { return *_regions.at(index); }
    auto begin() const { return _regions.begin(); }
    auto end() const { return _regions.end(); }
    /// -1 when it is not in the list.
    int IndexOf(const RegionData& region) const;
    bool Contains(const RegionData& region) const { return IndexOf(region) >= 0; }
    /// The region of that unique id, or none.
    Ref<RegionData> operator[](std::string_view id) const;
    Ref<LevelData> FindUniqueIdLevel(std::string_view id) const;

    /// The furthest region that is unlocked.
    Ref<RegionData> Top() const;
    Ref<RegionData> LastRegion() const;
    Ref<RegionData> NextToUnlock() const;
    Ref<RegionData> RegionForTier(int tier) const;
    std::vector<Ref<LevelData>> AllLevels() const;
    std::vector<Ref<LevelData>> AllSpecialLevels() const;
    int TotalPlayCount() const;

    Ref<RegionData> Selected() const { return _regions.at(_selectedIndex); }
    void SetSelected(const Ref<RegionData>& region);
    Ref<LevelData> SelectedLevel() const;
    /// Selects the level's region too.
    void SetSelectedLevel(const Ref<LevelData>& level);
    std::optional<LevelType> SelectedLevelType() const;
    void SetSelectedLevelType(std::optional<LevelType> type);
    campaign::LevelList* SelectedLevelList() const;
    void SetSelectedLevelList(campaign::LevelList& list);

    /// The mission to go back to.
    Ref<LevelData> PreviousSelectedLevel(bool pop);
    static bool CanPushToHistory(const Ref<LevelData>& level);

    /// The last spec-ops level, whose completion opens the next region.
    static bool EndsRegion(RegionData& region, LevelType type, const LevelData& level);
    void UnlockNextRegion(const RegionData& region);
    void SetupAfterLoad();

private:
    void Follow(RegionData& region);
    void OnLevelCompleted(RegionData& region, LevelType type, LevelData& level);
    void OnLevelWon(RegionData& region, LevelType type, LevelData& level);

    std::vector<Ref<RegionData>> _regions;
    int _selectedIndex = 0;
    std::vector<Ref<LevelData>> _levelHistory;
};

}  // namespace karvex::profile
