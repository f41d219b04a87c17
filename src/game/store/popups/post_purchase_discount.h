#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"
#include "game/store/panel/buy_options.h"

namespace karvex {
class Image;
class Label;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class SplitTranslationIntoLabels;
}

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::store {

class BuyPanel;
class DiscountItemPackData;
class IBuyable;
class ItemToImageMap;
class Order;
class StoreItemPackData;

/// A percentage on a card: "PercentFormat" with the amount.
class DiscountBadge : public Component {
public:
    void Describe(Fields& fields) override;

    void SetDiscountAmount(float discount);
    void UpdateLabel();

protected:
    void OnEnable() override { UpdateLabel(); }

private:
    float _discountAmount = 50;
    Ref<Label> _discountLabel;
};

/// After a real-money currency pack, the same pack again for less: each purchase from it offers a deeper step, and
/// closing it asks once more. It talks to no server: the cheaper products are fixed, and the step travels with the
/// popup's buy panel.
class PostPurchaseDiscountManager : public ui::PopupView {
public:
    static constexpr float DELAY_TIME = 0.0F;

    /// The menus' one popup, made at its first use; null outside the menus. The menus' root registers it through
    /// `SetInstance` when it is built: the popup is made by the popup factory, and a component of a scene's cannot
    /// refer to an object that is made outside its own file, so no component of the scene's can set it.
    static Ref<PostPurchaseDiscountManager> Instance();
    static void SetInstance(ui::LazyViewReference<PostPurchaseDiscountManager> popup,
                            const Ref<economy::CollectRewardsPopupPlayer>& collectRewards);

    void Describe(Fields& fields) override;

    static bool CanShow();
    static bool CanShow(PurchaseProcessor context);
    void Show(const Ref<IBuyable>& buyable, int quantity, BuyOptions allowedOptions, int timesPurchased);
    /// Shows the offer once the rewards of the purchase have been presented; answers the full-price pack, whole rather
    /// than as its title alone, as the thanks that follow present the pack's contents.
    StoreItemPackData* ScheduleCallAfterCollectRewardsPopup(const Ref<IBuyable>& buyable, int quantity,
                                                            const Ref<Image>& texture, BuyOptions allowedOptions,
                                                            int timesPurchased);
    /// With a step above 0 the item must be a discount pack, which sells its original.
    static StoreItemPackData* FindOriginal(IBuyable* original, int timesPurchased);
    static bool CanSetDiscount(const IBuyable& buyable, int timesPurchased);
    DiscountItemPackData* SetDiscountBuyable(StoreItemPackData& original, int timesPurchased);
    void UpdateUI(const DiscountItemPackData& discountedBuyable, const StoreItemPackData& original);
    std::string GetAmountToDisplay(const StoreItemPackData& data) const;
    void DisplayAmount(const std::string& amount);
    void SetBuyPanel(const Ref<IBuyable>& discountedBuyable, int quantity, BuyOptions allowedOptions);

    void ConfirmPurchase();
    void CancelPurchase();
    void ShowFromCallback();
    void ShowFromInvoke();

    /// The step of the offer shown and the panel that sells it: the popup's own labels show neither plainly.
    int TimesPurchased() const { return _timesPurchased; }
    const Ref<BuyPanel>& Panel() const { return _buyPanel; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void GetBuyPanel();
    void OnBuyPanelUpdated();
    void OnItemBought(IBuyable& item, int quantity, Currency currency);
    void OnOrderUpdated(Order& order, bool delivered);
    economy::CollectRewardsPopupPlayer* Presenter() const;

    std::string _purchaseTitleText;
    Ref<Label> _productName;
    std::vector<Ref<Label>> _productValue;
    Ref<ui::SplitTranslationIntoLabels> _textInjector;
    std::string _productValueTextLocalization = "PostPurchaseDiscountAmount";
    std::vector<Ref<SceneObject>> _coins;
    std::vector<Ref<SceneObject>> _diamonds;
    std::vector<Ref<SceneObject>> _battleTokens;
    Ref<Image> _texture;
    Ref<SceneObject> _popupRoot;
    std::vector<Ref<DiscountItemPackData>> _discountedProductTemplates;
    Ref<economy::CollectRewardsPopupPlayer> _collectRewards;
    core::WeakReferenceObject _weakReferenceDiscountBadgeTemplate;
    Ref<Transform> _discountBadgeSpot;
    Ref<ItemToImageMap> _itemImageMap;

    Ref<IBuyable> _buyable;
    int _quantity = 1;
    CurrencyType _currencyType = CurrencyType::None;
    std::int64_t _currencyAmount = 0;
    /// Made from the badge template under its spot when the popup is created.
    Ref<DiscountBadge> _discountBadge;
    BuyOptions _allowedOptions = BuyOptions::Iap;
    core::BigNumberFormatter _bigNumberFormatter;
    Ref<BuyPanel> _buyPanel;
    int _timesPurchased = 0;
    bool _listening = false;
    bool _scheduled = false;
};

}  // namespace karvex::store
