/*
 * Loads the server's special offers, keeps the last list and answers which of them may be shown.
 * `LoadOffers` asks the retry fetcher, which is given the `StoreDataFetcher` that calls the
 * server; on success `OnLoaded` copies the list, reports it and raises `OnFetchSucceeded`. The
 * service and the fetcher hold separate lists, so taking a bought offer out of one leaves the
 * other as it was.
 */
#include "game/store/packstore/store_service.h"

#include <algorithm>

#include "base/guard.h"
#include "base/json.h"
#include "engine/sdk/monitoring.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/offers/special/special_offer_config.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"

namespace karvex::store {

void StoreDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void StoreDataFetcher::Fetch() {
    // Only the flag is reset as a load starts. The old list stays readable until an answer
    // replaces it, and a failed load leaves the flag down.
    _fetched = false;
    _handler.GetOffers(Guard(this,
                             [this](std::vector<SpecialOfferData> offers) {
                                 // The list and the flag are set before the event is raised, so
                                 // that a subscriber reading either one finds the new state.
                                 _offers = std::move(offers);
                                 _fetched = true;
                                 FetchSucceeded();
                             }),
                       Guard(this, [this] { FetchFailed(); }));
}

// Members are built in the order the class declares them: the logger and the provider exist before
// the retry fetcher that takes both, and they are destroyed after it. Nothing is loaded yet.
StoreService::StoreService(app::IRoutineRunner& routineRunner)
    : _dataProvider(std::make_unique<StoreDataFetcher>(App::MetagameCommunication())),
      _retryDataFetcher(std::make_unique<app::SimpleRetryDataFetcher>(_logger, *_dataProvider, routineRunner)),
      _offerConfig(offers::SpecialOfferConfig::Get()) {
    _retryDataFetcher->FetchSucceeded().Subscribe(this, &StoreService::OnLoaded);
    _retryDataFetcher->FetchFailed().Subscribe(this, &StoreService::OnLoadFailed);
}

StoreService::~StoreService() {
    // The buyer belongs to the application, so the stored pointer is used only while the
    // application is valid.
    if (_offerBuyer && App::IsValid()) _offerBuyer->OnOfferBought.UnsubscribeAll(this);
    _retryDataFetcher->FetchSucceeded().UnsubscribeAll(this);
    _retryDataFetcher->FetchFailed().UnsubscribeAll(this);
}

void StoreService::LoadOffers() {
    if (!App::IsValid() || !_offerConfig.IsEnabled) return;
    _retryDataFetcher->Fetch();
}

void StoreService::OnMetagameConnectOnce() {
    // The buyer is the application's; without one running there is no purchase to hear of, nor a load to start.
    if (App::IsValid()) {
        _offerBuyer = &App::SpecialOfferDependenciesHolder().OfferBuyer();
        _offerBuyer->OnOfferBought.Subscribe(this, &StoreService::OnOfferBought);
    }
    LoadOffers();
}

void StoreService::OnOfferBought(const offers::SpecialOfferBuyer::BoughtSpecialOfferInfo& info) {
    const auto bought =
        std::ranges::find_if(_offers, [&](const SpecialOfferData& offer) { return offer.Id == info.Id; });
    // Taken out before the reload, so the offer stays gone even when that load fails or is
    // switched off. An id that the list does not hold removes nothing, but the list is still
    // loaded again.
    if (bought != _offers.end()) _offers.erase(bought);
    LoadOffers();
}

void StoreService::OnLoaded() {
    // The list is replaced first, since the listeners of `OnFetchSucceeded` may read it through
    // `GetOffers`.
    _offers = _dataProvider->GetOffers();
    _storeAnalytics.LogOffersLoaded(_offers);
    OnFetchSucceeded();
}

void StoreService::OnLoadFailed() {
    // `_offers` is left alone, so the last list loaded remains in use.
    _logger.LogWarning("Fail to fetch Store Offers");
    sdk::Get<sdk::Monitoring>().LogBreadcrumb("Fail to fetch Store Offers");
}

// The report of a load

std::vector<OfferAnalytics> StoreAnalytics::ToAnalyticsFormat(const std::vector<SpecialOfferData>& offers) {
    std::vector<OfferAnalytics> rows;
    rows.reserve(offers.size());
    for (const SpecialOfferData& offer : offers)
        rows.push_back({offer.Id, offer.Name, offer.AudienceName, offer.ExpiresAt()});
    return rows;
}

void StoreAnalytics::LogOffersLoaded(const std::vector<SpecialOfferData>& offers) const {
    JsonValue rows = JsonValue::Array();
    for (const OfferAnalytics& offer : ToAnalyticsFormat(offers)) {
        // A text that the server left out reads as an empty one here, and is left out of the row as a missing one.
        JsonValue row = JsonValue::Object({{"Id", offer.Id}});
        if (!offer.Name.empty()) row.Set("Name", offer.Name);
        if (!offer.AudienceName.empty()) row.Set("AudienceName", offer.AudienceName);
        row.Set("ExpireAt", offer.ExpireAt.ToIsoString());
        rows.Append(std::move(row));
    }
    // An empty list is reported too, with a count of 0.
    analytics::Analytics::ToolsAnalytics().LogEvent(
        "OffersLoaded", {{"count", static_cast<int>(offers.size())}, {"offers", rows.Dump(2)}});
    sdk::Get<sdk::Monitoring>().LogBreadcrumb(fmt::format("{0} Offers Loaded to Store", offers.size()));
}

bool StoreService::HasValidOffer() const {
    return std::ranges::any_of(_offers, IsShowable);
}

std::vector<SpecialOfferData> StoreService::ShowableOffers() const {
    std::vector<SpecialOfferData> showable;
    std::ranges::copy_if(_offers, std::back_inserter(showable), IsShowable);
    return showable;
}

const SpecialOfferData* StoreService::GetOfferCloserToExpire() const {
    const SpecialOfferData* chosen = nullptr;
    for (const SpecialOfferData& offer : _offers) {
        if (!IsShowable(offer)) continue;
        // For ends at 100, 300 and 300, the strict comparison takes the second offer and keeps it
        // over the third. The pointer leads into `_offers`, so it must not be held across a load
        // or a purchase, which change that list.
        if (!chosen || offer.ExpiresAt() > chosen->ExpiresAt()) chosen = &offer;
    }
    return chosen;
}

}  // namespace karvex::store
