#include "game/store/popups/post_purchase_discount.h"

#include <algorithm>

#include "base/errors.h"
#include "base/fields.h"
#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/label_helpers.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/offers/progressive/progressive_discount.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/order.h"
#include "game/store/packstore/item_to_image_map.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/panel/buy_config.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/store.h"

namespace karvex::store {
namespace {

using localization::Localization;

struct Shared {
    ui::LazyViewReference<PostPurchaseDiscountManager> popup;
    Ref<economy::CollectRewardsPopupPlayer> collectRewards;
};

Global<Shared> shared;

int PriceTierOf(const IBuyable& item) {
    const store::IapId* id = item.IapId();
    return id ? id->ExpectedPriceTier() : 0;
}

void ShowAll(const std::vector<Ref<SceneObject>>& objects, bool shown) {
    for (const Ref<SceneObject>& object : objects) {
        if (object) object->SetActive(shown);
    }
}

bool Contains(const std::string& text, std::string_view word) {
    return text.find(word) != std::string::npos;
}

}  // namespace

KARVEX_COMPONENT(DiscountBadge);
KARVEX_COMPONENT(PostPurchaseDiscountManager);

// The badge

void DiscountBadge::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("discountAmount", _discountAmount);
    fields.Required("discountLabel", _discountLabel);
}

void DiscountBadge::SetDiscountAmount(float discount) {
    _discountAmount = discount;
    if (GetSceneObject().ActiveInHierarchy()) UpdateLabel();
}

void DiscountBadge::UpdateLabel() {
    _discountLabel->SetText(Localization::Format("PercentFormat", _discountAmount));
}

// The popup

Ref<PostPurchaseDiscountManager> PostPurchaseDiscountManager::Instance() {
    const Ref<PostPurchaseDiscountManager> popup = shared->popup.Value();
    if (popup && !popup->_collectRewards) popup->_collectRewards = shared->collectRewards;
    return popup;
}

void PostPurchaseDiscountManager::SetInstance(ui::LazyViewReference<PostPurchaseDiscountManager> popup,
                                              const Ref<economy::CollectRewardsPopupPlayer>& collectRewards) {
    *shared = {std::move(popup), collectRewards};
}

void PostPurchaseDiscountManager::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("purchaseTitleText", _purchaseTitleText);
    fields.Required("productName", _productName);
    fields("productValue", _productValue);
    fields("textInjector", _textInjector);
    fields("productValueTextLocalization", _productValueTextLocalization);
    fields("coins", _coins);
    fields("diamonds", _diamonds);
    fields("battleTokens", _battleTokens);
    fields("texture", _texture);
    fields.Required("popupRoot", _popupRoot);
    fields("discountedProductTemplates", _discountedProductTemplates);
    fields("collectRewards", _collectRewards);
    fields("weakReferenceDiscountBadgeTemplate", _weakReferenceDiscountBadgeTemplate);
    fields("discountBadgeSpot", _discountBadgeSpot);
    fields.Required("itemImageMap", _itemImageMap);
    fields.Required("buyPanel", _buyPanel);
    fields.Method("ConfirmPurchase", &PostPurchaseDiscountManager::ConfirmPurchase);
    fields.Method("CancelPurchase", &PostPurchaseDiscountManager::CancelPurchase);
}

void PostPurchaseDiscountManager::OnCreate() {
    PopupView::OnCreate();
    GetBuyPanel();
    const Ref<SceneObject> badge = _weakReferenceDiscountBadgeTemplate.GetAssetReference<SceneObject>();
    // A popup set up without a badge, or without a place for it, shows the discount in its message alone.
    if (badge && _discountBadgeSpot)
        _discountBadge = Instantiate(badge, _discountBadgeSpot)->GetComponent<DiscountBadge>();
}

void PostPurchaseDiscountManager::OnDestroy() {
    _buyPanel->Updated.UnsubscribeAll(this);
    if (App::IsValid() && _listening) {
        App::Store().ItemBought.UnsubscribeAll(this);
        App::Store().OrderUpdated.UnsubscribeAll(this);
    }
    PopupView::OnDestroy();
}

// The popup's template is made over the shared buy panel template, whose panel stands on that template's own root:
// the panel is therefore a child of the popup, which the template names, rather than a component of the popup's own
// object, and this only subscribes. Show asks again, and the flag keeps a second ask from subscribing twice.
void PostPurchaseDiscountManager::GetBuyPanel() {
    if (_listening) return;
    _listening = true;
    _buyPanel->Updated.Subscribe(this, &PostPurchaseDiscountManager::OnBuyPanelUpdated);
    App::Store().ItemBought.Subscribe(this, &PostPurchaseDiscountManager::OnItemBought);
    App::Store().OrderUpdated.Subscribe(this, &PostPurchaseDiscountManager::OnOrderUpdated);
}

