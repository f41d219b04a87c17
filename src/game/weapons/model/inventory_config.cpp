/*
 * Works out how many of each consumable the player may hold and writes the result onto the
 * consumables. Caps arrive in a payload, which Convert copies into a config; on a configuration
 * change, the sync object asks the current config for the cap of each loaded consumable. Tables
 * sent as parallel lists become maps the first time they are needed, and lookup and comparison
 * share those maps.
 */
#include "game/weapons/model/inventory_config.h"

#include "base/log.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/items/consumable_item_data.h"

namespace karvex::weapons {
namespace {

InventoryConfig::CapConfig::Caps Zip(const std::optional<std::vector<std::string>>& keys,
                                     const std::optional<std::vector<int>>& caps) {
    // Lists of unequal length give no table, as names and caps could not be paired reliably. Two
    // empty lists still give a table, one with no entries.
    if (!keys || !caps || keys->size() != caps->size()) return std::nullopt;
    // A name given twice keeps its first place and its last cap.
    OrderedMap<std::string, int> zipped;
    for (std::size_t index = 0; index < keys->size(); ++index) zipped[(*keys)[index]] = (*caps)[index];
    return zipped;
}

}  // namespace

void InventoryConfig::CapConfig::Describe(Fields& fields) {
    fields("categories", categories);
    fields("consumables", consumables);
    fields("categoriesNames", categoriesNames);
    fields("categoriesCaps", categoriesCaps);
    fields("consumablesIds", consumablesIds);
    fields("consumablesCaps", consumablesCaps);
}

const InventoryConfig::CapConfig::Caps& InventoryConfig::CapConfig::GetCategories() {
    // A map that was sent takes precedence, and the lists are then not read. If the lists cannot
    // be joined, the table stays none and the next call tries again.
    if (!categories) categories = Zip(categoriesNames, categoriesCaps);
    return categories;
}

const InventoryConfig::CapConfig::Caps& InventoryConfig::CapConfig::GetConsumables() {
    if (!consumables) consumables = Zip(consumablesIds, consumablesCaps);
    return consumables;
}

InventoryConfig InventoryConfigPayload::Convert() const {
    InventoryConfig config;
    config.caps = caps;
    return config;
}

void InventoryConfigPayload::Describe(Fields& fields) {
    fields("caps", caps);
}

int InventoryConfig::GetCapForConsumable(const store::IConsumableItem& item) const {
    if (!caps) return NoLimit;
    // These calls may fill in the tables, which this const method can do because caps is mutable.
    const CapConfig::Caps& categories = caps->GetCategories();
    const CapConfig::Caps& consumables = caps->GetConsumables();
    if (!categories || !consumables) return NoLimit;
    // An item capped at 5 by its id, in a category capped at 20, gets 5.
    if (const auto own = consumables->find(item.UniqueId()); own != consumables->end()) return own->second;
    const auto category = categories->find(item.ItemCategoryString());
    return category == categories->end() ? NoLimit : category->second;
}

bool InventoryConfig::IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const {
    const auto* other = As<InventoryConfig>(otherRemoteConfig);
    if (!other) return true;
    // Caps that were not sent compare as empty tables, as those limit nothing either.
    static const CapConfig::Caps none;
    // The explicit return type makes this hand back a reference to the stored table; a deduced one
    // would copy the map on every call.
    const auto categories = [](const InventoryConfig& config) -> const CapConfig::Caps& {
        return config.caps ? config.caps->GetCategories() : none;
    };
    const auto consumables = [](const InventoryConfig& config) -> const CapConfig::Caps& {
        return config.caps ? config.caps->GetConsumables() : none;
    };
    return categories(*this) != categories(*other) || consumables(*this) != consumables(*other);
}

InventoryRCSync::InventoryRCSync(std::shared_ptr<const IInventoryConfigGetter> configGetter,
                                 profile::IConsumableManager* consumableManager)
    : _configGetter(std::move(configGetter)), _consumableManagerCache(consumableManager) {}

profile::IConsumableManager& InventoryRCSync::ConsumableManager() {
    if (!_consumableManagerCache) _consumableManagerCache = &App::User();
    return *_consumableManagerCache;
}

void InventoryRCSync::OnBackendRemoteConfigChange() {
    const IInventoryConfig* config = _configGetter->GetConfig();
    // Without a configuration, the consumables keep the maximums they already have.
    if (!config) {
        Log::Warning("Inventory config is null");
        return;
    }
    for (const auto& consumable : ConsumableManager().AllConsumables()) {
        // The list holds handles: a pattern or decal unloaded with its bundle leaves an empty one, with nothing to cap.
        if (consumable) UpdateConsumableItemDataCap(*config, *consumable);
    }
}

void InventoryRCSync::UpdateConsumableItemDataCap(const IInventoryConfig& config, store::IConsumableItem& consumable) {
    const int cap = config.GetCapForConsumable(consumable);
    // NoLimit is -1, a marker and not a quantity, so it becomes the default maximum. This also
    // lifts a cap set earlier once the configuration no longer names the item or its category. A
    // cap of 0 is passed on as 0.
    consumable.SetLongMaxQuantity(cap == InventoryConfig::NoLimit ? store::ConsumableItemData::DefaultMaxQuantity
                                                                  : cap);
}

}  // namespace karvex::weapons
