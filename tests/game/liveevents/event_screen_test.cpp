/*
 * Tests the screens of the live events from the player's side: the game runs against a scripted
 * server, and each step is checked in the views, the profile and, where it matters, the server's
 * own records. The fixture opens one of two screens, the tabbed event view or the squad event's
 * main screen, and its small finders look the live views up anew at each call. Points and prizes
 * are changed on the server, so they reach the game only by a fetch or a relaunch. Tests of pure
 * calculations stand between the others and need no game.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "backend/backend.h"
#include "base/fields.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/preferences.h"
#include "engine/scene/transform.h"
#include "engine/text/markup.h"
#include "engine/tween/tween.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/toasts/toast_service.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_downloader.h"
#include "game/bundles/bundles.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/liveevents/hub/events_hub.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/hub/reward_thumbnail_view.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/events_hub_config.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/model/rewards.h"
#include "game/liveevents/screens/event_bonus.h"
#include "game/liveevents/screens/event_contributions.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/event_main_screen.h"
#include "game/liveevents/screens/event_screen_parts.h"
#include "game/liveevents/screens/gear_set_rewards.h"
#include "game/liveevents/screens/leaderboard_tab.h"
#include "game/liveevents/screens/live_event_presentation.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/screens/milestone_views.h"
#include "game/liveevents/screens/milestones.h"
#include "game/liveevents/screens/reward_unlocking.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/metagame/profile/player_holder.h"
#include "game/metagame/records/energy_types.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "support/engine/engine_test.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::liveevents {
namespace {

using menus::MenusScreen;

/// A veteran on an event's screen; the stand-in's ended winter event has reached its first two milestones.
class EventScreen : public menus::MenusTest {
protected:
    // The event's id must be set before the screen opens, which builds itself for that id. The
    // wait is for milestone nodes, so this helper suits events whose screen is the tabbed event
    // view; the squad event goes through OpenMainScreen. A failed ASSERT in here ends the helper
    // alone, and the test goes on with its next line.
    void OpenEvent(const std::string& id) {
        LiveEventScreenViewController::Setup(id);
        Open(MenusScreen::LiveEvent);
        ASSERT_TRUE(Game().RunUntil([] { return Milestones() != nullptr && !Milestones()->Milestones().empty(); }, 10));
        Settle();
    }

    // Asked anew at each use, so that after a relaunch the tests speak to the service of the
    // running game rather than to one they kept.
    static LiveEventsService& Service() { return App::ServicesProvider().GetLiveEventsService(); }

    /// Puts the player in a squad of four who scored in the arena and one who did not, signed up for the squad war or
    /// not, and fetches the events again; answers the owner's user id.
    std::string JoinASquad(bool signedUp) {
        // The script names the player by user id, the other members by their names; the id is
        // therefore read before the script text is put together.
        const std::string self = App::MetagamePlayerHolder().Player().userId;
        // The doubled braces become single ones in Format, and {0} is the player's id. The
        // commands run in order, so the players exist before the clan lists them. The answers come
        // back in the same order: the first belongs to Vesna Orlova, the owner, whose id is
        // returned below. Another player put in front of her would be taken for the owner.
        const JsonValue made = Game().Server().RunScript(JsonValue::Parse(Format(
            R"([{{"addPlayer": {{"name": "Vesna Orlova", "countryCode": "RS", "scores": {{"arena": 24000}}}}}},
                {{"addPlayer": {{"name": "Tomas Rieger", "countryCode": "AT", "scores": {{"arena": 18500}}}}}},
                {{"addPlayer": {{"name": "Amaru Quispe", "countryCode": "PE", "scores": {{"arena": 13200}}}}}},
                {{"addPlayer": {{"name": "Leila Haddad", "countryCode": "LB", "scores": {{"arena": 9800}}}}}},
                {{"addPlayer": {{"name": "Kofi Mensah", "countryCode": "GH"}}}},
                {{"addClan": {{"name": "Night Owls", "owner": "Vesna Orlova",
                              "members": ["Tomas Rieger", "Amaru Quispe", "Leila Haddad", "Kofi Mensah", "{0}"]}}}}])",
            self)));
        const std::string owner = made.At(0).ToText();
        // Both branches end in one fetch of the events, since SignUp fetches by itself. Without it
        // the game would go on showing the events as they were before the squad.
        if (signedUp)
            SignUp(owner);
        else
            FetchEventsAgain();
        return owner;
    }

    /// The squad's owner signs it up for the squad war, and the events are fetched again.
    void SignUp(const std::string& owner) {
        // The request is made in the owner's name, because the game's own player is a plain member
        // here. The game hears nothing of it directly, hence the fetch that follows.
        Game().Server().ActAs(owner, "metagame.squadWars.setSquadParticipation",
                              JsonValue::Object({{"eventId", "squad-showdown"}, {"participation", true}}));
        FetchEventsAgain();
    }

    // The fetch is answered while the game runs, so the helper lets the game run, for 10 seconds
    // at most, until the fetcher reports its data. After that the tests may read the server's new
    // state through Service().LiveEvents().
    void FetchEventsAgain() {
        Service().GetLiveEventsDataFetcher().Fetch();
        ASSERT_TRUE(Game().RunUntil([] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 10));
    }

    // Null when no event screen is open, which the tests use as proof that the player has left the
    // event. The search goes through the whole stack of open screens, so an event screen under
    // another one is found too.
    static std::shared_ptr<LiveEventScreenViewController> Screen() {
        for (const auto& screen : Shell().AllOpenScreens()) {
            if (auto found = std::dynamic_pointer_cast<LiveEventScreenViewController>(screen)) return found;
        }
        return nullptr;
    }

    // The event screen hosts one of two kinds of controller. This answers the tabbed one and is
    // null both without an event screen and when the main screen's controller is in its place, so
    // callers can poll it while the screens change.
    static LiveEventViewController* EventView() {
        const auto screen = Screen();
        return screen ? dynamic_cast<LiveEventViewController*>(screen->ViewController()) : nullptr;
    }

    // The counterpart of EventView for the main screen. The pointer belongs to the open screen:
    // once the player goes back or the screen is rebuilt, it has to be asked for again.
    static MainScreenLiveEventViewController* MainScreen() {
        const auto screen = Screen();
        return screen ? dynamic_cast<MainScreenLiveEventViewController*>(screen->ViewController()) : nullptr;
    }

    /// Opens the squad event's main screen; answers it once its view is built and settled, or null.
    MainScreenLiveEventViewController* OpenMainScreen() {
        LiveEventScreenViewController::Setup("squad-showdown");
        Open(MenusScreen::LiveEvent);
        // The controller exists before its view does, so both are waited for. The helper returns a
        // value and can't use ASSERT; null is its way to fail, which callers turn into a failure
        // of their own with ASSERT_TRUE.
        if (!Game().RunUntil([] { return MainScreen() && MainScreen()->View(); }, 10)) return nullptr;
        Settle();
        return MainScreen();
    }

    // Null as long as the controller, its view or the milestones tab is not there yet. That makes
    // it fit for RunUntil conditions, which run while the screen is still being built.
    static Ref<MilestonesView> Milestones() {
        LiveEventViewController* view = EventView();
        return view && view->View() ? view->View()->GetContentView().GetMilestonesView() : nullptr;
    }

    // Counts from zero, while the objects in the scene count from one: Node(0) is the object that
    // Tap("Milestone1/Claim") presses. An index past the track's end throws, and the milestones
    // tab must have been built.
    static Ref<MilestoneNodeView> Node(int index) {
        return Milestones()->Milestones().at(static_cast<std::size_t>(index));
    }

    // A hidden badge counts as 0, whatever number its label still holds from before. A shown one
    // is read from its label, so the tests compare what the player sees and not a count kept by
    // the model.
    static int Badge(LiveEventContentId::Id tab) {
        const auto& tabs = EventView()->View()->GetTabsView().Tabs();
        const Ref<Transform> badge = tabs.at(tab)->GetTransform().Find("Badge");
        if (!badge->GetSceneObject().ActiveSelf()) return 0;
        return std::stoi(badge->Find("Label")->GetSceneObject().GetComponent<Label>()->Text());
    }

    // The game's own record of a winter milestone, as opposed to Node, which is its view. It is
    // looked up through the service at each call, so it also tells the truth after a fetch has
    // brought new events.
    static const Milestone& Track(int index) {
        return Service()
            .LiveEvents()
            ->GetEvent("winter-rush")
            ->milestones->milestones.at(static_cast<std::size_t>(index));
    }

    /// An event's points on the stand-in, which the next fetch brings.
    void ScoreEvent(const std::string& eventId, std::int64_t points) {
        // The JSON values are taken out as copies, changed and set back, so both Set calls at the
        // end are needed. Progress is overwritten, not added to, while other fields of the event
        // and the other events of the player stay. The points go to the first player of the world,
        // so the helper is for a world in which that is the tested one.
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue& features = world.players.begin()->second.features["liveEvents"];
            JsonValue events = features["events"].IsObject() ? features["events"] : JsonValue::Object();
            JsonValue own = events[eventId].IsObject() ? events[eventId] : JsonValue::Object();
            own.Set("progress", points);
            events.Set(eventId, own);
            features.Set("events", events);
        });
    }
    void ScoreMarksman(std::int64_t points) { ScoreEvent("marksman-week", points); }

    /// The winter event's first milestone gives `reward` in place of its gold, and the events are fetched again.
    void GiveFirstWinterMilestone(const char* reward) {
        // The rules are edited as copies from the inside out: the reward, the first milestone, the
        // track, the event and at last the whole document. Every other milestone and event is
        // appended unchanged and in its old place, because the tests address milestones by their
        // index. The event's screen must be opened after this, so that its nodes are made from the
        // fetched rules.
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue rules = world.Content("backend/live_events.json");
            JsonValue events = JsonValue::Array();
            for (JsonValue event : rules["events"].Items()) {
                if (event["id"].AsString() == "winter-rush") {
                    JsonValue milestones = event["milestones"];
                    JsonValue first = milestones.At(0);
                    first.Set("reward", JsonValue::Parse(reward));
                    JsonValue track = JsonValue::Array({first});
                    for (std::size_t i = 1; i < milestones.Size(); ++i) track.Append(milestones.At(i));
                    event.Set("milestones", track);
                }
                events.Append(event);
            }
            rules.Set("events", events);
            world.SetContent("backend/live_events.json", rules);
        });
        FetchEventsAgain();
    }

    // Pictures for a person to look at. No check rests on them, and without a folder in
    // KARVEX_SHOTS none is taken.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
};

// For paths that the template is known to have: neither the object nor its label is tested for
// null. The text is the label's whole text, markup included.
std::string LabelOf(const Component& part, const std::string& path) {
    return part.GetTransform().Find(path)->GetSceneObject().GetComponent<Label>()->Text();
}

/// Where a part, or the object at the path under it, lies on the screen.
Rect ScreenRectOf(const Component& part, const std::string& path = {}) {
    // An empty path means the part itself. A path that leads nowhere is noted as a failure and
    // answered with an empty rectangle, so that the test goes on and tells its other findings too.
    const Ref<Transform> found = path.empty() ? Ref<Transform>(&part.GetTransform()) : part.GetTransform().Find(path);
    EXPECT_TRUE(found) << path;
    return found ? found->GetSceneObject().GetComponent<RectTransform>()->ScreenRect() : Rect{};
}

// Follows one claim through the places that must agree on it: the node's button, the tab's badge,
// the profile's gold, the analytics log and the server's list of requests. A relaunch at the end
// throws the game's own memory away, so what is still true then was kept by the server.
TEST_F(EventScreen, AReachedMilestoneIsClaimedOnceAndWhatItGrantsStaysAcrossARelaunch) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    Shot("event");
    ASSERT_EQ(Milestones()->Milestones().size(), 4u);
    EXPECT_TRUE(Node(0)->IsClaimButtonShown());
    EXPECT_TRUE(Node(1)->IsClaimButtonShown());
    EXPECT_FALSE(Node(2)->IsClaimButtonShown()) << "1500 points are not reached with 720";
    EXPECT_EQ(Badge(LiveEventContentId::Id::Milestones), 2);

    // Read before the tap, since the veteran already has gold of his own and the test can only
    // check the difference.
    const std::int64_t gold = App::User().SoftCurrency();
    Tap("Milestone1/Claim");
    // The game's record turns claimed when the server has answered, not at the tap. The gold, the
    // button and the badge are looked at after this point, once the popups have settled.
    ASSERT_TRUE(Game().RunUntil([] { return Track(0).claimed; }, 10));
    Settle();
    Shot("claimed");
    EXPECT_EQ(App::User().SoftCurrency(), gold + 800) << "the receipt's gold, granted to the profile";
    EXPECT_FALSE(Node(0)->IsClaimButtonShown());
    EXPECT_EQ(Badge(LiveEventContentId::Id::Milestones), 1);
    EXPECT_EQ(analytics::LoggedEvents("LiveEventsClaimMilestoneReward").size(), 1u) << "logged once";
    EXPECT_EQ(Game().Server().Requests("applyClaim").size(), 1u);

    Relaunch();
    GotoHomeWithLiveEvents();
    EXPECT_EQ(App::User().SoftCurrency(), gold + 800);
    // The screen is built again from fetched events. A claim remembered by the old view alone
    // would show its button here once more.
    OpenEvent("winter-rush");
    EXPECT_FALSE(Node(0)->IsClaimButtonShown()) << "the server remembers the claim";
    EXPECT_TRUE(Node(1)->IsClaimButtonShown());
}

TEST_F(EventScreen, AClaimAnsweredAfterThePlayerLeftTheEventStillGivesItsPrize) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    const std::int64_t gold = App::User().SoftCurrency();
    // The next claim is answered after 6 seconds, later ones as usual. That leaves time to press
    // the back key twice while the request is on its way.
    Game().Server().Script("metagame.claimableHandler.applyClaim", backend::Reply::Delay(6).Times(1));
    Tap("Milestone1/Claim");
    // The back key closes the loading popup, and again leaves the event before the server answers.
    Back();
    Back();
    ASSERT_EQ(Screen(), nullptr) << Stack();
    // Proves that the claim is still unanswered now that the screen is gone. If the answer had
    // come earlier, the rest of the test would pass without testing a late one.
    ASSERT_FALSE(Track(0).claimed);
    ASSERT_TRUE(Game().RunUntil([] { return Track(0).claimed; }, 10));
    Settle();
    EXPECT_EQ(App::User().SoftCurrency(), gold + 800) << "the server granted it: the profile has it too";
    Relaunch();
    GotoMenus(MenusScreen::Home);
    EXPECT_EQ(App::User().SoftCurrency(), gold + 800);
}

TEST_F(EventScreen, AClaimAnsweredAfterTheEventsWereFetchedAgainStillGivesItsPrize) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    // The same late answer as in the test before, but with the events replaced in between: the
    // milestone that the claim was made for belongs to data which the game has since fetched
    // again.
    const std::int64_t gold = App::User().SoftCurrency();
    Game().Server().Script("metagame.claimableHandler.applyClaim", backend::Reply::Delay(6).Times(1));
    Tap("Milestone1/Claim");
    Back();
    Back();
    ASSERT_EQ(Screen(), nullptr) << Stack();
    // Leaving a squad, or a level, fetches the events again while the claim is on its way.
    Service().Refetch();
    // The wait is for the gold and not for Track(0).claimed, because the refetched events may tell
    // of the claim on their own. The gold shows that the prize itself has been handed out.
    ASSERT_TRUE(Game().RunUntil([&] { return App::User().SoftCurrency() == gold + 800; }, 10))
        << "the server granted it: the profile has it too";
    Settle();
    // Looked at a second time after everything has settled: the late answer and the fetched events
    // both know of the claim, and only one of them may pay for it.
    EXPECT_EQ(App::User().SoftCurrency(), gold + 800) << "once";
    EXPECT_TRUE(Track(0).claimed);
}

TEST_F(EventScreen, AClaimAnsweredWhileThePlayerIsInALevelGivesItsPrizeThereAndKeepsItAcrossARelaunch) {
    BootVeteranToLiveEvents();
    // Gold, gems and bullets are kept in different parts of the profile, so one prize made of the
    // three shows whether the answer is handed out in full when no menu is there to present it.
    GiveFirstWinterMilestone(R"({"gold": 800, "gems": 30, "specialBullets": [{"id": "sb_piercer", "amount": 2}]})");
    OpenEvent("winter-rush");
    const std::int64_t gold = App::User().SoftCurrency();
    const int gems = App::User().HardCurrency();
    // The bullet is looked up at each call, so the same lambda serves after the change of scene
    // and after the relaunch.
    const auto bullets = [] { return App::SpecialBulletManager().GetBulletById("sb_piercer")->Amount(); };
    const int piercers = bullets();
    Game().Server().Script("metagame.claimableHandler.applyClaim", backend::Reply::Delay(6).Times(1));
    Tap("Milestone1/Claim");
    // The request must have reached the server before the player sets off. Without this wait the
    // mission could start first, and the test would no longer be about an answer that comes late.
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("applyClaim").empty(); }, 10));
    const Ref<ui::PopupFactory> menusPopups = FindObjectOfType<ui::PopupFactory>();
    // The player sets off for a mission before the server answers: the menus and their popups are gone.
    Play(*App::User().Regions().FindUniqueIdLevel("Harbourmaster"));
    // The reference was taken in the menus and reads as empty once its object is destroyed. This
    // shows that the popup factory is gone, so the prize can't have gone through the menus'
    // popups.
    ASSERT_FALSE(menusPopups);
    ASSERT_FALSE(Track(0).claimed);
    ASSERT_TRUE(Game().RunUntil([] { return Track(0).claimed; }, 15));
    Game().Seconds(1);
    EXPECT_EQ(App::User().SoftCurrency(), gold + 800) << "the server granted it: the profile has it at once";
    EXPECT_EQ(App::User().HardCurrency(), gems + 30);
    EXPECT_EQ(bullets(), piercers + 2);
    const std::vector<JsonValue> logged = analytics::LoggedEvents("LiveEventsClaimMilestoneReward");
    ASSERT_EQ(logged.size(), 1u) << "the claim is logged though its screen has gone";
    // The log counts milestones from one and writes the number as text, so the track's first
    // milestone is "1".
    EXPECT_EQ(logged[0]["parameters"]["milestoneNumber"].AsString(), "1");

    GotoMenus(MenusScreen::Home);
    // The relaunch comes after a visit to the home screen, so both moments at which a prize could
    // be handed out a second time have passed before the amounts are compared again.
    Relaunch();
    GotoHomeWithLiveEvents();
    EXPECT_EQ(App::User().SoftCurrency(), gold + 800) << "given once, and kept";
    EXPECT_EQ(App::User().HardCurrency(), gems + 30);
    EXPECT_EQ(bullets(), piercers + 2);
    EXPECT_EQ(Game().Server().Requests("applyClaim").size(), 1u);
    OpenEvent("winter-rush");
    EXPECT_FALSE(Node(0)->IsClaimButtonShown()) << "the server remembers the claim";
}

// These prizes are no currencies: a mod is a record of its own, while boosts and bullets are
// amounts. The test therefore compares both sides, the game's managers and the server's player,
// before the claim, after it and after a relaunch.
TEST_F(EventScreen, AMilestonesModBoostAndBulletsAreGrantedOnceOnBothSidesAndKeptAcrossARelaunch) {
    BootVeteranToLiveEvents();
    GiveFirstWinterMilestone(R"({"mods": [{"id": "mod_morebullets", "level": 1}],
                                       "temporaryBoosts": ["pat02"],
                                       "specialBullets": [{"id": "sb_piercer", "amount": 3}]})");
    const std::string userId = App::MetagamePlayerHolder().Player().userId;
    const auto ownedMods = [] {
        return std::ranges::count_if(App::ModManager().OwnedMods(), [](const mods::ModItemPtr& mod) {
            return mod->ModInfo()->UniqueId() == "mod_morebullets";
        });
    };
    const auto boostUnits = [] { return App::GearManager().GetBoostById("pat02")->Amount(); };
    const auto bullets = [] { return App::SpecialBulletManager().GetBulletById("sb_piercer")->Amount(); };
    // What the server holds of the three prizes at one moment. The records are kept whole beside
    // the counts, so that the last check can tell whether the same mods are still there and not
    // merely as many.
    struct OnTheServer {
        JsonValue records;
        int mods = 0;
        int boostUnits = 0;
        int bullets = 0;
    };
    // The values are copied out inside WithWorld, because the player's reference is good only
    // within that call. The snapshot can then be compared with a later one at leisure.
    const auto onTheServer = [&] {
        OnTheServer kept;
        Game().Server().WithWorld([&](backend::World& world) {
            const backend::Player& player = world.players.at(userId);
            kept.records = player.mods;
            // The comparison gives a bool, which adds 1 for a matching mod and 0 for another.
            // Boosts and bullets are read through a pointer instead: a consumable that the player
            // never had has no entry and stays at 0.
            for (const JsonValue& mod : player.mods.Items()) kept.mods += mod["modId"].AsString() == "mod_morebullets";
            if (const int* units = player.consumables.Find("pat02")) kept.boostUnits = *units;
            if (const int* units = player.consumables.Find("sb_piercer")) kept.bullets = *units;
        });
        return kept;
    };
    // Both items must be known to the game, as the lambdas above use what the lookup gives them
    // without a test for null.
    ASSERT_TRUE(App::GearManager().GetBoostById("pat02"));
    ASSERT_TRUE(App::SpecialBulletManager().GetBulletById("sb_piercer"));
    const int units = boostUnits();
    const int piercers = bullets();
    const OnTheServer before = onTheServer();
    // The mod must be new to the player on both sides. The counts of 1 further down are absolute,
    // unlike those of the boost and the bullets, which are compared with what was there before.
    EXPECT_EQ(ownedMods(), 0);
    EXPECT_EQ(before.mods, 0);

    OpenEvent("winter-rush");
    ASSERT_TRUE(Node(0)->IsClaimButtonShown());
    Shot("milestone_items");
    Tap("Milestone1/Claim");
    ASSERT_TRUE(Game().RunUntil([] { return Track(0).claimed; }, 10));
    auto& popups = economy::CollectRewardsPopupPlayer::Of(*FindObjectOfType<ui::PopupFactory>());
    // The popup is waited for to show that the player is told what he got. It comes after the
    // claim was recorded, so the counts below are read with the popup still in front.
    ASSERT_TRUE(Game().RunUntil([&] { return popups.IsShowingPopup(); }, 10)) << "what was granted is presented";
    Game().Seconds(1);
    Shot("milestone_items_collected");
    EXPECT_EQ(ownedMods(), 1);
    EXPECT_EQ(boostUnits(), units + 1);
    EXPECT_EQ(bullets(), piercers + 3);
    const OnTheServer kept = onTheServer();
    EXPECT_EQ(kept.mods, 1) << "the server's profile holds the mod too";
    EXPECT_EQ(kept.boostUnits, before.boostUnits + 1);
    EXPECT_EQ(kept.bullets, before.bullets + 3);
    EXPECT_EQ(Game().Server().Requests("applyClaim").size(), 1u);

    // The next launch reads the profile from the server, which replaces the game's own counts.
    Relaunch();
    GotoHomeWithLiveEvents();
    EXPECT_EQ(ownedMods(), 1);
    EXPECT_EQ(boostUnits(), units + 1);
    EXPECT_EQ(bullets(), piercers + 3);
    OpenEvent("winter-rush");
    EXPECT_FALSE(Node(0)->IsClaimButtonShown()) << "the server remembers the claim";
    // The records are compared whole with those from right after the claim. A mod granted again at
    // the relaunch, or replaced by a new one, would change them even if a count happened to agree.
    EXPECT_EQ(onTheServer().records, kept.records) << "granted once";
}

TEST_F(EventScreen, AReachedNodesDiamondAndGlowTakeTheEventsColourAndTheGlowStaysSeeThrough) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    // The expected colour comes from the event's own configuration, so the test goes on holding if
    // the event is given another colour.
    const Color event = Service().LiveEvents()->GetEvent("winter-rush")->eventsHub->GetMainColor();
    const auto colourOf = [](const MilestoneNodeView& node, const std::string& path) {
        return node.GetTransform().Find(path)->GetSceneObject().GetComponent<Image>()->GetColor();
    };
    for (const std::string path : {"Header/Diamond", "Header/Diamond/Inner"}) {
        EXPECT_EQ(colourOf(*Node(0), path), event) << path;
    }
    const Color glow = colourOf(*Node(0), "Header/Diamond/Glow");
    // Both colours are made opaque for this comparison, which is about red, green and blue alone.
    // The glow's transparency belongs to the art and is checked by itself on the next line.
    EXPECT_EQ(Color(glow.r, glow.g, glow.b, 1), Color(event.r, event.g, event.b, 1));
    EXPECT_NEAR(glow.a, 0.25f, 0.001f) << "the glow keeps the see-through of its art, over the diamond";
}

TEST_F(EventScreen, AGearSetsPrizeShowsTheSetsPictureOfItsSlot) {
    BootVeteranToLiveEvents();
    // Null while the node has no themed picture. It is asked again in each wait, because the
    // picture comes from a bundle and shows some time after the node itself.
    const auto themed = [](int node) -> GearSetThumbnailFromBundleView* {
        return Node(node)->GetComponentInChildren<GearSetThumbnailFromBundleView>(true).Get();
    };
    OpenEvent("winter-rush");
    ASSERT_TRUE(Node(3)->GetComponentInChildren<WinterGearRewardView>(true));
    ASSERT_TRUE(themed(3));
    ASSERT_TRUE(Game().RunUntil([&] { return themed(3)->IsThumbnailShown(); }, 10)) << "the winter set's torso";
    Game().ExpectText("WINTER PARKA");
    // The third milestone is the counterexample: a prize outside a gear set keeps the plain list
    // and gets no themed view.
    EXPECT_FALSE(Node(2)->GetComponentInChildren<GearSetThumbnailFromBundleView>(true)) << "a plain prize's list";
    Game().Drag("Milestone3", {-600, 0});
    Settle();
    Shot("winter_gear_reward");

    GotoMenus(MenusScreen::Home);
    // The Halloween night starts a little after the events are first seen, so it is brought
    // forward by 61 seconds. The trip to the home screen closes the winter event first, and the
    // next OpenEvent builds a new screen.
    StartEventsSooner(61);
    OpenEvent("halloween-night");
    ASSERT_TRUE(Node(3)->GetComponentInChildren<CrowGearRewardView>(true));
    // The condition tests the view before it asks for the picture, since the node's prize view may
    // not be there in the first frames.
    ASSERT_TRUE(Game().RunUntil([&] { return themed(3) && themed(3)->IsThumbnailShown(); }, 10))
        << "the crow set's head";
    Game().ExpectText("WATCH BEANIE");
    Game().Drag("Milestone3", {-600, 0});
    Settle();
    Shot("crow_gear_reward");
}

/// The Halloween night's second milestone is one special prize, its diamonds, shown large on a panel of its own.
TEST_F(EventScreen, ASpecialPrizeStandsAloneOnItsColumnsPanelAndTurnsGreyOnceCollected) {
    BootVeteranToLiveEvents();
    StartEventsSooner(61);
    // 900 points reach the second milestone exactly, which makes its special prize claimable. The
    // points are set on the server, so the relaunch is needed to bring them into the game.
    ScoreEvent("halloween-night", 900);
    Relaunch();
    GotoHomeWithLiveEvents();
    OpenEvent("halloween-night");
    EXPECT_FALSE(Node(0)->GetComponentInChildren<RewardSpecialView>(true)) << "a plain prize's list";
    // The inactive children are searched as well, here and below, so a view that is merely hidden
    // counts as present. For the missing list this makes the check stricter: it must not exist at
    // all.
    const Ref<RewardSpecialView> special = Node(1)->GetComponentInChildren<RewardSpecialView>(true);
    ASSERT_TRUE(special);
    EXPECT_FALSE(Node(1)->GetComponentInChildren<RewardListItemView>(true)) << "no list beside it";
    const Ref<RewardThumbnailView> picture = special->GetComponentInChildren<RewardThumbnailView>(true);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->ThumbnailType(), RewardType::Gem);
    EXPECT_FALSE(picture->IsGreyed());
    const Ref<Label> title = special->GetTransform().Find("Title")->GetSceneObject().GetComponent<Label>();
    EXPECT_FALSE(title->Text().empty());
    EXPECT_EQ(title->GetColor(), Color::White);
    // The second milestone's column is an odd one: its panel takes the template's odd colour.
    const Ref<Image> panel = special->GetTransform().Find("Panel")->GetSceneObject().GetComponent<Image>();
    EXPECT_EQ(panel->GetColor().ToHex(), "2A2216");
    Game().Drag("Milestone2", {-300, 0});
    Settle();
    Shot("special_reward");

    // The gems are compared as "more than before" rather than by an amount, as the test is about
    // the look of a collected prize and not about its size.
    const int gems = App::User().HardCurrency();
    Tap("Milestone2/Claim");
    // Either sign will do, the node's data or its button, since they need not change in the same
    // frame.
    ASSERT_TRUE(Game().RunUntil([] { return Node(1)->Data().WasClaimed || !Node(1)->IsClaimButtonShown(); }, 10));
    Settle();
    EXPECT_GT(App::User().HardCurrency(), gems) << "the diamonds, granted to the profile";
    EXPECT_TRUE(picture->IsGreyed());
    EXPECT_NE(title->GetColor(), Color::White) << "the claimed title's colour";

    Relaunch();
    GotoHomeWithLiveEvents();
    OpenEvent("halloween-night");
    // The relaunch destroyed the earlier views, so the prize is looked up again. Its grey look
    // must now come from the fetched claim, because no tap has happened in this run of the game.
    const Ref<RewardSpecialView> again = Node(1)->GetComponentInChildren<RewardSpecialView>(true);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->GetComponentInChildren<RewardThumbnailView>(true)->IsGreyed()) << "collected, after a relaunch";
    EXPECT_FALSE(Node(1)->IsClaimButtonShown());
    Game().Drag("Milestone2", {-300, 0});
    Settle();
    Shot("special_reward_claimed");
}

/// The Halloween night's milestones at 300, 900, 2,000 and 4,000 points: every reward's button reads "Collect", and
/// only a reached milestone's claims (before, a press tells the points missing, as a test below shows).
TEST_F(EventScreen, EveryMilestonesButtonReadsCollectAndOnlyAReachedOnesClaims) {
    BootVeteranToLiveEvents();
    StartEventsSooner(61);  // the night begins a minute after the first look at the events
    // The text as it stands; the button's style draws it in capitals.
    const std::string collect = localization::Localization::Get("PvpCollect");
    // The number of reached milestones follows from the thresholds 300, 900, 2,000 and 4,000: 225
    // reaches none, 300 is met exactly and counts as one, 1,999 has passed 300 and 900 but not
    // 2,000 and makes two, and 4,000 makes four.
    struct Case {
        std::int64_t points;
        int reached;
    };
    for (const Case& row : {Case{0, 0}, Case{225, 0}, Case{300, 1}, Case{1999, 2}, Case{4000, 4}}) {
        SCOPED_TRACE(Format("{0} points", row.points));
        // The row with 0 points needs no change on the server and no relaunch: it is the state in
        // which the veteran starts.
        if (row.points > 0) {
            // The points come with the events, which the game fetches when it starts.
            ScoreEvent("halloween-night", row.points);
            Relaunch();
            GotoHomeWithLiveEvents();
        }
        OpenEvent("halloween-night");
        // Shows that the points have arrived. Without it a fetch that still brought the old points
        // would make the button checks below fail, or pass, for the wrong reason.
        ASSERT_EQ(Service().LiveEvents()->GetEvent("halloween-night")->progress, row.points);
        ASSERT_EQ(Milestones()->Milestones().size(), 4u);
        // The slider value of the last of four milestones, index 3, is where its own quarter
        // begins: 3 / 4 = 0.75. It does not depend on the points, so it is the same in all rows.
        EXPECT_FLOAT_EQ(Milestones()->GetSliderValueForMilestone(3), 0.75F)
            << "each milestone owns a quarter of the bar";
        for (int i = 0; i < 4; ++i) {
            const Ref<Transform> button = Node(i)->GetTransform().Find("ClaimSlot/Claim");
            ASSERT_TRUE(button);
            EXPECT_TRUE(button->GetSceneObject().ActiveInHierarchy()) << "milestone " << i + 1;
            EXPECT_EQ(LabelOf(*Node(i), "ClaimSlot/Claim/Label"), collect) << "milestone " << i + 1;
            // Unlike the button's activity and text above, IsClaimButtonShown tells whether a
            // press claims. Indexes below the number reached must answer true: with 1,999 points
            // that is 0 and 1, but not 2 and 3.
            EXPECT_EQ(Node(i)->IsClaimButtonShown(), i < row.reached) << "milestone " << i + 1;
        }
        if (row.points == 225) Shot("halloween_milestones_225");
    }
}

/// A milestone shows a row for each of its rewards and no empty frame for the rows its list has to spare; the bar
/// toward the first milestone lines only what the points have filled, and its diamond lights up once they reach it.
TEST_F(EventScreen, TheTrackShowsOnlyRowsWithRewardsAndABarLitAsFarAsThePointsGo) {
    BootVeteranToLiveEvents();
    StartEventsSooner(61);
    // Points and the share of the first bar that they fill. The first milestone stands at 300, so
    // 225 points light 225 / 300 = 0.75 of it, and 300 light it whole.
    struct Case {
        std::int64_t points;
        /// The neon's share of the fill's width, which is the fill's own.
        float filled;
    };
    for (const Case& row : {Case{0, 0}, Case{225, 0.75f}, Case{300, 1}}) {
        SCOPED_TRACE(Format("{0} points", row.points));
        if (row.points > 0) {
            ScoreEvent("halloween-night", row.points);
            Relaunch();
            GotoHomeWithLiveEvents();
        }
        OpenEvent("halloween-night");
        const MilestonesView& view = *Milestones();
        // Both rectangles are measured on the screen, so the check holds whatever scale the canvas
        // has. The neon must start at the fill's left edge and end where the lit share ends; half
        // a pixel is allowed for rounding.
        const Rect fill = ScreenRectOf(view, "Progress/Fill");
        const Rect neonRect = ScreenRectOf(view, "Progress/Fill/Neon");
        EXPECT_NEAR(neonRect.width, row.filled * fill.width, 0.5f) << "the neon runs along the fill only";
        EXPECT_NEAR(neonRect.Left(), fill.Left(), 0.5f);
        // With 300 points the first milestone is reached, and the points no longer lie on the
        // first bar. The marker's label is therefore read only in the rows below that.
        if (row.points < 300) {
            const Ref<ProgressIndicatorView> marker = Milestones()->GetComponentInChildren<ProgressIndicatorView>();
            ASSERT_TRUE(marker);
            EXPECT_EQ(LabelOf(*marker, "Label"), Format("{0}", row.points));
        }
    }
    // 300 gold; 4,000 gold and 30 gems: one row and two, of the list's three.
    for (const auto& [index, rewards] : {std::pair{0, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(Node(index)->RewardList());
        const auto& rows = Node(index)->RewardList()->Rewards();
        ASSERT_EQ(rows.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // A spare row must be inactive in the scene, as an active row without content would
            // still draw its frame. The rows in use are the first ones, so the row's index alone
            // decides.
            EXPECT_EQ(rows[static_cast<std::size_t>(i)]->GetSceneObject().ActiveInHierarchy(), i < rewards)
                << "row " << i;
        }
    }
    Shot("halloween_track_300");
}

TEST_F(EventScreen, ATrackWithoutMilestonesLeavesItsBarAsItIsAndItsDismissalDropsTheScrollersListeners) {
    BootVeteranToLiveEvents();
    GotoHomeWithLiveEvents();
    OpenEvent("winter-rush");
    ContentView& content = EventView()->View()->GetContentView();
    for (const bool premium : {false, true}) {
        SCOPED_TRACE(premium ? "elite pass's track" : "plain track");
        // The track is made from its template by hand, beside the one on the screen, because the
        // running events all give their track milestones. The two templates differ, so the plain
        // and the elite one are both tried.
        const Ref<MilestonesView> track =
            Instantiate(content.GetMilestoneTemplate(premium), Ref<Transform>(&content.GetTransform()));
        track->GetSceneObject().SetActive(true);
        const Ref<Transform> bar = track->GetTransform().Find("Progress");
        const Ref<Transform> button = track->GetTransform().Find("Activate");
        // The activate button is optional in a template. When it is there, its state before
        // Present is remembered, as an empty track must leave it alone.
        const bool buttonBefore = button && button->GetSceneObject().ActiveSelf();
        // Presented with no milestones at all. Positions and fill are shares of the milestone
        // count, so a track of none has to be left out of that reckoning: the bar stays shown and
        // its fill stays at 0.
        track->Present({}, {.eventId = "winter-rush", .hasPremiumTrack = premium});
        EXPECT_TRUE(track->Milestones().empty());
        EXPECT_TRUE(bar->GetSceneObject().ActiveSelf()) << "no bar change";
        EXPECT_EQ(bar->Find("Fill")->GetSceneObject().GetComponent<Image>()->FillAmount(), 0);
        if (button) EXPECT_EQ(button->GetSceneObject().ActiveSelf(), buttonBefore);

        int heard = 0;
        // The listener is registered in the track's name, so it counts among those that a
        // dismissal has to drop.
        track->Scroller()->Scrolled.Subscribe(track.Get(), [&](Vector2) { ++heard; });
        track->Dismiss();
        // The event is raised by hand instead of by a drag, which reaches the listeners, if there
        // are some left, without a frame or a touch.
        track->Scroller()->Scrolled(Vector2{0.5f, 0});
        EXPECT_EQ(heard, 0) << "the scroller's listeners go with the track";
        // The test made this track itself and removes it before the next round, so the content
        // holds no second track when the other template is tried.
        Destroy(track->GetSceneObject());
    }
}

TEST_F(EventScreen, GenericCurrenciesHandedToTheClaimerAreAddedToThePlayersOwn) {
    BootVeteranToLiveEvents();
    economy::CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    // The sum before is read first, because the claim adds to what the player owns: 40 more, and
    // not 40 in place of the old amount.
    const int before = currencies.GetCurrencyValue("halloweenCandy");
    OrderedMap<std::string, int> granted;
    granted["halloweenCandy"] = 40;
    EventsHubRewardClaimerViewController::ClaimGenericCurrencies(granted);
    EXPECT_EQ(currencies.GetCurrencyValue("halloweenCandy"), before + 40);
}

// Special bullets are counted in whole rounds, grouped as every quantity is but never shortened; gold takes the
// big-number form, which shortens millions.
TEST_F(EventScreen, SpecialBulletsArePrizedInWholeGroupedDigitsAndGoldInTheBigNumberForm) {
    BootVeteranToLiveEvents();
    const Reward reward = FromJsonText<Reward>(
        R"({"gold": 2500000, "specialBullets": [{"id": "sb_piercer", "amount": 1500}, {"id": "sb_piercer", "amount": 2500000}]})");
    // A limit of -1 asks for the whole prize. The gold becomes the first entry and the bullets
    // follow; the two stacks of the same bullet stay two entries, in the order of the document, so
    // the test can read 1,500 and 2,500,000 apart.
    const auto entries = EventHubRewardsViewDataBuilder::BuildViewInfo(reward, -1);
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].RewardType, RewardType::Gold);
    EXPECT_EQ(entries[0].RewardTitle, "2.5M");
    EXPECT_EQ(entries[1].RewardType, RewardType::SpecialBullets);
    EXPECT_EQ(entries[1].RewardTitle, "1,500");
    EXPECT_EQ(entries[1].Amount, 1500);
    EXPECT_EQ(entries[2].RewardTitle, "2,500,000") << "never shortened";
}

// The items of a prize come first, each looked up in the game; what the game does not know takes no room.
TEST_F(EventScreen, APrizesItemsComeBeforeItsCurrenciesAndOnlyKnownOnesTakeRoom) {
    BootVeteranToLiveEvents();
    // The prizes are made from whatever the game's content and the veteran's inventory hold,
    // rather than from fixed ids. The assertions that follow make sure that there are two gears
    // which can be found by id, and one weapon.
    const auto& gears = App::GearManager().AllGearList();
    ASSERT_GE(gears.size(), 2U);
    const std::string first = gears[0]->UniqueId();
    const std::string second = gears[1]->UniqueId();
    ASSERT_TRUE(App::GearManager().GetGearFromId(first) && App::GearManager().GetGearFromId(second));
    const auto owned = App::User().Inventory().OfType<weapons::WeaponData>();
    ASSERT_FALSE(owned.empty());
    const std::string weapon = owned.front()->UniqueId();
    // Builds a prize from its JSON text, in the shape the server sends, and answers its entries;
    // the limit is the most entries wanted.
    const auto build = [](const std::string& json, int limit) {
        return EventHubRewardsViewDataBuilder::BuildViewInfo(FromJsonText<Reward>(json), limit);
    };
    const std::string full =
        R"({"gears": [")" + first + R"(", ")" + second + R"("], "weapons": [")" + weapon + R"("], "gems": 50})";

    // Two gears and a weapon fill the limit of three, so the gems, which come after the items, get
    // no entry. Without a limit the same prize has four.
    const auto three = build(full, 3);
    ASSERT_EQ(three.size(), 3U) << "the gems are not reached";
    EXPECT_EQ(three[0].RewardType, RewardType::Gear);
    EXPECT_EQ(three[0].RewardId, first);
    EXPECT_EQ(three[0].RewardTitle, gears[0]->Title());
    EXPECT_EQ(three[0].Amount, 1);
    EXPECT_EQ(three[1].RewardId, second);
    EXPECT_EQ(three[2].RewardType, RewardType::Weapon);
    EXPECT_EQ(three[2].RewardId, weapon);
    EXPECT_EQ(three[2].RewardTitle, owned.front()->Title());
    EXPECT_EQ(build(full, -1).size(), 4U);
    EXPECT_EQ(build(full, -7).size(), 4U) << "any negative limit is none";

    // The limit counts the entries made and not the items read: the unknown gear is passed over,
    // and the second gear still gets the one place. If it were counted, the list would be empty.
    const auto one = build(R"({"gears": ["no-such-gear", ")" + second + R"("]})", 1);
    ASSERT_EQ(one.size(), 1U) << "an unknown gear uses no room";
    EXPECT_EQ(one[0].RewardId, second);
    EXPECT_TRUE(build(R"({"weapons": ["no-such-weapon"]})", -1).empty()) << "a weapon the player does not own";
}

// The hub's icons are picked by name whatever its case, and the default stands for a name it does not have.
TEST(BulletSprites, ASpriteIsFoundByNameInAnyCaseAndAnUnknownNameGivesTheDefault) {
    BulletSpriteSelector selector;
    selector.sprites = {Sprite("icon_elitepass"), Sprite("icon_medal")};
    selector.spriteDefault = Sprite("icon_default");
    // Looked up once as written and once in capitals, with the same result. The sprites here have
    // names only, so no picture has to be loaded for the test.
    EXPECT_EQ(selector.SelectSprite("icon_medal").Name(), "icon_medal");
    EXPECT_EQ(selector.SelectSprite("ICON_MEDAL").Name(), "icon_medal");
    EXPECT_EQ(selector.SelectSprite("icon_trophy").Name(), "icon_default");
}

// The content under the tab row is made at a tab's first selection, kept, and shown alone while its tab is selected.
TEST_F(EventScreen, ATabsContentIsMadeOnceAndOnlyTheSelectedTabsContentShows) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    using Id = LiveEventContentId::Id;
    TabsView& tabs = EventView()->View()->GetTabsView();
    ContentView& content = EventView()->View()->GetContentView();
    // The leaderboard's view being absent is worth testing only if its tab is there, hence this
    // check first.
    ASSERT_TRUE(tabs.Tabs().contains(Id::Leaderboard));
    EXPECT_FALSE(content.GetLeaderboardView()) << "not made before its tab is selected";
    tabs.OnTabClicked(Id::Leaderboard);
    const Ref<LeaderboardView> board = content.GetLeaderboardView();
    ASSERT_TRUE(board);
    // The tab is selected a second time while it is already in front. The view must be the same
    // object as before, and the count below shows that no second one was made and left behind.
    tabs.OnTabClicked(Id::Leaderboard);
    EXPECT_EQ(content.GetLeaderboardView(), board);
    // The contents of the tabs are children of one object. Walking through them finds a duplicate
    // that GetLeaderboardView could not tell of, as it answers a single view.
    const Ref<Transform> root = board->GetTransform().Parent();
    int boards = 0;
    for (const Ref<Transform>& child : root->Children())
        boards += child->GetSceneObject().GetComponent<LeaderboardView>() ? 1 : 0;
    EXPECT_EQ(boards, 1) << "selected twice, made once";

    // Several changes back and forth, ending on the milestones. The last selection alone decides
    // what shows, so the loop below expects exactly the milestones' view among the children to be
    // active.
    tabs.OnTabClicked(Id::Milestones);
    tabs.OnTabClicked(Id::Leaderboard);
    tabs.OnTabClicked(Id::Milestones);
    ASSERT_TRUE(content.GetMilestonesView());
    for (const Ref<Transform>& child : root->Children()) {
        EXPECT_EQ(child->GetSceneObject().ActiveSelf(), child == &content.GetMilestonesView()->GetTransform())
            << child->GetSceneObject().Name();
    }

    // A tab's id with the localization key of its title. The keys are not the ids' names
    // throughout: the leaderboard's key is a plural.
    struct Key {
        Id id;
        std::string_view key;
    };
    for (const Key& each :
         {Key{Id::Milestones, "Milestones"}, Key{Id::Leaderboard, "Leaderboards"}, Key{Id::Rules, "Rules"},
          Key{Id::Contributions, "Contributions"}, Key{Id::EventInfo, "EventInfo"}})
        EXPECT_EQ(LiveEventContentId::GetLocalizationKey(each.id), each.key);
    // A value that names no tab gets an empty key and no failure.
    EXPECT_EQ(LiveEventContentId::GetLocalizationKey(static_cast<Id>(9)), "");
}

// An event picture its bundle does not hold is none, with one error line that names it and the bundle.
TEST_F(EventScreen, AnEventPictureMissingFromItsBundleIsNoneWithOneErrorLine) {
    BootVeteranToLiveEvents();
    std::vector<std::string> errors;
    // Collects the error lines alone, so warnings and notes written while the picture is looked
    // for do not change the count. The text is copied, as the listener is handed a view of it.
    const LogListener listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    BundledResource picture;
    picture.bundleName = "EventsHubUI";
    picture.resourceName = "no_such_picture";
    // The bundle itself is one the hub uses; the picture's name is the only thing wrong. The error
    // must therefore name both, or a maintainer could not tell which of the two was missing.
    EXPECT_FALSE(EventsHubViewController::GetSpriteFromBundle(picture));
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors[0], "Can't find no_such_picture resource on EventsHubUI");
}

TEST_F(EventScreen, ARefusedClaimChangesNothingAndMayBeTriedAgain) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    const std::int64_t gold = App::User().SoftCurrency();
    const int gems = App::User().HardCurrency();
    // One refusal, then the server answers as usual. The second try in this test is thus a real
    // claim, with a real prize.
    Game().Server().Script("metagame.claimableHandler.applyClaim", backend::Reply::Refuse("KVX-500").Times(1));
    // The press is raised on the button itself instead of at a place on the screen, so nothing
    // that lies in front of the node can take it.
    Node(1)->GetTransform().Find("ClaimSlot/Claim")->GetSceneObject().GetComponent<Button>()->Clicked();
    // The milestones are locked while a claim is under way. The end of the lock is the sign that
    // the refusal was handled; if it stayed, the second try would be ignored.
    ASSERT_TRUE(Game().RunUntil([] { return !EventView()->Milestones()->IsLocked(); }, 10));
    Game().Seconds(1);
    // After a refusal the record, the gold, the button and the badge must all be as before. The
    // badge still counts two, since both reached milestones are still to be collected.
    EXPECT_FALSE(Track(1).claimed);
    EXPECT_EQ(App::User().SoftCurrency(), gold);
    EXPECT_TRUE(Node(1)->IsClaimButtonShown());
    EXPECT_EQ(Badge(LiveEventContentId::Id::Milestones), 2);

    // The error popup is closed by its own button; the claim then goes through.
    Node(1)->GetTransform().Find("ClaimSlot/Claim")->GetSceneObject().GetComponent<Button>()->Clicked();
    ASSERT_TRUE(Game().RunUntil([] { return Track(1).claimed; }, 10));
    // The gems are the second milestone's own prize, counted from before the refused try. The
    // total shows that the refusal itself gave nothing.
    EXPECT_EQ(App::User().HardCurrency(), gems + 12);
    EXPECT_FALSE(Node(1)->IsClaimButtonShown());
}

TEST_F(EventScreen, AnUnreachedMilestoneShowsOneToastOfThePointsMissingHoweverOftenItsButtonsAreSetUp) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    std::vector<std::string> toasts;
    ui::IToastService& toastService = App::ServicesProvider().GetToastService();
    // The toasts are counted by listening to the service, so the test sees how many were asked for
    // even if they would lie over one another on the screen.
    const Subscription listening =
        toastService.PositionedToasted().Subscribe([&](const std::string& text, Vector2) { toasts.push_back(text); });
    // As after an elite-pass activation and a subscription change.
    Node(2)->SetupClaimButton(true);
    // Setting the buttons up repeatedly is what could add a listener each time. With three set-ups
    // and no cleaning, one tap would bring three toasts.
    Node(2)->SetupClaimButton(false);
    EXPECT_FALSE(Node(2)->IsClaimButtonShown()) << "an unreached reward's button only explains";
    // Three readings of the scroller tell a glide from a jump: before the tap, one sixtieth of a
    // second after it, and when the toast has come. The middle one must lie strictly between the
    // others, whichever way the track moves.
    const float before = Milestones()->Scroller()->Position().x;
    Game().Tap("Milestone3/Claim");
    Game().Seconds(1.0f / 60);
    const float partway = Milestones()->Scroller()->Position().x;
    EXPECT_TRUE(toasts.empty()) << "the toast waits for the track to stop";
    ASSERT_TRUE(Game().RunUntil([&] { return !toasts.empty(); }, 5));
    const float after = Milestones()->Scroller()->Position().x;
    ASSERT_NE(after, before) << "the third milestone is brought to the middle";
    EXPECT_TRUE(std::min(before, after) < partway && partway < std::max(before, after))
        << "the track glides there rather than jumping: " << before << " " << partway << " " << after;
    // One more second is let pass before the toasts are counted, so that a second toast, if one
    // were on its way, would have arrived.
    Game().Seconds(1);
    ASSERT_EQ(toasts.size(), 1U) << "one tap, one toast";
    EXPECT_EQ(toasts[0], "780 more points to reach it") << "1500 points less the 720 scored";
    EXPECT_TRUE(Game().Server().Requests("applyClaim").empty());
    // The toast service outlives the test's local list, which the listener writes to, so the
    // listener has to go before the list does.
    toastService.PositionedToasted().Unsubscribe(listening);
}

// The marker of the player's points sits on a node's bar: its label must be whole, and neither the node's points above
// nor its first reward row below may cover it, on the plain track and on the elite pass's.
TEST_F(EventScreen, ThePointsMarkerOfANodeIsWholeAndTouchesNoRowOfItsNode) {
    BootVeteranToLiveEvents();
    // 300 points put the marksman week between its second and third milestones. The winter event
    // needs no change, as it has its 720 from the start.
    ScoreMarksman(300);
    Relaunch();
    GotoHomeWithLiveEvents();
    const auto screenRect = [](const Component& part, const std::string& path = {}) {
        return ScreenRectOf(part, path);
    };
    // Half a pixel is allowed on each side, as rectangles that share an edge may differ by
    // rounding once they have been scaled to the screen.
    const auto inside = [](const Rect& outer, const Rect& inner) {
        return inner.Left() >= outer.Left() - 0.5f && inner.Right() <= outer.Right() + 0.5f &&
               inner.Bottom() >= outer.Bottom() - 0.5f && inner.Top() <= outer.Top() + 0.5f;
    };
    // The two events differ in their node's template, hence the name of the points' label in the
    // row. The share along the bar is the points past the node's milestone over the distance to
    // the next: (720 - 600) / (1,500 - 600) = 120 / 900, and (300 - 250) / (500 - 250) = 50 / 250.
    struct Case {
        std::string eventId;
        int markedNode;
        std::string points;
        std::string pointsLabel;
        /// Where the points lie between the node's milestone and the next one.
        float along;
    };
    // Winter rush: 720 between 600 and 1,500; marksman week: 300 between 250 and 500.
    for (const Case& c : {Case{"winter-rush", 1, "720", "Header/Points", 120.0f / 900},
                          Case{"marksman-week", 1, "300", "Header/Number", 50.0f / 250}}) {
        SCOPED_TRACE(c.eventId);
        OpenEvent(c.eventId);
        for (int index = 0; index < static_cast<int>(Milestones()->Milestones().size()); ++index) {
            SCOPED_TRACE(index);
            const Ref<ProgressIndicatorView> marker = Node(index)->GetComponentInChildren<ProgressIndicatorView>();
            // The marker belongs to the last milestone reached, because a node's bar leads on from
            // it to the next one. The comparison covers both mistakes, a marker missing from its
            // node and one too many on another.
            ASSERT_EQ(marker != nullptr, index == c.markedNode) << "only the node whose segment holds the points";
            if (!marker) continue;
            const Rect box = screenRect(*marker);
            const Rect label = screenRect(*marker, "Label");
            // Made on the fill and moved under the bar, drawn over the fill, at the same place on screen.
            const Ref<Transform> bar = Node(index)->GetTransform().Find("Bar");
            ASSERT_TRUE(bar);
            // Its parent must be the bar and not the fill, and it must be the last child: children
            // are drawn in their order, so a later piece would cover the number.
            EXPECT_EQ(marker->GetTransform().ParentPointer(), bar.Get());
            EXPECT_EQ(&bar->GetChild(bar->ChildCount() - 1), &marker->GetTransform()) << "drawn last on the bar";
            const Rect fill = screenRect(*Node(index), "Bar/Fill");
            // The place is worked out from the fill's rectangle on the screen: its left edge plus
            // the share of its width. With 0.2 and a fill 200 pixels wide, the marker's middle is
            // 40 pixels from the left edge.
            EXPECT_NEAR(box.Center().x, fill.Left() + c.along * fill.width, 0.5f) << "at the player's points";
            EXPECT_NEAR(box.Center().y, fill.Center().y, 0.5f) << "centred on the bar";
            EXPECT_EQ(LabelOf(*marker, "Label"), c.points);
            EXPECT_TRUE(inside(box, label)) << "the label lies whole on the marker";
            EXPECT_TRUE(inside(screenRect(*Node(index)), box)) << "the marker stays on its node";
            EXPECT_FALSE(box.Overlaps(screenRect(*Node(index), c.pointsLabel))) << "the node's points stay clear";
            ASSERT_TRUE(Node(index)->RewardList());
            // Rows that hold no reward are checked along with the others. The marker's box and its
            // label are tested apart, since the two rectangles need not be the same.
            for (const Ref<RewardListItemView>& row : Node(index)->RewardList()->Rewards()) {
                const Rect rowRect = screenRect(*row);
                EXPECT_FALSE(box.Overlaps(rowRect)) << "a reward row covers the marker";
                EXPECT_FALSE(label.Overlaps(rowRect));
            }
        }
        Shot("points_marker_" + c.eventId);
        // The event is left before the next one is opened, so the second round works with a screen
        // built for its own event.
        Open(MenusScreen::Home);
        Settle();
    }
}

// At 0 points the marker of the first bar stands on the diamond at the bar's start: it is drawn over the diamond and
// over the fill's neon, so that its number is read.
TEST_F(EventScreen, TheFirstBarsMarkerIsDrawnOverTheBarsDiamondAndNeon) {
    BootVeteranToLiveEvents();
    OpenEvent("halloween-night");
    const Ref<Transform> bar = Milestones()->GetTransform().Find("Progress");
    ASSERT_TRUE(bar);
    const Ref<ProgressIndicatorView> marker = bar->GetSceneObject().GetComponentInChildren<ProgressIndicatorView>();
    ASSERT_TRUE(marker);
    EXPECT_EQ(LabelOf(*marker, "Label"), "0");
    // The order in which the bar's pieces are drawn: depth first, each after its parent.
    std::vector<const Transform*> drawn;
    // Depth first, a parent before its children and the children in their order: a piece later in
    // the list is drawn over an earlier one. The function is held in a std::function, because a
    // plain lambda could not call itself by name.
    const std::function<void(const Transform&)> walk = [&](const Transform& at) {
        drawn.push_back(&at);
        for (int child = 0; child < at.ChildCount(); ++child) walk(at.GetChild(child));
    };
    walk(*bar);
    // A piece's place in the drawing order, as its distance from the start of the list. The
    // pointers compare by address, so two pieces of the same name are not mixed up.
    const auto place = [&](const Transform* piece) { return std::ranges::find(drawn, piece) - drawn.begin(); };
    const Ref<Transform> diamond = bar->Find("Diamond");
    const Ref<Transform> neon = bar->Find("Fill/Neon");
    ASSERT_TRUE(diamond && neon);
    const auto markerPlace = place(&marker->GetTransform());
    EXPECT_GT(markerPlace, place(diamond.Get()));
    EXPECT_GT(markerPlace, place(neon.Get()));
    const auto box = marker->GetComponent<RectTransform>()->ScreenRect();
    // The order of drawing matters only where the pieces really meet, so the test also shows that
    // at 0 points the marker and the diamond share some room.
    EXPECT_TRUE(box.Overlaps(diamond->GetSceneObject().GetComponent<RectTransform>()->ScreenRect()))
        << "the marker stands on the diamond, which it must therefore cover";
    EXPECT_EQ(neon->GetSceneObject().GetComponent<ui::CustomRotatedGradient>()->Gradient(),
              Gradient::Between(Color::White, Color::White))
        << "the plain bar's neon keeps its template's colours; only the elite bar's takes the event's";
    Shot("first_bar_marker_at_zero");
}

/// On the elite pass's track a node's premium button claims only a reached, claimable, unclaimed reward while the pass
/// is on; with the pass off it asks for the locked toast, before the milestone for the points missing, and otherwise
/// does nothing. Its free button is hidden once the reward is claimed or may not be. A new multiplayer subscriber's
/// buttons are set again as with the pass off.
TEST_F(EventScreen, APremiumNodesButtonsClaimLockOrExplainByTheMilestoneAndThePass) {
    BootVeteranToLiveEvents();
    OpenEvent("marksman-week");
    // One node of the real screen is reused for every case. It is set up again with made-up data
    // each time, so the event's true points play no part here.
    const Ref<MilestoneNodeView> node = Node(0);
    ASSERT_TRUE(node);
    // What the node asks its listeners for, written as short texts. A case can then be compared
    // with one string that tells both the kind of request and its values.
    std::vector<std::string> heard;
    [[maybe_unused]] const Subscription claims = node->OnClaimButtonClicked.Subscribe(
        [&](int index, bool premium) { heard.push_back(Format("claim {0} {1}", index, premium)); });
    [[maybe_unused]] const Subscription locks =
        node->OnBlockedRewardPopupShown.Subscribe([&](Rect) { heard.push_back("locked"); });
    [[maybe_unused]] const Subscription missing = node->OnNotReachedRewardPopupShown.Subscribe(
        [&](Rect, std::int64_t points) { heard.push_back(Format("missing {0}", points)); });
    // Presses a button and answers the first thing that was heard: "hidden" if the button is not
    // active, which is not pressed then, and "nothing" if the press led to no request. The list is
    // emptied before each press, so an answer can't stem from the one before.
    const auto press = [&](const char* path) {
        const Ref<Transform> button = node->GetTransform().Find(path);
        if (!button->GetSceneObject().ActiveSelf()) return std::string("hidden");
        heard.clear();
        button->GetSceneObject().GetComponent<Button>()->Clicked();
        return heard.empty() ? std::string("nothing") : heard.front();
    };
    // One row for each way in which milestone, reward and pass can stand. The free button does not
    // look at the pass or at the premium claim: it reads "claim 0 False" in the first three rows,
    // and changes only when the reward may not be claimed or the milestone is not reached.
    const struct {
        const char* what;
        bool reached, claimable, premiumClaimed, pass;
        const char* premium;
        const char* free;
    } cases[] = {
        {"reached with the pass off", true, true, false, false, "locked", "claim 0 False"},
        {"reached with the pass on", true, true, false, true, "claim 0 True", "claim 0 False"},
        {"claimed with the pass on", true, true, true, true, "nothing", "claim 0 False"},
        {"not claimable with the pass on", true, false, false, true, "nothing", "hidden"},
        {"not reached", false, true, false, true, "missing 360", "missing 360"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A reached milestone gets 1200 points and an unreached one 640 of the 1000 needed, which
        // makes the 360 in the last row: 1000 - 640. The pass comes as the last argument, apart
        // from the node's record.
        node->Setup({.MilestoneIndex = 0,
                     .MilestoneCount = 3,
                     .PointsToAchieve = 1000,
                     .PointsToNextMilestone = 2000,
                     .CurrentPoints = c.reached ? 1200 : 640,
                     .IsComplete = c.reached,
                     .HasFreeReward = true,
                     .HasPremiumReward = true,
                     .WasPremiumClaimed = c.premiumClaimed,
                     .Layout = MilestoneEventHubConfig::MilestoneLayout::PremiumRewards,
                     .Claimable = c.claimable},
                    nullptr, c.pass);
        EXPECT_EQ(press("PremiumSlot/PremiumClaim"), c.premium);
        EXPECT_EQ(press("ClaimSlot/Claim"), c.free);
    }
    // Reached with the pass on, then the player subscribes: the buttons are set as with the pass off.
    node->Setup({.MilestoneIndex = 0,
                 .MilestoneCount = 3,
                 .PointsToAchieve = 1000,
                 .PointsToNextMilestone = 2000,
                 .CurrentPoints = 1200,
                 .IsComplete = true,
                 .HasFreeReward = true,
                 .HasPremiumReward = true,
                 .Layout = MilestoneEventHubConfig::MilestoneLayout::PremiumRewards,
                 .Claimable = true},
                nullptr, true);
    // The starting point for what follows: with the pass on, this very button claims. The node is
    // not set up again after this, so a changed answer can come only from the new subscription.
    ASSERT_EQ(press("PremiumSlot/PremiumClaim"), "claim 0 True");
    // A subscription that ends a day from now counts as running. The node must hear of it by
    // itself, as nobody calls its Setup here.
    App::MultiplayerSubscriptionInteractor().SetEndsAt(core::TrustedClock::UtcNow() + TimeSpan::FromDays(1));
    ASSERT_TRUE(App::MultiplayerSubscriptionInteractor().IsSubscriber());
    EXPECT_EQ(press("PremiumSlot/PremiumClaim"), "locked");
}

TEST_F(EventScreen, TheElitePassIsOfferedThenActivatedAndItsRewardsClaimedOnce) {
    BootVeteranToLiveEvents();
    ScoreMarksman(300);
    Relaunch();
    GotoHomeWithLiveEvents();
    OpenEvent("marksman-week");
    // Answers a copy of the milestones as they are at the moment of the call, so that it can be
    // polled while a claim is under way.
    const auto premium = [] { return Service().LiveEvents()->GetEvent("marksman-week")->milestones->milestones; };
    ASSERT_TRUE(Milestones()->IsActivateButtonShown());
    EXPECT_TRUE(Milestones()->IsActivateButtonInteractable());
    // Each node of this track lists two rewards, the premium one first and the free one second.
    // The indexes used below, 0 for premium, depend on that order.
    ASSERT_TRUE(Node(0)->RewardList() && Node(0)->RewardList()->Rewards().size() == 2);
    EXPECT_TRUE(Node(0)->RewardList()->Rewards()[0]->IsLockShown()) << "the premium reward waits for the pass";
    EXPECT_EQ(Badge(LiveEventContentId::Id::Milestones), 2) << "the free rewards of 100 and 250 points";
    const Ref<Transform> premiumBackground = Milestones()->GetTransform().Find("PremiumBg");
    ASSERT_TRUE(premiumBackground);
    EXPECT_TRUE(premiumBackground->GetSceneObject().ActiveSelf())
        << "the elite pass's row is lit where 300 points have not reached the last milestone's 2000";
    Shot("premium_locked");

    std::vector<std::string> toasts;
    ui::IToastService& toastService = App::ServicesProvider().GetToastService();
    // Listens for the toasts of this one tap alone. The listener is taken off again right after
    // the check, because it writes to a list that is local to the test.
    const Subscription listening =
        toastService.PositionedToasted().Subscribe([&](const std::string& text, Vector2) { toasts.push_back(text); });
    Tap("Milestone1/PremiumClaim");
    ASSERT_TRUE(Game().RunUntil([&] { return !toasts.empty(); }, 5));
    EXPECT_EQ(toasts.back(), "Get the elite pass to collect this reward");
    toastService.PositionedToasted().Unsubscribe(listening);

    // Without premium status the button offers the multiplayer subscription, and activates nothing.
    Tap("Activate");
    Game().Seconds(1);
    // Looked at after a second, so that a request sent by the press would have reached the server.
    // Offering the subscription must leave the event's pass untouched.
    EXPECT_TRUE(Game().Server().Requests("activateElitePassInEvent").empty());
    Shot("premium_offer");
    const auto offer = Popup<subscriptions::MultiplayerSubscriptionPopup>();
    // The trigger is what tells this offer from the same popup opened elsewhere: it names the
    // button that led here.
    EXPECT_EQ(offer->ImpressionTrigger(), "ElitePassButton") << "the multiplayer subscription is offered";
    Game().ExpectText("GET DEVEVAR IDAD");

    // A subscriber has premium status.
    Game().Server().WithWorld([](backend::World& world) {
        // Seven days from the server's own clock, in seconds: 7 * 86400 = 604,800. The status is
        // set on the server, and the relaunch that follows brings it into the game.
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    Relaunch();
    GotoHomeWithLiveEvents();
    CloseTheDailyReward();
    OpenEvent("marksman-week");
    Tap("Activate");
    // The popup appears when the pass has been switched on, so waiting for it also waits for the
    // server's answer. The event's record and the activate button are read afterwards.
    ASSERT_TRUE(Game().RunUntil([] { return EventView()->Milestones()->UnlockPopup() != nullptr; }, 10));
    EXPECT_TRUE(Service().LiveEvents()->GetEvent("marksman-week")->IsElitePassActive());
    EXPECT_FALSE(Milestones()->IsActivateButtonShown());
    const Ref<ElitePassUnlockPopup> popup = EventView()->Milestones()->UnlockPopup();
    // The popup's timeline grows the badge in over its first second, from 0.3 of its size to the whole of it.
    const Transform& badge = *popup->GetTransform().Find("Frame/Body/Badge");
    EXPECT_GT(badge.LocalScale().x, 0.3f);
    EXPECT_LT(badge.LocalScale().x, 0.99f) << "still growing in";
    // The popup takes two touches: the first jumps to the end of its opening, the second closes
    // it. A single one must therefore leave it open, with its badge at full size at once.
    popup->CheckClose();
    EXPECT_TRUE(popup->GetSceneObject().ActiveSelf()) << "the first touch skips the opening";
    EXPECT_FLOAT_EQ(badge.LocalScale().x, 1) << "to the middle of the timeline, where the badge is grown";
    Game().Seconds(0.3f);
    Shot("premium_unlocked");
    EXPECT_TRUE(popup->IsShowing()) << "only the opening was skipped";
    // The second touch. The popup goes away with an animation, so its end is waited for before the
    // track behind it is looked at.
    popup->CheckClose();
    ASSERT_TRUE(Game().RunUntil([&] { return !popup->GetSceneObject().ActiveSelf(); }, 5));
    Settle();
    EXPECT_FALSE(Node(0)->RewardList()->Rewards()[0]->IsLockShown());
    // 300 points have reached the milestones at 100 and 250. With the pass on, both the free and
    // the premium reward of each can be collected: 2 * 2 = 4, where the locked track counted 2.
    EXPECT_EQ(Badge(LiveEventContentId::Id::Milestones), 4) << "two free and two premium rewards";

    const int gems = App::User().HardCurrency();
    Tap("Milestone1/PremiumClaim");
    // Waits for the premium claim of the first milestone. Its free reward has a claim of its own
    // and stays open, which is why the badge falls by one and not by two.
    ASSERT_TRUE(Game().RunUntil([&] { return premium()[0].premiumClaimed; }, 10));
    Settle();
    Shot("premium_claimed");
    EXPECT_EQ(App::User().HardCurrency(), gems + 5);
    EXPECT_FALSE(Node(0)->IsPremiumClaimButtonShown());
    EXPECT_EQ(Badge(LiveEventContentId::Id::Milestones), 3);

    Relaunch();
    GotoHomeWithLiveEvents();
    CloseTheDailyReward();
    // The claim, the gems and the pass itself must all come back from the server: this run of the
    // game has neither activated nor claimed anything.
    EXPECT_EQ(App::User().HardCurrency(), gems + 5);
    OpenEvent("marksman-week");
    EXPECT_FALSE(Milestones()->IsActivateButtonShown()) << "the server keeps the pass";
    EXPECT_TRUE(premium()[0].premiumClaimed);
}

TEST_F(EventScreen, TheElitePassFramesUnlockEachRewardOnceAndShowItsStateAfterARelaunch) {
    BootVeteranToLiveEvents();
    // The points and the premium status are both in place before the first look at the event, so
    // one relaunch brings them together. The pass itself is still off until the button is pressed
    // further down.
    ScoreMarksman(300);
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.info.premiumPlusExpiry = world.UnixNow() + 7 * 86400;
    });
    Relaunch();
    GotoHomeWithLiveEvents();
    CloseTheDailyReward();
    OpenEvent("marksman-week");
    // The unlocking animation of one reward's cell. The premium reward is the first in a node's
    // list and the free one the second. It is fetched at each call, since the cells after the
    // relaunch are new ones.
    const auto cell = [](int milestone, bool premium) {
        return Node(milestone)->RewardList()->Rewards()[premium ? 0 : 1]->UnlockingAnimator();
    };
    // Whether the game has noted that this reward's unlocking was shown. The note is kept by event
    // and reward index, and it outlives the relaunch, as the end of the test relies on.
    const auto played = [](int milestone, bool premium) {
        return RewardUnlocking::WasPlayed("marksman-week", RewardUnlocking::RewardIndex(milestone, premium));
    };
    ASSERT_TRUE(cell(0, true) && cell(0, false));
    // Each milestone takes two indexes, the premium reward the even one and the free reward the
    // odd one after it: milestone 0 has 0 and 1, milestone 3 starts at 2 * 3 = 6.
    EXPECT_EQ(RewardUnlocking::RewardIndex(0, true), 0);
    EXPECT_EQ(RewardUnlocking::RewardIndex(0, false), 1);
    EXPECT_EQ(RewardUnlocking::RewardIndex(3, true), 6);
    // The reached milestones' free rewards unlock at once; their premium ones glow behind the padlock.
    EXPECT_TRUE(played(0, false) && played(1, false));
    EXPECT_FALSE(played(2, false)) << "not reached";
    EXPECT_FALSE(played(0, true)) << "the pass is off";
    EXPECT_TRUE(cell(0, true)->IsFrameGlowing());
    EXPECT_TRUE(Node(0)->RewardList()->Rewards()[0]->IsLockShown());
    // Three seconds are longer than one cycle of the glow, so a glow that ran only once would have
    // ended by now.
    Game().Seconds(3);
    EXPECT_TRUE(cell(0, true)->IsFrameGlowing()) << "a reached reward behind the padlock glows without end";
    EXPECT_EQ(cell(2, true)->FrameImage()->GetColor(), RewardUnlocking::LockedGrey) << "an unreached one stays locked";
    Shot("elite_pass_frames_locked");

    Tap("Activate");
    ASSERT_TRUE(Game().RunUntil([] { return EventView()->Milestones()->UnlockPopup() != nullptr; }, 10));
    const Ref<ElitePassUnlockPopup> popup = EventView()->Milestones()->UnlockPopup();
    // The first call skips the popup's opening and the second closes it. The frames behind it are
    // checked once it has gone.
    popup->CheckClose();
    popup->CheckClose();
    ASSERT_TRUE(Game().RunUntil([&] { return !popup->GetSceneObject().ActiveSelf(); }, 5));
    // One second is still within the first cycle, so nothing may be noted yet. A player who leaves
    // at this moment will see the unlocking again.
    Game().Seconds(1);
    EXPECT_FALSE(played(0, true)) << "recorded once the glow's first cycle has run";
    // Both reached milestones' premium rewards unlock, and the wait ends when both are noted.
    // IsUnlocking just after it shows that the note is made while the animation still goes on.
    ASSERT_TRUE(Game().RunUntil([&] { return played(0, true) && played(1, true); }, 5));
    EXPECT_TRUE(cell(0, true)->IsUnlocking());
    Game().Seconds(0.6f);
    Shot("elite_pass_frames_unlocking");
    Game().Seconds(3);
    EXPECT_FALSE(played(2, true)) << "an unreached premium reward opens its padlock but does not unlock";
    // The frame's grey tells three states apart in this test: LockedGrey before the pass,
    // UnreachedGrey with the pass but without the points, and RedeemedGrey for a reward that has
    // been collected.
    EXPECT_EQ(cell(2, true)->FrameImage()->GetColor(), RewardUnlocking::UnreachedGrey);
    EXPECT_FALSE(cell(2, true)->IsFrameGlowing()) << "one cycle";
    EXPECT_TRUE(cell(0, true)->LightSpot()->ActiveSelf());
    EXPECT_TRUE(cell(0, true)->ConstantShine()->GetSceneObject().ActiveSelf());
    Shot("elite_pass_frames_unlocked");

    Tap("Milestone1/PremiumClaim");
    ASSERT_TRUE(Game().RunUntil(
        [] { return Service().LiveEvents()->GetEvent("marksman-week")->milestones->milestones[0].premiumClaimed; },
        10));
    Settle();
    Game().Seconds(1);
    EXPECT_EQ(cell(0, true)->FrameImage()->GetColor(), RewardUnlocking::RedeemedGrey);
    EXPECT_FALSE(cell(0, true)->IsFrameGlowing()) << "a redeemed reward stops glowing";

    Relaunch();
    GotoHomeWithLiveEvents();
    CloseTheDailyReward();
    OpenEvent("marksman-week");
    // Half a second is enough for the cells to take their look and too short for an unlocking to
    // have run its course. An animation wrongly played again would still be seen here.
    Game().Seconds(0.5f);
    EXPECT_FALSE(cell(0, false)->IsUnlocking()) << "played before: straight to its look";
    EXPECT_TRUE(cell(0, false)->ConstantShine()->GetSceneObject().ActiveSelf()) << "claimable";
    EXPECT_FALSE(cell(1, true)->IsUnlocking());
    EXPECT_TRUE(cell(1, true)->IsFrameGlowing()) << "a claimable premium reward glows";
    Game().Seconds(1);
    // The first premium reward was collected before the relaunch, so it must go to its redeemed
    // look without a new claim.
    EXPECT_EQ(cell(0, true)->FrameImage()->GetColor(), RewardUnlocking::RedeemedGrey);
}

/// The marksman week's milestones are at 100, 250, 500, 1000 and 2000 points, a fifth of the bar each; the share of
/// the milestone not yet passed counts from no points.
TEST_F(EventScreen, TheEliteBarPlaysOnlyThePointsGainedSinceTheLastVisitThatSawItsAnimationToTheEnd) {
    BootVeteranToLiveEvents();
    ScoreMarksman(300);
    Relaunch();
    GotoHomeWithLiveEvents();
    // Opens the event without waiting for things to settle, unlike OpenEvent: the tests below read
    // the bar in the first moments of its animation, which settling would skip.
    const auto open = [this] {
        LiveEventScreenViewController::Setup("marksman-week");
        Shell().ShowScreen(MenusScreen::LiveEvent);
        ASSERT_TRUE(Game().RunUntil([] { return Milestones() != nullptr && !Milestones()->Milestones().empty(); }, 10));
    };
    // The bar's fill as drawn at this moment, from 0 to 1. While the animation runs it lies
    // between the share of the last visit and the share of the present points.
    const auto bar = [] {
        return Milestones()->GetTransform().Find("Progress/Fill")->GetSceneObject().GetComponent<Image>()->FillAmount();
    };
    const std::string lastProgress = "marksman-week::LastProgress";
    // No earlier visit may be on record, or the first animation would start from that visit's
    // points and not from zero.
    ASSERT_FALSE(Preferences::HasKey(lastProgress));

    // Left before the bar is there: nothing is remembered, so the next visit plays it all again.
    open();
    EXPECT_LT(bar(), 0.1f) << "from no points";
    // In the middle of the animation. The visit is broken off from here, and it must still be
    // running for that to mean something.
    Game().Seconds(0.5f);
    EXPECT_TRUE(tween::IsTweening(Milestones().Get())) << "the bar fills through the shared tween";
    const Gradient& neon = Milestones()
                               ->GetTransform()
                               .Find("Progress/Fill/Neon")
                               ->GetSceneObject()
                               .GetComponent<ui::CustomRotatedGradient>()
                               ->Gradient();
    // The neon's first key is the event's colour made opaque, its second white. On a track without
    // an elite pass the template's own colours stay, as the test of the first bar's marker shows.
    const Color main = Service().LiveEvents()->GetEvent("marksman-week")->eventsHub->GetMainColor();
    ASSERT_EQ(neon.keys.size(), 2U);
    EXPECT_EQ(neon.keys[0].color, Color(main.r, main.g, main.b, 1))
        << "the elite bar's neon starts in the event's colour";
    EXPECT_EQ(neon.keys[1].color, Color::White);
    Back();
    ASSERT_EQ(Screen(), nullptr) << Stack();
    EXPECT_FALSE(Preferences::HasKey(lastProgress));

    // 300 points: two fifths and 300/500 of the third, 0.52.
    open();
    EXPECT_LT(bar(), 0.1f) << "from no points again";
    // Two seconds see the animation to its end, and this is when the points are put on record. The
    // 300 below are the points themselves and not the bar's share.
    Game().Seconds(2);
    EXPECT_NEAR(bar(), 0.52f, 1e-4f);
    EXPECT_EQ(Preferences::GetInt(lastProgress), 300);
    // The events with a record are listed by id, each followed by a comma, so a list of one ends
    // in a comma too.
    EXPECT_EQ(Preferences::GetString(MilestonesView::eventsProgressKey), "marksman-week,");
    Back();

    // Nothing new: the bar stands at 0.52 at once.
    open();
    // Read right after opening, without a wait: no points were gained, so the bar must not start
    // from zero again.
    EXPECT_NEAR(bar(), 0.52f, 1e-4f);
    Back();

    // 600 points: from 0.52 to three fifths and 600/1000 of the fourth, 0.72; the event is listed once.
    ScoreMarksman(600);
    // A fetch brings the new points without a relaunch, as if they had been scored while the game
    // was running.
    FetchEventsAgain();
    open();
    EXPECT_NEAR(bar(), 0.52f, 0.01f) << "from the points of the last visit";
    Game().Seconds(2);
    EXPECT_NEAR(bar(), 0.72f, 1e-4f);
    EXPECT_EQ(Preferences::GetInt(lastProgress), 600);
    EXPECT_EQ(Preferences::GetString(MilestonesView::eventsProgressKey), "marksman-week,");
}

TEST(PremiumTrackBackground, ItIsLitOnlyWhereTheIndicatorHasNotReached) {
    struct Case {
        float x, width, fill;
    };
    // The lit share is what lies beyond the indicator: 1 - x / width, kept between 0 and 1. At 25
    // of 100 that is 0.75; left of the start it stays 1 and past the end 0. A width of 0, as
    // before a layout, gives 1 instead of a division by zero.
    for (const Case& test : {Case{-5, 100, 1}, Case{0, 100, 1}, Case{25, 100, 0.75F}, Case{100, 100, 0},
                             Case{150, 100, 0}, Case{40, 0, 1}}) {
        EXPECT_FLOAT_EQ(PremiumTrackBgMask::FillFor(test.x, test.width), test.fill) << test.x << " of " << test.width;
    }
}

TEST_F(EventScreen, TheStandInSwitchesNoElitePassOnWithoutPremiumStatus) {
    BootVeteranToLiveEvents();
    bool failed = false;
    std::string code;
    // The request is made straight through the event's handler, past the button, which would offer
    // a subscription instead. It is thus the server that has to refuse. The empty success handler
    // makes a wrong success show as a wait that runs out.
    Service()
        .GetEventHandler("marksman-week")
        .ActivateEventElitePass(
            "marksman-week", [] {},
            [&](const std::string& error) {
                failed = true;
                code = error;
            });
    ASSERT_TRUE(Game().RunUntil([&] { return failed; }, 10));
    // The refusal's code reaches the error handler as the server gave it, and the event's record
    // stays without a pass.
    EXPECT_EQ(code, "KVX-403");
    EXPECT_FALSE(Service().LiveEvents()->GetEvent("marksman-week")->IsElitePassActive());
}

TEST_F(EventScreen, TheLeaderboardsPrizeRowChangesOnlyOnceTheServerHasGrantedIt) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    EventView()->View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Leaderboard);
    const auto board = [] { return EventView()->View()->GetContentView().GetLeaderboardView(); };
    ASSERT_TRUE(Game().RunUntil([&] { return board() && board()->ContentBuilt(); }, 10));
    Settle();
    Shot("leaderboard");
    // The player's row is known by its highlight. The rows are reused while the list scrolls, so
    // it is searched for at each call; null means that none of the rows made shows the player at
    // the moment.
    const auto playerRow = [&]() -> Ref<RankingElementView> {
        for (const Ref<RankingElementView>& row : board()->Rows()) {
            if (row->GetTransform().Find("Highlight")->GetSceneObject().ActiveSelf()) return row;
        }
        return nullptr;
    };
    // The list makes only a few rows more than fit, and the player's ninth place is not among them
    // until the list is scrolled.
    EXPECT_EQ(playerRow(), nullptr) << "ninth, below the rows that fit";
    // The pinned bar brings the player's row into the list.
    board()->GetTransform().Find("PlayerBar")->GetSceneObject().GetComponent<Button>()->Clicked();
    Settle();
    ASSERT_NE(playerRow(), nullptr) << "the player's row is among the ranks";
    ASSERT_TRUE(playerRow()->IsClaimButtonShown());
    // The press goes to the row that is the player's at that moment, raised on its button. It
    // needs the row in the list and must not be called before the player's bar has brought it
    // there.
    const auto collect = [&] {
        playerRow()->GetTransform().Find("Collect")->GetSceneObject().GetComponent<Button>()->Clicked();
    };
    // A copy of the player's result in the ended ranking. The event must have both a leaderboard
    // and a result, which neither dereference tests.
    const auto result = [] { return *Service().LiveEvents()->GetEvent("winter-rush")->leaderboard->result; };

    const int gems = App::User().HardCurrency();
    // The first claim is refused and later ones are answered as usual, so the same row can be
    // tried twice, with and without success.
    Game().Server().Script("metagame.claimableHandler.applyClaim", backend::Reply::Refuse("KVX-500").Times(1));
    collect();
    collect();  // a second tap while the first is answered is ignored
    EXPECT_TRUE(playerRow()->IsClaimButtonShown()) << "nothing changes before the answer";
    // The tab is locked from the press to the answer. That lock is what swallows the second tap
    // above, and the single request counted below is the proof.
    ASSERT_TRUE(Game().RunUntil([] { return !EventView()->LeaderboardTab()->IsLocked(); }, 10));
    EXPECT_TRUE(playerRow()->IsClaimButtonShown()) << "a refused claim may be tried again";
    EXPECT_FALSE(playerRow()->IsRewardGreyed());
    EXPECT_FALSE(result().claimed);
    EXPECT_EQ(Game().Server().Requests("applyClaim").size(), 1u);
    EXPECT_TRUE(analytics::LoggedEvents("LiveEventsClaimLeaderboardReward").empty()) << "a refusal logs no claim";

    collect();
    ASSERT_TRUE(Game().RunUntil([&] { return result().claimed; }, 10));
    EXPECT_FALSE(playerRow()->IsClaimButtonShown());
    EXPECT_TRUE(playerRow()->IsRewardGreyed());
    // Counted from before both tries, so the 25 gems are the prize given once and the refused try
    // gave none.
    EXPECT_EQ(App::User().HardCurrency(), gems + 25);
    EXPECT_EQ(analytics::LoggedEvents("LiveEventsClaimLeaderboardReward").size(), 1u) << "logged once";
    Game().Tap("GetIt");
    Settle();
    Shot("leaderboard_claimed");
}

TEST_F(EventScreen, TwoClaimsUnderWayEachHearTheirOwnAnswer) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    const int gems = App::User().HardCurrency();
    // The second milestone's claim is answered late; the player, who may close the loading popup with the back key,
    // collects the leaderboard's prize meanwhile.
    Game().Server().Script("metagame.claimableHandler.applyClaim", backend::Reply::Delay(3).Times(1));
    Node(1)->GetTransform().Find("ClaimSlot/Claim")->GetSceneObject().GetComponent<Button>()->Clicked();
    EventView()->View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Leaderboard);
    const auto board = [] { return EventView()->View()->GetContentView().GetLeaderboardView(); };
    // The wait is kept shorter than the delay of the milestone's answer, so that the leaderboard
    // can be reached while that claim is still open.
    ASSERT_TRUE(Game().RunUntil([&] { return board() && board()->ContentBuilt(); }, 2));
    board()->GetTransform().Find("PlayerBar")->GetSceneObject().GetComponent<Button>()->Clicked();
    Settle();
    Ref<RankingElementView> playerRow;
    for (const Ref<RankingElementView>& row : board()->Rows()) {
        // The player's row is kept in a variable this time, since the list is not scrolled again
        // and the row goes on showing the player.
        if (row->GetTransform().Find("Highlight")->GetSceneObject().ActiveSelf()) playerRow = row;
    }
    ASSERT_TRUE(playerRow && playerRow->IsClaimButtonShown());
    playerRow->GetTransform().Find("Collect")->GetSceneObject().GetComponent<Button>()->Clicked();
    const auto result = [] { return *Service().LiveEvents()->GetEvent("winter-rush")->leaderboard->result; };
    // Whichever answer comes first settles its own claim only.
    ASSERT_TRUE(Game().RunUntil([&] { return result().claimed || Track(1).claimed; }, 10));
    // The test does not depend on which answer comes first. It notes which one did and expects of
    // the other claim that its lock and its button are still as before: exactly one of the two may
    // be settled here.
    const bool milestoneFirst = Track(1).claimed;
    EXPECT_NE(milestoneFirst, result().claimed);
    EXPECT_EQ(EventView()->Milestones()->IsLocked(), !milestoneFirst);
    EXPECT_EQ(Node(1)->IsClaimButtonShown(), !milestoneFirst);
    EXPECT_EQ(EventView()->LeaderboardTab()->IsLocked(), milestoneFirst);
    EXPECT_EQ(playerRow->IsClaimButtonShown(), milestoneFirst) << "not shown as collected before it is granted";

    ASSERT_TRUE(Game().RunUntil([&] { return result().claimed && Track(1).claimed; }, 10));
    Settle();
    EXPECT_FALSE(EventView()->Milestones()->IsLocked());
    EXPECT_FALSE(EventView()->LeaderboardTab()->IsLocked());
    EXPECT_FALSE(Node(1)->IsClaimButtonShown());
    EXPECT_FALSE(playerRow->IsClaimButtonShown());
    // The second milestone gives 12 gems and the ranking 25, together 37. An answer heard by both
    // claims would have paid one of the prizes twice or marked the other as given.
    EXPECT_EQ(App::User().HardCurrency(), gems + 12 + 25) << "each prize granted once";
    EXPECT_EQ(Game().Server().Requests("applyClaim").size(), 2u);
}

namespace {

/// The rows that a list of this height makes: those that fit, and half as many again but at least two.
std::size_t RowsMadeFor(const ui::ReusableScroll& list, float rowHeight, float spacing, std::size_t entries) {
    // A row takes its height and one gap. With a list 600 high and 100 for each row and gap, 6
    // rows are visible, and max(6 / 2, 2) = 3 are added: 9. With 3 visible the integer half is 1,
    // so 2 are added instead, which makes 5.
    const int visible =
        static_cast<int>(std::ceil(list.GetComponent<RectTransform>()->Height() / (rowHeight + spacing)));
    // A list with fewer entries than this makes just one row for each entry: with 4 entries the 9
    // become 4.
    return std::min(static_cast<std::size_t>(visible + std::max(visible / 2, 2)), entries);
}

}  // namespace

/// A thousand ranks are shown by the few rows that fit: they are refilled as the list scrolls, each with its new
/// entry's rank, name and prizes, and a row that showed the player's prize to collect forgets it once recycled.
TEST_F(EventScreen, AThousandRanksAreShownByTheFewRowsThatFitEachRefilledWithItsNewEntry) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    EventView()->View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Leaderboard);
    const Ref<LeaderboardView> board = EventView()->View()->GetContentView().GetLeaderboardView();
    ASSERT_TRUE(Game().RunUntil([&] { return board->ContentBuilt(); }, 10));
    Settle();

    // A copy of the real ranking, whose configuration and result are kept while the entries are
    // replaced. The service's own record stays as it was.
    Leaderboard ranks = *Service().LiveEvents()->GetEvent("winter-rush")->leaderboard;
    ranks.entries.clear();
    // Position, name, score and id all follow from the number, so a row can be checked against its
    // position alone. The scores fall as the positions rise, as in a true ranking.
    for (int position = 1; position <= 1000; ++position) {
        ranks.entries.push_back({.position = position,
                                 .name = Format("Player {0}", position),
                                 .score = 100000 - position,
                                 .publicId = Format("p{0}", position)});
    }
    // The second place is the player's. It is in sight at first and has a prize to collect, so its
    // row is later reused for other entries: the one case in which an old claim could be left
    // behind.
    ranks.playerPosition = 2;
    ASSERT_TRUE(ranks.result && !ranks.result->claimed) << "the ended event's prize waits";
    // Gems for the first three, gold to the tenth, nothing to 599, a few gems from 600 on.
    ranks.configs->rewardConfigs = {{.reward = Reward{.gems = 100}, .position = 1},
                                    {.reward = Reward{.gold = 500}, .position = 4},
                                    {.reward = Reward{}, .position = 11},
                                    {.reward = Reward{.gems = 5}, .position = 600},
                                    {.position = 1001}};
    // The number of prize cells that a position must show. A tier reaches from its own position to
    // the one before the next tier: position 10 still has gold, 11 to 599 have nothing, 600 has
    // gems.
    const auto prizesOf = [](int position) -> std::size_t { return position <= 10 || position >= 600 ? 1 : 0; };
    // Built while another tab is in front, as a fetch that ends there builds it.
    EventView()->View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Milestones);
    Settle();
    // The entries arrive while the board is hidden behind the milestones. The rows must come out
    // right all the same once the tab is shown.
    board->SpawnRank(ranks, false);
    EventView()->View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Leaderboard);
    Settle();

    ui::ReusableScroll& list = board->ReusableScroll();
    const std::vector<Ref<RankingElementView>> made = board->Rows();
    const float rowHeight = made.at(0)->GetRectTransform().Height();
    // The number is worked out from the list's real height and the row's real height, so the test
    // follows changes of the layout. The bound of 20 below makes sure that it stays a handful and
    // not a thousand.
    EXPECT_EQ(made.size(), RowsMadeFor(list, rowHeight, LeaderboardView::rowSpacing, 1000));
    EXPECT_LT(made.size(), 20u);
    // The addresses of the rows made at first. Every row seen later must be one of them: it shows
    // that rows are reused and not destroyed and made anew.
    const std::set<const RankingElementView*> rowViews = [&] {
        std::set<const RankingElementView*> views;
        for (const auto& row : made) views.insert(row.Get());
        return views;
    }();
    EXPECT_TRUE(made.at(1)->IsClaimButtonShown()) << "the player's second place";

    // Checks all rows at one place of the list; "wanted" is an entry's index from zero. The rows
    // are asked for again, as their order follows the entries and changes when a row is moved from
    // one end to the other.
    const auto expectRowsShowTheirEntries = [&](int wanted) {
        SCOPED_TRACE(Format("scrolled to {0}", wanted));
        const std::vector<Ref<RankingElementView>> rows = board->Rows();
        ASSERT_EQ(rows.size(), made.size()) << "no row is made or lost while scrolling";
        const int top = list.TopItemIndex();
        EXPECT_LE(top, wanted);
        EXPECT_GE(top + static_cast<int>(rows.size()), wanted + 1) << "the entry wanted has its row";
        const RectTransform& viewport = *list.GetComponent<RectTransform>();
        bool wantedInSight = false;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            RankingElementView& row = *rows[k];
            // The row number k shows the entry k places after the top one, and positions count
            // from one: with the top at index 59, the first row shows position 60.
            const int position = top + static_cast<int>(k) + 1;
            EXPECT_TRUE(rowViews.contains(&row));
            EXPECT_EQ(LabelOf(row, "Position"), std::to_string(position));
            EXPECT_EQ(LabelOf(row, "Name"), Format("Player {0}", position));
            EXPECT_EQ(row.RewardViews().size(), prizesOf(position)) << position;
            EXPECT_EQ(row.IsClaimButtonShown(), position == 2) << position;
            if (position == wanted + 1) {
                // Having a row is not enough, as some rows lie outside the view. The middle of the
                // wanted row must be inside the list's rectangle on the screen.
                wantedInSight = viewport.ScreenRect().Contains(row.GetRectTransform().ScreenRect().Center());
            }
        }
        EXPECT_TRUE(wantedInSight);
        // Counts the children of the content, so a row that was taken out of use but left in the
        // scene would be noticed.
        EXPECT_EQ(list.GetComponent<ScrollView>()->Content().GetTransform().ChildCount(), made.size())
            << "the content holds the rows and nothing else";
    };
    // The stops are chosen for what they show: 599 is position 600, where the gems begin, and 994
    // is close to the end, where the list can't put the entry at its top. The way back to 0 brings
    // the player's claim button round again.
    for (const int index : {1, 60, 599, 600, 994, 300, 8, 0}) {
        list.GoTo(index);
        Game().Frames(3);
        expectRowsShowTheirEntries(index);
    }

    // Scrolled slowly, a row at a time comes round; the player's row, recycled, claims nothing.
    ScrollView& scroll = *list.GetComponent<ScrollView>();
    // Steps of 23 are meant to be smaller than a row, so the rows come round one after another,
    // unlike the leaps of GoTo. The way covers 70 rows, several times the number made.
    for (float y = 0; y < 70 * (rowHeight + LeaderboardView::rowSpacing); y += 23) {
        scroll.SetPosition({scroll.Position().x, y});
        Game().Frames(1);
    }
    Game().Frames(2);
    // The first row whose top is in sight.
    const float pitch = rowHeight + LeaderboardView::rowSpacing;
    // The first row starts one gap below the content's top, hence the gap taken off. With a gap of
    // 10 and a pitch of 110, y = 250 gives 240 / 110 = 2.18, rounded up to index 3: row 2 starts
    // at 230, already above the edge.
    expectRowsShowTheirEntries(
        static_cast<int>(std::ceil((scroll.Position().y - LeaderboardView::rowSpacing) / pitch)));
    // The buttons are pressed although they are hidden, because the event alone tells whether a
    // handler is still attached. One left over from the player's entry would send a claim to the
    // server.
    for (const Ref<RankingElementView>& row : board->Rows()) {
        row->GetTransform().Find("Collect")->GetSceneObject().GetComponent<Button>()->Clicked();
    }
    Settle();
    EXPECT_TRUE(Game().Server().Requests("applyClaim").empty()) << "no recycled row kept the player's claim";
    Shot("leaderboard_thousand");
}

/// Both ranking tables take their medals from the set that the event screen makes for them: the first three
/// positions their own medal, every other position the table's last one; a table set up with other medals shows those.
TEST_F(EventScreen, ARankedPlayersNameKeepsItsColourCodesAndNoTagOfItsOwn) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    EventView()->View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Leaderboard);
    const Ref<LeaderboardView> board = EventView()->View()->GetContentView().GetLeaderboardView();
    ASSERT_TRUE(Game().RunUntil([&] { return board->ContentBuilt(); }, 10));
    Settle();
    Leaderboard ranks = *Service().LiveEvents()->GetEvent("winter-rush")->leaderboard;
    // Two names that carry markup: the first uses a rich-text tag, which could change the size of
    // its text, the second the widget toolkit's codes in square brackets, which are allowed to
    // colour and embolden.
    ranks.entries = {{.position = 1, .name = "<size=400>HUGE</size>", .score = 900, .publicId = "p1"},
                     {.position = 2, .name = "[ff0000]Ace[-] [b]Bold[/b]", .score = 800, .publicId = "p2"}};
    board->SpawnRank(ranks, false);
    Settle();
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/event_ranking.png");
    std::map<std::string, Ref<Label>> names;
    for (const Ref<RankingElementView>& row : board->Rows()) {
        const Ref<Transform> name = row->GetTransform().Find("Name");
        // The labels are filed under their text without markup, so a name can be found however it
        // was written. Rows out of use are passed over.
        if (name && name->GetSceneObject().ActiveInHierarchy())
            names[StripMarkup(name->GetComponent<Label>()->Text())] = name->GetComponent<Label>();
    }
    // A tag of the name's own is shown as look-alike characters, with no size of its own.
    const std::string hostile = "\u2039size=400\u203aHUGE\u2039/size\u203a";
    ASSERT_TRUE(names.contains(hostile)) << "the hostile name as written";
    // "size=400HUGE/size" has 8 + 4 + 5 = 17 characters and the four look-alike brackets bring it
    // to 21. The brackets are added as a number, because each takes three bytes in UTF-8 and the
    // length of the whole string would count bytes. As many boxes as characters means that nothing
    // was swallowed as a tag.
    EXPECT_EQ(names[hostile]->CharacterBoxes().size(), std::string("size=400HUGE/size").size() + 4);
    // The toolkit's own colour and bold codes become rich text, as the chat and the leaderboards show them.
    ASSERT_TRUE(names.contains("Ace Bold"));
    EXPECT_EQ(names["Ace Bold"]->Text(), "<color=#ff0000>Ace</color> <b>Bold</b>");
    // The pinned bar shows the player's own name as the row does.
    board->BuildPlayerBar(&ranks.entries[1]);
    // The bar is filled by a path of its own, apart from the list's rows, so the conversion of the
    // codes has to be checked there as well.
    EXPECT_EQ(LabelOf(*board, "PlayerBar/Name"), "<color=#ff0000>Ace</color> <b>Bold</b>");
}

TEST_F(EventScreen, TheRankingTablesShowTheMedalsTheEventScreenHandsThem) {
    // The name of the medal's sprite at the path, or a text that no sprite has when the medal is
    // missing or hidden. A row without its medal thus fails the comparison with a readable
    // message.
    const auto medalOf = [](const Component& row, const std::string& path) -> std::string {
        const Ref<Transform> medal = row.GetTransform().Find(path);
        if (!medal || !medal->GetSceneObject().ActiveSelf()) return "<none>";
        return medal->GetSceneObject().GetComponent<Image>()->GetSprite().Name();
    };
    const auto medalOfPosition = [](int position) {
        return position <= 3 ? Format("RankingMedal{0}", position) : std::string("RankingMedalOther");
    };
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    EventView()->View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Leaderboard);
    const Ref<LeaderboardView> board = EventView()->View()->GetContentView().GetLeaderboardView();
    ASSERT_TRUE(Game().RunUntil([&] { return board->ContentBuilt(); }, 10));
    Settle();
    // Five rows are the least that show both kinds: the three medals of their own and at least two
    // rows with the common one.
    ASSERT_GE(board->Rows().size(), 5u);
    for (const Ref<RankingElementView>& row : board->Rows()) {
        const int position = std::stoi(LabelOf(*row, "Position"));
        EXPECT_EQ(medalOf(*row, "Medal"), medalOfPosition(position)) << position;
    }
    Shot("leaderboard_medals");

    /// Gold for everyone.
    class GoldMedals final : public pvp::IRankingSpriteProvider {
    public:
        // The provider hands out a reference, so the sprite has to be a member that lives as long
        // as the provider. The position plays no part: everyone gets the same medal.
        const std::optional<Sprite>& GetRankingMedalSprite(int /*position*/) const override { return _gold; }

    private:
        std::optional<Sprite> _gold = Sprite("RankingMedal1");
    };
    // Set up again with another provider and the entries spawned anew, the board must show the new
    // medals in all its rows, even for places that have a medal of their own. The board shares the
    // ownership of the provider, so the test keeps none.
    board->Setup({.Logger = core::TagLogger({"test"}),
                  .LocalizationKey = "ChristmasTitle",
                  .RankingSpriteProvider = std::make_shared<GoldMedals>()});
    board->SpawnRank(*Service().LiveEvents()->GetEvent("winter-rush")->leaderboard, false);
    Settle();
    for (const Ref<RankingElementView>& row : board->Rows()) EXPECT_EQ(medalOf(*row, "Medal"), "RankingMedal1");

    Open(MenusScreen::Home);
    Settle();
    // The squad has to be signed up, as only then do its members contribute and get rows with
    // medals.
    JoinASquad(true);
    ASSERT_TRUE(OpenMainScreen());
    MainScreen()->View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Contributions);
    Settle();
    const Ref<ContributionsView> contributions = MainScreen()->View()->GetContentView().GetContributionsView();
    ASSERT_TRUE(contributions);
    ASSERT_GE(contributions->Rows().size(), 4u) << "the squad's four contributors";
    for (const Ref<ContributionElementView>& row : contributions->Rows()) {
        // A row has several faces, and the medal is on the contributing one. Rows that show
        // another face have no position to read.
        if (row->CurrentFace() != ContributionElementView::Face::Contributing) continue;
        const int position = std::stoi(LabelOf(*row, "Contributing/Position"));
        EXPECT_EQ(medalOf(*row, "Contributing/Medal"), medalOfPosition(position)) << position;
    }
}

