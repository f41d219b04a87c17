#include <algorithm>
#include <cmath>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/content/content_library.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "framework/core/items/item_data.h"
#include "framework/ui/popups/popup_view_stack.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/ads/ads_wrapper.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/records/cost.h"
#include "game/offers/ingame/weapon_in_game_offer.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/one_time_offer.h"
#include "game/offers/onetime/pvp_one_time_offer.h"
#include "game/offers/onetime/pvp_weapon_one_time_offer.h"
#include "game/offers/popups/level_weapon_offer_popups.h"
#include "game/offers/popups/one_time_offer_menu_popup.h"
#include "game/profile/profile.h"
#include "game/pvp/arena/arena_factory.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/store/popups/one_time_offer_popup.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "support/game/game_test.h"

namespace karvex::offers {
namespace {

using level::EventManager;
using level::EventType;
using pvp::ArenaLevelController;

/// The weapon offers as a player meets them around the campaign's missions.
class OffersInMissions : public GameTest {
protected:
    void Open(std::string_view uniqueId) {
        Play(*App::User().Regions().FindUniqueIdLevel(uniqueId));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
    }

    void Lose() {
        EventManager::ThrowEvent(EventType::FailMission);
        Game().Seconds(4);
    }

    /// The game server keeps its own count of gems, and the game follows it.
    void SetGems(int gems) {
        App::User().SetHardCurrency(gems);
        Game().Server().WithWorld([&](backend::World& world) { world.players.begin()->second.info.gems = gems; });
    }

    /// A match against the stand-in's bot, to its end screen.
    void PlayArenaMatch() {
        Game().Show("pvp/ArenaTestEntry");
        Game().Tap("Battle");
        ASSERT_TRUE(Game().RunUntil([] { return bool(ArenaLevelController::ArenaInstance()); }, 30));
        ASSERT_TRUE(Game().RunUntil(
            [] { return ArenaLevelController::ArenaInstance()->MatchPhase() == ArenaLevelController::Phase::Ended; },
            150));
    }

    /// Switches the arena's weapon offer on for a weapon above the player's best rifle that the player is short of.
    Ref<weapons::WeaponData> OfferAnArenaWeapon() {
        Boot(Veteran);
        const Ref<weapons::WeaponData> best = App::User().BestDeziveOwned();
        Ref<weapons::WeaponData> weapon;
        for (const Ref<weapons::WeaponData>& candidate : App::User().AllWeapons()) {
            if (!candidate->Owned() && candidate->CandidateForSales() &&
                candidate->CurrencyType() == weapons::WeaponCurrencyType::HardWeapon &&
                (!best || candidate->MaxTier() > best->MaxTier()))
                weapon = candidate;
        }
        if (!weapon) return nullptr;
        // No other weapon is sold for tokens at its tier, so that it is the one the gear rating picks.
        for (const Ref<weapons::WeaponData>& other : App::User().AllWeapons()) {
            if (other != weapon && other->MaxTier() == weapon->MaxTier()) other->OverrideCost({.gold = 1000});
        }
        weapon->OverrideCost({.gems = 200, .tokens = 1000});
        App::User().SetPVPCurrency(0);
        SetGems(0);
        PvpWeaponOneTimeOffer::PvpWeaponOfferConfig config;
        config.Enabled = true;
        config.GearToTier = {{"0", weapon->MaxTier()}};
        PvpWeaponOneTimeOffer::PvpWeaponOfferConfig::DefaultFactory().Override = config;
        return weapon;
    }

    void TearDown() override {
        PvpWeaponOneTimeOffer::PvpWeaponOfferConfig::DefaultFactory().Override.reset();
        PvpOneTimeOffer::PvpOneTimeOffersConfig::DefaultFactory().Override.reset();
    }

