/*
 * Exercises the description of records by their fields, which drives JSON reading, writing,
 * copying and calls by name, together with the enums, JSON values and ordered maps beneath it. A
 * record lists its fields once in Describe, and reading and writing both follow that list. Many
 * tests read a text and compare what is written back byte for byte, so order, number precision and
 * omitted members all count. The layout tests check that what is kept for a type serves its other
 * records too, and the parser tests use the JSON library as the reference.
 */
#include "base/fields.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <map>
#include <random>
#include <set>

#include "base/date_time.h"
#include "base/enum_over.h"
#include "base/errors.h"
#include "base/field_layout.h"
#include "base/guid.h"
#include "base/ordered_map.h"

namespace karvex {
namespace {

using testing::ElementsAre;

// Both has a name of its own for 1 | 2, while the value 4 is left without one.
KARVEX_FLAGS(Sides, None = 0, Left = 1 << 0, Right = 1 << 1, Both = Left | Right, Top = 8);

struct Reward {
    // Values without a number count on from the one before, so Energy is 6. Gems shares 5 with
    // Hard, and the name declared first is the one written.
    KARVEX_ENUM(Kind, Soft, Hard = 5, Energy, Gems = Hard, Debt = -1);

    void Describe(Fields& fields) {
        // A Reward read on its own fails without this member. Inside a list, a missing one is only
        // reported as an issue.
        fields.Required("kind", kind);
        // The range does not limit what is read: the tests below read 12 and 9007199254740993 and
        // get them back unchanged.
        fields("amount", amount).Range(0, 9);
    }

    Kind kind = Kind::Soft;
    std::int64_t amount = 1;
};

struct Mission {
    void Describe(Fields& fields) {
        // The alias is accepted when reading, while writing uses the first name.
        fields("name", name).Alias("title");
        fields("chance", chance);
        // An empty limit is left out of the text, where other empty values are written as null.
        fields("limit", limit).OmitNull();
        fields("rewards", rewards);
        // Enums inside the bonus are written as numbers, so its kind appears as 5 and not as
        // "Hard".
        fields("bonus", bonus).AsNumber();
        fields("scores", scores);
        fields("byKind", byKind);
        fields("tags", tags);
        fields("start", start);
        // Members that no field claims, such as "later" in the text below, are gathered here and
        // written back after the others.
        fields.Rest(rest);
    }

    std::string name = "none";
    float chance = 0.5F;
    std::optional<int> limit;
    std::vector<Reward> rewards;
    std::shared_ptr<Reward> bonus;
    OrderedMap<std::string, int> scores;
    std::map<Reward::Kind, bool> byKind;
    std::set<int> tags;
    DateTime start;
    JsonValue rest;
};

// Spelled exactly as the writer spells it, in field order and without spaces, so it can be
// compared as a whole. The large amount is 2^53 + 1, which a double cannot hold, so a detour
// through floating point would show.
constexpr std::string_view MissionText =
    R"({"name":"Dock","chance":0.1,"rewards":[{"kind":"Energy","amount":9007199254740993}],)"
    R"("bonus":{"kind":5,"amount":2},"scores":{"z":1,"a":2},"byKind":{"Hard":true},"tags":[1,2],)"
    R"("start":"2025-01-31T13:45:30.25Z","later":{"x":[1]}})";

TEST(Enum, KnowsItsNamesAndExplicitValues) {
    EXPECT_EQ(EnumName(Reward::Kind::Energy), "Energy");
    EXPECT_EQ(EnumName(Reward::Kind::Gems), "Hard");
    // A value without a name is written as its digits.
    EXPECT_EQ(EnumName(static_cast<Reward::Kind>(3)), "3");
    EXPECT_EQ(TryParseEnum<Reward::Kind>("Debt"), Reward::Kind::Debt);
    // Digits are read as a value: 6 is Energy, the one after Hard = 5.
    EXPECT_EQ(TryParseEnum<Reward::Kind>("6"), Reward::Kind::Energy);
    EXPECT_EQ(TryParseEnum<Reward::Kind>("gems"), std::nullopt);
    EXPECT_EQ(TryParseEnum<Reward::Kind>("gems", true), Reward::Kind::Hard);
    // 1 | 8 has no name of its own, so the names of its bits are joined.
    EXPECT_EQ(EnumName(Sides::Left | Sides::Top), "Left, Top");
    EXPECT_EQ(ParseEnum<Sides>("Left, Right"), Sides::Both);
}

// 200 fits an unsigned byte but not a signed one, and the negative value below needs the signed
// type.
KARVEX_ENUM_OVER(Grade, std::uint8_t, Low = 0, High = 200);
KARVEX_ENUM_OVER(Offset, std::int8_t, Behind = -3, Ahead = 3);

// Byte-wide enums packed beside each other: a field written as an int would spill into its neighbours.
struct Packed {
    // The first and last members are not described. Their marks, 11 and 22, change if a write runs
    // over the bytes between them.
    std::uint8_t before = 11;
    Grade grade = Grade::Low;
    Offset offset = Offset::Ahead;
    std::uint8_t after = 22;

