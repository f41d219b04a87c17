#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/home/topbar/currency_balance.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex {
class Button;
class Image;
}  // namespace karvex

namespace karvex::store {
class SoftCurrencyExplanationPopUp;
}

namespace karvex::ui {
class AnimatedNumericalText;
class ScreenViewPresenter;
struct ScreenViewControllerInput;
class PopupFactory;
}  // namespace karvex::ui

namespace karvex::home {

/// What a tap on soft, hard or PvP currency does in the top bar.
class ITopBarCurrencyButtonBehaviour {
public:
    virtual ~ITopBarCurrencyButtonBehaviour() = default;

    virtual void OnSoftCurrencyClick(ui::ScreenViewPresenter& viewPresenter,
                                     store::SoftCurrencyExplanationPopUp& explanationPopup) = 0;
    virtual void OnHardCurrencyClick(ui::ScreenViewPresenter& viewPresenter) = 0;
    virtual void OnPvpCurrencyClick(ui::ScreenViewPresenter& viewPresenter) = 0;
};

/// In the menus: explain soft currency, and open the store on the currency tapped.
class MenuTopBarCurrencyButtonBehaviour : public Tracked, public ITopBarCurrencyButtonBehaviour {
public:
    void OnSoftCurrencyClick(ui::ScreenViewPresenter& viewPresenter,
                             store::SoftCurrencyExplanationPopUp& explanationPopup) override;
    void OnHardCurrencyClick(ui::ScreenViewPresenter& viewPresenter) override;
    void OnPvpCurrencyClick(ui::ScreenViewPresenter& viewPresenter) override;

private:
    void OnSoftCurrencyExplanationShopClick();
    /// `reportOpened` is false where the tap's own popup has already counted the store's opening.
    static void PresentPackStore(ui::ScreenViewPresenter& viewPresenter, store::Category packstoreCategory,
                                 bool reportOpened = true);

    Ref<store::SoftCurrencyExplanationPopUp> _explanationPopup;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
};

/// During a mission the counters are only shown.
class NullTopBarCurrencyButtonBehaviour : public ITopBarCurrencyButtonBehaviour {
public:
    void OnSoftCurrencyClick(ui::ScreenViewPresenter&, store::SoftCurrencyExplanationPopUp&) override {}
    void OnHardCurrencyClick(ui::ScreenViewPresenter&) override {}
    void OnPvpCurrencyClick(ui::ScreenViewPresenter&) override {}
};

/// The currency buttons of the top bar, the slot of a generic currency and the arrow of the balance list.
class TopBarCurrencyView : public Component {
public:
    Signal<> OnHardCurrencyClick;
    Signal<> OnSoftCurrencyClick;
    Signal<> OnPvpCurrencyClick;
    Signal<> OnGenericCurrencyClick;
    Signal<> OnCurrenciesBalanceClick;
    Signal<> OnTopBarCurrencyViewDestroyed;

    void Describe(Fields& fields) override;

    void HideGenericCurrency();
    void ToggleSoftCurrency(bool showSoftCurrency);
    void TogglePvpCurrency(bool showPvpCurrency);
    void ShowGenericCurrency(const Sprite& currencyIconSprite, int currencyValue);
    /// Counts to it over 3 s.
    void UpdateGenericCurrencyValue(int value);
    void SetBalancePopupButton(bool active);
    void SetBalancePopupArrowShow();
    void SetBalancePopupArrowHide();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void FlipArrow(float fromAngle);

    Ref<Button> _pvpCurrencyButton;
    Ref<Button> _softCurrencyButton;
    Ref<Button> _hardCurrencyButton;
    Ref<Button> _genericCurrencyButton;
    Ref<Image> _genericCurrencyButtonIcon;
    Ref<SceneObject> _pvpCurrencyElement;
    Ref<SceneObject> _softCurrencyElement;
    Ref<SceneObject> _genericCurrencyElement;
    Ref<ui::AnimatedNumericalText> _genericCurrencyAnimatedValue;
    Ref<Transform> _currenciesBalanceArrow;
    Ref<Button> _currenciesBalanceButton;
    Tween _currencyBalanceArrowTween;
};

/// Decides which currencies the top bar shows, and answers taps on them.
class TopBarCurrencyViewController : public Tracked {
public:
    TopBarCurrencyViewController(const ui::ScreenViewControllerInput& input, Ref<TopBarCurrencyView> topBarCurrencyView,
                                 Ref<CurrencyBalanceView> currencyBalanceView,
                                 ITopBarCurrencyButtonBehaviour& currencyButtonBehaviour);

    home::CurrencyBalanceViewController& CurrencyBalanceViewController() { return *_currencyBalanceViewController; }

    void SubscribeToViewEvents();
    void UnsubscribeToViewEvents();
    void ToggleCurrencies();
    void OnCurrencySelected(bool isAGenericCurrency, const std::string& currencyName, int value);
    std::vector<CurrencyBalanceElementView::SetupInfo> GetCurrenciesToShow() const;
    void OnPlayerCurrenciesUpdated(const std::string& currencyName, int value);
    void SetCurrenciesBalanceArrow(bool active);
    void HideCurrenciesBalanceArrow();
    void ToggleCurrenciesBalance();
    void OnSoftCurrencyClick();
    void OnHardCurrencyClick();
    void OnPvpCurrencyClick();

private:
    Ref<ui::ScreenViewPresenter> _screenViewPresenter;
    ui::LazyViewReference<store::SoftCurrencyExplanationPopUp> _softCurrencyExplanationPopup;
    Ref<TopBarCurrencyView> _topBarCurrencyView;
    ITopBarCurrencyButtonBehaviour& _currencyButtonBehaviour;
    std::unique_ptr<home::CurrencyBalanceViewController> _currencyBalanceViewController;
    economy::CurrencyService& _currencyService;
    /// The currencies' icons, by name; the balance list reads its rows' icons from it too.
    economy::CurrencyBundleProvider _currencyBundleProvider;
    bool _currencyBalancePopupActive = false;
    bool _isSubscribed = false;
};

}  // namespace karvex::home