    static void ReachXPLevel(int level) {
        profile::Profile& user = App::User();
        while (user.XPLevel() < level) user.ApplyReward({.xp = user.XPToNextLevel()});
    }
};

TEST_F(OffersInMissions, AfterALostMissionRetryShowsTheConfirmedWeaponAtItsDiscountAndBuyingChargesThatPrice) {
    Boot(Veteran);
    ReachXPLevel(4);
    App::User().SetSoftCurrency(1000);
    SetGems(10);
    Open("RushHour");
    Lose();

    Game().Tap("Retry");
    Game().Wait("OneTimeOfferPopup");
    Game().Seconds(1.5);
    const Ref<weapons::WeaponData> weapon = App::Offers().OneTimeOffer().CurrentOffer();
    ASSERT_TRUE(weapon);
    // Whether the regular or the affordable card is drawn is the scheme's own coin toss; either is discounted.
    const float discount = weapon->Discount();
    EXPECT_GT(discount, 0.F);
    Game().ExpectText(fmt::format("{}%", static_cast<int>(discount * 100)));
    Game().Screenshot(testing::TempDir() + "one_time_offer.png");

    // It is sold at the discounted price in whichever currency it has.
    const bool isSoft = weapon->SoftCurrencyCost().has_value();
    if (isSoft) {
        EXPECT_LT(*weapon->SoftCurrencyCost(), *weapon->RawSoftCurrencyCost());
        App::User().SetSoftCurrency(*weapon->SoftCurrencyCost() + 5);
    } else {
        EXPECT_LT(*weapon->HardCurrencyCost(), *weapon->RawHardCurrencyCost());
        SetGems(*weapon->HardCurrencyCost() + 5);
    }
    Game().Tap(isSoft ? "BuySoft" : "BuyHard");
    Game().Seconds(0.5);
    Game().Tap(isSoft ? "ConfirmSoft" : "ConfirmHard");
    Game().Seconds(2);
    EXPECT_TRUE(weapon->Owned());
    EXPECT_EQ(isSoft ? App::User().SoftCurrency() : App::User().HardCurrency(), 5);
    EXPECT_FALSE(App::Offers().OneTimeOffer().CurrentOffer());
}

TEST_F(OffersInMissions, TheInLevelOfferReadyAfterTenLevelsIsProposedOnTheFailedScreenAndOpensTheArsenalOnIt) {
    Boot(Veteran);
    WeaponInGameOffer& offer = App::Offers().WeaponInGameOffer();
    offer.SetPlayCount(9);
    App::LevelLoaded()("Mission", 0);
    ASSERT_TRUE(offer.CanShowOffer());
    Open("RushHour");
    ASSERT_TRUE(offer.CachedOffer());
    const Ref<weapons::WeaponData> weapon = offer.CachedOffer()->Product;
    Lose();

    Game().Wait("ButtonDialogPopup");
    Game().Seconds(1);
    Game().ExpectText(weapon->Title());
    Game().Screenshot(testing::TempDir() + "in_level_offer.png");
    Game().Tap("ButtonDialogPopup/Ok");
    Game().Wait("Arsenal");
    Game().Seconds(2);
    EXPECT_EQ(FindObjectOfType<weapons::Arsenal>()->SelectedWeapon(), weapon);
    EXPECT_FALSE(offer.CurrentOffer());
    EXPECT_EQ(offer.MaxPlayCount(), 10);
    EXPECT_EQ(offer.CurrentPlayCountIndex(), 1);
    EXPECT_EQ(offer.OfferShowCount(), 1) << "one showing counted against the session's limit";
}

TEST_F(OffersInMissions, TheArsenalOpenedOnTheOneTimeOfferTellsOnceThatItsPriceHoldsOnlyThere) {
    Boot(Veteran);
    ReachXPLevel(4);
    SetGems(10);
    EXPECT_FALSE(OneTimeOfferMenuPopup::WasShown(OneTimeOfferMenuPopup::ArsenalOneTimeOfferBanner));
    Open("RushHour");
    Lose();
    Game().Tap("Retry");
    Game().Wait("OneTimeOfferPopup");
    Game().Seconds(1.5);
    ASSERT_TRUE(App::Offers().OneTimeOffer().CurrentOffer());
    Game().Tap("OneTimeOfferPopup/Frame/Buttons/MoreInfo");
    Game().Wait("ArsenalOneTimeOffer/Frame/Buttons/Accept", 20);
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::Arsenal);
    Game().Seconds(1);
    Game().ExpectText("A ONE-TIME PRICE");
    Game().ExpectText("Leave the arsenal and the offer is gone.");
    Game().Screenshot(testing::TempDir() + "arsenal_one_time_offer_banner.png");
    Game().Tap("ArsenalOneTimeOffer/Frame/Buttons/Accept");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("ArsenalOneTimeOffer/Frame/Buttons/Accept"));