/// The main screen's row of tabs: each with its icon and a separator but the last, the focused one brighter, the
/// counts of prizes on their badges, and the tab seen last recovered only when the new row has it.
TEST_F(EventScreen, TheMainScreensTabsFocusCountAndRecoverTheTabSeenLast) {
    BootVeteranToLiveEvents();
    ASSERT_TRUE(OpenMainScreen());
    TabsView& tabs = MainScreen()->View()->GetTabsView();
    using Id = LiveEventContentId::Id;
    // Null if the tab is of another class, which the assertion below rules out for the three tabs.
    // An id that is not in the row makes at() throw.
    const auto animated = [&](Id id) { return dynamic_cast<TabViewAnimated*>(tabs.Tabs().at(id).Get()); };
    ASSERT_EQ(tabs.Tabs().size(), 3u);
    ASSERT_TRUE(animated(Id::EventInfo) && animated(Id::Milestones) && animated(Id::Contributions));
    EXPECT_TRUE(animated(Id::EventInfo)->IsSeparatorShown());
    EXPECT_TRUE(animated(Id::Milestones)->IsSeparatorShown());
    // The separator stands between a tab and the next, so the last tab in the row has none. With
    // the three tabs here, that is the contributions tab.
    EXPECT_FALSE(animated(Id::Contributions)->IsSeparatorShown()) << "the last tab";
    EXPECT_TRUE(animated(Id::EventInfo)->IsFocused());
    EXPECT_TRUE(tabs.Tabs().at(Id::EventInfo)->GetTransform().Find("Glow")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(tabs.Tabs().at(Id::Milestones)->GetTransform().Find("Glow")->GetSceneObject().ActiveSelf());
    EXPECT_EQ(tabs.Tabs()
                  .at(Id::Milestones)
                  ->GetTransform()
                  .Find("Icon")
                  ->GetSceneObject()
                  .GetComponent<Image>()
                  ->GetSprite()
                  .Name(),
              TabsView::SelectIconForTab(Id::Milestones).Name());
    EXPECT_EQ(TabsView::SelectIconForTab(Id::Milestones).Name(), "icon_elitepass");
    EXPECT_EQ(TabsView::SelectIconForTab(Id::Contributions).Name(), "contribution_mode_icon");
    Shot("main_screen_tabs");

    // The badge's text, or an empty string when the badge is hidden. A badge that showed "0" would
    // therefore be told from one that is gone.
    const auto badge = [&](Id id) {
        const Ref<Transform> root = tabs.Tabs().at(id)->GetTransform().Find("Badge");
        return root->GetSceneObject().ActiveSelf() ? root->Find("Label")->GetSceneObject().GetComponent<Label>()->Text()
                                                   : std::string();
    };
    tabs.UpdateNotificationNumber(Id::Milestones, 3);
    EXPECT_EQ(badge(Id::Milestones), "3");
    tabs.UpdateNotificationNumber(Id::Milestones, 0);
    EXPECT_EQ(badge(Id::Milestones), "");
    // A count for a tab that the row does not have is passed over. The check after it makes sure
    // that asking did not add an entry for the missing tab.
    tabs.UpdateNotificationNumber(Id::Leaderboard, 5);  // not in the row
    EXPECT_EQ(tabs.Tabs().count(Id::Leaderboard), 0u);

    // A press focuses its tab alone and is heard once.
    std::vector<Id> heard;
    // The listener stays for the rest of the test and also hears the tabs that open by themselves
    // further down, hence the clearing of the list between the cases.
    tabs.OnTabClick.Subscribe([&](Id id) { heard.push_back(id); });
    Tap("Tabs/Milestones");
    EXPECT_EQ(heard, std::vector<Id>{Id::Milestones});
    EXPECT_TRUE(animated(Id::Milestones)->IsFocused());
    EXPECT_FALSE(animated(Id::EventInfo)->IsFocused());

    // The tab seen last is recovered when the row has it, else the default opens.
    const struct {
        std::vector<std::pair<Id, int>> row;
        Id opens;
    } cases[] = {{{{Id::EventInfo, 0}, {Id::Milestones, 0}}, Id::Milestones},
                 {{{Id::EventInfo, 0}, {Id::Contributions, 0}}, Id::EventInfo}};
    // Each case first visits the milestones, which makes them the tab seen last, and then builds
    // another row. The first row has them, so they open; the second lacks them and opens its
    // default, the event's info. Either way one click is heard, not one for the default and one
    // more for the recovered tab.
    for (const auto& each : cases) {
        tabs.OnTabClicked(Id::Milestones);
        heard.clear();
        tabs.Setup({.LocalizationKey = "SquadShowdown",
                    .TabsIdsAndNotifications = each.row,
                    .DefaultTabId = Id::EventInfo,
                    .RecoverLastTabSeen = true});
        EXPECT_EQ(tabs.SelectedTab(), each.opens);
        EXPECT_EQ(heard, std::vector<Id>{each.opens});
    }
}

TEST_F(EventScreen, EventInfoLinesThatReachPastTheirContainerNarrowItForTheScrollBar) {
    BootVeteranToLiveEvents();
    ASSERT_TRUE(OpenMainScreen());
    const Ref<EventInfoView> info = MainScreen()->View()->GetContentView().GetEventViewInfo();
    ASSERT_TRUE(info && !info->Bullets().empty());
    // The lines' common parent is the container that is narrowed. It is kept by pointer, and its
    // right anchor is compared before and after.
    Transform* root = info->Bullets().front()->GetTransform().ParentPointer();
    ASSERT_TRUE(root);
    const Ref<RectTransform> rect = root->GetComponent<RectTransform>();
    const float before = rect->AnchorMax().x;
    // With its usual few lines the container must still be at its full width, otherwise nothing
    // would be left to narrow.
    ASSERT_GT(before, EventInfoView::narrowedAnchorMaxX);
    EventInfoView::ViewInfo many{.LocalizationKey = "SquadShowdown"};
    // Forty lines are meant to be far more than the container can hold, whatever the exact height
    // of a line is.
    for (int i = 0; i < 40; ++i) many.Bullets.push_back({.LocalizedText = Format("Line {0}", i + 1)});
    info->Setup(many);
    EXPECT_EQ(rect->AnchorMax().x, before) << "measured at the end of the frame, once the layout has placed the lines";
    Game().Seconds(0.1f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, EventInfoView::narrowedAnchorMaxX);
}

// The target cards all take the width of the widest, measured at the end of the frame on the cards' own rectangles.
TEST_F(EventScreen, TheInfoPopupsTargetCardsTakeTheWidthOfTheWidest) {
    BootVeteranToLiveEvents();
    ASSERT_TRUE(OpenMainScreen());
    Tap("Header/Info");
    ASSERT_TRUE(Game().RunUntil([&] { return MainScreen()->InfoPopup().Popup() != nullptr; }, 5));
    Settle();
    const Ref<EventInfoPopupView> popup = MainScreen()->InfoPopup().Popup();
    EventInfoPopupView::ViewInfo info{.LiveEventLocalizationKey = "SquadShowdown"};
    // Three targets with one fact each. They carry no picture, which the last check of this test
    // is about.
    for (const char* fact : {"Fast", "Armoured", "Hidden"}) {
        info.TargetsViewInfo.push_back({.TargetsViewInfo = {{.LocalizedText = fact}}});
    }
    popup->SetupUiAndShowPopup(info);
    ASSERT_EQ(popup->Targets().size(), 3u);
    const float widths[] = {180, 240, 200};
    // The widths are set after the popup has been shown but before the frame ends. The first card
    // still has its own 180 on the next line; after the frames have run, the largest of 180, 240
    // and 200 must be the width of all three.
    for (std::size_t i = 0; i < 3; ++i) popup->Targets()[i]->SetPreferredWidth(widths[i]);
    EXPECT_FLOAT_EQ(popup->Targets()[0]->GetComponentWidth(), 180);
    Game().Frames(2);
    for (const Ref<EventTargetView>& target : popup->Targets()) EXPECT_FLOAT_EQ(target->GetComponentWidth(), 240);
    // These targets come without a picture: each card's thumbnail is empty, not the card template's placeholder.
    for (const Ref<EventTargetView>& target : popup->Targets()) {
        const Ref<Image> thumbnail = target->GetTransform().Find("Picture")->GetSceneObject().GetComponent<Image>();
        EXPECT_FALSE(thumbnail->GetSprite()) << "the template's target icon is gone";
    }
    Shot("info_popup_targets");
}

// An event that restricts no weapon shows its valid-weapons label as it stands, so that label must be a text of its own
// rather than the shared one, whose place for the weapons' names would show empty on the rules tab and in the popup.
TEST_F(EventScreen, EveryListedEventsRulesNameItsWeaponsWithoutAnEmptyPlace) {
    BootVeteranToLiveEvents();
    const LiveEvents* events = Service().LiveEvents();
    ASSERT_TRUE(events && events->GetEvent("head-hunters")) << "the arena event restricts modes only";
    for (const LiveEvent& event : events->events) {
        // The view info is built as the rules tab builds it, from the event alone, so no screen
        // has to be opened for each of the events.
        const RulesView::ViewInfo rules = RulesViewController::BuildViewInfo(event);
        const std::string weapons =
            EventRulesTexts::ValidWeapons(event.localizationKey, rules.allowedWeapons, rules.weaponsModes);
        // The text must come back finished. A place for the names that nothing has filled would
        // still stand in it as {0}.
        EXPECT_EQ(weapons.find("{0}"), std::string::npos) << event.id << ": " << weapons;
    }
}

TEST_F(EventScreen, TheMainScreenOpensOnTheEventsInfoExplainsItAndSaysWhyThePlayerCannotPlay) {
    BootVeteranToLiveEvents();
    ASSERT_TRUE(OpenMainScreen());
    LiveEventMainScreenView& view = *MainScreen()->View();
    const auto& tabs = view.GetTabsView();
    EXPECT_EQ(tabs.SelectedTab(), LiveEventContentId::Id::EventInfo);
    EXPECT_EQ(tabs.Tabs().count(LiveEventContentId::Id::Milestones), 1u);
    EXPECT_EQ(tabs.Tabs().count(LiveEventContentId::Id::Leaderboard), 0u) << "the squad event has no ranking";
    const Ref<EventInfoView> info = view.GetContentView().GetEventViewInfo();
    ASSERT_TRUE(info && info->ContentBuilt());
    EXPECT_EQ(info->Bullets().size(), 3u);
    for (const auto& bullet : info->Bullets()) {
        const std::string text = bullet->GetComponentInChildren<Label>(true)->Text();
        EXPECT_FALSE(text.empty());
        // Turning the text to capitals a second time must change nothing. Tags are left out of
        // this, as their letters are not shown.
        EXPECT_EQ(text, ToUpperOutsideTags(text)) << "a bullet line is written in capitals";
    }
    const Ref<RectTransform> bulletsRoot =
        info->Bullets().front()->GetTransform().ParentPointer()->GetComponent<RectTransform>();
    EXPECT_GT(bulletsRoot->AnchorMax().x, EventInfoView::narrowedAnchorMaxX) << "three lines fit their container";
    Game().ExpectText("FIGHT FOR YOUR SQUAD");
    EXPECT_EQ(view.GetRequiredView()->Elements().size(), 4u) << "the four categories the event counts";
    // Each category's name is set whole, on two lines where one is too narrow, never cut.
    for (const auto& element : view.GetRequiredView()->Elements()) {
        Label& label = *element->GetText();
        // The letters that the text has are compared with those that the layout has placed. Spaces
        // are left out on both sides, since a line break may swallow one. A name that was cut
        // would have fewer boxes than letters.
        const auto letters = std::count_if(label.Text().begin(), label.Text().end(), [](char c) { return c != ' '; });
        const auto boxes = label.CharacterBoxes();
        const auto set = std::count_if(boxes.begin(), boxes.end(), [](const auto& box) { return box.code != U' '; });
        EXPECT_EQ(set, letters) << label.Text();
    }
    // The names share one size, that of the one that had to shrink most.
    std::vector<float> sizes;
    for (const auto& element : view.GetRequiredView()->Elements())
        sizes.push_back(element->GetText()->FittedFontSize());
    for (const float size : sizes) EXPECT_FLOAT_EQ(size, sizes.front());
    Game().ExpectText("GO");
    Shot("main_screen");

    // A veteran without a squad: the strip says so, a press on go shakes it, and joining is offered.
    ASSERT_TRUE(MainScreen()->ToastInfo());
    const LiveEvent& event = *Service().LiveEvents()->GetEvent("squad-showdown");
    const LiveEventPlayEligibility eligibility = event.GetPlayEligibility();
    // The test needs a player who is kept from the event. Which reason applies is left to the
    // event itself, and the strip's text and the offer to join are compared with that reason.
    ASSERT_NE(eligibility, LiveEventPlayEligibility::CanPlay);
    EXPECT_TRUE(view.GetToastInfoView()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(view.GetToastInfoView()->Text()->Text(),
              ToUpper(LiveEventsLocalization::LocalizePlayEligibility(event.localizationKey, eligibility)));
    // The offer to join a squad belongs to one reason only. For another reason the strip would
    // still show its text, but without the offer.
    EXPECT_EQ(view.IsJoinASquadShown(), eligibility == LiveEventPlayEligibility::NotInASquad);
    // The press is made although the player may not play: it must reach the presenter, which
    // answers with a shake of the strip and not with a match.
    view.GoButtonView()->ButtonClick();
    EXPECT_TRUE(tween::IsTweening(&view.GetToastInfoView()->GetTransform())) << "the strip shakes";
    EXPECT_FALSE(MainScreen()->Presentation().ShouldEnableGoButton());
    // A go presenter made without a handler for the player who may not play does nothing on a press.
    GoToEventButtonBundleDownloaderPresenter bare(MainScreen()->Presentation());
    EXPECT_FALSE(bare.ShouldEnableButton());
    // Called directly, as this presenter has no button of its own. The view that is still there
    // afterwards shows that the press led nowhere.
    bare.GoButton();
    EXPECT_TRUE(MainScreen()->View()) << "the event screen stays, no match starts";

    Tap("Header/Info");
    ASSERT_TRUE(Game().RunUntil([&] { return MainScreen()->InfoPopup().Popup() != nullptr; }, 5));
    Settle();
    Shot("info_popup");
    const Ref<EventInfoPopupView> popup = MainScreen()->InfoPopup().Popup();
    EXPECT_TRUE(popup->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(popup->Sections().size(), 2u);
    EXPECT_TRUE(popup->Targets().empty());
    Game().ExpectText("HOW POINTS ARE SCORED");
    Tap("Header/Close");
    Settle();

    // Shown again, the screen reopens the tab seen last.
    EXPECT_FALSE(MainScreen()->Milestones() == nullptr);
    // Selected so that the tab seen last is not the default one. Without this the reopened screen
    // could show the info tab for either reason.
    view.GetTabsView().OnTabClicked(LiveEventContentId::Id::Milestones);
    Settle();
    Back();
    // The screen is built anew here, and the reference "view" from above went with the old one.
    // That is why the selected tab is read through MainScreen() again.
    ASSERT_TRUE(OpenMainScreen());
    EXPECT_EQ(MainScreen()->View()->GetTabsView().SelectedTab(), LiveEventContentId::Id::Milestones);
}

TEST_F(EventScreen, OnTheLeaderboardTabTheStripTellsThePointsThatUnlockItGroupedAndNeverShakes) {
    BootVeteranToLiveEvents();
    // The squad event gets a ranking that its points have not unlocked yet.
    Game().Server().WithWorld([&](backend::World& world) {
        // The document is copied, rebuilt event by event and set back, as editing one of the
        // copies alone would change nothing on the server. The other events are appended as they
        // are.
        JsonValue rules = world.Content("backend/live_events.json");
        JsonValue events = JsonValue::Array();
        for (JsonValue event : rules["events"].Items()) {
            if (event["id"].AsString() == "squad-showdown") {
                event.Set("leaderboard", JsonValue::Parse(R"({"pointsToUnlock": 12500, "rewardConfigs": [
                    {"position": 1, "reward": {"gems": 100}}, {"position": 11, "reward": {}}]})"));
            }
            events.Append(event);
        }
        rules.Set("events", events);
        world.SetContent("backend/live_events.json", rules);
    });
    FetchEventsAgain();
    ASSERT_TRUE(OpenMainScreen());
    LiveEventMainScreenView& view = *MainScreen()->View();
    // The tab is there even though the ranking is still locked: the points to unlock it decide
    // what the tab shows, not whether it exists.
    ASSERT_EQ(view.GetTabsView().Tabs().count(LiveEventContentId::Id::Leaderboard), 1u);
    view.GetTabsView().OnTabClicked(LiveEventContentId::Id::Leaderboard);
    Settle();
    const LiveEvent& event = *Service().LiveEvents()->GetEvent("squad-showdown");
    // The strip tells of the unlocking only below the threshold, so the player's points must be
    // under 12,500 for the checks that follow.
    ASSERT_LT(event.progress, 12500);
    EXPECT_TRUE(view.GetToastInfoView()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(
        view.GetToastInfoView()->Text()->Text(),
        ToUpper(Format(LiveEventsLocalization::Get(event.localizationKey, "LeaderboardUnlockRequirement"), "12,500")));
    Shot("main_screen_leaderboard_locked");
    view.GoButtonView()->ButtonClick();
    // On the info tab the same press shakes the strip for a player who may not play. Here the
    // strip speaks of points and not of the go button, so it must stand still.
    EXPECT_FALSE(tween::IsTweening(&view.GetToastInfoView()->GetTransform())) << "no shake on the leaderboard tab";
}

TEST_F(EventScreen, ARequiredCategoryOpensTheArsenalOnItsAvailableWeaponsWeakestFirst) {
    BootVeteranToLiveEvents();
    ASSERT_TRUE(OpenMainScreen());
    const auto& elements = MainScreen()->View()->GetRequiredView()->Elements();
    // The categories are searched for rather than taken by index, as their order in the view is
    // the event's affair.
    const auto rifles = std::ranges::find_if(
        elements, [](const auto& element) { return element->Category() == weapons::Category::DeziveRifle; });
    ASSERT_NE(rifles, elements.end());
    (*rifles)->ButtonClick((*rifles)->Category());
    Settle();
    // Stack() gives the names of the open screens divided by spaces, the top one last. What
    // follows the last space is therefore the screen in front.
    EXPECT_EQ(Stack().substr(Stack().rfind(' ') + 1), "Arsenal");
    const auto& shown = Shell().ViewPresenter().WindowFactory().Get<weapons::Arsenal>()->WeaponShowList();
    const auto available = std::ranges::count_if(App::User().AllWeapons(), [](const auto& weapon) {
        return weapon->WeaponCategory() == weapons::Category::DeziveRifle && weapon->Available();
    });
    // An order can be seen only with two rifles or more; with fewer the loop below would compare
    // nothing.
    ASSERT_GE(available, 2) << "the content has rifles to order";
    EXPECT_EQ(static_cast<long>(shown.size()), available);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->WeaponCategory(), weapons::Category::DeziveRifle);
        if (i == 0) continue;
        const weapons::WeaponData& before = *shown[i - 1];
        const weapons::WeaponData& after = *shown[i];
        // The damage may stay equal but must not fall from one rifle to the next. Among rifles of
        // equal damage the plain ones come first, so a special one directly before a plain one is
        // wrong.
        EXPECT_LE(before.BaseParams().Damage(), after.BaseParams().Damage()) << after.UniqueId();
        if (before.BaseParams().Damage() == after.BaseParams().Damage())
            EXPECT_FALSE(before.IsSpecial() && !after.IsSpecial()) << "a plain rifle before a special one";
    }
}

TEST_F(EventScreen, TheBonusPanelOpensTheBoostPopupWhichEquipsAndOpensAgainWhenThePlayerComesBack) {
    BootVeteranToLiveEvents();
    ASSERT_TRUE(OpenMainScreen());
    const Ref<EventBonusView> panel = MainScreen()->View()->GetEventBonusView();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->GetSceneObject().ActiveSelf());
    EXPECT_EQ(panel->Lines().size(), 2u) << "the weapon's and the gear's upgrades; this event keeps no win streak";

    panel->OnClickButton();
    ASSERT_TRUE(Game().RunUntil([&] { return MainScreen()->BoostPopup().Popup() != nullptr; }, 5));
    Settle();
    Shot("boost_popup");
    const Ref<EventBoostPopupView> popup = MainScreen()->BoostPopup().Popup();
    // The flag is static and so outlives the screen, which is destroyed when the player goes to
    // the arsenal. It is how the next event screen knows that it has to open the popup again.
    EXPECT_TRUE(MainScreenLiveEventViewController::WasSeeingBoostPopUpBeforeLeaving());
    ASSERT_FALSE(popup->Weapons().empty());
    ASSERT_FALSE(popup->Gears().empty());
    // An owned boosted weapon that is not the selected one is equipped from its row.
    Ref<EventBoostItemView> spare;
    for (const Ref<EventBoostItemView>& row : popup->Weapons()) {
        if (row->Info().ItemState == BoostedItemState::NotEquipped) spare = row;
    }
    // Whether such a weapon exists depends on what the veteran owns and the event boosts. Without
    // one, this part is passed over and the rest of the test still runs.
    if (spare) {
        // The weapon is kept, not the row: equipping sets the popup's rows up again, and the
        // weapon is what the right row is found by afterwards.
        const Ref<weapons::WeaponData> weapon = spare->Info().weapon;
        // Pressed through the row's own button, whose template calls the row.
        spare->GetTransform().Find("Action")->GetSceneObject().GetComponent<Button>()->Click();
        Game().Frames(2);
        EXPECT_EQ(App::User().SelectedWeapon(), weapon);
        const auto equipped =
            std::ranges::find_if(popup->Weapons(), [&](const auto& row) { return row->Info().weapon == weapon; });
        ASSERT_NE(equipped, popup->Weapons().end());
        EXPECT_TRUE((*equipped)->IsEquippedShown()) << "the popup stays open and moves the marker";
    }

    // Left for the arsenal with the popup open, the screen opens it again when the player comes back.
    Tap("Weapons/Foot/Arsenal");
    Settle();
    EXPECT_EQ(Stack().substr(Stack().rfind(' ') + 1), "Arsenal");
    EXPECT_TRUE(MainScreenLiveEventViewController::WasSeeingBoostPopUpBeforeLeaving());
    Back();
    // The screen, its view and the popup come one after the other, so the condition tests them in
    // this order while it is polled.
    ASSERT_TRUE(Game().RunUntil(
        [&] { return MainScreen() && MainScreen()->View() && MainScreen()->BoostPopup().Popup(); }, 10));
    Settle();
    EXPECT_TRUE(MainScreen()->BoostPopup().Popup()->GetSceneObject().ActiveInHierarchy());
    Tap("Header/Close");
    Settle();
    // Closing the popup by its own button clears the flag, while leaving with the popup open keeps
    // it. The two must differ, or the popup would come back after the player had dismissed it.
    EXPECT_FALSE(MainScreenLiveEventViewController::WasSeeingBoostPopUpBeforeLeaving());
}

