#include "game/store/packstore/purchase/purchase_components.h"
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

void Run(const Step& step, const PurchaseComponentResult& result) {
    if (step) step(result);
}

void RunSucceeded(const Step& step) {
    Run(step, PurchaseComponentResult::Succeeded());
}

BuyOptions OptionFor(Currency currency) {
    switch (currency) {
        case Currency::Soft: return BuyOptions::Soft;
        case Currency::Hard: return BuyOptions::Hard;
        case Currency::PVP: return BuyOptions::Pvp;
        default: return BuyOptions::Iap;
    }
}

BuyCallback Mapped(Step succeeded, Step failed) {
    return [succeeded = std::move(succeeded), failed = std::move(failed)](BuyResult result) {
        if (result == BuyResult::Succeeded || result == BuyResult::SucceededDeliveryPending) {
            RunSucceeded(succeeded);
        } else {
            Run(failed, PurchaseComponentResult::Failed(std::string(EnumName(result))));
        }
    };
}

std::vector<metagame::ItemAmount> ToAmounts(const std::vector<metagame::ItemAmount>& items) {
    return items;
}

}  // namespace

Step PurchaseComponents::SetMany(std::vector<Step> steps) {
    return [steps = std::move(steps)](const PurchaseComponentResult& result) {
        for (const Step& step : steps) Run(step, result);
    };
}

Step PurchaseComponents::SetCheckCanBuy(Item items, int quantity, Currency currencyType, Step succeeded,
                                        Step notEnoughCurrency) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        const BuyResult result = App::Store().CanBuy(items.get(), currencyType, quantity);
        RunSucceeded(result == BuyResult::FailedNotEnoughCurrency ? notEnoughCurrency : succeeded);
    };
}

Step PurchaseComponents::SetNotEnoughCurrency(Item items, Currency currencyType, Hub eventHub, Step succeeded) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        eventHub->TriggerNotEnoughCurrency(*items, currencyType, [succeeded] { RunSucceeded(succeeded); });
    };
}

Step PurchaseComponents::SetBuyConfirmation(Item items, int quantity, Currency currencyType, Hub eventHub,
                                            Step succeeded, Step failed) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        eventHub->TriggerBuyConfirmation(*items, quantity, OptionFor(currencyType), [=](bool confirmed) {
            if (confirmed) {
                RunSucceeded(succeeded);
            } else {
                Run(failed, PurchaseComponentResult::Failed("CancelInBuyConfirmation"));
            }
        });
    };
}

Step PurchaseComponents::SetSimpleBuy(Item items, int quantity, Currency currencyType, Step succeeded, Step failed,
                                      bool useDefaultItemPurchasedAnalytics) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::Store().SimpleBuy(*items, Mapped(succeeded, failed), currencyType, quantity,
                               useDefaultItemPurchasedAnalytics);
    };
}

Step PurchaseComponents::SetStoreBuy(Item items, int quantity, Currency currencyType, Step succeeded, Step failed) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::Store().Buy(items.get(), Mapped(succeeded, failed), currencyType, quantity);
    };
}

Step PurchaseComponents::SetBuyWithContext(Item items, PurchaseProcessor processor, RewardStep succeeded, Step failed,
                                           std::string offerId, std::string placement) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::Store().Iap().Buy(*items, 1, processor, offerId, placement,
                               [items, succeeded, failed](IapBuyResult result, const IapReward& reward) {
                                   if (result == IapBuyResult::Succeeded) {
                                       if (succeeded) succeeded(reward, PurchaseComponentResult::Succeeded());
                                   } else {
                                       Run(failed, PurchaseComponentResult::Failed(std::string(EnumName(result))));
                                   }
                               });
    };
}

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
        SetCollectRewards(
            eventHub, [title] { return title; }, [granted] { return granted; }, true,
            !granted.genericCurrencies.empty(), action)(input);
    };
}

