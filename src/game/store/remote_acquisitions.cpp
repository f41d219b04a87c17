/*
 * Lets the game server reprice store items and restrict them to subscribers. The payload's list is
 * converted to a map keyed by item id, which the getters read for single items and the sync walks
 * as a whole. For each entry the sync finds the item, then applies the cost and the two flags
 * through the override interfaces that the item implements.
 */
#include "game/store/remote_acquisitions.h"

#include "base/fields.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/store/buyable.h"

namespace karvex::store {

void RemoteAcquisitionConfig::Describe(Fields& fields) {
    fields("id", id);
    fields("cost", cost);
    fields("requirements", requirements);
}

void RemoteAcquisitionsConfigPayload::Describe(Fields& fields) {
    fields("items", items);
}

RemoteAcquisitionsConfig RemoteAcquisitionsConfigPayload::Convert() const {
    RemoteAcquisitionsConfig config;
    // An id listed twice keeps its later entry, rather than the whole section being refused for it.
    for (const RemoteAcquisitionConfig& item : items) config.Items.insert_or_assign(item.id, item);
    return config;
}

std::optional<metagame::Cost> RemoteAcquisitionsConfig::GetItemCost(const std::string& itemId) const {
    const RemoteAcquisitionConfig* item = Items.Find(itemId);
    // Empty both for an unlisted item and for one listed without a cost, so a caller can't tell
    // these apart.
    return item ? item->cost : std::nullopt;
}

std::optional<bool> RemoteAcquisitionsConfig::GetItemPremiumOnly(const std::string& itemId) const {
    const RemoteAcquisitionConfig* item = Items.Find(itemId);
    // Three answers are possible: true, false when the entry has requirements that leave the flag
    // off, and none when nothing is stated about the item.
    return item && item->requirements ? std::optional(item->requirements->premium) : std::nullopt;
}

std::optional<bool> RemoteAcquisitionsConfig::GetItemPremiumPlusOnly(const std::string& itemId) const {
    const RemoteAcquisitionConfig* item = Items.Find(itemId);
    return item && item->requirements ? std::optional(item->requirements->premiumPlus) : std::nullopt;
}

void RemoteAcquisitionsConfigSync::OnBackendRemoteConfigChange() {
    const RemoteAcquisitionsConfig& config = RemoteAcquisitionsConfig::Get();
    for (const auto& [id, entry] : config.Items) {
        // The inventory is asked first, and the list of all gear only when it has no such item.
        Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(id);
        // By its own id only: an old gear id that merged into another gear does not reprice that one.
        if (!item) item = FindGear(id);
        // An id that neither place knows is skipped, and the remaining entries are still applied.
        if (!item) continue;
        if (entry.cost) TryOverrideCost(*item, *entry.cost);
        // Checked after the cost, so an entry that carries only a price still takes effect.
        if (!entry.requirements) continue;
        // Once requirements are present both flags are passed on, false included, so an entry can
        // lift a restriction as well as set one.
        TryOverridePremiumOnly(*item, *entry.requirements);
        TryOverridePremiumPlusOnly(*item, *entry.requirements);
    }
}

Ref<core::ItemData> RemoteAcquisitionsConfigSync::FindGear(std::string_view id) {
    for (const Ref<gear::GearData>& gear : App::GearManager().AllGearList()) {
        // The list may hold empty references, which have to be passed over before the id is read.
        if (gear && gear->UniqueId() == id) return gear;
    }
    return nullptr;
}

void RemoteAcquisitionsConfigSync::TryOverrideCost(core::ItemData& item, const metagame::Cost& cost) {
    // The cast goes from the item to an interface it may or may not implement; a null result means
    // that its price can't be overridden.
    if (auto* overridable = dynamic_cast<ICostOverridable*>(&item)) overridable->OverrideCost(cost);
}

void RemoteAcquisitionsConfigSync::TryOverridePremiumOnly(core::ItemData& item,
                                                          const metagame::BuyRequirements& requirements) {
    if (auto* overridable = dynamic_cast<IPremiumOnlyOverridable*>(&item)) {
        overridable->OverridePremiumOnly(requirements.premium);
    }
}

void RemoteAcquisitionsConfigSync::TryOverridePremiumPlusOnly(core::ItemData& item,
                                                              const metagame::BuyRequirements& requirements) {
    if (auto* overridable = dynamic_cast<IPremiumPlusOnlyOverridable*>(&item)) {
        overridable->OverridePremiumPlusOnly(requirements.premiumPlus);
    }
}

}  // namespace karvex::store