/// The boost popup's weapon slider reaches to the most that one weapon gives (only one is worn), its gear slider to
/// the sum of what every gear item gives (worn together, they add up); the badge counts the gear waiting to be worn,
/// and only such an item that the player owns lets the button equip; a row hands its own item to the popup's event.
TEST_F(EventScreen, TheBoostPopupsSlidersBadgeAndRowsFollowItsEntries) {
    BootVeteranToLiveEvents();
    ASSERT_TRUE(OpenMainScreen());
    const Ref<EventBonusView> panel = MainScreen()->View()->GetEventBonusView();
    ASSERT_TRUE(panel);
    panel->OnClickButton();
    ASSERT_TRUE(Game().RunUntil([&] { return MainScreen()->BoostPopup().Popup() != nullptr; }, 5));
    Settle();
    const Ref<EventBoostPopupView> popup = MainScreen()->BoostPopup().Popup();
    // The sections lie inside the popup's scroll list.
    const auto section = [&](const char* name) { return popup->GetTransform().FindDescendant(name); };
    const auto slider = [&](const char* name) {
        return section(name)->Find("Head/Bar")->GetSceneObject().GetComponent<Slider>();
    };
    const auto autoEquip = [&] {
        return section("Gears")->Find("Head/AutoEquip")->GetSceneObject().GetComponent<Button>();
    };
    const auto badge = [&] {
        return section("Gears")->Find("Head/AutoEquip/Badge")->GetSceneObject().GetComponent<NotificationView>();
    };
    // One item that the player owns and one that he does not. The cases below need both, since a
    // missing item counts for the badge but does not let the button equip.
    Ref<gear::GearData> owned;
    Ref<gear::GearData> missing;
    for (const Ref<gear::GearData>& item : App::GearManager().AllGearList()) {
        if (item->Owned() && !owned) owned = item;
        if (!item->Owned() && !missing) missing = item;
    }
    ASSERT_TRUE(owned && missing);
    const std::vector<Ref<weapons::WeaponData>> weapons = App::User().AllWeapons();
    ASSERT_GE(weapons.size(), 3u);
    // A weapon's row with its share of the boost. The weapon is both the row's item and the source
    // of its picture.
    const auto weaponRow = [](const Ref<weapons::WeaponData>& weapon, float max) {
        return EventBoostItemView::ViewInfo{.BundledTexture = Ref<bundles::IBundledTexture>(weapon.Get()),
                                            .MaxPercent = max,
                                            .ItemState = BoostedItemState::NotEquipped,
                                            .weapon = weapon};
    };
    const auto gearRow = [](const Ref<gear::GearData>& item, float max, BoostedItemState state) {
        return EventBoostItemView::ViewInfo{.BundledTexture = Ref<bundles::IBundledTexture>(item.Get()),
                                            .MaxPercent = max,
                                            .ItemState = state,
                                            .gear = item};
    };
    using State = BoostedItemState;
    // One list of gear with what must follow from it: the number on the badge, and whether the
    // auto-equip button may be pressed.
    struct Case {
        const char* what;
        std::vector<EventBoostItemView::ViewInfo> gears;
        int badge;
        bool canEquip;
    };
    // The badge counts the rows in state NotEquipped: two, then one, then none. The button also
    // asks that one of those items is owned, so it stays off in the second case. NotPurchased rows
    // do not wait. The shares add up to 25 in every case, 10 + 10 + 5, whatever the states are, so
    // the gear slider's end is the same throughout.
    const std::vector<Case> cases{
        {"an owned item and a missing one wait",
         {gearRow(owned, 10, State::NotEquipped), gearRow(missing, 10, State::NotEquipped),
          gearRow(owned, 5, State::Equipped)},
         2,
         true},
        {"only a missing item waits",
         {gearRow(missing, 10, State::NotEquipped), gearRow(owned, 10, State::Equipped),
          gearRow(owned, 5, State::EquippedAndMaxed)},
         1,
         false},
        {"nothing waits",
         {gearRow(owned, 10, State::Equipped), gearRow(owned, 10, State::NotPurchased),
          gearRow(missing, 5, State::NotPurchased)},
         0,
         false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // The same popup is filled again for each case, so a badge or a button left over from the
        // case before would be noticed. The weapons' shares of 10, 20 and 15 give the slider's end
        // of 20, the largest one and not the sum of 45.
        popup->SetupUI(
            {.WeaponsViewInfo = {weaponRow(weapons[0], 10), weaponRow(weapons[1], 20), weaponRow(weapons[2], 15)},
             .EquippedWeaponBoostPercentValue = 12.5F,
             .GearsViewInfo = row.gears,
             .EquippedGearsBoostPercentValue = 8});
        EXPECT_FLOAT_EQ(slider("Weapons")->Max(), 20);
        EXPECT_FLOAT_EQ(slider("Weapons")->Value(), 12.5F);
        EXPECT_FLOAT_EQ(slider("Gears")->Max(), 25);
        EXPECT_FLOAT_EQ(slider("Gears")->Value(), 8);
        EXPECT_FALSE(slider("Gears")->Interactable()) << "a gauge the player does not drag";
        EXPECT_EQ(badge()->GetSceneObject().ActiveSelf(), row.badge > 0) << "a count of 0 hides the badge";
        if (row.badge > 0) EXPECT_EQ(LabelOf(*badge(), "Label"), std::to_string(row.badge));
        EXPECT_EQ(autoEquip()->Interactable(), row.canEquip);
    }
    Ref<weapons::WeaponData> clicked;
    popup->SetOnWeaponClicked([&](Ref<weapons::WeaponData> weapon, BoostedItemState) { clicked = weapon; });
    ASSERT_EQ(popup->Weapons().size(), 3u);
    // The middle row is pressed, so a popup that handed on the first or the last weapon would be
    // found out.
    popup->Weapons()[1]->OnButtonClicked();
    EXPECT_EQ(clicked, weapons[1]);
    Ref<gear::GearData> gearClicked;
    popup->SetOnGearClicked([&](Ref<gear::GearData> item, BoostedItemState) { gearClicked = item; });
    popup->Gears()[2]->OnButtonClicked();
    // The rows are still those of the last case, whose third item is the missing one.
    EXPECT_EQ(gearClicked, missing);
    int heard = 0;
    popup->Weapons()[0]->Clicked.Subscribe([&] { ++heard; });
    // The first listener would add 1 and the new action adds 10. The total tells what happened: 10
    // when the action took the listener's place, 11 if both were still attached.
    popup->Weapons()[0]->SetClicked([&] { heard += 10; });
    popup->Weapons()[0]->OnButtonClicked();
    EXPECT_EQ(heard, 10) << "a row's new action replaces every earlier handler of its button";

    // Without entries a section has nothing to show and goes away whole, and the auto-equip button
    // with nothing to put on is off.
    popup->SetupUI({.WeaponsViewInfo = {}, .GearsViewInfo = {}});
    EXPECT_FALSE(section("Weapons")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(section("Gears")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(autoEquip()->Interactable());
}

/// A gear row of an item the player owns and does not wear puts it on, and the popup stays open with the row now worn;
/// the popup's auto-equip then puts on every such item at once, each slot ending with the last of its items in the
/// popup's order. A row's template may ask for calls once the row has its item, the weapon's or the gear's.
TEST_F(EventScreen, TheBoostPopupPutsOnAnOwnedGearItemFromItsRowAndEveryOneAtOnceFromAutoEquip) {
    BootVeteranToLiveEvents();
    ASSERT_TRUE(OpenMainScreen());
    MainScreen()->View()->GetEventBonusView()->OnClickButton();
    ASSERT_TRUE(Game().RunUntil([&] { return MainScreen()->BoostPopup().Popup() != nullptr; }, 5));
    Settle();
    EventBoostPopupViewController& controller = MainScreen()->BoostPopup();
    const Ref<EventBoostPopupView> popup = controller.Popup();
    ASSERT_GE(popup->Gears().size(), 2u);
    // Every boosted item becomes the player's, so that each one not worn waits to be put on.
    for (const Ref<EventBoostItemView>& row : popup->Gears()) {
        // An amount of one makes the item the player's. It is set on the item itself, so the popup
        // does not know of it until it is set up again below.
        if (!row->Info().gear->Owned()) row->Info().gear->SetAmount(1);
    }
    controller.SetupUI();
    gear::GearManager& gears = App::GearManager();
    // The row that shows the item now, or an empty reference. The rows are asked for at each call
    // because the popup sets them up again after each change.
    const auto rowOf = [&](const Ref<gear::GearData>& item) {
        const auto found =
            std::ranges::find_if(popup->Gears(), [&](const auto& row) { return row->Info().gear == item; });
        return found == popup->Gears().end() ? Ref<EventBoostItemView>() : *found;
    };
    // The items that the player owns but does not wear, in the popup's order. The auto-equip works
    // in the same order, which decides what ends up in a slot with several items.
    const auto waiting = [&] {
        std::vector<Ref<gear::GearData>> items;
        for (const Ref<EventBoostItemView>& row : popup->Gears()) {
            if (row->Info().ItemState == BoostedItemState::NotEquipped) items.push_back(row->Info().gear);
        }
        return items;
    };
    ASSERT_FALSE(waiting().empty()) << "the veteran wears only some of the event's boosted gear";

    const Ref<gear::GearData> first = waiting().front();
    ASSERT_FALSE(gears.IsEquipped(*first));
    // Pressed through the button of the row's template, so the call that the template binds to the
    // button is tested along with the row's code.
    rowOf(first)->GetTransform().Find("Action")->GetSceneObject().GetComponent<Button>()->Click();
    Game().Frames(2);
    EXPECT_TRUE(gears.IsEquipped(*first));
    EXPECT_TRUE(popup->GetSceneObject().ActiveInHierarchy()) << "equipping keeps the popup open";
    ASSERT_TRUE(rowOf(first));
    EXPECT_TRUE(rowOf(first)->IsEquippedShown());
    // Only "not NotEquipped" is asked for, as a worn item may be Equipped or EquippedAndMaxed,
    // depending on its level.
    EXPECT_NE(rowOf(first)->Info().ItemState, BoostedItemState::NotEquipped);

    // Later items overwrite earlier ones of the same slot, just as putting them on one after
    // another would. With items A and B waiting for one slot, in this order, the map keeps B, and
    // B must be worn at the end.
    std::map<gear::GearSlot, Ref<gear::GearData>> last;
    for (const Ref<gear::GearData>& item : waiting()) last[item->Slot()] = item;
    ASSERT_FALSE(last.empty()) << "another slot, or another item of the same slot, still waits";
    popup->GetTransform()
        .FindDescendant("Gears")
        ->Find("Head/AutoEquip")
        ->GetSceneObject()
        .GetComponent<Button>()
        ->Click();
    Game().Frames(2);
    for (const auto& [slot, item] : last) {
        EXPECT_TRUE(gears.IsEquipped(*item)) << item->Title();
        EXPECT_TRUE(rowOf(item)->IsEquippedShown()) << item->Title();
    }

    // The row's template asks for a call once the row has its item; a weapon row makes no gear call.
    const Ref<EventBoostItemView> weaponRow = popup->Weapons().front();
    const Ref<EventBoostItemView> gearRow = popup->Gears().front();
    // An inactive object under the row, with a name of its own. A call in the row's template can
    // find it by that name and switch it on, which makes the call visible to the test.
    const auto marker = [](const Ref<EventBoostItemView>& row, const char* name) -> SceneObject& {
        SceneObject& made = SceneObject::Create(name);
        made.GetTransform().SetParent(row->GetTransform(), false);
        made.SetActive(false);
        return made;
    };
    SceneObject& weaponSet = marker(weaponRow, "WeaponSetMarker");
    SceneObject& weaponGearSet = marker(weaponRow, "WeaponGearSetMarker");
    SceneObject& gearSet = marker(gearRow, "GearSetMarker");
    SceneObject& gearWeaponSet = marker(gearRow, "GearWeaponSetMarker");
    // The two calls are read into the live row as its template would give them. The raw string has
    // a delimiter of its own, the "j", because the text holds a closing bracket followed by a
    // quote, which would end a plain raw string too early.
    ReadJson(
        JsonValue::Parse(
            R"j({"OnWeaponSet": "WeaponSetMarker.SetActive(true)", "OnGearSet": "WeaponGearSetMarker.SetActive(true)"})j"),
        *weaponRow);
    ReadJson(
        JsonValue::Parse(
            R"j({"OnWeaponSet": "GearWeaponSetMarker.SetActive(true)", "OnGearSet": "GearSetMarker.SetActive(true)"})j"),
        *gearRow);
    // The calls run when a row is given its item, so each row is set up once more with the info it
    // already has. A weapon's row must then have switched on its weapon marker alone, a gear's row
    // its gear marker alone.
    weaponRow->Setup(weaponRow->Info());
    gearRow->Setup(gearRow->Info());
    EXPECT_TRUE(weaponSet.ActiveSelf());
    EXPECT_FALSE(weaponGearSet.ActiveSelf());
    EXPECT_TRUE(gearSet.ActiveSelf());
    EXPECT_FALSE(gearWeaponSet.ActiveSelf());
}

// Before the opening missions are done the profile lets no weapon be put on: an owned boosted weapon's row offers no
// equip, and a press that reaches it all the same changes nothing.
TEST_F(EventScreen, AnOwnedWeaponThatCannotBeSelectedYetKeepsItsEquipButtonWhichSelectsNothing) {
    // A player at the start of the game, with two of the opening missions behind him, in place of
    // the veteran that the other tests use.
    Boot({.primaryMissions = 2});
    GotoHomeWithLiveEvents();
    ASSERT_FALSE(App::User().SelectedWeapon());
    ASSERT_TRUE(OpenMainScreen());
    MainScreen()->View()->GetEventBonusView()->OnClickButton();
    ASSERT_TRUE(Game().RunUntil([&] { return MainScreen()->BoostPopup().Popup() != nullptr; }, 5));
    Settle();
    const Ref<EventBoostPopupView> popup = MainScreen()->BoostPopup().Popup();
    ASSERT_FALSE(popup->Weapons().empty());
    const Ref<weapons::WeaponData> weapon = popup->Weapons().front()->Info().weapon;
    // The weapon is given to the player directly. He now owns it, yet the profile does not let him
    // select it, which the next line makes sure of.
    weapon->SetAmount(1);
    ASSERT_FALSE(App::User().CanSelectWeapon(weapon));
    // The popup is closed and opened again so that its rows are built with the weapon already
    // owned; the open one was built before the gift.
    popup->Dismiss();
    Settle();
    MainScreen()->View()->GetEventBonusView()->OnClickButton();
    Settle();

    const auto row =
        std::ranges::find_if(popup->Weapons(), [&](const auto& each) { return each->Info().weapon == weapon; });
    ASSERT_NE(row, popup->Weapons().end());
    EXPECT_EQ((*row)->Info().ItemState, BoostedItemState::NotEquipped);
    EXPECT_TRUE((*row)->IsButtonInteractable()) << "a not-equipped row offers its equip button";
    Shot("boost_popup_in_the_tutorial");
    (*row)->OnButtonClicked();
    Game().Frames(2);
    // The press must leave the player as he was at the start, with no weapon selected.
    EXPECT_FALSE(App::User().SelectedWeapon());
}

TEST_F(EventScreen, TheContributionsTabListsTheSquadsMembersWithTheirPoints) {
    BootVeteranToLiveEvents();
    // Without a squad there is nothing to count: the tab says so.
    ASSERT_TRUE(OpenMainScreen());
    EXPECT_FALSE(Service().LiveEvents()->GetEvent("squad-showdown")->squadContribution.has_value());
    Open(MenusScreen::Home);
    Settle();

    // In a squad that has not signed up for the war, no one's points count: the members are listed under the
    // separator, the player among them, who may not play the event.
    const std::string owner = JoinASquad(false);
    // The faces of the rows from top to bottom, so the whole shape of the list can be compared at
    // once: contributors, separator, idle members.
    const auto faces = [](const ContributionsView& view) {
        std::vector<ContributionElementView::Face> faces;
        for (const auto& row : view.Rows()) faces.push_back(row->CurrentFace());
        return faces;
    };
    using Face = ContributionElementView::Face;
    {
        // The reference is good for this block only. The sign-up after it fetches the events
        // again, and the event is then looked up anew.
        const LiveEvent& event = *Service().LiveEvents()->GetEvent("squad-showdown");
        ASSERT_TRUE(event.squadContribution && event.squadContribution->nonContributors);
        EXPECT_TRUE(event.squadContribution->contributors->empty());
        // Five members were added by the script and the player is the sixth. None of them counts
        // before the sign-up, so the list of contributors is there but empty.
        EXPECT_EQ(event.squadContribution->nonContributors->size(), 6U);
        EXPECT_FALSE(event.IsPlayerSquadContributor());
        ASSERT_TRUE(OpenMainScreen());
        MainScreen()->View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Contributions);
        Settle();
        const Ref<ContributionsView> view = MainScreen()->View()->GetContentView().GetContributionsView();
        ASSERT_TRUE(view);
        EXPECT_EQ(faces(*view), (std::vector<Face>{Face::Separator, Face::NonContributing, Face::NonContributing,
                                                   Face::NonContributing, Face::NonContributing, Face::NonContributing,
                                                   Face::NonContributing}));
        // The separator and the header say it in the event's own words, in capitals.
        EXPECT_EQ(LabelOf(*view->Rows()[0], "Separator/Label"),
                  ToUpper(LiveEventsLocalization::Get(event.localizationKey, "PlayersBelowNotParticipating")));
        EXPECT_EQ(LabelOf(*view, "Ranking/Header/Position"), ToUpper(localization::Localization::Get("Patent")));
        EXPECT_EQ(LabelOf(*view, "Ranking/Header/Name"),
                  ToUpper(LiveEventsLocalization::Get(event.localizationKey, "Player")));
        EXPECT_EQ(LabelOf(*view, "Ranking/Header/Score"), ToUpper(localization::Localization::Get("PvpPoints")));
        // Leaving the screen makes the next OpenMainScreen build it from the events as they are
        // after the sign-up.
        Open(MenusScreen::Home);
        Settle();
    }

    // Signed up, every member counts, best first: the four who scored in the arena, a tenth of their points each,
    // then those who have not yet, the player among them, with his bar.
    SignUp(owner);
    ASSERT_TRUE(OpenMainScreen());
    MainScreen()->View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Contributions);
    Settle();
    Shot("contributions");
    const Ref<ContributionsView> view = MainScreen()->View()->GetContentView().GetContributionsView();
    ASSERT_TRUE(view);
    {
        std::vector<std::string> names;
        for (const auto& row : view->Rows())
            if (row->CurrentFace() == Face::Contributing) names.push_back(LabelOf(*row, "Contributing/Name"));
        EXPECT_EQ(faces(*view), std::vector<Face>(6, Face::Contributing)) << "no separator without idle members";
        ASSERT_EQ(names.size(), 6U);
        // Only the first four names are compared. The two members without points are equal in
        // score, so their order among themselves is left open, here and in the check of the
        // player's row.
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
                  (std::vector<std::string>{"Vesna Orlova", "Tomas Rieger", "Amaru Quispe", "Leila Haddad"}));
        const LiveEvent& event = *Service().LiveEvents()->GetEvent("squad-showdown");
        // The first contributor has 24,000 points in the arena, and the event counts a tenth:
        // 2,400.
        EXPECT_EQ(event.squadContribution->contributors->at(0).score, 2400) << "a tenth of the arena points";
        EXPECT_TRUE(event.IsPlayerSquadContributor());
    }
    EXPECT_TRUE(view->IsPlayerBarShown()) << "the player is among them";
    EXPECT_TRUE(view->Rows()[4]->IsPlayerRow() || view->Rows()[5]->IsPlayerRow());
    Game().ExpectText("Kofi Mensah");
    Game().ExpectText("SQUAD");

    // Five contributors and two idle members: five entries, the separator, two entries; the player's own row opens
    // no profile, another's does, and the separator that takes over a row keeps its entry but shows no name.
    ContributionInfo table;
    table.contributors.emplace();
    for (int i = 1; i <= 5; ++i)
        table.contributors->push_back(
            {.position = i, .publicId = "p" + std::to_string(i), .name = "P" + std::to_string(i), .score = 100 * i});
    // The last of the five is made the player by giving him the player's own public id. That id,
    // and not the name, is what marks a row as the player's.
    table.contributors->back().publicId = App::MetagamePlayerHolder().Player().publicId;
    table.nonContributors = std::vector<NonContributorEntry>{{"idle1", "Idle One"}, {"idle2", "Idle Two"}};
    std::vector<std::string> opened;
    // The row's button hands on a public id. The list collects them, so the test sees whose
    // profile would be opened, and in which order.
    view->SetPlayerProfileClick([&](const std::string& publicId) { opened.push_back(publicId); });
    view->SpawnRank(table);
    Settle();
    EXPECT_EQ(faces(*view),
              (std::vector<Face>{Face::Contributing, Face::Contributing, Face::Contributing, Face::Contributing,
                                 Face::Contributing, Face::Separator, Face::NonContributing, Face::NonContributing}));
    const auto nameButton = [&](std::size_t row, const char* face) {
        return view->Rows()[row]
            ->GetTransform()
            .Find(std::string(face) + "/Name")
            ->GetSceneObject()
            .GetComponent<Button>();
    };
    EXPECT_TRUE(view->Rows()[4]->IsPlayerRow());
    EXPECT_FALSE(nameButton(4, "Contributing")->Interactable()) << "the player's own row";
    EXPECT_TRUE(nameButton(0, "Contributing")->Interactable());
    // Row 0 is the first contributor. The idle members start at row 6, after the five contributors
    // and the separator in row 5, so the second press belongs to "idle1".
    nameButton(0, "Contributing")->Clicked();
    nameButton(6, "NonContributing")->Clicked();
    EXPECT_EQ(opened, (std::vector<std::string>{"p1", "idle1"}));
    // A row that showed a contributor turns into a separator, as happens when the list reuses it.
    // Both of its other faces must be hidden, while the id of its last entry stays with it.
    view->Rows()[0]->SetupSeparator("SquadShowdown");
    EXPECT_EQ(view->Rows()[0]->PlayerId(), "p1");
    EXPECT_FALSE(view->Rows()[0]->GetTransform().Find("Contributing")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(view->Rows()[0]->GetTransform().Find("NonContributing")->GetSceneObject().ActiveSelf());
    // An empty entry keeps its columns and writes two dashes in each, so that it does not look
    // like a row that failed to load.
    view->Rows()[1]->SetupEmptyEntry();
    for (const char* column : {"Empty/Position", "Empty/Name", "Empty/Score"})
        EXPECT_EQ(view->Rows()[1]->GetTransform().Find(column)->GetSceneObject().GetComponent<Label>()->Text(), "--");
    Shot("contributions_faces");

    // A squad of 400 who scored and 300 who did not: the few rows that fit take each face in turn as the list moves.
    ContributionInfo large;
    large.contributors.emplace();
    for (int i = 1; i <= 400; ++i)
        large.contributors->push_back({.position = i, .publicId = Format("c{0}", i), .name = Format("C{0}", i)});
    large.nonContributors.emplace();
    for (int i = 1; i <= 300; ++i) large.nonContributors->push_back({Format("n{0}", i), Format("N{0}", i)});
    view->SpawnRank(large);
    Settle();
    ui::ReusableScroll& list = view->ReusableScroll();
    const std::size_t made = view->Rows().size();
    // The list counts 701 entries: 400 contributors, the separator and 300 idle members.
    EXPECT_EQ(made,
              RowsMadeFor(list, view->Rows().at(0)->GetRectTransform().Height(), ContributionsView::rowSpacing, 701));
    // The separator is entry 400. The stops at 398 and 400 have it among their rows with both
    // kinds around it, 650 and 700 lie among the idle members, and 0 brings the rows back to the
    // contributors, so each row has to change its face more than once.
    for (const int index : {398, 650, 0, 400, 700}) {
        SCOPED_TRACE(Format("scrolled to {0}", index));
        list.GoTo(index);
        Game().Frames(3);
        const std::vector<Ref<ContributionElementView>> rows = view->Rows();
        ASSERT_EQ(rows.size(), made);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // The entry's number alone tells what the row must show: below 400 it is contributor
            // entry + 1, at 400 the separator, above it the idle member entry - 400. Entry 401 is
            // thus "n1", the first of them.
            const int entry = list.TopItemIndex() + static_cast<int>(k);
            const ContributionElementView& row = *rows[k];
            if (entry < 400) {
                EXPECT_EQ(row.CurrentFace(), Face::Contributing) << entry;
                EXPECT_EQ(row.PlayerId(), Format("c{0}", entry + 1));
                EXPECT_EQ(LabelOf(row, "Contributing/Name"), Format("C{0}", entry + 1));
            } else if (entry == 400) {
                EXPECT_EQ(row.CurrentFace(), Face::Separator);
            } else {
                EXPECT_EQ(row.CurrentFace(), Face::NonContributing) << entry;
                EXPECT_EQ(row.PlayerId(), Format("n{0}", entry - 400));
                EXPECT_EQ(LabelOf(row, "NonContributing/Name"), Format("N{0}", entry - 400));
            }
        }
    }
    Shot("contributions_recycled");
}

