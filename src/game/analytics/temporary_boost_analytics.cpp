#include "game/analytics/temporary_boost_analytics.h"

#include <fmt/core.h>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"

namespace karvex::analytics {
namespace {

/// A number that always shows a decimal part, in the shortest text that reads back as the same number of its own
/// width: a single-precision multiplier of 1.1 widened to a double first would be written 1.100000023841858.
template <std::floating_point Number>
std::string Decimal(Number value) {
    std::string text = fmt::format("{}", value);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

std::string Price(std::optional<std::int64_t> price) {
    return price ? std::to_string(*price) : "null";
}

/// A boost as the analytics describe it: a JSON text whose inner objects are texts themselves.
std::string BoostDescription(const gear::TemporaryBoostData& boost) {
    const std::string requirements =
        fmt::format(R"({{"premium":{},"premiumPlus":{},"requiredPatent":{}}})", boost.IsPremium(),
                    boost.IsPremiumPlus(), static_cast<int>(boost.PatentRequired()));
    const auto hard = boost.HardCurrencyCost();
    const auto tokens = boost.PVPCurrencyCost();
    const std::string cost = fmt::format(
        R"({{"gems":{},"gold":{},"tokens":{}}})", Price(hard ? std::optional<std::int64_t>(*hard) : std::nullopt),
        Price(boost.SoftCurrencyCost()), Price(tokens ? std::optional<std::int64_t>(*tokens) : std::nullopt));
    const gear::PvpBonusParams& bonus = boost.BonusParams();
    const std::string boosts = fmt::format(
        R"({{"damageMult":{},"fireRateMult":{},"gearRatingMult":{},"spawnMult":{}}})", Decimal(bonus.damageBonusMult),
        Decimal(bonus.fireRateBonusMult), Decimal(bonus.gearRatingBonusMult), Decimal(bonus.spawnSpeedBonusMult));
    return fmt::format(R"({{"id":{},"title":{},"boostDuration":{},"buyRequirements":{},"cost":{},"boosts":{}}})",
                       JsonValue(boost.UniqueId()).Dump(), JsonValue(boost.Title()).Dump(),
                       Decimal(boost.Duration().TotalSeconds()), JsonValue(requirements).Dump(), JsonValue(cost).Dump(),
                       JsonValue(boosts).Dump());
}

}  // namespace

void TemporaryBoostAnalytics::TemporaryBoostEquipped(const gear::TemporaryBoostData& boost) {
    Parameters parameters;
    const std::vector<Ref<const gear::TemporaryBoostData>> equipped{&boost};
    AddTemporaryBoostToAnalyticsDict(parameters, &equipped);
    Analytics::ToolsAnalytics().LogEvent(EnumName(EventType::TemporaryBoostEquipped), parameters);
}

void TemporaryBoostAnalytics::AddTemporaryBoostToAnalyticsDict(
    Parameters& parameters, const std::vector<Ref<const gear::TemporaryBoostData>>* boosts) {
    // Slot key to boost, in the order that each key first appears; a later boost of a kind takes its key's place.
    std::vector<std::pair<const char*, Ref<const gear::TemporaryBoostData>>> slots;
    const auto put = [&slots](const char* key, Ref<const gear::TemporaryBoostData> boost) {
        for (auto& [slot, held] : slots) {
            if (std::string_view(slot) == key) {
                held = std::move(boost);
                return;
            }
        }
        slots.emplace_back(key, std::move(boost));
    };
    if (!boosts) {
        // Without an application there is no gear manager, so nothing is applied.
        if (!App::IsValid()) return;
        put("decal_used", App::GearManager().CurrentAppliedDecal());
        put("pattern_used", App::GearManager().CurrentAppliedPattern());
    } else {
        for (const Ref<const gear::TemporaryBoostData>& boost : *boosts) {
            // An empty entry is a slot with nothing in it, and describes nothing.
            if (!boost) continue;
            put(boost->ItemCategory == store::ItemCategory::Decal ? "decal_used" : "pattern_used", boost);
        }
    }
    for (const auto& [key, boost] : slots) {
        if (boost) parameters[key] = Value(BoostDescription(*boost));
    }
}

}  // namespace karvex::analytics
