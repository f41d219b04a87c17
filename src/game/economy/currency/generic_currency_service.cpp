/*
 * Asks the bundle manager for the store's shard and ticket bundles and files each in a container
 * under its bundle name. The provider's constructor subscribes to the store's item lists, so a
 * list announced after that runs RequestBundles. Loading a picture is a separate path that reads
 * none of this state.
 */
#include "game/economy/currency/generic_currency_service.h"

#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/economy/currency/shards_and_tickets.h"
#include "game/economy/lootboxes/loot_box_bundles.h"

namespace karvex::economy {

using Constants = ShardsAndTicketsBundleConstants;

GenericCurrencyService::GenericCurrencyService() : _provider(App::Bundles()) {}

GenericCurrencyBundleProvider::GenericCurrencyBundleProvider(bundles::Bundles& bundles) : _bundles(bundles) {
    metagame::StoreHandler::OnStoreInfoFetched().Subscribe(this, &GenericCurrencyBundleProvider::RequestBundles);
}

// Defaulted here because the header only declares CompositeBundleContainer, and destroying the
// map's unique_ptr values needs the complete type.
GenericCurrencyBundleProvider::~GenericCurrencyBundleProvider() = default;

void GenericCurrencyBundleProvider::RequestBundles(const metagame::StoreCatalogue& items) {
    if (!_shardsBundle && items.contains("shards")) RequestBundle(_shardsBundle, Constants::ShardsID);
    if (!_ticketsBundle && items.contains("tickets")) RequestBundle(_ticketsBundle, Constants::TicketsID);
}

void GenericCurrencyBundleProvider::RequestBundle(bundles::IBundle*& requested, std::string_view id) {
    const std::string name = Constants::BundleName(id);
    requested = _bundles.GetBundle(name);
    // Runs for a null bundle too, so the container exists from the first try and later tries reuse
    // it.
    AddToContainer(name, requested);
}

void GenericCurrencyBundleProvider::AddToContainer(const std::string& bundleName, bundles::IBundle* bundle) {
    // A new name inserts an empty pointer, and the reference lets the lines below fill that same
    // slot.
    std::unique_ptr<CompositeBundleContainer>& container = _compositeBundleDownloaders[bundleName];
    if (!container) {
        container = std::make_unique<CompositeBundleContainer>(bundleName);
        container->Init(_bundles);
    }
    container->AddBundle(bundle);
}

Ref<Texture> GenericCurrencyBundleProvider::GetGenericCurrencyTexture(std::string_view bundleID, std::string_view type,
                                                                      int index) {
    const std::string textureName = Constants::ShardOrTicketNameToTextureName(type);
    return ShardsAndTicketsBundles::GetShardOrTicketFromBundle(bundleID, textureName, index);
}

}  // namespace karvex::economy
