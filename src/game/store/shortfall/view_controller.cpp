#include "game/store/shortfall/view_controller.h"
#include "game/store/popups/post_purchase_discount.h"

#include "base/guard.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/iap/iap.h"
#include "game/store/items/pack_tables.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/store.h"

namespace karvex::store::shortfall {
namespace {

struct Slot {
    PackType packType;
    float scale;
};

std::vector<Slot> SlotsFor(std::size_t optionCount) {
    if (optionCount == 1) return {{PackType::Center, 1}};
    if (optionCount == 2) return {{PackType::Left, 0.9F}, {PackType::Center, 0.9F}};
    return {{PackType::Left, 0.8F}, {PackType::Center, 1}, {PackType::Right, 0.8F}};
}

/// Empty when the player needs no telling.
std::string_view MessageKeyFor(IapBuyResult failure) {
    switch (failure) {
        case IapBuyResult::NotAvailable: return "DialogIapNotAvailable";
        case IapBuyResult::MetagameIsOffline: return "DialogIapOffline";
        case IapBuyResult::AwaitingCredit: return "DialogIapAwaitingCredit";
        case IapBuyResult::Failed: return "DialogIapFailed";
        default: return {};
    }
}

}  // namespace

ViewController::ViewController(ui::PopupFactory& popups) : _popups(&popups) {
    App::Store().NotEnoughCurrency.Subscribe(this, &ViewController::ShowNotEnoughCurrencyPopup);
}

void ViewController::ShowNotEnoughCurrencyPopup(const ShowNotEnoughCurrencyInfo& info) {
    // With no offers to show at all, the purchase that asked ends there.
    const Step noOffers = info.CurrencyNotBought;
    FetchOptions(RemotePolicy(), info, Guard(this, [this, info, noOffers] {
                     FetchOptions(LegacyPolicy(), info, noOffers ? noOffers : [] {});
                 }));
}

void ViewController::FetchOptions(const IPolicy& policy, const ShowNotEnoughCurrencyInfo& info, Step failure) {
    const CurrencyType currencyType = CurrencyConverter::ParseCurrencyType(info.Currency);
    const auto onAnswer = [=, this,
                           policyId = policy.GetPolicyId()](const std::optional<FetchOptionsPayload>& payload) {
        payload ? DisplayOptions(info, *payload, policyId) : failure();
    };
    policy.FetchOptions({currencyType, CurrencyConverter::GetCurrencyDeficit(currencyType, info.AmountNeeded)},
                        Guard(this, onAnswer));
}

void ViewController::DisplayOptions(const ShowNotEnoughCurrencyInfo& info, const FetchOptionsPayload& payload,
                                    std::string_view policyId) {
    const StoreItemPackTable& table = ItemPackStorage::GetItemPackTable(payload.CurrencyType);
    std::array<NotEnoughCurrencyPopup::PanelInfo, 3> panels;
    AnalyticsClient::Offers offers{};
    auto option = payload.Options.begin();
    for (const Slot& slot : SlotsFor(payload.Options.size())) {
        const auto place = static_cast<std::size_t>(slot.packType);
        panels[place] = CreatePanel(slot.packType, payload, *option, slot.scale, info.CurrencyBought);
        offers[place] = table.GetStoreItemPackData(option->PackDataUId).Get();
        ++option;
    }
    // Offers shown in place of others leave those.
    LeaveWithoutCurrency();
    _currencyNotBought = info.CurrencyNotBought;
    Popup().Show(info.Currency, panels[1], panels[0], panels[2]);
    // The left slot is place 0, the centre 1 and the right 2.
    const auto packIn = [&](std::size_t place) { return dynamic_cast<const StoreItemPackData*>(offers[place]); };
    if (const StoreItemPackData* pack = packIn(0); pack && panels[0]) {
        Popup().SchedulleLeftOffer(*pack, *panels[0], info.Trigged);
    }
    if (const StoreItemPackData* pack = packIn(1); pack && panels[1]) {
        Popup().SchedulleCenterOffer(*pack, *panels[1], info.Trigged);
    }
    if (const StoreItemPackData* pack = packIn(2); pack && panels[2]) {
        Popup().SchedulleRightOffer(*pack, *panels[2], info.Trigged);
    }

    if (!offers[0]) offers[0] = offers[1];  // the reports count a single pack as the left one too
    for (const IBuyable* offer : offers) {
        if (offer) analytics::PurchaseAnalytics::IapImpression(offer->IapId(), offer, 1, {});
    }
    _analyticsClient.Open(offers, info, payload, policyId);
}

OptionPanel::Info ViewController::CreatePanel(PackType packType, const FetchOptionsPayload& payload,
                                              const Option& option, float scale, const Step& buyCallback) {
    const StoreItemPackTable& table = ItemPackStorage::GetItemPackTable(payload.CurrencyType);
    const Ref<StoreItemPackData> pack = table.GetStoreItemPackData(option.PackDataUId);
    const PurchaseProcessor processor = payload.PurchaseProcessor;
    return {
        .Title = option.Title,
        .Amount = CurrencyConverter::GetCurrencyDisplayAmount(payload.CurrencyType, option.CurrencyAmount),
        .PreviousAmount =
            CurrencyConverter::GetCurrencyDisplayAmount(payload.CurrencyType, option.PreviousCurrencyAmount),
        .CurrencyIcon = table.CurrencyIconSprite(),
        .CurrencyTexture = option.Texture,
        .Price = option.PriceLabel,
        .Scale = scale,
        .ClickedAction = Guard(this, [=, this] { BuyOption(packType, *pack, processor, buyCallback); }),
    };
}

void ViewController::BuyOption(PackType packType, StoreItemPackData& pack, PurchaseProcessor processor,
                               const Step& buyCallback) {
    if (App::Store().IsBusy()) return;
    _analyticsClient.Buy(packType);
    const Ref<StoreItemPackData> sold = &pack;
    const auto onAnswer = [this, title = pack.Title(), buyCallback, sold, processor](IapBuyResult result,
                                                                                     const IapReward& reward) {
        if (!_popups) return;
        result == IapBuyResult::Succeeded ? HandlePurchaseSuccess(title, reward, buyCallback, sold, processor)
                                          : HandlePurchaseFailure(result);
    };
    const Ref<StoreItemPackData> bought = &pack;
    const auto buy = Guard(this, [bought, processor, onAnswer](std::function<void(BuyResult)> result) {
        if (!bought) return;
        App::Store().Iap().Buy(
            *bought, 1, processor, {}, {}, [onAnswer, result](IapBuyResult answer, const IapReward& reward) {
                onAnswer(answer, reward);
                if (result) result(answer == IapBuyResult::Succeeded ? BuyResult::Succeeded : BuyResult::FailedIap);
            });
    });
    if (_popups && SubscriptionBundlePopup::CanShowOffer(&pack)) {
        return _popups->GetPreloaded<SubscriptionBundlePopup>()->ShowPopup(processor, pack, {}, buy, -1, "");
    }
    buy(std::function<void(BuyResult)>());
}

void ViewController::HandlePurchaseSuccess(const std::string& title, const IapReward& reward, const Step& buyCallback,
                                           const Ref<StoreItemPackData>& pack, PurchaseProcessor processor) {
    const Step afterPresentation = Guard(this, [this, buyCallback, pack, processor] {
        _currencyNotBought = nullptr;
        if (_popup) _popup->Dismiss();
        if (buyCallback) buyCallback();
        _analyticsClient.Succeed();
        const Ref<PostPurchaseDiscountManager> discount = PostPurchaseDiscountManager::Instance();
        if (pack && discount && PostPurchaseDiscountManager::CanShow(processor))
            discount->Show(Ref<IBuyable>(pack.Get()), 1, BuyOptions::Iap, 0);
    });
    _popups->GetPreloaded<BuyThanks>()->ShowReward(title, "", afterPresentation, std::nullopt, reward);
}

void ViewController::HandlePurchaseFailure(IapBuyResult result) {
    _analyticsClient.Failed();
    const std::string messageKey(MessageKeyFor(result));
    if (!messageKey.empty()) _popups->GetPreloaded<menus::DialogPopup>()->SetInfo(messageKey, true).Show();
}

NotEnoughCurrencyPopup& ViewController::Popup() {
    if (!_popup) {
        _popup = _popups->Get<NotEnoughCurrencyPopup>();
        _popup->CloseButtonClicked.Subscribe(this, [this] { _analyticsClient.Closed(); });
        _popup->Dismissed.Subscribe(this, [this](ui::WindowView&) { LeaveWithoutCurrency(); });
    }
    return *_popup;
}

void ViewController::LeaveWithoutCurrency() {
    if (const Step notBought = std::exchange(_currencyNotBought, nullptr)) notBought();
}

}  // namespace karvex::store::shortfall
