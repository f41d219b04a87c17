/*
 * Asks the metagame server for the monetization configuration, keeps the last good answer in one
 * shared slot and copies part of it into purchase analytics. The Describe methods bind each
 * record's members to the keys of the server's JSON, from the outer answer down to single cards
 * and criteria. The GetStruct methods turn the player's properties and segments into protobuf
 * structs, which AddTo hangs on an offer. A fetch has to succeed before AddTo has anything to add,
 * and until then a failed fetch schedules the next one itself.
 */
#include "game/metagame/handlers/monetization_configs_handler.h"

#include <google/protobuf/struct.pb.h>

#include "base/fields.h"
#include "base/format.h"

#include "base/guard.h"
#include "engine/scene/global.h"
#include "framework/analytics/catalog_maps.h"
#include "framework/core/utils/wait_utils.h"
#include "game/app/app.h"
#include "game/metagame/core/payloads.h"

namespace karvex::metagame {
namespace {

// Shared by all handlers, since the static accessor and AddTo reach it without an instance. Only a
// successful answer writes to it here, so a failed fetch leaves the previous configuration in
// place.
Global<std::optional<MonetizationConfigsResponse>> configs;

// The two flags, "pu" and "pu_iap", go through this one, where the numbers and texts go through
// SetStructField.
void SetBool(google::protobuf::Struct& object, const std::string& key, bool flag) {
    analytics::SetStructFlag(object, key, flag);
}

}  // namespace

void SaleInfo::Describe(Fields& fields) {
    fields("saleMultiplier", saleMultiplier);
}

// Each currency is an object of its own whose entries are SaleInfo records. With {"gold": {"a":
// {"saleMultiplier": 2}}}, the gold map holds one entry, "a", with a multiplier of 2.
void SaleSection::Describe(Fields& fields) {
    fields("gems", gems);
    fields("tokens", tokens);
    fields("gold", gold);
    fields("shards", shards);
    fields("tickets", tickets);
}

void ProgressiveSales::Describe(Fields& fields) {
    fields("storeSaleId", storeSaleId);
    fields("storeSaleName", storeSaleName);
    fields("storeSaleDescription", storeSaleDescription);
    fields("segment", segment);
    fields("startDate", startDate);
    fields("endDate", endDate);
    fields("sections", sections);
    fields("priority", priority);
}

void CurrencyInfo::Describe(Fields& fields) {
    fields("criteria", criteria);
    fields("multipliers", multipliers);
}

void CurrencyMultipliers::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
}

// The currencies sit side by side in the record rather than in a map, so a new one needs both a
// member and a line here.
void MoneyToCurrencyConversion::Describe(Fields& fields) {
    fields("sku", sku);
    fields("priceTag", priceTag);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("gold", gold);
    fields("charlieCurrency", charlieCurrency);
    fields("bravoCurrency", bravoCurrency);
    fields("alphaCurrency", alphaCurrency);
    fields("verdictShard", verdictShard);
    fields("lieutenantRifleShard", lieutenantRifleShard);
    fields("ambush22Shard", ambush22Shard);
    fields("spectreShard", spectreShard);
    fields("moneymakerShard", moneymakerShard);
    fields("annihilationShard", annihilationShard);
    fields("nevermoreCurrency", nevermoreCurrency);
    fields("metalOxShard", metalOxShard);
    fields("glacierShard", glacierShard);
    fields("redBuckShard", redBuckShard);
    fields("ophidianShard", ophidianShard);
}

void PriceType::Describe(Fields& fields) {
    fields("iap", iap);
    fields("gems", gems);
    fields("free", free);
}

void RewardContent::Describe(Fields& fields) {
    fields("content", content);
    fields("probability", probability);
}

void Card::Describe(Fields& fields) {
    fields("priceType", priceType);
    fields("priceTag", priceTag);
    fields("rewards", rewards);
}

void Subsection::Describe(Fields& fields) {
    fields("name", name);
    fields("enabled", enabled);
    fields("scrolling", scrolling);
    fields("cards", cards);
}

// A section can hold cards directly and also subsections with cards of their own. Subsections do
// not nest further, so code that walks the layout has two levels to visit.
void StoreSection::Describe(Fields& fields) {
    fields("name", name);
    fields("enabled", enabled);
    fields("scrolling", scrolling);
    fields("cards", cards);
    fields("subsections", subsections);
}

