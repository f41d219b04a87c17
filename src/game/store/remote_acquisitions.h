#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "base/tracked.h"
#include "framework/core/items/item_data.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/metagame/records/cost.h"

namespace karvex::store {

/// What the game server changes of one store item: its price, and who may buy it.
struct RemoteAcquisitionConfig {
    std::string id;
    /// Absent when the entry was sent without one, and then no price is changed: a cost of 0 in every currency would
    /// give the item away.
    std::optional<metagame::Cost> cost;
    std::optional<metagame::BuyRequirements> requirements;

    void Describe(Fields& fields);
};

struct RemoteAcquisitionsConfigPayload;

/// The prices and subscriber-only flags that the game server sets without an update of the game.
struct RemoteAcquisitionsConfig : remoteconfig::BackendConfig<RemoteAcquisitionsConfig, "RemoteAcquisitionsConfig"> {
    using Payload = RemoteAcquisitionsConfigPayload;

    OrderedMap<std::string, RemoteAcquisitionConfig> Items;

    std::optional<metagame::Cost> GetItemCost(const std::string& itemId) const;
    std::optional<bool> GetItemPremiumOnly(const std::string& itemId) const;
    std::optional<bool> GetItemPremiumPlusOnly(const std::string& itemId) const;
};

/// The section as the game server sends it: a list of entries, which the configuration keys by item id.
struct RemoteAcquisitionsConfigPayload : remoteconfig::BaseRemoteConfigPayload<RemoteAcquisitionsConfig> {
    std::vector<RemoteAcquisitionConfig> items;

    void Describe(Fields& fields);
    RemoteAcquisitionsConfig Convert() const override;
};

/// Pushes the server's prices and flags into the player's items and the gear whenever its configuration changes.
class RemoteAcquisitionsConfigSync : public Tracked {
public:
    void OnBackendRemoteConfigChange();

    /// Each applies its value to an item that accepts it, and leaves any other alone.
    static void TryOverrideCost(core::ItemData& item, const metagame::Cost& cost);
    static void TryOverridePremiumOnly(core::ItemData& item, const metagame::BuyRequirements& requirements);
    static void TryOverridePremiumPlusOnly(core::ItemData& item, const metagame::BuyRequirements& requirements);

private:
    /// In the list of all gear.
    static Ref<core::ItemData> FindGear(std::string_view id);
};

}  // namespace karvex::store
