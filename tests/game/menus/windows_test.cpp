/*
 * Boots the menus and checks their window factory in two ways. The first test asks the factory for
 * a fixed set of window classes and reports the names of those it cannot return as preloaded. The
 * second collects preloaded windows for a table of screens, opens the screens one after another in
 * the same session, and expects the listed windows to be active. It then looks through the
 * factory's children for copies of windows that are also preloaded. Both tests reach the factory
 * through the menus' UI control, after Boot.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/scene/transform.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/campaign/map/map.h"
#include "game/campaign/map/missions.h"
#include "game/challenges/events/time_limited_event_screen.h"
#include "game/challenges/tournament/tournament_window.h"
#include "game/clans/windows/clan_details_window.h"
#include "game/clans/windows/clan_search_window.h"
#include "game/clans/windows/clan_tabs_window.h"
#include "game/clans/windows/clans_create_window.h"
#include "game/gear/store/boost_store.h"
#include "game/gear/store/gear_store_equip.h"
#include "game/gear/store/gear_store_main.h"
#include "game/gear/store/gear_store_viewer.h"
#include "game/menus/screens/hub.h"
#include "game/mods/views/mod_store.h"
#include "game/offers/piggybank/new_piggy_bank_mini_card.h"
#include "game/offers/vault/dezives_vault_mini_card.h"
#include "game/pvp/legacy/arena_window.h"
#include "game/store/chooser/choose_currency.h"
#include "game/store/legacy/packs_store.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/arsenal_categories.h"
#include "game/weapons/screens/info/weapon_info.h"
#include "game/weapons/screens/rifle_view_window.h"
#include "game/weapons/screens/upgrades.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "support/game/menus_test.h"

namespace karvex::menus {
namespace {

using testing::IsEmpty;
using MenuWindows = MenusTest;

ui::WindowFactory& Windows() {
    return MenusUiControl::Find()->ViewPresenter().WindowFactory();
}

/// The template names of the classes that the menus' window factory does not list.
template <class... T>
std::vector<std::string> Unlisted() {
    // The fold below runs left to right over the comma operator, so the names come out in the
    // order of the template arguments. Both branches of the conditional must have type void, hence
    // void() for a class that is found. With no arguments the result is an empty list.
    std::vector<std::string> unlisted;
    ((Windows().GetPreloaded<T>() ? void() : unlisted.push_back(ui::TemplateNameOf<T>())), ...);
    return unlisted;
}

TEST_F(MenuWindows, TheInterfaceListsEveryWindowOfTheMenusScreens) {
    Boot(Veteran);
    // Comparing the whole list with IsEmpty makes one failing run print every absent class, not
    // just the first.
    EXPECT_THAT(
        (Unlisted<weapons::WeaponInfo, Hub, campaign::Map, campaign::Missions, weapons::Upgrades,
                  weapons::ArsenalCategories, weapons::Arsenal, store::ChooseCurrencyView, store::PacksStore,
                  weapons::RifleViewWindow, challenges::Tournament, weapons::WeaponDownloadStatusWindow,
                  challenges::TimeLimitedEventScreen, pvp::MultiplayerArenaWindow, mods::ModStore, gear::GearStoreMain,
                  gear::GearStoreViewer, gear::GearStoreEquipScreen, clans::ClansEditWindow, clans::ClanTabsWindow,
                  clans::ClanSearchWindow, clans::ClansCreateWindow, clans::ClanDetailsWindow,
                  gear::GearTemporaryBoostStore, offers::DezivesVaultMiniCard, offers::NewPiggyBankMiniCard>()),
        IsEmpty());
    // The stores' shared background is a plain window, found by its name.
    EXPECT_TRUE(Windows().GetPreloaded<ui::WindowView>("ScreenBackgroundView"));
}

TEST_F(MenuWindows, EachScreenShowsTheWindowsThatTheInterfacePlacesAndNoneIsCopiedFromItsTemplate) {
    Boot(Veteran);
    SkipMenuTutorials();
    ui::WindowFactory& windows = Windows();
    // The handles are fetched while this table is built, before the first Open, so a window that
    // is not preloaded by then stays null in its row.
    const struct {
        MenusScreen screen;
        std::vector<Ref<ui::WindowView>> shown;
    } screens[] = {
        {MenusScreen::Missions, {windows.GetPreloaded<campaign::Map>(), windows.GetPreloaded<campaign::Missions>()}},
        {MenusScreen::Hub,
         {windows.GetPreloaded<Hub>(), windows.GetPreloaded<weapons::WeaponInfo>(),
          windows.GetPreloaded<weapons::RifleViewWindow>()}},
        {MenusScreen::Upgrades,
         {windows.GetPreloaded<weapons::Upgrades>(), windows.GetPreloaded<weapons::WeaponInfo>(),
          windows.GetPreloaded<weapons::RifleViewWindow>()}},
        {MenusScreen::ArsenalCategories, {windows.GetPreloaded<weapons::ArsenalCategories>()}},
        {MenusScreen::Arsenal, {windows.GetPreloaded<weapons::Arsenal>(), windows.GetPreloaded<weapons::WeaponInfo>()}},
        {MenusScreen::ChooseCurrency,
         {windows.GetPreloaded<store::ChooseCurrencyView>(),
          windows.GetPreloaded<ui::WindowView>("ScreenBackgroundView")}},
        {MenusScreen::GearStoreMain,
         {windows.GetPreloaded<gear::GearStoreMain>(), windows.GetPreloaded<gear::GearStoreViewer>()}},
        {MenusScreen::ModStore, {windows.GetPreloaded<mods::ModStore>()}},
    };
    for (const auto& [screen, shown] : screens) {
        // WeaponInfo is listed under Hub, Upgrades and Arsenal, so a window's name alone would not
        // tell which screen failed.
        SCOPED_TRACE(EnumName(screen));
        Open(screen);
        for (const Ref<ui::WindowView>& window : shown) {
            // A null handle ends the test here, before the next line dereferences it; the
            // remaining screens and the copy check are then not run.
            ASSERT_TRUE(window);
            // Active in the hierarchy also requires every parent to be active. Windows outside the
            // row are not checked.
            EXPECT_TRUE(window->GetSceneObject().ActiveInHierarchy()) << window->GetSceneObject().Name();
        }
    }
    // Windows made from templates are the factory's children too, named as copies: none of the placed ones has one.
    for (const Transform* child : windows.GetTransform().ChildPointers()) {
        const std::string& name = child->Name();
        if (!name.ends_with("(Clone)")) continue;
        // The suffix has 7 characters: "Hub(Clone)" has 10, so the first 3 give "Hub". The
        // ends_with check above keeps the subtraction from wrapping below zero. A copy whose
        // template name is not preloaded passes.
        EXPECT_FALSE(windows.GetPreloaded<ui::WindowView>(name.substr(0, name.size() - 7))) << name;
    }
}

}  // namespace
}  // namespace karvex::menus
