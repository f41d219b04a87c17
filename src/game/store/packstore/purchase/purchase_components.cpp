/*
 * Builds purchase flows out of small callbacks. A builder captures the item, the event hub and the
 * steps that may follow, and returns a step whose work starts when it is run with a result. Steps
 * guarded by `input.Success` drop a failed result without passing it on, so a failure has to
 * travel through the failure callback of the step where it arose. Purchases go to the store, the
 * interactors and the server handlers, windows to the hub, and their answers pick the next step. A
 * flow is therefore wired from its last step backwards, as a step needs its successors when it is
 * built.
 */
#include "game/store/packstore/purchase/purchase_components.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/piggy_bank_syncer.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/store/packstore/store_item_pack_buyable.h"

#include "base/log.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/store/iap/iap.h"
#include "game/store/packstore/daily_deals.h"
#include "game/store/packstore/purchase/purchase_event_hub.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/rewards/iap_reward.h"
#include "game/store/store.h"

namespace karvex::store {
namespace {

using PurchaseComponents::Step;

// Calling through here lets a callback be left out: an empty step is skipped and the chain ends
// there without an error.
void Run(const Step& step, const PurchaseComponentResult& result) {
    if (step) step(result);
}

// Starts the next step with a fresh success, so nothing from the result that the previous step
// received is carried along.
void RunSucceeded(const Step& step) {
    Run(step, PurchaseComponentResult::Succeeded());
}

// A currency without a case of its own falls to `Iap`, so a new in-game currency needs a case
// here, or its confirmation would be asked as for a money purchase.
BuyOptions OptionFor(Currency currency) {
    switch (currency) {
        case Currency::Soft: return BuyOptions::Soft;
        case Currency::Hard: return BuyOptions::Hard;
        case Currency::PVP: return BuyOptions::Pvp;
        default: return BuyOptions::Iap;
    }
}

// Splits the store's single result into the two ways a chain can go. `SucceededDeliveryPending`
// takes the success way, so the flow goes on while delivery is still outstanding. Both steps are
// moved into the closure, which owns them however late the store answers.
BuyCallback Mapped(Step succeeded, Step failed) {
    return [succeeded = std::move(succeeded), failed = std::move(failed)](BuyResult result) {
        if (result == BuyResult::Succeeded || result == BuyResult::SucceededDeliveryPending) {
            RunSucceeded(succeeded);
        } else {
            // The failure text is the name of the enum value, so renaming a `BuyResult` changes
            // the text that failure steps receive.
            Run(failed, PurchaseComponentResult::Failed(std::string(EnumName(result))));
        }
    };
}

}  // namespace

// Runs the steps in list order with the same result, failed or not. It neither stops at a failing
// step nor waits for one that opens a window or asks the server: with steps A and B, B starts as
// soon as A's call returns. Steps that depend on an answer must be chained through a success
// callback instead.
Step PurchaseComponents::SetMany(std::vector<Step> steps) {
    return [steps = std::move(steps)](const PurchaseComponentResult& result) {
        for (const Step& step : steps) Run(step, result);
    };
}

// Both callbacks start with a success, even the one for missing currency, because the steps built
// here act on successful input: a failed result would make `SetNotEnoughCurrency` return at once.
void PurchaseComponents::CheckCanBuy(const Item& items, int quantity, Currency currencyType,
                                     const Step& succeededCallback, const Step& notEnoughCurrencyCallback) {
    const BuyResult result = App::Store().CanBuy(items.get(), currencyType, quantity);
    // Just the shortage of currency is diverted. Any other refusal from `CanBuy` still goes to
    // `succeededCallback`, which leaves it to the buying step to deal with.
    RunSucceeded(result == BuyResult::FailedNotEnoughCurrency ? notEnoughCurrencyCallback : succeededCallback);
}

// The check is made when the step runs, not when the flow is built, so currency gained or spent in
// between counts.
Step PurchaseComponents::SetCheckCanBuy(Item items, int quantity, Currency currencyType, Step succeededCallback,
                                        Step notEnoughCurrencyCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) CheckCanBuy(items, quantity, currencyType, succeededCallback, notEnoughCurrencyCallback);
    };
}

