#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/analytics/parameters.h"

namespace karvex::store {
class IBuyable;
struct CardInfo;
}  // namespace karvex::store

namespace karvex::analytics {

/// How the player came to the pack store: the wire text of "openedThrough".
KARVEX_ENUM(StoreOpenOption, HomePackageStoreButton = 0, HubPackageStoreButton = 1, PlusSignButton = 2,
            CoinExplanationPopup = 3, MapStarterPackPin = 4, CustomBanner = 5, SpecialOfferPopup = 6,
            GameShowRequest = 7);

/// One visit of the pack store, from its opening to its exit, as events that share an interaction id.
class IPackStoreAnalytics {
public:
    virtual ~IPackStoreAnalytics() = default;

    virtual void StartStoreInteraction(std::string_view sourceScreen, int topRegion,
                                       std::string_view recentMissionName) = 0;
    virtual void Opened(std::string_view sourceScreen, StoreOpenOption openOption, int topRegion,
                        std::string_view recentMissionName) = 0;
    virtual void IsFirstIapDoubleLayoutActive() = 0;
    virtual void SetTabShowCurrencyTabAsCurrent() = 0;
    virtual void TabChanged(std::string_view newTab) = 0;
    /// Nothing here calls these two: the pack store of this build offers no free diamonds for a video.
    virtual void FreeDiamondVideoClick() = 0;
    virtual void FreeDiamondVideoWatched(int diamondRewardQuantity) = 0;
    virtual void PremiumPopupShowedUp() = 0;
    virtual void PremiumPopupClosed() = 0;
    virtual void SetHomeScreenCardSource(std::string_view cardKey) = 0;
    /// A purchase for real money, by its product code; the name and price tier may be empty.
    virtual void IapPurchaseClick(std::string_view sku, std::string_view productName,
                                  std::string_view expectedPriceTier) = 0;
    virtual void IapPurchaseSucceeded(std::string_view sku, std::string_view productName,
                                      std::string_view expectedPriceTier) = 0;
    virtual void IapPurchaseFailed(std::string_view sku, std::string_view productName,
                                   std::string_view expectedPriceTier, std::string_view reason) = 0;
    /// `diamondCost` is the hard-currency cost in decimal, or "unknown_cost".
    virtual void PurchaseWithHardCurrency(std::string_view offeredItem, std::string_view diamondCost) = 0;
    virtual void PurchaseWithHardCurrencySucceeded(std::string_view offeredItem, std::string_view diamondCost) = 0;
    virtual void PurchaseWithHardCurrencyFailed(std::string_view offeredItem, std::string_view diamondCost) = 0;
    virtual void LeftPackStore() = 0;
};

/// A visit started or opened by the store's own callers, which all pass the same context: the screen logged as
/// shown (or the purchase source, for an opening), the top region's number and the last mission. Each goes to the
/// facade's current pack store analytics.
void StartPackStoreInteraction();
void PackStoreOpened(StoreOpenOption openOption);
/// The text of a hard-currency cost, or "unknown_cost".
std::string DiamondCost(const store::IBuyable& item);
/// The number of the player's top region, as the visits report it.
int TopRegionNumber();

/// The analytics of the menus' older store screen.
class PackStoreAnalytics final : public AnalyticsSender, public IPackStoreAnalytics {
public:
    void StartStoreInteraction(std::string_view sourceScreen, int topRegion,
                               std::string_view recentMissionName) override;
    void Opened(std::string_view sourceScreen, StoreOpenOption openOption, int topRegion,
                std::string_view recentMissionName) override;
    void IsFirstIapDoubleLayoutActive() override;
    void SetTabShowCurrencyTabAsCurrent() override;
    void TabChanged(std::string_view newTab) override;
    void FreeDiamondVideoClick() override;
    void FreeDiamondVideoWatched(int diamondRewardQuantity) override;
    void PremiumPopupShowedUp() override;
    void PremiumPopupClosed() override;
    void SetHomeScreenCardSource(std::string_view cardKey) override;
    void IapPurchaseClick(std::string_view sku, std::string_view productName,
                          std::string_view expectedPriceTier) override;
    void IapPurchaseSucceeded(std::string_view sku, std::string_view productName,
                              std::string_view expectedPriceTier) override;
    void IapPurchaseFailed(std::string_view sku, std::string_view productName, std::string_view expectedPriceTier,
                           std::string_view reason) override;
    void PurchaseWithHardCurrency(std::string_view offeredItem, std::string_view diamondCost) override;
    void PurchaseWithHardCurrencySucceeded(std::string_view offeredItem, std::string_view diamondCost) override;
    void PurchaseWithHardCurrencyFailed(std::string_view offeredItem, std::string_view diamondCost) override;
    void LeftPackStore() override;

private:
    void Log(std::string_view eventId, Parameters parameters = {});
    Parameters Tabs() const;
    Parameters Purchase(std::string_view offeredItem, std::string_view diamondCost) const;

