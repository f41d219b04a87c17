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
// Each bundle gets the game's one kind of bundle group, the composite downloader, which takes the bundle by name and
// finds it once the manifest knows it, so there is no bundle reference to keep beside it.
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
// Connections and scene changes mean nothing to it, so it listens to neither.
class GenericCurrencyService : public core::IService {
public:
    economy::GenericCurrencyBundleProvider& GenericCurrencyBundleProvider() { return _provider; }

private:
    economy::GenericCurrencyBundleProvider _provider;
};

}  // namespace karvex::economy
