#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "base/format.h"
#include "base/json.h"
#include "game/liveevents/seasonal/document_reader.h"

namespace karvex::liveevents::halloween {
struct HeadshotKillStreakConfig;
struct PlayerStatusConfig;
}  // namespace karvex::liveevents::halloween

namespace karvex::liveevents::seasonal {

/// The text of an enemy kind in the match documents.
template <class Kind>
using KindName = std::pair<Kind, std::string_view>;

/// The kind that the text names, the table's first kind for any other text.
template <class Kind, std::size_t N>
constexpr Kind KindFromName(const std::array<KindName<Kind>, N>& names, std::string_view text) {
    for (const auto& [kind, name] : names) {
        if (name == text) return kind;
    }
    return names.front().first;
}

/// The kind's text, the first kind's for a kind the table leaves out. A kind written as another is listed after it.
template <class Kind, std::size_t N>
constexpr std::string_view NameOfKind(const std::array<KindName<Kind>, N>& names, Kind kind) {
    for (const auto& [listed, name] : names) {
        if (listed == kind) return name;
    }
    return names.front().second;
}

/// The headshot streak's thresholds (under `thresholdsKey`) and multipliers; the multipliers must cover the
/// thresholds.
void ReadHeadshotKillStreak(DocumentReader& read, const JsonValue& document, std::string_view thresholdsKey,
                            halloween::HeadshotKillStreakConfig& into);
/// The player's health and headshot multiplier as the server sends them.
void ReadPlayerStatus(DocumentReader& read, const JsonValue& document, halloween::PlayerStatusConfig& into);

/// One record per member of the object `key`, each read by `readKind` and added to the map; `onTwice` hears of a kind
/// that the object names again, whose first record stays.
template <class Map, class ReadKind, class OnTwice>
void ReadKinds(DocumentReader& read, const JsonValue& document, std::string_view key, std::string_view noun, Map& map,
               ReadKind readKind, OnTwice onTwice) {
    const JsonValue kinds = read.Object(document, key, "");
    for (const JsonMember& member : kinds.Members()) {
        if (!member.value.IsObject()) {
            read.FailWith(Format("The {0} \"{1}\" of the match configuration is not an object", noun, member.key));
            continue;
        }
        const auto config = readKind(member.value);
        if (!map.Add(config)) onTwice(config);
    }
}

/// What the player brings to the match's health and damage: the boosted gear rating as health (a player who wears
/// only the default gear has none, and keeps the server's), and the rifle's damage `baseDamage` raised by the applied
/// pattern, for body shots and headshots.
void AdjustPlayerStatus(halloween::PlayerStatusConfig& status, float baseDamage);
/// The same with the player's boosted gear rating and the applied pattern's damage multiplier given.
void AdjustPlayerStatus(halloween::PlayerStatusConfig& status, int boostedGearRating, float baseDamage,
                        float patternMultiplier);
/// The upgraded damage of the player's selected rifle; 0 without one.
float SelectedWeaponDamage();

}  // namespace karvex::liveevents::seasonal
