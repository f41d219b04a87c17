#pragma once

#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::economy {

struct CurrencyMultiplierFeatureConfigInfo {
    std::string featureName;
    /// Which factor the feature uses; the client asks for the factor that it needs.
    std::string multiplierType;

    void Describe(Fields& fields);
    bool operator==(const CurrencyMultiplierFeatureConfigInfo&) const = default;
};

/// Which multipliers apply, to which features, and which of their celebrations show. Without a section from the server
/// every switch is off.
struct CurrencyMultiplierRemoteConfig
    : remoteconfig::BackendConfig<CurrencyMultiplierRemoteConfig, "currencyMultiplier"> {
    // Spelled as the server lists them.
    KARVEX_ENUM(Feature, none, notEnoughCurrency, modBoxes, patternsAndDecals, specialBullet, shootingRange,
                pvpRespawn);

    /// The record as the server sends it.
    struct Payload : remoteconfig::BaseRemoteConfigPayload<CurrencyMultiplierRemoteConfig> {
        bool enabled = false;
        std::vector<CurrencyMultiplierFeatureConfigInfo> featuresEnabled;
        bool regionCurrency = false;
        bool patentCurrency = false;
        bool celebratoryRegion = false;
        bool celebratoryPatent = false;

        void Describe(Fields& fields);
        CurrencyMultiplierRemoteConfig Convert() const override;
    };

    /// The master switch of the list of features.
    bool Enabled = false;
    bool RegionCurrency = false;
    bool PatentCurrency = false;
    bool CelebratoryRegion = false;
    bool CelebratoryPatent = false;
    std::vector<CurrencyMultiplierFeatureConfigInfo> FeaturesEnabled;

    void Describe(Fields& fields);
    /// Every record that arrives counts as new, even one with the same values.
    bool IsDifferent(const BaseRemoteConfig* otherRemoteConfig) const override { return otherRemoteConfig != this; }
    /// Whether it is listed, whatever the master switch says.
    bool IsFeatureEnabled(Feature feature) const;
};

}  // namespace karvex::economy