// Lets the hub offer a way to get the missing currency. If the player gets it, the flow resumes at
// `succeededCallback`; this step does not check the balance again, so a flow that needs a second
// check must put one there.
Step PurchaseComponents::SetNotEnoughCurrency(Item items, Currency currencyType, Hub eventHub, Step succeededCallback,
                                              Step failedCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        const auto gotCurrency = [succeededCallback] { RunSucceeded(succeededCallback); };
        // The hub does not hand this on: left without a purchase, the chain ends there.
        const auto didNotGetCurrency = [failedCallback] {
            Run(failedCallback, PurchaseComponentResult::Failed("CancelInBuyConfirmation"));
        };
        eventHub->TriggerNotEnoughCurrency(*items, currencyType, gotCurrency, didNotGetCurrency);
    };
}

// The capture by value copies the steps although they arrive by reference, so the player's answer
// may come after this function has returned.
void PurchaseComponents::TriggerBuyConfirmation(const Item& items, int quantity, Currency currencyType,
                                                const Hub& eventHub, const Step& succeededCallback,
                                                const Step& failedCallback) {
    eventHub->TriggerBuyConfirmation(*items, quantity, OptionFor(currencyType), [=](bool confirmed) {
        if (confirmed) {
            RunSucceeded(succeededCallback);
        } else {
            // Declining gives the same text as `SetNotEnoughCurrency` does, so a failure step
            // cannot tell the two apart by it.
            Run(failedCallback, PurchaseComponentResult::Failed("CancelInBuyConfirmation"));
        }
    });
}

Step PurchaseComponents::SetBuyConfirmation(Item items, int quantity, Currency currencyType, Hub eventHub,
                                            Step succeededCallback, Step failedCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success)
            TriggerBuyConfirmation(items, quantity, currencyType, eventHub, succeededCallback, failedCallback);
    };
}

// Differs from `StoreBuy` in the store call and in the analytics flag, which is passed through
// unchanged; both read the result through `Mapped`.
void PurchaseComponents::SimpleBuy(const Item& items, int quantity, Currency currencyType,
                                   const Step& succeededCallback, const Step& failCallback,
                                   bool useDefaultItemPurchasedAnalytics) {
    App::Store().SimpleBuy(*items, Mapped(succeededCallback, failCallback), currencyType, quantity,
                           useDefaultItemPurchasedAnalytics);
}

Step PurchaseComponents::SetSimpleBuy(Item items, int quantity, Currency currencyType, Step succeededCallback,
                                      Step failCallback, bool useDefaultItemPurchasedAnalytics) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success)
            SimpleBuy(items, quantity, currencyType, succeededCallback, failCallback, useDefaultItemPurchasedAnalytics);
    };
}

void PurchaseComponents::StoreBuy(const Item& items, int quantity, Currency currencyType, const Step& succeededCallback,
                                  const Step& failCallback) {
    App::Store().Buy(items.get(), Mapped(succeededCallback, failCallback), currencyType, quantity);
}

Step PurchaseComponents::SetStoreBuy(Item items, int quantity, Currency currencyType, Step succeededCallback,
                                     Step failCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) StoreBuy(items, quantity, currencyType, succeededCallback, failCallback);
    };
}

// Takes no currency, as the price is paid through `BuyIap`, and hands over the processor that the
// caller chose.
Step PurchaseComponents::SetBuyIap(PurchaseProcessor processor, Item items, int quantity, Step succeededCallback,
                                   Step failCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::Store().BuyIap(
            processor, *items,
            [succeededCallback, failCallback](BuyResult result) {
                // Stricter than `Mapped`: just `Succeeded` goes on, and any other result,
                // `SucceededDeliveryPending` included, reaches `failCallback` under its name.
                if (result == BuyResult::Succeeded) return RunSucceeded(succeededCallback);
                Run(failCallback, PurchaseComponentResult::Failed(std::string(EnumName(result))));
            },
            quantity);
    };
}

