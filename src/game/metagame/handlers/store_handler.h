#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/records/rewards.h"
#include "game/store/special_offer_data.h"

namespace karvex::metagame {

struct StoreItemAlternativePrice {
    float iap = 0;
    float gems = 0;
    float free = 0;

    void Describe(Fields& fields);
};

/// A sale that changes what a pack holds.
struct ItemModifier {
    std::string id;
    std::string type;
    int qty = 0;

    void Describe(Fields& fields);
};

/// A currency pack of the server's catalogue.
struct StoreItem {
    std::string id;
    std::string type;
    std::string name;
    std::string sku;
    StoreItemAlternativePrice price;
    IAPItems items;
    bool uniquePurchaseDone = false;
    std::optional<IAPItems> originalItems;  // before the modifier
    std::optional<ItemModifier> itemModifier;

    void Describe(Fields& fields);
};

/// By group ("gold", "gems", "tokens", "shards", "tickets"), then by "item0", "item1"...
using StoreCatalogue = OrderedMap<std::string, OrderedMap<std::string, StoreItem>>;

/// The server's currency packs and store offers. The catalogue is shared by all instances.
class StoreHandler : public Tracked {
public:
    template <class Response>
    using ResultCallback = ResultCallback<Response>;

    static constexpr const char* handlerName = "storeHandler";
    static constexpr const char* getItemsRoute = "getItems";
    static constexpr const char* getOffersRoute = "getOffers";
    static constexpr const char* purchaseCurrencyIapWithGems = "purchaseCurrencyIapWithGems";
    /// How much longer each wait for the catalogue is than the one before, after failures.
    static constexpr int timeIncreaseRate = 2;

    struct GetItemsResponse : BasePayloadResponse {
        StoreCatalogue items;

        void Describe(Fields& fields);
    };
    /// The store offers as the server sent them: each is read on its own, so that one that cannot be shown is left
    /// out and the others kept.
    struct GetOffersResponse : BasePayloadResponse {
        std::vector<JsonValue> offers;

        void Describe(Fields& fields);
    };
    /// The key begins with a capital.
    struct PurchaseCurrencyWithGemsRequest : BasePayloadRequest<PurchaseCurrencyWithGemsRequest> {
        std::string Id;

        void Describe(Fields& fields);
    };
    struct PurchaseCurrencyWithGemsResponse : BasePayloadResponse {
        Reward reward;

        void Describe(Fields& fields);
    };

    explicit StoreHandler(IMetagameCommunication& communication);
    ~StoreHandler() override { _nextRefresh.Stop(); }

    /// Null until the first successful fetch; each later one replaces the contents.
    static StoreCatalogue* Items();
    /// Null when no pack has that id.
    static StoreItem* GetItemOrDefault(const std::string& offerId);
    static Signal<const StoreCatalogue&>& OnStoreInfoFetched();

    /// Fetches the catalogue now and, as a routine of the host, every half hour; sooner after a failure. The host is
    /// the component whose routines wait in game time (the metagame initializer), as no routine runs without one.
    void GetItems(Component& routineHost);
    /// The store's special offers, each as the special offers' retriever leaves it. An offer that cannot be read is
    /// left out, and the others kept.
    void GetOffers(std::function<void(std::vector<store::SpecialOfferData> offers)> onSuccess = {},
                   std::function<void()> onFail = {});
    void PurchaseCurrencyWithGems(const std::string& dealId, ResultCallback<Reward> callback = {});

private:
    void OnItems(bool success, const StoreCatalogue& items);
    Routine RefreshAfter(float seconds);
    Ref<IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, handlerName};
    int _waitTime = 1;  // seconds
    Ref<Component> _routineHost;
    RoutineHandle _nextRefresh;
};

}  // namespace karvex::metagame