    void Describe(Fields& fields) {
        fields("grade", grade);
        fields("offset", offset);
    }
};

TEST(Enum, OverAByteKeepsToItsByteInNamesAndFields) {
    // Four bytes in all prove that there is no padding to hide a write that is too wide.
    static_assert(sizeof(Grade) == 1 && sizeof(Offset) == 1 && sizeof(Packed) == 4);
    EXPECT_EQ(EnumName(Grade::High), "High");
    EXPECT_EQ(TryParseEnum<Offset>("behind"), std::nullopt);
    EXPECT_EQ(TryParseEnum<Offset>("-3"), Offset::Behind);

    Packed packed;
    ASSERT_TRUE(ReadJsonText(R"({"grade":"High","offset":-3})", packed));
    EXPECT_EQ(packed.grade, Grade::High);
    EXPECT_EQ(packed.offset, Offset::Behind);
    EXPECT_EQ(packed.before, 11);
    EXPECT_EQ(packed.after, 22);
    EXPECT_EQ(ToJsonText(packed), R"({"grade":"High","offset":"Behind"})");

    // Numbers the byte cannot hold are refused and leave the fields as they were.
    ReadJsonText(R"({"grade":456,"offset":200})", packed);
    EXPECT_EQ(packed.grade, Grade::High);
    // Cut to a signed byte, 200 would be -56, so Behind shows that the number was refused and not
    // shortened.
    EXPECT_EQ(packed.offset, Offset::Behind);
    EXPECT_EQ(packed.after, 22);

    Packed copy;
    copy.before = 33;
    copy.after = 44;
    // Copying moves described fields only, so the marks 33 and 44 must survive.
    CopyFields(copy, packed);
    EXPECT_EQ(copy.grade, Grade::High);
    EXPECT_EQ(copy.offset, Offset::Behind);
    EXPECT_EQ(copy.before, 33);
    EXPECT_EQ(copy.after, 44);
}

TEST(Fields, WritesBackWhatItReadInOrderAndExactly) {
    const auto mission = FromJsonText<Mission>(MissionText);
    EXPECT_EQ(mission.rewards.at(0).amount, 9007199254740993);
    EXPECT_EQ(ToJsonText(mission), MissionText);
}

struct Ledger {
    void Describe(Fields& fields) {
        fields("signed", signedTotal);
        fields("unsigned", unsignedTotal);
    }