Step PurchaseComponents::SetCollectRewards(Hub eventHub, std::function<std::string()> title,
                                           std::function<metagame::IAPItems()> rewards, bool passWeaponsAndGears,
                                           bool passGenericCurrencies, Step action) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        const metagame::IAPItems items = rewards();
        const bool nothing = !passWeaponsAndGears && items.gold == 0 && items.gems == 0 && items.tokens == 0 &&
                             !passGenericCurrencies && items.specialBullets.empty() && items.lootBoxes.empty();
        const bool nothingGranted = items.gold == 0 && items.gems == 0 && items.tokens == 0 && items.weapons.empty() &&
                                    items.gears.empty() && items.genericCurrencies.empty() &&
                                    items.specialBullets.empty() && items.lootBoxes.empty();
        if (nothing || nothingGranted) return RunSucceeded(action);
        eventHub->TriggerCollectRewards(title(), passWeaponsAndGears ? &items.weapons : nullptr,
                                        passWeaponsAndGears ? &items.gears : nullptr, ToAmounts(items.temporaryBoosts),
                                        items.gold, items.gems, items.tokens,
                                        passGenericCurrencies ? &items.genericCurrencies : nullptr,
                                        items.specialBullets, [action] { RunSucceeded(action); });
    };
}

Step PurchaseComponents::SetBuyThanks(Item items, Hub eventHub, Step succeeded) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerBuyThanks(*items, [succeeded] { RunSucceeded(succeeded); });
    };
}

Step PurchaseComponents::SetBuyWeaponThanks(Item items, Hub eventHub, Step succeeded) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerBuyWeaponThanks(*items, [succeeded] { RunSucceeded(succeeded); });
    };
}

Step PurchaseComponents::SetBuyGearThanks(Item items, Hub eventHub, Step succeeded) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerBuyGearThanks(*items, [succeeded] { RunSucceeded(succeeded); });
    };
}

Step PurchaseComponents::SetBuyTemporaryBoostThanks(Item items, Hub eventHub, Step succeeded) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerBuyTemporaryBoostThanks(*items, [succeeded] { RunSucceeded(succeeded); });
    };
}

Step PurchaseComponents::SetBuyModsThanks(Item items, Hub eventHub, Step finished) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerBuyModsThanks(*items, [finished] { RunSucceeded(finished); });
    };
}

Step PurchaseComponents::SetPreBuyPackOfWonders(std::shared_ptr<IBuyable> pack, Step succeeded, Step failed) {
    return [=](const PurchaseComponentResult&) {
        auto* box = dynamic_cast<mods::StoreModPackData*>(pack.get());
        if (!box) return Run(failed, PurchaseComponentResult::Failed("FailBuySignalPackOfWonders"));
        const Ref<mods::StoreModPackData> alive = box;
        box->AsyncBuyApply([alive, pack, succeeded, failed](bool success) {
            if (success && alive) return RunSucceeded(succeeded);
            Run(failed, PurchaseComponentResult::Failed("FailBuySignalPackOfWonders"));
        });
    };
}

Step PurchaseComponents::SetCheckPackContent(Item items, Step hasWeapon, Step hasGear, Step hasMods) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        if (const auto* box = dynamic_cast<const mods::StoreModPackData*>(items.get())) {
            return RunSucceeded(box->GotWeapon() ? hasWeapon : hasMods);
        }
        const auto* pack = dynamic_cast<const StoreItemPackBuyable*>(items.get());
        if (!pack || !pack->Contents) return;
        if (!pack->Contents->Weapons().empty()) return RunSucceeded(hasWeapon);
        if (!pack->Contents->Gears().empty()) return RunSucceeded(hasGear);
        if (!pack->Contents->Mods().empty()) return RunSucceeded(hasMods);
    };
}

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

Step PurchaseComponents::SetFinishSubscriptionBundle(Hub eventHub) {
    return [=](const PurchaseComponentResult& input) {
        eventHub->TriggerFinishSubscriptionBundle(input.Success ? BuyResult::Succeeded : BuyResult::FailedIap);
    };
}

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

