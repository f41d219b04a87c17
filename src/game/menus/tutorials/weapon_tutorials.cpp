#include <optional>

#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/level/hud/hint_display.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/menu_hints.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/upgrades.h"

namespace karvex::menus {
namespace {

constexpr std::string_view OverloadTutorialKey = "OverloadTutorial";
constexpr float OverloadDelay = 0.5F;

}  // namespace

Routine TutorialPopups::BuyWeapon() {
    const Ref<weapons::Arsenal> arsenal = _control->Arsenal();
    const Ref<home::TopBarView> topBar = _topBarView.Value();
    const auto showNavigation = [topBar](bool shown) {
        // The top bar's window goes with the menu scene, which may end while the routine waits a frame.
        if (topBar) topBar->ToggleNavigationButtons(shown);
    };
    showNavigation(false);
    const Ref<weapons::WeaponData> firstWeapon = &App::User().FirstWeapon();
    // The player can always afford it.
    const std::optional<std::int64_t> cost = firstWeapon->SoftCurrencyCost();
    if (cost && App::User().SoftCurrency() < *cost) App::User().SetSoftCurrency(*cost);

    // Until the rifle is bought, there is no way back from the arsenal.
    while (!App::User().SelectedWeapon()) {
        const std::optional<MenusScreen> screen = _control->CurrentScreenType();
        showNavigation(screen != MenusScreen::Arsenal && screen != MenusScreen::Home);
        MenuHints::Get().Show(Hint::BuyWeapon, arsenal->SelectedWeapon() == firstWeapon);
        co_await NextFrame();
    }
    // The hint is taken down once the rifle is bought: left as the last frame set it, it would go on pointing at the
    // buy button of a rifle already owned.
    MenuHints::Get().Dismiss(Hint::BuyWeapon);
    // The buttons come back at once, and every frame after, on any screen but the home screen, which has none: a rifle
    // selected while the home screen is up must not put a way back onto it.
    while (_control->CurrentScreenType() != MenusScreen::Home) {
        showNavigation(true);
        co_await NextFrame();
    }
}

Routine TutorialPopups::BuyUpgrades() {
    const Ref<weapons::Upgrades> upgrades = _control->ViewPresenter().WindowFactory().Get<weapons::Upgrades>();
    _hasUpgraded = false;
    if (!upgrades->ShowMissionRecommended()) upgrades->SetSelectedPartName({});

    while (!_hasUpgraded) {
        // A part's name is never empty, so the empty name stands for no part selected.
        const bool hasPart = !upgrades->SelectedPartName().empty();
        MenuHints::Get().Show(Hint::SelectUpgrade, !hasPart);
        MenuHints::Get().Show(Hint::BuyUpgrade, hasPart);
        co_await NextFrame();
    }
    // As in the purchase: the top bar goes with the menu scene, and a layout of it may carry no back-button hint.
    const Ref<home::TopBarView> topBar = _topBarView.Value();
    if (const Ref<level::HintDisplay> hint = topBar ? topBar->BackButtonHint() : nullptr) hint->ShowHint();
    MenuHints::Get().Dismiss(Hint::SelectUpgrade);
    MenuHints::Get().Dismiss(Hint::BuyUpgrade);
}

void TutorialPopups::CheckOverloadUpgradesTutorial() {
    if (Preferences::GetInt(OverloadTutorialKey) != 0) return;
    StartRoutine(OverloadWeaponTutorial());
    Preferences::SetInt(OverloadTutorialKey, 1);
}

Routine TutorialPopups::OverloadWeaponTutorial() {
    co_await Seconds(OverloadDelay);
    const Ref<DialogPopup> dialog = Popups().Get<DialogPopup>();
    dialog->SetInfo("OverloadTutorialTitle", "OverloadTutorialContent").Show();
    // Open for as long as it shows: a dialog whose popup layer is put away counts as closed, even though it never
    // switched itself off.
    while (dialog && dialog->GetSceneObject().ActiveInHierarchy()) co_await NextFrame();
}

}  // namespace karvex::menus
