#include <string>

#include "backend/routes.h"

namespace karvex::backend {
namespace {

/// The last step that the player has reached: steps are listed from their first region or patent ("from") on.
JsonValue StepReached(const JsonValue& steps, int reached) {
    JsonValue found;
    for (const JsonValue& step : steps.Items()) {
        if (step["from"].AsInt() <= reached) found = step;
    }
    return found;
}

JsonValue Entry(const char* propertyType, int propertyValue, const std::string& currency, const JsonValue& factors) {
    JsonValue entry = JsonValue::Object({{"property_type", propertyType},
                                         {"property_value", std::to_string(propertyValue)},
                                         {"cost", factors["cost"].AsDouble(1)},
                                         {"reward", factors["reward"].AsDouble(1)},
                                         {"iap", factors["iap"].AsDouble(1)}});
    if (!currency.empty()) entry.Set("currency_type", currency);
    return entry;
}

/// The factors of the top region that the game names, counted from 1, and of each currency at the player's patent.
JsonValue GetCurrencyMultiplierConfig(const Call& call) {
    const JsonValue rules = call.world.Content("backend/currency_multipliers.json");
    const int topRegion = call.body["topRegion"].AsInt();
    const int patent = call.CurrentPlayer().info.currentPatent;
    JsonValue entries = JsonValue::Array();
    if (const JsonValue region = StepReached(rules["topRegion"], topRegion); region.IsObject()) {
        entries.Append(Entry("TopRegion", topRegion, "", region));
    }
    for (const auto& [currency, factors] : StepReached(rules["patent"], patent)["currencies"].Members()) {
        entries.Append(Entry("Patent", patent, currency, factors));
    }
    return JsonValue::Object({{"currencyMultiplierConfigs", entries}});
}

KARVEX_ROUTE("metagame.currencyMultiplierConfigHandler.getCurrencyMultiplierConfig", GetCurrencyMultiplierConfig);

}  // namespace
}  // namespace karvex::backend
