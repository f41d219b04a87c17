#include "game/store/packstore/purchase/purchase_pipeline.h"

#include "base/errors.h"
#include "base/log.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/store/packstore/purchase/purchase_components.h"
#include "game/store/packstore/purchase/purchase_event_hub.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

namespace Steps = PurchaseComponents;
namespace StoreSteps = StorePurchaseComponents;
using Step = PurchaseComponents::Step;
using Context = PurchasePipeline::Context;
using ResultCallback = PurchasePipeline::ResultCallback;

template <class T>
T& As(const std::shared_ptr<Context>& context) {
    auto* typed = dynamic_cast<T*>(context.get());
    if (!typed) throw InvalidCastError("The purchase was given the wrong kind of context");
    return *typed;
}

Step ToStep(const ResultCallback& callback) {
    return [callback](const PurchaseComponentResult& result) {
        if (callback) callback(result);
    };
}

/// A pack that the content cache owns, handed on without owning it.
std::shared_ptr<IBuyable> Unowned(IBuyable* buyable) {
    return {std::shared_ptr<void>(), buyable};
}

void Start(const Step& first) {
    first(PurchaseComponentResult::Succeeded());
}

/// Shortfall check, then (unless skipped) confirmation, then `next`.
Step Shortfall(const std::shared_ptr<IBuyable>& item, int quantity, Currency currency,
               const std::shared_ptr<PurchaseEventHub>& hub, Step next, const ResultCallback& declined,
               bool confirm = true) {
    const Step confirmed =
        confirm ? Steps::SetBuyConfirmation(item, quantity, currency, hub, next, ToStep(declined)) : next;
    return Steps::SetCheckCanBuy(item, quantity, currency, confirmed,
                                 Steps::SetNotEnoughCurrency(item, currency, hub, confirmed, ToStep(declined)));
}

/// The currencies that the pack holds now: after the server's step, those it has granted, which are what the sequence
/// shows rather than what the card advertised.
std::function<metagame::IAPItems()> CurrenciesGrantedBy(std::shared_ptr<StoreItemPackBuyable> pack) {
    return [pack] {
        metagame::IAPItems items;
        if (!pack->Contents) return items;
        items.gold = pack->Contents->Gold;
        items.gems = pack->Contents->Diamonds;
        items.tokens = pack->Contents->Tokens;
        items.genericCurrencies = pack->Contents->GenericCurrencies();
        return items;
    };
}

/// Everything that the pack holds now, as the server granted it.
std::function<metagame::IAPItems()> GrantedBy(std::shared_ptr<StoreItemPackBuyable> pack) {
    return [pack] {
        metagame::IAPItems items = CurrenciesGrantedBy(pack)();
        if (!pack->Contents) return items;
        for (const auto& weapon : pack->Contents->Weapons()) items.weapons.push_back(weapon->UniqueId());
        for (const auto& gear : pack->Contents->Gears()) items.gears.push_back(gear->UniqueId());
        for (const auto& boost : pack->Contents->TemporaryBoosts())
            items.temporaryBoosts.push_back({boost->UniqueId(), 1});
        for (const mods::SpecialBulletStoreData& entry : pack->Contents->SpecialBullets()) {
            if (entry.data) items.specialBullets.push_back(metagame::ItemAmount::Convert(entry));
        }
        return items;
    };
}

/// The local buy applies the deal's premade pack with the deal (a wonder-pack deal's box, for one): its currencies are
/// shown with the deal's own.
std::function<metagame::IAPItems()> GrantedWithPremade(std::shared_ptr<StoreItemPackBuyable> pack) {
    return [pack] {
        metagame::IAPItems items = CurrenciesGrantedBy(pack)();
        if (pack->PremadePack && pack->PremadePack->CanBuyApply(1)) {
            items.gold += pack->PremadePack->TotalSoftCurrency();
            items.gems += static_cast<int>(pack->PremadePack->TotalHardCurrency());
            items.tokens += static_cast<int>(pack->PremadePack->TotalPvpCurrency());
        }
        return items;
    };
}

std::function<std::string()> TitleOf(std::shared_ptr<StoreItemPackBuyable> pack) {
    return [pack] { return pack->Title(); };
}

