#pragma once

#include <ranges>
#include <string_view>
#include <vector>

#include "game/campaign/model/level_data.h"

namespace karvex::campaign {

/// The missions of one kind in one city, in order, with the one that the player has selected. The city names it
/// `RegionData::LevelList`; it is declared on its own so that the code that walks a list can declare it ahead or
/// include it without the city's header, which a class nested in the city would not allow.
class LevelList : public Tracked {
public:
    using Levels = std::vector<Ref<LevelData>>;

    /// Gives each level its number, its city and its scenery. The list keeps its kind, by which the city finds it
    /// among its five; the city's set-up then gives the levels that kind, since a level asset does not store it: the
    /// list the city puts it in is what makes it a primary mission, a spec op or a repetition.
    LevelList(RegionData& region, LevelType type, Levels levels);

    Signal<LevelData&> LevelCompleted;
    Signal<LevelData&> LevelWillWin;
    Signal<LevelData&> LevelWon;
    Signal<LevelData&> LevelFailed;
    /// Previous, current.
    Signal<Ref<LevelData>, Ref<LevelData>> SelectedChanged;

    RegionData& Region() const { return _region; }
    LevelType Type() const { return _type; }

    int Count() const { return static_cast<int>(_levels.size()); }
    LevelData& operator[](int index) const { return *_levels.at(index); }
    auto begin() const { return _levels.begin(); }
    auto end() const { return _levels.end(); }
    /// -1 when it is not in the list.
    int IndexOf(const LevelData* level) const;
    bool Contains(const LevelData* level) const { return IndexOf(level) >= 0; }
    /// The level of that unique id, or null. Designer data never has two in one list; a lookup that finds two fails.
    Ref<LevelData> operator[](std::string_view uniqueId) const;

    Ref<LevelData> Selected() const { return _selected; }
    void SetSelected(const Ref<LevelData>& level);

    /// The furthest level that can be played; empty only for an empty list.
    Ref<LevelData> Top() const;
    // The walks below are lazy: each reads the levels' completion as it is walked.
    /// Playable, but not completed.
    auto Unlocked() const {
        return std::views::iota(0, Count()) | std::views::filter([this](int number) {
                   return !IsLevelComplete(number) && (number == 0 || IsLevelComplete(number - 1));
               }) |
               std::views::transform([this](int number) { return _levels[number]; });
    }
    auto Completed() const {
        return _levels | std::views::filter([](const Ref<LevelData>& level) { return level->IsCompleted(); });
    }
    /// The first level, then every later one that is completed or whose predecessor is.
    auto UnlockedAndCompleted() const {
        return std::views::iota(0, Count()) | std::views::filter([this](int number) {
                   return number == 0 || IsLevelComplete(number) || IsLevelComplete(number - 1);
               }) |
               std::views::transform([this](int number) { return _levels[number]; });
    }
    bool IsAllCompleted() const;
    bool IsLevelComplete(int number) const;
    /// The share of its levels completed, from 0 to 1, that the city's completion rates are made of; 0 for an empty
    /// list rather than a division by nothing.
    float CompletionRate() const;

private:
    void OnWon(LevelData& level);

    Ref<LevelData> _selected;
    RegionData& _region;
    LevelType _type;
    Levels _levels;
};

}  // namespace karvex::campaign
