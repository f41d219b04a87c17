#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex {
class Button;
class Grid;
class ScrollView;
}  // namespace karvex

namespace karvex::subscriptions {
class MultiplayerSubscriptionPopup;
}

namespace karvex::store {

class PacksCategory;

/// The choice of what to buy before the pack store opens: packages, one of the three currencies, the subscription, or
/// the multiplayer subscription. It only reports the button pressed.
class ChooseCurrencyView : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void Init(std::function<void(Category)> onPacksCategoryButtonPressed, std::function<void()> premiumPlusClicked);
    std::function<void()> CreateCategoryButtonDelegate(Category category);

protected:
    void OnCreate() override;

private:
    Ref<Button> _subscriptionButton;
    Ref<Button> _softCurrencyButton;
    Ref<Button> _hardCurrencyButton;
    Ref<Button> _pvpCurrencyButton;
    Ref<Button> _packagesButton;
    Ref<Button> _premiumPlusButton;
    std::function<void()> _premiumPlusClicked = [] {};
    std::function<void(Category)> _packsCategoryButtonPressed;
};

/// Shows the chooser's layout with or without the subscription, as the subscription is on when the screen is made.
class CurrencyChooserScreen : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    /// The chooser's template has only the premium line, hidden without the subscription, and no line in its place;
    /// each use checks.
    Ref<SceneObject> _noSubscriptionChooser;
    Ref<SceneObject> _subscriptionChooser;
    bool _showSubscription = false;
};

/// Shows the chooser's category cards that the player can use now, lays them out again and scrolls back to the start.
class CurrencyChooserSelectorEnabler : public Component {
public:
    void Describe(Fields& fields) override;

    Routine DelayedReposition();

protected:
    void OnEnable() override;

private:
    Ref<Grid> _grid;
    Ref<ScrollView> _scrollView;
    /// One per category card, each on its card's object.
    std::vector<Ref<PacksCategory>> _cardPackagesList;
};

/// Shows the extra hard-currency card while the vault has an extra purchase.
class ExtraCurrencyCardAbTest : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateVisibility();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<SceneObject> _extraHardCurrency;
    /// The grid on the same object, if any: the packs store's hard-currency row is a plain row and has none.
    Ref<Grid> _grid;
};

/// The chooser's screen: a category opens the pack store on it, the multiplayer subscription opens its popup.
class ChooseCurrencyScreenViewController : public menus::MenuScreenViewController {
public:
    explicit ChooseCurrencyScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;

private:
    void OnCategoryPressed(Category category);
    void OnPremiumPlusClicked();

    Ref<ChooseCurrencyView> _view;
    Ref<subscriptions::MultiplayerSubscriptionPopup> _multiplayerSubscriptionPopup;
};

}  // namespace karvex::store
