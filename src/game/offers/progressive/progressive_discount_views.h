#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/offers/progressive/progressive_discount.h"
#include "game/store/currency.h"
#include "game/store/store.h"

namespace karvex {
class ClipPlayer;
class Image;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::store {
class ItemToImageMap;
}

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::ui {
class ProgressBarFill;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::store {
struct ShowNotEnoughCurrencyInfo;
enum class CardType;
enum class Category;
}  // namespace karvex::store

namespace karvex::postpurchase::view {

/// One rung on the ladder's popup: the amount, the prices before and after, and its state. A plain component inside
/// the popup rather than a popup view: our popup views each watch the back key and dismiss themselves on it, so six
/// cards that were popup views would close one by one under the ladder's popup at a press of the back key.
class ProgressiveDiscountCurrencyCard : public Component {
public:
    KARVEX_ENUM(State, Pending = 0, OnFocus = 1, Bought = 2);

    void Describe(Fields& fields) override;

    void Init(store::Currency currency, const std::string& itemSuffix, const std::string& currencyAmount,
              const std::string& originalPrice, const std::string& discountedPrice, const std::string& discountInfo,
              bool isFree);
    void SetState(State state);
    State CurrentState() const { return _currentState; }
    void TriggerButton();
    /// Steps through the states in turn.
    void Test();
    void StartupMaterial();
    /// The pictures in grey, from 0 (black) to 1 (their own colours); what the state clips animate.
    void SetPictureShade(float shade);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void ApplyState();

    Ref<Label> _currencyAmount;
    Ref<Label> _cardButtonPrice;
    Ref<Label> _cardButtonText;
    Ref<Label> _cardOriginalPrice;
    Ref<Label> _cardPriceWhenPending;
    Ref<Label> _offerTag;
    Ref<Image> _packImage;
    /// The card's template has no currency icon, so each use checks.
    Ref<Image> _currencyIcon;
    Ref<SceneObject> _slash;
    Ref<SceneObject> _glowGroup;
    /// What the pictures are tinted while the card is not on offer: our image widgets grey a picture by its tint, so
    /// the grey-scale "material" is a colour.
    Color _grayScaleMaterial{0.45F, 0.45F, 0.45F, 1};
    Ref<store::ItemToImageMap> _images;
    Ref<ClipPlayer> _animator;

public:
    std::function<void()> ButtonTriggered = [] {};
    std::function<void(State)> OnStateChange = [](State) {};

private:
    State _currentState = State::Pending;
};

}  // namespace karvex::postpurchase::view

namespace karvex::offers {

using postpurchase::view::ProgressiveDiscountCurrencyCard;

/// The ladder's popup: a card a rung, the progress bar, and a close button that asks before the ladder is lost.
class ProgressiveDiscountMainView : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "ProgressiveDiscount/ProgressiveDiscountMainView";

    std::function<void()> onClick = [] {};

    void Describe(Fields& fields) override;

    void Click() { onClick(); }
    /// Plays the opening motion, and calls back a second later.
    void TriggerStartup(std::function<void()> onFinishStartup);

    const Ref<Transform>& PanelArea() const { return _panelArea; }
    const Ref<ui::ProgressBarFill>& ProgressBar() const { return _progressBar; }
    const std::string& CardTemplate() const { return _cardTemplate; }

protected:
    void OnCreate() override;

private:
    Ref<Transform> _panelArea;
    Ref<ui::ProgressBarFill> _progressBar;
    Ref<ClipPlayer> _animator;
    std::string _cardTemplate = "ProgressiveDiscountCurrencyCard";
};

/// Asks whether to give up the ladder: back to it, or leave it.
class LoseProgressiveDiscountPopupView : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "ProgressiveDiscount/LoseProgressiveDiscountPopupView";

    std::function<void()> onClickExit = [] {};
    std::function<void()> onClickReturn = [] {};

    void Describe(Fields& fields) override;

    /// The two buttons are the only way out: each may dismiss the popup while its action runs.
    void ClickExit();
    void ClickReturn();

protected:
    void OnEnable() override;

private:
    void RunDismissing(const std::function<void()>& action);
};

/// Fills the ladder's popup: makes its cards once, and sets them up again only for another pack.
class ProgressiveDiscountViewPresenter {
public:
    void Present(ProgressiveDiscountMainView& view, const PresenterInfo& info, std::function<void()> onButtonTriggered);
    const std::vector<Ref<ProgressiveDiscountCurrencyCard>>& Cards() const { return _cards; }

private:
    void SetUpCards(const PresenterInfo& info, const std::function<void()>& onButtonTriggered);
    void FinishStartup(ProgressiveDiscountMainView& view, int progressionStep);

