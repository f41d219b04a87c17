#include "game/weapons/model/inventory_config.h"

#include "base/log.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/items/consumable_item_data.h"

namespace karvex::weapons {
namespace {

InventoryConfig::CapConfig::Caps Zip(const std::optional<std::vector<std::string>>& keys,
                                     const std::optional<std::vector<int>>& caps) {
    if (!keys || !caps || keys->size() != caps->size()) return std::nullopt;
    std::map<std::string, int> zipped;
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

void InventoryConfig::CapConfig::OnRead() {
    if (!categories) categories = Zip(categoriesNames, categoriesCaps);
    if (!consumables) consumables = Zip(consumablesIds, consumablesCaps);
}

void InventoryConfig::Describe(Fields& fields) {
    fields("caps", caps);
}

int InventoryConfig::GetCapForConsumable(const store::IConsumableItem& item) const {
    if (!caps.categories || !caps.consumables) return NoLimit;
    if (caps.consumables->contains(item.UniqueId())) return caps.consumables->at(item.UniqueId());
    const auto category = caps.categories->find(item.ItemCategoryString());
    return category == caps.categories->end() ? NoLimit : category->second;
}

InventoryRCSync::InventoryRCSync(std::shared_ptr<const IInventoryConfigGetter> configGetter,
                                 profile::IConsumableManager* consumableManager)
    : _configGetter(std::move(configGetter)), _consumableManagerCache(consumableManager) {}

profile::IConsumableManager& InventoryRCSync::ConsumableManager() {
    if (!_consumableManagerCache) _consumableManagerCache = &App::User();
    return *_consumableManagerCache;
}

void InventoryRCSync::OnBackendRemoteConfigChange() {
    const IInventoryConfig* config = _configGetter ? _configGetter->GetConfig() : nullptr;
    if (!config) {
        Log::Warning("Inventory config is null");
        return;
    }
    for (const auto& consumable : ConsumableManager().AllConsumables()) {
        if (consumable) UpdateConsumableItemDataCap(*config, *consumable);
    }
}

void InventoryRCSync::UpdateConsumableItemDataCap(const IInventoryConfig& config, store::IConsumableItem& consumable) {
    const int cap = config.GetCapForConsumable(consumable);
    consumable.SetLongMaxQuantity(cap == InventoryConfig::NoLimit ? store::ConsumableItemData::DefaultMaxQuantity
                                                                  : cap);
}

}  // namespace karvex::weapons
