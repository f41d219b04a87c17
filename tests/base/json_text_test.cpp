/*
 * Checks that text built by JsonWriter parses back to the same values through JsonValue, and that
 * JsonView reads members straight out of a text. The round trip goes from a chained writer through
 * its text into a parse, with one raw fragment spliced in. The view tests start from literal text
 * and cover present, missing, mistyped and malformed input, where a failed read gives an empty
 * view or no value, not an exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/json.h"
#include "base/json_text.h"

namespace karvex {
namespace {

TEST(JsonWriter, WritesWhatTheJsonValueReadsBack) {
    JsonWriter writer;
    writer.BeginObject()
        .Key("text")
        .String("a \"quoted\" \\ line\nand\ttab\x01")
        .Key("numbers")
        .BeginArray()
        .Int(-7)
        .Int(9'007'199'254'740'993)
        .Double(0.1)
        .Double(std::numeric_limits<double>::infinity())
        .EndArray()
        .Key("flags")
        .BeginObject()
        .Key("on")
        .Bool(true)
        .Key("off")
        .Bool(false)
        .Key("none")
        .Null()
        .EndObject()
        .Key("raw")
        .Raw(R"({"x":[1]})")
        .Key("empty")
        .BeginArray()
        .EndArray()
        .EndObject();
    const JsonValue read = JsonValue::Parse(writer.Text());
    EXPECT_EQ(read["text"].AsString(), "a \"quoted\" \\ line\nand\ttab\x01");
    EXPECT_EQ(read["numbers"].At(0).AsInt(), -7);
    // The number is 2^53 + 1, the first whole number a double cannot hold, so it survives only if
    // neither side goes through a double.
    EXPECT_EQ(read["numbers"].At(1).AsInt64(), 9'007'199'254'740'993);
    EXPECT_EQ(read["numbers"].At(2).AsDouble(), 0.1);
    // JSON has no way to write infinity, so the writer puts null in its place.
    EXPECT_TRUE(read["numbers"].At(3).IsNull());
    EXPECT_EQ(read["flags"], JsonValue::Parse(R"({"on":true,"off":false,"none":null})"));
    EXPECT_EQ(read["raw"]["x"].At(0).AsInt(), 1);
    EXPECT_EQ(read["empty"].Size(), 0U);

    // A cleared writer starts afresh.
    EXPECT_EQ(writer.Clear().BeginArray().Int(1).Int(2).EndArray().Text(), "[1,2]");
}

TEST(JsonView, ReadsMembersInPlaceAndNothingFromWhatIsMissingOrMalformed) {
    const std::string text =
        R"( {"type":"push","n":3,"big":12345678901,"real":2.5,"whole":4.0,"neg":-1,"yes":true,"no":false,"nil":null,)"
        R"("escaped":"a\"b","nested":{"msg":{"subtype":"match.shotMsg","list":[1,{"x":2}]}}} )";
    const JsonView view = JsonView::Of(text);
    ASSERT_TRUE(view.IsObject());
    EXPECT_EQ(view["type"].TryString(), "push");
    EXPECT_EQ(view["n"].TryInt(), 3);
    EXPECT_EQ(view["big"].TryInt64(), 12345678901);
    // 12345678901 is beyond the 2147483647 that an int holds, so the narrow read gives nothing
    // instead of a cut-off number.
    EXPECT_FALSE(view["big"].TryInt().has_value());
    EXPECT_EQ(view["real"].TryDouble(), 2.5);
    EXPECT_FALSE(view["real"].TryInt().has_value());
    // A fraction is refused, as with 2.5 above, but 4.0 is whole and reads as 4.
    EXPECT_EQ(view["whole"].TryInt(), 4);
    EXPECT_EQ(view["neg"].AsInt(), -1);
    EXPECT_EQ(view["yes"].TryBool(), true);
    EXPECT_EQ(view["no"].TryBool(), false);
    EXPECT_TRUE(view["nil"].IsNull());
    // A text with escapes is left to a full parse.
    EXPECT_TRUE(view["escaped"].IsString());
    EXPECT_FALSE(view["escaped"].TryString().has_value());
    EXPECT_EQ(view["nested"]["msg"]["subtype"].AsString(), "match.shotMsg");
    // The text of a nested value is its exact slice of the source, so it can be handed on to a
    // full parse, as the next line does.
    EXPECT_EQ(view["nested"]["msg"]["list"].Text(), R"([1,{"x":2}])");
    EXPECT_EQ(JsonValue::Parse(view["nested"].Text())["msg"]["list"].At(1)["x"].AsInt(), 2);
    // What is not there, or of another kind, reads as nothing.
    EXPECT_TRUE(view["absent"].IsEmpty());
    EXPECT_TRUE(view["n"]["deeper"].IsEmpty());
    EXPECT_FALSE(view["n"].TryString().has_value());
    EXPECT_FALSE(view["type"].TryInt().has_value());
    EXPECT_FALSE(view["nil"].TryBool().has_value());
    EXPECT_EQ(view["absent"].AsInt(7), 7);

    const char* malformed[] = {
        "",         "{",  R"({"a":})", R"({"a":1,})",  R"({"a" 1})",      R"([1 2])", R"({"a":tru})",
        R"("open)", "1e", "--1",       R"({"a":1} x)", "\"line\nbreak\"", R"({a:1})"};
    for (const char* text : malformed) EXPECT_TRUE(JsonView::Of(text).IsEmpty()) << text;
    // Nesting is limited to 64 levels: 65 open arrays read as empty although they are well formed,
    // and 64 are still accepted.
    std::string deep(65, '[');
    deep += std::string(65, ']');
    EXPECT_TRUE(JsonView::Of(deep).IsEmpty());
    EXPECT_FALSE(JsonView::Of(std::string(64, '[') + std::string(64, ']')).IsEmpty());
}

}  // namespace
}  // namespace karvex
