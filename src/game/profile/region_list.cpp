/*
 * Keeps the campaign's regions in order, along with the index of the selected one and a history of
 * levels to go back to. Each region's signals are passed on as the list's own with the region
 * added, and completing a region's last special level unlocks the next region, which then becomes
 * the selected one. The selected level, type and level list are read from the selected region
 * rather than stored here. SetupAfterLoad takes the selection from the highest unlocked region, so
 * the regions' progress must be in place first and at least one must be unlocked.
 */
#include "game/profile/region_list.h"

#include <algorithm>

#include "base/errors.h"

#include "framework/core/app/runtime_info.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"

namespace karvex::profile {

namespace {

using campaign::LevelData;
using campaign::RegionData;

template <class Predicate>
Ref<RegionData> LastWhere(const std::vector<Ref<RegionData>>& regions, Predicate holds) {
    // Searches from the back, so gaps do not matter: with regions 0, 1 and 3 unlocked the answer
    // is 3.
    const auto last = std::find_if(regions.rbegin(), regions.rend(), holds);
    return last == regions.rend() ? nullptr : *last;
}

/// The one region that holds; none when none does. Designer data never has two.
template <class Predicate>
Ref<RegionData> SingleWhere(const std::vector<Ref<RegionData>>& regions, Predicate holds, const char* what) {
    const auto first = std::ranges::find_if(regions, holds);
    if (first == regions.end()) return nullptr;
    // The search goes on past the first match so that a duplicate raises an error instead of being
    // settled by order.
    if (std::find_if(std::next(first), regions.end(), holds) != regions.end()) {
        throw InvalidOperationError(fmt::format("Two regions have the same {}", what));
    }
    return *first;
}

}  // namespace

RegionList::RegionList(std::vector<Ref<RegionData>> regions) : _regions(std::move(regions)) {
    for (int index = 0; index < std::ssize(_regions); ++index) {
        // The index is captured by value, which ties a region's number to its place; the list must
        // not be reordered afterwards.
        _regions[index]->NumberProvider = [index](const RegionData&) { return index; };
        Follow(*_regions[index]);
    }
}

// The handlers capture this list and the region by address, so the list must not be moved once it
// has subscribed.
void RegionList::Follow(RegionData& region) {
    const auto relayTo = [&region](LevelSignal& signal) {
        // Both captures refer to objects that outlive this call, the region and a signal member of
        // the list, so the handler can be kept after Follow returns.
        return [&region, &signal](LevelType type, LevelData& level) { signal(region, type, level); };
    };
    region.Unlocked.Subscribe(this, [this, &region] {
        // Raised before the selection moves, so subscribers still find the old region selected.
        RegionUnlocked(region);
        SetSelected(&region);
    });
    region.LevelCompleted.Subscribe(
        this, [this, &region](LevelType type, LevelData& level) { OnLevelCompleted(region, type, level); });
    region.LevelWillWin.Subscribe(this, relayTo(RegionLevelWillWin));
    region.LevelWon.Subscribe(this,
                              [this, &region](LevelType type, LevelData& level) { OnLevelWon(region, type, level); });
    region.LevelFailed.Subscribe(this, relayTo(RegionLevelFailed));
    region.SelectedLevelChanged.Subscribe(
        this, [this, &region](std::optional<LevelType> type, Ref<LevelData> previous, Ref<LevelData> level) {
            RegionSelectedLevelChanged(region, type, previous, level);
        });
    region.SelectedLevelTypeChanged.Subscribe(
        this, [this, &region](std::optional<LevelType> previous, std::optional<LevelType> type) {
            RegionSelectedLevelTypeChanged(region, previous, type);
        });
}

bool RegionList::EndsRegion(RegionData& region, LevelType type, const LevelData& level) {
    // Level numbers start at zero: with 5 special levels, number 4 ends the region.
    return type == LevelType::Special && level.Number() == region.SpecialLevels().Count() - 1;
}

void RegionList::OnLevelCompleted(RegionData& region, LevelType type, LevelData& level) {
    // Completion is passed on before the unlock, so subscribers hear of it ahead of the new region
    // and the change of selection.
    RegionLevelCompleted(region, type, level);
    if (EndsRegion(region, type, level)) UnlockNextRegion(region);
}

void RegionList::OnLevelWon(RegionData& region, LevelType type, LevelData& level) {
    RegionLevelWon(region, type, level);
    // The tutorial's one repetition mission leads back to the primary ones.
    if (type == LevelType::Repetition && IndexOf(region) == 0 && level.NumberOfWins() == 1) {
        // Done on the first win only; a later win, with a count of 2 or more, leaves the selected
        // type alone.
        region.SetSelectedLevelType(LevelType::Normal);
    }
}

int RegionList::Count() const {
    constexpr int RegionsShownFirstInChina = 9;
    const int count = static_cast<int>(_regions.size());
    // The limit holds while the top region is the first one: 12 regions count as 9, and 5 stay 5.
    // Unlocking the second region lifts it. Lookups by id and the level lists still cover all
    // regions.
    const bool isLimited = core::RuntimeInfo::IsChineseCompliant() && Top() && Top()->Number() == 0;
    // Never more than the list holds, so that a shorter list is not indexed past its end.
    return isLimited ? std::min(count, RegionsShownFirstInChina) : count;
}

int RegionList::IndexOf(const RegionData& region) const {
    // Compares addresses, so a different object with the same id is not found and gives -1.
    const auto found = std::ranges::find(_regions, &region, &Ref<RegionData>::Get);
    return found == _regions.end() ? -1 : static_cast<int>(found - _regions.begin());
}

// An unknown id gives an empty reference; a duplicated one throws.
Ref<RegionData> RegionList::operator[](std::string_view id) const {
    return SingleWhere(_regions, [id](const auto& region) { return region->UniqueId() == id; }, "unique id");
}

Ref<LevelData> RegionList::FindUniqueIdLevel(std::string_view id) const {
    for (const Ref<RegionData>& region : _regions) {
        if (const Ref<LevelData> level = region->FindUniqueIdLevel(id)) return level;
    }
    return nullptr;
}

Ref<RegionData> RegionList::Top() const {
    return LastWhere(_regions, [](const auto& region) { return region->IsUnlocked(); });
}

Ref<RegionData> RegionList::LastRegion() const {
    // Empty regions at the end are skipped.
    const Ref<RegionData> last = LastWhere(_regions, [](const auto& region) { return !region->IsEmpty(); });
    if (!last) throw InvalidOperationError("There is no valid region");
    return last;
}

Ref<RegionData> RegionList::NextToUnlock() const {
    const Ref<RegionData> top = Top();
    const int next = IndexOf(*top) + 1;
    // With the last counted region already unlocked there is no next one, and the top region
    // itself is returned.
    return next < Count() ? _regions[next] : top;
}

Ref<RegionData> RegionList::RegionForTier(int tier) const {
    // Tiers start at 1 and are held within the range: with 5 regions, tier 0 gives index 0, tier 3
    // index 2 and tier 9 index 4. The list must not be empty.
    return _regions.at(std::clamp(tier, 1, Count()) - 1);
}

std::vector<Ref<LevelData>> RegionList::AllLevels() const {
    std::vector<Ref<LevelData>> levels;
    for (const Ref<RegionData>& region : _regions) std::ranges::copy(region->AllLevels(), std::back_inserter(levels));
    return levels;
}

std::vector<Ref<LevelData>> RegionList::AllSpecialLevels() const {
    std::vector<Ref<LevelData>> levels;
    for (const Ref<RegionData>& region : _regions)
        std::ranges::copy(region->SpecialLevels(), std::back_inserter(levels));
    return levels;
}

int RegionList::TotalPlayCount() const {
    int starts = 0;
    for (const Ref<LevelData>& level : AllLevels()) starts += level->NumberOfStarts();
    return starts;
}

void RegionList::SetSelected(const Ref<RegionData>& region) {
    if (!region) throw ArgumentError("Selected region can't be null");
    // A region of another list is refused before the number is compared, so that one whose number happens to match
    // the selection is not taken for it.
    if (!Contains(*region)) throw ArgumentError("Region not on region list");
    if (region == Selected()) return;

    // The old region's level and type are read before the index changes, since the signals below
    // report them as the previous values.
    RegionData& previous = *Selected();
    const Ref<LevelData> previousLevel = previous.SelectedLevel();
    const std::optional<LevelType> previousType = previous.SelectedLevelType();
    _selectedIndex = IndexOf(*region);
    // Subscribers are told in the order region, type, level, with the new index already set. The
    // last two are raised even if the type is the same in both regions.
    SelectedRegionChanged(previous, *region);
    RegionSelectedLevelTypeChanged(*region, previousType, region->SelectedLevelType());
    RegionSelectedLevelChanged(*region, region->SelectedLevelType(), previousLevel, region->SelectedLevel());
}

Ref<LevelData> RegionList::SelectedLevel() const {
    return Selected()->SelectedLevel();
}

void RegionList::SetSelectedLevel(const Ref<LevelData>& level) {
    const bool isInHistory = std::ranges::find(_levelHistory, level) != _levelHistory.end();
    // Must run before the selection changes, as it stores the level being left. With A in the
    // history and B selected, choosing C adds B; choosing A adds nothing, so going back does not
    // lengthen the history.
    if (!isInHistory && CanPushToHistory(SelectedLevel())) _levelHistory.push_back(SelectedLevel());
    // The region comes first, because the next line sets the level on whichever region is
    // selected.
    SetSelected(level->Region());
    Selected()->SetSelectedLevel(level);
}

std::optional<campaign::LevelType> RegionList::SelectedLevelType() const {
    return Selected()->SelectedLevelType();
}

void RegionList::SetSelectedLevelType(std::optional<LevelType> type) {
    Selected()->SetSelectedLevelType(type);
}

campaign::LevelList* RegionList::SelectedLevelList() const {
    return Selected()->SelectedLevelList();
}

void RegionList::SetSelectedLevelList(campaign::LevelList& list) {
    // A list that no region contains gives an empty reference here, which SetSelected turns into
    // an ArgumentError.
    SetSelected(SingleWhere(_regions, [&list](const auto& region) { return region->Contains(list); }, "level list"));
    Selected()->SetSelectedLevelList(list);
}

Ref<LevelData> RegionList::PreviousSelectedLevel(bool pop) {
    // With nothing to go back to, the selected region's default level is the answer, and no entry
    // is removed.
    if (_levelHistory.empty()) return Selected()->GetRegionDefaultLevel();
    const Ref<LevelData> level = _levelHistory.back();
    if (pop) _levelHistory.pop_back();
    return level;
}

// Tournaments and time events are kept out, so going back does not lead to one.
bool RegionList::CanPushToHistory(const Ref<LevelData>& level) {
    return level && !level->IsTournament() && !level->IsTimeEvent();
}

void RegionList::UnlockNextRegion(const RegionData& region) {
    const int next = IndexOf(region) + 1;
    // Does nothing after the last counted region. Unlocking is what selects the region, through
    // the handler set in Follow.
    if (next < Count()) _regions[next]->Unlock();
}

void RegionList::SetupAfterLoad() {
    // Set directly instead of through SetSelected, so loading raises none of this list's selection
    // signals.
    _selectedIndex = IndexOf(*Top());
    // A region that has not chosen a mission yet leaves nothing to go back to, rather than an empty entry that going
    // back would answer with.
    if (const Ref<LevelData> level = SelectedLevel()) _levelHistory.push_back(level);
    for (const Ref<RegionData>& region : _regions) region->SetupAfterLoad();
}

}  // namespace karvex::profile
