#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/service_listeners.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/offers/special/special_offer_config.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/store/special_offer_data.h"

namespace karvex::store {

/// Loads the store's special offers through the game server's store handler, made with it on the application's
/// communication. An answer that comes after it is gone is dropped.
class StoreDataFetcher final : public Tracked, public app::IDataFetcher {
public:
    explicit StoreDataFetcher(metagame::IMetagameCommunication& communication) : _handler(communication) {}

    void Fetch() override;
    bool IsDataFetched() const override { return _fetched; }
    const std::vector<SpecialOfferData>& GetOffers() const { return _offers; }
    /// Drops every subscriber of both events.
    void Dispose() override;

private:
    metagame::StoreHandler _handler;
    bool _fetched = false;
    std::vector<SpecialOfferData> _offers;
};

/// One row of the report of the offers loaded.
struct OfferAnalytics {
    std::string Id;
    std::string Name;
    std::string AudienceName;
    DateTime ExpireAt;
};

/// Reports each list of store offers that is loaded.
class StoreAnalytics {
public:
    void LogOffersLoaded(const std::vector<SpecialOfferData>& offers) const;
    static std::vector<OfferAnalytics> ToAnalyticsFormat(const std::vector<SpecialOfferData>& offers);
};

/// The special offers that the game server places in the pack store: the last list loaded, and which of them the
/// store may show. Its destructor unhooks it from the buyer and the fetcher, in place of a separate disposal.
class StoreService final : public core::IService,
                           public app::IServiceMetagameListener,
                           public app::IServiceSceneChangeListener {
public:
    explicit StoreService(app::IRoutineRunner& routineRunner);
    ~StoreService() override;

    /// Raised after each load that succeeded, once the list has been replaced.
    Signal<> OnFetchSucceeded;

    /// In the order received; empty before the first load.
    const std::vector<SpecialOfferData>& GetOffers() const { return _offers; }
    /// Only while the special offers are switched on; a failure is tried again later.
    void LoadOffers();

    /// Whether an offer is switched on by the server and has not ended: only such offers are shown or sold.
    static bool IsShowable(const SpecialOfferData& offer) { return offer.IsEnabled && !offer.IsExpired(); }
    bool HasValidOffer() const;
    /// The showable offers, in the order received.
    std::vector<SpecialOfferData> ShowableOffers() const;
    /// The showable offer that ends last (the first of those that end together); null when there is none. A switched
    /// off or ended offer is passed over even when it ends later: the server sells neither, so the store's one special
    /// offer spot would take the player's money for an offer that the purchase then refuses.
    const SpecialOfferData* GetOfferCloserToExpire() const;

    void OnMetagameConnectOnce() override;
    void OnSceneChangedToMenus() override { LoadOffers(); }

private:
    void OnLoaded();
    void OnLoadFailed();
    /// A special offer bought anywhere: it leaves the list at once, and the list is loaded again.
    void OnOfferBought(const offers::SpecialOfferBuyer::BoughtSpecialOfferInfo& info);

    core::TagLogger _logger{"store-service", "store-service"};
    std::unique_ptr<StoreDataFetcher> _dataProvider;
    std::unique_ptr<app::SimpleRetryDataFetcher> _retryDataFetcher;
    StoreAnalytics _storeAnalytics;
    /// Read once when the service is made: a later change does not switch loading on or off.
    offers::SpecialOfferConfig _offerConfig;
    offers::SpecialOfferBuyer* _offerBuyer = nullptr;
    std::vector<SpecialOfferData> _offers;
};

}  // namespace karvex::store
