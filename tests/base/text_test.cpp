/*
 * Checks the text helpers: number and date formatting, cultures, placeholders, number parsing and
 * rounding, and Unicode-aware string functions. Most cases are literal pairs of input and expected
 * text, chosen at the edges where rounding, sign, width or encoding changes. Formatting and
 * parsing take an optional culture, and the same value is tried under several.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/format.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace karvex {
namespace {

TEST(Format, WritesNumbers) {
    // An empty format means the default form. Halves round away from zero (2.5 gives 3), and a
    // result that rounds to zero loses its minus sign. 1.005F is stored slightly below 1.005 and
    // still gives 1.01, so rounding follows the decimal digits. A comma before the point divides
    // by a thousand: 1500 becomes 1.5 and then "1.5k". Sections split by semicolons serve
    // positive, negative and zero values in that order.
    const struct {
        FormatArgument value;
        const char* format;
        const char* expected;
    } cases[] = {
        {1234567, "N0", "1,234,567"},
        {-999.5, "n0", "-1,000"},
        {-0.4, "N0", "0"},
        {2.5, "F0", "3"},
        {1.005F, "F2", "1.01"},
        {0.006, "F2", "0.01"},
        {0.0006, "F2", "0.00"},
        {-7, "D3", "-007"},
        {10, "X02", "0A"},
        {-1, "x", "ffffffff"},
        {0.1234, "P1", "12.3 %"},
        {12345.678, "E2", "1.23E+004"},
        {std::numeric_limits<std::int64_t>::min(), "", "-9223372036854775808"},
        {1000, "", "1000"},
        {1 / 3.0F, "", "0.3333333"},
        {0.1 + 0.2, "", "0.3"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {12345678.0F, "", "1.234568E+07"},
        {0.0001, "", "0.0001"},
        {0.00001, "", "1E-05"},
        {std::nan(""), "N0", "NaN"},
        {0.5, "0.00", "0.50"},
        {0.5, "#.##", ".5"},
        {2.0, "0.##", "2"},
        {7, "00", "07"},
        {0.0512, "00.00%", "05.12%"},
        {1234567.89, "#,##0.0", "1,234,567.9"},
        {1500, "0,.0'k'", "1.5k"},
        {123456, "00-00", "1234-56"},
        {-5, "+#;-#;+0", "-5"},
        {0.2, "+#;-#;+0", "+0"},
        {15, R"(-#\%;+#\%;'')", "-15%"},
        {0, R"(-#\%;+#\%;'')", ""},
        {true, "", "True"},
        {DayOfWeek::Friday, "", "Friday"},
        {DayOfWeek::Friday, "D", "5"},
    };
    for (const auto& [value, format, expected] : cases) EXPECT_EQ(ToText(value, format), expected) << format;
}

TEST(Format, FollowsTheCulture) {
    EXPECT_EQ(Format(Culture::Get("de-DE"), "{0:N2} {1}", 1234.5, 0.5F), "1.234,50 0,5");
    EXPECT_EQ(Format(Culture::Get("en-US"), "{0:P1} {1}", 0.25, DateTime(2025, 1, 2, 15, 4, 5)),
              "25.0% 1/2/2025 3:04:05 PM");
    // French groups digits with a no-break space, so a plain space in the expected text would not
    // match.
    EXPECT_EQ(ToText(12345, "N0", Culture::Get("fr")), "12\u00A0345");
    EXPECT_EQ(ToText(12345, "N0", Culture::Get("ar")), "12,345");
    EXPECT_EQ(Culture::Find("no-such"), Culture::Find("no_such"));
    EXPECT_EQ(Culture::Find("qq-QQ"), nullptr);
}

TEST(Format, FillsPlacesAndRefusesMalformedOnes) {
    // Doubled braces give single ones. Width 3 pads on the left, "  7", and width -3 on the right,
    // applied after the D2 format: "07 ".
    EXPECT_EQ(Format("{{ {1} }}{0,3}|{0,-3:D2}|", 7, "x"), "{ x }  7|07 |");
    // With one argument, "{1}" points past the end; the others are unclosed, unopened, not
    // numbered or ask for an unknown format.
    for (const char* format : {"{1}", "{", "}", "{a}", "{0", "{0:Q}"}) {
        EXPECT_THROW(Format(format, 1), FormatError) << format;
    }
}

TEST(Numbers, RoundToEvenAndSaturate) {
    // Halves go to the even neighbour here, unlike in Format, where 2.5 gives 3.
    EXPECT_EQ(RoundToInt(2.5), 2);
    EXPECT_EQ(RoundToInt(-3.5), -4);
    EXPECT_EQ(TruncateToInt(3e9), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncateToInt64(-INFINITY), std::numeric_limits<std::int64_t>::min());
    // NaN has no nearest integer and becomes 0, while values out of range stop at the limits.
    EXPECT_EQ(FloorToInt(NAN), 0);
    EXPECT_EQ(WrappingAdd(std::numeric_limits<int>::max(), 1), std::numeric_limits<int>::min());
}

TEST(Numbers, ParseOnlyWholeTexts) {
    EXPECT_EQ(TryParseInt(" +12\n"), 12);
    // The last text is one more than the largest int; it is refused, not saturated.
    for (const char* text : {"", "1.5", "1x", "+-1", "2147483648"}) EXPECT_EQ(TryParseInt(text), std::nullopt) << text;
    EXPECT_EQ(TryParseDouble("1,234.5"), 1234.5);
    EXPECT_EQ(TryParseDouble("1.234,5", Culture::Get("de")), 1234.5);
    EXPECT_EQ(TryParseDouble("1.2.3"), std::nullopt);
}

TEST(Strings, SplitTrimAndChangeCaseByUnicodeRules) {
    EXPECT_THAT(Split("a::b::", "::"), testing::ElementsAre("a", "b", ""));
    EXPECT_EQ(Trim("\u00A0 é \u3000"), "é");
    EXPECT_EQ(ToUpper("istanbul é", Culture::Get("tr")), "İSTANBUL É");
    EXPECT_EQ(ToTitleCase("élan VITAL"), "Élan Vital");
    EXPECT_TRUE(EqualsIgnoreCase("ÉCU", "écu"));
    EXPECT_LT(CompareText("a", "B"), 0);
    // The length counts characters, not bytes: each of these takes three bytes in UTF-8.
    EXPECT_EQ(Truncate("万亿兆", 2), "万亿");
    EXPECT_EQ(ToUtf32("a\xFF"), U"a\uFFFD");
}

TEST(Strings, EncodeOneCodePointAsWholeTextsDo) {
    // The values sit on both sides of each change in encoded length (0x7F and 0x80, 0x7FF and
    // 0x800, 0xFFFF and 0x10000), and include surrogates and a value past the last code point, for
    // which both overloads must also agree.
    for (const char32_t code : {0x41U, 0x7FU, 0x80U, 0xE9U, 0x7FFU, 0x800U, 0x20ACU, 0xD800U, 0xDFFFU, 0xFFFFU,
                                0x10000U, 0x1F600U, 0x10FFFFU, 0x110000U}) {
        EXPECT_EQ(ToUtf8(code), ToUtf8(std::u32string_view(&code, 1))) << static_cast<uint32_t>(code);
    }
    EXPECT_TRUE(IsBlank(" \t\r\n\u00A0\u3000"));
    EXPECT_FALSE(IsBlank("  \u3000x"));
    EXPECT_EQ(Trim("\v a\f\u0085"), "a");
}

}  // namespace
}  // namespace karvex