// Buys through the product service directly, with the offer and placement attached, and passes the
// granted reward on. That is why the success callback is a `RewardStep`;
// `SetCollectRewardsWithIapReward` builds one that fits.
Step PurchaseComponents::SetBuyWithContext(Item items, PurchaseProcessor processor, RewardStep succeededCallback,
                                           Step failCallback, std::string offerId, std::string placement) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        // The quantity is fixed at one here, unlike in the other buying steps, which take it from
        // the caller.
        App::Store().Iap().Buy(*items, 1, processor, offerId, placement,
                               [items, succeededCallback, failCallback](IapBuyResult result, const IapReward& reward) {
                                   if (result == IapBuyResult::Succeeded) {
                                       // `Run` takes a plain `Step`, so the check for an empty
                                       // callback is repeated here for the one that also receives
                                       // the reward.
                                       if (succeededCallback)
                                           succeededCallback(reward, PurchaseComponentResult::Succeeded());
                                   } else {
                                       Run(failCallback,
                                           PurchaseComponentResult::Failed(std::string(EnumName(result))));
                                   }
                               });
    };
}

// Copies the reward into the form that the collect window takes. A reward field added later stays
// out of the window until it is copied here too.
PurchaseComponents::RewardStep PurchaseComponents::SetCollectRewardsWithIapReward(Hub eventHub, std::string title,
                                                                                  Step action) {
    return [=](const IapReward& reward, const PurchaseComponentResult& input) {
        metagame::IAPItems granted;
        granted.gold = reward.Gold;
        granted.gems = reward.Gems;
        granted.tokens = reward.Tokens;
        granted.weapons = reward.Weapons;
        granted.gears = reward.Gears;
        granted.temporaryBoosts = reward.TemporaryBoosts;
        granted.genericCurrencies = reward.GenericCurrencies;
        granted.specialBullets = reward.SpecialBullets;
        granted.lootBoxes = reward.LootBoxOffer;
        // The inner step is built and run at once with the same input, so a failed input shows
        // nothing. Weapons and gears are always passed, which means that a successful purchase
        // opens the window even for an empty reward; generic currencies are passed when there are
        // some.
        SetCollectRewards(
            eventHub, [title] { return title; }, [granted] { return granted; }, true,
            !granted.genericCurrencies.empty(), action)(input);
    };
}

// Title and rewards are functions so that they can be read when the step runs, after earlier steps
// may have filled them in. A list whose flag is false goes to the hub as null and does not count
// as something to show.
Step PurchaseComponents::SetCollectRewards(Hub eventHub, std::function<std::string()> title,
                                           std::function<metagame::IAPItems()> rewards, bool passWeaponsAndGears,
                                           bool passGenericCurrencies, Step action) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        const metagame::IAPItems items = rewards();
        // Lists that are passed count as something to show even when empty; the boosts are not part of the test.
        const bool nothing = !passWeaponsAndGears && items.gold == 0 && items.gems == 0 && items.tokens == 0 &&
                             !passGenericCurrencies && items.specialBullets.empty() && items.lootBoxes.empty();
        // With nothing to show the window is skipped and the flow goes on directly. With both
        // flags false, a reward of 50 gold opens the window, while one holding just a temporary
        // boost goes straight to `action`.
        if (nothing) return RunSucceeded(action);
        // The pointers refer to the local `items`, so they are valid until this call returns; a
        // receiver that shows the lists later has to copy them. The closing callback captures
        // nothing but `action`.
        eventHub->TriggerCollectRewards(title(), passWeaponsAndGears ? &items.weapons : nullptr,
                                        passWeaponsAndGears ? &items.gears : nullptr, items.temporaryBoosts, items.gold,
                                        items.gems, items.tokens,
                                        passGenericCurrencies ? &items.genericCurrencies : nullptr,
                                        items.specialBullets, items.lootBoxes, [action] { RunSucceeded(action); });
    };
}

// The thanks steps that take an item share this shape: the hub shows the message, and the flow
// goes on when the hub calls back. None has a failure way, as the purchase is already made by
// then.
Step PurchaseComponents::SetBuyThanks(Item items, Hub eventHub, Step succeededCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerBuyThanks(*items, [succeededCallback] { RunSucceeded(succeededCallback); });
    };
}