    std::int64_t signedTotal = 0;
    std::uint64_t unsignedTotal = 0;
};

TEST(Fields, KeepsEverySixtyFourBitIntegerExact) {
    // The ends of both ranges, and numbers just past 2^53 in either direction, where doubles start
    // to skip integers.
    const std::string_view texts[] = {
        R"({"signed":-9223372036854775808,"unsigned":18446744073709551615})",
        R"({"signed":9223372036854775807,"unsigned":9007199254740993})",
        R"({"signed":-9007199254740993,"unsigned":0})",
    };
    for (const std::string_view text : texts) EXPECT_EQ(ToJsonText(FromJsonText<Ledger>(text)), text);

    Ledger ledger;
    ledger.signedTotal = 5;
    // One more than the signed maximum, and a negative number for an unsigned field. The read
    // still succeeds, because a member that does not fit costs only itself.
    ASSERT_TRUE(ReadJsonText(R"({"signed": 9223372036854775808, "unsigned": -1})", ledger));
    EXPECT_EQ(ledger.signedTotal, 5) << "what does not fit keeps the old value";
    EXPECT_EQ(ledger.unsignedTotal, 0U);
}

TEST(Fields, KeepsDefaultsForMissingNullAndMistypedMembersAndSaysWhere) {
    Mission mission;
    FieldContext context;
    // 3e9 is a whole number but exceeds the 2,147,483,647 an int can hold. The misspelt "amont"
    // causes two issues, one for the unknown member and one for the required kind it lacks.
    Fields::Of(mission).Read(
        JsonValue::Parse(R"({"name": null, "chance": "x", "limit": 3e9, "rewards": [{"kind": 0}, {"amont": 1}]})"),
        context);
    EXPECT_EQ(mission.name, "none");
    EXPECT_EQ(mission.chance, 0.5F);
    EXPECT_EQ(mission.limit, std::nullopt);
    std::vector<std::string> paths;
    for (const FieldIssue& issue : context.issues) paths.push_back(issue.path);
    // The null name is not among the issues: null keeps the default silently, while a wrong type
    // or range is reported.
    EXPECT_THAT(paths, ElementsAre("chance", "limit", "rewards[1].amont", "rewards[1].kind"));
}

TEST(Fields, OverlaysRecordsAndReplacesMapsUnlessAskedToMerge) {
    auto mission = FromJsonText<Mission>(MissionText);
    // The bonus is read into the existing record, so its amount of 2 stays. The scores are a map
    // and are replaced as a whole, so "z" and "a" vanish.
    ASSERT_TRUE(ReadJsonText(R"({"title": "Pier", "bonus": {"kind": 0}, "scores": {"b": 3}})", mission));
    EXPECT_EQ(mission.name, "Pier");
    EXPECT_EQ(mission.bonus->amount, 2);
    // Merging keeps "b" and adds "a" behind it. A replacement would have left "a" alone.
    ASSERT_TRUE(ReadJsonText(R"({"scores": {"a": 4}})", mission, {.mergeMaps = true}));
    EXPECT_THAT(mission.scores.Keys(), ElementsAre("b", "a"));
}

struct Loadout {
    void Describe(Fields& fields) {
        fields("slots", slots);
        fields("names", names);
    }

    // Without OmitNull an absent list is written as null, which sets it apart from an empty one.
    std::optional<std::vector<int>> slots;
    std::vector<std::string> names{"rifle"};
};

TEST(Fields, TellsAnAbsentListFromAnEmptyOne) {
    // For the plain list, null and the mistyped 3 both keep the default "rifle", and only a real
    // empty list clears it. For the optional one, null means absent.
    const struct {
        std::string_view text;
        std::optional<std::vector<int>> slots;
        std::vector<std::string> names;
        std::string_view written;
    } cases[] = {
        {"{}", std::nullopt, {"rifle"}, R"({"slots":null,"names":["rifle"]})"},
        {R"({"slots": null, "names": null})", std::nullopt, {"rifle"}, R"({"slots":null,"names":["rifle"]})"},
        {R"({"slots": [], "names": []})", std::vector<int>{}, {}, R"({"slots":[],"names":[]})"},
        {R"({"slots": [2, 1], "names": 3})", std::vector{2, 1}, {"rifle"}, R"({"slots":[2,1],"names":["rifle"]})"}};
    for (const auto& [text, slots, names, written] : cases) {
        const auto loadout = FromJsonText<Loadout>(text);
        EXPECT_EQ(loadout.slots, slots) << text;
        EXPECT_EQ(loadout.names, names) << text;
        EXPECT_EQ(ToJsonText(loadout), written) << text;
    }
}

TEST(Fields, RefusesTextsThatAreNotTheRecord) {
    // The last text is valid JSON and an object, but it lacks the required kind.
    for (const char* text : {"", "{", "[]", "null", R"({"amount": 1})"}) {
        EXPECT_FALSE(TryFromJsonText<Reward>(text)) << text;
        EXPECT_THROW(FromJsonText<Reward>(text), FormatError) << text;
    }
    // Lenient reading ignores case in member names and enum names and takes numbers from strings.
    EXPECT_EQ(FromJsonText<Reward>(R"({"KIND": "hard", "Amount": "12"})", {.lenient = true}).amount, 12);
}

TEST(Fields, CopiesDeeply) {
    const auto original = FromJsonText<Mission>(MissionText);
    Mission copy;
    CopyFields(copy, original);
    EXPECT_EQ(ToJsonText(copy), MissionText);
    // The copy owns a bonus of its own, so a later change to one mission cannot reach the other.
    EXPECT_NE(copy.bonus, original.bonus);
}

struct Tally {
    void Describe(Fields& fields) {
        fields("count", count);
        fields.Rest(rest);
    }