    // Once on the device, across a relaunch, until the banners are let show again.
    Relaunch();
    Game().Seconds(2);
    EXPECT_TRUE(OneTimeOfferMenuPopup::WasShown(OneTimeOfferMenuPopup::ArsenalOneTimeOfferBanner));
    OneTimeOfferMenuPopup* banners = OneTimeOfferMenuPopup::Instance();
    ASSERT_TRUE(banners);
    banners->Show(OneTimeOfferMenuPopup::ArsenalOneTimeOfferBanner);
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("ArsenalOneTimeOffer/Frame/Buttons/Accept"));
    banners->Reset();
    EXPECT_FALSE(OneTimeOfferMenuPopup::WasShown(OneTimeOfferMenuPopup::ArsenalOneTimeOfferBanner));
    banners->Show("SomeOtherBanner");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("ArsenalOneTimeOffer/Frame/Buttons/Accept"));
    ui::PopupViewStack& popups = menus::MenusUiControl::Find()->ViewPresenter().PopupStack();
    const int idle = popups.ActivePopupsNumber();
    banners->Show(OneTimeOfferMenuPopup::ArsenalOneTimeOfferBanner);
    Game().Wait("ArsenalOneTimeOffer/Frame/Buttons/Accept");
    EXPECT_EQ(popups.ActivePopupsNumber(), idle + 1);

    // Asked for another banner while this one is up, the holder takes it down as its popup, which leaves the popups'
    // stack free for what comes next.
    banners->Show("SomeOtherBanner");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("ArsenalOneTimeOffer/Frame/Buttons/Accept"));
    EXPECT_EQ(popups.ActivePopupsNumber(), idle);
    banners->Reset();
    banners->Show(OneTimeOfferMenuPopup::ArsenalOneTimeOfferBanner);
    Game().Wait("ArsenalOneTimeOffer/Frame/Buttons/Accept");
    Game().Tap("ArsenalOneTimeOffer/Frame/Buttons/Accept");
    Game().Seconds(1);
    EXPECT_EQ(popups.ActivePopupsNumber(), idle);
}

