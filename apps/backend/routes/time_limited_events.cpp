/*
 * Computes when the stages of time-limited events end, and picks the weapon that goes with a
 * switched-on event. Both functions work from the same schedule content and store nothing, so the
 * stage ends follow from the epoch and the world's clock alone.
 */
#include "backend/routes/time_limited_events.h"

#include "backend/world.h"
#include "base/date_time.h"
#include "base/time_span.h"

namespace karvex::backend {

JsonValue TimeLimitedEventClientKey(World& world, const JsonValue& authored) {
    JsonValue key = authored;
    const JsonValue schedule = world.Content("backend/time_limited_events.json");
    if (!key.IsObject() || !schedule.IsObject()) return key;
    const std::optional<DateTime> epoch = DateTime::TryParse(schedule["epoch"].AsString());
    if (!epoch) return key;
    const DateTime now = world.Now();
    JsonValue events = JsonValue::Array();
    for (JsonValue event : key["Events"].Items()) {
        const JsonValue stages = schedule["events"][event["Type"].AsString()];
        double cycleDays = 0;
        for (const JsonValue& days : stages.Items()) cycleDays += days.AsDouble();
        if (cycleDays > 0) {
            const TimeSpan cycle = TimeSpan::FromDays(cycleDays);
            // Whole cycles since the epoch, the fraction dropped: with stages of 3 and 4 days, day
            // 9 gives 1, so the ends fall on days 10 and 14.
            const std::int64_t cycles = (now - *epoch).Ticks() / cycle.Ticks();
            DateTime end = *epoch + TimeSpan(cycles * cycle.Ticks());
            JsonValue subEvents = JsonValue::Array();
            for (const JsonValue& days : stages.Items()) {
                end += TimeSpan::FromDays(days.AsDouble());
                subEvents.Append(JsonValue::Object({{"ExpiresAt", end.ToString("yyyy-MM-dd HH:mm:ss")}}));
            }
            event.Set("SubEvents", subEvents);
        }
        // The loop changes a copy, so each event is gathered anew; one without scheduled stages
        // keeps its authored SubEvents.
        events.Append(event);
    }
    key.Set("Events", events);
    return key;
}

std::string TimeLimitedEventTournamentWeapon(World& world) {
    const JsonValue key = world.clientConfig["TimeLimitedEvent"];
    if (!key["Enabled"].AsBool()) return {};
    const JsonValue schedule = world.Content("backend/time_limited_events.json");
    // The first listed event with a weapon wins; stage dates play no part.
    for (const JsonValue& event : key["Events"].Items()) {
        const std::string weapon = schedule["zivazAruWeapons"][event["Type"].AsString()].AsString();
        if (!weapon.empty()) return weapon;
    }
    return {};
}

}  // namespace karvex::backend
