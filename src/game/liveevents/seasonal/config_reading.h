#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fields.h"
#include "base/format.h"
#include "base/json.h"
#include "game/liveevents/seasonal/match_config.h"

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

/// Reads a match configuration document into the mode's payload record; none, with the reason in `error`, when the
/// document is no object, lacks one of the objects and arrays that the record requires, or holds a member of another
/// kind than the record's (a record where a number belongs).
template <class Payload>
std::optional<Payload> ReadPayload(const JsonValue& document, std::string& error) {
    if (!document.IsObject()) {
        error = "The match configuration is not an object";
        return std::nullopt;
    }
    Payload payload;
    FieldContext context;
    FieldTypeOf<Payload>().ReadOrReport(&payload, document, context);
    for (const FieldIssue& issue : context.issues) {
        if (issue.kind == FieldIssue::Kind::MissingRequired) {
            error = Format("The match configuration lacks \"{0}\"", issue.path);
            return std::nullopt;
        }
        if (issue.kind == FieldIssue::Kind::WrongType) {
            error = Format("The match configuration's \"{0}\" is not of its kind", issue.path);
            return std::nullopt;
        }
    }
    return payload;
}

/// The player's health and headshot multiplier as the document gives them; the two damage fields stay 0 until the
/// mode's getter fills them.
void CopyPlayerStatus(const PlayerStatusConfigPayload& payload, halloween::PlayerStatusConfig& into);

/// The headshot streak's thresholds and multipliers as the document gives them; false when the multipliers do not
/// cover the thresholds.
bool CopyHeadshotKillStreak(const std::vector<int>& thresholds, const std::vector<float>& multipliers,
                            halloween::HeadshotKillStreakConfig& into);

/// One record per member of the document's kinds, each converted by `convert` and added to the map; `onTwice` hears
/// of a kind that the document names again, whose first record stays.
template <class Map, class Records, class Convert, class OnTwice>
void ConvertKinds(const Records& records, Map& map, Convert convert, OnTwice onTwice) {
    for (const auto& [name, record] : records) {
        const auto config = convert(record);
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
