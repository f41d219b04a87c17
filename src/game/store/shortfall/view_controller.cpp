#include "game/store/shortfall/view_controller.h"

#include <array>

#include "base/guard.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/items/pack_tables.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/shortfall/policies.h"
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

/// A payment that went through but is still to be credited: told to the player, for the flow treats it as a failure
/// and the offers stay open. Said nothing, it would look as though the payment had been lost and invite paying again.
bool IsPaidNotCredited(IapBuyResult failure) {
    return failure == IapBuyResult::AwaitingCredit;
}

}  // namespace

ViewController::ViewController(ui::LazyViewReference<NotEnoughCurrencyPopup> popup,
                               const Ref<SubscriptionBundlePopup>& subscriptionBundlePopup,
                               const Ref<economy::CollectRewardsPopupPlayer>& collectRewardsPopupPlayer,
                               const Ref<menus::DialogPopup>& dialog)
    : ViewController(std::move(popup), dialog, std::make_unique<remote::PolicyFactory>(), nullptr,
                     std::make_unique<BuyAdapter>(subscriptionBundlePopup, collectRewardsPopupPlayer)) {}

ViewController::ViewController(ui::LazyViewReference<NotEnoughCurrencyPopup> popup,
                               const Ref<menus::DialogPopup>& dialog, std::unique_ptr<IPolicyFactory> policyFactory,
                               std::unique_ptr<IPolicyFactory> fallbackPolicyFactory,
                               std::unique_ptr<IBuyAdapter> buyAdapter)
    : _popup(std::move(popup)),
      _dialog(dialog),
      _dal(std::make_unique<legacy::Dal>()),
      _policyFactory(std::move(policyFactory)),
      _fallbackPolicyFactory(fallbackPolicyFactory ? std::move(fallbackPolicyFactory)
                                                   : std::make_unique<legacy::PolicyFactory>(*_dal)),
      _buyAdapter(std::move(buyAdapter)) {
    OnFetchOptions.Subscribe(this, &ViewController::DisplayOptions);
    App::Store().NotEnoughCurrency.Subscribe(this, &ViewController::ShowNotEnoughCurrencyPopup);
}

ViewController::~ViewController() {
    Dispose();
}

void ViewController::Dispose() {
    if (App::IsValid()) App::Store().NotEnoughCurrency.Unsubscribe(this, &ViewController::ShowNotEnoughCurrencyPopup);
    OnFetchOptions.Unsubscribe(this, &ViewController::DisplayOptions);
}

void ViewController::ShowNotEnoughCurrencyPopup(const ShowNotEnoughCurrencyInfo& info) {
    const CurrencyType currencyType = CurrencyConverter::ParseCurrencyType(info.Currency);
    const PolicyInfo policyInfo{currencyType, CurrencyConverter::GetCurrencyDeficit(currencyType, info.AmountNeeded)};
    FetchOptions(*_policyFactory, policyInfo, info, Guard(this, [this, policyInfo, info] {
        FetchOptions(*_fallbackPolicyFactory, policyInfo, info, {});
    }));
}

void ViewController::FetchOptions(IPolicyFactory& factory, const PolicyInfo& policyInfo,
                                  const ShowNotEnoughCurrencyInfo& info, Step failure) {
    const std::shared_ptr<IPolicy> policy = factory.BuildPolicy(policyInfo);
    const auto cache = std::make_shared<OptionsCache>(policy);
    cache->FetchOptions(
        Guard(this, [this, info, policyId = policy->GetPolicyId()](
                        const FetchOptionsPayload& payload) { OnFetchOptions(info, payload, policyId); }),
        std::move(failure));
}

