/*
 * Pins calendar arithmetic, parsing, formatting and zone conversion to fixed dates, and does the
 * same for time spans. Many results are compared as text because the text also shows the kind: Z
 * for UTC, an offset for local time and nothing for a time without a zone. The conversion test
 * brings its own zone rule, so it gives the same results on any machine.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "base/errors.h"
#include "support/base/zone_for_test.h"

namespace karvex {
namespace {

TEST(DateTime, FollowsTheCalendar) {
    const DateTime leapDay(2024, 2, 29, 23, 0, 0, DateTimeKind::Utc);
    // Ticks are 100 nanoseconds counted from year 1: 719,162 days of 864,000,000,000 ticks.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(leapDay.DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(leapDay.DayOfYear(), 60);
    // 2025 has no 29 February, so the day falls back to the 28th.
    EXPECT_EQ(leapDay.AddYears(1).ToString("O"), "2025-02-28T23:00:00.0000000Z");
    EXPECT_EQ(DateTime::MaxValue().ToString("O"), "9999-12-31T23:59:59.9999999");
    EXPECT_EQ(DateTime::FromBinary(leapDay.ToBinary()).Kind(), DateTimeKind::Utc);
    // Half a second before the epoch rounds down to -1, not towards zero to 0.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-500).ToUnixSeconds(), -1);
    EXPECT_THROW(DateTime(2023, 2, 29), OutOfRangeError);
    EXPECT_THROW(DateTime::MinValue().AddTicks(-1), OutOfRangeError);
    EXPECT_THROW(leapDay.AddSeconds(1e300), OutOfRangeError);
}

TEST(DateTime, ReadsTheCommonForms) {
    // Decimals past the seventh are cut, not rounded: .123456789 becomes .1234567. An offset is
    // taken off to reach UTC, so 01:00 at +02:30 is 22:30 on the day before.
    const std::pair<const char*, const char*> cases[] = {
        {"2025-01-31", "2025-01-31T00:00:00"},
        {"2025-01-31 13:45", "2025-01-31T13:45:00"},
        {"2025-01-31T13:45:30.123456789Z", "2025-01-31T13:45:30.1234567Z"},
        {"2025-01-01T01:00:00+02:30", "2024-12-31T22:30:00Z"},
        {"1/31/2025 12:05:00 AM", "2025-01-31T00:05:00"},
        {"Fri, 31 Jan 2025 13:45:30 GMT", "2025-01-31T13:45:30Z"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DateTime::Parse(text).ToIsoString(), expected);
    // The last text is well formed, but its offset would put it an hour before year 1.
    for (const char* text : {"", "soon", "2025-13-01", "2025-01-31T25:00", "2025-01-31x", "0001-01-01T00:00+01:00"}) {
        EXPECT_FALSE(DateTime::TryParse(text)) << text;
    }
    EXPECT_EQ(DateTime::TryParseExact("20250131", "yyyyMMdd"), DateTime(2025, 1, 31));
    EXPECT_FALSE(DateTime::TryParseExact("2025-01-31T13:45:30Z", "O"));
}

TEST(DateTime, ConvertsThroughTheDevicesZone) {
    // In a POSIX rule CET-1 means one hour ahead of UTC. Summer time runs from the last Sunday of
    // March to the last Sunday of October.
    const ZoneForTest zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // A time without a kind counts as UTC when converted to local time, and as local when
    // converted to UTC.
    EXPECT_EQ(DateTime(2025, 7, 1, 12).ToLocalTime().ToIsoString(), "2025-07-01T14:00:00+02:00");
    // Half an hour before the clocks change, so the winter offset of one hour still applies.
    EXPECT_EQ(DateTime(2025, 3, 30, 1, 30).ToUniversalTime().ToIsoString(), "2025-03-30T00:30:00Z");
    // Taking the offset off would leave the range, so the result stops at the minimum.
    EXPECT_EQ(DateTime::MinValue().ToUniversalTime(), DateTime::MinValue());
}

TEST(TimeSpan, ReadsWhatItWrites) {
    // The last text is the largest span, 2^63 - 1 ticks.
    for (const char* text : {"00:05:00", "-1.02:03:04.5000000", "10675199.02:48:05.4775807"}) {
        EXPECT_EQ(TimeSpan::Parse(text).ToString(), text);
    }
    for (const char* text : {"", "24:00:00", "1:60", "10675199.23:00:00", "1.5"}) {
        EXPECT_FALSE(TimeSpan::TryParse(text)) << text;
    }
    // The 0.4 milliseconds are dropped, leaving 3725 seconds, which is 1:02:05.
    EXPECT_EQ(TimeSpan::FromSeconds(3725.0004), TimeSpan(1, 2, 5));
    EXPECT_EQ(TimeSpan(1, 2, 5).ToString(R"(h\:mm\:ss)"), "1:02:05");
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), OverflowError);
}

}  // namespace
}  // namespace karvex
