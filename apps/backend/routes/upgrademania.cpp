/*
 * Answers the config sections with their dates moved to fit the world's clock. The seasons go
 * first and depend on the clock alone; the manias follow and depend on the age of the player's
 * account too. Both steps take a section out, build its list anew in the same order and set it
 * back.
 */
#include "backend/routes/upgrademania.h"

#include "backend/world.h"
#include "base/date_time.h"

namespace karvex::backend {
namespace {

/// A season that comes back every year, its dates moved by whole years to the round that has not ended yet: the one
/// under way, or else the next.
JsonValue ThisYearsSeason(JsonValue season, DateTime now) {
    const std::optional<DateTime> start = DateTime::TryParse(season["startDate"].AsString());
    const std::optional<DateTime> end = DateTime::TryParse(season["endDate"].AsString());
    // A season that is not yearly, has a date that cannot be parsed or does not end after it
    // starts keeps its dates.
    if (!season["yearly"].AsBool() || !start || !end || *end <= *start) return season;
    // The difference in years is only a first guess, which the loops correct. For a season from
    // 2019-12-20 to 2020-01-10 and a now of 2024-12-25, it is 4, but that round ended in January
    // 2024, so 5 is used: 2024-12-20 to 2025-01-10.
    int years = now.Year() - end->Year();
    while (end->AddYears(years) < now) ++years;
    while (end->AddYears(years - 1) >= now) --years;
    season.Set("startDate", start->AddYears(years).ToIsoString());
    season.Set("endDate", end->AddYears(years).ToIsoString());
    return season;
}

void PutSeasonsOnTheClock(JsonValue& sections, DateTime now) {
    JsonValue config = sections["temporaryBoostsConfig"];
    if (!config.IsObject()) return;
    for (const char* list : {"seasonalPatterns", "seasonalDecals"}) {
        if (!config[list].IsArray()) continue;
        JsonValue seasons = JsonValue::Array();
        for (const JsonValue& season : config[list].Items()) seasons.Append(ThisYearsSeason(season, now));
        config.Set(list, seasons);
    }
    sections.Set("temporaryBoostsConfig", config);
}

}  // namespace

JsonValue SectionsOnTheClock(World& world, const std::string& userId) {
    JsonValue sections = world.backendConfig;
    PutSeasonsOnTheClock(sections, DateTime::FromUnixSeconds(world.UnixNow()));
    const JsonValue section = sections["upgrademania"];
    const JsonValue schedule = world.Content("backend/upgrademania.json")["manias"];
    // The seasons have already been moved when this returns early.
    if (!section.IsObject() || !schedule.IsObject()) return sections;
    const Player* player = userId.empty() ? nullptr : world.FindPlayer(userId);
    const std::int64_t now = world.UnixNow();
    // Without a known player the offsets count from now.
    const std::int64_t origin = player ? player->info.createdAt : now;
    JsonValue manias = JsonValue::Array();
    for (JsonValue mania : section["manias"].Items()) {
        const JsonValue times = schedule[mania["id"].AsString()];
        if (times.IsObject()) {
            const std::int64_t every = times["repeatEvery"].AsInt64();
            std::int64_t start = origin + times["startOffset"].AsInt64();
            std::int64_t end = origin + times["endOffset"].AsInt64();
            // A repeating mania gives its latest round that has not ended.
            if (every > 0 && end < now) {
                // With end 100, every 50 and now 230, this is 130 / 50 + 1 = 3: end becomes 250
                // and start moves by the same 150, so the round keeps its length.
                const std::int64_t rounds = (now - end) / every + 1;
                start += rounds * every;
                end += rounds * every;
            }
            mania.Set("startDate", DateTime::FromUnixSeconds(start).ToIsoString());
            mania.Set("endDate", DateTime::FromUnixSeconds(end).ToIsoString());
        }
        // A mania without a schedule is kept too, with its own dates.
        manias.Append(mania);
    }
    JsonValue onClock = section;
    onClock.Set("manias", manias);
    sections.Set("upgrademania", onClock);
    return sections;
}

}  // namespace karvex::backend
