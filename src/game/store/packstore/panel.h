#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
#include "game/store/packstore/card.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex::offers {
class BattleTokensInteractor;
class FirstIapDoubleClient;
}  // namespace karvex::offers

namespace karvex::subscriptions {
class MultiplayerSubscriptionInteractor;
class SinglePlayerSubscriptionInteractor;
}  // namespace karvex::subscriptions

namespace karvex::store {

class FixedOfferCardProvider;
class Store;

/// What a panel provider asks for: a panel's layout, category, title and cards.
struct PanelInfo {
    PanelInfo() = default;
    PanelInfo(PanelType type, store::Category category) : Type(type), Category(category) {}
    PanelInfo(PanelType type, store::Category category, store::TopBarColor topBarColor,
              std::optional<std::string> title, std::optional<std::vector<CardInfo>> cardInfos)
        : Type(type),
          Category(category),
          TopBarColor(topBarColor),
          Title(std::move(title)),
          CardInfos(std::move(cardInfos)) {}
    PanelInfo(PanelType type, store::Category category, std::string title)
        : Type(type), Category(category), Title(std::move(title)) {}
    PanelInfo(PanelType type, store::Category category, std::vector<CardInfo> cardInfos)
        : Type(type), Category(category), CardInfos(std::move(cardInfos)) {}
    PanelInfo(PanelType type, store::Category category, std::string title, std::vector<CardInfo> cardInfos)
        : Type(type), Category(category), Title(std::move(title)), CardInfos(std::move(cardInfos)) {}
    PanelInfo(PanelType type, store::Category category, std::vector<CardInfo> cardInfos, float lengthPercentage)
        : Type(type), Category(category), CardInfos(std::move(cardInfos)), LengthPercentage(lengthPercentage) {}

    PanelType Type = PanelType::Regular;
    store::Category Category = store::Category::Packages;
    store::TopBarColor TopBarColor = store::TopBarColor::Gray;
    std::optional<std::string> Title;
    std::optional<std::vector<CardInfo>> CardInfos;
    float LengthPercentage = 0;

    /// The currency sub-sections of the store last built, in display order.
    static std::vector<store::Category>& Subsections();
    static bool IsSubsection(store::Category category);
    /// -1 when it is none.
    static int GetSubsectionIndex(store::Category category);
    static store::Category GetSubsectionCategory(int index) { return Subsections().at(index); }
    static int GetMaxSubsectionIndex() { return static_cast<int>(Subsections().size()) - 1; }
};

/// A group of cards, made from a panel info when it is shown.
class Panel {
public:
    Panel(PanelInfo info, std::shared_ptr<CardFactory> cardFactory)
        : _info(std::move(info)), _cardFactory(std::move(cardFactory)) {}
    virtual ~Panel() = default;

    const PanelInfo& Info() const { return _info; }
    const std::vector<std::shared_ptr<Card>>& Cards() const { return _cards; }

    virtual void Activate() { CreateCards(_info.CardInfos); }
    /// Replaces the cards, one per info in order; none without a list.
    void CreateCards(const std::optional<std::vector<CardInfo>>& infos);

protected:
    std::vector<std::shared_ptr<Card>> _cards;
    PanelInfo _info;
    std::shared_ptr<CardFactory> _cardFactory;
};

/// A panel with a title bar.
class TitledPanel : public Panel {
public:
    using Panel::Panel;
    virtual bool IsTimed() const { return false; }
};

/// The spot for the most important offer of the moment, above the single-scroll store.
class FixedOffersPanel : public Panel {
public:
    FixedOffersPanel(std::shared_ptr<FixedOfferCardProvider> fixedOfferCardProvider, PanelInfo info,
                     std::shared_ptr<CardFactory> cardFactory)
        : Panel(std::move(info), std::move(cardFactory)), _fixedOfferCardProvider(std::move(fixedOfferCardProvider)) {}

    void Activate() override;
    void SetPanelInfo();

private:
    std::shared_ptr<FixedOfferCardProvider> _fixedOfferCardProvider;
};

/// The day's deals, completed with fallbacks; its cards come once the server has answered.
class DailyDealsPanel : public TitledPanel {
public:
    DailyDealsPanel(PanelInfo info, std::shared_ptr<CardFactory> cardFactory, DailyDeals dailyDeals,
                    subscriptions::SinglePlayerSubscriptionInteractor& singlePlayerSubscriptionInteractor,
                    subscriptions::MultiplayerSubscriptionInteractor& multiplayerSubscriptionInteractor, Store& store,
                    offers::FirstIapDoubleClient& firstIapDoubleClient, bool displayBattleTokensDeals);
    ~DailyDealsPanel() override;

    void Activate() override;
    void RetrieveDailyDeals();
    bool IsTimed() const override { return true; }
    DateTime GetExpirationTime() const;
    bool AreExpired() const;
    void GenerateDailyDealsInfos();

