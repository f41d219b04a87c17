#include "game/economy/currency/generic_currency_service.h"

#include "game/app/app.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/economy/currency/shards_and_tickets.h"

namespace karvex::economy {

using Constants = ShardsAndTicketsBundleConstants;

GenericCurrencyBundleProvider::GenericCurrencyBundleProvider() {
    metagame::StoreHandler::OnStoreInfoFetched().Subscribe(this, &GenericCurrencyBundleProvider::RequestBundles);
}

void GenericCurrencyBundleProvider::RequestBundles(const metagame::StoreCatalogue& items) {
    if (items.contains("shards")) AddBundle(Constants::ShardsID);
    if (items.contains("tickets")) AddBundle(Constants::TicketsID);
}

void GenericCurrencyBundleProvider::AddBundle(std::string_view id) {
    const std::string name = Constants::BundleName(id);
    // A downloader made before the bundles' manifest is loaded looks its bundle up once it is, so one per name is
    // enough: a later list of store items has nothing left to try again.
    if (_downloaders.contains(name)) return;
    _downloaders[name] = bundles::CompositeBundleDownloader::OfName(App::Bundles(), name);
}

Ref<Texture> GenericCurrencyBundleProvider::GetGenericCurrencyTexture(std::string_view bundleID, std::string_view type,
                                                                      int index) {
    const std::string textureName = Constants::ShardOrTicketNameToTextureName(type);
    return ShardsAndTicketsBundles::GetShardOrTicketFromBundle(bundleID, textureName, index);
}

}  // namespace karvex::economy