TEST_F(EventScreen, ALockedLeaderboardShowsItsPrizeTiersAndOpensTheArsenalOnceHoweverOftenTheTabOpens) {
    BootVeteranToLiveEvents();
    OpenEvent("marksman-week");
    LiveEventViewController& screen = *EventView();
    TabsView& tabs = screen.View()->GetTabsView();
    const auto board = [&] { return screen.View()->GetContentView().GetLeaderboardView(); };
    // The tab is opened, left and opened again before anything is checked. If each opening
    // attached another listener to the board, the request below would be answered twice.
    tabs.OnTabClicked(LiveEventContentId::Id::Leaderboard);
    tabs.OnTabClicked(LiveEventContentId::Id::Milestones);
    tabs.OnTabClicked(LiveEventContentId::Id::Leaderboard);
    Settle();
    Shot("leaderboard_locked");
    ASSERT_TRUE(board());
    ASSERT_EQ(board()->Rows().size(), 4u) << "no points yet: the four prize tiers instead of the ranking";
    Game().ExpectText("4-10");
    Game().ExpectText("11+");

    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    ASSERT_TRUE(weapon);
    // The board's request is made directly, as a press on a weapon prize would make it, with a
    // weapon that the player has.
    board()->OnViewOpenArsenal(weapon);
    Settle();
    const std::string stack = Stack();
    EXPECT_EQ(stack.substr(stack.rfind(' ') + 1), "Arsenal");
    // The first and the last place at which the name occurs are the same only if it occurs once.
    // Two arsenals on the stack would look right on the screen and would be felt only when going
    // back.
    EXPECT_EQ(stack.find("Arsenal"), stack.rfind("Arsenal")) << "opened once: " << stack;
}