    std::string _currItemSuffix;
    std::int64_t _currFirstItemAmount = 0;
    /// Made under the view's panel and destroyed with it, which may come before this presenter is dropped, so each
    /// use checks.
    std::vector<Ref<ProgressiveDiscountCurrencyCard>> _cards;
    bool _hasCards = false;
};

/// Opens the ladder after a qualifying currency purchase, shows it once the purchase's popups begin to close, and runs
/// its purchases and its loss. Made for each stay in the menus.
class ProgressiveDiscountViewController : public Tracked {
public:
    ProgressiveDiscountViewController(ui::ScreenViewPresenter& screenViewPresenter,
                                      ui::LazyViewReference<ProgressiveDiscountMainView> postPurchaseMainPopup,
                                      ui::LazyViewReference<LoseProgressiveDiscountPopupView> loseDiscount,
                                      const Ref<economy::CollectRewardsPopupPlayer>& collectRewards);
    ~ProgressiveDiscountViewController() override;

    void Dispose();

    void OnIapTransactionSuccess(const store::Store::IapProductSuccessResult& result);
    void OnNotEnoughCurrency(const store::ShowNotEnoughCurrencyInfo& info);
    void OnBuyingCurrencyFromStore(store::Category storeCategory, int position, store::CurrencyType currencyType,
                                   store::CardType cardType);

    void ShowOrSchedule();
    /// Takes the number of popups open now and shows the ladder as soon as one of them closes (at once when none is).
    void ScheduleShow();
    void OnPopupCountChanged();
    void Show();

    void OnMainViewExit();
    void OnLoseDiscountReturn();
    void OnLoseDiscountExit();
    void OnDiscountPurchaseSuccess(const store::IapReward& rewards);
    void OnBoughtEndPack();
    void OnProgressStateMismatch();

    ProgressiveDiscount& Model() { return *_progressiveDiscount; }
    const ProgressiveDiscountViewPresenter& Presenter() const { return _presenter; }
    const std::string& Trigger() const { return _trigger; }

private:
    void ScheduleImpression(store::DiscountItemPackData& pack, float discount, int position);
    void DismissMainView();

    /// Whose purchase events open the ladder.
    Ref<store::Store> _store;
    /// Made again if their scene ended; none only once the popup factory that makes them has gone with the menus, so
    /// each use checks.
    ui::LazyViewReference<ProgressiveDiscountMainView> _mainView;
    ui::LazyViewReference<LoseProgressiveDiscountPopupView> _loseDiscountView;
    Ref<ui::ScreenViewPresenter> _svPresenter;
    Ref<economy::CollectRewardsPopupPlayer> _collectRewardsPopupPlayer;
    ProgressiveDiscountViewPresenter _presenter;
    std::unique_ptr<ProgressiveDiscountHandler> _handler;
    std::unique_ptr<ProgressiveDiscount> _progressiveDiscount;
    int _popupCountOnIapTransactionSuccess = 0;
    /// The qualifying purchases still waiting for their popups to close: each shows the ladder once when they do, as
    /// one waiting handler a purchase would.
    int _waiting = 0;
    std::string _trigger;
};

}  // namespace karvex::offers
