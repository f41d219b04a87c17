/*
 * Builds the controllers of the three offer popups and carries each sale from page to purchase.
 * Preparing a page writes the prices in it, and page readiness adds the offer buttons. A buy
 * message from the page is checked against the offers before the executor is asked to sell, and a
 * confirmed purchase ends in `OnOfferBought`, which closes the popup. The rolling popup overrides
 * these steps: it first learns which offers can still be bought, then moves `_current` forward
 * after each purchase. Page messages and price placeholders count offers from 1, while `_current`,
 * `Position` and `OnOfferBought` count from 0.
 */
#include "game/liveops/popup_offers.h"

#include <algorithm>

#include "base/guard.h"
#include "base/numbers.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_store.h"
#include "game/liveops/popup_view.h"

namespace karvex::liveops {

// The popups.

std::shared_ptr<PopupController> PersonalOfferPopupData::NewController(IWebViewController& webView,
                                                                       IResourcesManager& resources, bool loadEnabled,
                                                                       ILiveopsPopupOfferExecutor* offerExecutor,
                                                                       std::shared_ptr<core::ILogger> logger) {
    // The executor is dereferenced here, so it must not be null; the scheduler refuses a popup
    // that is no announcement when it has no executor. `shared_from_this` needs this data to be
    // owned by a `shared_ptr` already, which the factory's `make_shared` provides.
    return std::make_shared<PersonalOfferPopupController>(shared_from_this(), webView, resources, loadEnabled,
                                                          *offerExecutor, std::move(logger));
}

std::shared_ptr<PopupController> DecoyOfferPopupData::NewController(IWebViewController& webView,
                                                                    IResourcesManager& resources, bool loadEnabled,
                                                                    ILiveopsPopupOfferExecutor* offerExecutor,
                                                                    std::shared_ptr<core::ILogger> logger) {
    return std::make_shared<DecoyOfferPopupController>(shared_from_this(), webView, resources, loadEnabled,
                                                       *offerExecutor, std::move(logger));
}

std::shared_ptr<PopupController> RollingOffersPopupData::NewController(IWebViewController& webView,
                                                                       IResourcesManager& resources, bool loadEnabled,
                                                                       ILiveopsPopupOfferExecutor* offerExecutor,
                                                                       std::shared_ptr<core::ILogger> logger) {
    return std::make_shared<RollingOffersPopupController>(shared_from_this(), webView, resources, loadEnabled,
                                                          *offerExecutor, std::move(logger));
}

std::shared_ptr<IPopupData> PersonalOfferPopupDataFactory::CreatePopupData(const PopupJsonData& popupData) const {
    return std::make_shared<PersonalOfferPopupData>(popupData);
}

std::shared_ptr<IPopupData> DecoyOfferPopupDataFactory::CreatePopupData(const PopupJsonData& popupData) const {
    return std::make_shared<DecoyOfferPopupData>(popupData);
}

std::shared_ptr<IPopupData> RollingOffersPopupDataFactory::CreatePopupData(const PopupJsonData& popupData) const {
    return std::make_shared<RollingOffersPopupData>(popupData);
}

// What the offer popups share.

OfferPopupController::OfferPopupController(std::shared_ptr<IPopupData> popupData, IWebViewController& webView,
                                           IResourcesManager& resources, bool loadEnabled,
                                           ILiveopsPopupOfferExecutor& offerExecutor,
                                           std::shared_ptr<core::ILogger> logger)
    : PopupController(std::move(popupData), webView, resources, loadEnabled, std::move(logger)),
      _executor(offerExecutor) {}

// Offer popups are made by the tool's own factories, whose data all keep their record and offers.
std::vector<OfferData> OfferPopupController::Offers() const {
    // Data that is absent or of another type yields an empty list, so callers can size their loops
    // and range checks by the result without a null check.
    const auto data = std::dynamic_pointer_cast<PopupData>(Data());
    return data ? data->Offers() : std::vector<OfferData>{};
}

int OfferPopupController::OffersOnPage() const {
    return static_cast<int>(Offers().size());
}

// Placeholders count from 1: the price of `offers[0]` replaces "{{offer-price-1}}" and that of
// `offers[1]` replaces "{{offer-price-2}}". Prices are looked up for all offers of the record,
// even where `OffersOnPage` allows fewer buttons. `Position` is read at the time of the call, so a
// subclass must settle it beforehand.
bool OfferPopupController::WritePage() {
    const std::shared_ptr<IPopupData> data = Data();
    if (!data) return false;
    std::map<std::string, std::string> prices;
    const std::vector<OfferData> offers = Offers();
    for (std::size_t i = 0; i < offers.size(); ++i)
        prices["{{offer-price-" + std::to_string(i + 1) + "}}"] = _executor.GetLocalizedPriceFromSku(offers[i].Sku);
    return Resources().TransformPopup(*data, prices, Position());
}

// Answers before it returns, with an empty string for success and an error name otherwise;
// overrides may answer later, from a callback.
void OfferPopupController::PreparePage(std::function<void(const std::string& error)> ready) {
    ready(WritePage() ? std::string() : "transform-popup-failed");
}

std::string OfferPopupController::OnPageReady() {
    // The limit of a subclass can exceed what the record holds: a personal offer allows 1 button,
    // but a record without offers gives min(1, 0) = 0 and no button is inserted.
    const int offers = std::min<int>(OffersOnPage(), static_cast<int>(Offers().size()));
    for (int offer = 1; offer <= offers; ++offer) WebView().InsertOfferAction(offer);
    return {};
}

bool OfferPopupController::OnBuyOfferRequested(const WebViewMessage& message) {
    const auto argument = message.Args.find("offerIndex");
    // A missing argument and one that is no number both end as an empty optional, so one check
    // below refuses them together with numbers out of range. With three offers on the page the
    // accepted values are 1 to 3.
    const std::optional<int> index = argument != message.Args.end() ? TryParseInt(argument->second) : std::nullopt;
    const std::vector<OfferData> offers = Offers();
    if (!index || *index < 1 || *index > std::min<int>(OffersOnPage(), static_cast<int>(offers.size()))) {
        // A broken button: the popup stays, and the game is not asked to act on it.
        _logger->LogWarning("[PopupTool] popup {0} asked to buy an offer it does not have: {1}", Id(),
                            argument != message.Args.end() ? argument->second : "");
        AnalyticsEvents::SendEvent(
            "popuptool:cta-popups-failed",
            {{"reason", "invalid-offer-index"}, {"scheme", message.Scheme}, {"path", message.Path}});
        return true;
    }
    const OfferData& offer = offers[*index - 1];
    const auto data = std::dynamic_pointer_cast<PopupData>(Data());
    const std::string metadata = data ? data->Record().metadata : std::string();
    // The purchase may finish after this method has returned, so the callback captures its own
    // copy of the message and the 0-based index instead of referring to locals. An answer of false
    // changes nothing, and the popup stays open for another try.
    _executor.BuyOffer(offer.Id, offer.Sku, metadata, Guard(this, [this, index = *index - 1, message](bool bought) {
                           if (bought) OnOfferBought(index, message);
                       }));
    return true;
}

void OfferPopupController::OnOfferBought(int, const WebViewMessage& message) {
    CloseForAction(message);
}

// The rolling offers.

void RollingOffersPopupController::PreparePage(std::function<void(const std::string& error)> ready) {
    OnProcessHalted()();
    std::vector<std::string> ids;
    for (const OfferData& offer : Offers()) ids.push_back(offer.Id);
    Executor().ValidateOffers(ids, Guard(this, [this, ready = std::move(ready)](const std::vector<bool>& valid) {
                                  _available = valid;
                                  // Looks for the first offer that can still be bought: for
                                  // {false, true, true} `_current` becomes 1. An empty answer
                                  // finds none, as does one that is all false, and the popup fails
                                  // instead of opening with nothing to sell.
                                  const auto first = std::ranges::find(_available, true);
                                  if (first == _available.end()) return ready("rolling-offer-already-completed");
                                  // Must be set before `WritePage`, which picks the pictures
                                  // through `Position`, and that returns `_current` here.
                                  _current = static_cast<int>(first - _available.begin());
                                  ready(WritePage() ? std::string() : "transform-popup-failed");
                              }));
}

std::string RollingOffersPopupController::OnPageReady() {
    // Inserts the buttons of all offers first, because `EnableOffer` below then picks the one to
    // leave on. The base's result can be dropped, as it is always empty.
    OfferPopupController::OnPageReady();
    // A view that cannot leave only the current offer's button on would sell the offers out of their order.
    try {
        WebView().EnableOffer(_current, static_cast<int>(Offers().size()));
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

void RollingOffersPopupController::OnOfferBought(int index, const WebViewMessage& message) {
    // The bounds check covers an index beyond the answer that the executor gave. Marking the offer
    // as sold keeps the list true to what can still be bought.
    if (index >= 0 && index < static_cast<int>(_available.size())) _available[index] = false;
    const auto next =
        std::find(_available.begin() + std::min<std::size_t>(index + 1, _available.size()), _available.end(), true);
    // The search starts behind the bought offer and never goes back. With {false, true, true} and
    // index 1 it starts at 2 and finds offer 2; with index 2 it starts at min(3, 3), the end, so
    // the popup closes.
    if (next == _available.end()) return CloseForAction(message);
    _current = static_cast<int>(next - _available.begin());
    try {
        WebView().EnableOffer(_current, static_cast<int>(Offers().size()));
    } catch (const std::exception& error) {
        // The bought offer is granted; the next one cannot be offered alone on this view, so the popup closes.
        _logger->LogError("[PopupTool] RollingOffersPopupController: {0}", error.what());
        CloseForAction(message);
    }
}

}  // namespace karvex::liveops
