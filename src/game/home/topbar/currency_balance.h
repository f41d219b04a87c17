#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::economy {
class CurrencyBundleProvider;
class CurrencyService;
}  // namespace karvex::economy

namespace karvex::home {

/// One row of the balance list.
class CurrencyBalanceElementView : public Component {
public:
    struct SetupInfo {
        std::string currencyName;
        /// Formatted for display.
        std::string value;
        Sprite sprite;
    };

    Signal<> OnClick;

    void Describe(Fields& fields) override;
    void Setup(const SetupInfo& setupInfo);

private:
    void OnCreate() override;

    Ref<Label> _currencyName;
    Ref<Label> _valueText;
    Ref<Image> _currencyIcon;
    Ref<Button> _button;
};

/// The drop-down under the top bar with the balances that the bar does not show.
class CurrencyBalanceView : public Component {
public:
    /// The rows to show, in order.
    struct SetupInfo {
        std::vector<CurrencyBalanceElementView::SetupInfo> setupInfoList;
    };

    Signal<> OnCloseButtonClick;
    Signal<const std::string&> OnCurrencyClick;

    void Describe(Fields& fields) override;

    /// Makes the rows afresh: the rows of the last call go first.
    void Setup(const SetupInfo& setupInfo);
    void Show();
    void Dismiss();
    bool IsOpen() const;

private:
    void OnCreate() override;

    Ref<SceneObject> _backgroundOverlay;
    Ref<Transform> _balanceRoot;
    Ref<CurrencyBalanceElementView> _currencyBalanceElementViewTemplate;
    Ref<Button> _closeButton;
};

/// Opens and closes the balance list, and turns a click on a fixed currency's row into a click on that currency.
class CurrencyBalanceViewController : public Tracked {
public:
    using Actions = std::map<std::string, std::function<void()>, std::less<>>;

    Signal<> OnDismiss;

    CurrencyBalanceViewController(Ref<CurrencyBalanceView> currencyBalanceView,
                                  economy::CurrencyBundleProvider& currencyBundleProvider,
                                  economy::CurrencyService& currencyService, Actions currenciesOnClickedAction);

    void Show(const std::vector<CurrencyBalanceElementView::SetupInfo>& currenciesToShow);
    void Dismiss();
    /// PvP, hard and soft currency, each unless the bar shows it.
    std::vector<CurrencyBalanceElementView::SetupInfo> GetDefaultCurrencies() const;

private:
    void OnCurrencyClick(const std::string& currencyName);

    Ref<CurrencyBalanceView> _currencyBalanceView;
    /// The rows' icons, by currency name.
    economy::CurrencyBundleProvider& _currencyBundleProvider;
    economy::CurrencyService& _currencyService;
    Actions _currenciesOnClickedAction;
    bool _isSubscribed = false;
};

}  // namespace karvex::home
