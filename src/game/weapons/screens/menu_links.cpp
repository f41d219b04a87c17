#include "game/weapons/screens/menu_links.h"

#include <algorithm>

#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"

#include "game/economy/currency/currency_service.h"
#include "game/menus/menus_screen.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::weapons {

ui::ScreenViewPresenter& PresenterOf(const Component& view) {
    return *view.GetComponentInParent<ui::ScreenViewPresenter>(true);
}

void OpenArsenal(ui::ScreenViewPresenter& presenter, WeaponData& weapon) {
    OpenArsenal(presenter, weapon.WeaponCategory(), weapon.IsSpecial(), &weapon);
}

void OpenArsenal(ui::ScreenViewPresenter& presenter, Category category, bool special, const Ref<WeaponData>& weapon) {
    Arsenal& arsenal = *presenter.WindowFactory().Get<Arsenal>();
    // The special mode before the category, so that the refresh a new category brings lists the right weapons.
    arsenal.SetShowSpecial(special);
    arsenal.SetSelectedCategory(category);
    arsenal.SetSelectedWeapon(weapon);
    presenter.PresentScreenViewController(menus::MenusScreen::Arsenal);
}

void SelectTopBarCurrency(const store::IBuyable* item) {
    const std::optional<economy::CurrencyCost> price = item ? item->GenericCurrencyCost() : std::nullopt;
    const bool generic = price && !price->name.empty();
    const std::string name = generic ? price->name : std::string(economy::CurrenciesConstants::SoftCurrencyCoinName);
    economy::CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    // Asked every frame: a currency that the top bar already shows is not selected again, which would tell the top
    // bar each frame.
    if (std::ranges::count(currencies.RelevantCurrencies(), name) > 0) return;
    if (generic) {
        currencies.SelectCurrency(name);
    } else {
        currencies.SelectDefaultCurrency();
    }
}

bool HasUpgradeArrived(const UpgradablePart& part) {
    const store::Store::OrderPtr order = App::Store().GetPendingOrderForItem(&part);
    return order && order->IsReady();
}

bool HasUpgradeArrived(const WeaponData& weapon) {
    return std::ranges::any_of(weapon.PartsUpgrades(),
                               [](const Ref<UpgradablePart>& part) { return HasUpgradeArrived(*part); });
}

}  // namespace karvex::weapons