void ViewController::DisplayOptions(const ShowNotEnoughCurrencyInfo& info, const FetchOptionsPayload& payload,
                                    const std::string& policyId) {
    // The popup drops this at its dismissal, whichever way it goes: each showing hears its own closing once.
    Popup().CloseButtonClicked.Subscribe(this, [this] {
        _analyticsClient.Closed();
        Popup().Dismiss(false);
    });
    const StoreItemPackTable& table = ItemPackStorage::GetItemPackTable(payload.CurrencyType);
    std::array<NotEnoughCurrencyPopup::PanelInfo, 3> panels;
    std::array<Ref<const StoreItemPackData>, 3> offers;
    auto option = payload.Options.begin();
    for (const Slot& slot : SlotsFor(payload.Options.size())) {
        const auto place = static_cast<std::size_t>(slot.packType);
        panels[place] = CreatePanel(slot.packType, payload.CurrencyType, table.CurrencyIconSprite(), *option,
                                    payload.PurchaseProcessor, slot.scale, info.CurrencyBought);
        offers[place] = table.GetStoreItemPackData(option->PackDataUId);
        ++option;
    }
    Popup().Show(info, panels[1], panels[0], panels[2]);
    // The left slot is place 0, the centre 1 and the right 2.
    if (offers[0] && panels[0]) Popup().SchedulleLeftOffer(*offers[0], *panels[0], info.Trigged);
    if (offers[1] && panels[1]) Popup().SchedulleCenterOffer(*offers[1], *panels[1], info.Trigged);
    if (offers[2] && panels[2]) Popup().SchedulleRightOffer(*offers[2], *panels[2], info.Trigged);

    if (payload.Options.size() == 1) offers[0] = offers[1];  // the reports count a single pack as the left one too
    for (const Ref<const StoreItemPackData>& offer : offers) {
        if (offer) analytics::PurchaseAnalytics::IapImpression(offer->IapId(), offer.Get(), 1, {});
    }
    _analyticsClient.Open(offers[0], offers[1], offers[2], info.Currency, info.AmountNeeded, false,
                          std::string(EnumName(payload.PurchaseProcessor)), policyId, payload.BestOfferOption);
}

OptionPanel::Info ViewController::CreatePanel(PackType packType, CurrencyType currencyType, const Sprite& sprite,
                                              const Option& option, PurchaseProcessor purchaseProcessor, float scale,
                                              const Step& buyCallback) {
    return {
        .Title = option.Title,
        .Amount = CurrencyConverter::GetCurrencyDisplayAmount(currencyType, option.CurrencyAmount),
        .PreviousAmount = CurrencyConverter::GetCurrencyDisplayAmount(currencyType, option.PreviousCurrencyAmount),
        .CurrencyIcon = sprite,
        .CurrencyTexture = option.Texture,
        .Price = option.PriceLabel,
        .Scale = scale,
        .ClickedAction =
            Guard(this, [=, this] { BuyOption(packType, currencyType, option, purchaseProcessor, buyCallback); }),
    };
}

void ViewController::BuyOption(PackType packType, CurrencyType currencyType, const Option& option,
                               PurchaseProcessor purchaseProcessor, const Step& buyCallback) {
    // The buy is reported before the purchase starts: a purchase refused at once (offline, no store) reports its
    // failure at once, and that report names the pack of this buy, not the one bought before it.
    _analyticsClient.Buy(packType);
    _buyAdapter->Buy(currencyType, option, purchaseProcessor,
                     Guard(this, [this, buyCallback] { HandlePurchaseSuccess(buyCallback); }),
                     Guard(this, [this](IapBuyResult result) { HandlePurchaseFailure(result); }));
}

void ViewController::HandlePurchaseSuccess(const Step& callback) {
    // The purchase starts from the popup's own options, so the popup was made by then; the success comes only after
    // the rewards have been shown, and the popup may have gone with its scene meanwhile.
    if (const Ref<NotEnoughCurrencyPopup> popup = _popup.Initialized() ? _popup.Value() : nullptr) popup->Dismiss();
    if (callback) callback();
    _analyticsClient.Succeed();
}

void ViewController::HandlePurchaseFailure(IapBuyResult result) {
    _analyticsClient.Failed();
    // The popup stays open.
    if (IsPaidNotCredited(result) && _dialog) _dialog->SetInfo("DialogIapAwaitingCredit", true).Show();
}

NotEnoughCurrencyPopup& ViewController::Popup() {
    return *_popup.Value();
}

}  // namespace karvex::store::shortfall
