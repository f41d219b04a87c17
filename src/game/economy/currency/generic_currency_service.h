#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/ordered_map.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/service_listeners.h"
#include "game/metagame/handlers/store_handler.h"

namespace karvex {
class Texture;
}

namespace karvex::bundles {
class Bundles;
class IBundle;
}  // namespace karvex::bundles

namespace karvex::economy {

class CompositeBundleContainer;

/// Has the store pictures of shards and tickets ready to download, once the store is seen to sell them.
class GenericCurrencyBundleProvider : public Tracked {
public:
    using Containers = OrderedMap<std::string, std::unique_ptr<CompositeBundleContainer>>;

    explicit GenericCurrencyBundleProvider(bundles::Bundles& bundles);
    ~GenericCurrencyBundleProvider() override;

    /// By bundle name.
    const Containers& CompositeBundleDownloaders() const { return _compositeBundleDownloaders; }
    /// A bundle that the manager does not know yet (its manifest not loaded, or without it) is asked for again by
    /// the next list of store items.
    void RequestBundles(const metagame::StoreCatalogue& items);
    static Ref<Texture> GetGenericCurrencyTexture(std::string_view bundleID, std::string_view type, int index);

private:
    /// Takes the bundle of that id into its container, and remembers it as requested when the manager gave it.
    void RequestBundle(bundles::IBundle*& requested, std::string_view id);
    void AddToContainer(const std::string& bundleName, bundles::IBundle* bundle);

    bundles::Bundles& _bundles;
    Containers _compositeBundleDownloaders;
    bundles::IBundle* _shardsBundle = nullptr;
    bundles::IBundle* _ticketsBundle = nullptr;
};

/// Keeps the provider of those pictures for the run. It hears the server's connection and the scene changes like the
/// other services, and does nothing at any of them.
class GenericCurrencyService : public core::IService,
                               public app::IServiceMetagameListener,
                               public app::IServiceSceneChangeListener {
public:
    GenericCurrencyService();

    void OnMetagameConnectOnce() override {}

    economy::GenericCurrencyBundleProvider& GenericCurrencyBundleProvider() { return _provider; }

private:
    economy::GenericCurrencyBundleProvider _provider;
};

}  // namespace karvex::economy
