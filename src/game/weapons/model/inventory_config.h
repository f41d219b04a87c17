#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/tracked.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::store {
class IConsumableItem;
}

namespace karvex::profile {
class IConsumableManager;
}

namespace karvex::weapons {

class IInventoryConfig {
public:
    virtual ~IInventoryConfig() = default;

    /// -1 for no limit.
    virtual int GetCapForConsumable(const store::IConsumableItem& item) const = 0;
};

struct InventoryConfig;
struct InventoryConfigPayload;

/// How many of each consumable the player may hold. The caps are applied after every fetch of the game server's
/// configuration, whether or not they compare different from the previous ones.
struct InventoryConfig : remoteconfig::BackendConfig<InventoryConfig, "Inventory">, IInventoryConfig {
    static constexpr int NoLimit = -1;

    /// The server sends each table either as a map or as two parallel lists. A map keeps the order in which its caps
    /// came, which the comparison of two records follows.
    struct CapConfig {
        using Caps = std::optional<OrderedMap<std::string, int>>;

        Caps categories;
        Caps consumables;
        std::optional<std::vector<std::string>> categoriesNames;
        std::optional<std::vector<int>> categoriesCaps;
        std::optional<std::vector<std::string>> consumablesIds;
        std::optional<std::vector<int>> consumablesCaps;

        void Describe(Fields& fields);
        /// Each is the map as sent, or else the one that its lists make, built on first use and kept; none when the
        /// lists are missing or of unequal lengths.
        const Caps& GetCategories();
        const Caps& GetConsumables();
    };

    using Payload = InventoryConfigPayload;

    /// None when the server sent no caps, which limits nothing.
    mutable std::optional<CapConfig> caps;

    /// Its own cap, else its category's.
    int GetCapForConsumable(const store::IConsumableItem& item) const override;
    /// Different unless both tables hold the same caps in the same order. A record sent as lists is compared by the
    /// maps that its lists make, so that the two forms of the same caps compare equal.
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override;
};

/// The section as the game server writes it.
struct InventoryConfigPayload : remoteconfig::BaseRemoteConfigPayload<InventoryConfig> {
    std::optional<InventoryConfig::CapConfig> caps;

    InventoryConfig Convert() const override;
    void Describe(Fields& fields);
};

class IInventoryConfigGetter {
public:
    virtual ~IInventoryConfigGetter() = default;

    /// None while there is no configuration.
    virtual const IInventoryConfig* GetConfig() const = 0;
};

/// The backend configuration's current caps.
class InventoryConfigGetter final : public IInventoryConfigGetter {
public:
    const IInventoryConfig* GetConfig() const override { return &InventoryConfig::Get(); }
};

/// Applies those caps to the player's consumables.
class InventoryRCSync : public Tracked {
public:
    /// Without a consumable manager, the player's profile's.
    explicit InventoryRCSync(std::shared_ptr<const IInventoryConfigGetter> configGetter,
                             profile::IConsumableManager* consumableManager = nullptr);

    void OnBackendRemoteConfigChange();
    static void UpdateConsumableItemDataCap(const IInventoryConfig& config, store::IConsumableItem& consumable);

private:
    profile::IConsumableManager& ConsumableManager();

    std::shared_ptr<const IInventoryConfigGetter> _configGetter;
    profile::IConsumableManager* _consumableManagerCache;
};

}  // namespace karvex::weapons
