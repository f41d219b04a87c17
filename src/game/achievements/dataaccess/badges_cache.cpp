/*
 * Holds one state per achievement, signals each change made through the setters, and turns the
 * entries into their saved form and back. The setters all go through Set and the queries through
 * StateOf, while Load fills the list directly. The serializer keeps no state of its own and passes
 * entries on in list order.
 */
#include "game/achievements/dataaccess/badges_cache.h"

#include <algorithm>

#include "framework/core/save/save_value.h"

namespace karvex::achievements {

using core::SaveObject;
using core::SaveValue;

BadgeState BadgesCache::StateOf(AchievementType type) const {
    for (const auto& [each, state] : _cache) {
        if (each == type) return state;
    }
    return BadgeState::None;
}

// The entry is written before the signal goes out, so a listener that queries the cache already
// sees the new state. Setting a new type to Claimed signals None as previous; Equipped after that
// signals Claimed, and a second Equipped signals nothing.
void BadgesCache::Set(AchievementType type, BadgeState state) {
    BadgeState previous = BadgeState::None;
    const auto found =
        std::find_if(_cache.begin(), _cache.end(), [type](const auto& entry) { return entry.first == type; });
    if (found != _cache.end()) {
        if (found->second == state) return;
        previous = found->second;
        found->second = state;
    } else {
        _cache.emplace_back(type, state);
    }
    _badgeStateUpdate(type, previous);
}

SaveValue BadgesCache::Save(const core::SaveDocument&) {
    return _cacheSerializer.Save(_cache);
}

void BadgesCache::Load(const SaveValue& value, const core::SaveDocument&) {
    // Loading replaces all entries and raises no signal.
    _cache.clear();
    // A section that lists a type twice was not written by this cache; its first state is kept.
    for (const auto& [type, state] : _cacheSerializer.Load(value)) {
        // None can mean "not listed yet" here because the serializer drops entries with that
        // state.
        if (StateOf(type) == BadgeState::None) _cache.emplace_back(type, state);
    }
}

SaveObject BadgesCacheSerializer::Save(const std::vector<std::pair<AchievementType, BadgeState>>& badgeStates) {
    SaveObject saved;
    if (badgeStates.empty()) return saved;
    saved.Set(SaveTag::Count, static_cast<int>(badgeStates.size()));
    int index = 0;
    for (const auto& [type, state] : badgeStates) {
        SaveObject element;
        element.Set(SaveTag::Achievement, EnumName(type));
        element.Set(SaveTag::State, EnumName(state));
        saved.Set(EnumName(SaveTag::Element) + std::to_string(index++), std::move(element));
    }
    return saved;
}

std::vector<std::pair<AchievementType, BadgeState>> BadgesCacheSerializer::Load(const SaveValue& value) {
    std::vector<std::pair<AchievementType, BadgeState>> entries;
    if (!value.IsObject()) return entries;
    const SaveObject& saved = value.AsObject();
    // The minimum is taken between doubles, before the cast, so a huge count is cut down before it
    // becomes an int. A count that is no number reads as 0, which also covers the empty form saved
    // without one.
    const SaveValue& count = saved[SaveTag::Count];
    // A section that claims more elements than it holds is read as far as it goes.
    const int size = count.IsNumber() ? static_cast<int>(std::min<double>(count.AsDouble(), saved.Count())) : 0;
    for (int i = 0; i < size; ++i) {
        const SaveValue& element = saved[EnumName(SaveTag::Element) + std::to_string(i)];
        if (!element.IsObject()) continue;
        const SaveValue& type = element.AsObject()[SaveTag::Achievement];
        const SaveValue& state = element.AsObject()[SaveTag::State];
        // A name that is not a string falls back to a default, whereas an unknown string drops the
        // element: one holding just a valid state loads as Rookie with that state.
        const auto parsedType = type.IsString() ? TryParseEnum<AchievementType>(type.AsString())
                                                : std::optional<AchievementType>(AchievementType::Rookie);
        const auto parsedState = state.IsString() ? TryParseEnum<BadgeState>(state.AsString())
                                                  : std::optional<BadgeState>(BadgeState::ClaimAvailable);
        // A name that is no member, or the state that only stands for "no entry", is not some other badge's state.
        if (!parsedType || !parsedState || *parsedState == BadgeState::None) continue;
        entries.emplace_back(*parsedType, *parsedState);
    }
    return entries;
}

}  // namespace karvex::achievements
