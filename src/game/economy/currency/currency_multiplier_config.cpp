/*
 * Reads the switches of the currency multipliers from the remote configuration and answers whether
 * a feature is listed. The server's record is read into `Payload`, and `Convert` turns it into the
 * configuration that the rest of the game asks.
 */
#include "game/economy/currency/currency_multiplier_config.h"

#include <algorithm>

namespace karvex::economy {

void CurrencyMultiplierFeatureConfigInfo::Describe(Fields& fields) {
    fields("featureName", featureName);
    fields("multiplierType", multiplierType);
}

void CurrencyMultiplierRemoteConfig::Describe(Fields& fields) {
    fields("enabled", Enabled);
    fields("featuresEnabled", FeaturesEnabled);
    fields("regionCurrency", RegionCurrency);
    fields("patentCurrency", PatentCurrency);
    fields("celebratoryRegion", CelebratoryRegion);
    fields("celebratoryPatent", CelebratoryPatent);
}

void CurrencyMultiplierRemoteConfig::Payload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("featuresEnabled", featuresEnabled);
    fields("regionCurrency", regionCurrency);
    fields("patentCurrency", patentCurrency);
    fields("celebratoryRegion", celebratoryRegion);
    fields("celebratoryPatent", celebratoryPatent);
}

// Copies field by field, so a new switch has to be added here as well as to both `Describe`
// methods; left out here, it would keep its default whatever the server sends.
CurrencyMultiplierRemoteConfig CurrencyMultiplierRemoteConfig::Payload::Convert() const {
    CurrencyMultiplierRemoteConfig config;
    config.Enabled = enabled;
    config.FeaturesEnabled = featuresEnabled;
    config.RegionCurrency = regionCurrency;
    config.PatentCurrency = patentCurrency;
    config.CelebratoryRegion = celebratoryRegion;
    config.CelebratoryPatent = celebratoryPatent;
    return config;
}

bool CurrencyMultiplierRemoteConfig::IsFeatureEnabled(Feature feature) const {
    // A listed name that matches no enumerator is simply never found, and `multiplierType` plays
    // no part in the answer.
    return std::ranges::any_of(FeaturesEnabled,
                               [&](const auto& info) { return info.featureName == EnumName(feature); });
}

}  // namespace karvex::economy