bool PostPurchaseDiscountManager::CanShow() {
    return BuyPanelConfig::Get().PostPurchaseDiscountPopup && !offers::ProgressiveDiscountConfig::Get().NewVersion;
}

bool PostPurchaseDiscountManager::CanShow(PurchaseProcessor context) {
    return CanShow() && offers::FirstIapDoubleConfig::Get().ShouldShowPostPurchaseDiscount &&
           (context != PurchaseProcessor::DailyDeals || PackStoreConfig::Get().ShouldShowPostPurchaseDiscount);
}

StoreItemPackData* PostPurchaseDiscountManager::FindOriginal(IBuyable* original, int timesPurchased) {
    if (!original) return nullptr;
    if (timesPurchased > 0) {
        auto* discount = dynamic_cast<DiscountItemPackData*>(original);
        if (!discount) throw InvalidCastError("A step of the post-purchase discount sells a discount pack");
        return discount->Original().Get();
    }
    // A pack store's card sells the profile's pack of its product.
    auto* pack = dynamic_cast<StoreItemPackData*>(original);
    return pack ? pack : offers::ProgressiveDiscount::PackOfProduct(original->IapId());
}

bool PostPurchaseDiscountManager::CanSetDiscount(const IBuyable& buyable, int timesPurchased) {
    return timesPurchased != 0 || PriceTierOf(buyable) > 1;
}

StoreItemPackData* PostPurchaseDiscountManager::ScheduleCallAfterCollectRewardsPopup(const Ref<IBuyable>& buyable,
                                                                                     int quantity,
                                                                                     const Ref<Image>& texture,
                                                                                     BuyOptions allowedOptions,
                                                                                     int timesPurchased) {
    _buyable = buyable;
    _quantity = quantity;
    _allowedOptions = allowedOptions;
    _timesPurchased = timesPurchased;
    // A card without a picture of its own leaves the popup's.
    if (_texture && texture && texture->GetSprite()) _texture->SetSprite(texture->GetSprite());
    // A second purchase before the presentation ends only replaces what is shown: one subscription serves both.
    if (economy::CollectRewardsPopupPlayer* presenter = Presenter(); presenter && !_scheduled) {
        _scheduled = true;
        presenter->OnDoneDisplayingRewards.Subscribe(this, &PostPurchaseDiscountManager::ShowFromCallback);
    }
    return FindOriginal(buyable.Get(), timesPurchased);
}

economy::CollectRewardsPopupPlayer* PostPurchaseDiscountManager::Presenter() const {
    return _collectRewards.Get();
}

void PostPurchaseDiscountManager::ShowFromCallback() {
    // A wait of DELAY_TIME, which is 0 seconds, ends at the next frame. The popup is hidden until then, so the
    // application runs the wait.
    App::RoutineHelper().StartRoutine([](Ref<PostPurchaseDiscountManager> popup) -> Routine {
        co_await NextFrame();
        if (popup) popup->ShowFromInvoke();
    }(this));
}

void PostPurchaseDiscountManager::ShowFromInvoke() {
    economy::CollectRewardsPopupPlayer* presenter = Presenter();
    // The presenter is the popup factory's own, on an object that stays active: it is still presenting while its
    // popup shows.
    if (presenter && presenter->IsShowingPopup()) return;
    Show(_buyable, _quantity, _allowedOptions, _timesPurchased);
    if (presenter) presenter->OnDoneDisplayingRewards.UnsubscribeAll(this);
    _scheduled = false;
}

void PostPurchaseDiscountManager::Show(const Ref<IBuyable>& buyable, int quantity, BuyOptions allowedOptions,
                                       int timesPurchased) {
    if (!buyable || !CanSetDiscount(*buyable, timesPurchased)) return;
    StoreItemPackData* original = FindOriginal(buyable.Get(), timesPurchased);
    // A card's product that no pack of the profile sells has no contents to offer again.
    if (!original) return;
    WindowView::Show();
    // A popup set up without cheaper products has nothing to offer.
    DiscountItemPackData* discounted = SetDiscountBuyable(*original, timesPurchased);
    if (!discounted) return Dismiss(true);
    UpdateUI(*discounted, *original);
    GetBuyPanel();
    _buyPanel->SetTexture(_texture);
    _buyPanel->Set(Ref<IBuyable>(discounted), quantity, allowedOptions, Alignment{0.5F, 0.5F}, _timesPurchased, true);
    _popupRoot->SetActive(true);
}

void PostPurchaseDiscountManager::SetBuyPanel(const Ref<IBuyable>& discountedBuyable, int quantity,
                                              BuyOptions allowedOptions) {
    _buyPanel->Set(discountedBuyable, quantity, allowedOptions, Alignment{0.5F, 0.5F}, _timesPurchased, true);
}

