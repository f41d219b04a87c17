#pragma once

#include "framework/remoteconfig/typed_config.h"

namespace karvex::economy {

/// Switches loot boxes on. Without the section they are off.
struct LootBoxRemoteConfig : remoteconfig::BackendConfig<LootBoxRemoteConfig, "LootBoxRemoteConfig"> {
    struct Payload : remoteconfig::BaseRemoteConfigPayload<LootBoxRemoteConfig> {
        bool isEnabled = false;
        bool downloadAssetsInRewardScreen = false;

        void Describe(Fields& fields);
        LootBoxRemoteConfig Convert() const override {
            LootBoxRemoteConfig config;
            config.IsEnabled = isEnabled;
            config.DownloadAssetsInRewardScreen = downloadAssetsInRewardScreen;
            return config;
        }
    };

    bool IsEnabled = false;
    /// Caches only the headline rewards ahead, and the bundles of what was won after a purchase.
    bool DownloadAssetsInRewardScreen = false;

    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<LootBoxRemoteConfig>(otherRemoteConfig);
        return !other || IsEnabled != other->IsEnabled;
    }
    void Describe(Fields& fields);
};

}  // namespace karvex::economy
