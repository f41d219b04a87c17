#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/scene/global.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/store/currency.h"

namespace karvex::store {
class IBuyable;
class Order;
}  // namespace karvex::store

namespace karvex::weapons {

/// The experiment in which only one part upgrade, an import, can be on its way at a time.
struct SingleImportAbTest {
    /// Its switch.
    struct SingleImportAbTestConfig : remoteconfig::ClientConfig<SingleImportAbTestConfig, "SingleImportConfig"> {
        bool IsEnabled = false;

        void Describe(Fields& fields);
    };

    static bool IsEnabled() { return SingleImportAbTestConfig::Get().IsEnabled; }
};

/// Finds the import that is on its way. Its one piece of state, the import found, is shared by all who ask, so it has
/// only static members and its users hold no instance of it.
struct ImportController {
    /// Null when there is none.
    static std::shared_ptr<store::Order> GetPendingImportOrder();
    static bool CanImport() { return !GetPendingImportOrder(); }
    /// A new import's price; only soft and PvP currency can pay for one that waits for another.
    static std::optional<std::int64_t> PriceOf(const store::IBuyable& item, store::CurrencyType currency);

private:
    /// Keeps the import found until it is ready or leaves the store, else takes the store's first part upgrade still
    /// on its way; gear upgrades do not count.
    static void UpdatePendingImport();

    /// Held weakly: an order that the store has let go of is no import any more, and is not kept alive for this.
    static inline Global<std::weak_ptr<store::Order>> _pendingUpgradeOrder;
};

}  // namespace karvex::weapons