    // First, so that its place within the record is 0.
    JsonValue rest;
    int count = 0;
};

struct Entry {
    void Describe(Fields& fields) { fields.Required("id", id); }

    std::string id;
};

// The base describes itself first, so "id" leads the written text and stays required for the
// derived record.
struct Survey : Entry {
    void Describe(Fields& fields) {
        Entry::Describe(fields);
        fields("rewards", rewards);
        fields("tally", tally);
        fields("weight", weight).Alias("mass");
    }

    std::vector<Reward> rewards;
    Tally tally;
    double weight = 1;
};

TEST(FieldLayout, ServesEveryRecordOfTheTypeAsItsOwnDescribeWould) {
    constexpr std::string_view first =
        R"({"id":"a","rewards":[{"kind":"Hard","amount":3}],"tally":{"count":2,"note":"x"},"weight":0.5})";
    constexpr std::string_view second = R"({"id":"b","rewards":[],"tally":{"count":7},"weight":2.5})";
    // Two records with different values: a layout that remembered the addresses of one record's
    // fields would write the same values for both.
    const auto one = FromJsonText<Survey>(first);
    const auto two = FromJsonText<Survey>(second);
    // Makes sure that this type has a layout at all, since otherwise the checks below would pass
    // by way of Describe alone.
    ASSERT_NE(FieldLayout::Of(const_cast<Survey&>(one)), nullptr);
    EXPECT_EQ(ToJsonText(one), first);
    EXPECT_EQ(ToJsonText(two), second);

    // The target starts with more rewards than the source and an unknown member of its own, so
    // copying has to shorten the list and drop "y".
    Survey copy = FromJsonText<Survey>(R"({"id":"c","rewards":[{"kind":"Soft"},{"kind":"Soft"}],"tally":{"y":1}})");
    CopyFields(copy, one);
    EXPECT_EQ(ToJsonText(copy), first);
    // Changes a list element and an unknown member, the two places where shared storage would show
    // in the original.
    copy.rewards.at(0).amount = 9;
    copy.tally.rest.Set("note", "changed");
    EXPECT_EQ(ToJsonText(one), first) << "the copy is deep";

    EXPECT_EQ(FromJsonText<Survey>(R"({"id":"d","mass":4})").weight, 4);
    EXPECT_FALSE(TryFromJsonText<Survey>(R"({"weight":4})")) << "the base's required field";
}

/// Lists a field that lies outside the record, which no layout can hold as a place within it.
struct Sheet {
    struct Parts {
        int level = 0;
    };

    // Describing follows the pointer, so the parts must exist before any reading, writing or
    // copying.
    void Describe(Fields& fields) { fields("level", parts->level); }