Step PurchaseComponents::ThrowMetagameFail(Hub eventHub, Step finished) {
    return [=](const PurchaseComponentResult& input) {
        using localization::Localization;
        eventHub->TriggerDialogPopup(Localization::Get("ErrorConnectionTitle"),
                                     Localization::Get("ErrorConnectionText"),
                                     [finished, input] { Run(finished, input); });
    };
}

Step PurchaseComponents::SetSyncPiggyBank(Step succeeded, Step failed) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::NewPiggyBankInteractor().Syncer().Sync([succeeded, failed](bool success) {
            if (success) return RunSucceeded(succeeded);
            Run(failed, PurchaseComponentResult::Failed("FailSyncPiggyBank"));
        });
    };
}

Step PurchaseComponents::SetPostPurchaseDiscount(Item items, int quantity, PurchaseProcessor processor, Hub eventHub) {
    return [=](const PurchaseComponentResult& input) {
        if (input.Success) eventHub->TriggerPostPurchaseDiscountOffer(*items, processor, quantity);
    };
}

Step PurchaseComponents::SignalBuyViaPackStore(std::shared_ptr<StoreItemPackBuyable> items, Step succeeded,
                                               Step failed) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        PackStoreHandler(App::MetagameCommunication())
            .PurchaseDeal(items->UniqueId(), [=](bool success, const metagame::Reward& reward) {
                if (!success) return Run(failed, PurchaseComponentResult::Failed("FailBuySignalDailyDeals"));
                items->Contents = FetchResponseToItemPack::GenerateStoreItemFromReward(reward);
                RunSucceeded(succeeded);
            });
    };
}

Step PurchaseComponents::SignalBuyViaPackStoreOfCurrenciesNoIap(std::shared_ptr<StoreItemPackBuyable> items,
                                                                Step succeeded, Step failed) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        metagame::StoreHandler(App::MetagameCommunication())
            .PurchaseCurrencyWithGems(
                items->OfferId.value_or(std::string()), [=](bool success, const metagame::Reward& reward) {
                    if (!success) return Run(failed, PurchaseComponentResult::Failed("FailBuySignalDailyDeals"));
                    items->Contents = FetchResponseToItemPack::GenerateStoreItemFromReward(reward);
                    RunSucceeded(succeeded);
                });
    };
}

Step PurchaseComponents::SetBuySpecialOffer(
    std::shared_ptr<SpecialOfferPackBuyable> pack, std::string placement,
    std::function<void(const SpecialOfferData&, const PurchaseComponentResult&)> finished) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::SpecialOfferDependenciesHolder().OfferBuyer().BuySpecialOffer(
            pack->GetSpecialOfferData(),
            [finished](const SpecialOfferData& offer, bool bought) {
                if (!finished) return;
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
        const metagame::IAPItems contents = offer.Contents;
        SetCollectRewards(
            eventHub, [title] { return title; }, [contents] { return contents; }, true, true, finished)(result);
    };
}

Step PurchaseComponents::SetBuyDezivesVault(Step succeeded, Step failed) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::DezivesVaultInteractor().SendBreakVaultRequestAndCacheResults([=](bool success) {
            if (!success) return Run(failed, PurchaseComponentResult::Failed("CouldNotBreakVault"));
            // The local buy takes the gems next: they open this vault rather than fill it.
            App::DezivesVaultInteractor().BeforeBuyVault();
            RunSucceeded(succeeded);
        });
    };
}

Step PurchaseComponents::SignalBuyViaLootBox(Item items, Step succeeded, Step failed) {
    return [=](const PurchaseComponentResult& input) {
        if (!input.Success) return;
        App::ServicesProvider().GetLootBoxService().BuyLootBox(
            items->UniqueId(), [=](const economy::ClaimableHandler::ApplyClaimResponse& answer) {
                if (answer.IsSuccess()) return RunSucceeded(succeeded);
                Run(failed, PurchaseComponentResult::Failed(answer.code));
            });
    };
}

}  // namespace karvex::store
