// The player's segments and the properties they are drawn from, from what the world knows of the player.

#include <algorithm>
#include <cstdlib>

#include "backend/routes.h"
#include "backend/routes/iap.h"

namespace karvex::backend {
namespace {

constexpr std::int64_t Day = 24 * 60 * 60;

// Tests one criterion of a segment. The criterion's value is text: a boolean property is compared
// with "true" or "false" and knows just "eq" and "ne", while other properties are compared as
// whole numbers. An operator not listed here makes the criterion fail.
bool Holds(const JsonValue& criterion, const JsonValue& properties) {
    const JsonValue property = properties[criterion["field"].AsString()];
    const std::string op = criterion["op"].AsString();
    const std::string wanted = criterion["value"].AsString();
    if (property.IsBool()) {
        const bool equal = (property.AsBool() ? "true" : "false") == wanted;
        return op == "eq" ? equal : op == "ne" ? !equal : false;
    }
    const std::int64_t value = property.AsInt64();
    // Text that does not begin with a number reads as 0.
    const std::int64_t bound = std::strtoll(wanted.c_str(), nullptr, 10);
    if (op == "eq") return value == bound;
    if (op == "ne") return value != bound;
    if (op == "lt") return value < bound;
    if (op == "lte") return value <= bound;
    if (op == "gt") return value > bound;
    if (op == "gte") return value >= bound;
    return false;
}

JsonValue GetSegmentation(const Call& call) {
    const Player& player = call.CurrentPlayer();
    const std::int64_t now = call.world.UnixNow();
    const RealMoneyHistory bought = RealMoneyHistoryOf(call.world, player.info.userId);
    const auto daysSince = [&](std::int64_t then) {
        // Whole days, rounded down: 36 hours give 1. A time ahead of the world's clock gives 0.
        return static_cast<int>(std::max<std::int64_t>(0, now - then) / Day);
    };
    // The -1 of a player without a purchase takes part in comparisons like any number: "lte" 7 on
    // "dslp" holds for it too, and "pu" is what tells the two cases apart.
    const JsonValue properties = JsonValue::Object({
        {"dsi", daysSince(player.info.createdAt)},
        // A purchase credited before its time was kept was made at the latest today, at the earliest on joining.
        {"dslp", !bought.paid        ? -1
                 : bought.lastAt > 0 ? daysSince(bought.lastAt)
                                     : daysSince(player.info.createdAt)},
        {"pu", bought.paid},
    });
    JsonValue segments = JsonValue::Array();
    for (const JsonValue& segment : call.world.Content("backend/segments.json").Items()) {
        const std::vector<JsonValue> criteria = segment["criteria"].Items();
        // A segment without criteria fits every player, since all_of holds for an empty list.
        // Segments do not exclude each other: all that fit are returned, in the order of the
        // content file.
        if (std::ranges::all_of(criteria, [&](const JsonValue& criterion) { return Holds(criterion, properties); })) {
            segments.Append(segment);
        }
    }
    return JsonValue::Object({{"segmentation", segments}, {"user_properties", properties}});
}

KARVEX_ROUTE("metagame.segmentationHandler.getSegmentation", GetSegmentation);

}  // namespace
}  // namespace karvex::backend