    std::unique_ptr<Parts> parts = std::make_unique<Parts>();
};

TEST(FieldLayout, TakesNoneForAFieldOutsideTheRecordAndDescribesEachRecordInstead) {
    Sheet original = FromJsonText<Sheet>(R"({"level": 4})");
    EXPECT_EQ(FieldLayout::Of(original), nullptr);
    Sheet copy;
    // With no layout to use, the fields come from each record's own Describe, and each copy writes
    // into its own parts.
    CopyFields(copy, original);
    copy.parts->level = 5;
    EXPECT_EQ(original.parts->level, 4);
    EXPECT_EQ(ToJsonText(copy), R"({"level":5})");
}

/// Lists a field only in some states, which a Describe must not do.
struct Moody {
    void Describe(Fields& fields) {
        fields("calm", calm);
        // The list of fields depends on a value here, so two records of the same type can disagree
        // about it.
        if (!calm) fields("mood", mood);
    }

    bool calm = true;
    int mood = 0;
};

TEST(FieldLayout, ARecordThatDescribesOtherFieldsThanTheFirstIsCaughtInDevBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "only builds without NDEBUG check each record against its type's layout";
#endif
    // A calm record lists one field. The next one lists two, which no longer matches the layout of
    // the type.
    EXPECT_EQ(ToJsonText(Moody{}), R"({"calm":true})");
    EXPECT_THROW(ToJsonText(Moody{.calm = false, .mood = 2}), InvalidOperationError);
    Moody target;
    // The target is calm and fits the layout, so it is the source that gets caught.
    EXPECT_THROW(CopyFields(target, Moody{.calm = false}), InvalidOperationError);
}

struct Gate : Tracked {
    void Describe(Fields& fields) {
        // Methods are registered by name beside the fields, and their arguments are converted to
        // the parameter types when they are called.
        fields.Method("Shut", &Gate::Shut);
        fields.Method("Pay", &Gate::Pay);
        fields.Method("Link", &Gate::Link);
    }
    void Shut() { calls += "shut "; }
    void Pay(Reward::Kind kind) { calls += EnumName(kind); }
    void Link(Gate& other) { linked = &other; }