/// The ranking's header names its columns in capitals, the name column the squad's on a squad ranking; a locked one
/// lists prize tiers, so it names neither player nor score.
TEST_F(EventScreen, TheRankingHeaderNamesItsColumnsInCapitalsAndALockedOneNoPlayerNorScore) {
    BootVeteranToLiveEvents();
    OpenEvent("marksman-week");
    LiveEventViewController& screen = *EventView();
    screen.View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Leaderboard);
    Settle();
    const Ref<LeaderboardView> board = screen.View()->GetContentView().GetLeaderboardView();
    ASSERT_TRUE(board);
    const Ref<Transform> headerObject = board->GetTransform().Find("Ranking/Header");
    ASSERT_TRUE(headerObject);
    const Ref<RankingHeaderView> header = headerObject->GetSceneObject().GetComponent<RankingHeaderView>();
    ASSERT_TRUE(header);
    const std::string key = Service().LiveEvents()->GetEvent("marksman-week")->localizationKey;
    // Whether a column is shown, read on its own object, so that a hidden parent would not be
    // mistaken for a hidden column.
    const auto shown = [&](const char* column) { return headerObject->Find(column)->GetSceneObject().ActiveSelf(); };
    const auto text = [&](const char* column) { return LabelOf(*header, column); };
    EXPECT_EQ(text("Position"), ToUpper(localization::Localization::Get("Patent")));
    EXPECT_EQ(text("Prize"), ToUpper(LiveEventsLocalization::Get(key, "Prize")));
    EXPECT_FALSE(shown("Name")) << "no points yet: the prize tiers have no player";
    EXPECT_FALSE(shown("Score"));

    // The header is set up directly, without an open ranking behind it. The second argument tells
    // whether squads are ranked, and it changes the title of the name column alone.
    header->Setup(key, true);
    EXPECT_EQ(text("Name"), ToUpper(localization::Localization::Get("DezivesNestSquad")));
    EXPECT_EQ(text("Score"), ToUpper(localization::Localization::Get("PvpPoints")));
    EXPECT_TRUE(shown("Name") && shown("Score")) << "an open ranking names both again";
    // The same header turned back to single players: the squad's title must not stay behind.
    header->Setup(key, false);
    EXPECT_EQ(text("Name"), ToUpper(LiveEventsLocalization::Get(key, "Player")));
}