Step PurchaseComponents::SetBuyWeaponThanks(Item items, Hub eventHub, Step succeededCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success)
            eventHub->TriggerBuyWeaponThanks(*items, [succeededCallback] { RunSucceeded(succeededCallback); });
    };
}

Step PurchaseComponents::SetBuyGearThanks(Item items, Hub eventHub, Step succeededCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success)
            eventHub->TriggerBuyGearThanks(*items, [succeededCallback] { RunSucceeded(succeededCallback); });
    };
}

Step PurchaseComponents::SetBuyTemporaryBoostThanks(Item items, Hub eventHub, Step succeededCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success)
            eventHub->TriggerBuyTemporaryBoostThanks(*items, [succeededCallback] { RunSucceeded(succeededCallback); });
    };
}

Step PurchaseComponents::SetBuyModsThanks(Item items, Hub eventHub, Step finished) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerBuyModsThanks(*items, [finished] { RunSucceeded(finished); });
    };
}

Step PurchaseComponents::SetBuyPiggyBankThanks(Hub eventHub) {
    // Read while the step is being built, not when it runs, so the thanks show the amount of that
    // moment whatever the purchase does to the bank afterwards. Build the step before the buy
    // starts.
    const int amount = App::NewPiggyBankInteractor().CurrentAmount();
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerBuyPiggyBankThanks(amount);
    };
}

// Runs one step at most, for the first kind of content that matches, so a mixed pack gets a single
// message. Without a match none runs and the flow ends here.
void PurchaseComponents::CheckPackContent(const Item& items, const Step& hasWeaponCallback, const Step& hasGearCallBack,
                                          const Step& hasModsCallback) {
    if (const auto* box = dynamic_cast<const mods::StoreModPackData*>(items.get())) {
        return RunSucceeded(box->GotWeapon() ? hasWeaponCallback : hasModsCallback);
    }
    if (dynamic_cast<const gear::StoreGearPackData*>(items.get())) return RunSucceeded(hasGearCallBack);
    // This kind of box asks for gear before mods, while a plain pack below asks for mods before
    // gears: with one gear and one mod inside, the box runs the gear step and the pack the mods
    // step.
    if (const auto* box = dynamic_cast<const mods::StoreModGearPackData*>(items.get())) {
        if (box->GotWeapon()) return RunSucceeded(hasWeaponCallback);
        if (box->GotGear()) return RunSucceeded(hasGearCallBack);
        if (!box->AwardedMods().empty()) return RunSucceeded(hasModsCallback);
        return;
    }
    const auto* pack = dynamic_cast<const StoreItemPackBuyable*>(items.get());
    // A null item also ends up here, as each cast of a null pointer gives null.
    if (!pack || !pack->Contents) return;
    if (!pack->Contents->Weapons().empty()) return RunSucceeded(hasWeaponCallback);
    if (!pack->Contents->Mods().empty()) return RunSucceeded(hasModsCallback);
    if (!pack->Contents->Gears().empty()) return RunSucceeded(hasGearCallBack);
}

// Quantity and currency play no part in the choice; the content is looked at when the step runs,
// so it must come after the step that fills in the pack's contents.
Step PurchaseComponents::SetCheckPackContent(Item items, int /*quantity*/, Currency /*currencyType*/,
                                             Step hasWeaponCallback, Step hasGearCallBack, Step hasModsCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) CheckPackContent(items, hasWeaponCallback, hasGearCallBack, hasModsCallback);
    };
}

