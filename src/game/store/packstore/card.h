#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "base/signal.h"
#include "game/store/currency.h"
#include "game/store/packstore/daily_deals.h"
#include "game/store/packstore/pack_store_types.h"
#include "game/store/packstore/purchase/purchase_pipeline.h"

namespace karvex::analytics {
class NewPackStoreAnalytics;
}

namespace karvex::offers {
class DezivesVaultInteractor;
class DezivesVaultItem;
class NewPiggyBankInteractor;
}  // namespace karvex::offers

namespace karvex::store {

class IBuyable;
class PurchaseEventHub;
class SpecialOfferPackBuyable;
class StoreItemPackBuyable;

/// What a panel asks for: a card's kind, size, what it sells, in which currency, where.
struct CardInfo {
    CardInfo() = default;
    /// The kind by the pack's title tag (NotSupportedError for one that names no card); the currency by its price
    /// unless given.
    CardInfo(std::shared_ptr<StoreItemPackBuyable> packBuyable, store::Category category,
             std::optional<Currency> currencyType = std::nullopt);
    CardInfo(CardType type, CardSize size, Currency currencyType, std::shared_ptr<StoreItemPackBuyable> item,
             store::Category category);
    CardInfo(CardType type, CardSize size, std::shared_ptr<StoreItemPackBuyable> item, store::Category category);
    CardInfo(CardType type, store::Category category);
    /// The card of that kind and category that carries one extra value and no item: the text of a card that says
    /// there is nothing to sell ("NoSpecialBulletsOffersAvailable").
    CardInfo(std::string value, CardType type, store::Category category);
    CardInfo(CardType type, std::shared_ptr<StoreItemPackBuyable> item, store::Category category);

    static CardInfo CreatePremiumCard(CardSize size, store::Category category);
    static CardInfo CreatePremiumPlusCard(CardSize size, store::Category category);

    CardType Type = CardType::HardCurrency;
    CardSize Size = CardSize::Small;
    std::shared_ptr<StoreItemPackBuyable> Item;
    Currency CurrencyType = Currency::Iap;
    store::Category Category = store::Category::Packages;
    /// 1-based among the cards of its panel; 0 when not set.
    int Position = 0;
    /// The extra value of a card without an item: the localization key of the text it shows. A card info is plain data
    /// and panels keep theirs by value, as the design keeps all plain data; a kind of card info of its own for this one
    /// value would be cut back to a plain one when a panel stores it, so the value is a field of every card info and
    /// the constructor above stands for that kind.
    std::string Value;
    /// The vault item of a vault card's info; kept here for the same reason. Empty once the vault has replaced it.
    Ref<offers::DezivesVaultItem> VaultItem;
};

/// The model of one card: whether it can be bought now, what its purchase steps are given, and what changes after.
class Card : public Tracked {
public:
    Card(CardInfo info, std::shared_ptr<PurchasePipeline> pipeline)
        : _info(std::move(info)), _pipeline(std::move(pipeline)) {}
    ~Card() override = default;

    const CardInfo& Info() const { return _info; }
    const std::shared_ptr<PurchaseEventHub>& EventHub() const { return _eventHub; }
    void Activate(std::shared_ptr<PurchaseEventHub> eventHub) { _eventHub = std::move(eventHub); }

    virtual bool IsAvailable() const { return true; }

protected:
    virtual bool ShouldStartPurchase() { return true; }
    virtual std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() = 0;
    virtual void WillStartPurchase();
    virtual void PurchaseFinished(const PurchaseComponentResult& /*result*/) {}

public:
    /// Virtual, after the purchase hooks, so that a card without purchase steps (the offer wall's) can make it do
    /// nothing.
    virtual void Buy();

protected:
    /// What the store's analytics report a purchase of this card as selling; none reports nothing.
    virtual const IBuyable* SoldItem() const;
    /// Whether the analytics hear how the purchase ended, as well as that it started.
    virtual bool ReportsPurchaseEnd() const { return true; }
    /// The pack store's analytics that its purchases are reported to, looked up at each report; none while the older
    /// store's analytics are in force.
    virtual analytics::NewPackStoreAnalytics* StoreAnalytics() const;
    /// Currency and pack cards report purchases for real money, by their product.
    virtual bool ReportsRealMoney() const { return false; }