DiscountItemPackData* PostPurchaseDiscountManager::SetDiscountBuyable(StoreItemPackData& original, int timesPurchased) {
    if (_discountedProductTemplates.empty()) return nullptr;
    const int tier = PriceTierOf(original);
    const bool dear = tier > 5;
    const int step = std::min(timesPurchased + 1, dear ? 9 : 5);
    _timesPurchased = step;
    const float fraction =
        dear ? std::min(static_cast<float>(step) * 0.1F, 0.9F) : std::min(static_cast<float>(step) * 0.2F, 0.8F);
    const float target = 0.1F + (1 - fraction) * static_cast<float>(tier);
    Ref<DiscountItemPackData> chosen = _discountedProductTemplates.back();
    for (const Ref<DiscountItemPackData>& candidate : _discountedProductTemplates) {
        if (candidate && static_cast<float>(PriceTierOf(*candidate)) <= target) {
            chosen = candidate;
            break;
        }
    }
    if (!chosen) return nullptr;
    chosen->SetOriginal(&original);
    return chosen.Get();
}

void PostPurchaseDiscountManager::UpdateUI(const DiscountItemPackData& discountedBuyable,
                                           const StoreItemPackData& original) {
    const std::string amount = GetAmountToDisplay(original);
    DisplayAmount(amount);
    _productName->SetText(original.Title());
    // The picture of the pack as the store's image map holds it by the pack's id; a pack it has none for shows none,
    // rather than the picture of the card it was bought from.
    if (_texture && !_itemImageMap->InitImage(original, *_texture, "")) _texture->SetTexture({});
    // A later step of a product without a price tier would divide by zero.
    const int fullTier = std::max(PriceTierOf(original), 1);
    const int percent = (100 - (PriceTierOf(discountedBuyable) * 100 / fullTier)) / 10 * 10;
    if (_textInjector) {
        _textInjector->SetTranslationArgs({amount, percent});
        _textInjector->UpdateLabels();
        _textInjector->GetSceneObject().SetActive(true);
    }
    // The badge's format takes whole percents, as its own default of 50 does, so it gets the percent itself: the
    // fraction would read "0.2%" for 20 % off.
    if (_discountBadge) _discountBadge->SetDiscountAmount(static_cast<float>(percent));

    const std::string& name = original.Name();
    if (Contains(name, "soft") || Contains(name, "Soft")) {
        _currencyType = CurrencyType::SoftCurrency;
        _currencyAmount = original.TotalRewards().softCurrency;
    } else if (Contains(name, "hard") || Contains(name, "Hard")) {
        _currencyType = CurrencyType::HardCurrency;
        _currencyAmount = original.TotalHardCurrency();
    } else {
        _currencyType = CurrencyType::PVPCurrency;
        _currencyAmount = original.TotalPvpCurrency();
    }
    ShowAll(_coins, _currencyType == CurrencyType::SoftCurrency);
    ShowAll(_diamonds, _currencyType == CurrencyType::HardCurrency);
    ShowAll(_battleTokens, _currencyType == CurrencyType::PVPCurrency);
}

std::string PostPurchaseDiscountManager::GetAmountToDisplay(const StoreItemPackData& data) const {
    const std::vector<PackItem> items = data.Items();
    if (items.empty()) return {};  // a pack without contents has no amount to show
    std::int64_t amount = items.front().Amount();
    if (items.front().Item().Get() == &App::User().HardCurrencyData())
        amount = App::UiHardCurrencyMultiplier().GetDisplayValue(amount);
    return Localization::Format(_productValueTextLocalization, _bigNumberFormatter.Format(amount));
}

void PostPurchaseDiscountManager::DisplayAmount(const std::string& amount) {
    for (const Ref<Label>& label : _productValue) {
        if (label) label->SetText(amount);
    }
}

void PostPurchaseDiscountManager::ConfirmPurchase() {
    _buyPanel->BuyIap();
    Dismiss();
}

void PostPurchaseDiscountManager::CancelPurchase() {
    _buyPanel->CreatePostCancelPopup({}, {});
    Dismiss();
}

void PostPurchaseDiscountManager::OnBuyPanelUpdated() {
    if (_buyPanel->AllowedOptions() == BuyOptions::None) Dismiss();
}

void PostPurchaseDiscountManager::OnItemBought(IBuyable& item, int, Currency) {
    if (_buyPanel->Item().Get() != &item) return;
    // Also once the popup has gone: its closing question may still sell the discounted product. A popup that was never
    // registered by the menus has no reward presenter to play it.
    if (_collectRewards) _collectRewards->PlayCurrencyAnimation(_currencyAmount, _currencyType, 2.5F);
    Dismiss();
}

void PostPurchaseDiscountManager::OnOrderUpdated(Order& order, bool delivered) {
    if (delivered && order.Item().Get() == _buyPanel->Item().Get()) Dismiss();
}

}  // namespace karvex::store