void StoreConfig::Describe(Fields& fields) {
    fields("storeId", storeId);
    fields("storeName", storeName);
    fields("segment", segment);
    fields("sections", sections);
}

// GetStruct repeats these keys by hand. A figure added only here would be read from the server but
// would not reach the analytics.
void PlayerProperties::Describe(Fields& fields) {
    fields("dsi", dsi);
    fields("country_locale", country_locale);
    fields("world", world);
    fields("rank", rank);
    fields("patent", patent);
    fields("max_dezive_tier", max_dezive_tier);
    fields("dslp", dslp);
    fields("pu", pu);
    fields("dslp_iap", dslp_iap);
    fields("pu_iap", pu_iap);
    fields("total_iap_spent_last_30_days", total_iap_spent_last_30_days);
    fields("avg_iap_ticket_last_30_days", avg_iap_ticket_last_30_days);
    fields("max_iap_ticket_last_30_days", max_iap_ticket_last_30_days);
    // The three blends arrive as finished numbers under these long keys. Nothing here recomputes
    // them from the average and maximum above, so they can differ from what those two would give.
    fields("formula_70_percent_max_ticket_plus_30_percent_avg_ticket",
           formula_70_percent_max_ticket_plus_30_percent_avg_ticket);
    fields("formula_30_percent_max_ticket_plus_70_percent_avg_ticket",
           formula_30_percent_max_ticket_plus_70_percent_avg_ticket);
    fields("formula_50_percent_max_ticket_plus_50_percent_avg_ticket",
           formula_50_percent_max_ticket_plus_50_percent_avg_ticket);
}

// Writes each figure without testing its value, so a rank of 0 is still reported as a rank.
// Whether the properties are known at all is decided earlier, by the optional that AddTo checks.
google::protobuf::Struct PlayerProperties::GetStruct() const {
    using analytics::SetStructField;
    google::protobuf::Struct result;
    SetStructField(result, "dsi", dsi);
    SetStructField(result, "country_locale", country_locale);
    SetStructField(result, "world", world);
    SetStructField(result, "rank", rank);
    SetStructField(result, "patent", patent);
    SetStructField(result, "max_dezive_tier", max_dezive_tier);
    SetStructField(result, "dslp", dslp);
    SetBool(result, "pu", pu);
    SetStructField(result, "dslp_iap", dslp_iap);
    SetBool(result, "pu_iap", pu_iap);
    SetStructField(result, "total_iap_spent_last_30_days", total_iap_spent_last_30_days);
    SetStructField(result, "avg_iap_ticket_last_30_days", avg_iap_ticket_last_30_days);
    SetStructField(result, "max_iap_ticket_last_30_days", max_iap_ticket_last_30_days);
    SetStructField(result, "formula_70_percent_max_ticket_plus_30_percent_avg_ticket",
                   formula_70_percent_max_ticket_plus_30_percent_avg_ticket);
    SetStructField(result, "formula_30_percent_max_ticket_plus_70_percent_avg_ticket",
                   formula_30_percent_max_ticket_plus_70_percent_avg_ticket);
    SetStructField(result, "formula_50_percent_max_ticket_plus_50_percent_avg_ticket",
                   formula_50_percent_max_ticket_plus_50_percent_avg_ticket);
    return result;
}

void Criterion::Describe(Fields& fields) {
    fields("field", field);
    fields("operator", operator_);
    fields("value", value);
}

google::protobuf::Struct Criterion::GetStruct() const {
    google::protobuf::Struct result;
    analytics::SetStructField(result, "field", field);
    // The symbol is kept as received and put into words only here: ">=" goes out as
    // "GreaterOrEqual". One that SymbolToWords does not list, such as "==", is handed on as empty
    // text while the field and the value stay as they are.
    analytics::SetStructField(result, "operator", StringUtils::SymbolToWords(operator_));
    analytics::SetStructField(result, "value", value);
    return result;
}

void Segment::Describe(Fields& fields) {
    fields("id", id);
    fields("criteria", criteria);
}