    std::string _sourceScreen;
    std::string _openButtonUsed;
    int _topRegion = 0;
    std::string _recentMissionName;
    std::string _homeScreenSourceCardKey;
    std::optional<std::string> _lastTabName;
    std::optional<std::string> _currentTabName;
    int _freeVideoSessionClickCount = 0;
    int _freeVideoSessionWatchedCount = 0;
};

/// The analytics of the store built from panels of cards: what it showed, and what was bought during the visit.
class NewPackStoreAnalytics final : public AnalyticsSender, public IPackStoreAnalytics {
public:
    /// Its events are "NewPackStore" followed by the member's name. The real-money ones (10, 12 and 14) are the
    /// cards' store-product purchases.
    KARVEX_ENUM(Event, InteractionStarted = 0, IsFirstIapDoubleLayoutActive = 1, ShowDailyDeals = 2, ShowFixedOffer = 3,
                TabChanged = 4, FreeDiamondVideoClick = 5, FreeDiamondVideoWatched = 6, PremiumPopupShowedUp = 7,
                PremiumPopupClosed = 8, PurchaseClick = 9, IapPurchaseClick = 10, PurchaseSuccess = 11,
                IapPurchaseSuccess = 12, PurchaseFail = 13, IapPurchaseFail = 14, Exit = 15);

    /// The facade's pack store analytics when they are these, else null: the panels and cards report only here.
    static NewPackStoreAnalytics* Current();

    void StartStoreInteraction(std::string_view sourceScreen, int topRegion,
                               std::string_view recentMissionName) override;
    void Opened(std::string_view sourceScreen, StoreOpenOption openOption, int topRegion,
                std::string_view recentMissionName) override;
    void IsFirstIapDoubleLayoutActive() override;
    void SetTabShowCurrencyTabAsCurrent() override {}
    void TabChanged(std::string_view newTab) override;
    void FreeDiamondVideoClick() override;
    void FreeDiamondVideoWatched(int diamondRewardQuantity) override;
    void PremiumPopupShowedUp() override;
    void PremiumPopupClosed() override;
    void SetHomeScreenCardSource(std::string_view cardKey) override;
    void IapPurchaseClick(std::string_view sku, std::string_view productName,
                          std::string_view expectedPriceTier) override;
    void IapPurchaseSucceeded(std::string_view sku, std::string_view productName,
                              std::string_view expectedPriceTier) override;
    void IapPurchaseFailed(std::string_view sku, std::string_view productName, std::string_view expectedPriceTier,
                           std::string_view reason) override;
    void PurchaseWithHardCurrency(std::string_view offeredItem, std::string_view diamondCost) override;
    void PurchaseWithHardCurrencySucceeded(std::string_view offeredItem, std::string_view diamondCost) override;
    void PurchaseWithHardCurrencyFailed(std::string_view offeredItem, std::string_view diamondCost) override;
    void LeftPackStore() override;

    void GotDailyDeals(const std::vector<store::CardInfo>& cardInfos);
    void GotFixedOffer(const store::CardInfo& cardInfo);
    /// A real-money purchase of a card, with the card's store category as `panel`.
    void IapPurchaseClick(std::string_view sku, std::string_view panel, std::string_view productName,
                          std::string_view expectedPriceTier);
    void IapPurchaseSucceeded(std::string_view sku, std::string_view panel, std::string_view productName,
                              std::string_view expectedPriceTier);
    void IapPurchaseFailed(std::string_view sku, std::string_view panel, std::string_view productName,
                           std::string_view expectedPriceTier, std::string_view reason);
    /// A purchase of a card in game currency; `item` is titled as the card shows it.
    void StorePurchaseStart(const store::IBuyable& item, std::string_view panel);
    void StorePurchaseSucceeded(const store::IBuyable& item, std::string_view panel);
    void StorePurchaseFail(const store::IBuyable& item, std::string_view reason, std::string_view panel);

    /// "cost_hard", "cost_soft", "cost_pvp" above 0 and "cost_iap" for a store product, each after `prefix`.
    static void AddCosts(Parameters& parameters, const store::IBuyable& item, std::string_view prefix = {});

private:
    void Log(Event event, Parameters parameters = {});
    void NewVisitUnlessDailyDeals();
    static Parameters Item(const store::IBuyable& item, std::string_view panel);

    std::string _sourceScreen;
    std::string _openButtonUsed;
    int _topRegion = 0;
    std::string _recentMissionName;
    std::string _homeScreenSourceCardKey;
    int _freeVideoSessionClickCount = 0;
    int _freeVideoSessionWatchedCount = 0;
    bool _dailyDealsActive = false;
    /// Made when a visit opens; the store reports the visit before any purchase, and the checks keep a success reported
    /// outside a visit (or the exit of a store never opened) from failing.
    std::optional<std::vector<std::string>> _purchasedItems;
};

}  // namespace karvex::analytics