// Two banners of one id share its mark on the device: both show the first time, and neither afterwards.
TEST_F(OffersInMissions, BannersOfOneIdAllShowTheFirstTimeAndNoneAfterwards) {
    Boot(Veteran);
    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(2);
    ContentLibrary::Shipped().AddSource(
        std::make_unique<MemorySource>(std::map<std::string, std::string>{{"TestTwinBanners.json", R"({
          "Rect": {}, "OneTimeOfferMenuPopup": { "_banners": ["First", "Second"] },
          "children": {
            "First": { "active": false, "base": "offers/popups/ArsenalOneTimeOfferBanner",
                       "MenuOneTimeOffer": { "_id": "Twin" } },
            "Second": { "active": false, "base": "offers/popups/ArsenalOneTimeOfferBanner",
                        "MenuOneTimeOffer": { "_id": "Twin" } } } })"}}));
    const Ref<SceneObject> popups = Game().Find("Popups");
    ASSERT_TRUE(popups);
    const Ref<SceneObject> holder =
        Instantiate(Resources::Load<SceneObject>("TestTwinBanners"), popups->GetTransform());
    OneTimeOfferMenuPopup* banners = holder->GetComponent<OneTimeOfferMenuPopup>().Get();
    ASSERT_TRUE(banners);
    const auto shown = [&] {
        int count = 0;
        for (const char* name : {"First", "Second"}) {
            if (holder->GetTransform().Find(name)->GetSceneObject().ActiveSelf()) ++count;
        }
        return count;
    };
    ASSERT_FALSE(OneTimeOfferMenuPopup::WasShown("Twin"));
    banners->Show("Twin");
    Game().Seconds(1);
    EXPECT_EQ(shown(), 2);
    EXPECT_TRUE(OneTimeOfferMenuPopup::WasShown("Twin"));
    banners->Show("Other");
    Game().Seconds(1);
    EXPECT_EQ(shown(), 0);
    banners->Show("Twin");
    Game().Seconds(1);
    EXPECT_EQ(shown(), 0);
    Destroy(Ref<Object>(holder));
}

// Off unless the remote configuration switches it on; then, once a day, the weapon sold for tokens that suits the
// player's gear rating, drawn when the match starts and confirmed by the server, over the match's end screen.
TEST_F(OffersInMissions, AnArenaMatchsEndShowsTheDaysPvpWeaponOfferAtTheLargestDiscountThatLeavesThePlayerShort) {
    const Ref<weapons::WeaponData> weapon = OfferAnArenaWeapon();
    ASSERT_TRUE(weapon);
    PvpWeaponOneTimeOffer& offer = App::Offers().PvpWeaponOffer();

    PlayArenaMatch();
    Game().Wait("OneTimeOfferPopup");
    Game().Seconds(1.5);
    EXPECT_EQ(offer.CurrentOffer(), weapon);
    // Short at every listed discount in both currencies: the largest, less the cut of a paying player.
    const float expected = App::Ads().PayingUser() ? 0.5F : 0.7F;
    EXPECT_FLOAT_EQ(weapon->Discount(), expected);
    Game().ExpectText(fmt::format("{}%", static_cast<int>(std::lround(expected * 100))));
    Game().Screenshot(testing::TempDir() + "arena_weapon_offer.png");
    EXPECT_FALSE(offer.IsTimeToShowOffer());
    EXPECT_EQ(offer.WeaponOneTimeOffer(), nullptr) << "once a day";

    // It is sold at that discount in diamonds.
    ASSERT_TRUE(weapon->HardCurrencyCost());
    EXPECT_LT(*weapon->HardCurrencyCost(), *weapon->IntegralHardCurrencyCost());

    // Left, the offer ends with its discount, and the arsenal no longer takes the weapon for an offer still running.
    Game().Tap("OneTimeOfferPopup/Frame/Header/Close");
    Game().Seconds(1);
    Game().Tap("ButtonDialogPopup/Cancel");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("OneTimeOfferPopup"));
    EXPECT_FLOAT_EQ(weapon->Discount(), 0);
    EXPECT_FALSE(offer.CurrentOffer());
    EXPECT_FALSE(App::Offers().GetCurrentActiveOffer());
    // The end screen under it is the player's again.
    Game().Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 10);
    Game().Clock().Advance(24 * 3600 + 1);
    EXPECT_TRUE(offer.IsTimeToShowOffer());

    // Without the switch a match draws nothing.
    PvpWeaponOneTimeOffer::PvpWeaponOfferConfig::DefaultFactory().Override.reset();
    offer.CacheWeaponOneTimeOffer();
    EXPECT_FALSE(offer.CurrentOffer());
    EXPECT_EQ(offer.WeaponOneTimeOffer(), nullptr);
}

TEST_F(OffersInMissions, APvpWeaponOfferWhoseKeptWeaponWasBoughtSinceShowsNothing) {
    const Ref<weapons::WeaponData> weapon = OfferAnArenaWeapon();
    ASSERT_TRUE(weapon);
    PvpWeaponOneTimeOffer& offer = App::Offers().PvpWeaponOffer();
    offer.CacheWeaponOneTimeOffer();
    Game().Seconds(0.5);
    ASSERT_EQ(offer.WeaponOneTimeOffer(), weapon);

    // Due again the next day with nothing new confirmed, and the kept card names a weapon bought meanwhile.
    Game().Clock().Advance(24 * 3600 + 1);
    weapon->SetAmount(1);
    EXPECT_EQ(offer.WeaponOneTimeOffer(), nullptr);
    EXPECT_FALSE(offer.CurrentOffer());
}