// Offers the subscription bundle in place of the plain purchase and leaves by one of two ways.
// `result` hears the bundle's outcome, success or failure; `continueRegularPurchase` gets the
// original input, so the ordinary flow starts as if this step had not been there.
Step PurchaseComponents::SetSubscriptionBundle(Item items, PurchaseProcessor processor, Hub eventHub,
                                               std::string genericPackId, std::int64_t correctAmountOfCurrency,
                                               Step result, Step continueRegularPurchase) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        eventHub->TriggerSubscriptionBundle(
            processor, *items, correctAmountOfCurrency, genericPackId,
            [result](BuyResult outcome) {
                Run(result, IsSuccess(outcome) ? PurchaseComponentResult::Succeeded()
                                               : PurchaseComponentResult::Failed(std::string(EnumName(outcome))));
            },
            [continueRegularPurchase, input] { Run(continueRegularPurchase, input); });
    };
}

// Acts on failures too, since the hub has to hear the end of the bundle either way. The error text
// is lost: any failure is told as `FailedIap`.
Step PurchaseComponents::SetFinishSubscriptionBundle(Hub eventHub) {
    return [=](const PurchaseComponentResult& input) {
        eventHub->TriggerFinishSubscriptionBundle(input.Success ? BuyResult::Succeeded : BuyResult::FailedIap);
    };
}

// Takes no following step: from here on the hub has the purchase, and a flow ends with this step.
Step PurchaseComponents::SetBuySubscription(Hub eventHub) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerBuySubscription();
    };
}

Step PurchaseComponents::SetBuySubscriptionPlus(Hub eventHub) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerBuySubscriptionPlus();
    };
}

// Runs for success and failure alike and passes its input on unchanged once the dialog calls back,
// so a failure reaches `finished` as the same failure.
Step PurchaseComponents::ThrowMetagameFail(Hub eventHub, Step finished) {
    return [=](const PurchaseComponentResult& input) {
        using localization::Localization;
        eventHub->TriggerDialogPopup(Localization::Get("ErrorConnectionTitle"),
                                     Localization::Get("ErrorConnectionText"),
                                     [finished, input] { Run(finished, input); });
    };
}

// Holds the flow until the sync has answered, so `succeededCallback` runs on a successful answer
// and not merely on a sent request.
Step PurchaseComponents::SyncPiggyBank(Step succeededCallback, Step failCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::NewPiggyBankInteractor().PiggyBankSyncer().Sync([succeededCallback, failCallback](bool success) {
            if (success) return RunSucceeded(succeededCallback);
            Run(failCallback, PurchaseComponentResult::Failed("FailSyncPiggyBank"));
        });
    };
}

Step PurchaseComponents::SetPostPurchaseDiscount(Item items, int quantity, PurchaseProcessor processor, Hub eventHub) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerPostPurchaseDiscountOffer(*items, processor, quantity);
    };
}

// Reports both outcomes to one callback, together with the offer. `finished` is called without a
// check for empty, so it must be set; `SetCollectRewardsSpecialOffer` returns a function of the
// right form.
Step PurchaseComponents::SetBuySpecialOffer(
    std::shared_ptr<SpecialOfferPackBuyable> pack, std::string placement,
    std::function<void(const SpecialOfferData&, const PurchaseComponentResult&)> finished) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::SpecialOfferDependenciesHolder().OfferBuyer().BuySpecialOffer(
            pack->GetSpecialOfferData(),
            [finished](const SpecialOfferData& offer, bool bought) {
                finished(offer, bought ? PurchaseComponentResult{true, std::string()}
                                       : PurchaseComponentResult::Failed("CouldNotBuySpecialOffer"));
            },
            placement);
    };
}

std::function<void(const SpecialOfferData&, const PurchaseComponentResult&)>
PurchaseComponents::SetCollectRewardsSpecialOffer(Hub eventHub, Step finished) {
    return [=](const SpecialOfferData& offer, const PurchaseComponentResult& result) {
        const std::string title = localization::Localization::Get(offer.Layout.TitleId);
        const metagame::IAPItems contents = offer.Contents.ToIapItems();
        // With both flags true the list test never finds the reward empty, so each successful buy
        // opens the window. A failed result does nothing here and does not reach `finished`.
        SetCollectRewards(
            eventHub, [title] { return title; }, [contents] { return contents; }, true, true, finished)(result);
    };
}

