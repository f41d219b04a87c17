/*
 * Pins down the exact results of the core helpers: number and time formatting, parsing,
 * collections, random draws, loose JSON, enumerations and address look-up. Most cases are plain
 * tables of input and expected output, walked by one loop that names the failing input. Lazy
 * sequences are turned into vectors by one helper before they are compared, while counters
 * captured by lambdas show when and how often a callback runs. The helpers read shared state such
 * as the current culture, the device settings and the translator, so a test must set these before
 * it calls them. Tests that change the culture put the earlier one back at their end.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <any>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "framework/core/app/game_language.h"
#include "framework/core/app/region.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/app/version.h"
#include "framework/core/random/random_generator.h"
#include "framework/core/utils/address_helper.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/collection_utils.h"
#include "framework/core/utils/color_utils.h"
#include "framework/core/utils/containers.h"
#include "framework/core/utils/enum_utils.h"
#include "framework/core/utils/enumeration.h"
#include "framework/core/utils/field_presentation.h"
#include "framework/core/utils/hash_utils.h"
#include "framework/core/utils/json_helper.h"
#include "framework/core/utils/kelvarin_helpers.h"
#include "framework/core/utils/number_utils.h"
#include "framework/core/utils/preference_utils.h"
#include "framework/core/utils/reflection_utils.h"
#include "framework/core/utils/sequences.h"
#include "framework/core/utils/text_utils.h"
#include "framework/core/utils/time_utils.h"
#include "support/engine/engine_test.h"

namespace karvex::core {
namespace {

using namespace KarvexUtils;
using namespace DictionaryFetchExtension;
using DictionaryExtensions::DictionariesAreEqual;
using testing::ElementsAre;

/// The elements of a lazy sequence, walked once.
template <class Range>
auto Listed(Range&& range) {
    // The element type is stripped of const and reference, so the vector owns copies. They stay
    // valid when the range was a temporary, as it is in most calls here.
    std::vector<std::remove_cvref_t<std::ranges::range_value_t<Range>>> list;
    // One pass and no more: the tests that count predicate calls rely on each element being read a
    // single time.
    for (auto&& element : range) list.push_back(element);
    return list;
}

using BigNumbers = EngineTest;

// Amounts under a million and negative ones are written out in full with group separators, so
// -5,000,000 is not shortened to millions.
TEST_F(BigNumbers, TakeWesternSuffixes) {
    // The translator supplies the number formats: whole grouped digits for the one key, and at
    // most two decimals for every other key.
    GameLanguage::SetTranslator([](std::string_view key) { return key == "BigNumberFormat" ? "{0:N0}" : "{0:0.##}"; });
    // The suffix is chosen before rounding. 999,999,999 is still in the millions, 999.999999M, and
    // two decimals turn that into 1000M rather than 1B.
    const std::pair<std::int64_t, const char*> cases[] = {
        {-5'000'000, "-5,000,000"}, {999'999, "999,999"},   {1'500'000, "1.5M"},
        {1'000'000'000, "1B"},      {999'999'999, "1000M"}, {std::numeric_limits<std::int64_t>::max(), "9.22Qi"}};
    const BigNumberFormatter formatter;
    for (const auto& [amount, text] : cases) EXPECT_EQ(formatter.OcidentalFormat(amount), text);
}

// A million is where the units begin: 999,999 stays in plain digits without separators. The units
// stand for ten thousand, a hundred million, a million million and ten thousand million million,
// and six significant digits are kept at most.
TEST_F(BigNumbers, TakeChineseUnitsInChina) {
    Settings::Override("device", R"({"locale": "en-CN"})");
    // 1,234,565 is 123.4565 of the first unit. Six digits leave a tie, which goes to the even
    // digit: 123.456, not 123.457.
    const std::pair<std::int64_t, const char*> cases[] = {{999'999, "999999"},
                                                          {1'234'565, "123.456万"},
                                                          {12'345'678, "1234.57万"},
                                                          {123'456'789, "1.23457亿"},
                                                          {1'234'567'890, "12.3457亿"},
                                                          {1'234'567'890'123, "1.23457兆"},
                                                          {12'345'678'901'234'567, "1.23457京"},
                                                          {1'234'567'890'123'456'789, "123.457京"}};
    for (const auto& [amount, text] : cases) {
        // The free function and the formatter have to agree when the device counts as Chinese.
        EXPECT_EQ(FormattedString(amount), text);
        EXPECT_EQ(BigNumberFormatter().Format(amount), text);
    }
}

// Either a script subtag or the region CN is enough, so English in China counts, while a bare "zh"
// with neither does not.
TEST_F(BigNumbers, CountTheDeviceAsChineseByItsScriptOrRegion) {
    const std::pair<const char*, bool> cases[] = {
        {"zh-Hans-US", true}, {"zh-Hant", true}, {"en-CN", true}, {"zh", false}, {"en-US", false}};
    for (const auto& [locale, isChina] : cases) {
        // Doubled braces are how fmt writes a literal brace, so only the inner pair is replaced by
        // the locale.
        Settings::Override("device", fmt::format(R"({{"locale": "{}"}})", locale));
        Region::UpdateInfo();
        EXPECT_EQ(RuntimeInfo::IsChina(), isChina) << locale;
        // Compliance is a separate question: none of these locales turns it on, not even those
        // that count as China.
        EXPECT_FALSE(RuntimeInfo::IsChineseCompliant()) << locale;
    }
}

// Rounding keeps four to six leading digits and fills the rest with naughts, so the value matches
// what the player is shown.
TEST_F(BigNumbers, RoundToTheDigitsThatAreShown) {
    // Ties go to the even neighbour: 1,234.5 thousand falls to 1,234 while 1,235.5 thousand rises
    // to 1,236.
    EXPECT_EQ(RoundToSix(1'234'500), 1'234'000);
    EXPECT_EQ(RoundToSix(1'235'500), 1'236'000);
    EXPECT_EQ(RoundToSix(1'234'567'890), 1'234'570'000);
    // The ceiling works on the shown digits too: 1,234.001 thousand becomes 1,235 thousand. Below
    // a million it works on whole units, so 999,999.2 gives 1,000,000.
    EXPECT_EQ(CeilingToSix(1'234'001), 1'235'000);
    EXPECT_EQ(CeilingToSix(999'999.2), 1'000'000);
    // The two parts multiply back to the amount: 1,000.001 times 1,000 is 1,000,001.
    const ScaledNumber scaled = GetFourToSixDigitsNumber(1'000'001);
    EXPECT_DOUBLE_EQ(scaled.result, 1'000.001);
    EXPECT_EQ(scaled.multiplier, 1'000);
    // Too large for any amount, and neither hangs nor passes for one.
    EXPECT_EQ(RoundToSix(std::numeric_limits<double>::infinity()), std::numeric_limits<std::int64_t>::min());
}

// Fixed seeds must lead to fixed numbers, so any change to the seeding or to the order of draws
// shows up here.
TEST(RandomGenerator, GivesTheSameDrawsEverywhere) {
    RandomGenerator random(1);
    // An empty span returns its bound without using up a draw. The seed check below depends on
    // this: after the one call to Value the state has moved a single step.
    EXPECT_EQ(random.Range(5, 5), 5);
    RandomGenerator::XorShift state(1);
    EXPECT_EQ(state.Get(), 3'690'984'874U);
    random.Value();
    EXPECT_EQ(random.Seed(), 1'812'433'254);
    // The four words the state starts with for seed 0. Each draw shifts them along by one, so
    // reading the seed and then drawing brings them out in order.
    const std::uint32_t zero[] = {0, 1, 1'812'433'254, 1'900'727'103};
    RandomGenerator::XorShift fromZero(0);
    for (std::uint32_t word : zero) {
        EXPECT_EQ(fromZero.GetSeed(), word);
        fromZero.Get();
    }
    EXPECT_EQ(RandomGenerator::XorShift::GetByteFromInt(0xFF8000), 0xFF);
    // The signed float is the same draw as Value stretched from 0..1 to -1..1.
    EXPECT_FLOAT_EQ(RandomGenerator::XorShift(1).GetSignedFloat(), RandomGenerator(1).Value() * 2 - 1);
    // The first draw for seed 1 is 3,690,984,874, whose remainder by 10 is 4. Ascending bounds add
    // it to the first, 0 + 4, and descending bounds subtract it, 10 - 4 = 6.
    EXPECT_EQ(RandomGenerator(1).Range(0, 10), 4);
    EXPECT_EQ(RandomGenerator(1).Range(10, 0), 6);
    // That first draw's low 23 bits are 8,385,962.
    EXPECT_FLOAT_EQ(RandomGenerator(1).Range(2.0F, 3.0F), 3 - 8'385'962.0F / 8'388'607);
    RandomGenerator fresh(1);
    // Nothing to choose from gives the default value instead of an error.
    EXPECT_EQ(RandomUtils::Sample(std::vector<int>(), fresh), 0);
    // The first draw modulo 5 is 4, which picks the last of the five elements.
    EXPECT_EQ(RandomUtils::Sample(std::vector{7, 8, 9, 10, 11}, fresh), 11);
}

// Covers times before 1970 as well as after, since truncating and flooring differ only for
// negative numbers.
TEST(KarvexUtils, ConvertsTimes) {
    const DateTime before = FromUnix(-1.9);
    // Whole seconds are cut towards zero, so -1.9 becomes -1 and not -2, while the millisecond
    // form keeps the full -1900.
    EXPECT_EQ(ToUnixSeconds(before), -1);
    EXPECT_EQ(ToUnix(before), -1900);
    EXPECT_EQ(ToDateTime(Serialize(before)).Kind(), DateTimeKind::Utc);
    // A date without a time is not accepted here, whereas DateTimeParse below answers unreadable
    // text with a fixed date instead of throwing.
    EXPECT_THROW(ToDateTime("2025-01-31"), FormatError);
    EXPECT_EQ(DateTimeParse("?"), DateTime(274, 10, 17));
    // Parts left out of the JSON count as zero, and 90 minutes carry over into one hour and thirty
    // minutes.
    EXPECT_EQ(TimeSpan(FromJsonText<TimeSpanWrapper>(R"({"_minutes": 90})")), TimeSpan(1, 30, 0));
    const DateTime noon(2021, 3, 4, 12, 0, 0, DateTimeKind::Utc);
    // The wrapper stores the parts down to the millisecond but no kind, so the expected value is
    // marked unspecified although the source was UTC.
    EXPECT_EQ(DateTimeWrapper(noon.AddMilliseconds(250)).ToDateTime(),
              noon.AddMilliseconds(250).WithKind(DateTimeKind::Unspecified));
    // Each text breaks a single limit: month 13, the 31st of April, and millisecond 1000 where 999
    // is the highest.
    for (const char* parts :
         {R"({"_year": 2021, "_month": 13, "_day": 1})", R"({"_year": 2021, "_month": 4, "_day": 31})",
          R"({"_year": 2021, "_month": 4, "_day": 1, "_millisecond": 1000})"}) {
        EXPECT_THROW(FromJsonText<DateTimeWrapper>(parts).ToDateTime(), ArgumentError) << parts;
    }
    // Fractions are dropped, so 59.9 shows 59. From 60 seconds on the form is minutes and seconds,
    // and minutes go on past 59: an hour is 60:00.
    const std::pair<float, const char*> timers[] = {{59.9F, "59"},   {60, "1:00"}, {3599, "59:59"},
                                                    {3600, "60:00"}, {-5, "-5"},   {-65, "-5"}};
    for (const auto& [seconds, text] : timers) EXPECT_EQ(ConvertToTimer(seconds), text);

    EXPECT_EQ(ToUnixMilliseconds(before), -1900);
    EXPECT_EQ(ToUnixMilliseconds(FromUnix(1.9)), 1900);
    EXPECT_EQ(UnixToDateTime(90), FromUnix(90));
    // One day and 61 seconds after the epoch is 2 January at 00:01:01.
    EXPECT_EQ(DateTimeExtensions::FromEpoch(86'400 + 61), DateTime(1970, 1, 2, 0, 1, 1, DateTimeKind::Utc));
    EXPECT_EQ(DateTimeExtensions::FromEpoch(86'400 + 61).Kind(), DateTimeKind::Utc);
    // Only the date is kept and the new kind is stamped on it without a zone shift, so 23:30 local
    // time cannot slip into the next day.
    EXPECT_EQ(DateTimeTruncateDay(DateTime(2020, 5, 6, 23, 30, 0, DateTimeKind::Local), DateTimeKind::Utc),
              DateTime(2020, 5, 6, 0, 0, 0, DateTimeKind::Utc));
    // A tick is 100 nanoseconds, so a day is 86,400 seconds times 10,000,000.
    EXPECT_EQ(Day(2).Ticks(), 2 * 864'000'000'000LL);
    EXPECT_EQ(Days(-1), TimeSpan(-1, 0, 0, 0));
    EXPECT_EQ(Second(90), TimeSpan(0, 1, 30));
    TimeSpanWrapper wrapper;
    wrapper.SetFromTimeSpan(TimeSpan::FromHours(49));
    // 49 hours split into 2 days and 1 hour. The comparison is on text, so the order of the fields
    // counts as well.
    EXPECT_EQ(ToJsonText(wrapper), R"({"_days":2,"_hours":1,"_minutes":0,"_seconds":0,"_milliseconds":0})");
}

using PreferenceHelpers = EngineTest;

// Checks the stored form beside the value read back, because preferences saved earlier must stay
// readable.
TEST_F(PreferenceHelpers, ReadTheStoredForms) {
    Preferences::SetInt("two", 2);
    Preferences::SetInt("below", -1);
    // An integer above zero reads as true and a negative one as false. Each default is the
    // opposite of the answer, so the stored value must be what decides.
    EXPECT_TRUE(PlayerPrefsGetBool("two", false));
    EXPECT_FALSE(PlayerPrefsGetBool("below", true));
    EXPECT_TRUE(PlayerPrefsGetBool("missing", true));
    // The long goes in as decimal text. 2 to the power of 40 is beyond a 32-bit integer, so a
    // detour through one would lose it.
    PlayerPrefsSetLong("long", 1LL << 40);
    EXPECT_EQ(Preferences::GetString("long"), "1099511627776");
    EXPECT_EQ(PlayerPrefsGetLong("long", 0), 1LL << 40);
    Preferences::SetString("bad", "1.5");
    // The default covers a missing key only; text that is present but not a whole number is an
    // error.
    EXPECT_THROW(PlayerPrefsGetLong("bad", 0), FormatError);
    const DateTime when(2021, 3, 4, 5, 6, 7, DateTimeKind::Utc);
    PlayerPrefsSetDate("date", when);
    // Seven fraction digits and the closing Z keep the full tick precision and the UTC kind in the
    // text.
    EXPECT_EQ(Preferences::GetString("date"), "2021-03-04T05:06:07.0000000Z");
    EXPECT_EQ(PlayerPrefsGetDate("date", {}), when);
    EXPECT_EQ(PlayerPrefsGetDate("missing", when), when);
}

// Sets the lenient readers beside the strict ones: some cut a fraction off, others refuse it and
// return the default.
TEST(KarvexUtils, ReadsAndRoundsNumbers) {
    EXPECT_EQ(ParseCurrencyNumber("R$ 4,99"), 4.99);
    // The culture is kept here and set again below. EXPECT checks do not leave the test when they
    // fail, so the restoring call is still reached.
    const Culture& culture = Culture::Current();
    Culture::SetCurrent(Culture::Get("de-DE"));
    EXPECT_EQ(ParseCurrencyNumber("€4,99"), 4.99);
    // A lone point or comma counts as the decimal mark in either culture, so the German setting
    // does not turn 4.99 into 499.
    EXPECT_EQ(ParseCurrencyNumber("€4.99"), 4.99);
    Culture::SetCurrent(culture);
    // Refused are text without a number, a number with both separators, and a currency written
    // after the amount.
    for (const char* text : {"free", "1,234.56", "4.99 EUR"}) EXPECT_FALSE(ParseCurrencyNumber(text)) << text;
    EXPECT_EQ(ToLong("-12.9"), -12);
    // Going up means towards zero for negatives: -2.5 gives -2. A whole number stays as it is,
    // while the slightest excess over 2 gives 3.
    const std::pair<double, int> ceilings[] = {{2, 2}, {2.0000001, 3}, {-2.5, -2}, {-1, -1}};
    for (const auto& [number, ceiling] : ceilings) EXPECT_EQ(IntCeiling(number), ceiling);
    // A missing side is ignored, not treated as zero, so the other operand wins whichever place it
    // stands in.
    EXPECT_EQ(NullableMin(std::nullopt, 3), 3);
    EXPECT_EQ(NullableMax(2, std::nullopt), 2);
    EXPECT_EQ(ToInt32("42", 7), 42);
    // A fraction makes the whole text unreadable for ToInt32, which returns the default 7, whereas
    // ToLong above cuts -12.9 to -12.
    EXPECT_EQ(ToInt32("4.2", 7), 7);
    // 12 is the largest argument whose factorial fits 32 bits: 13 would need 6,227,020,800.
    const std::pair<int, int> factorials[] = {{0, 1}, {1, 1}, {5, 120}, {12, 479'001'600}};
    for (const auto& [number, product] : factorials) EXPECT_EQ(Factorial(number), product);
    // Empty pieces add no separator. A piece that begins with a slash is absolute and discards all
    // that came before it.
    EXPECT_EQ(CombinePaths({"a", "", "b"}), "a/b");
    EXPECT_EQ(CombinePaths({"a", "/b", "c"}), "/b/c");
    EXPECT_EQ(CombinePaths("a", {"b", "", "c"}), "a/b/c");
    EXPECT_EQ(CombinePaths("a", {}), "a");

    // Only a boxed int, or a 64-bit integer that fits 32 bits, is read; anything else leaves -1.
    const std::pair<std::any, std::optional<int>> boxes[] = {{5, 5},
                                                             {std::int64_t{5}, 5},
                                                             {std::int64_t{2'147'483'648}, std::nullopt},
                                                             {std::int64_t{-2'147'483'648}, -2'147'483'648},
                                                             {5.0F, std::nullopt},
                                                             {std::any(), std::nullopt}};
    for (const auto& [box, expected] : boxes) {
        // Starts at 0, which is neither -1 nor an expected value, so the check below proves that
        // TryParse writes its output on failure too.
        int read = 0;
        EXPECT_EQ(TryParse(box, read), expected.has_value()) << box.type().name();
        EXPECT_EQ(read, expected.value_or(-1)) << box.type().name();
    }
    EXPECT_FALSE(XOR(true, true));
    EXPECT_FALSE(XOR(false, false));
    EXPECT_TRUE(XOR(true, false));
    EXPECT_TRUE(XOR(false, true));
    EXPECT_EQ(ParseCurrencyNumber("1209"), 1209);
    EXPECT_EQ(ParseCurrencyNumber("$ 9.99"), 9.99);
    EXPECT_FALSE(ParseCurrencyNumber(""));
}

// Text formatted for a culture must read back as the same number under that culture.
TEST(KarvexUtils, ReadsALongAsTheDevicesLanguageShowsIt) {
    const Culture& culture = Culture::Current();
    // Worked out by hand: each culture groups 1500 with its own separator, and only plain digits read the same in all.
    const std::pair<const char*, std::string> shown[] = {
        {"de-DE", "1.500"}, {"fr-FR", Format(Culture::Get("fr-FR"), "{0:N0}", 1500)}, {"en-US", "1,500"}};
    for (const auto& [name, text] : shown) {
        Culture::SetCurrent(Culture::Get(name));
        EXPECT_EQ(ToLong(text), 1500) << name;
        EXPECT_EQ(ToLong("1500"), 1500) << name;
        EXPECT_EQ(ToLong("1.2M"), 1000) << name;
    }
    Culture::SetCurrent(Culture::Get("de-DE"));
    // In German the comma is the decimal mark, so the fraction is cut off and -12 remains.
    EXPECT_EQ(ToLong("-12,9"), -12);
    Culture::SetCurrent(culture);
}

// Many inputs hold characters beyond ASCII, which take several bytes in UTF-8, to show that the
// helpers work by character and not by byte.
TEST(KarvexUtils, ReshapesTexts) {
    // Spaces go in where a small letter meets a capital, so XMLReader stays in one piece. A
    // leading underscore vanishes, and one before a capital leaves two spaces.
    const std::pair<const char*, const char*> names[] = {
        {"myFieldName", "My Field Name"}, {"XMLReader", "XMLReader"}, {"_private", "Private"}, {"x_Y", "X  Y"}};
    for (const auto& [identifier, name] : names) EXPECT_EQ(CamelCaseToDisplayName(identifier), name);
    // A run of capitals is held together as one word instead of being split into letters.
    EXPECT_EQ(SepareWords("HelloWorldABC"), "Hello World ABC");
    EXPECT_EQ(SepareWords("ABC"), "ABC");
    EXPECT_EQ(SepareWords(""), "");
    EXPECT_EQ(ToLowerFirstChar("X"), "x");
    EXPECT_EQ(ToLowerFirstChar("ÉLAN"), "éLAN");
    EXPECT_TRUE(IsEmpty(std::string()));
    // An absent text is not an empty one: only a string that exists and has no characters counts.
    EXPECT_FALSE(IsEmpty(std::nullopt));
    EXPECT_FALSE(IsEmpty("a"));
    // Everything after the first letter is made lower case, accented letters included.
    EXPECT_EQ(CapitalizeFirst("éLAN VITAL"), "Élan vital");
    // The emoji lies above U+FFFF and would need a surrogate pair in UTF-16, so it is dropped. The
    // Chinese character lies below and stays, though it takes three bytes.
    EXPECT_EQ(WithoutEmojis("é\U0001F600万"), "é万");
    EXPECT_EQ(FilterSurrogateCharacters("\U0001F600"), "");
    // Colour channels are cut, not rounded: 0.5 times 255 is 127.5, which gives 7F.
    EXPECT_EQ(ColorizeFirstWord("a b c", {1, 0.5F, 0}), "<color=#FF7F00>a</color> b c");
    EXPECT_EQ(ColorizeWordsAfterFirst("a b c", Color::Red), "a <color=#FF0000>b c</color>");
    // Text is reduced to ASCII before hashing, and a character outside it becomes one question
    // mark. Different accented texts of the same shape can therefore share a hash.
    EXPECT_EQ(CalculateMD5Hash("é"), CalculateMD5Hash("?"));
    // The well-known check value of CRC-32 for these nine digits.
    EXPECT_EQ(GetCrc("123456789"), 0xCBF43926U);
    EXPECT_EQ(GetCrc("é"), GetCrc("?"));
    EXPECT_EQ(GetCrc(""), 0U);
    // Two separators in a row enclose an empty piece, and that piece is kept.
    EXPECT_THAT(Split("a--b----c", "--"), ElementsAre("a", "b", "", "c"));
    EXPECT_THAT(Split("", ","), ElementsAre(""));
    EXPECT_TRUE(ContainsOrdinalIgnoreCase("Sniper RIFLE", "rifle"));
    EXPECT_FALSE(ContainsOrdinalIgnoreCase("Sniper", "rifles"));
    EXPECT_EQ(WithAlpha(Color::Red, 0.25F), Color(1, 0, 0, 0.25F));
}

// Takes in results that are computed at once and lazy ones; the lazy ones pass through Listed
// before they are compared.
TEST(KarvexUtils, ReshapesCollections) {
    using List = std::vector<int>;
    EXPECT_TRUE(LinqExtensions::IsOutOfBounds(List{1, 2}, 2));
    EXPECT_TRUE(LinqExtensions::IsOutOfBounds(List{1, 2}, -1));
    EXPECT_FALSE(LinqExtensions::IsOutOfBounds(List{1, 2}, 1));
    const int value = 1;
    EXPECT_TRUE(ObjectExtensions::IsNull(static_cast<const int*>(nullptr)));
    EXPECT_FALSE(ObjectExtensions::IsNull(&value));
    EXPECT_TRUE(ObjectExtensions::IsNull(std::shared_ptr<int>()));
    EXPECT_THAT(Listed(Permutate(List{1, 2, 3})),
                ElementsAre(List{1, 2, 3}, List{1, 3, 2}, List{2, 1, 3}, List{2, 3, 1}, List{3, 1, 2}, List{3, 2, 1}));
    // Only elements already in the first list are left out. Repeats within the second list stay,
    // hence the two 3s.
    EXPECT_THAT(Union(List{1, 2}, List{2, 3, 3}), ElementsAre(1, 2, 3, 3));
    // Works as a set difference: the 2 goes, and the repeated 1 comes out once.
    EXPECT_THAT(Listed(LinqExtensions::Except(List{1, 1, 2, 3}, 2)), ElementsAre(1, 3));
    EXPECT_THAT(Listed(LinqExtensions::TakeLast(List{1, 2, 3}, 5)), ElementsAre(1, 2, 3));
    EXPECT_THAT(LinqExtensions::CreateList([](int index) { return index * index; }, 4), ElementsAre(0, 1, 4, 9));
    EXPECT_THROW(LinqExtensions::CreateList([](int index) { return index; }, -1), ArgumentError);
    // Pairing ends with the shorter list, so the 3 has no partner and is dropped.
    EXPECT_THAT(Listed(LinqExtensions::Zip(List{1, 2, 3}, List{4, 5}, std::plus())), ElementsAre(5, 7));
    // An equal element is taken out of the rest as the first of its value, so the orderings come in the walk's order.
    EXPECT_THAT(Listed(Permutate(List{1, 2, 1})),
                ElementsAre(List{1, 2, 1}, List{1, 1, 2}, List{2, 1, 1}, List{2, 1, 1}, List{1, 2, 1}, List{1, 1, 2}));
    EXPECT_THAT(Listed(Permutate(List{7})), ElementsAre(List{7}));
    EXPECT_TRUE(std::ranges::empty(Permutate(List{})));
    // The orderings are made as they are read: the first of ten elements' 3,628,800 comes at once.
    const List ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto orderings = Permutate(ten);
    EXPECT_EQ(*orderings.begin(), ten);
    // Ten factorial, found without walking the orderings.
    EXPECT_EQ(std::ranges::size(orderings), 3'628'800U);

    using Map = std::map<std::string, int>;
    // On a shared key the second map wins, so this holds a=2 and b=3.
    Map map = Merge(Map{{"a", 1}}, Map{{"a", 2}, {"b", 3}});
    // Old and new names are matched by position. Only "a" is in the map, so one key is renamed to
    // "c" with its value 2, and "x" is passed over.
    EXPECT_EQ(RenameKeys(map, {"a", "x"}, {"c", "y"}), 1);
    EXPECT_EQ(ToDebugString(map), "{b=3,c=2}");
    // A key that is already there is an error, not an overwrite.
    EXPECT_THROW(AddIfNotEmpty(map, "b", 1), ArgumentError);
    // Compact tests the values only, and a plain value is always there, naught included.
    EXPECT_EQ(std::ranges::distance(Compact(Map{{"none", 0}, {"one", 1}})), 2);
    int kept = 4;
    const std::map<std::string, int*> pointers{{"empty", nullptr}, {"kept", &kept}};
    const std::map<std::string, std::optional<int>> optionals{{"empty", std::nullopt}, {"zero", 0}};
    EXPECT_THAT(Listed(Compact(pointers)), ElementsAre(testing::Pair("kept", &kept)));
    EXPECT_THAT(Listed(Compact(optionals)), ElementsAre(testing::Pair("zero", 0)));
    EXPECT_EQ(EnumFromString("friday", DayOfWeek::Sunday), DayOfWeek::Friday);
    // Names joined by commas join their numbers, in any enumeration: Monday (1) and Tuesday (2) make Wednesday (3).
    EXPECT_EQ(EnumFromString("monday, Tuesday", DayOfWeek::Sunday), DayOfWeek::Wednesday);
    // One unknown name spoils the whole list: the default comes back, not the part that was
    // understood.
    EXPECT_EQ(EnumFromString("monday, someday", DayOfWeek::Sunday), DayOfWeek::Sunday);
    // Weekdays run from 0 to 6, so 7 has no name and gives the default.
    EXPECT_EQ(EnumFromInt(7, DayOfWeek::Monday), DayOfWeek::Monday);
    // The default comes back, with false, for an empty text and an unknown name; a number too large for any value is
    // an error to the caller.
    const std::tuple<const char*, bool, DayOfWeek> parsed[] = {{"FRIDAY", true, DayOfWeek::Friday},
                                                               {"2", true, DayOfWeek::Tuesday},
                                                               {"", false, DayOfWeek::Monday},
                                                               {"Someday", false, DayOfWeek::Monday},
                                                               {"Monday,Thursday", true, DayOfWeek::Friday},
                                                               {"Monday,Someday", false, DayOfWeek::Monday}};
    for (const auto& [text, named, day] : parsed) {
        // Sunday is not among the expected days, so a match proves that the output was written
        // even when the call returns false.
        DayOfWeek result = DayOfWeek::Sunday;
        EXPECT_EQ(TryToEnum(text, DayOfWeek::Monday, result), named) << text;
        EXPECT_EQ(result, day) << text;
        EXPECT_EQ(ToEnum(text, DayOfWeek::Monday), day) << text;
    }
    DayOfWeek result = DayOfWeek::Sunday;
    EXPECT_THROW(TryToEnum("99999999999", DayOfWeek::Monday, result), OverflowError);
}

// Shows that a lazy result keeps a link to its source and holds no elements of its own.
TEST(LinqExtensions, LazyResultsWorkAsTheyAreWalkedAndStartOverEachTime) {
    using List = std::vector<int>;
    int asked = 0;
    List source{1, 2, 3, 4};
    // Filter drops what the predicate accepts. The test is for even numbers, so the odd ones
    // remain.
    auto odd = LinqExtensions::Filter(source, [&asked](int value) {
        ++asked;
        return value % 2 == 0;
    });
    EXPECT_EQ(asked, 0) << "nothing is tested before the walk";
    // Added after the sequence was made, yet the walk below finds it, because the source is read
    // at walking time. The source must therefore outlive the sequence.
    source.push_back(5);
    EXPECT_THAT(Listed(odd), ElementsAre(1, 3, 5));
    // One call for each of the five elements. The second walk below would raise the count again,
    // so this check has to stand before it.
    EXPECT_EQ(asked, 5);
    EXPECT_THAT(Listed(odd), ElementsAre(1, 3, 5));

    const List counted{1, 2, 3};
    EXPECT_THAT(Listed(LinqExtensions::TakeLast(counted, 2)), ElementsAre(2, 3));
    EXPECT_TRUE(std::ranges::empty(LinqExtensions::TakeLast(counted, 0)));
    EXPECT_THAT(Listed(LinqExtensions::Concat(counted, 9)), ElementsAre(1, 2, 3, 9));
    EXPECT_THAT(Listed(LinqExtensions::Concat(List{}, 9)), ElementsAre(9));

    // The pairing takes no element of the second beyond the last pair.
    int taken = 0;
    const List tens{10, 20, 30};
    // The transform counts each element that is really read from the second range.
    auto second = tens | std::views::transform([&taken](int value) {
                      ++taken;
                      return value;
                  });
    EXPECT_THAT(Listed(LinqExtensions::Zip(List{1}, second, std::plus())), ElementsAre(11));
    // The first range must be found to be at its end before the second is read again; the other
    // order would count 2.
    EXPECT_EQ(taken, 1);
}

TEST(LinqExtensions, AnswersAtOnceAboutElementsAndTypes) {
    using List = std::vector<int>;
    EXPECT_TRUE(LinqExtensions::None(List{}));
    EXPECT_FALSE(LinqExtensions::None(List{0}));
    EXPECT_TRUE(LinqExtensions::None(List{1, 3}, [](int value) { return value % 2 == 0; }));
    EXPECT_FALSE(LinqExtensions::ContainsAny(List{}, List{1}));
    EXPECT_TRUE(LinqExtensions::ContainsAny(List{1, 2}, List{2}));
    // The first appearance of each value decides the order, with no sorting involved.
    EXPECT_THAT(LinqExtensions::Uniq(std::vector<std::string>{"b", "a", "b", "c", "a"}), ElementsAre("b", "a", "c"));
    // Elements are told apart by the key, here the first letter, and the first holder of a key
    // stays: avocado gives way to apple.
    EXPECT_THAT(LinqExtensions::Uniq(std::vector<std::string>{"apple", "avocado", "banana"},
                                     [](const std::string& fruit) { return fruit.front(); }),
                ElementsAre("apple", "banana"));
    int one = 1;
    EXPECT_EQ(LinqExtensions::FirstNotNull(std::vector<int*>{nullptr, nullptr}), nullptr);
    EXPECT_THAT(Listed(LinqExtensions::Compact(std::vector<int*>{&one, nullptr, &one})), ElementsAre(&one, &one));
    EXPECT_EQ(LinqExtensions::Return(4).Unwrap(), 4);

    const std::runtime_error failure("failed");
    // Seen through its base type, so the helper has to find the real type at run time.
    const std::exception& general = failure;
    const std::logic_error other("other");
    int called = 0;
    const auto what = [&called](const std::runtime_error& error) {
        ++called;
        return std::string(error.what());
    };
    // The extra parentheses keep the preprocessor from taking the comma between the template
    // arguments for a macro argument separator.
    EXPECT_EQ((LinqExtensions::GetFromCast<std::runtime_error, std::string>(&general, what)), "failed");
    EXPECT_EQ((LinqExtensions::GetFromCast<std::runtime_error, std::string>(static_cast<const std::exception*>(&other),
                                                                            what)),
              "");
    EXPECT_EQ((LinqExtensions::GetFromCast<std::runtime_error, std::string>(static_cast<const std::exception*>(nullptr),
                                                                            what)),
              "");
    // The function ran for the matching type alone. A wrong type and a null pointer gave the
    // default string without calling it.
    EXPECT_EQ(called, 1);

    EXPECT_THAT(Utilities::List::InitIfNull(std::optional<List>(List{1})), ElementsAre(1));
    EXPECT_TRUE(Utilities::List::InitIfNull(std::optional<List>()).empty());
}

// Each conversion has its failing side beside it: a wrong type, a null element, or a null list.
TEST(KarvexUtils, ConvertsClonesAndComparesLists) {
    using List = std::vector<int>;
    const std::map<std::string, std::any> boxed{{"a", 1}, {"none", std::any()}};
    // An empty box becomes a missing value, while a box of another type, as in the next check,
    // throws.
    EXPECT_THAT(CastValues<int>(boxed), ElementsAre(testing::Pair("a", 1), testing::Pair("none", std::nullopt)));
    EXPECT_THROW(CastValues<std::string>(boxed), std::bad_any_cast);

    struct Sheep {
        // The added apostrophe tells a result of Clone from one made by plain copying.
        std::shared_ptr<Sheep> Clone() const { return std::make_shared<Sheep>(Sheep{name + "'"}); }
        std::string name;
    };
    const std::vector<std::shared_ptr<Sheep>> flock{std::make_shared<Sheep>(Sheep{"dolly"})};
    const auto clones = Clone(flock);
    // An ASSERT, because the lines below index the first element and would read past the end of an
    // empty vector.
    ASSERT_EQ(clones.size(), 1U);
    EXPECT_EQ(clones[0]->name, "dolly'");
    EXPECT_NE(clones[0], flock[0]);
    EXPECT_THROW(Clone(std::vector<std::shared_ptr<Sheep>>{nullptr}), MissingReferenceError);

    const List left{1, 2}, same{1, 2}, longer{1, 2, 3}, empty;
    EXPECT_TRUE(IsArrayEquals(&left, &same));
    EXPECT_FALSE(IsArrayEquals(&left, &longer));
    // A bare nullptr has no list type to deduce, so the types are named. Two nulls are equal, but
    // a null and an empty list are not.
    EXPECT_TRUE((IsArrayEquals<List, List>(nullptr, nullptr)));
    EXPECT_FALSE((IsArrayEquals<List, List>(nullptr, &empty)));
}

// The fallback has its own address, so comparing pointers shows which of the two was returned.
TEST(Fetch, GivesTheDefaultForAMissingKeyOrAStoredNull) {
    int stored = 4;
    int fallback = 9;
    const std::map<std::string, int*> pointers{{"empty", nullptr}, {"kept", &stored}};
    EXPECT_EQ(Fetch(pointers, "empty", &fallback), &fallback);
    EXPECT_EQ(Fetch(pointers, "kept", &fallback), &stored);
    EXPECT_EQ(Fetch(pointers, "missing", &fallback), &fallback);
    // A plain value is never missing, naught included.
    const std::map<std::string, int> numbers{{"zero", 0}};
    EXPECT_EQ(Fetch(numbers, "zero", 7), 0);
    EXPECT_EQ(Fetch(numbers, "missing", 7), 7);
    EXPECT_TRUE(DictionariesAreEqual(numbers, std::map<std::string, int>{{"zero", 0}}));
    EXPECT_FALSE(DictionariesAreEqual(numbers, std::map<std::string, int>{{"zero", 1}}));
}

// The readers differ in how strict they are, so the same entry is tried with several of them.
TEST(LooseJson, ConvertsOnlyWhatItIsMeantTo) {
    const JsonValue json = JsonHelper::DictionaryFromJson(
        R"({"text": "5", "half": 2.5, "word": "x", "one": 1, "big": 9007199254740993, "none": null})");
    EXPECT_EQ(FetchInt(json, "text"), 5);
    EXPECT_EQ(FetchInt(json, "missing", 7), 7);
    // 2 to the power of 53 plus 1, the first whole number a double cannot hold. It comes back
    // exact only if it is never turned into one.
    EXPECT_EQ(FetchLong(json, "big"), 9007199254740993);
    EXPECT_EQ(FetchLong(json, "text"), 5);
    EXPECT_EQ(FetchLong(json, "missing"), 0);
    EXPECT_EQ(FetchLong(json, "none"), 0);
    EXPECT_THROW(FetchLong(json, "word"), FormatError);
    EXPECT_EQ(FetchInt(json, "half"), 2);
    EXPECT_THROW(FetchInt(json, "word"), FormatError);
    // A word that is no number gives the default here, while the integer readers above throw for
    // the same entry.
    EXPECT_EQ(FetchFloat(json, "word", 9), 9);
    // The number 1 is not taken for true.
    EXPECT_FALSE(FetchBool(json, "one"));
    // JSON of the wrong shape gives an empty container of the kind asked for, and a broken text
    // gives null.
    EXPECT_EQ(JsonHelper::ToJson(JsonHelper::ListFromJson("{}")), "[]");
    EXPECT_EQ(JsonHelper::ToJson(JsonHelper::DictionaryFromJson("[1]")), "{}");
    EXPECT_TRUE(JsonHelper::ObjectFromJson("{").IsNull());
}

TEST(KelvarinHelpers, TestFlagsAndTakeTheFirstOrTheDefault) {
    // One shared bit is enough: 0110 and 0011 have only 0010 in common. With no bits to ask for,
    // the answer is false.
    EXPECT_TRUE(FlagUtil::Has(0b0110, 0b0011));
    EXPECT_FALSE(FlagUtil::Has(0b0100, 0b0011));
    EXPECT_FALSE(FlagUtil::Has(0, 0));
    EXPECT_EQ(EnumerableExtension::FirstOrDefault(std::vector<int>{}), 0);
    EXPECT_EQ(EnumerableExtension::FirstOrDefault(std::vector<std::string>{"a", "b"}), "a");
    // Values outside the source range are carried on, not clamped: 15 is one and a half times the
    // way from 0 to 10, so 100 + 1.5 * 100 = 250.
    EXPECT_EQ(NumericExtension::Remap(15, 0, 10, 100, 200), 250);
}

// Parts are compared as numbers, since as text 2.10 would come before 2.2.
TEST(Version, ComparesByNumber) {
    EXPECT_TRUE(VersionComparison::MinorVersionBiggerOrEqualThan(Version::Parse("2.3.9"), Version::Parse("2.3.1")));
    EXPECT_FALSE(VersionComparison::MajorVersionBiggerOrEqualThan(Version::Parse("1.9"), Version::Parse("2.0")));
    // The minor comparison ignores the third part, so 2.3.1 passes against 2.3.9.
    EXPECT_TRUE(Version::Parse("2.3.1").MinorVersionBiggerOrEqualThan(Version::Parse("2.3.9")));
    EXPECT_FALSE(Version::Parse("2.2").MinorVersionBiggerOrEqualThan(Version::Parse("2.10")));
    // A version needs at least a major and a minor part.
    EXPECT_FALSE(Version::TryParse("2"));
}

// A counter and a text gathered by the callbacks show that an empty Maybe calls neither of them.
TEST(SmallContainers, APairIsWritableAndAMaybeReachesOnlyTheValueItHolds) {
    Pair<int, std::string> pair;
    EXPECT_EQ(pair.First, 0);
    EXPECT_EQ(pair.Second, "");
    pair.Second = "b";
    EXPECT_EQ((Pair<int, std::string>(1, "a").First), 1);
    EXPECT_EQ(pair.Second, "b");

    int calls = 0;
    const auto half = [&calls](int value) {
        ++calls;
        return Maybe<double>(value / 2.0);
    };
    EXPECT_EQ(Maybe<int>(7).Bind(half).Unwrap(), 3.5);
    EXPECT_FALSE(Maybe<int>(std::nullopt).Bind(half).Unwrap());
    EXPECT_FALSE(Maybe<int>().Bind(half).Unwrap());
    // Three binds but one call: only the Maybe holding 7 reached the function, and the empty ones
    // passed their emptiness on.
    EXPECT_EQ(calls, 1);
    std::string done;
    Maybe<std::string>("x").Do([&done](const std::string& value) { done += value; });
    Maybe<std::string>().Do([&done](const std::string& value) { done += value; });
    EXPECT_EQ(done, "x");
}

// The three handlers write into one string, so its final text gives both the events and their
// order.
TEST(ObservableSet, AnnouncesRealChangesOnlyToTheSetItShares) {
    const auto shared = std::make_shared<std::set<int>>(std::set<int>{7});
    ObservableSet<int> set(shared);
    std::string heard;
    set.Added.Subscribe([&](int item) { heard += "+" + std::to_string(item); });
    set.Removed.Subscribe([&](int item) { heard += "-" + std::to_string(item); });
    set.Cleared.Subscribe([&] { heard += "0"; });
    EXPECT_TRUE(set.Add(1));
    EXPECT_FALSE(set.Add(1));
    // Had the wrapper copied the set, 1 would be missing here.
    EXPECT_EQ(*shared, (std::set<int>{1, 7})) << "the set given is the one changed";
    // A change made directly to the shared set is visible through the wrapper but announced to
    // nobody.
    shared->insert(3);
    EXPECT_TRUE(set.Contains(3));
    EXPECT_EQ(set.Count(), 3);
    EXPECT_TRUE(set.Remove(7));
    EXPECT_FALSE(set.Remove(7));
    set.Clear();
    set.Clear();
    EXPECT_TRUE(shared->empty());
    // Reads as +1, -7 and 0 for the clearing. The repeated add, the repeated removal and the
    // second clearing left no trace, nor did the direct insert of 3.
    EXPECT_EQ(heard, "+1-70");
}

// A small enumeration whose first two values share the id 1 on purpose, so that the look-up order
// and the equality can be tested.
struct Rarity : Enumeration<Rarity> {
    constexpr Rarity(std::string_view name, int id) : Enumeration(name, id) {}
    static std::span<const Rarity> GetAll() {
        // The array is static, so the span and the pointers handed out by the look-ups stay valid
        // after the call.
        static constexpr Rarity all[] = {{"Common", 1}, {"Usual", 1}, {"Epic", 3}};
        return all;
    }
};

TEST(Enumeration, FindsTheFirstValueByIdOrExactName) {
    EXPECT_EQ(Rarity::GetById(1)->Name(), "Common");
    // Case counts here, unlike in the look-ups of plain enumerations by name.
    EXPECT_EQ(Rarity::FromString("epic"), nullptr);
    // Sharing an id does not make two values equal.
    EXPECT_FALSE(*Rarity::FromString("Usual") == *Rarity::GetById(1));
}

struct Scope {
    void Describe(Fields& fields) {
        // Ties the text name to the member itself and attaches the presentation as a note, which
        // is what the look-ups by name below depend on.
        presentation::Present(fields("_sway", sway), presentation::Knob{.mainTitle = "Sway"});
    }

    float sway = 0;
};

TEST(DescribedFields, CarryTheirPresentationAndCanBeSetByName) {
    Scope scope;
    // Only a title was given, so this -1 is the default of the knob.
    EXPECT_EQ(Fields::Of(scope).Find("_sway")->FindNote("Knob")["min"].AsFloat(), -1);
    ReflectionUtils::SetFieldByReflection(scope, 2.0F, "_sway");
    EXPECT_EQ(scope.sway, 2);
    // The type asked for must be that of the field: a float is not converted to an int.
    EXPECT_THROW(ReflectionUtils::GetFieldByReflection<int>(scope, "_sway"), InvalidCastError);
}

// Separate constructors take a colour text, four colour bytes, a size or a switch, so the type of
// the argument decides which tag appears.
TEST(FieldPresentation, HeadingsNestTheirTagsAndPresentationsKeepTheirDefaults) {
    presentation::SRHeaderRichAttribute all("F00");
    all.bold = true;
    all.size = 14;
    // The tags nest in a fixed order, with colour innermost, size around it and bold outside.
    EXPECT_EQ(all.AddRichToHeader("A"), "<b><size=14><color=#F00>A</color></size></b>");
    // Four bytes include the alpha, which gives eight hexadecimal digits.
    EXPECT_EQ(presentation::SRHeaderRichAttribute(255, 0, 0, 255).AddRichToHeader("A"), "<color=#FF0000FF>A</color>");
    EXPECT_EQ(presentation::SRHeaderRichAttribute(14).AddRichToHeader("A"), "<size=14>A</size>");
    EXPECT_EQ(presentation::SRHeaderRichAttribute(false).AddRichToHeader("A"), "A");

    const presentation::Knob knob{.mainTitle = "Spread"};
    EXPECT_EQ(knob.size, Vector2(50, 50));
    EXPECT_EQ(std::make_pair(knob.min, knob.max), std::make_pair(-1.0F, 1.0F));
    EXPECT_EQ(knob.backGroundColor, Color(0, 0, 0, 1));
    EXPECT_EQ(knob.foreGroundColor, Color(0, 0, 1, 1));
    EXPECT_TRUE(knob.showValue);
    // Designated initialisers have to follow the order in which the members are declared, and
    // members left out keep their defaults.
    const presentation::MinMaxSlider slider{.text = "Range", .max = 10};
    EXPECT_EQ(std::make_pair(slider.max, slider.min), std::make_pair(10.0F, 0.0F));
    const presentation::Slider zoom{.text = "Zoom"};
    EXPECT_EQ(std::make_pair(zoom.max, zoom.min), std::make_pair(1.0F, 0.0F));
    const presentation::MultiFloat values;
    EXPECT_EQ(std::make_pair(values.title, values.size), std::make_pair(std::string("Values"), 2));
}

// 32 is the greatest length on offer: it works in full, and 33 is refused instead of being cut
// short.
TEST(UniqueIdAttribute, GeneratesNewLowerCaseHexadecimalIdsOfTheLengthAsked) {
    const std::string first = presentation::UniqueIdAttribute::Generate(8);
    const std::string second = presentation::UniqueIdAttribute::Generate(32);
    EXPECT_EQ(first.size(), 8U);
    EXPECT_EQ(second.size(), 32U);
    for (const std::string& id : {first, second})
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_NE(presentation::UniqueIdAttribute::Generate(32), second);
    EXPECT_EQ(presentation::UniqueIdAttribute::Generate(0), "");
    EXPECT_THROW(presentation::UniqueIdAttribute::Generate(33), OutOfRangeError);
}

// The address serves as a key into what was given out, so it is checked for type and for life
// before it becomes a pointer again.
TEST(AddressHelper, LeadsBackOnlyFromAnAddressItGaveOutForALiveObject) {
    struct Thing : Tracked {};
    struct Other : Tracked {};
    auto thing = std::make_unique<Thing>();
    Other other;
    const std::uintptr_t address = utils::AddressHelper::GetAddress(thing.get());
    EXPECT_EQ(utils::AddressHelper::GetInstance<Thing>(address), thing.get());
    // The object is alive but of another type, which is an error and not a null result.
    EXPECT_THROW(utils::AddressHelper::GetInstance<Other>(address), InvalidCastError);
    EXPECT_EQ(utils::AddressHelper::GetAddress(nullptr), 0U);
    EXPECT_EQ(utils::AddressHelper::GetInstance<Thing>(0), nullptr);
    // A number that was never given out is not taken as a pointer, even that of a live object.
    EXPECT_EQ(utils::AddressHelper::GetInstance<Other>(reinterpret_cast<std::uintptr_t>(&other)), nullptr);
    // Destroying the object ends its entry, so the old number gives null and not a dangling
    // pointer.
    thing.reset();
    EXPECT_EQ(utils::AddressHelper::GetInstance<Thing>(address), nullptr);
}

TEST(KarvexUtils, VerifiesSignatures) {
    // Adjacent literals join into one string with nothing between them, so the line breaks are not
    // part of the key.
    constexpr std::string_view PublicKey =
        "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEA0VNH9DxXZi7xBI85JmZMnRflTXUgWtBRufje4k3QdXvUq0OcpS1KXLEL"
        "cZgXQ8Lw8FeCtByxfgSJre1ZiTOXNkFIiydBbnEiEKbkLrgJ/yw+yyAhzaS5a3lMpKAP9mWY0wwhu4CcnZJZQXRtbuNwE5loruGm"
        "FfMBtZyZajZi5zQGq/Tr21waaN5ihXxtYQ5Z+hBzm2tPZB/tPXlSb2WUmUhDMMqGPSOpA1Bsl5LjzDpvgCpkXNn6JhzW/9GyHUUK"
        "tSq7NqnDms/ab/EfoMcP1UbXkRhj3WjirGdivmPBtWqydJ4zqger1sa6uUrhgP26AwqvTNBiLSSOUCKP6KyNzQIDAQAB";
    constexpr std::string_view Signature =
        "boY2yWM2TEgrIVVfRqGVPFCl0s4ITU36ZNTFeMg7GGRIya45jjSgGT/F3G7WEC3uFcb7sAAHM7caiWWgctqN2D4qM3/K3GpO9rwP"
        "aNaLiPkS0PARptSMJjmDm+Z+VV5F07pY0Y7ky4uzlzaoRH30qaUybEdffV/oA/r29FF1b7dAm4h3qvEZJQde/J+41crAdcqThH6w"
        "bLcODsdBoC8V157BiN0KC3nIddXSiB9jrs772g32nrR4dm9KXVqrfzUfkyTlBsMxgqbTXGuVVANULQm+CQ1fbsgK1ychpuwemR3S"
        "yGOVpT7SV/2VgRYQP+zZgHvt3rFUClAXYmPMVkHd/A==";
    EXPECT_TRUE(VerifyPKCSSignature("receipt", Signature, PublicKey));
    // A well-formed signature over another text is an ordinary false, while a key that cannot be
    // read, as below, throws.
    EXPECT_FALSE(VerifyPKCSSignature("forgery", Signature, PublicKey));
    EXPECT_THROW(VerifyPKCSSignature("receipt", Signature, "AAAA"), FormatError);
}

}  // namespace
}  // namespace karvex::core
