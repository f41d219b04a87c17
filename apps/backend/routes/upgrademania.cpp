#include "backend/routes/upgrademania.h"

#include "backend/world.h"
#include "base/date_time.h"

namespace karvex::backend {

JsonValue SectionsOnTheClock(World& world, const std::string& userId) {
    JsonValue sections = world.backendConfig;
    const JsonValue section = sections["upgrademania"];
    const JsonValue schedule = world.Content("backend/upgrademania.json")["manias"];
    if (!section.IsObject() || !schedule.IsObject()) return sections;
    const Player* player = userId.empty() ? nullptr : world.FindPlayer(userId);
    const std::int64_t now = world.UnixNow();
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
                const std::int64_t rounds = (now - end) / every + 1;
                start += rounds * every;
                end += rounds * every;
            }
            mania.Set("startDate", DateTime::FromUnixSeconds(start).ToIsoString());
            mania.Set("endDate", DateTime::FromUnixSeconds(end).ToIsoString());
        }
        manias.Append(mania);
    }
    JsonValue onClock = section;
    onClock.Set("manias", manias);
    sections.Set("upgrademania", onClock);
    return sections;
}

}  // namespace karvex::backend
