#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/application.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "game/analytics/analytics.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/home/menus_navigation_info.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/quit_confirm.h"
#include "game/menus/screens/mini_card_view_setup.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/menus/shell/back_guard.h"
#include "game/menus/tutorials/menu_hints.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/one_time_offer.h"
#include "game/offers/popups/one_time_offer_menu_popup.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/profile/tutorial.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/upgrades.h"
#include "game/weapons/views/rifle_view.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::menus {
namespace {

using Navigation = MenusTest;

TEST(BackGuard, AsksEveryCheckInOrderAndTheLastAddedAnswers) {
    BackGuard guard;
    EXPECT_TRUE(guard());
    std::string asked;
    int tour = 0;
    int popup = 0;
    guard.Add(&tour, [&] {
        asked += "tour ";
        return true;
    });
    guard.Add(&popup, [&] {
        asked += "popup ";
        return false;
    });
    EXPECT_FALSE(guard());
    EXPECT_EQ(asked, "tour popup ");
    guard.Remove(&popup);
    asked.clear();
    EXPECT_TRUE(guard());
    EXPECT_EQ(asked, "tour ");
    // Taking out what an owner never added changes nothing; the same owner twice is taken out one at a time.
    guard.Remove(&popup);
    guard.Add(&tour, [] { return false; });
    EXPECT_FALSE(guard());
    guard.Remove(&tour);
    EXPECT_TRUE(guard.Holds(&tour));
    guard.Remove(&tour);
    EXPECT_TRUE(guard.Empty());
}

TEST(BackGuard, ACheckThatTakesItselfOutWhileAskedStillAnswersThatOnce) {
    BackGuard guard;
    int tour = 0;
    int asked = 0;
    guard.Add(&tour, [&] {
        ++asked;
        guard.Remove(&tour);
        return false;
    });
    EXPECT_FALSE(guard());
    EXPECT_TRUE(guard());
    EXPECT_EQ(asked, 1);
}

bool IsHinted(Hint hint) {
    return MenuHints::Get().IsShown(hint);
}

TEST_F(Navigation, AfterTheThirdMissionTheArsenalLeadsToTheFirstPurchaseAndTheMapToTheNextMission) {
    Boot({.primaryMissions = 3});
    App::User().SetSoftCurrency(120);
    ASSERT_FALSE(App::User().SelectedWeapon());

    // Play sends a player without a rifle to buy one, which he can always afford.
    Tap("QuickPlay");
    EXPECT_EQ(Stack(), "Home Arsenal");
    EXPECT_FALSE(Game().Find("TopBarView/Left/Back"));
    EXPECT_EQ(App::User().SoftCurrency(), *App::User().FirstWeapon().SoftCurrencyCost());
    EXPECT_TRUE(IsHinted(Hint::BuyWeapon));
    Tap("HarrierToggle");
    EXPECT_FALSE(IsHinted(Hint::BuyWeapon));
    Tap("KestrelToggle");
    EXPECT_TRUE(IsHinted(Hint::BuyWeapon));

    Tap("BuySoft");
    Tap("ConfirmSoft");
    Game().Wait("Equip");
    Settle();
    Tap("Equip");
    EXPECT_EQ(App::User().SelectedWeapon(), &App::User().FirstWeapon());
    EXPECT_EQ(App::User().SoftCurrency(), 0);
    EXPECT_FALSE(IsHinted(Hint::BuyWeapon));

    // With it, the way leads on to the map, which introduces its missions and points at the next one.
    EXPECT_EQ(Stack(), "Home Arsenal Missions");
    EXPECT_TRUE(Game().Find("TopBarView/Left/Back"));
    Tap("Ok");
    EXPECT_TRUE(IsHinted(Hint::NormalMissions));
    Tap("PrimaryPin");
    EXPECT_TRUE(IsHinted(Hint::StartMission) && IsHinted(Hint::EnergyView));
    const int energy = App::User().Energy();
    Tap("StartMission");
    Game().Wait("Briefing/Start");
    EXPECT_EQ(App::SelectedLevel()->Number(), 3);
    EXPECT_EQ(App::User().Energy(), energy - App::SelectedLevel()->EnergyCost());

    // And back out of it to the map, and from there home.
    Game().Seconds(1);
    Game().Tap("Briefing/Start");
    Game().Seconds(1);
    Game().PressKey(Key::Escape);
    Game().Wait("Paused/Menu");
    Game().Seconds(0.5);
    Game().Tap("Paused/Menu");
    Game().RunUntil([] { return MenusUiControl::Find() && !MenusUiControl::Find()->IsRunningStartRoutine(); });
    Settle();
    EXPECT_EQ(Stack(), "Home Missions");
    // The map's introduction comes again with each visit to the menus, and the first back closes it.
    Game().ExpectText("The city is yours");
    Back();
    EXPECT_EQ(Stack(), "Home Missions");
    Back();
    EXPECT_EQ(Stack(), "Home");
    EXPECT_FALSE(IsHinted(Hint::EnergyView) || IsHinted(Hint::StartMission));

    // The hub is not open yet either: it leads on to the map.
    Open(MenusScreen::Hub);
    EXPECT_EQ(Stack(), "Home Missions");
}

TEST_F(Navigation, PlayOpensTheMapOnceTheMenusAreOpenAndUntilThenTheNextMission) {
    Boot(Veteran);
    SkipMenuTutorials();
    // The store is open to a veteran from the bottom bar.
    EXPECT_TRUE(Game().Find("BottomBarView/Store"));
    Tap("QuickPlay");
    EXPECT_EQ(Stack(), "Home Missions");

    // Where the home screen is not skipped (the test's group "B"), the first missions are played from it.
    Boot({.primaryMissions = 2}, {.prepare = [] {
             App::OnAppLateAwake().Subscribe([] { profile::TutorialConfig::Get().SetTutorialGroup("B"); });
         }});
    ASSERT_EQ(Stack(), "Home");
    EXPECT_TRUE(MenuHints::Get().IsShown(Hint::Play));
    Tap("QuickPlay");
    Game().Wait("Briefing/Start");
    EXPECT_EQ(App::SelectedLevel()->Number(), 2);
}

TEST_F(Navigation, EscapeClosesAPopupThenEachScreenAndThenAsksWhetherToQuit) {
    // A 4:3 screen, on which the top bar offers the battle tokens in its balance list and so shows the list's arrow;
    // a wide one gives every currency a counter of its own.
    Boot(Veteran, {.width = 1024, .height = 768});
    SkipMenuTutorials();
    Open(MenusScreen::Hub);
    Open(MenusScreen::Upgrades);
    Popup<DialogPopup>()->SetInfo("DialogGoArsenal", true).Show();
    Popup<ButtonDialogPopup>()->SetInfo("DialogWeaponOfferQuit", true, {});
    Popup<ButtonDialogPopup>()->Show();
    Settle();

    // One press, one popup.
    Back();
    EXPECT_FALSE(Popup<ButtonDialogPopup>()->IsShowing());
    EXPECT_TRUE(Popup<DialogPopup>()->IsShowing());
    Back();
    EXPECT_FALSE(Popup<DialogPopup>()->IsShowing());
    EXPECT_EQ(Stack(), "Home Hub Upgrades");
    int blocker = 0;
    Shell().CanGoBack.Add(&blocker, [] { return false; });
    Back();
    EXPECT_EQ(Stack(), "Home Hub Upgrades");
    Shell().CanGoBack.Remove(&blocker);
    Back();
    EXPECT_EQ(Stack(), "Home Hub");
    Back();
    EXPECT_EQ(Stack(), "Home");
    EXPECT_FALSE(Popup<QuitConfirm>()->IsShowing());

    // On the last screen the key asks whether to quit, even over an open balance list: only going back on a screen
    // lets the top bar close it first.
    Tap("Currencies/Arrow");
    ASSERT_TRUE(Game().Find("TopBarView/Balance"));
    Back();
    EXPECT_TRUE(Popup<QuitConfirm>()->IsShowing());
    Game().ExpectText("Leave the game?");

    // The question is a popup like any other: back keeps playing, and only its button quits.
    Back();
    EXPECT_FALSE(Popup<QuitConfirm>()->IsShowing());
    EXPECT_FALSE(Application::QuitRequested());
    Back();
    Tap("QuitConfirm/Quit");
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(Navigation, BackFromUpgradesReturnsToTheArsenalAndHomeStartsAnew) {
    Boot(Veteran);
    Open(MenusScreen::Arsenal);
    Open(MenusScreen::Upgrades);
    EXPECT_EQ(Stack(), "Home Arsenal Upgrades");

    Back();
    EXPECT_EQ(Stack(), "Home Arsenal");
    const auto current = Shell().ViewPresenter().GetCurrentScreenViewController();
    ASSERT_TRUE(current);
    for (const Ref<ui::WindowView>& window : current->Windows()) {
        // A side card with nothing to show, such as a locked offer's, stays away.
        if (const Ref<MiniCardView> card = window->GetComponent<MiniCardView>(); card && !card->ShouldShowMiniCardUi())
            continue;
        EXPECT_TRUE(window->IsShowing()) << window->Name();
        EXPECT_TRUE(Shell().IsWindowOnStack(*window)) << window->Name();
    }
    // A popup is no screen's window.
    EXPECT_FALSE(Shell().IsWindowOnStack(*Popup<DialogPopup>()));

    Open(MenusScreen::Upgrades);
    Open(MenusScreen::Home);
    EXPECT_EQ(Stack(), "Home");
}

// The upgrades open on the owned weapon whose unique id they are given, and only that once; an id of a weapon the
// player does not own opens them on the selected weapon, as no id does.
TEST_F(Navigation, UpgradesOpenOnTheWeaponTheirArgumentNamesOrElseOnTheSelectedOne) {
    Boot(Veteran);
    SkipMenuTutorials();
    auto* owned = App::User().Inventory().FindUniqueId("Peregrine").As<weapons::WeaponData>();
    ASSERT_TRUE(owned);
    owned->SetAmount(1);
    const Ref<weapons::WeaponData> selected = App::User().SelectedWeapon();
    ASSERT_TRUE(selected);
    ASSERT_NE(selected.Get(), owned);
    Ref<weapons::WeaponData> shown;
    Tracked owner;
    weapons::RifleView::OfScene().WeaponRequested.Subscribe(&owner,
                                                            [&](Ref<weapons::WeaponData> weapon) { shown = weapon; });
    const auto openWith = [&](std::optional<std::string> id) {
        Open(MenusScreen::Home);
        shown = nullptr;
        const auto upgrades = Shell().ViewPresenter().GetScreenViewController(MenusScreen::Upgrades);
        if (id) upgrades->SetArgs({{"id", *id}});
        Shell().ViewPresenter().PresentScreenViewController(upgrades);
        Game().Seconds(0.5);
        EXPECT_TRUE(upgrades->Args().empty()) << "the argument is taken";
        return shown;
    };
    // The viewer is asked only for a weapon other than the one it holds, so the cases alternate.
    EXPECT_EQ(openWith(owned->UniqueId()).Get(), owned);
    EXPECT_EQ(openWith("Nowhere").Get(), selected.Get());
    EXPECT_EQ(openWith(owned->UniqueId()).Get(), owned);
    EXPECT_EQ(openWith(std::nullopt).Get(), selected.Get());

    // The arsenal's upgrade button opens them on the weapon it shows.
    Open(MenusScreen::Home);
    Ref<weapons::WeaponData> upgraded;
    Shell().ViewPresenter().WindowFactory().Get<weapons::Upgrades>()->OnWeaponSet.Subscribe(
        &owner, [&](Ref<weapons::WeaponData> weapon) { upgraded = weapon; });
    Shell().ShowScreen<ArsenalScreenViewController>(MenusScreen::Arsenal)->SelectWeapon(*owned);
    Settle();
    Tap("Upgrade");
    Settle();
    EXPECT_EQ(Stack(), "Home Arsenal Upgrades");
    EXPECT_EQ(upgraded.Get(), owned);
}

// A category's button opens the arsenal on that category and leaves its choice alone: a rifle chosen in the arsenal is
// still the one shown when the rifles are pressed on the categories opened over it.
TEST_F(Navigation, ACategoryOpensTheArsenalOnItAndKeepsTheWeaponItWasShowing) {
    Boot(Veteran);
    SkipMenuTutorials();
    const Ref<weapons::WeaponData> equipped = App::User().SelectedWeapon();
    ASSERT_TRUE(equipped);
    ASSERT_EQ(equipped->WeaponCategory(), weapons::Category::DeziveRifle);
    Open(MenusScreen::Arsenal);
    weapons::Arsenal& arsenal = *Shell().ViewPresenter().WindowFactory().Get<weapons::Arsenal>();
    Ref<weapons::WeaponData> other;
    for (const auto& toggle : arsenal.GetWeaponToogles()) {
        if (toggle->Data() != equipped) other = toggle->Data();
    }
    ASSERT_TRUE(other);
    arsenal.SetSelectedWeapon(other);
    Settle();
    Open(MenusScreen::ArsenalCategories);
    EXPECT_EQ(Stack(), "Home Arsenal ArsenalCategories");
    int changes = 0;
    Tracked owner;
    arsenal.SelectedWeaponChanged.Subscribe(&owner, [&](const Ref<weapons::WeaponData>&) { ++changes; });
    Tap("Rifles");
    Settle();
    EXPECT_EQ(Stack(), "Home Arsenal");
    EXPECT_EQ(arsenal.SelectedCategory(), weapons::Category::DeziveRifle);
    EXPECT_EQ(arsenal.SelectedWeapon(), other);
    EXPECT_EQ(changes, 0);
}

// The sale's featured weapon leads to the arsenal on it: when the player comes to own it, and when the thanks that
// follow its purchase close.
TEST_F(Navigation, TheFeaturedWeaponOpensTheArsenalOnItOnceOwnedAndAsItsThanksClose) {
    Boot(Veteran);
    SkipMenuTutorials();
    const Ref<weapons::WeaponData> featured = App::Offers().WeaponSale().GetBestDiscountWeapon();
    ASSERT_TRUE(featured);
    weapons::Arsenal& arsenal = *Shell().ViewPresenter().WindowFactory().Get<weapons::Arsenal>();
    const auto openCategories = [&] {
        Open(MenusScreen::ArsenalCategories);
        arsenal.SetSelectedWeapon(App::User().SelectedWeapon());
        ASSERT_NE(arsenal.SelectedWeapon(), featured);
    };

    openCategories();
    Shell().ViewPresenter().PopupFactory().GetPreloaded<store::BuyWeaponThanks>()->PopUpClosed();
    Settle();
    EXPECT_EQ(Stack(), "Home ArsenalCategories Arsenal");
    EXPECT_EQ(arsenal.SelectedWeapon(), featured);

    Back();
    Back();
    openCategories();
    featured->BuyApply(1);
    Settle();
    EXPECT_EQ(Stack(), "Home ArsenalCategories Arsenal");
    EXPECT_EQ(arsenal.SelectedWeapon(), featured);
    EXPECT_EQ(arsenal.SelectedCategory(), featured->WeaponCategory());
}

// A weapon named for the arsenal is shown on its next opening only, and in the ordinary arsenal, with no offer.
TEST_F(Navigation, TheArsenalOpensOnceOnTheWeaponTheOneTimeOfferNames) {
    Boot(Veteran);
    SkipMenuTutorials();
    const Ref<weapons::WeaponData> named = App::User().Inventory().FindUniqueId("Peregrine").As<weapons::WeaponData>();
    ASSERT_TRUE(named);
    ASSERT_NE(App::User().SelectedWeapon(), named);
    App::Offers().OneTimeOffer().OverrideArsenalOffer = named;
    ASSERT_EQ(ArsenalScreenViewController::OverrideArsenalOffer(), named);

    Open(MenusScreen::Arsenal);
    const Ref<weapons::Arsenal> arsenal = Shell().ViewPresenter().WindowFactory().Get<weapons::Arsenal>();
    EXPECT_EQ(arsenal->SelectedWeapon(), named);
    EXPECT_FALSE(arsenal->Offer());
    EXPECT_FALSE(ArsenalScreenViewController::OverrideArsenalOffer());
    Back();
    EXPECT_EQ(Stack(), "Home");
}

// An offer on show holds the arsenal's back: back asks first, staying keeps the offer, and leaving gives it up with
// the screen. Buying the offered weapon at its discount leaves by itself; buying another one only redraws the list.
TEST_F(Navigation, AnArsenalOfferAsksBeforeItIsGivenUpAndLeavesOnceItsWeaponIsBought) {
    Boot(Veteran);
    SkipMenuTutorials();
    std::vector<Ref<weapons::WeaponData>> unowned;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (!weapon->Owned() && !weapon->IsSpecial()) unowned.push_back(weapon);
    }
    ASSERT_GE(unowned.size(), 2U);
    const Ref<weapons::WeaponData> offered = unowned[0];
    const Ref<weapons::WeaponData> other = unowned[1];
    weapons::Arsenal& arsenal = *Shell().ViewPresenter().WindowFactory().Get<weapons::Arsenal>();
    const auto openOnTheOffer = [&] {
        offered->SetDiscount(0.5F, "navigation");
        arsenal.SetOffer(*offered);
        Open(MenusScreen::Arsenal);
        ASSERT_EQ(Stack(), "Home Arsenal");
        ASSERT_EQ(arsenal.Offer(), offered);
    };

    openOnTheOffer();
    // The first opening on an offer tells, once, that its price holds only while the player stays; back closes that
    // first, as any popup.
    EXPECT_TRUE(offers::OneTimeOfferMenuPopup::WasShown(offers::OneTimeOfferMenuPopup::ArsenalOneTimeOfferBanner));
    Back();
    EXPECT_FALSE(Popup<ButtonDialogPopup>()->IsShowing());
    Back();
    EXPECT_EQ(Stack(), "Home Arsenal");
    ASSERT_TRUE(Popup<ButtonDialogPopup>()->IsShowing());
    Game().ExpectText("Leave this offer?");
    Tap("ButtonDialogPopup/Buttons/Ok");
    EXPECT_EQ(Stack(), "Home Arsenal") << "staying keeps the offer";
    EXPECT_EQ(arsenal.Offer(), offered);
    Back();
    Tap("ButtonDialogPopup/Buttons/Cancel");
    EXPECT_EQ(Stack(), "Home");
    EXPECT_FALSE(arsenal.Offer());

    openOnTheOffer();
    other->BuyApply(1);
    Settle();
    EXPECT_EQ(Stack(), "Home Arsenal");
    EXPECT_EQ(arsenal.Offer(), offered);
    offered->BuyApply(1);
    Settle();
    EXPECT_EQ(Stack(), "Home");
    EXPECT_FALSE(arsenal.Offer());
}

// The subscribe button of a rifle that only Premium unlocks leads to Premium's offer.
TEST_F(Navigation, TheArsenalsSubscribeButtonOffersPremium) {
    Boot(Veteran);
    SkipMenuTutorials();
    Open(MenusScreen::Arsenal);
    Tap("MerlinToggle");
    Settle();
    Tap("Subscribe");
    Settle();
    // With the perks' new screen on, as the stand-in has it, Premium's offer is that screen.
    EXPECT_EQ(Stack(), "Home Arsenal SubscriptionPremiumPlusPerks");
}

TEST_F(Navigation, ScreensAboveOneThatIsShownAgainGoAwayAndEachShowingIsANewController) {
    Boot(Veteran);
    SkipMenuTutorials();
    Open(MenusScreen::Hub);
    const auto hub = Shell().CurrentScreen();
    Open(MenusScreen::ArsenalCategories);
    Open(MenusScreen::Upgrades);
    Open(MenusScreen::ArsenalCategories);
    EXPECT_EQ(Stack(), "Home Hub ArsenalCategories");
    Open(MenusScreen::Home);
    EXPECT_EQ(Stack(), "Home");

    Open(MenusScreen::Hub);
    EXPECT_NE(Shell().CurrentScreen(), hub);
    EXPECT_NE(Shell().GetScreenViewController(MenusScreen::Hub), Shell().GetScreenViewController(MenusScreen::Hub));
    // A screen that the game has no controller for is the home screen.
    EXPECT_EQ(Shell().GetScreenViewController(static_cast<MenusScreen>(99))->Type(), MenusScreen::Home);
}

TEST_F(Navigation, AFailedCriticalRequestTakesTheMenusBackToTheHubOnceConnected) {
    Boot(Veteran);
    SkipMenuTutorials();
    Open(MenusScreen::ArsenalCategories);
    App::MetagameStatus().CriticalRouteFailed();
    Settle();
    EXPECT_EQ(Shell().CurrentScreen()->Type(), MenusScreen::Hub);
}

TEST_F(Navigation, TheMenusOpenOnWhatTheGameAskedForAndThenOnWhatTheMissionQueued) {
    Boot(Veteran);
    SkipMenuTutorials();
    const Ref<weapons::WeaponData> harrier = App::User().AllWeapons().at(1);
    App::MenusNavigationInfo().SetNextScreenToShow(MenusScreen::Upgrades);
    App::MenusNavigationInfo().SetNextScreenToShow(MenusScreen::Arsenal, harrier);
    App::GotoMenus(MenusScreen::Hub);
    Game().RunUntil([] { return MenusUiControl::Find() && !MenusUiControl::Find()->IsRunningStartRoutine(); });
    Settle();
    EXPECT_EQ(Stack(), "Home Hub Missions Upgrades ArsenalCategories Arsenal");
    EXPECT_FALSE(App::MenusNavigationInfo().HasScreenToShowFromGame());
    EXPECT_EQ(Shell().ViewPresenter().WindowFactory().Get<weapons::Arsenal>()->SelectedWeapon(), harrier);

    // The gear store opens over the hub.
    App::GotoMenus(MenusScreen::GearStoreMain);
    Game().RunUntil([] { return MenusUiControl::Find() && !MenusUiControl::Find()->IsRunningStartRoutine(); });
    Settle();
    EXPECT_EQ(Stack(), "Home Hub GearStoreMain");

    // A screen that the game does not have leaves the player at home.
    App::GotoMenus(static_cast<MenusScreen>(99));
    Game().RunUntil([] { return MenusUiControl::Find() && !MenusUiControl::Find()->IsRunningStartRoutine(); });
    Settle();
    EXPECT_EQ(Stack(), "Home");

    // Nor does the arena open as the screen asked for: a match queues it, and it opens over the map.
    App::GotoMenus(MenusScreen::PvpArena);
    Game().RunUntil([] { return MenusUiControl::Find() && !MenusUiControl::Find()->IsRunningStartRoutine(); });
    Settle();
    EXPECT_EQ(Stack(), "Home");
    App::MenusNavigationInfo().SetNextScreenToShow(MenusScreen::PvpArena);
    App::GotoMenus(MenusScreen::PvpArena);
    Game().RunUntil([] { return MenusUiControl::Find() && !MenusUiControl::Find()->IsRunningStartRoutine(); });
    Settle();
    EXPECT_EQ(Stack(), "Home Missions PvpArena");
}

TEST_F(Navigation, ScreensAndPopupsAreLoggedAndAPurchaseIsTracedToWhereItStarted) {
    Boot(Veteran);
    SkipMenuTutorials();
    const auto last = [](std::string_view event, std::string_view parameter) {
        return analytics::LoggedEvents(event).back()["parameters"][parameter].AsString();
    };
    Open(MenusScreen::Hub);
    EXPECT_EQ(last("ScreenShow2", "ScreenName"), "Hub");
    EXPECT_EQ(last("ScreenShow2", "PreviousScreenName"), "Home");
    EXPECT_EQ(analytics::Analytics::GetPurchaseSource(), "Hub");

    const auto dialog = Popup<DialogPopup>();
    dialog->SetInfo("DialogGoArsenal", true).Show();
    Settle();
    EXPECT_EQ(last("PopupShow", "PopupName"), dialog->Name());
    EXPECT_EQ(last("PopupShow", "ScreenName"), "Hub");
    EXPECT_EQ(analytics::Analytics::GetPurchaseSource(), "Hub_" + dialog->Name());
    Back();
    EXPECT_EQ(last("PopupDismiss", "PopupName"), dialog->Name());
    EXPECT_EQ(analytics::Analytics::GetPurchaseSource(), "Hub");
    // Asked for alone, a popup's showing or dismissal is logged and nothing else changes.
    const std::size_t shows = analytics::LoggedEvents("PopupShow").size();
    const std::size_t dismissals = analytics::LoggedEvents("PopupDismiss").size();
    Shell().DoPopupAnalytics(*dialog, false);
    EXPECT_EQ(analytics::LoggedEvents("PopupShow").size(), shows);
    EXPECT_EQ(analytics::LoggedEvents("PopupDismiss").size(), dismissals + 1);
    Shell().DoPopupAnalytics(*dialog, true);
    EXPECT_EQ(analytics::LoggedEvents("PopupShow").size(), shows + 1);
    EXPECT_EQ(last("PopupShow", "ScreenName"), "Hub");
    EXPECT_EQ(analytics::Analytics::GetPurchaseSource(), "Hub");

    // The confirmation of a purchase is not where it started.
    App::User().SetSoftCurrency(100'000);
    Open(MenusScreen::ArsenalCategories);
    Open(MenusScreen::Arsenal);
    Tap("HarrierToggle");
    Tap("BuySoft");
    Game().ExpectText("Confirm purchase");
    EXPECT_EQ(analytics::Analytics::GetPurchaseSource(), "Arsenal");
}

TEST_F(Navigation, GoingBetweenHomeAndTheMapLeavesNothingBehind) {
    Boot(Veteran);
    SkipMenuTutorials();
    // The cards slide in one after another when the home screen first opens.
    Game().Seconds(2);
    const auto switchScreens = [&](int times) {
        for (int index = 0; index < times; ++index) {
            Game().Tap("CampaignSlot(Clone)/Go");
            Game().Frames(20);
            if (index == 0) EXPECT_EQ(Stack(), "Home Missions");
            Game().PressKey(Key::Escape);
            Game().Frames(20);
        }
        Settle();
    };
    switchScreens(1);
    // The tournament, which the first spec op opens, unlocks its card on the next visit, and the row scrolls to it.
    RestartHomeRow();
    switchScreens(3);
    const int objects = Game().Stats(1).objects;
    switchScreens(200);
    EXPECT_EQ(Stack(), "Home");
    EXPECT_EQ(Game().Stats(1).objects, objects);
}

TEST_F(Navigation, TheMapIsLoggedAtEachShowingAndGoingBackToItCounts) {
    Boot(Veteran);
    SkipMenuTutorials();
    const std::size_t before = analytics::LoggedEvents("OnPresentMissionsScreen").size();
    Open(MenusScreen::Missions);
    EXPECT_EQ(analytics::LoggedEvents("OnPresentMissionsScreen").size(), before + 1);
    Open(MenusScreen::Hub);
    Back();
    EXPECT_EQ(Stack(), "Home Missions");
    EXPECT_EQ(analytics::LoggedEvents("OnPresentMissionsScreen").size(), before + 2);
}

TEST_F(Navigation, StartingAMissionWithTooLittleEnergyOffersTheRefillAndThenStartsIt) {
    Boot(Veteran);
    SkipMenuTutorials();
    App::User().SetEnergy(0);
    Open(MenusScreen::Missions);
    Tap("PrimaryPin");
    Tap("StartMission");
    EXPECT_TRUE(Popup<economy::BuyEnergy>()->IsShowing());
    EXPECT_EQ(Stack(), "Home Missions");

    Game().ExpectText("Free refills: 1");
    Tap("BuyEnergy/BuyHard");
    Tap("ConfirmHard");
    EXPECT_EQ(App::User().Energy(), App::User().MaxEnergy());
    EXPECT_FALSE(Popup<economy::BuyEnergy>()->IsShowing());
    Tap("StartMission");
    Tap("StartAnyway");
    Game().Wait("Briefing/Start");
    EXPECT_EQ(App::User().Energy(), App::User().MaxEnergy() - App::SelectedLevel()->EnergyCost());
}

}  // namespace
}  // namespace karvex::menus