TEST_F(EventScreen, ALockedLeaderboardsMessageTellsThePointsThatUnlockItGrouped) {
    BootVeteranToLiveEvents();
    OpenEvent("marksman-week");
    LiveEventViewController& screen = *EventView();
    screen.View()->GetTabsView().OnTabClicked(LiveEventContentId::Id::Leaderboard);
    Settle();
    const Ref<LeaderboardView> board = screen.View()->GetContentView().GetLeaderboardView();
    ASSERT_TRUE(board);
    // A board laid out to say the requirement in words rather than show its prize tiers.
    ASSERT_TRUE(board->SetField("showLeaderboardWhileLocked", JsonValue(false)));
    const LiveEvent& event = *Service().LiveEvents()->GetEvent("marksman-week");
    ASSERT_TRUE(event.leaderboard);
    // Called with a threshold of the test's own, so the grouping of the digits can be seen: 12500
    // must be written "12,500". The event's real threshold plays no part.
    board->ShowLocked(12500, *event.leaderboard, false);
    Settle();
    Game().ExpectText(
        ToUpper(Format(LiveEventsLocalization::Get(event.localizationKey, "LeaderboardUnlockRequirement"), "12,500")));
}

/// Data whose answers the test gives, as a server's fetcher would.
struct GivenData : Tracked, app::IDataFetcherWithError {
    // The state that the loader can ask for. It changes only through Succeed and Fail; Fetch does
    // nothing, so a request by the loader brings no answer of its own.
    bool fetched = false;
    std::string error;
    void Fetch() override {}
    bool IsDataFetched() const override { return fetched; }
    std::string GetError() const override { return error; }
    void Dispose() override {}
    void Succeed() {
        // The flag is set before the signal goes out, since a listener may ask IsDataFetched at
        // once and has to find the data there.
        fetched = true;
        FetchSucceeded();
    }
    void Fail(std::string code) {
        // The code is stored before the signal as well, so a listener that asks for the error
        // finds it. The flag stays as it was: data that came before is not lost by a later
        // failure.
        error = std::move(code);
        FetchFailed();
    }
};