    CardInfo _info;

private:
    void PurchaseFinishedInternal(const PurchaseComponentResult& result);
    void LogPurchaseStart() const;
    void LogPurchaseEnd(const PurchaseComponentResult& result) const;

    std::shared_ptr<PurchaseEventHub> _eventHub;
    std::shared_ptr<PurchasePipeline> _pipeline;

public:
    /// Raised after each purchase that succeeded.
    Signal<> ItemBought;
    /// Set by the card's view: called with the card's new availability after some purchases.
    std::function<void(bool)> SetAvailable;
};

/// Currency packs, shards, tickets and the fallback offer.
class CurrencyCard : public Card {
public:
    using Card::Card;
    bool IsAvailable() const override;

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
    void PurchaseFinished(const PurchaseComponentResult& result) override;
    bool ReportsRealMoney() const override { return true; }

public:
    /// The processor that tells the server which feature sold the product.
    static PurchaseProcessor ProcessorFor(const StoreItemPackBuyable& pack);
};

/// Weapon, gear, boost, free-reward and wonder-pack deals.
class DailyDealCard : public Card {
public:
    DailyDealCard(CardInfo info, std::shared_ptr<PurchasePipeline> pipeline, DailyDeals dailyDeals)
        : Card(std::move(info), std::move(pipeline)), _dailyDeals(std::move(dailyDeals)) {}

    bool IsAvailable() const override;
    void BundlesReady(bool ready) { _bundlesReady = ready; }

protected:
    bool ShouldStartPurchase() override;
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
    void PurchaseFinished(const PurchaseComponentResult& result) override;

private:
    DailyDeals _dailyDeals;
    bool _bundlesReady = true;
};

/// The subscription offered among the daily deals.
class SubscriptionCard : public Card {
public:
    using Card::Card;

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
};

/// The starter, mid-game and end-game packs.
class PackCard : public Card {
public:
    using Card::Card;

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
    bool ReportsRealMoney() const override { return true; }
};

/// The wonder pack: a mod box sold for gems among the packs. It cannot be bought until the mods' content is ready.
class WonderPackCard : public Card {
public:
    using Card::Card;
    bool IsAvailable() const override { return _bundlesReady; }
    void BundlesReady(bool ready) { _bundlesReady = ready; }

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;

private:
    bool _bundlesReady = false;
};

/// A pack of special bullets from the store's configuration: on sale while its first bullet can take more. The
/// store's analytics hear nothing of its purchases.
class SpecialBulletsCard : public Card {
public:
    using Card::Card;
    bool IsAvailable() const override;

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
    const IBuyable* SoldItem() const override { return nullptr; }
};

/// A server's special offer.
class SpecialOfferCard : public Card {
public:
    SpecialOfferCard(CardInfo info, std::shared_ptr<PurchasePipeline> pipeline);
    const std::shared_ptr<SpecialOfferPackBuyable>& Pack() const { return _pack; }

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
    /// Those in force when the card was made.
    analytics::NewPackStoreAnalytics* StoreAnalytics() const override { return _analytics; }

private:
    std::shared_ptr<SpecialOfferPackBuyable> _pack;
    analytics::NewPackStoreAnalytics* _analytics;
};

/// The daily diamonds delivery of the login rewards: its purchase unlocks their diamonds track.
class LoginRewardsSpecialOfferCard : public Card {
public:
    LoginRewardsSpecialOfferCard(CardInfo info, std::shared_ptr<PurchasePipeline> pipeline);
    const std::shared_ptr<SpecialOfferPackBuyable>& Pack() const { return _pack; }

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
    void PurchaseFinished(const PurchaseComponentResult& result) override;
    /// Its start is reported; what it came to shows in the login rewards, which are read again.
    bool ReportsPurchaseEnd() const override { return false; }
    /// Those in force when the card was made.
    analytics::NewPackStoreAnalytics* StoreAnalytics() const override { return _analytics; }

private:
    std::shared_ptr<SpecialOfferPackBuyable> _pack;
    analytics::NewPackStoreAnalytics* _analytics;
};

/// The piggy bank, broken for real money once it holds half of what it can.
class PiggyBankCard : public Card {
public:
    PiggyBankCard(CardInfo info, std::shared_ptr<PurchasePipeline> pipeline,
                  offers::NewPiggyBankInteractor& piggyBankInteractor)
        : Card(std::move(info), std::move(pipeline)), _piggyBankInteractor(&piggyBankInteractor) {}

