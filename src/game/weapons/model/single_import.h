#pragma once

#include <memory>

#include "engine/scene/global.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::store {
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

/// Finds the import that is on its way. The import found is shared by every instance.
class ImportController {
public:
    bool CanImport() { return !GetPendingImportOrder(); }
    /// Null when there is none.
    std::shared_ptr<store::Order> GetPendingImportOrder();

private:
    /// Keeps the import found until it is ready or leaves the store, else takes the store's first part upgrade still
    /// on its way; gear upgrades do not count.
    static void UpdatePendingImport();

    /// Held weakly: an order that the store has let go of is no import any more, and is not kept alive for this.
    static inline Global<std::weak_ptr<store::Order>> pendingUpgradeOrder;
};

}  // namespace karvex::weapons