/// The server step, the local buy, then the result and whatever shows the purchase.
void RunDeal(PurchasePipeline::PackStoreContext& context, const ResultCallback& resultCallback, bool confirm,
             std::vector<Step> afterBuy) {
    const std::shared_ptr<StoreItemPackBuyable> item = context.Item;
    const auto hub = context.EventHub;
    std::vector<Step> succeeded = {ToStep(resultCallback)};
    for (Step& step : afterBuy) succeeded.push_back(std::move(step));
    const Step localBuy = Steps::SetSimpleBuy(item, context.Quantity, context.CurrencyType,
                                              Steps::SetMany(std::move(succeeded)), ToStep(resultCallback), true);
    const Step server =
        StoreSteps::SignalBuyViaPackStore(item, localBuy, Steps::ThrowMetagameFail(hub, ToStep(resultCallback)));
    Start(Shortfall(item, context.Quantity, context.CurrencyType, hub, server, resultCallback, confirm));
}

void PackStoreDealsStandardPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::PackStoreContext>(ctx);
    const auto item = context.Item;
    // The thanks follow the rewards, rather than covering them.
    RunDeal(context, resultCallback, true,
            {Steps::SetCollectRewards(context.EventHub, TitleOf(item), GrantedBy(item), true, false,
                                      Steps::SetBuyThanks(item, context.EventHub, {}))});
}

void PackStoreDealsModPackPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::PackStoreContext>(ctx);
    const auto item = context.Item;
    const Step thanks = Steps::SetCheckPackContent(
        item, context.Quantity, context.CurrencyType, Steps::SetBuyWeaponThanks(item, context.EventHub, {}),
        Steps::SetBuyGearThanks(item, context.EventHub, {}), Steps::SetBuyModsThanks(item, context.EventHub, {}));
    RunDeal(
        context, resultCallback, true,
        {Steps::SetCollectRewards(context.EventHub, TitleOf(item), GrantedWithPremade(item), false, false, thanks)});
}

void PackStoreDealsSimplePipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::PackStoreContext>(ctx);
    const auto item = context.Item;
    RunDeal(context, resultCallback, false,
            {Steps::SetCollectRewards(context.EventHub, TitleOf(item), GrantedWithPremade(item), false, false, {})});
}

void PackStoreWeaponPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::PackStoreContext>(ctx);
    const auto item = context.Item;
    const auto hub = context.EventHub;
    // The weapon is the one the server granted, read when the thanks show.
    const Step thanks = [item, hub](const PurchaseComponentResult& result) {
        if (!result.Success || !item->Contents || item->Contents->Weapons().empty()) return;
        const Ref<weapons::WeaponData> weapon = item->Contents->Weapons().front();
        hub->TriggerBuyWeaponThanks(*weapon, {});
    };
    RunDeal(context, resultCallback, true, {thanks});
}

void PackStoreTemporaryBoostPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::PackStoreContext>(ctx);
    const auto item = context.Item;
    const auto hub = context.EventHub;
    // The boost is the one the server granted, read when the thanks show.
    const Step thanks = [item, hub](const PurchaseComponentResult& result) {
        if (!result.Success || !item->Contents || item->Contents->TemporaryBoosts().empty()) return;
        hub->TriggerBuyTemporaryBoostThanks(*item->Contents->TemporaryBoosts().front(), {});
    };
    RunDeal(context, resultCallback, true, {thanks});
}

void PackStoreCurrencyNoIapPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::StandardContext>(ctx);
    const auto item = std::dynamic_pointer_cast<StoreItemPackBuyable>(context.Items);
    if (!item) throw InvalidCastError("A currency pack without real money must be a store item pack");
    const auto hub = context.EventHub;
    const Step collect = Steps::SetCollectRewards(hub, [item] { return item->TitleTag; }, CurrenciesGrantedBy(item),
                                                  false, item->HasGenericCurrencies(), {});
    const Step localBuy =
        Steps::SetSimpleBuy(item, context.Quantity, context.CurrencyType,
                            Steps::SetMany({ToStep(resultCallback), collect}), ToStep(resultCallback), true);
    const Step server = StoreSteps::SignalBuyViaPackStoreOfCurrenciesNoIap(
        item, localBuy, Steps::ThrowMetagameFail(hub, ToStep(resultCallback)));
    Start(Shortfall(item, context.Quantity, context.CurrencyType, hub, server, resultCallback, !item->Free()));
}

void PackStoreIapPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::StoreIapContext>(ctx);
    const auto item = context.Item;
    const auto hub = context.EventHub;
    const std::string title = store::DisplayTitle(*item);
    const Step finish = Steps::SetFinishSubscriptionBundle(hub);
    const Step afterRewards =
        Steps::SetMany({finish, Steps::SetPostPurchaseDiscount(item, context.Quantity, context.PurchaseContext, hub),
                        ToStep(resultCallback)});
    // A refused or cancelled payment is told to the bundle only: the card hears nothing of it.
    const Step buy = Steps::SetBuyWithContext(item, context.PurchaseContext,
                                              Steps::SetCollectRewardsWithIapReward(hub, title, afterRewards), finish,
                                              context.OfferId, "Store");
    const Step bundleBought = Steps::SetMany({ToStep(resultCallback), finish});
    Start(Steps::SetSubscriptionBundle(item, context.PurchaseContext, hub, context.OfferId,
                                       context.CorrectAmountOfCurrencies, bundleBought, buy));
}

void PackStorePacksPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::StandardContext>(ctx);
    const auto item = context.Items;
    // The result is told once, on the buy; the thanks that follow end the chain. A second success when they close
    // would report the purchase's end and the item bought a second time.
    const Step thanks = Steps::SetBuyThanks(item, context.EventHub, {});
    Start(Steps::SetStoreBuy(item, context.Quantity, context.CurrencyType,
                             Steps::SetMany({ToStep(resultCallback), thanks}), ToStep(resultCallback)));
}

/// A mod box: the server opens it and draws what it holds, then the price is taken here and the draw is shown.
void PackStoreModPacksPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::StandardContext>(ctx);
    const auto box = context.Items;
    if (!dynamic_cast<mods::StoreModPackData*>(box.get())) throw InvalidCastError("A mod box's purchase needs its box");
    const auto hub = context.EventHub;
    const Step thanks =
        Steps::SetCheckPackContent(box, context.Quantity, context.CurrencyType, Steps::SetBuyWeaponThanks(box, hub, {}),
                                   Steps::SetBuyGearThanks(box, hub, {}), Steps::SetBuyModsThanks(box, hub, {}));
    const Step localBuy =
        Steps::SetSimpleBuy(box, context.Quantity, context.CurrencyType,
                            Steps::SetMany({ToStep(resultCallback), thanks}), ToStep(resultCallback), true);
    const Step open =
        StoreSteps::SetPreBuyPackOfWonders(box, localBuy, Steps::ThrowMetagameFail(hub, ToStep(resultCallback)));
    Start(Shortfall(box, context.Quantity, context.CurrencyType, hub, open, resultCallback));
}

/// Special bullets are bought here; the store's report of the purchase tells the server.
void PackStoreSpecialBulletsPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::PackStoreContext>(ctx);
    const auto item = context.Item;
    const auto hub = context.EventHub;
    metagame::IAPItems bullets;
    if (item->Contents) {
        for (const mods::SpecialBulletStoreData& entry : item->Contents->SpecialBullets()) {
            // A bullet without its data has no id to show.
            if (entry.data) bullets.specialBullets.push_back(metagame::ItemAmount::Convert(entry));
        }
    }
    const Step collect =
        Steps::SetCollectRewards(hub, [] { return std::string(); }, [bullets] { return bullets; }, false, false, {});
    const Step buy = Steps::SetStoreBuy(item, context.Quantity, context.CurrencyType,
                                        Steps::SetMany({ToStep(resultCallback), collect}), ToStep(resultCallback));
    Start(Shortfall(item, context.Quantity, context.CurrencyType, hub, buy, resultCallback));
}

void LootBoxPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::StandardContext>(ctx);
    const auto item = context.Items;
    const auto hub = context.EventHub;
    // The server has taken the price and granted the box; the local buy takes the price here too. The rewards
    // screen of the store's loot box controller shows what the claim gave.
    const Step failed = Steps::ThrowMetagameFail(hub, ToStep(resultCallback));
    const Step localBuy = Steps::SetMany({Steps::SetSimpleBuy(item, context.Quantity, context.CurrencyType,
                                                              Steps::SetBuyThanks(item, hub, {}), failed, false),
                                          ToStep(resultCallback)});
    const Step server = StoreSteps::SignalBuyViaLootBox(item, localBuy, ToStep(resultCallback));
    Start(Shortfall(item, context.Quantity, context.CurrencyType, hub, server, resultCallback));
}

void DezivesVaultPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::StandardContext>(ctx);
    const auto item = context.Items;
    const auto hub = context.EventHub;
    // The buy's apply step grants what the break's answer named; the vault's own popups show it.
    const Step failed = Steps::ThrowMetagameFail(hub, ToStep(resultCallback));
    const Step localBuy =
        Steps::SetStoreBuy(item, context.Quantity, context.CurrencyType, ToStep(resultCallback), failed);
    const Step server = Steps::SetBuyDezivesVault(localBuy, failed);
    Start(Shortfall(item, context.Quantity, context.CurrencyType, hub, server, resultCallback));
}

void PiggyBankPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::StandardContext>(ctx);
    const auto item = context.Items;
    const auto hub = context.EventHub;
    // The opening shows what the bank held when the purchase began: the break empties it.
    const Step bought =
        Steps::SetMany({ToStep(resultCallback), Steps::SetBuyThanks(item, hub, {}), Steps::SetBuyPiggyBankThanks(hub)});
    // A purchase that the player cancels or the store refuses ends the chain.
    const Step buy = Steps::SetBuyIap(PurchaseProcessor::PiggyBank, item, context.Quantity, bought, {});
    Start(Steps::SyncPiggyBank(buy, Steps::ThrowMetagameFail(hub, ToStep(resultCallback))));
}

void LoginRewardsSpecialOfferPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::LoginRewardsSpecialOfferContext>(ctx);
    const std::shared_ptr<StoreItemPackBuyable> pack = context.ItemPackBuyable;
    // A delivery without its product has nothing to pay for: the purchase ends before it starts.
    if (!pack || !pack->PremadePack) return;
    const auto collect = Steps::SetCollectRewardsWithIapReward(context.EventHub, pack->Title(), ToStep(resultCallback));
    // A purchase that the player cancels or the store refuses ends the chain.
    Start(Steps::SetBuyWithContext(Unowned(pack->PremadePack.Get()), PurchaseProcessor::LoginRewards, collect, {}, "",
                                   "PackStore"));
}

void SpecialOfferPipeline(std::shared_ptr<Context> ctx, ResultCallback resultCallback) {
    auto& context = As<PurchasePipeline::SpecialOfferContext>(ctx);
    // Bought: its collect-rewards sequence, then the result. Not bought: the collect step acts on no failure, and
    // the chain ends.
    const auto collect = Steps::SetCollectRewardsSpecialOffer(context.EventHub, ToStep(resultCallback));
    Start(Steps::SetBuySpecialOffer(context.SpecialOfferPack, context.Placement, collect));
}

void PackStoreSubscriptionPipeline(std::shared_ptr<Context> ctx, ResultCallback) {
    Start(Steps::SetBuySubscription(As<PurchasePipeline::StandardContext>(ctx).EventHub));
}

void PackStoreSubscriptionPlusPipeline(std::shared_ptr<Context> ctx, ResultCallback) {
    Start(Steps::SetBuySubscriptionPlus(As<PurchasePipeline::StandardContext>(ctx).EventHub));
}

/// A creator that hands out a new pipeline bound to one routine each time it is called.
std::function<std::shared_ptr<PurchasePipeline>()> CreatorOf(PurchasePipeline::Routine routine) {
    return [routine] { return std::make_shared<PurchasePipeline>(routine); };
}

}  // namespace

PurchasePipeline::PurchasePipelineFactory::PurchasePipelineFactory() {
    _pipelineDictionary = {
        {Type::PackStoreCurrency, CreatorOf(PackStoreIapPipeline)},
        {Type::PackStoreCurrencyPayWithNoIAP, CreatorOf(PackStoreCurrencyNoIapPipeline)},
        {Type::PackStoreWeapon, CreatorOf(PackStoreWeaponPipeline)},
        {Type::PackStoreDailyDealsStandard, CreatorOf(PackStoreDealsStandardPipeline)},
        {Type::PackStoreDailyDealsSimpleBuy, CreatorOf(PackStoreDealsSimplePipeline)},
        {Type::PackStoreDailyDealsModPack, CreatorOf(PackStoreDealsModPackPipeline)},
        {Type::PackStorePack, CreatorOf(PackStorePacksPipeline)},
        {Type::PackStorePremium, CreatorOf(PackStoreSubscriptionPipeline)},
        {Type::PackStorePremiumPlus, CreatorOf(PackStoreSubscriptionPlusPipeline)},
        {Type::PackStoreTemporaryBoost, CreatorOf(PackStoreTemporaryBoostPipeline)},
        {Type::PackStoreModPack, CreatorOf(PackStoreModPacksPipeline)},
        {Type::DezivesVault, CreatorOf(DezivesVaultPipeline)},
        {Type::SpecialOffer, CreatorOf(SpecialOfferPipeline)},
        {Type::PackStorePiggyBank, CreatorOf(PiggyBankPipeline)},
        {Type::PackStoreLoginRewards, CreatorOf(LoginRewardsSpecialOfferPipeline)},
        {Type::LootBoxSimpleBuy, CreatorOf(LootBoxPipeline)},
        {Type::PackSpecialBullets, CreatorOf(PackStoreSpecialBulletsPipeline)},
    };
}

std::shared_ptr<PurchasePipeline> PurchasePipeline::PurchasePipelineFactory::Create(Type type) const {
    const auto found = _pipelineDictionary.find(type);
    if (found == _pipelineDictionary.end())
        throw ArgumentError("No purchase pipeline of type " + std::to_string(static_cast<int>(type)));
    return found->second();
}

}  // namespace karvex::store
