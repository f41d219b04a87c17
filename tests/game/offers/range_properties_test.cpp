/*
 * Reads a currency range table from JSON and checks which entry it picks for a value, with
 * overlapping ranges, open ends and values outside the table.
 */
#include <gtest/gtest.h>

#include "base/fields.h"
#include "base/json.h"
#include "game/store/items/pack_tables.h"
#include "support/engine/engine_test.h"

namespace karvex::offers {
namespace {

using RangeProperties = EngineTest;

TEST_F(RangeProperties, TheFirstRangeInItsOrderThatHoldsTheValueDecidesAndItsEndIsOpen) {
    store::CurrencyRangeProperties ranges;
    ReadJson(JsonValue::Parse(R"({"rangeProps": [
        {"RangeFrom": 0, "RangeTo": 100, "LocalizationKey": "Small"},
        {"RangeFrom": 50, "RangeTo": 500, "LocalizationKey": "Overlapping"},
        {"RangeFrom": 100, "RangeTo": 1000, "LocalizationKey": "Large"}]})"),
             ranges);
    struct Case {
        int value;
        const char* key;
    };
    // 100 falls outside Small, whose end is open, so Overlapping takes it because it is listed
    // before Large; 500 leaves Overlapping in the same way and goes to Large. 1000 and -1 lie in
    // no range and give null.
    for (const Case& c : {Case{0, "Small"}, Case{99, "Small"}, Case{100, "Overlapping"}, Case{500, "Large"},
                          Case{999, "Large"}, Case{1000, nullptr}, Case{-1, nullptr}}) {
        const store::CurrencyRangeData* found = ranges.FindMatchingRange(c.value);
        if (!c.key) {
            EXPECT_EQ(found, nullptr) << c.value;
        } else {
            ASSERT_NE(found, nullptr) << c.value;
            EXPECT_EQ(found->LocalizationKey, c.key) << c.value;
        }
    }
}

}  // namespace
}  // namespace karvex::offers