/// A bundle whose download the test finishes or breaks.
struct GivenBundle : Tracked, bundles::IBundleDownloader {
    bool ready = false;
    bool broken = false;
    bool IsReady() const override { return ready; }
    bool IsCached() const override { return ready; }
    core::BundlesDownloadState DownloadState() const override {
        using Status = core::BundlesDownloadState::Status;
        // A broken download wins over a ready one. While neither flag is set the bundle is
        // downloading, which is the state in which each case starts.
        return {.CurrentStatus = broken ? Status::ErrorDownloadFailed : ready ? Status::Cached : Status::Downloading};
    }
    void UserCache() override {}
    void Cache() override {}
    bool Request() override { return ready; }
    std::int64_t GetAvailableSize() const override { return 0; }
};

// The loader in front of an event screen: it tells once that the data and the content are both there, shows the
// spinner only while the content waits for the data, and writes the data's error code as the fetcher gives it.
TEST_F(EventScreen, TheLoaderTellsOnceWhenDataAndContentAreBothThereAndShowsTheDatasErrorMeanwhile) {
    BootVeteranToLiveEvents();
    const Ref<AsyncLoadingView> view = FindObjectOfType<ui::WindowFactory>()->GetOrCreateView<AsyncLoadingView>();
    // One view serves all the cases. Each new loader therefore has to put it back to its first
    // state, with no spinner and no code, which is checked before the steps.
    ASSERT_TRUE(view);
    const auto spinner = [&] { return view->GetTransform().Find("Spinner")->GetSceneObject().ActiveSelf(); };
    const auto code = [&] { return view->GetTransform().Find("Code")->GetSceneObject().GetComponent<Label>()->Text(); };
    // What can happen from outside while the loader waits. The cases are different orders of these
    // steps.
    enum class Step { BundleReady, BundleBroken, DataArrives, DataFails };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        // After each step: whether the success has been told, and whether the spinner shows.
        std::vector<std::pair<bool, bool>> after;
        std::string code;
    };
    using enum Step;
    // The success is told when the later of the two arrives. The spinner shows in one situation:
    // the content is there and the data is not, so it comes on after the first step of the first
    // case, and after the second step of the third. With a broken bundle the data's arrival
    // changes nothing.
    const std::vector<Case> cases{
        {"content first, then the data", {BundleReady, DataArrives}, {{false, true}, {true, false}}, ""},
        {"the data first, then the content", {DataArrives, BundleReady}, {{false, false}, {true, false}}, ""},
        {"the data fails, then comes after all",
         {DataFails, BundleReady, DataArrives},
         {{false, false}, {false, true}, {true, false}},
         "KVXC-LVEVT-002"},
        {"the content cannot be had", {BundleBroken, DataArrives}, {{false, false}, {false, false}}, ""},
    };
    const core::TagLogger logger({"test"});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // The data and the bundle are declared before the loader, which uses both by reference or
        // pointer, so they are still there when it is destroyed.
        GivenData data;
        GivenBundle bundle;
        AsyncDependenciesLoaderViewController loader(logger, data, &bundle, view);
        int told = 0;
        loader.FetchSucceeded.Subscribe([&] { ++told; });
        // Presented while neither part is there. Three frames later nothing may have been told,
        // and the view must be blank.
        loader.Present();
        Game().Frames(3);
        EXPECT_EQ(told, 0);
        EXPECT_FALSE(spinner());
        EXPECT_EQ(code(), "") << "no error yet";
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            switch (row.steps[i]) {
                case BundleReady: bundle.ready = true; break;
                case BundleBroken: bundle.broken = true; break;
                case DataArrives: data.Succeed(); break;
                case DataFails: data.Fail("KVXC-LVEVT-002"); break;
            }
            Game().Frames(3);
            // The number told is compared exactly, after every step, so a success that was told
            // again in a later frame would be found as a 2.
            EXPECT_EQ(told, row.after[i].first ? 1 : 0) << "after step " << i + 1;
            EXPECT_EQ(spinner(), row.after[i].second) << "after step " << i + 1;
        }
        EXPECT_EQ(code(), row.code) << "a failure's code stays written after a later success";
        // The loader lets go of the view and of the data before the next case makes a new one on
        // the same view.
        loader.Dispose();
        Game().Frames(3);
    }
}

