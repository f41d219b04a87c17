#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/metagame/handlers/store_handler.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/panel.h"

namespace karvex::profile {
class Profile;
}

namespace karvex::economy {
class LootBoxService;
}

namespace karvex::offers {
class FirstIapDoubleClient;
}

namespace karvex::store {

/// The profile's mod box that the packs sell as the wonder pack.
inline constexpr std::string_view WonderPackId = "69a07af0";

class MultipleSpecialOffersCardProvider;

/// One area of the store, described as panels; none when it has nothing to show.
class IPanelProvider {
public:
    virtual ~IPanelProvider() = default;
    virtual std::optional<std::vector<PanelInfo>> GetPanelsInfo() = 0;
};

/// The currency packs of the game server's catalogue, a panel of six per currency.
class CurrenciesPanelProvider final : public IPanelProvider {
public:
    CurrenciesPanelProvider(offers::FirstIapDoubleClient& firstIapDouble, bool displayBattleTokensDeals)
        : _firstIapDouble(&firstIapDouble), _displayBattleTokensDeals(displayBattleTokensDeals) {}

    std::optional<std::vector<PanelInfo>> GetPanelsInfo() override;

    PanelInfo GetSoftCurrencyPanel() const;
    PanelInfo GetHardCurrencyPanel() const;
    PanelInfo GetTokensCurrencyPanel() const;
    PanelInfo GetShardsPanel() const;
    PanelInfo GetTicketsPanel() const;

    PanelType GetPanelType(const OrderedMap<std::string, metagame::StoreItem>* storeItems) const;
    static std::vector<PackItem> CreateCurrencyPackItemsList(const std::string& currencyName, std::int64_t amount);
    static CardInfo CreateCurrencyCardInfo(CardType cardType, const std::string& iapSuffix, Category category,
                                           std::vector<PackItem> genericItems, const std::string& offerId);
    static CardInfo CreateCurrencyCardInfoForShardsAndTickets(const metagame::StoreItem& storeItem, CardType cardType,
                                                              const std::string& iapSuffix, Category category,
                                                              std::vector<PackItem> genericItems,
                                                              const std::string& offerId);
    /// The product suffix of a catalogue's sku: the company prefix taken off.
    static std::string SuffixOf(const std::string& sku);

private:
    PanelInfo CurrencyPanel(const std::string& group, CardType cardType, Category category, TopBarColor color,
                            const std::string& title) const;
    PanelInfo GenericPanel(const std::string& group, CardType cardType, Category category, TopBarColor color,
                           const std::string& title) const;

    offers::FirstIapDoubleClient* _firstIapDouble;
    bool _displayBattleTokensDeals;
};

/// The daily-deals panel, and the subscription's own panel when it is not among the deals.
class DailyDealsPanelProvider final : public IPanelProvider {
public:
    DailyDealsPanelProvider(subscriptions::SinglePlayerSubscriptionInteractor& singlePlayerSubscriptionInteractor,
                            subscriptions::MultiplayerSubscriptionInteractor& multiplayerSubscriptionInteractor)
        : _singlePlayerSubscriptionInteractor(&singlePlayerSubscriptionInteractor),
          _multiplayerSubscriptionInteractor(&multiplayerSubscriptionInteractor) {}

    std::optional<std::vector<PanelInfo>> GetPanelsInfo() override;
    bool CanSubscribeOnPremium() const;
    bool CanSubscribeOnPremiumPlus() const;
    static bool SubscriptionInDailyDeals();
    /// The card of the subscription's own panel.
    static CardInfo CreatePremiumCardInfo();
    static CardInfo CreatePremiumPlusCardInfo();

private:
    subscriptions::SinglePlayerSubscriptionInteractor* _singlePlayerSubscriptionInteractor;
    subscriptions::MultiplayerSubscriptionInteractor* _multiplayerSubscriptionInteractor;
};

/// The starter, mid-game and end-game packs and the wonder pack that the player can still buy.
class PacksPanelProvider final : public IPanelProvider {
public:
    explicit PacksPanelProvider(profile::Profile& user) : _user(&user) {}

    std::optional<std::vector<PanelInfo>> GetPanelsInfo() override;
    static PanelType GetPanelTypeByCardCount(int count);

private:
    profile::Profile* _user;
};

/// A panel of one card for each special-bullets pack with a price, or one that says there is none.
class SpecialBulletsProvider final : public IPanelProvider {
public:
    static constexpr std::string_view NO_OFFERS_AVAILABLE_KEY = "NoSpecialBulletsOffersAvailable";

