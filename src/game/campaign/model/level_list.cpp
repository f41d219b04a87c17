/*
 * Ties the levels of one city list together: the constructor links them to their region and
 * forwards their signals as the list's own. A win goes through OnWon(), which passes it on and may
 * then move the selection to Top(). Unlocking is not stored but worked out from the completion of
 * neighbouring levels at each query.
 */
#include "game/campaign/model/level_list.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "game/campaign/model/region_data.h"

namespace karvex::campaign {

LevelList::LevelList(RegionData& region, LevelType type, Levels levels)
    : _region(region), _type(type), _levels(std::move(levels)) {
    const Ref<RegionData> owner = &region;
    for (int number = 0; number < Count(); ++number) {
        const Ref<LevelData>& level = _levels[number];
        level->NumberProvider = [number](const LevelData&) { return number; };
        level->RegionProvider = [owner](const LevelData&) { return owner; };
        level->SceneryProvider = [owner](const LevelData&) { return owner->Scenery(); };
        level->Completed.Subscribe(this, [this, level] { LevelCompleted(*level); });
        level->WillWin.Subscribe(this, [this, level] { LevelWillWin(*level); });
        level->Won.Subscribe(this, [this, level] { OnWon(*level); });
        level->Failed.Subscribe(this, [this, level] { LevelFailed(*level); });
    }
    // Assigned directly, so the initial selection raises no SelectedChanged.
    if (!_levels.empty()) _selected = _levels.front();
}

// Listeners of LevelWon run first and still see the old selection. Top() reads completion
// afterwards, so the selection moves on only if the win has been recorded by then.
void LevelList::OnWon(LevelData& level) {
    LevelWon(level);
    if (!level.IsRepetition() && !level.IsTournament() && !level.IsTimeEvent()) SetSelected(Top());
}

int LevelList::IndexOf(const LevelData* level) const {
    const auto found = std::ranges::find(_levels, level, &Ref<LevelData>::Get);
    return found == _levels.end() ? -1 : static_cast<int>(found - _levels.begin());
}

Ref<LevelData> LevelList::operator[](std::string_view uniqueId) const {
    const auto isIt = [&](const auto& level) { return level->UniqueId() == uniqueId; };
    const auto found = std::ranges::find_if(_levels, isIt);
    if (found == _levels.end()) return nullptr;
    if (std::find_if(std::next(found), _levels.end(), isIt) != _levels.end()) {
        throw InvalidOperationError("Two levels of the list have the unique id " + std::string(uniqueId));
    }
    return *found;
}

void LevelList::SetSelected(const Ref<LevelData>& level) {
    if (level == _selected) return;
    // Null is not in the list either, so a selection cannot be cleared this way.
    if (!Contains(level)) throw ArgumentError("Selected level doesn't belong to list");
    // The new level is stored before the signal, so listeners that ask Selected() already get it.
    const Ref<LevelData> previous = std::exchange(_selected, level);
    SelectedChanged(previous, _selected);
}

// Looks from the end for an open level right after a completed one. With levels 0 and 2 of five
// completed, it returns level 3, not the gap at 1. The first level is the fallback when none is
// completed.
Ref<LevelData> LevelList::Top() const {
    if (_levels.empty()) return nullptr;
    if (_levels.back()->IsCompleted()) return _levels.back();
    // The last of the unlocked levels, found without gathering them: the bundles ask every few seconds.
    for (int number = Count() - 1; number > 0; --number) {
        if (!IsLevelComplete(number) && IsLevelComplete(number - 1)) return _levels[number];
    }
    return _levels.front();
}

bool LevelList::IsAllCompleted() const {
    // True for an empty list, whereas CompletionRate() gives 0 there.
    return std::ranges::all_of(_levels, [](const auto& level) { return level->IsCompleted(); });
}

bool LevelList::IsLevelComplete(int number) const {
    // A level outside any list has the number -1: asking for it answers false rather than reading before the list.
    return number >= 0 && number < Count() && _levels[number]->IsCompleted();
}

float LevelList::CompletionRate() const {
    return static_cast<float>(std::ranges::distance(Completed())) / static_cast<float>(std::max(Count(), 1));
}

}  // namespace karvex::campaign
