#pragma once

#include "framework/remoteconfig/typed_config.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex::store {

/// Tunes the pack store: the client configuration "PackStore".
struct PackStoreConfig : remoteconfig::ClientConfig<PackStoreConfig, "PackStore"> {
    /// False leaves the store button to the menus' older screen.
    bool Enabled = true;
    int NumberOfDailyDealsShown = 6;
    bool SplitSubscriptionPanel = false;
    bool ShouldShowPostPurchaseDiscount = true;
    bool ChangeDailyDealsForHardCurrency = false;
    bool UseVerticalTabButtons = true;

    void Describe(Fields& fields);
};

struct ShardsAndTicketsInStoreConfig;

/// The wire form of the shards and tickets switch.
struct ShardsAndTicketsInStoreConfigPayload : remoteconfig::BaseRemoteConfigPayload<ShardsAndTicketsInStoreConfig> {
    bool enabled = false;

    void Describe(Fields& fields);
    ShardsAndTicketsInStoreConfig Convert() const override;
};

/// Whether the store sells shards and tickets: the game server's section "shardsAndTicketsInStore", named as every
/// section of the backend configuration is, which the stand-in serves under that name.
struct ShardsAndTicketsInStoreConfig
    : remoteconfig::BackendConfig<ShardsAndTicketsInStoreConfig, "ShardsAndTicketsInStoreConfig"> {
    using Payload = ShardsAndTicketsInStoreConfigPayload;

    bool Enabled = false;
};

}  // namespace karvex::store
