#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "game/liveops/popup_controller.h"
#include "game/liveops/popup_data.h"

namespace karvex::liveops {

/// The game's seller of the offers that popups carry.
class ILiveopsPopupOfferExecutor {
public:
    virtual ~ILiveopsPopupOfferExecutor() = default;

    /// The store's price text of the product, in the player's currency.
    virtual std::string GetLocalizedPriceFromSku(const std::string& sku) = 0;
    /// One answer per offer, in order: whether it can be bought now. An empty list when none can.
    virtual void ValidateOffers(const std::vector<std::string>& offerIds,
                                std::function<void(const std::vector<bool>&)> resultCallback) = 0;
    /// Calls back true once the offer is bought and granted; a purchase that fails may not call back at all.
    virtual void BuyOffer(const std::string& offerId, const std::string& sku, const std::string& offerMetadata,
                          std::function<void(bool)> resultCallback) = 0;
};

/// A popup that sells one offer; further offers of its record are never shown.
class PersonalOfferPopupData final : public PopupData {
public:
    using PopupData::PopupData;

protected:
    std::shared_ptr<PopupController> NewController(IWebViewController& webView, IResourcesManager& resources,
                                                   bool loadEnabled, ILiveopsPopupOfferExecutor* offerExecutor,
                                                   std::shared_ptr<core::ILogger> logger) override;
};

/// A popup that sets its offers side by side, the cheaper ones making the best one look better.
class DecoyOfferPopupData final : public PopupData {
public:
    using PopupData::PopupData;

protected:
    std::shared_ptr<PopupController> NewController(IWebViewController& webView, IResourcesManager& resources,
                                                   bool loadEnabled, ILiveopsPopupOfferExecutor* offerExecutor,
                                                   std::shared_ptr<core::ILogger> logger) override;
};

/// A popup that sells its offers one after another, each opening once the one before is bought.
class RollingOffersPopupData final : public PopupData {
public:
    using PopupData::PopupData;

protected:
    std::shared_ptr<PopupController> NewController(IWebViewController& webView, IResourcesManager& resources,
                                                   bool loadEnabled, ILiveopsPopupOfferExecutor* offerExecutor,
                                                   std::shared_ptr<core::ILogger> logger) override;
};

class PersonalOfferPopupDataFactory final : public IPopupDataFactory {
public:
    std::shared_ptr<IPopupData> CreatePopupData(const PopupJsonData& popupData) const override;
};
class DecoyOfferPopupDataFactory final : public IPopupDataFactory {
public:
    std::shared_ptr<IPopupData> CreatePopupData(const PopupJsonData& popupData) const override;
};
class RollingOffersPopupDataFactory final : public IPopupDataFactory {
public:
    std::shared_ptr<IPopupData> CreatePopupData(const PopupJsonData& popupData) const override;
};

/// What the three offer popups share: the prices written into the page, its offer buttons, and their purchases.
class OfferPopupController : public PopupController {
public:
    OfferPopupController(std::shared_ptr<IPopupData> popupData, IWebViewController& webView,
                         IResourcesManager& resources, bool loadEnabled, ILiveopsPopupOfferExecutor& offerExecutor,
                         std::shared_ptr<core::ILogger> logger = nullptr);

protected:
    void PreparePage(std::function<void(const std::string& error)> ready) override;
    std::string OnPageReady() override;
    bool OnBuyOfferRequested(const WebViewMessage& message) override;

    /// How many offer buttons the page gets; all of the record's unless limited.
    virtual int OffersOnPage() const;
    /// The 0-based offer whose pictures the page shows.
    virtual int Position() const { return 0; }
    /// After the offer of that 0-based index was bought: the popup closes.
    virtual void OnOfferBought(int index, const WebViewMessage& message);
    /// Writes the prices and the pictures of `Position` into the page; false when it could not be written.
    bool WritePage();

    ILiveopsPopupOfferExecutor& Executor() const { return _executor; }
    std::vector<OfferData> Offers() const;

private:
    ILiveopsPopupOfferExecutor& _executor;
};

class PersonalOfferPopupController final : public OfferPopupController {
public:
    using OfferPopupController::OfferPopupController;

protected:
    int OffersOnPage() const override { return 1; }
};

class DecoyOfferPopupController final : public OfferPopupController {
public:
    using OfferPopupController::OfferPopupController;
};

class RollingOffersPopupController final : public OfferPopupController {
public:
    using OfferPopupController::OfferPopupController;

    int CurrentOffer() const { return _current; }

protected:
    void PreparePage(std::function<void(const std::string& error)> ready) override;
    std::string OnPageReady() override;
    int Position() const override { return _current; }
    void OnOfferBought(int index, const WebViewMessage& message) override;

private:
    std::vector<bool> _available;
    int _current = 0;
};

}  // namespace karvex::liveops