// Its "more info" leaves the match for the arsenal, which opens on the weapon as the offer it still is.
TEST_F(OffersInMissions, AReadyInLevelOfferWhoseKeptWeaponWasBoughtSinceProposesNothingAndSpendsItsTurn) {
    Boot(Veteran);
    WeaponInGameOffer& offer = App::Offers().WeaponInGameOffer();
    offer.SetPlayCount(9);
    App::LevelLoaded()("Mission", 0);
    Open("RushHour");
    ASSERT_TRUE(offer.CachedOffer());
    const Ref<weapons::WeaponData> weapon = offer.CachedOffer()->Product;

    // Nothing new is confirmed, and the kept card names a weapon that the player has bought meanwhile.
    weapon->SetAmount(1);
    Lose();
    EXPECT_FALSE(Game().Find("ButtonDialogPopup"));
    EXPECT_FALSE(offer.CurrentOffer());
    EXPECT_FALSE(offer.CachedOffer());
    EXPECT_FALSE(offer.CanShowOffer()) << "the ready flag is spent all the same";
    EXPECT_EQ(offer.OfferShowCount(), 0);
}

TEST_F(OffersInMissions, TheArenaWeaponOffersMoreInfoLeavesTheMatchForTheArsenalOpenOnTheOffer) {
    const Ref<weapons::WeaponData> weapon = OfferAnArenaWeapon();
    ASSERT_TRUE(weapon);
    PlayArenaMatch();
    Game().Wait("OneTimeOfferPopup");
    Game().Seconds(1.5);
    Game().Tap("OneTimeOfferPopup/Frame/Buttons/MoreInfo");
    ASSERT_TRUE(Game().RunUntil(
        [] { return !ArenaLevelController::ArenaInstance() && FindObjectOfType<weapons::Arsenal>(); }, 30));
    Game().Seconds(2);
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::Arsenal);
    EXPECT_FALSE(App::ArenaFactory().CurrentMatchHandler()) << "the match is left with the level";
    const Ref<weapons::Arsenal> arsenal = FindObjectOfType<weapons::Arsenal>();
    EXPECT_EQ(arsenal->Offer(), weapon);
    EXPECT_GT(weapon->Discount(), 0);
    Game().Screenshot(testing::TempDir() + "arsenal_arena_offer.png");
}

// The arena's matches are the PvP levels the PvP one-time offer counts: a match loaded counts, the match that meets
// the requirement draws the weapon five tiers above the best rifle, and Next on its end screen shows it first.
TEST_F(OffersInMissions, ThePvpOfferNeedsAWinningStreakAndAimsFiveTiersAboveTheBestRifle) {
    Boot(Veteran);
    PvpOneTimeOffer::PvpOneTimeOffersConfig config;
    config.PlayCountRequirements = {0};
    PvpOneTimeOffer::PvpOneTimeOffersConfig::DefaultFactory().Override = config;
    PvpOneTimeOffer& offer = App::Offers().PvpOneTimeOffer();
    core::GenericItemData& streak = App::User().PvPWinStreak();
    streak.SetAmount(0);
    EXPECT_FALSE(offer.CanShowOffer()) << "the count is reached, but there is no winning streak";
    streak.SetAmount(1);
    EXPECT_TRUE(offer.CanShowOffer());
    offer.SetSessionOfferShowCount(1);
    EXPECT_FALSE(offer.CanShowOffer()) << "one show a session";
    offer.SetSessionOfferShowCount(0);

    // The caching takes the tier of the player's best rifle, and the weapons offered stand five tiers above it, or
    // at the highest tier when that is nearer.
    offer.CacheWeaponOffer();
    const Ref<weapons::WeaponData> best = App::User().BestDeziveOwned();
    ASSERT_TRUE(best);
    const int target = std::min(weapons::WeaponData::HighestTierAvailable(), best->MaxTier() + 5);
    int onTarget = 0;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (!weapon->CandidateForSales()) {
            EXPECT_TRUE(offer.ShouldNotShow(*weapon)) << weapon->UniqueId();
            continue;
        }
        EXPECT_EQ(offer.ShouldNotShow(*weapon), weapon->MaxTier() != target) << weapon->UniqueId();
        if (weapon->MaxTier() == target) ++onTarget;
    }
    EXPECT_GT(onTarget, 0);
}