google::protobuf::Struct Segment::GetStruct() const {
    google::protobuf::Struct result;
    analytics::SetStructField(result, "id", id);
    // Despite its name this is an object inside the result, not a protobuf list. It is held by
    // reference, so what the loop adds lands in the result directly.
    google::protobuf::Struct& list = analytics::StructObjectField(result, "criteria");
    for (std::size_t i = 0; i < criteria.size(); ++i) {
        // Keys count from 1, so three criteria become "criterion1" to "criterion3". A protobuf
        // Struct keeps its fields in an unordered map, so the number in the key is what preserves
        // the list order.
        analytics::StructObjectField(list, Format("criterion{0}", i + 1)) = criteria[i].GetStruct();
    }
    return result;
}

void MonetizationConfigsResponse::Describe(Fields& fields) {
    fields("progressiveSales", progressiveSales);
    fields("currencyMultipliers", currencyMultipliers);
    fields("moneyToCurrencyConversion", moneyToCurrencyConversion);
    fields("storeConfig", storeConfig);
    fields("playerProperties", playerProperties);
    fields("segments", segments);
}

// The base describes its own fields first; without that call the answer's common part would not be
// read along with the configuration.
void GetMonetizationConfigsResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("monetizationConfigs", monetizationConfigs);
}

// Each test compares the whole text, so "<=" is not caught by the test for "<" and the order of
// the tests does not matter. Surrounding spaces are not trimmed: " <" matches nothing.
std::string StringUtils::SymbolToWords(std::string_view symbol) {
    if (symbol == "<") return "Less";
    if (symbol == "<=") return "LessOrEqual";
    if (symbol == ">") return "Greater";
    if (symbol == ">=") return "GreaterOrEqual";
    if (symbol == "=") return "Equals";
    if (symbol == "!=") return "NotEquals";
    return {};
}

// The address is taken at construction, so the application's communication has to exist before a
// handler is built.
MonetizationConfigsHandler::MonetizationConfigsHandler() : _socketHandler(&App::MetagameCommunication()) {}

// Hands out the shared slot itself, not a copy. A caller that assigns to it or resets it changes
// what later AddTo calls report.
std::optional<MonetizationConfigsResponse>& MonetizationConfigsHandler::MonetizationConfigs() {
    return *configs;
}

void MonetizationConfigsHandler::AddTo(google::protobuf::Struct& offer) {
    // Before the first good answer the offer is left untouched, without even empty objects under
    // the two keys.
    if (!MonetizationConfigs()) return;
    const MonetizationConfigsResponse& known = *MonetizationConfigs();
    // The assignment replaces whatever the offer already held under "playerProperties" instead of
    // merging with it.
    if (known.playerProperties)
        analytics::StructObjectField(offer, "playerProperties") = known.playerProperties->GetStruct();
    // Independent of the properties: an answer may carry either part alone. A segment list that is
    // present but empty still creates the "segments" object, while an absent one adds no key.
    if (known.segments) {
        google::protobuf::Struct& segments = analytics::StructObjectField(offer, "segments");
        for (std::size_t i = 0; i < known.segments->size(); ++i) {
            // Numbered like the criteria: two segments become "segment1" and "segment2", each
            // holding its own "id" and "criteria".
            analytics::StructObjectField(segments, Format("segment{0}", i + 1)) = (*known.segments)[i].GetStruct();
        }
    }
}

void MonetizationConfigsHandler::GetMonetizationConfigs() {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(getMonetizationConfigsRoute),
        net::JsonObjectInterfaceAdapter::FromClass(EmptyRequest()),
        TypedAnswer<GetMonetizationConfigsResponse>(ResultCallback<GetMonetizationConfigsResponse>(
            Guard(this, [this](bool success, const GetMonetizationConfigsResponse& answer) {
                if (success) {
                    // Replaces the whole configuration, including the optional parts. If a later
                    // answer lacks the segments, the earlier ones are dropped rather than kept
                    // beside newer data.
                    MonetizationConfigs() = answer.monetizationConfigs;
                    return;
                }
                // The list holds pointers, so its growth moves no runner and this reference stays
                // valid while the routine uses it.
                auto& runner = *_retryRunners.emplace_back(std::make_unique<app::RoutineRunner>());
                runner.StartRoutine(core::KarvexUtils::WaitAndExecuteAction(
                    static_cast<float>(_waitTime), Guard(this, [this] { GetMonetizationConfigs(); })));
                // Doubled after the current delay has been handed to the routine by value. The
                // first failure thus waits 1 second and leaves 2 for the next.
                _waitTime *= timeIncreaseRate;
            }))));
}

}  // namespace karvex::metagame
