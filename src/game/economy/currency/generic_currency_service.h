#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/ordered_map.h"
#include "framework/core/services/service_list.h"
#include "game/metagame/handlers/store_handler.h"

namespace karvex {
class Texture;
}

namespace karvex::bundles {
class CompositeBundleDownloader;
}

namespace karvex::economy {

/// Has the store pictures of shards and tickets ready to download, once the store is seen to sell them.
class GenericCurrencyBundleProvider : public Tracked {
public:
    using Downloaders = OrderedMap<std::string, std::shared_ptr<bundles::CompositeBundleDownloader>>;

    GenericCurrencyBundleProvider();

    /// By bundle name.
    const Downloaders& CompositeBundleDownloaders() const { return _downloaders; }
    void RequestBundles(const metagame::StoreCatalogue& items);
    static Ref<Texture> GetGenericCurrencyTexture(std::string_view bundleID, std::string_view type, int index);

private:
    void AddBundle(std::string_view id);

    Downloaders _downloaders;
};

/// Keeps the provider of those pictures for the run.
class GenericCurrencyService : public core::IService {
public:
    economy::GenericCurrencyBundleProvider& GenericCurrencyBundleProvider() { return _provider; }

private:
    economy::GenericCurrencyBundleProvider _provider;
};

}  // namespace karvex::economy
