/*
 * Turns a panel's card info into a card model that can be bought, and carries that purchase from
 * tap to result. CardFactory picks the card class and the pipeline by the card's type. Card::Buy
 * then runs the same steps for the cards that have a pipeline, and the subclasses fill in the
 * hooks: whether to start, what context the pipeline gets, what changes afterwards. The result
 * comes back through PurchaseFinishedInternal, which reports it, lets the card update itself and
 * raises ItemBought. Activate has to come before Buy, because the contexts take the event hub as
 * it is at that moment.
 */
#include "game/store/packstore/card.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"
#include "game/offers/progressive/progressive_discount.h"
#include "game/offers/vault/dezives_vault_data.h"
#include "game/offers/vault/dezives_vault_interactor.h"

#include <regex>

#include "base/errors.h"
#include "base/log.h"
#include "base/strings.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/analytics/purchase_analytics.h"
#include "game/analytics/vocabulary.h"
#include "game/economy/currency/currency_service.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/store/iap/iap_id.h"
#include "game/store/packstore/card_type_selector.h"
#include "game/store/packstore/purchase/purchase_event_hub.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/store.h"

namespace karvex::store {
namespace {

/// A buyable that the content cache owns, handed on without owning it.
std::shared_ptr<IBuyable> Unowned(IBuyable* buyable) {
    // The aliasing constructor over an empty owner gives a pointer that is not null but counts no
    // references. It never deletes the buyable and does not keep it alive either, so the buyable
    // must outlive the purchase that uses it.
    return {std::shared_ptr<void>(), buyable};
}

bool IsGenericProduct(const std::string& sku) {
    // Compiled once, on the first call. The whole code has to match and the digits may be missing:
    // "com.karvex.iap12" and "com.karvex.kr.iap" are generic, "com.karvex.iap12.sale" is not.
    static const std::regex pattern("^com.*karvex.(kr.)?iap[0-9]*$");
    return std::regex_match(sku, pattern);
}

}  // namespace

// Relies on the order in which the fields are declared, which is the order they are initialized
// in: Type reads the pack before Item takes it over, and CurrencyType reads it through Item
// afterwards. Moving those fields in the struct would dereference a pointer that is already moved
// from or not yet set. The pack must not be null, and the size stays Small.
CardInfo::CardInfo(std::shared_ptr<StoreItemPackBuyable> packBuyable, store::Category category,
                   std::optional<Currency> currencyType)
    : Type(CardTypeSelector::SelectCardType(*packBuyable)),
      Item(std::move(packBuyable)),
      CurrencyType(currencyType.value_or(CardTypeSelector::SelectCardCurrencyType(*Item))),
      Category(category) {}

CardInfo::CardInfo(CardType type, CardSize size, Currency currencyType, std::shared_ptr<StoreItemPackBuyable> item,
                   store::Category category)
    : Type(type), Size(size), Item(std::move(item)), CurrencyType(currencyType), Category(category) {}

// Without a stated currency the card counts as sold for real money. The shorter constructors below
// all end up here, so they share that default.
CardInfo::CardInfo(CardType type, CardSize size, std::shared_ptr<StoreItemPackBuyable> item, store::Category category)
    : CardInfo(type, size, Currency::Iap, std::move(item), category) {}

CardInfo::CardInfo(CardType type, store::Category category) : CardInfo(type, CardSize::Small, nullptr, category) {}

CardInfo::CardInfo(std::string value, CardType type, store::Category category) : CardInfo(type, category) {
    Value = std::move(value);
}

// Leaving out the size means Large here, while the constructors without an item make Small cards.
CardInfo::CardInfo(CardType type, std::shared_ptr<StoreItemPackBuyable> item, store::Category category)
    : CardInfo(type, CardSize::Large, std::move(item), category) {}

CardInfo CardInfo::CreatePremiumCard(CardSize size, store::Category category) {
    return {CardType::Premium, size, nullptr, category};
}

CardInfo CardInfo::CreatePremiumPlusCard(CardSize size, store::Category category) {
    return {CardType::PremiumPlus, size, nullptr, category};
}

// Runs the hooks in a fixed order: the card may refuse, the store is told, the context is made,
// the start is reported, the pipeline runs. A refusal in ShouldStartPurchase comes before anything
// has been told or reported.
void Card::Buy() {
    if (!_pipeline || !ShouldStartPurchase()) return;
    WillStartPurchase();
    // Each kind's context needs what its pack brings; a pack the server sent without its premade pack, or a piggy bank
    // or vault with no current item, makes none, and the card then buys nothing.
    const std::shared_ptr<PurchasePipeline::Context> context = CreatePurchaseContext();
    if (!context) return;
    // The start is reported once the purchase has its context rather than straight after the store has been told:
    // a card that cannot make one buys nothing, and must not report a purchase that never ends.
    LogPurchaseStart();
    // The result may come after the card has been let go: the store rebuilds its panels, or closes, while a real-money
    // purchase is still answering.
    const Ref<Card> self = this;
    // The callback holds a tracked reference, which does not keep the card alive. If the card is
    // gone when the result arrives, the result is dropped here: no end is reported, no pack is
    // marked by the card and ItemBought is not raised.
    _pipeline->Run(context, [self](const PurchaseComponentResult& result) {
        if (self) self->PurchaseFinishedInternal(result);
    });
}

// Tells the store only of packs whose premade pack names a real-money product and which the
// progressive discount accepts as a currency pack. The tests run left to right, so the later ones
// can rely on the pack being there.
void Card::WillStartPurchase() {
    const StoreItemPackData* pack = _info.Item ? _info.Item->PremadePack.Get() : nullptr;
    if (!pack || !pack->IapId() || !offers::ProgressiveDiscount::IsValidCurrencyPack(pack)) return;
    App::Store().TriggerBuyingCurrencyFromStore(_info.Category, _info.Position, pack->GetCurrencyTypeRewarded(),
                                                _info.Type);
}

const IBuyable* Card::SoldItem() const {
    return _info.Item.get();
}

// The steps after the report run for failures too, except ItemBought. That signal comes last, so a
// listener that asks the card for its availability already sees what PurchaseFinished changed.
void Card::PurchaseFinishedInternal(const PurchaseComponentResult& result) {
    // The end is reported before the card marks what was bought.
    if (ReportsPurchaseEnd()) LogPurchaseEnd(result);
    PurchaseFinished(result);
    analytics::PurchaseAnalytics::FinishPurchase();
    if (result.Success) ItemBought();
}

namespace {

/// A real-money purchase is reported by its product: the code, the pack's title and the expected price tier.
struct ReportedProduct {
    std::string sku;
    std::string title;
    std::string tier;
};

// Gives nothing for a missing item or one without a product, and the callers then send no
// real-money event. An item that has no title is reported under its name, and the tier goes out as
// text, so tier 5 becomes "5".
std::optional<ReportedProduct> ProductOf(const IBuyable* item) {
    const IapId* product = item ? item->IapId() : nullptr;
    if (!product) return std::nullopt;
    const auto* titled = dynamic_cast<const core::ITitled*>(item);
    return ReportedProduct{product->DefaultSku(), titled ? titled->Title() : item->Name(),
                           std::to_string(product->ExpectedPriceTier())};
}

}  // namespace

analytics::NewPackStoreAnalytics* Card::StoreAnalytics() const {
    return analytics::NewPackStoreAnalytics::Current();
}

// Cards log only through the new pack-store analytics, and a card that sells no item (a subscription's) has nothing
// to name; a real-money event needs the pack's product.
void Card::LogPurchaseStart() const {
    analytics::NewPackStoreAnalytics* analytics = StoreAnalytics();
    const IBuyable* item = SoldItem();
    if (!analytics || !item) return;
    const std::string panel(EnumName(_info.Category));
    // Outside real money the event names the item itself, so no product is needed. Cards that
    // report real money go on to the product below, and the two kinds of event are never sent for
    // the same start.
    if (!ReportsRealMoney()) return analytics->StorePurchaseStart(*item, panel);
    if (const std::optional<ReportedProduct> product = ProductOf(item))
        analytics->IapPurchaseClick(product->sku, panel, product->title, product->tier);
}

void Card::LogPurchaseEnd(const PurchaseComponentResult& result) const {
    analytics::NewPackStoreAnalytics* analytics = StoreAnalytics();
    const IBuyable* item = SoldItem();
    if (!analytics || !item) return;
    const std::string panel(EnumName(_info.Category));
    // A failure that gives no reason is still reported, with an empty one.
    const std::string reason = result.FailReason.value_or("");
    if (!ReportsRealMoney()) {
        if (result.Success) return analytics->StorePurchaseSucceeded(*item, panel);
        return analytics->StorePurchaseFail(*item, reason, panel);
    }
    const std::optional<ReportedProduct> product = ProductOf(item);
    if (!product) return;
    if (result.Success) return analytics->IapPurchaseSucceeded(product->sku, panel, product->title, product->tier);
    analytics->IapPurchaseFailed(product->sku, panel, product->title, product->tier, reason);
}

// A card without an item counts as available here, unlike a daily deal, which needs its item.
bool CurrencyCard::IsAvailable() const {
    return !_info.Item || !_info.Item->AlreadyPurchased;
}

// The order decides when several conditions hold: a multiplier above 1 makes the pack a daily deal
// even if its product code is generic. With a multiplier of 1 and a generic code the answer is
// Generic, and a pack with no product falls through to Default.
PurchaseProcessor CurrencyCard::ProcessorFor(const StoreItemPackBuyable& pack) {
    if (pack.BonusMultiplier > 1) return PurchaseProcessor::DailyDeals;
    if (pack.IapId() && IsGenericProduct(pack.IapId()->DefaultSku())) return PurchaseProcessor::Generic;
    return PurchaseProcessor::Default;
}

// Takes one of two routes. A pack that is paid for without real money is sold as a fresh copy in a
// standard context; any other is sold through its premade pack in a real-money context that also
// carries the processor, the offer id and the amount to grant.
std::shared_ptr<PurchasePipeline::Context> CurrencyCard::CreatePurchaseContext() {
    const std::shared_ptr<StoreItemPackBuyable>& pack = _info.Item;
    if (!pack) return nullptr;
    if (pack->IsIAPBoughtWithOtherMethod()) {
        // A pack without a premade pack keeps its own id, and an offer whose title the view did not record keeps the
        // pack's title tag, so that the copy is still named.
        const std::string uniqueId = pack->PremadePack ? pack->PremadePack->UniqueId() : pack->UniqueId();
        auto copy = std::make_shared<StoreItemPackBuyable>(
            uniqueId, pack->Cost, pack->OriginalCost, pack->PercentOffer,
            pack->OfferId
                ? pack->NoIapTitle.contains(*pack->OfferId) ? pack->NoIapTitle.at(*pack->OfferId) : pack->TitleTag
                : pack->TitleTag,
            std::string(), pack->AlreadyPurchased, pack->Contents, pack->BonusMultiplier, pack->GenericItems,
            pack->OfferId, pack->Free());
        // The premade pack is not copied: the copy sells the server's grant alone, and with the premade pack the
        // purchase would give the real-money pack's own items as well.
        copy->NoIapTitle = pack->NoIapTitle;
        // The store sells only what it knows; the copy is known for as long as its purchase holds it.
        App::Store().Register(*copy);
        // The currency is fixed to Hard here and does not follow the card info's own currency.
        return std::make_shared<PurchasePipeline::StandardContext>(copy, 1, Currency::Hard, EventHub());
    }
    // Without its premade pack a currency pack names no product to pay for, and nothing is bought.
    if (!pack->PremadePack) return nullptr;
    // Chosen once and used for the offer id, the context and the amount below, which therefore
    // agree with each other.
    const PurchaseProcessor processor = ProcessorFor(*pack);
    // A daily deal is known to the server by its id, which is the pack's.
    const std::string offerId =
        processor == PurchaseProcessor::DailyDeals && !pack->OfferId ? pack->UniqueId() : pack->OfferId.value_or("");
    auto context = std::make_shared<PurchasePipeline::StoreIapContext>(Unowned(pack->PremadePack.Get()), processor, 1,
                                                                       EventHub(), offerId);
    // Stays 0 for the default processor, and for the other two when they have no item to take an
    // amount from.
    context->CorrectAmountOfCurrencies = 0;
    const std::vector<PackItem> items = pack->PremadePack->Items();
    if (processor == PurchaseProcessor::DailyDeals && !items.empty()) {
        // Only the first item counts, and the cast drops the fraction: a multiplier of 1.5 on 500
        // gives 750, on 25 it gives 37.
        context->CorrectAmountOfCurrencies =
            static_cast<std::int64_t>(pack->BonusMultiplier * static_cast<float>(items.front().Amount()));
    } else if (processor == PurchaseProcessor::Generic && pack->GenericItems && !pack->GenericItems->empty()) {
        // The generic item's amount is taken as it stands, without the multiplier.
        context->CorrectAmountOfCurrencies = pack->GenericItems->front().Amount();
    }
    return context;
}

// Only a free pack is used up by its purchase. A paid one leaves AlreadyPurchased as it was, so
// the view is told of an unchanged availability.
void CurrencyCard::PurchaseFinished(const PurchaseComponentResult& result) {
    if (!result.Success || !_info.Item) return;
    if (_info.Item->Free()) {
        _info.Item->AlreadyPurchased = true;
        if (metagame::StoreCatalogue* catalogue = metagame::StoreHandler::Items()) {
            // The catalogue's groups are keyed by the card type's name in lower case, so a Shards
            // card looks under "shards". Renaming an enum value would make this lookup miss.
            const std::string group = ToLower(EnumName(_info.Type));
            // Checked before indexing, so a type that the catalogue does not list is passed over.
            if (catalogue->contains(group)) {
                for (auto& [key, item] : (*catalogue)[group]) {
                    // Goes through the whole group and marks each entry with the offer's id. A
                    // pack without an offer id marks none, though the pack itself has been marked
                    // above.
                    if (_info.Item->OfferId && item.id == *_info.Item->OfferId) item.uniquePurchaseDone = true;
                }
            }
        }
    }
    if (SetAvailable) SetAvailable(IsAvailable());
}

// The bundle flag starts out true, so it holds a deal back only after BundlesReady(false) has been
// called.
bool DailyDealCard::IsAvailable() const {
    return _info.Item && !_info.Item->AlreadyPurchased && _bundlesReady;
}

// Temporary boosts are the one kind that can refuse a purchase. One boost with room for one more
// is enough: with three boosts of which two are full, the purchase starts. If none has room, or
// the pack lists no boosts, the event hub is told that the amount is exceeded and Buy stops.
bool DailyDealCard::ShouldStartPurchase() {
    // A deal card's type is the one its pack's title tag chose when its info was made.
    if (_info.Type != CardType::TemporaryBoosts) return true;
    bool anyBuyable = false;
    if (_info.Item && _info.Item->Contents) {
        for (const Ref<gear::TemporaryBoostData>& boost : _info.Item->Contents->TemporaryBoosts()) {
            if (boost && boost->CanBuyApply(1)) anyBuyable = true;
        }
    }
    if (!anyBuyable && EventHub()) EventHub()->TriggerAmountExceeded();
    return anyBuyable;
}

std::shared_ptr<PurchasePipeline::Context> DailyDealCard::CreatePurchaseContext() {
    auto context = std::make_shared<PurchasePipeline::PackStoreContext>();
    context->Item = _info.Item;
    context->Quantity = 1;
    context->CurrencyType = _info.CurrencyType;
    context->EventHub = EventHub();
    // Position and category are written onto the shared pack itself and not only into this
    // purchase, so whoever else holds the pack sees them too.
    _info.Item->Position = _info.Position;
    _info.Item->Category = _info.Category;
    return context;
}

void DailyDealCard::PurchaseFinished(const PurchaseComponentResult& result) {
    if (!result.Success) return;
    // The pack is marked before the view is called, so the availability passed on below is false.
    _info.Item->AlreadyPurchased = true;
    _dailyDeals.SetDealItemBought(_info.Item->UniqueId());
    if (SetAvailable) SetAvailable(IsAvailable());
}

// Carries only the event hub, with no item or currency of the card's own. Premium and premium plus
// differ by the pipeline that CardFactory chose for them.
std::shared_ptr<PurchasePipeline::Context> SubscriptionCard::CreatePurchaseContext() {
    auto context = std::make_shared<PurchasePipeline::StandardContext>();
    context->EventHub = EventHub();
    return context;
}

// What is sold is the premade pack, not the store item around it, at the currency in the card
// info. Without a premade pack there is no context, so Buy ends without running the pipeline.
std::shared_ptr<PurchasePipeline::Context> PackCard::CreatePurchaseContext() {
    if (!_info.Item || !_info.Item->PremadePack) return nullptr;
    return std::make_shared<PurchasePipeline::StandardContext>(Unowned(_info.Item->PremadePack.Get()), 1,
                                                               _info.CurrencyType, EventHub());
}

std::shared_ptr<PurchasePipeline::Context> WonderPackCard::CreatePurchaseContext() {
    if (!_info.Item || !_info.Item->PremadePack) return nullptr;
    return std::make_shared<PurchasePipeline::StandardContext>(Unowned(_info.Item->PremadePack.Get()), 1,
                                                               _info.CurrencyType, EventHub());
}

// Judges the whole pack by its first entry. The emptiness test has to come first, since front() on
// an empty list is undefined; an amount of 0 or missing bullet data also takes the card off sale.
bool SpecialBulletsCard::IsAvailable() const {
    if (!_info.Item || !_info.Item->Contents || _info.Item->Contents->SpecialBullets().empty()) return false;
    const mods::SpecialBulletStoreData& first = _info.Item->Contents->SpecialBullets().front();
    return first.amount != 0 && first.data && !first.data->IsMaxedOut();
}

std::shared_ptr<PurchasePipeline::Context> SpecialBulletsCard::CreatePurchaseContext() {
    auto context = std::make_shared<PurchasePipeline::PackStoreContext>();
    context->Item = _info.Item;
    context->Quantity = 1;
    context->CurrencyType = _info.CurrencyType;
    context->EventHub = EventHub();
    return context;
}

std::shared_ptr<PurchasePipeline::Context> OfferWallCard::CreatePurchaseContext() {
    auto context = std::make_shared<PurchasePipeline::PackStoreContext>();
    context->Item = _info.Item;
    context->Quantity = 1;
    context->CurrencyType = _info.CurrencyType;
    context->EventHub = EventHub();
    return context;
}

// The cast reads _info.Item and not the parameter, which has been moved into the base by then. The
// analytics are looked up once here, so the start and the end of a purchase go to the same ones
// even if others come into force in between.
SpecialOfferCard::SpecialOfferCard(CardInfo info, std::shared_ptr<PurchasePipeline> pipeline)
    : Card(std::move(info), std::move(pipeline)),
      _pack(std::dynamic_pointer_cast<SpecialOfferPackBuyable>(_info.Item)),
      _analytics(analytics::NewPackStoreAnalytics::Current()) {
    // The cast gives null both for a pack of another kind and for no pack. Throwing here means
    // that a card that exists has its pack, and the context below can use it without a test.
    if (!_pack) throw InvalidCastError("A special offer card needs a special offer's pack");
}

std::shared_ptr<PurchasePipeline::Context> SpecialOfferCard::CreatePurchaseContext() {
    // Names the store tab, by the card's category, as the source of the transaction.
    return std::make_shared<PurchasePipeline::SpecialOfferContext>(
        EventHub(), _pack, analytics::TransactionSource::StoreTab(EnumName(_info.Category)));
}

LoginRewardsSpecialOfferCard::LoginRewardsSpecialOfferCard(CardInfo info, std::shared_ptr<PurchasePipeline> pipeline)
    : Card(std::move(info), std::move(pipeline)),
      _pack(std::dynamic_pointer_cast<SpecialOfferPackBuyable>(_info.Item)),
      _analytics(analytics::NewPackStoreAnalytics::Current()) {
    // The same rule as for the special offer card: no card of this kind exists without its pack.
    if (!_pack) throw InvalidCastError("A daily diamonds card needs a special offer's pack");
}

std::shared_ptr<PurchasePipeline::Context> LoginRewardsSpecialOfferCard::CreatePurchaseContext() {
    return std::make_shared<PurchasePipeline::LoginRewardsSpecialOfferContext>(EventHub(), _pack);
}

void LoginRewardsSpecialOfferCard::PurchaseFinished(const PurchaseComponentResult&) {
    // Whatever the answer, the tracks are read again: a purchase that went through has unlocked one.
    App::ServicesProvider().GetLoginRewardsService().FetchRewards();
}

// Both must hold: a bank that is full enough to break is still unavailable while the feature is
// off.
bool PiggyBankCard::IsAvailable() const {
    const offers::NewPiggyBankInteractor& bank = *_piggyBankInteractor;
    return bank.IsEnabled() && bank.CanBreak();
}

bool PiggyBankCard::IsFull() const {
    return _piggyBankInteractor->IsFull();
}

// Asked of the bank at each call and not kept from when the card was made, so reports and
// purchases follow the bank's current item.
const IBuyable* PiggyBankCard::SoldItem() const {
    return _piggyBankInteractor->CurrentStoreData();
}

// The interactor keeps ownership of the item, while the currency comes from the card info.
std::shared_ptr<PurchasePipeline::Context> PiggyBankCard::CreatePurchaseContext() {
    offers::NewPiggyBankStoreItemData* data = _piggyBankInteractor->CurrentStoreData();
    if (!data) return nullptr;
    return std::make_shared<PurchasePipeline::StandardContext>(Unowned(data), 1, _info.CurrencyType, EventHub());
}

// The base gets no store item, which is why the vault card finds what it sells through VaultItem.
// The reference to the vault item does not own it.
DezivesVaultCardInfo::DezivesVaultCardInfo(offers::DezivesVaultItem& item, store::Category category)
    : CardInfo(CardType::DezivesVault, CardSize::Small, Currency::Hard, nullptr, category) {
    VaultItem = &item;
}

bool DezivesVaultCard::IsAvailable() const {
    return _dezivesVaultInteractor->CanOpen();
}

bool DezivesVaultCard::IsFull() const {
    return _dezivesVaultInteractor->IsFull();
}

const IBuyable* DezivesVaultCard::SoldItem() const {
    return _info.VaultItem ? &_info.VaultItem->VaultBuyable() : nullptr;
}

// Always priced in Hard, matching what the vault's card info sets.
std::shared_ptr<PurchasePipeline::Context> DezivesVaultCard::CreatePurchaseContext() {
    // The vault replaces its item when it is broken or its offer ends; a card made for the one before sells nothing
    // until the store is built again.
    if (!_info.VaultItem) return nullptr;
    offers::DezivesVaultBuyable* buyable = &_info.VaultItem->VaultBuyable();
    return std::make_shared<PurchasePipeline::StandardContext>(Unowned(buyable), 1, Currency::Hard, EventHub());
}

// The first amount found wins, so a cost of 100 gold and 50 gems is Soft, and 0 gold with 50 gems
// is Hard. A cost that is present but has nothing in it comes out as real money, like no cost at
// all.
Currency LootBoxCard::CurrencyOf(const StoreItemPackBuyable& pack) {
    if (!pack.Cost) return Currency::Iap;
    if (pack.Cost->gold > 0) return Currency::Soft;
    if (pack.Cost->gems > 0) return Currency::Hard;
    if (pack.Cost->tokens >= 1) return Currency::PVP;
    return Currency::Iap;
}

// Sells the pack itself, shared with the card and not borrowed from a premade pack. The currency
// is worked out from the cost again, whatever the card info says.
std::shared_ptr<PurchasePipeline::Context> LootBoxCard::CreatePurchaseContext() {
    if (!_info.Item) return nullptr;
    return std::make_shared<PurchasePipeline::StandardContext>(_info.Item, 1, CurrencyOf(*_info.Item), EventHub());
}

// For shards and tickets this asks the same question as CurrencyCard::CreatePurchaseContext, so
// the copy made there meets the pipeline without real money. Change the two together. Other
// currency types keep the ordinary pipeline.
PurchasePipeline::Type CardFactory::CurrencyPipeline(const CardInfo& info) {
    const bool noIap = info.Item && info.Item->IsIAPBoughtWithOtherMethod() &&
                       (info.Type == CardType::Shards || info.Type == CardType::Tickets);
    return noIap ? PurchasePipeline::Type::PackStoreCurrencyPayWithNoIAP : PurchasePipeline::Type::PackStoreCurrency;
}

std::shared_ptr<Card> CardFactory::Create(const CardInfo& info) const {
    using Type = PurchasePipeline::Type;
    // Called inside the case that is taken, so no pipeline is asked for on behalf of cards that
    // have none.
    const auto pipeline = [this](Type type) { return _pipelines->Create(type); };
    switch (info.Type) {
        case CardType::HardCurrency:
        case CardType::SoftCurrency:
        case CardType::PvPCurrency:
        case CardType::FallbackOffer:
        case CardType::Shards:
        case CardType::Tickets: return std::make_shared<CurrencyCard>(info, pipeline(CurrencyPipeline(info)));
        // The deals from here to WonderPackDeal share one card class and differ only in their
        // pipeline; boosts also get their own check in ShouldStartPurchase, by the type.
        case CardType::Weapon:
            return std::make_shared<DailyDealCard>(info, pipeline(Type::PackStoreWeapon), _dailyDeals);
        case CardType::Gear:
        case CardType::Mods:
            return std::make_shared<DailyDealCard>(info, pipeline(Type::PackStoreDailyDealsStandard), _dailyDeals);
        case CardType::FreeReward:
            return std::make_shared<DailyDealCard>(info, pipeline(Type::PackStoreDailyDealsSimpleBuy), _dailyDeals);
        case CardType::TemporaryBoosts:
            return std::make_shared<DailyDealCard>(info, pipeline(Type::PackStoreTemporaryBoost), _dailyDeals);
        case CardType::WonderPackDeal:
            return std::make_shared<DailyDealCard>(info, pipeline(Type::PackStoreDailyDealsModPack), _dailyDeals);
        case CardType::Premium: return std::make_shared<SubscriptionCard>(info, pipeline(Type::PackStorePremium));
        case CardType::PremiumPlus:
            return std::make_shared<SubscriptionCard>(info, pipeline(Type::PackStorePremiumPlus));
        case CardType::Pack:
        case CardType::StarterPack:
        case CardType::MidGamePack:
        case CardType::EndGamePack: return std::make_shared<PackCard>(info, pipeline(Type::PackStorePack));
        case CardType::SpecialOfferGolden:
        case CardType::SpecialOfferGoldenForTabs:
        case CardType::SpecialOfferCurrencies:
        case CardType::SpecialOfferMultiple:
            return std::make_shared<SpecialOfferCard>(info, pipeline(Type::SpecialOffer));
        // These two and the offer wall are made without a pipeline, and their Buy does nothing.
        case CardType::NoMoreItems: return std::make_shared<NoMoreItemsCard>(info);
        case CardType::NoOffersAvailable: return std::make_shared<NoOffersAvailableCard>(info);
        case CardType::OfferWall: return std::make_shared<OfferWallCard>(info);
        case CardType::WonderPack: return std::make_shared<WonderPackCard>(info, pipeline(Type::PackStoreModPack));
        case CardType::SpecialBullets:
            return std::make_shared<SpecialBulletsCard>(info, pipeline(Type::PackSpecialBullets));
        case CardType::DezivesVault:
            // The card keeps a plain pointer to the interactor, as the piggy bank's card does, so
            // both interactors must outlive the cards made here.
            return std::make_shared<DezivesVaultCard>(info, pipeline(Type::DezivesVault), *_dezivesVaultInteractor);
        case CardType::PiggyBank:
            return std::make_shared<PiggyBankCard>(info, pipeline(Type::PackStorePiggyBank), *_piggyBankInteractor);
        case CardType::LoginRewards:
            return std::make_shared<LoginRewardsSpecialOfferCard>(info, pipeline(Type::PackStoreLoginRewards));
        case CardType::LootBox: return std::make_shared<LootBoxCard>(info, pipeline(Type::LootBoxSimpleBuy));
        // With a default present, compilers commonly do not warn about a card type that has no
        // case. A new type without one is noticed only when Create throws below.
        default: break;
    }
    throw OutOfRangeError("No card type " + std::to_string(static_cast<int>(info.Type)));
}

}  // namespace karvex::store