TEST_F(OffersInMissions, TheArenaMatchThatMeetsThePvpOffersRequirementShowsItsWeaponBeforeLeavingTheEndScreen) {
    Boot(Veteran);
    PvpOneTimeOffer::PvpOneTimeOffersConfig config;
    config.PlayCountRequirements = {2};
    PvpOneTimeOffer::PvpOneTimeOffersConfig::DefaultFactory().Override = config;
    PvpOneTimeOffer& offer = App::Offers().PvpOneTimeOffer();
    App::User().SetSoftCurrency(0);
    SetGems(0);
    // The stand-in's bot is not bound to lose; the player here is on a winning streak.
    const auto onAStreak = [] {
        core::GenericItemData& streak = App::User().PvPWinStreak();
        streak.SetAmount(std::max<std::int64_t>(streak.Amount(), 1));
    };
    // The end screen's last NEXT leaves the match: the rewards' own, or the head hunters' summary's after it.
    const auto exit = [this] {
        if (Game().Find("HeadHunters/Exit")) {
            Game().Tap("HeadHunters/Exit");
        } else {
            Game().Tap("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit");
        }
        Game().Seconds(2);
    };
    const auto next = [this] {
        Game().Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 20);
        Game().Seconds(1);
        Game().Tap("ArenaEndMatchHUDPopup/Scoreboard/Next");
        Game().Wait("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit", 20);
        Game().Seconds(6);
        Game().Tap("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit");
        Game().Seconds(6);
        if (Game().Find("HeadHunters/Exit")) {
            Game().Tap("HeadHunters/Exit");
            Game().Seconds(2);
        }
    };

    onAStreak();
    PlayArenaMatch();
    EXPECT_EQ(offer.PlayCount(), 1);
    onAStreak();
    next();
    EXPECT_FALSE(Game().Find("PvpWeaponOffer")) << "one match of two";
    ASSERT_TRUE(Game().RunUntil([] { return !ArenaLevelController::ArenaInstance(); }, 30));

    PlayArenaMatch();
    EXPECT_EQ(offer.PlayCount(), 2);
    onAStreak();
    next();
    Game().Wait("PvpWeaponOffer", 10);
    Game().Seconds(1.5);
    const Ref<weapons::WeaponData> weapon = offer.CurrentOffer();
    ASSERT_TRUE(weapon);
    const Ref<weapons::WeaponData> best = App::User().BestDeziveOwned();
    ASSERT_TRUE(best);
    EXPECT_EQ(weapon->MaxTier(), std::min(weapons::WeaponData::HighestTierAvailable(), best->MaxTier() + 5));
    EXPECT_GT(weapon->Discount(), 0);
    EXPECT_EQ(offer.PlayCount(), 0);
    EXPECT_EQ(offer.SessionOfferShowCount(), 1);
    EXPECT_TRUE(ArenaLevelController::ArenaInstance()) << "the offer comes before the way out";
    Game().Screenshot(testing::TempDir() + "arena_pvp_one_time_offer.png");

    // Closed, the next press leaves the match: one show a session.
    Game().Tap("PvpWeaponOffer/Close");
    Game().Seconds(1);
    if (Game().Find("ButtonDialogPopup/Cancel")) {
        Game().Tap("ButtonDialogPopup/Cancel");
        Game().Seconds(1);
    }
    EXPECT_FALSE(Game().Find("PvpWeaponOffer"));
    exit();
    ASSERT_TRUE(Game().RunUntil([] { return !ArenaLevelController::ArenaInstance(); }, 30));
    EXPECT_FALSE(Game().Find("PvpWeaponOffer"));
}

}  // namespace
}  // namespace karvex::offers