// The events hub's own spinner-and-error popup, made from its template in the hub's bundle: an error given by its code
// alone reads as the hub's standard error, keeps the code out of sight and may be closed, by the back key or its
// button.
TEST_F(EventScreen, TheHubsErrorPopupGivenACodeAloneShowsTheStandardErrorAndMayBeClosed) {
    BootVeteranToLiveEvents();
    Ref<SceneObject> popupTemplate;
    // The hub's resources arrive with their bundle, so both the provider and its template may be
    // missing at first. The condition keeps the template as soon as it has one.
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
            return resources && (popupTemplate = resources->GetLoadingAndErrorPopupTemplate());
        },
        20));
    const Ref<LoadingAndErrorPopup> popup =
        FindObjectOfType<ui::WindowFactory>()->GetRootViewSpawner().InstantiateView<LoadingAndErrorPopup>(
            popupTemplate);
    ASSERT_TRUE(popup);
    popup->ShowLoading(false);
    Settle();
    // While the popup shows its loading it may not be closed, and of its two parts the spinner is
    // up and the frame with the message is hidden. An error turns each of these round.
    EXPECT_FALSE(popup->CanDismiss());
    EXPECT_TRUE(popup->GetTransform().Find("Spinner")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(popup->GetTransform().Find("Frame")->GetSceneObject().ActiveSelf());

    popup->ShowError("KVXC-LVEVT-001");
    Settle();
    EXPECT_TRUE(popup->CanDismiss()) << "the back key closes an error";
    EXPECT_FALSE(popup->GetTransform().Find("Spinner")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(popup->GetTransform().Find("Frame")->GetSceneObject().ActiveSelf());
    Game().ExpectText(localization::Localization::Get("ErrorMaintenanceTitle"));
    Game().ExpectText(localization::Localization::Get("LiveEventStandardErrorMessage"));
    const Ref<Label> code = popup->GetTransform().FindDescendant("Code")->GetSceneObject().GetComponent<Label>();
    ASSERT_TRUE(code);
    // The label holds the code but stays hidden: the player reads the standard message, and the
    // code is still there to be found in the scene.
    EXPECT_EQ(code->Text(), "KVXC-LVEVT-001") << "written";
    EXPECT_FALSE(code->GetSceneObject().ActiveSelf()) << "but not shown";
    Shot("events_hub_error_popup");

    Tap("Ok");
    EXPECT_FALSE(popup->GetSceneObject().ActiveInHierarchy());
}

/// A ranking row's prize cells, its collect button and its score, made from the events hub's own row.
TEST_F(EventScreen, ARankingRowShowsItsPrizesAsCellsAndForgetsThoseOfItsLastEntry) {
    BootVeteranToLiveEvents();
    Ref<SceneObject> rowTemplate;
    // The row's template comes from a bundle that may still be loading, so the load is tried again
    // until it gives something.
    ASSERT_TRUE(
        Game().RunUntil([&] { return (rowTemplate = App::Bundles().LoadAsset<SceneObject>("RankingRow")); }, 20));
    const Ref<SceneObject> object =
        FindObjectOfType<ui::WindowFactory>()->GetRootViewSpawner().InstantiateView(rowTemplate);
    object->SetActive(true);
    RankingElementView& row = *object->GetComponent<RankingElementView>();
    // A weapon, gold and gems: one prize that needs a picture of its own and two that are
    // currencies. The cells come in the order weapon, gems, gold, as the check of the first cell
    // relies on.
    const Reward prize{.weapons = {"Goshawk"}, .gold = 500, .gems = 20};
    const core::TagLogger logger({"test"});
    LeaderboardEntry player{.position = 9, .name = "Me", .score = 1234567, .publicId = "me"};
    int claims = 0;
    // The prize is handed over as a pointer and must outlive the call. The claim's listener is
    // attached after Setup, because a set-up drops the listeners of the entry before.
    row.Setup({.Logger = logger, .Entry = player, .Reward = &prize, .IsCurrentPlayer = true, .Claimable = true});
    row.OnViewClaimReward.Subscribe([&] { ++claims; });
    ASSERT_EQ(row.RewardViews().size(), 3u) << "the weapon, the gems and the gold";
    ASSERT_EQ(row.WeaponThumbnailInfos().size(), 1u);
    // Each cell holds its pictures' slots itself: the weapon's picture fills the cell's own weapon slot.
    const Ref<bundles::ThumbnailFromBundleView> weaponSlot = row.WeaponThumbnailInfos()[0].ThumbnailInfo;
    ASSERT_TRUE(weaponSlot);
    EXPECT_EQ(weaponSlot->GetSceneObject().Name(), "Weapon");
    EXPECT_TRUE(weaponSlot->GetSceneObject().ActiveSelf());
    // Ties the picture's slot to its cell: the weapon slot must lie inside the first cell and not
    // in another one or beside them.
    EXPECT_EQ(weaponSlot->GetComponentInParent<RewardView>(), row.RewardViews()[0]);
    for (const Ref<RewardView>& cell : row.RewardViews()) {
        EXPECT_FALSE(cell->GetComponentInChildren<RewardThumbnailView>(true)) << "no picture view wrapped";
        EXPECT_FALSE(cell->IsThumbnailGreyed());
    }
    EXPECT_TRUE(row.GearThumbnailInfos().empty());
    EXPECT_EQ(object->GetTransform().Find("Score")->GetSceneObject().GetComponent<Label>()->Text(),
              core::FormattedString(1234567));
    EXPECT_EQ(row.FormatScore(1234567), core::FormattedString(1234567));
    ASSERT_TRUE(row.IsClaimButtonShown());
    object->GetTransform().Find("Collect")->GetSceneObject().GetComponent<Button>()->Clicked();
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(row.IsClaimButtonShown()) << "the row changes only once the server has granted the prize";
    // This is what the owner of the row calls once the server has said yes. The press before it
    // has raised the event and left the row as it was.
    row.MarkClaimed();
    EXPECT_FALSE(row.IsClaimButtonShown());
    for (const Ref<RewardView>& cell : row.RewardViews()) {
        EXPECT_TRUE(cell->IsClaimed());
        EXPECT_TRUE(cell->IsThumbnailGreyed()) << cell->RewardViewData().RewardId;
    }

    // Recycled for another player without a prize: no cells, and no claim handler of the last entry.
    LeaderboardEntry other{.position = 1, .name = "Them", .score = 10, .publicId = "them"};
    // Neither a prize nor the two flags are given this time, so nothing of the player's entry may
    // be left: no cells, no pictures to load, no button.
    row.Setup({.Logger = logger, .Entry = other});
    EXPECT_TRUE(row.RewardViews().empty());
    EXPECT_TRUE(row.WeaponThumbnailInfos().empty());
    EXPECT_FALSE(row.IsClaimButtonShown());
    // Raises the row's event by hand. The listener of the entry before is gone, so the count stays
    // at 1; otherwise the new player's row would claim the old one's prize.
    row.OnViewClaimReward();
    EXPECT_EQ(claims, 1);

    // A band of ranks: its prizes, and neither name nor score; a gear prize opens the arsenal on no weapon.
    const Reward gear{.gears = {"6ea20029"}};
    // The same row a third time, now as a band of ranks. It has a text in place of a position and
    // gear in place of a weapon, so the picture is filed in the other list.
    row.SetupLocked({.Logger = logger, .Reward = &gear, .Name = "4-10"});
    EXPECT_EQ(object->GetTransform().Find("Position")->GetSceneObject().GetComponent<Label>()->Text(), "4-10");
    EXPECT_FALSE(object->GetTransform().Find("Name")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(object->GetTransform().Find("Score")->GetSceneObject().ActiveSelf());
    ASSERT_EQ(row.RewardViews().size(), 1u);
    EXPECT_EQ(row.GearThumbnailInfos().size(), 1u);
    int opened = 0;
    // Starts as true, so that the false expected at the end can come only from the handler having
    // run with no weapon.
    bool withWeapon = true;
    row.RewardViews()[0]->OnViewOpenArsenal.Subscribe([&](Ref<weapons::WeaponData> weapon) {
        ++opened;
        withWeapon = weapon != nullptr;
    });
    row.RewardViews()[0]->GetComponent<Button>()->Clicked();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(withWeapon);
    Destroy(*object);
}

/// On the premium track a weapon or gear prize has an info button over a highlight, which shows the item: a gear item
/// in the gear store; a prize the game does not know, or a currency, has neither.
TEST_F(EventScreen, APremiumPrizesInfoButtonShowsTheGearItemInTheGearStore) {
    BootVeteranToLiveEvents();
    Ref<SceneObject> itemTemplate;
    ASSERT_TRUE(Game().RunUntil(
        [&] { return (itemTemplate = App::Bundles().LoadAsset<SceneObject>("MilestoneRewardItem")) != nullptr; }, 20));
    const Ref<SceneObject> object =
        FindObjectOfType<ui::WindowFactory>()->GetRootViewSpawner().InstantiateView(itemTemplate);
    object->SetActive(true);
    RewardListItemView& item = *object->GetComponent<RewardListItemView>();
    // Fills the same row with another prize and answers two things together: whether the info
    // button shows, and whether the highlight behind it does. They must agree in each case.
    const auto show = [&](const RewardListItemView::RewardViewInfo& record) {
        item.SetPremiumTrackRewardData(record, false, false, false, Color::White, true, true, true);
        return std::make_pair(item.IsInfoButtonShown(),
                              object->GetTransform().Find("Special")->GetSceneObject().ActiveSelf());
    };
    // A currency has no item to look at, and an unknown weapon none that could be found. The gear
    // item comes last and is known, so the press below has its item to lead to.
    EXPECT_EQ(show({"", "500", 500, RewardType::Gold}), std::make_pair(false, false));
    EXPECT_EQ(show({"no-such-rifle", "Rifle", 1, RewardType::Weapon}), std::make_pair(false, false));
    EXPECT_EQ(show({"6ea20029", "Crow hood", 1, RewardType::Gear}), std::make_pair(true, true));
    object->GetTransform().Find("Info")->GetSceneObject().GetComponent<Button>()->Clicked();
    Settle();
    EXPECT_EQ(App::CurrentScreenName(), "GearStoreEquip") << "the gear store, on the item's slot";
    Destroy(*object);
}

TEST(LeaderboardTiers, ATiersRanksRunToTheNextTiersFirstAndTheLastIsOpenEnded) {
    std::vector<LeaderboardRewardConfig> configs;
    // Only the first position of each tier is given. A tier ends one before the next begins: 2 and
    // 4 make "2-3", 4 and 11 make "4-10". Where the next tier follows at once, as 1 and 2, the
    // label is the single "1"; the last tier has no next one and gets a plus.
    for (const int position : {1, 2, 4, 11}) configs.push_back({.position = position});
    const std::vector<std::string> expected{"1", "2-3", "4-10", "11+"};
    for (std::size_t i = 0; i < configs.size(); ++i) {
        EXPECT_EQ(LeaderboardView::LockedRankLabel(configs, i), expected[i]);
    }
}

TEST_F(EventScreen, AWrongWeaponOpensTheRequiredWeaponPopupWhoseButtonSelectsTheBestAllowedWeapon) {
    BootVeteranToLiveEvents();
    OpenEvent("halloween-night");
    LiveEventPresentation& presentation = EventView()->Presentation();
    presentation.ShowInvalidWeaponCategoryPopup();
    Settle();
    Shot("required_weapon");
    // The popup is looked for in the scene, as the presentation does not hand it out. The
    // reference is kept to compare it with the one that shows up the second time.
    const Ref<EventRequiredWeaponPopup> popup = FindObjectOfType<EventRequiredWeaponPopup>();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->IsCategoryShown(weapons::Category::DeziveRifle));
    EXPECT_TRUE(popup->IsCategoryShown(weapons::Category::Shotgun));
    EXPECT_FALSE(popup->IsCategoryShown(weapons::Category::Pistol)) << "the Halloween night counts no pistols";
    // Cancelled and shown again: the same popup, listening once, so that its button opens the arsenal once.
    Tap("Buttons/Cancel");
    Settle();
    EXPECT_FALSE(popup->IsShowing());
    // Shown again on the same popup. Its listeners must not add up, or the press on the arsenal
    // button below would open the arsenal twice.
    presentation.ShowInvalidWeaponCategoryPopup();
    Settle();
    EXPECT_EQ(FindObjectOfType<EventRequiredWeaponPopup>(), popup) << "the popup spawner hands back the same popup";
    EXPECT_TRUE(popup->IsShowing());
    // The best weapon is asked for before the press, and the arsenal must then open with the same
    // one selected. It has to be the player's own and of a category that the event counts, which a
    // pistol is not.
    const Ref<weapons::WeaponData> best = presentation.BestAllowedWeapon();
    ASSERT_TRUE(best);
    EXPECT_TRUE(best->Owned());
    EXPECT_NE(best->WeaponCategory(), weapons::Category::Pistol);
    Tap("Buttons/Arsenal");
    Settle();
    EXPECT_EQ(Stack().substr(Stack().rfind(' ') + 1), "Arsenal");
    EXPECT_EQ(Shell().ViewPresenter().WindowFactory().Get<weapons::Arsenal>()->SelectedWeapon(), best);
}

// The required-weapon popup is the popup factory's and outlives the event screen that opened it: left open while the
// menus move on (a link followed from outside the game), its arsenal button opens nothing once that screen is gone.
TEST_F(EventScreen, TheRequiredWeaponPopupLeftOpenAfterItsEventScreenWentOpensNothing) {
    BootVeteranToLiveEvents();
    OpenEvent("halloween-night");
    EventView()->Presentation().ShowInvalidWeaponCategoryPopup();
    Settle();
    const Ref<EventRequiredWeaponPopup> popup = FindObjectOfType<EventRequiredWeaponPopup>();
    ASSERT_TRUE(popup && popup->IsShowing());
    Open(MenusScreen::Home);
    Settle();
    ASSERT_TRUE(popup && popup->IsShowing()) << "the menus' move leaves the popup open";
    // The handler is called directly. The popup still shows, but the screen that listened to it is
    // gone, so the menus must stay where they are.
    popup->ToArsenalClick();
    Settle();
    EXPECT_EQ(App::CurrentScreenName(), "Home");
}

TEST_F(EventScreen, AnEndedEventHasNoGoButtonAndAnUnknownEnergyIsNeverThere) {
    BootVeteranToLiveEvents();
    OpenEvent("marksman-week");
    // A running event that the player may enter is the contrast to the ended one below. Without it
    // the checks for a missing button would also pass if the button were off for everyone.
    EXPECT_TRUE(EventView()->Presentation().ShouldEnableGoButton()) << "running, and the veteran may play";
    EXPECT_TRUE(EventView()->Presentation().GoButtonColorEnabled()) << "its colour follows the same test";
    Open(MenusScreen::Home);
    Settle();
    OpenEvent("winter-rush");
    EXPECT_FALSE(EventView()->Presentation().ShouldEnableGoButton());
    EXPECT_FALSE(EventView()->Presentation().GoButtonColorEnabled());
    EXPECT_FALSE(EventView()->View()->GetTransform().Find("Header/Buttons/Go")->GetSceneObject().ActiveSelf());
    // Zero is asked for, which any known energy could give. An unknown one must be refused even
    // then, so it is not treated as a store that happens to be empty.
    EXPECT_FALSE(LiveEventPresentation::HasEnergy("no-such-energy", 0));
    LiveEventPresentation::ConsumeEnergy("no-such-energy", 1);  // changes nothing, and does not fail
}

TEST_F(EventScreen, AnEliteEventShowsItsMilestoneBarBannerAndTheButtonsToItsSisterEventAndTheModStore) {
    BootVeteranToLiveEvents();
    ScoreMarksman(300);
    Relaunch();
    GotoHomeWithLiveEvents();
    OpenEvent("marksman-week");
    LiveEventView& view = *EventView()->View();
    EXPECT_TRUE(view.IsProgressBarShown());
    EXPECT_FALSE(view.GetTransform().Find("Header/Description")->GetSceneObject().ActiveSelf());
    const auto text = [&](const char* path) {
        return view.GetTransform().Find(path)->GetSceneObject().GetComponent<Label>()->Text();
    };
    // The bar leads to the next milestone not reached: with 300 points, 100 and 250 are behind and
    // 500 is ahead. The level counts that milestone from one, which makes it the third.
    EXPECT_EQ(text("Header/Progress/Bar/Points"), "300/500") << "past 100 and 250, on the way to 500";
    EXPECT_EQ(text("Header/Progress/Prism/Level"), "3");
    EXPECT_TRUE(view.IsBannerShown()) << "a go link and no preview link";
    ASSERT_TRUE(view.IsSisterButtonShown());
    EXPECT_EQ(text("Header/Buttons/Sister/Label"), "SQUAD EVENT") << "an individual event's sister is the squad event";
    ASSERT_TRUE(view.IsModStoreButtonShown());
    EXPECT_EQ(text("Header/Buttons/Mods/Label"), "GET NEW MODS");
    Shot("default_view_elite");

    // Under the milestones the background fades out; under the other tabs it comes back.
    Tap("Leaderboard");
    Settle();
    // The milestones' track has a background of its own on this screen, so the event's picture is
    // taken away under it: fully shown under one tab, fully gone under the other.
    EXPECT_FLOAT_EQ(view.BackgroundImage()->Alpha(), 1);
    Tap("Milestones");
    Settle();
    EXPECT_FLOAT_EQ(view.BackgroundImage()->Alpha(), 0);

    // The sister button rebuilds the event screen on the squad event that its link names.
    Tap("Header/Buttons/Sister");
    // The id changes with the tap itself, while the new screen takes some frames to build. From
    // here on the reference "view" must not be used, as the screen it belongs to is being
    // replaced.
    EXPECT_EQ(LiveEventScreenViewController::EventId(), "squad-showdown");
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("LiveEventMainScreen(Clone)") != nullptr; }, 10));
    EXPECT_FALSE(Game().Find("LiveEventView(Clone)")) << "the marksman week's view is gone";
    Game().ExpectText("SQUAD SHOWDOWN");
    EXPECT_EQ(metagame::EnergyTypes::CurrentEnergyType(), "arena") << "the top bar shows the energy the event spends";
    // Through the home screen and back to the first event, so the button to the mod store is
    // pressed on a freshly built view.
    GotoMenus(MenusScreen::Home);
    OpenEvent("marksman-week");
    Tap("Header/Buttons/Mods");
    Settle();
    EXPECT_EQ(Stack().substr(Stack().rfind(' ') + 1), "ModStore");
}

TEST_F(EventScreen, TheSquadEventsModeBadgeNamesItsSoloSisterAndLeadsThere) {
    BootVeteranToLiveEvents();
    // The squad event names its individual sister, as the marksman week names the squad event.
    LiveEvent& event = *Service().LiveEvents()->GetEvent("squad-showdown");
    // The link is set on the game's own record and not on the server. A fetch would replace the
    // record, so the screen has to be opened without one in between.
    event.eventsHub->sisterEventButtonDeepLink =
        ViewDeepLink{.id = "LiveEvent", .args = OrderedMap<std::string, std::string>{{"eventId", "marksman-week"}}};
    ASSERT_TRUE(OpenMainScreen());
    const Ref<EventContributionModeView> badge = MainScreen()->View()->GetEventContributionModeView();
    ASSERT_TRUE(badge);
    const auto label = [&](const char* path) {
        return badge->GetTransform().Find(path)->GetSceneObject().GetComponent<Label>()->Text();
    };
    EXPECT_EQ(label("Mode/Label"), "SQUAD");
    ASSERT_TRUE(badge->GetTransform().Find("Sister")->GetSceneObject().ActiveSelf());
    EXPECT_EQ(label("Sister/Label"), "SOLO EVENT") << "the button names the event it leads to";
    Shot("main_screen_sister");

    // Set up once more, the badge still has one listener on its button: a tap asks for the jump once.
    badge->Setup({.localizationKey = event.localizationKey, .eventType = "SquadEvent", .hasSisterEvent = true});
    int jumps = 0;
    badge->GoToSisterEventButtonClick.Subscribe([&] { ++jumps; });
    badge->GetTransform().Find("Sister")->GetSceneObject().GetComponent<Button>()->Click();
    EXPECT_EQ(jumps, 1);
    // The jump is made by the listener that the screen attached, beside the test's own, so one tap
    // both counts and moves the player.
    EXPECT_EQ(LiveEventScreenViewController::EventId(), "marksman-week");
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("LiveEventView(Clone)") != nullptr; }, 10));
    EXPECT_FALSE(Game().Find("LiveEventMainScreen(Clone)")) << "the squad event's screen is gone";
}

TEST_F(EventScreen, AnEventWithoutAnElitePassShowsItsDescriptionAndNeitherBarNorBannerNorSisterButtons) {
    BootVeteranToLiveEvents();
    OpenEvent("winter-rush");
    LiveEventView& view = *EventView()->View();
    EXPECT_FALSE(view.IsProgressBarShown());
    EXPECT_FALSE(view.IsBannerShown());
    EXPECT_FALSE(view.IsSisterButtonShown());
    EXPECT_FALSE(view.IsModStoreButtonShown());
    EXPECT_TRUE(view.GetTransform().Find("Header/Description")->GetSceneObject().ActiveSelf());
    // The background's alpha is compared with its value before the tap and not with 1, because the
    // test is about the tap changing nothing.
    const float alpha = view.BackgroundImage()->Alpha();
    Tap("Milestones");
    Settle();
    EXPECT_FLOAT_EQ(view.BackgroundImage()->Alpha(), alpha) << "the background fades only with an elite pass";
}

TEST(EventProgressBar, TheNextMilestoneNotReachedSetsTheTargetAndTheLevel) {
    std::vector<Milestone> track(3);
    track[0].pointsToReach = 100;
    track[1].pointsToReach = 250;
    track[2].pointsToReach = 500;
    // Target and level follow from the first milestone above the points, the fill is points over
    // target. 40 of 100 is 0.4. 100 has met the first milestone, so the target moves on to 250 at
    // level 2, and 100 / 250 is 0.4 again. Past the last milestone the target stays 500, the level
    // 3, and 730 is cut off at a fill of 1.
    const struct {
        std::int64_t progress;
        std::int64_t target;
        int level;
        float fill;
    } cases[] = {{0, 100, 1, 0},       {40, 100, 1, 0.4F}, {100, 250, 2, 0.4F},
                 {260, 500, 3, 0.52F}, {500, 500, 3, 1},   {730, 500, 3, 1}};
    for (const auto& each : cases) {
        const LiveEventView::ProgressBarState state = LiveEventView::GetProgressBarState(each.progress, track);
        EXPECT_EQ(state.Points, each.progress);
        EXPECT_EQ(state.Target, each.target) << each.progress;
        EXPECT_EQ(state.Level, each.level) << each.progress;
        EXPECT_FLOAT_EQ(state.Fill, each.fill) << each.progress;
    }
    // A track without milestones leaves no target to divide by, so the fill is 0 and not a
    // division by zero.
    const LiveEventView::ProgressBarState empty = LiveEventView::GetProgressBarState(30, {});
    EXPECT_EQ(empty.Target, 0);
    EXPECT_FLOAT_EQ(empty.Fill, 0) << "no target, no fill";
}

TEST_F(EventScreen, WithoutAnEventTheScreenLeavesAtOnce) {
    BootVeteranToLiveEvents();
    LiveEventScreenViewController::Setup("");
    Shell().ViewPresenter().PresentScreenViewController(MenusScreen::LiveEvent);
    Settle();
    EXPECT_EQ(Screen(), nullptr);
}

TEST(EventTitle, TheEventsColourTakesThePlaceOfTheTitlesColourCode) {
    const Color red = Color::Red;
    // Only the code inside the tag changes, and the text around it stays. The colour is written as
    // six digits, without its alpha. A title without a code comes back as it was.
    EXPECT_EQ(LiveEventView::SetTitleEventColor("<color=#FFAA00>Winter</color> rush", red),
              "<color=#FF0000>Winter</color> rush");
    EXPECT_EQ(LiveEventView::SetTitleEventColor("Winter rush", red), "Winter rush");
    EXPECT_EQ(LiveEventView::SetTitleEventColor("Rush #12", red), "Rush #12") << "too short a code is left alone";
    // The header turns the widget toolkit's colour codes into tags first, and writes capitals outside the tags only.
    EXPECT_EQ(LiveEventView::HeaderTitle("[ffaa00]Winter[-] rush", red), "<color=#FF0000>WINTER</color> RUSH");
    EXPECT_EQ(LiveEventView::HeaderTitle("<color=#FFAA00>Winter</color> rush", red),
              "<color=#FF0000>WINTER</color> RUSH");
}

TEST(MilestoneRecords, EachMilestoneTellsWhetherItIsReachedAndMayBeClaimed) {
    LiveEvent event;
    event.id = "e";
    event.layout = "Generic";
    // The points equal the second threshold exactly. A milestone counts as reached when the points
    // are at least its own, so two of the three are complete.
    event.progress = 250;
    event.milestones = MilestoneInfo{.hasMilestones = true};
    auto& track = event.milestones->milestones;
    // The three milestones differ in one thing after another: a prize and a proper id, no prize
    // and an id of the wrong form, and a prize whose id is the one that stands for none.
    track.push_back(
        {.reward = Reward{.gold = 5}, .pointsToReach = 100, .claimableId = "0f8fad5b-d9cb-469f-a165-70867728950e"});
    track.push_back({.reward = Reward{}, .pointsToReach = 250, .claimableId = "not-a-guid"});
    track.push_back(
        {.reward = Reward{.gems = 1}, .pointsToReach = 500, .claimableId = std::string(MilestoneExtensions::EmptyId)});
    const auto records = MilestonesViewController::BuildViewsData(event);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].IsComplete && records[0].Claimable && records[0].HasFreeReward);
    // The next milestone's threshold, read from the track: the first record points to the second
    // milestone's 250. The last has none after it and falls back on its own 500.
    EXPECT_EQ(records[0].PointsToNextMilestone, 250);
    EXPECT_TRUE(records[1].IsComplete);
    EXPECT_FALSE(records[1].Claimable) << "an id that is no GUID";
    EXPECT_FALSE(records[1].HasFreeReward);
    // Neither flag may be set: 250 points are short of 500, and its id can't be claimed either.
    EXPECT_FALSE(records[2].IsComplete || records[2].Claimable);
    EXPECT_EQ(records[2].PointsToNextMilestone, 500) << "the last one's own";
    EXPECT_TRUE(records[2].ShowMilestonePointsOnPremiumTrack);
    EXPECT_FALSE(records[0].ShowMilestonePointsOnPremiumTrack);
}

class RowScores : public EngineTest {};

TEST_F(RowScores, PlainScoresAreBareDigitsAndFormattedOnesTakeTheBigNumberForm) {
    struct Case {
        ScoreFormatting formatting;
        std::int64_t score;
        std::string expected;
    };
    // Without formatting the digits come bare, with no grouping, and a minus sign is kept. For the
    // other form the expected text comes from the shared number formatter, so the test asks that
    // the rows use that formatter and does not fix its wording here.
    for (const Case& c : std::vector<Case>{{ScoreFormatting::None, 0, "0"},
                                           {ScoreFormatting::None, 1234567, "1234567"},
                                           {ScoreFormatting::None, -4200, "-4200"},
                                           {ScoreFormatting::Formatted, 1234567, core::FormattedString(1234567)}}) {
        EXPECT_EQ(FormatScore(c.formatting, c.score), c.expected) << c.score;
    }
}

}  // namespace
}  // namespace karvex::liveevents
