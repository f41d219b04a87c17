#pragma once

#include "framework/remoteconfig/typed_config.h"

namespace karvex::economy {

/// Switches loot boxes on. Without the section they are off. Like every section of the server's configuration it is
/// keyed by its member in the server's answer, "lootBoxRemoteConfig", rather than by the record's name.
struct LootBoxRemoteConfig : remoteconfig::BackendConfig<LootBoxRemoteConfig, "lootBoxRemoteConfig"> {
    struct Payload {
        bool isEnabled = false;
        bool downloadAssetsInRewardScreen = false;

        void Describe(Fields& fields);
        LootBoxRemoteConfig Convert() const { return {{}, isEnabled, downloadAssetsInRewardScreen}; }
    };

    bool IsEnabled = false;
    /// Caches only the headline rewards ahead, and the bundles of what was won after a purchase.
    bool DownloadAssetsInRewardScreen = false;

    bool IsDifferent(const LootBoxRemoteConfig& other) const { return IsEnabled != other.IsEnabled; }
    void Describe(Fields& fields);
};

}  // namespace karvex::economy
