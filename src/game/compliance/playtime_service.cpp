/*
 * Shifts UTC by a fixed offset and tests the hour alone.
 */
#include "game/compliance/playtime_service.h"

#include "base/time_span.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"

namespace karvex::compliance {

namespace {

constexpr int ChinaUtcOffsetHours = 8;
constexpr int CurfewStartHour = 22;
constexpr int CurfewEndHour = 8;

}  // namespace

bool PlaytimeService::IsOnCurfewTime() const {
    const int hour = (App::DateTime().UtcNow() + TimeSpan::FromHours(ChinaUtcOffsetHours)).Hour();
    // The window spans midnight, hence "or": 15:30 UTC is 23:30 there and inside, 00:00 UTC is
    // 08:00 and outside.
    return hour >= CurfewStartHour || hour < CurfewEndHour;
}

}  // namespace karvex::compliance
