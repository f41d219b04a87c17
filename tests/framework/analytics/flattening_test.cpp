/*
 * Checks how protobuf messages become the flat name-to-text parameters that analytics events
 * carry. Each test fills a message from the catalog, or a well-known wrapper type, passes it
 * through Flatten and compares the resulting text. Top-level scalars come out as plain text, while
 * nested messages, lists, maps and structs come out as one JSON text per field. The expected
 * strings are therefore the wire format itself: key order, exponent form and escaping all count.
 */
#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "framework/analytics/catalog/clan/clan_recruitment.pb.h"
#include "framework/analytics/catalog/games/karvex/city_mission_complete.pb.h"
#include "framework/analytics/catalog/purchases/paidcontent/content_impression.pb.h"
#include "framework/analytics/catalog_maps.h"
#include "framework/analytics/protobuf_zirel_parser.h"

namespace karvex::analytics {
namespace {

using catalog::clan::ClanInfo;
using catalog::games::karvex::CityMissionComplete;
using catalog::purchases::paidcontent::ContentImpression;

constexpr double Infinity = std::numeric_limits<double>::infinity();

TextParameters Flatten(const CatalogMessage& message) {
    return ProtobufZirelParser::ToStringMap(message);
}

TEST(Flattening, SendsSetFieldsInNumberOrder) {
    CityMissionComplete message;
    EXPECT_EQ(ProtobufZirelParser::GetProtoName(message), "catalog.games.karvex.CityMissionComplete");
    EXPECT_TRUE(Flatten(message).empty());

    // This is 2^53 + 1, which a double cannot hold, so the exact digits in the result show that
    // the integer is not converted through floating point.
    message.set_attempts(9007199254740993);
    message.set_mission_success(CityMissionComplete::WIN);
    // Touching the submessage is enough to mark it present, so it is sent as "{}" although none of
    // its own fields is set.
    message.mutable_weapon();
    message.mutable_level()->set_mission_level(-3);
    message.mutable_level()->set_city_name("Port");
    message.set_economy_transaction_id("ab");
    // Negative zero is expected to be left out like an unset field: the list below has no entry
    // for it.
    message.set_time_remaining(-0.0F);
    EXPECT_EQ(Flatten(message), (TextParameters{{"economy_transaction_id", "ab"},
                                                {"level", R"({"city_name":"Port","mission_level":-3})"},
                                                {"mission_success", "WIN"},
                                                {"weapon", "{}"},
                                                {"attempts", "9007199254740993"}}));
}

TEST(Flattening, WritesNumbersInRoundTripFormAndBytesAsBase64) {
    // Doubles switch to an exponent at 1e15 and below 0.0001, while fifteen digits still print in
    // full. One third needs seventeen digits to read back as the same double.
    const std::vector<std::pair<double, std::string>> prices = {{0.1, "0.1"},
                                                                {1e15, "1E+15"},
                                                                {123456789012345, "123456789012345"},
                                                                {0.00001, "1E-05"},
                                                                {0.0001, "0.0001"},
                                                                {1.0 / 3, "0.33333333333333331"},
                                                                {-Infinity, "-Infinity"}};
    ContentImpression message;
    for (const auto& [price, text] : prices) {
        message.set_price(price);
        EXPECT_EQ(Flatten(message).at("price"), text);
    }
    // A float is written with a float's own precision: widened to double first, 0.1F would show
    // its rounding error, and 1e7F would print without an exponent.
    for (const auto& [value, text] : {std::pair{0.1F, "0.1"}, std::pair{1e7F, "1E+07"}}) {
        message.set_offer_display_value(value);
        EXPECT_EQ(Flatten(message).at("offer_display_value"), text);
    }
    google::protobuf::BytesValue bytes;
    bytes.set_value("abc");
    EXPECT_EQ(Flatten(bytes).at("value"), "YWJj");
}

TEST(Flattening, KeepsMapsInTheOrderTheyWereFilled) {
    ContentImpression message;
    // The keys are in neither sorted nor reverse order, so a sorted or hashed container could
    // hardly reproduce the expected text by chance.
    for (const char* key : {"z", "b", "y", "a", "x", "c"}) {
        AddToMapEntry(message, ContentImpression::kCurrencyContentFieldNumber, key, 0);
        SetStructField(*message.mutable_metadata(), key, 1);
    }
    EXPECT_EQ(message.currency_content().at("b"), 0);
    // Overwriting "b" changes its value but keeps its second place, even where the struct value
    // turns from a number into a text.
    AddToMapEntry(message, ContentImpression::kCurrencyContentFieldNumber, "b", 5);
    SetStructField(*message.mutable_metadata(), "b", "text");

    EXPECT_EQ(Flatten(message).at("currency_content"), R"({"z":0,"b":5,"y":0,"a":0,"x":0,"c":0})");
    EXPECT_EQ(Flatten(message).at("metadata"), R"({"z":1,"b":"text","y":1,"a":1,"x":1,"c":1})");
}

TEST(Flattening, EscapesNestedTextsAndLeavesTopLevelOnesRaw) {
    const std::string text = "a\"b\\c\n\x01";
    ContentImpression message;
    message.set_location(text);
    message.add_items("");
    message.add_items(text);
    SetMapEntry(message, ContentImpression::kPlayerSegmentFieldNumber, text, text);
    SetStructField(*message.mutable_metadata(), text, text);

    const TextParameters parameters = Flatten(message);
    EXPECT_EQ(parameters.at("location"), text);
    EXPECT_EQ(parameters.at("items"), R"(["","a\"b\\c\n\u0001"])");
    // Parsing the JSON and looking the text up by itself checks the escaping of the key and of the
    // value together.
    EXPECT_EQ(JsonValue::Parse(parameters.at("player_segment"))[text].AsString(), text);
    EXPECT_EQ(JsonValue::Parse(parameters.at("metadata"))[text].AsString(), text);
}

TEST(Flattening, StaysValidJsonWithNonFiniteNumbersAndBrokenText) {
    catalog::clan::JoinClan message;
    ClanInfo& clan = *message.mutable_clan_info();
    // The byte 0xFF cannot occur in UTF-8, so it is replaced by U+FFFD to keep the JSON readable.
    clan.set_name("\xff");
    // JSON has no literal for NaN or infinity, so inside a nested object they are written as
    // quoted texts.
    SetMapEntry(clan, ClanInfo::kClanStatisticsFieldNumber, "mean", std::numeric_limits<double>::quiet_NaN());
    SetMapEntry(clan, ClanInfo::kClanStatisticsFieldNumber, "median", Infinity);

    EXPECT_EQ(Flatten(message).at("clan_info"),
              "{\"name\":\"\uFFFD\",\"clan_statistics\":{\"mean\":\"NaN\",\"median\":\"Infinity\"}}");
}

}  // namespace
}  // namespace karvex::analytics