Step PurchaseComponents::SetBuyDezivesVault(Step successCallback, Step failCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        // The server breaks the vault before anything local changes. On a refusal neither
        // `BeforeBuyVault` nor the success step runs, so the local buy chained behind it does not
        // start.
        App::DezivesVaultInteractor().SendBreakVaultRequestAndCacheResults([=](bool success) {
            if (!success) return Run(failCallback, PurchaseComponentResult::Failed("CouldNotBreakVault"));
            // The local buy takes the gems next: they open this vault rather than fill it.
            App::DezivesVaultInteractor().BeforeBuyVault();
            RunSucceeded(successCallback);
        });
    };
}

// Asks the server for the deal first and lets the local steps follow on its consent. The deal is
// named by the pack's `UniqueId`.
Step StorePurchaseComponents::SignalBuyViaPackStore(std::shared_ptr<StoreItemPackBuyable> items, Step succeededCallback,
                                                    Step failedCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        PackStoreHandler(App::MetagameCommunication())
            .PurchaseDeal(items->UniqueId(), [=](bool success, const metagame::Reward& reward) {
                if (!success) return Run(failedCallback, PurchaseComponentResult::Failed("FailBuySignalDailyDeals"));
                // The pack's contents become what the server granted, before the next step starts,
                // so steps such as `CheckPackContent` choose by the real reward. The pack is
                // shared: other holders of it see the new contents too.
                items->Contents = FetchResponseToItemPack::GenerateStoreItemFromReward(reward);
                RunSucceeded(succeededCallback);
            });
    };
}

// The same order as `SignalBuyViaPackStore`, for currency bought with gems: the handler is another
// one and the pack goes by its `OfferId`. The failure text is the same in both, so it does not
// tell which request failed.
Step StorePurchaseComponents::SignalBuyViaPackStoreOfCurrenciesNoIap(std::shared_ptr<StoreItemPackBuyable> items,
                                                                     Step succeededCallback, Step failedCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        metagame::StoreHandler(App::MetagameCommunication())
            .PurchaseCurrencyWithGems(
                items->OfferId.value_or(std::string()), [=](bool success, const metagame::Reward& reward) {
                    if (!success)
                        return Run(failedCallback, PurchaseComponentResult::Failed("FailBuySignalDailyDeals"));
                    items->Contents = FetchResponseToItemPack::GenerateStoreItemFromReward(reward);
                    RunSucceeded(succeededCallback);
                });
    };
}

// Opens the box on the server ahead of the local steps. The incoming result is not looked at, so
// the request goes out even after a failed input, and an earlier failure does not stop the flow
// here.
Step StorePurchaseComponents::SetPreBuyPackOfWonders(std::shared_ptr<IBuyable> pack, Step succeededCallback,
                                                     Step failedCallback) {
    return [=](const PurchaseComponentResult&) {
        auto* box = dynamic_cast<mods::StoreModPackData*>(pack.get());
        // Only a mod box can be opened on the server; anything else fails as a box that would not open.
        if (!box) return Run(failedCallback, PurchaseComponentResult::Failed("FailBuySignalPackOfWonders"));
        // The answer can come after the box is gone, so the closure keeps this checkable reference
        // and not the bare `box` pointer.
        const Ref<mods::StoreModPackData> alive = box;
        box->AsyncBuyApply([alive, pack, succeededCallback, failedCallback](bool success) {
            // A box dropped from the content cache while the server answered has nothing left to buy locally.
            if (success && alive) return RunSucceeded(succeededCallback);
            Run(failedCallback, PurchaseComponentResult::Failed("FailBuySignalPackOfWonders"));
        });
    };
}

Step StorePurchaseComponents::SignalBuyViaLootBox(Item items, Step succeededCallback, Step failedCallback) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::ServicesProvider().GetLootBoxService().BuyLootBox(
            items->UniqueId(), [=](const economy::ClaimableHandler::ApplyClaimResponse& answer) {
                if (answer.IsSuccess()) return RunSucceeded(succeededCallback);
                // The failure carries the server's own code, where the other server steps give a
                // fixed text.
                Run(failedCallback, PurchaseComponentResult::Failed(answer.code));
            });
    };
}

}  // namespace karvex::store