    std::optional<std::vector<PanelInfo>> GetPanelsInfo() override;
    /// Priced: gems above 0, or gold or tokens other than 0.
    static bool CanShowCard(const StoreItemPackBuyable& pack);
    static CardInfo CreateCardInfo(const std::shared_ptr<StoreItemPackBuyable>& pack);
    static CardInfo CreateNoOffersCard();
    /// Gems, then gold, then tokens; real money without a price.
    static Currency GetPreferredCurrency(const StoreItemPackBuyable& pack);
};

/// The vault's and the piggy bank's panels.
class SpecialPanelProvider final : public IPanelProvider {
public:
    SpecialPanelProvider(offers::DezivesVaultInteractor& dezivesVaultInteractor,
                         offers::NewPiggyBankInteractor& piggyBankInteractor,
                         std::shared_ptr<FixedOfferCardProvider> fixedOfferCardProvider)
        : _dezivesVaultInteractor(&dezivesVaultInteractor),
          _piggyBankInteractor(&piggyBankInteractor),
          _fixedOfferCardProvider(std::move(fixedOfferCardProvider)) {}

    std::optional<std::vector<PanelInfo>> GetPanelsInfo() override;

private:
    offers::DezivesVaultInteractor* _dezivesVaultInteractor;
    offers::NewPiggyBankInteractor* _piggyBankInteractor;
    std::shared_ptr<FixedOfferCardProvider> _fixedOfferCardProvider;
};

/// One panel for each loot box that the game server sells, while loot boxes are on.
class LootBoxPanelProvider final : public IPanelProvider {
public:
    explicit LootBoxPanelProvider(economy::LootBoxService& lootBoxService) : _lootBoxService(&lootBoxService) {}

    std::optional<std::vector<PanelInfo>> GetPanelsInfo() override;

private:
    economy::LootBoxService* _lootBoxService;
};

/// The tabbed store's first panels: one for each offer of the moment.
class MultipleSpecialOffersPanelProvider final : public IPanelProvider {
public:
    static constexpr float lengthFor2MultipleOffersWithoutCurrencyCard = 0.495F;
    static constexpr float lengthFor2MultipleOffersWithCurrencyCard = 0.65F;
    static constexpr float lengthForMoreThan1MultipleOffer = 0.465F;

    explicit MultipleSpecialOffersPanelProvider(std::shared_ptr<MultipleSpecialOffersCardProvider> cardProvider)
        : _cardProvider(std::move(cardProvider)) {}

    std::optional<std::vector<PanelInfo>> GetPanelsInfo() override;
    static float GetPanelLength(const std::vector<CardInfo>& cards);

private:
    std::shared_ptr<MultipleSpecialOffersCardProvider> _cardProvider;
};

/// The record of the fixed offer spot's panel, whose card the spot's provider chooses when the panel is activated.
class FixedOfferPanelProvider {
public:
    PanelInfo GetPanelInfo() const { return PanelInfo(PanelType::FixedOffers, Category::FixedOffers); }
};

/// Every area's panels, in the store's order.
class PackStorePanelProvider {
public:
    PackStorePanelProvider(std::shared_ptr<PanelFactory> panelFactory,
                           std::vector<std::shared_ptr<IPanelProvider>> panelProviders,
                           std::shared_ptr<FixedOfferPanelProvider> fixedOfferFixedOfferPanelProvider)
        : _panelProviders(std::move(panelProviders)),
          _fixedOfferFixedOfferPanelProvider(std::move(fixedOfferFixedOfferPanelProvider)),
          _panelFactory(std::move(panelFactory)) {}

    std::vector<std::shared_ptr<Panel>> GetPanels();
    std::shared_ptr<Panel> GetSpecialOfferPanel() const;

    void AddProvider(std::shared_ptr<IPanelProvider> provider, int index);
    void RemoveProvider(const std::shared_ptr<IPanelProvider>& provider);
    bool Contains(const std::shared_ptr<IPanelProvider>& provider) const { return IndexOf(provider) >= 0; }
    int IndexOf(const std::shared_ptr<IPanelProvider>& provider) const;

private:
    std::vector<std::shared_ptr<IPanelProvider>> _panelProviders;
    /// Kept, not consulted: the spot's panel is made from a record of its own at each request.
    std::shared_ptr<FixedOfferPanelProvider> _fixedOfferFixedOfferPanelProvider;
    std::shared_ptr<PanelFactory> _panelFactory;
};

}  // namespace karvex::store
