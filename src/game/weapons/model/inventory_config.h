#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/tracked.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::store {
class IConsumableItem;
}

namespace karvex::weapons {

/// How many of each consumable the player may hold.
struct InventoryConfig : remoteconfig::BackendConfig<InventoryConfig, "inventory"> {
    static constexpr int NoLimit = -1;

    /// The server sends each table either as a map or as two parallel lists.
    struct CapConfig {
        using Caps = std::optional<std::map<std::string, int>>;

        Caps categories;
        Caps consumables;
        std::optional<std::vector<std::string>> categoriesNames;
        std::optional<std::vector<int>> categoriesCaps;
        std::optional<std::vector<std::string>> consumablesIds;
        std::optional<std::vector<int>> consumablesCaps;

        void Describe(Fields& fields);
        /// Builds the missing maps from the lists.
        void OnRead();
    };

    CapConfig caps;

    void Describe(Fields& fields);
    /// Its own cap, else its category's.
    int GetCapForConsumable(const store::IConsumableItem& item) const;
};

/// Applies those caps to the player's consumables.
class InventoryRCSync : public Tracked {
public:
    void OnBackendRemoteConfigChange();
    static void UpdateConsumableItemDataCap(const InventoryConfig& config, store::IConsumableItem& consumable);
};

}  // namespace karvex::weapons