    bool IsAvailable() const override;
    bool IsFull() const;

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
    const IBuyable* SoldItem() const override;

private:
    offers::NewPiggyBankInteractor* _piggyBankInteractor;
};

/// The vault's card info, carrying the vault item that the card sells. It adds no field of its own (its item is
/// `CardInfo::VaultItem`), so that a panel's list of card infos, held by value, keeps it whole.
struct DezivesVaultCardInfo : CardInfo {
    DezivesVaultCardInfo(offers::DezivesVaultItem& item, store::Category category);
};

/// The vault, opened for gems once it is full enough.
class DezivesVaultCard : public Card {
public:
    DezivesVaultCard(CardInfo info, std::shared_ptr<PurchasePipeline> pipeline,
                     offers::DezivesVaultInteractor& dezivesVaultInteractor)
        : Card(std::move(info), std::move(pipeline)), _dezivesVaultInteractor(&dezivesVaultInteractor) {}

    bool IsAvailable() const override;
    bool IsFull() const;

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
    const IBuyable* SoldItem() const override;

private:
    offers::DezivesVaultInteractor* _dezivesVaultInteractor;
};

/// A loot box of the game server, bought and opened there. The loot box service reports its purchases
/// ("LootBoxPurchased"), the store's analytics nothing.
class LootBoxCard : public Card {
public:
    using Card::Card;

    /// The currency of the box's cost: gold, then gems, then tokens; real money when it has no cost.
    static Currency CurrencyOf(const StoreItemPackBuyable& pack);

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
    const IBuyable* SoldItem() const override { return nullptr; }
};

/// A card without purchase steps: buying it does nothing.
class InertCard : public Card {
public:
    explicit InertCard(CardInfo info) : Card(std::move(info), nullptr) {}
    void Buy() override {}

protected:
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override { return nullptr; }
};

/// The offer wall's card, whose view binds its tap to a purchase that does nothing. The offer wall's configuration is
/// the switched-off one in this build, so the daily deals never put this card in their second place yet.
class OfferWallCard final : public InertCard {
public:
    using InertCard::InertCard;

protected:
    /// What its purchase would be given, were it ever run.
    std::shared_ptr<PurchasePipeline::Context> CreatePurchaseContext() override;
};

/// "No more items": a panel of shards or tickets whose packs are all gone.
class NoMoreItemsCard final : public InertCard {
public:
    using InertCard::InertCard;
};

/// "No offers available": the special bullets' area when it has nothing to sell.
class NoOffersAvailableCard final : public InertCard {
public:
    using InertCard::InertCard;
};

/// Makes the model of each kind of card with its purchase steps, handing the piggy bank's and the vault's cards
/// the interactors it was given.
class CardFactory {
public:
    CardFactory(std::shared_ptr<PurchasePipelineFactory> pipelines, offers::NewPiggyBankInteractor& piggyBankInteractor,
                offers::DezivesVaultInteractor& dezivesVaultInteractor, DailyDeals dailyDeals)
        : _pipelines(std::move(pipelines)),
          _piggyBankInteractor(&piggyBankInteractor),
          _dezivesVaultInteractor(&dezivesVaultInteractor),
          _dailyDeals(std::move(dailyDeals)) {}

    /// OutOfRangeError for a value that names no kind of card.
    std::shared_ptr<Card> Create(const CardInfo& info) const;
    /// The pipeline of a currency card: a shards or tickets pack sold for gems or given goes without real money.
    static PurchasePipeline::Type CurrencyPipeline(const CardInfo& info);

private:
    std::shared_ptr<PurchasePipelineFactory> _pipelines;
    offers::NewPiggyBankInteractor* _piggyBankInteractor;
    offers::DezivesVaultInteractor* _dezivesVaultInteractor;
    DailyDeals _dailyDeals;
};

}  // namespace karvex::store
