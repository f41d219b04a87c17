#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/net/client/cache.h"
#include "framework/net/client/typed_calls.h"
#include "game/economy/performancerewards/performance_reward_offer.h"

namespace karvex::economy {

/// The weapon of an offer bought while the game server could not be reached.
struct OfflinePurchasedOffer {
    std::string WeaponId;
    /// When it was bought, in Unix seconds of the trusted clock; none in a record kept before the time was.
    std::optional<std::int64_t> PurchasedAt;
};

struct OfflinePurchasedOfferPayload {
    std::string weaponId;
    std::optional<std::int64_t> purchasedAt;

    void Describe(Fields& fields);
    static OfflinePurchasedOfferPayload ToPayload(const OfflinePurchasedOffer& offer) {
        return {offer.WeaponId, offer.PurchasedAt};
    }
    OfflinePurchasedOffer Convert() const { return {weaponId, purchasedAt}; }
};

/// Keeps the one offline purchase in the preferences until it is reported. Several objects may share it: each keeps
/// its own copy in memory, and one that did not make the record finds it in the preferences.
class OfflinePurchasedOfferCache {
public:
    static constexpr const char* CacheId = "PerformanceRewards.OfflineTutorialOfferPurchase::cache";
    static constexpr const char* ObjectId = "PerformanceRewards.OfflineTutorialOfferPurchase::offlinePurchasedOffer";

    OfflinePurchasedOfferCache();

    void SetOfflinePurchasedOffer(const OfflinePurchasedOffer& offer);
    std::optional<OfflinePurchasedOffer> GetOfflinePurchasedOffer();
    bool HasOfflinePurchasedOffer() { return GetOfflinePurchasedOffer().has_value(); }
    void ClearOfflinePurchasedOffer();

private:
    net::Cache _cache;
    std::optional<OfflinePurchasedOffer> _offer;
};

/// Reports an offline purchase to the game server, beside the queue of ordered requests.
class SyncTutorialOfflinePurchasedOffer : public net::Sender<SyncOfflinePurchasedOfferResponsePayload> {
public:
    static constexpr const char* ActionName = "syncTutorialOfflinePurchasedOffer";

    explicit SyncTutorialOfflinePurchasedOffer(net::Client& client)
        : Sender(client, ActionName, net::Caching::Off, net::Queueing::Parallel) {}
};

/// Buys a performance-reward offer on the device while the game server is down, and reports it once connected.
class PerformanceRewardOfflineTutorialOfferPurchase {
public:
    static constexpr const char* ClientCacheId = "PerformanceRewards.OfflineTutorialOfferPurchaseClient::client.cache";
    static constexpr const char* NoOfferCode = "KVX-OTOPC-001";
    static constexpr const char* NoOfferMessage =
        "OfflineTutorialOfferPurchaseClient error: offline purchased offer not exists to be synced";

    PerformanceRewardOfflineTutorialOfferPurchase();
    ~PerformanceRewardOfflineTutorialOfferPurchase();

    void PurchaseOfflineOffer(const PerformanceRewardOffer& offer);
    void CreateOfflinePurchasedOffer(const PerformanceRewardOffer& offer);
    /// Takes the price without comparing it with the balance: the game checked before.
    void ApplyOfferWeaponCost(const PerformanceRewardOffer& offer);
    void GiveOfferWeapon(const PerformanceRewardOffer& offer);
    bool HasOfflinePurchasedOffer() { return _cache.HasOfflinePurchasedOffer(); }
    void ClearPurchaseOfflineOffer() { _cache.ClearOfflinePurchasedOffer(); }
    void SyncTutorialOfflinePurchasedOffer(std::function<void(const SyncOfflinePurchasedOfferResponse&)> onSuccess,
                                           std::function<void(const net::ErrorResponse&)> onError);

private:
    std::unique_ptr<net::Client> _client;
    OfflinePurchasedOfferCache _cache;
    std::unique_ptr<economy::SyncTutorialOfflinePurchasedOffer> _sender;
};

}  // namespace karvex::economy