    static int GetNumberOfDailyDeals();
    static bool SubscriptionInDailyDeals();
    bool CanSubscribeOnPremium() const;
    bool CanSubscribeOnPremiumPlus() const;

private:
    void GenerateRegularDailyDealsInfo();
    void GenerateHardCurrencyDailyDealsInfos();
    std::vector<CardInfo> GenerateCardInfosFromItemPacks(
        const std::vector<std::shared_ptr<StoreItemPackBuyable>>& packs);
    void RegisterPacks(const std::vector<std::shared_ptr<StoreItemPackBuyable>>& packs);
    /// The group in force.
    StoreDealGroup& GetValidDeals();
    /// The fallback group, made again first when it no longer holds.
    StoreDealGroup& RetrieveFallbackDeals();
    static std::vector<std::shared_ptr<StoreItemPackBuyable>> ConvertDealGroupToItemPacks(StoreDealGroup& group);
    /// No bonus on the fallback packs while the first purchase counts double.
    void OverrideDiscountWhenFirstIapDouble(const std::vector<std::shared_ptr<StoreItemPackBuyable>>& packs) const;
    /// The main cards cleaned, completed from the fallback cards to the panel's number, and ending with the
    /// subscription when it is offered here.
    std::vector<CardInfo> FilterCardInfos(std::vector<CardInfo> mainCards, std::vector<CardInfo> fallbackCards) const;
    void RemoveInvalidCards(std::vector<CardInfo>& cards) const;
    bool ShouldRemove(const CardInfo& card) const;
    /// A deal not yet bought for a weapon, or a gear, that the player owns already.
    static bool IsInconsistentCardWeapon(const CardInfo& card);
    static bool IsInconsistentCardGear(const CardInfo& card);
    static void SetCardNumberAndFillFromFallbacks(std::vector<CardInfo>& mainCards,
                                                  const std::vector<CardInfo>& fallbacks);
    void FillWithSubscriptionCards(std::vector<CardInfo>& cards) const;
    static CardInfo CreatePremiumCardInfo();
    static CardInfo CreatePremiumPlusCardInfo();
    static void SetCardSizes(std::vector<CardInfo>& cards);
    static CardInfo CreateCurrencyCardInfo(CardType currencyType, const std::string& iapSuffix);

    DailyDeals _dailyDeals;
    subscriptions::SinglePlayerSubscriptionInteractor* _singlePlayerSubscriptionInteractor;
    subscriptions::MultiplayerSubscriptionInteractor* _multiplayerSubscriptionInteractor;
    Store* _store;
    offers::FirstIapDoubleClient* _firstIapDoubleClient;
    bool _displayBattleTokensDeals;

public:
    /// Raised each time the card infos have been replaced.
    Signal<> CardsUpdated;

private:
    /// The packs behind the cards, kept while the store may still find them by id.
    std::vector<std::shared_ptr<StoreItemPackBuyable>> _packs;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// Makes the panel of the class that a panel's type needs, handing the daily deals' panel what it asks of the
/// subscriptions, the battle tokens, the store and the first-purchase double.
class PanelFactory {
public:
    PanelFactory(std::shared_ptr<CardFactory> cardFactory, DailyDeals dailyDeals,
                 subscriptions::SinglePlayerSubscriptionInteractor& singlePlayerSubscriptionInteractor,
                 subscriptions::MultiplayerSubscriptionInteractor& multiPlayerSubscriptionInteractor,
                 offers::BattleTokensInteractor& battleTokensInteractor,
                 std::shared_ptr<FixedOfferCardProvider> fixedOfferCardProvider, Store& store,
                 offers::FirstIapDoubleClient& firstIapDoubleClient)
        : _cardFactory(std::move(cardFactory)),
          _dailyDeals(std::move(dailyDeals)),
          _singlePlayerSubscriptionInteractor(&singlePlayerSubscriptionInteractor),
          _multiPlayerSubscriptionInteractor(&multiPlayerSubscriptionInteractor),
          _battleTokensInteractor(&battleTokensInteractor),
          _fixedOfferCardProvider(std::move(fixedOfferCardProvider)),
          _store(&store),
          _firstIapDoubleClient(&firstIapDoubleClient) {}

    std::shared_ptr<Panel> Create(const PanelInfo& info) const;

private:
    std::shared_ptr<CardFactory> _cardFactory;
    DailyDeals _dailyDeals;
    subscriptions::SinglePlayerSubscriptionInteractor* _singlePlayerSubscriptionInteractor;
    subscriptions::MultiplayerSubscriptionInteractor* _multiPlayerSubscriptionInteractor;
    offers::BattleTokensInteractor* _battleTokensInteractor;
    std::shared_ptr<FixedOfferCardProvider> _fixedOfferCardProvider;
    Store* _store;
    offers::FirstIapDoubleClient* _firstIapDoubleClient;
};

}  // namespace karvex::store