    std::string calls;
    Ref<Gate> linked;
};

TEST(Fields, CallsMethodsByNameOnAnyObjectOfTheType) {
    Gate described;
    Gate gate;
    // The fields are taken from one gate and the methods called on another, so an entry must act
    // on the object it is given and not on the one described.
    const Fields fields = Fields::Of(described);
    // Shut takes no argument, and the extra 3 is ignored.
    fields.FindMethod("Shut")->Invoke(gate, 3);
    // The text is turned into the enum value before the call.
    fields.FindMethod("Pay")->Invoke(gate, "Energy");
    fields.FindMethod("Link")->Invoke(gate, &described);
    EXPECT_EQ(gate.calls, "shut Energy");
    EXPECT_TRUE(gate.linked == &described);
    // A number cannot become a reference to a gate, so the call is refused with an exception.
    EXPECT_THROW(fields.FindMethod("Link")->Invoke(gate, 1), ArgumentError);
    EXPECT_EQ(fields.FindMethod("Open"), nullptr);
}

TEST(JsonValue, CopiesAndChildrenAreIndependent) {
    JsonValue object = JsonValue::Parse(R"({"a": {"b": 1}} // a comment [[)");
    // The child is a copy, so setting "b" to 2 does not show in the object.
    JsonValue child = object["a"];
    child.Set("b", 2);
    // The object is copied into itself as it is now. That makes no cycle, and the later merge does
    // not show up under "self".
    object.Set("self", object);
    object.Merge(JsonValue::Parse(R"({"a": {"c": true}})"));
    EXPECT_EQ(object.Dump(), R"({"a":{"b":1,"c":true},"self":{"a":{"b":1}}})");
    // Missing members and elements give an empty value that can be asked further, until AsInt
    // falls back to its 7.
    EXPECT_EQ(object["x"]["y"].At(3).AsInt(7), 7);
}

TEST(JsonValue, NamesThePlaceOfAnErrorAndLimitsNesting) {
    EXPECT_THAT([] { JsonValue::Parse("{\n\"a\": }"); },
                testing::ThrowsMessage<FormatError>(testing::HasSubstr("line 2")));
    // A parser that recurses without a limit would run out of stack on this many levels.
    EXPECT_FALSE(JsonValue::TryParse(std::string(100'000, '[') + std::string(100'000, ']')));
    // Brackets inside a string do not count as nesting, even after an escaped quote.
    EXPECT_TRUE(JsonValue::TryParse("\"\\\"" + std::string(1000, '[') + "\""));
}

/// The same kinds of numbers, the same texts, the same members in the same order.
bool SameExactly(const Json& a, const Json& b) {
    // Types are compared first because the library's own equality treats 1 and 1.0 as the same.
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // Equal sizes also keep the second iterator from running past its end in the loop below.
        if (a.size() != b.size()) return false;
        auto other = b.items().begin();
        for (const auto& entry : a.items()) {
            if (entry.key() != other.key() || !SameExactly(entry.value(), other.value())) return false;
            ++other;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t index = 0; index < a.size(); ++index) {
            if (!SameExactly(a[index], b[index])) return false;
        }
        return true;
    }
    // Comparing the bits tells 0.0 from -0.0, which == does not.
    if (a.is_number_float())
        return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
    return a == b;
}

TEST(JsonValue, ReadsWhatTheLibraryReadsAndRefusesWhatItRefuses) {
    // Good and bad texts are mixed without marks, because the library decides which is which.
    // Among them are integers just past both 64-bit ranges, broken UTF-8, lone surrogates and
    // comments left open.
    const char* texts[] = {
        R"({"a": 1, "b": -2, "c": 0, "d": -0, "e": 1.5, "f": 1e3, "g": -2.5E-3, "h": 18446744073709551615})",
        R"([9223372036854775807, -9223372036854775808, 18446744073709551616, -9223372036854775809, 1e-400])",
        R"(  /* lead */ {"x" : [ ] , "y":{ }, "z" : [ null , true , false ] } // tail)",
        "{\"a\": 1 // to the end\r, \"b\": 2}",
        R"({"dup": 1, "other": 2, "dup": 3})",
        R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u4e2d\ud83d\ude00", "\u0000", "caf\u00E9"])",
        "[\"d\xC3\xA9j\xC3\xA0 \xE4\xB8\xAD \xF0\x9F\x98\x80\"]",
        "\xEF\xBB\xBF{\"a\": 1}",
        "[\"\xC0\xAF\"]",
        "[\"\xED\xA0\x80\"]",
        "[\"\xF4\x90\x80\x80\"]",
        "[\"\xE4\xB8\"]",
        R"(["\ud83d"])",
        R"(["\ude00"])",
        R"(["\ud83d\u0041"])",
        R"(["\x"])",
        "[\"tab\there\"]",
        "[01]",
        "[1.]",
        "[.5]",
        "[-]",
        "[1e]",
        "[+1]",
        "[1,]",
        "{\"a\":1,}",
        "[1 2]",
        "{\"a\" 1}",
        "{a: 1}",
        "tru",
        "nul",
        "[truex]",
        "",
        "   ",
        "/* open",
        "[1] /",
        "[1] x",
        "1e999",
        "\"open",
        "42",
        "\"alone\"",
        "null",
        "[[[[[]]]]]",
    };
    for (const char* text : texts) {
        const std::optional<JsonValue> ours = JsonValue::TryParse(text);
        // Stays empty when the library throws, so a refusal on either side is compared simply as a
        // missing value.
        std::optional<Json> library;
        try {
            // The flags ask for exceptions on errors and for comments to be skipped, as our parser
            // does.
            library = Json::parse(std::string_view(text), nullptr, true, true);
        } catch (const Json::exception&) {
        }
        ASSERT_EQ(ours.has_value(), library.has_value()) << text;
        if (ours) EXPECT_TRUE(SameExactly(ours->Raw(), *library)) << text << " read as " << ours->Dump();
    }
}

TEST(JsonValue, AgreesWithTheLibraryOnRandomlyDamagedTexts) {
    // Server answers and downloaded files are read with this parser: a damaged text must be refused exactly where the
    // library refuses it, and read to the same values where the library reads it, never read past its end.
    const std::string seeds[] = {
        R"({"boxes": [{"id": "box-1", "price": 120, "sale": 0.25, "items": [{"weapon": "m24", "tier": 3}, {"gold": 25000}]},)"
        R"( {"id": "caf\u00e9", "price": -0, "big": 18446744073709551615, "small": -9223372036854775808, "e": 1.5e-3}],)"
        R"( "flags": [true, false, null], "text": "line\nnext \"quoted\" \\ \/ \ud83d\ude00", "nested": {"a": {"b": [[], {}]}}})",
        "// comment\n{\"a\": 1, /* inner */ \"b\": [1, 2.0, -3e2], \"c\": \"d\xC3\xA9j\xC3\xA0\"}\r\n",
        R"([0, -1, 1e308, 123456789012345678901234567890, "x", {"": ""}, [null]])",
    };
    // Structural characters, parts of numbers and keywords, and bytes that break UTF-8. The final
    // zero byte is one of the pieces: subtracting 1 from the size leaves out only the terminator
    // after it.
    const char pieces[] = "{}[],:\"\\/*-+.eE0123456789tfnul \n\t\r\xC3\xA9\xED\xF0\xFFu\0";
    // The seed is fixed, so a round that fails comes back on the next run.
    std::mt19937 random(20261229);
    int read = 0;
    int refused = 0;
    for (int round = 0; round < 6000; ++round) {
        std::string text = seeds[random() % std::size(seeds)];
        const int damages = 1 + static_cast<int>(random() % 4);
        // Erasing and cutting can empty the text, and the modulo below must not divide by zero.
        for (int damage = 0; damage < damages && !text.empty(); ++damage) {
            const std::size_t at = random() % text.size();
            // One byte is replaced, up to three are erased, one is inserted, a stretch of up to
            // eight is repeated elsewhere, or the text is cut off as in a broken download.
            switch (random() % 5) {
                case 0: text[at] = pieces[random() % (sizeof(pieces) - 1)]; break;
                case 1: text.erase(at, 1 + random() % 3); break;
                case 2: text.insert(at, 1, pieces[random() % (sizeof(pieces) - 1)]); break;
                case 3: text.insert(at, text.substr(random() % text.size(), 1 + random() % 8)); break;
                default: text.resize(at); break;
            }
        }
        const std::optional<JsonValue> ours = JsonValue::TryParse(text);
        std::optional<Json> library;
        try {
            library = Json::parse(std::string_view(text), nullptr, true, true);
        } catch (const Json::exception&) {
        }
        ASSERT_EQ(ours.has_value(), library.has_value()) << "round " << round << ": " << text;
        if (ours) {
            ASSERT_TRUE(SameExactly(ours->Raw(), *library)) << "round " << round << ": " << text;
            ++read;
        } else {
            ++refused;
        }
    }
    // Both roads were walked many times.
    EXPECT_GT(read, 300);
    EXPECT_GT(refused, 300);
}

TEST(OrderedMap, KeepsInsertionOrderThroughReplacingErasingAndCopying) {
    auto map = std::make_unique<OrderedMap<std::string, int>>();
    // A new key starts at 0, so "b" ends at 2. Its second visit does not move it from the front.
    for (const char* key : {"b", "a", "c", "b"}) ++(*map)[key];
    // Erasing gives up the place: when "a" is set again it goes behind "c".
    map->erase("a");
    (*map)["a"] = 9;
    const OrderedMap<std::string, int> copy = *map;
    // The original goes before the copy is read, so a copy that still leaned on its storage would
    // be found out.
    map.reset();
    EXPECT_THAT(copy.Keys(), ElementsAre("b", "c", "a"));
    EXPECT_EQ(copy.at("b"), 2);
    EXPECT_THROW(copy.at("d"), KeyNotFoundError);
}

}  // namespace
}  // namespace karvex
