/*
 * Exercises the squad-war event with Google Test, from whole runs of the booted game down to
 * single presenters and calculators. The SquadWars fixture boots a game against a test server,
 * seeds two squads, moves the war in time and opens its screen; tests then wait in game time for a
 * view to appear, tap it, and compare the screen, the wallet and the server's world. Boot has to
 * come before the other helpers, and SeedSquads before those that look up the player's squad.
 * Other tests instantiate a view from the event's downloaded content and put a presenter on it, so
 * that dates and scores can be chosen freely. The plain TEST cases run without a game and use
 * small fakes that record calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "backend/backend.h"
#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "base/time_span.h"
#include "engine/animation/clip_player.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/toasts/toast_service.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/chat/chat.h"
#include "game/chat/chat_infos.h"
#include "game/chat/chat_service.h"
#include "game/chat/ui/war_chat_window.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/squadwars/clan_war_bar.h"
#include "game/clans/squadwars/clan_war_client.h"
#include "game/clans/squadwars/clan_war_menus_ui.h"
#include "game/clans/squadwars/flipbook_frame_animation.h"
#include "game/clans/squadwars/squad_wars_bonus.h"
#include "game/clans/squadwars/squad_wars_handler.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/clans/squadwars/squad_wars_main_screen.h"
#include "game/clans/squadwars/squad_wars_preview.h"
#include "game/clans/squadwars/squad_wars_resources.h"
#include "game/clans/squadwars/squad_wars_screen.h"
#include "game/clans/squadwars/squad_wars_service.h"
#include "game/clans/squadwars/squad_wars_slot.h"
#include "game/clans/squadwars/squad_wars_war_finished.h"
#include "game/clans/squadwars/tug_of_war_views.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/liveevents/hub/reward_thumbnail_view.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/screens/event_bonus.h"
#include "game/liveevents/screens/event_contributions.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/event_panels.h"
#include "game/liveevents/screens/last_reward_preview.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/profile/player_holder.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/endmatch/end_match_popup.h"
#include "game/pvp/screens/arena_screens.h"
#include "game/store/items/temporary_item_data.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/base/scratch_folder.h"
#include "support/engine/local_broker.h"
#include "support/game/game_test.h"
#include "support/game/held_communication.h"

namespace karvex::clans {
namespace {

// The progress that most tests here boot with. The league trophies and the squads' reward are not
// part of it: the tests of the home card add them through UnlockSquadsOnTheServer.
constexpr Progress SquadsOpen{.region = 1, .primaryMissions = 5};
// The event's id, not its type. The same string picks the event on the screen, goes to the server
// as "eventId", keys the stored results and forms the chat room's prefix "war-squad-showdown-".
constexpr const char* War = "squad-showdown";

/// The track's items from left to right on the screen.
std::vector<Ref<TugOfWarRewardItemView>> ItemsOnScreen(TugOfWarRewardTrackView& track) {
    // A copy, so sorting it below leaves the track's own order alone.
    std::vector<Ref<TugOfWarRewardItemView>> items = track.RewardItemViews();
    // Compares centres in screen space, because the items' anchored positions would depend on how
    // their parents are laid out.
    const auto x = [](const Ref<TugOfWarRewardItemView>& item) {
        return item->GetSceneObject().GetComponent<RectTransform>()->ScreenRect().Center().x;
    };
    std::sort(items.begin(), items.end(), [&](const auto& a, const auto& b) { return x(a) < x(b); });
    return items;
}

/// For each item from left to right, whether it lies on the player's side of the rope's meeting point on the screen;
/// each item's smoke must say the same.
std::vector<bool> SidesOfTheRope(TugOfWarRewardTrackView& track) {
    // The blue rope's right edge is where the two ropes meet. Without a "Blue" child the meeting
    // point falls back to 0, and items with a positive x then all read as the enemy's side.
    const Ref<Transform> blue = track.GetSceneObject().GetTransform().Find("Blue");
    const float meeting = blue ? blue->GetSceneObject().GetComponent<RectTransform>()->ScreenRect().Right() : 0;
    std::vector<bool> sides;
    for (const auto& item : ItemsOnScreen(track)) {
        const float x = item->GetSceneObject().GetComponent<RectTransform>()->ScreenRect().Center().x;
        // The comparison is strict, so an item centred exactly on the meeting point belongs to the
        // enemy. A mismatch is reported with both coordinates and the loop goes on, so one run
        // shows each item that disagrees.
        EXPECT_EQ(item->IsSmokeBlue(), x < meeting) << x << " against " << meeting;
        sides.push_back(x < meeting);
    }
    return sides;
}

// Shared steps for tests that need a running game. The usual order is Boot, SeedSquads, then
// JoinTheWar and ShiftEvents as the test needs, then OpenWar, and last a RunUntil on one of the
// Is...Shown checks. The accessors to the screen's parts look them up afresh at each call, since
// dismissing and reopening the screen replaces them; a reference kept across a dismissal would
// point into the old screen.
class SquadWars : public GameTest {
protected:
    static ClansInteractor& Clans() { return app::App::ClansInteractor(); }
    // The key under which the server's world holds this player, in world.players, in the rankings
    // and in the claims. It is read from the running game, so it can be asked for after Boot and
    // not before.
    static std::string UserId() { return app::App::MetagamePlayerHolder().Player().userId; }

    /// The user id of the enemy squad's owner, once the squads are seeded.
    std::string rex;

    // Takes a JSON array of commands and returns the first command's result as text; the results
    // of the others are dropped. A test that needs an id must therefore put the command that makes
    // it first: SeedSquads adds Rex before Ida and the clan, and so gets Rex's id.
    std::string Run(const std::string& commands) {
        return Game().Server().RunScript(JsonValue::Parse(commands)).At(0).ToText();
    }

    /// Squads are a reward of the PvP league, at 300 trophies: gives the player 400 and the squads' reward on the
    /// stand-in.
    void UnlockSquadsOnTheServer() {
        // Changes the server's record alone. The running client learns of it when it fetches the
        // league progress again or is relaunched, and the tests that call this do one or the
        // other. The features entry is copied, changed and stored back, which keeps its other
        // fields, while "collected" is replaced as a whole.
        Game().Server().WithWorld([](backend::World& world) {
            JsonValue state = world.players.at(UserId()).features["pvp"];
            state.Set("trophies", 400);
            state.Set("collected", JsonValue::Array({"feature-squad"}));
            world.players.at(UserId()).features["pvp"] = state;
        });
    }

    /// The player's own squad, and an enemy squad of two players with points.
    void SeedSquads() {
        // The flag is shared with the callback rather than captured by reference: if the wait
        // below times out, this function returns while the request may still be answered, and the
        // callback must then write to memory that still exists.
        auto created = std::make_shared<bool>(false);
        Clans().CreateClan("Blue Owls", "FR", ClanEmblem::Emblem5, ClanColor::Blue, "Owls", true, true,
                           [created](ClanActionMessages message, std::shared_ptr<ClanInfoFull>) {
                               *created = message == ClanActionMessages::Success;
                           });
        // Google Test's ASSERT leaves just the function it stands in. If the squad is not created
        // in 10 seconds the failure is recorded and the rest of the seeding is skipped, but the
        // calling test carries on.
        ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
        rex = Run(
            R"([{"addPlayer": {"name": "Rex", "scores": {"arena": 4000}}}, {"addPlayer": {"name": "Ida", "scores": {"arena": 2000}}},
                {"addClan": {"name": "Red Foxes", "owner": "Rex", "members": ["Ida"], "emblem": "Emblem12"}}])");
        // The squad's 900 points stand against 600 of the enemy, the figures behind the shares
        // that later tests expect: 900 / (900 + 600) = 0.6 for the player and 0.4 for the enemy.
        // Changing this score, or the arena scores above, moves those expectations.
        Game().Server().WithWorld([&](backend::World& world) { world.rankings.SetScore(UserId(), "squadWars", 900); });
    }

    /// The player's squad takes part in the war, as the game server records it.
    void JoinTheWar() {
        // Writes the participation straight into the clan's record, without the sign-up route and
        // its checks. The client is not told, so this belongs before the war is opened or before a
        // relaunch. Find gives an optional clan that is changed here and put back with Update; the
        // former "squadWars" object, if there was one, is replaced.
        Game().Server().WithWorld([&](backend::World& world) {
            std::optional<backend::Clan> clan = world.clans.Find(Clans().ClanPlayer().Clan().id);
            // Inside the lambda an ASSERT returns from the lambda only. It is there to keep the
            // lines below from dereferencing an empty optional when no squad was seeded.
            ASSERT_TRUE(clan);
            clan->extra.Set("squadWars", JsonValue::Object({{"participation", true}}));
            world.clans.Update(*clan);
        });
    }

    /// Moves the player's events by that many seconds: a later anchor starts them later.
    void ShiftEvents(std::int64_t seconds) {
        // The shift is added to the stored anchor, so calls add up. In the long test +3 hours puts
        // the war ahead, -3 hours brings it back to where it began, and -3 days then moves it past
        // its end. Only this player's events move: the anchor is part of the player's own
        // features, which is why that test copies them to Rex when he has to see the same ended
        // war.
        Game().Server().WithWorld([&](backend::World& world) {
            backend::Player& player = world.players.at(UserId());
            JsonValue state = player.features["liveEvents"];
            state.Set("anchor", state["anchor"].AsInt64() + seconds);
            player.features["liveEvents"] = state;
        });
    }

    // Setup has to come before the presenting call, because the presenter is given just the
    // screen's type and the controller takes the event's id from Setup. Which part appears,
    // preview, main or finished, depends on the war's dates and result. The second of game time is
    // no guarantee that it is there, so callers still wait with RunUntil.
    void OpenWar() {
        GotoMenus(menus::MenusScreen::Home);
        SquadWarsLiveEventPreviewScreenViewController::Setup(War);
        FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(
            menus::MenusScreen::ClanWarsLiveEventMain);
        Game().Seconds(1);
    }

    // Searches all of the presenter's controllers, not the current one alone, and returns the
    // first of the right type or null. An older war screen that was not dismissed could thus be
    // found in place of a new one. The pointer is not owned and must not be kept across a
    // dismissal.
    static SquadWarsLiveEventPreviewScreenViewController* Screen() {
        for (const auto& screen : FindObjectOfType<ui::ScreenViewPresenter>()->GetAllScreenViewControllers()) {
            if (auto* found = dynamic_cast<SquadWarsLiveEventPreviewScreenViewController*>(screen.get())) return found;
        }
        return nullptr;
    }

    /// The screens' content, downloaded as the squad-wars screen downloads it.
    Ref<SquadWarsLiveEventUIResourceProvider> SquadWarsContent() {
        // Polls Request until it reports the content as there, for up to 30 seconds of game time.
        // A download that does not finish gives null, so callers assert on the result before they
        // instantiate any of its templates.
        const auto content = SquadWarsLiveEventPreviewScreenViewController::GetBundleDownloader();
        if (!Game().RunUntil([&] { return content->Request(); }, 30)) return nullptr;
        return SquadWarsLiveEventUIResourceProvider::Get();
    }

    // The three parts of the war screen. Each answers null when there is no war screen, so it can
    // be used inside a RunUntil condition from the first frame on.
    static SquadWarsLiveEventPreviewPresentation* Preview() { return Screen() ? Screen()->Preview() : nullptr; }
    static SquadWarsLiveEventMainScreenPresentation* Main() { return Screen() ? Screen()->Main() : nullptr; }
    static SquadWarsLiveEventWarFinishedScreenPresentation* Finished() {
        return Screen() ? Screen()->WarFinished() : nullptr;
    }
    // A part counts as shown once its container view exists. The presentation object alone is not
    // enough, as it can be there before its view is made or after it was dismissed.
    static bool IsPreviewShown() { return Preview() && Preview()->Container(); }
    static bool IsMainShown() { return Main() && Main()->Container(); }
    static bool IsFinishedShown() { return Finished() && Finished()->Container(); }
    // Dereferences the whole chain without a check, so a test must have seen IsPreviewShown return
    // true first. Actions below needs IsMainShown in the same way.
    static OptInOutView& OptIn() { return *Preview()->Container()->GetOptInOutView(); }
    static SquadWarsActionsMainScreenView& Actions() {
        return *Main()->Container()->GetSquadWarsActionsMainScreenView();
    }

    // The main screen decides whenever it is shown, and the preview is looked at just when it is
    // not. With neither on screen the answer is false, not a crash, so the check can be polled
    // while a screen loads.
    static bool IsBonusShown() {
        if (IsMainShown()) return Main()->BonusPresenter() && Main()->BonusPresenter()->IsShown();
        return IsPreviewShown() && Preview()->BonusPresenter() && Preview()->BonusPresenter()->IsShown();
    }

    // Both war screens own a boost popup controller; the visible screen's is taken, the main one
    // first. The popup must exist and be active together with its parents, so one that was made
    // and then hidden counts as closed.
    static bool IsBoostPopupShown() {
        const liveevents::EventBoostPopupViewController* popup = IsMainShown()      ? &Main()->BoostPopup()
                                                                 : IsPreviewShown() ? &Preview()->BoostPopup()
                                                                                    : nullptr;
        return popup && popup->Popup() && popup->Popup()->GetSceneObject().ActiveInHierarchy();
    }
};

// One war followed through its whole life in a single boot: sign-up, fight, result, claim, the
// enemy's view of the outcome, and a relaunch. The steps lean on each other: the participation
// recorded by the tap on the switch is what makes the later war and its rewards the squad's own.
// The balances expected at the end are 50 gems and 5000 gold above those read before the result
// was opened.
TEST_F(SquadWars, ASquadSignsUpBeforeTheWarFightsItAndCollectsItsRewardsOnce) {
    // The war's room needs a chat: the stand-in offers one only with a broker.
    const ScratchFolder folder("squad-wars-chat");
    // Declared after the scratch folder, so it is destroyed before the folder whose path it was
    // given.
    LocalBroker broker(folder.Path());
    // Start is not tried where no broker is available. The run then goes on without a chat: Boot
    // gets an empty address, and the chat section further down checks instead that no chat window
    // was made.
    const bool chat = LocalBroker::Available() && broker.Start();
    Boot(SquadsOpen, {.chatBroker = chat ? broker.Address() : std::string()});
    SeedSquads();
    // Before the war: the preview with the sign-up, both clocks and the tug of war's rewards.
    ShiftEvents(3 * 3600);
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsPreviewShown(); }, 20));
    Game().Seconds(1);
    // Three tiers are laid out as 2 * 3 - 1 = 5 items: the first two appear on both sides and the
    // last stands once in the middle.
    EXPECT_EQ(Preview()->Container()->GetTugOfWarRewardPreviewView()->ItemCount(), 5);
    EXPECT_FALSE(OptIn().OptValue());
    EXPECT_TRUE(Game().ShowsText("Starts in"));
    // The grand prize: the gems of the second and last milestone.
    ASSERT_TRUE(Preview()->LastRewardPreviewPresenter());
    ASSERT_EQ(Preview()->LastRewardPreviewPresenter()->RewardInfos().size(), 1U);
    EXPECT_EQ(Preview()->LastRewardPreviewPresenter()->RewardInfos()[0].RewardType, liveevents::RewardType::Gem);
    EXPECT_TRUE(Game().ShowsText("Grand prize"));
    EXPECT_EQ(Game().Find("LastReward/Place/Number")->GetComponent<Label>()->Text(), "2");
    Game().Screenshot("/tmp/squadwars_preview.png");
    Game().Tap("OptRoot/Switch/Knob");
    // Waits for both conditions, since the switch is disabled by the tap and enabled again with
    // the server's answer. The value alone would not show that the switch can be used again.
    ASSERT_TRUE(Game().RunUntil([] { return OptIn().OptValue() && OptIn().IsToggleInteractable(); }, 10));
    EXPECT_TRUE(OptIn().IsKnobIn());
    Game().Seconds(1);
    Game().Screenshot("/tmp/squadwars_preview_in.png");
    // The switch shows what the client believes, so the clan's record in the server's world is
    // read as well. It is the same field that JoinTheWar writes.
    bool participates = false;
    Game().Server().WithWorld([&](backend::World& world) {
        participates = world.clans.Find(Clans().ClanPlayer().Clan().id)->extra["squadWars"]["participation"].AsBool();
    });
    EXPECT_TRUE(participates);

    // During the war: both squads, the tug of war by points, and the battle button.
    ShiftEvents(-3 * 3600);
    // The preview is dismissed before the war is opened anew, so that Screen() cannot find the old
    // controller and OpenWar builds one from the moved dates.
    FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
    Game().Seconds(0.5);
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsMainShown(); }, 20));
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("Red Foxes"));
    EXPECT_TRUE(Actions().IsBattleButtonEnabled());
    // Both squads' contributors, the enemy's two on the red side.
    ContributorsView& sides = *Main()->Container()->GetContributorsView();
    // The argument picks the side: true is the player's squad, false the enemy's. Rex and Ida make
    // the two rows.
    EXPECT_EQ(sides.Rows(false), 2);
    // The tug of war: open at 900 of the 500 points it needs, the rope split as the points, the three tiers mirrored
    // in five items with the last in the middle, and each item's smoke of the side of the rope it lies on.
    TugOfWarRewardTrackView& track = *Main()->Container()->GetTugOfWarRewardTrackView();
    EXPECT_FALSE(track.IsLocked());
    ASSERT_EQ(track.RewardItemViews().size(), 5U);
    ASSERT_TRUE(track.CenterReward());
    // Child index 2 is the middle of five items counted from 0.
    EXPECT_EQ(track.CenterReward()->GetTransform().SiblingIndex(), 2);
    // Each rope keeps at least its start width, and the share divides what lies between. With a
    // parent 1000 wide and a start width of 100, a share of 0.6 gives 100 + 0.6 * 800 = 580 for
    // blue, which leaves 420 for red. The half unit of tolerance allows for rounding in the
    // layout.
    EXPECT_NEAR(track.BlueWidth(), track.StartWidth() + 0.6f * (track.ParentWidth() - 2 * track.StartWidth()), 0.5f);
    EXPECT_NEAR(track.BlueWidth() + track.RedWidth(), track.ParentWidth(), 0.5f);
    EXPECT_TRUE(Game().ShowsText("900"));
    // With a share of 0.6 the ropes meet to the right of the middle, so the centre item falls on
    // the player's side together with the two on the left.
    EXPECT_EQ(SidesOfTheRope(track), (std::vector<bool>{true, true, true, false, false}));
    ASSERT_TRUE(Game().RunUntil([] { return IsBonusShown(); }, 20)) << "the weapon and gear bonus during the war";
    EXPECT_FALSE(Main()->Container()->GetWarResultLabelView()->GetSceneObject().ActiveSelf())
        << "no result while the war runs";
    Game().Screenshot("/tmp/squadwars_main.png");
    // The war room's chat is a window of the screen, on the war's room, until the screen goes; without a chat there is
    // none.
    if (chat) {
        ASSERT_TRUE(Screen()->ChatWindow());
        EXPECT_TRUE(Screen()->ChatWindow()->IsShowing());
        // Exactly one entry: a window added twice, or never handed to the screen, would both fail
        // here.
        EXPECT_TRUE(std::ranges::count(Screen()->Windows(), Ref<ui::WindowView>(Screen()->ChatWindow())) == 1);
        chat::Chat& warRoom = *app::App::GetOrCreateChatService()->SquadWarsLiveEventChat()->Chat();
        EXPECT_TRUE(warRoom.RoomName().starts_with(std::string("war-") + War + "-")) << warRoom.RoomName();
        // The room is the two squads': the chat lets the player in.
        ASSERT_TRUE(Game().RunUntil([&] { return warRoom.IsSubscribed(); }, 20)) << "the war's room refused him";
        // Leaving the screen has to leave the room too. The chat object is owned by the chat
        // service and outlives the screen, which is why the reference taken above can still be
        // read after the dismissal. The war is then opened again so that the steps after this
        // block start from the same state with and without a chat.
        FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
        Game().Seconds(0.5);
        EXPECT_TRUE(warRoom.RoomName().empty()) << "the closed screen left the war's room";
        OpenWar();
        ASSERT_TRUE(Game().RunUntil([] { return IsMainShown(); }, 20));
    } else {
        EXPECT_FALSE(Screen()->ChatWindow());
    }

    // The client of the menus sees the same war.
    auto client =
        std::make_shared<ClanWarClient>(std::make_shared<SquadWarsLiveEventHandler>(app::App::MetagameCommunication()));
    // The outer pointer gives the callback a place to store its answer that outlives this scope;
    // the inner one stays null until the answer comes, and that is what the wait below looks at.
    auto info = std::make_shared<std::shared_ptr<ISquadWarsLiveEventData>>();
    client->GetClanWarsCurrentInfo([info](std::shared_ptr<ISquadWarsLiveEventData> data) { *info = data; }, {});
    ASSERT_TRUE(Game().RunUntil([&] { return *info != nullptr; }, 10));
    EXPECT_TRUE((*info)->WarInProgress());
    EXPECT_TRUE((*info)->Participating());
    EXPECT_EQ((*info)->EnemyName(), "Red Foxes");
    EXPECT_EQ((*info)->Score(), 900);
    ASSERT_TRUE((*info)->GetDeepLink());
    // The link names the same screen that OpenWar presents by its type, so following it from the
    // menus leads to the war.
    EXPECT_EQ((*info)->GetDeepLink()->id, "ClanWarsLiveEventMain");

    // After the war: the result over the war screen, collected once, also after a relaunch.
    FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
    ShiftEvents(-3 * 86400);
    Game().Seconds(0.5);
    // Read before the result is opened. The later checks compare with this number, so the test
    // does not depend on what a new player starts with.
    const int gems = app::App::User().HardCurrency();
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsFinishedShown(); }, 20));
    EXPECT_TRUE(Game().ShowsText("+30"));
    // The war screen's record holds the war-result fetcher's own result, not a copy of it: the collected mark set on
    // one is the other's.
    SquadWarsLiveEventService& service = *app::App::ServicesProvider().GetSquadWarsLiveEventService();
    ASSERT_TRUE(service.GetDataFetcher(War).GetData());
    EXPECT_EQ(service.GetDataFetcher(War).GetData()->warResult, service.GetWarResultFetcher(War).GetData());
    Game().Screenshot("/tmp/squadwars_finished.png");
    // The war was won: the rewards on the enemy's side of the rope are greyed.
    Game().Seconds(0.5);
    // Both lists are built from left to right through ItemsOnScreen, so they can be compared entry
    // by entry. The second is the inverse of the player's side: for sides of true, true, true,
    // false, false, the expected grey is false, false, false, true, true.
    std::vector<bool> greyed;
    for (const auto& item : ItemsOnScreen(*Main()->Container()->GetTugOfWarRewardTrackView()))
        greyed.push_back(item->IsGreyed());
    std::vector<bool> redSide;
    for (const bool blue : SidesOfTheRope(*Main()->Container()->GetTugOfWarRewardTrackView())) redSide.push_back(!blue);
    EXPECT_EQ(greyed, redSide);
    // The rewards one at a time, gems before gold; the server grants them all once, at the last collect.
    ASSERT_EQ(Finished()->Collector()->Rewards().size(), 2U);
    EXPECT_EQ(Finished()->Collector()->Rewards()[0].RewardType, liveevents::RewardType::Gem);
    TugOfWarRewardCollectorView& collector = *Finished()->Container()->GetTugOfWarRewardCollectorView();
    // The entrance brings the first reward in.
    ASSERT_TRUE(Game().RunUntil([&] { return collector.IsCollectInteractable(); }, 5));
    EXPECT_EQ(collector.CollectibleReward().RewardType, liveevents::RewardType::Gem);
    EXPECT_FALSE(collector.IsLastCollectibleReward());
    Game().Seconds(1.1F);
    EXPECT_TRUE(Game().ShowsText("500")) << "50 gems show as 500";
    Game().Screenshot("/tmp/squadwars_finished_collect.png");
    // The gold is noted before the first collect, so that a reward paid out too early would show
    // in the final sum.
    const std::int64_t gold = app::App::User().SoftCurrency();
    Game().Tap("Collector/Collect");
    EXPECT_FALSE(collector.IsCollectInteractable()) << "still while the reward flies off";
    ASSERT_TRUE(Game().RunUntil([&] { return collector.IsCollectInteractable(); }, 5));
    EXPECT_EQ(collector.CollectibleReward().RewardType, liveevents::RewardType::Gold);
    EXPECT_TRUE(collector.IsLastCollectibleReward());
    EXPECT_EQ(collector.RewardNameText(), "5,000");
    // The first tap has moved the collector on to the gold, yet the gems are not in the wallet. A
    // collect before the last one is a matter of the screen only; the claim is made with the last.
    EXPECT_EQ(app::App::User().HardCurrency(), gems);
    int claims = 0;
    // Subscribed before the last tap, because the finished part is gone soon after it. The count
    // tells a single claim from a doubled one, which the balance could hide if the server refused
    // the second.
    Finished()->RewardsClaimed.Subscribe([&] { ++claims; });
    Game().Tap("Collector/Collect");
    // The wait watches the gems alone and the gold is checked in the same moment after it, so the
    // two have to reach the profile together.
    ASSERT_TRUE(Game().RunUntil([&] { return app::App::User().HardCurrency() == gems + 50; }, 15));
    EXPECT_EQ(app::App::User().SoftCurrency(), gold + 5000);
    EXPECT_EQ(claims, 1);
    EXPECT_FALSE(IsFinishedShown());
    EXPECT_TRUE(Game().ShowsText("Your squad won"));
    EXPECT_FALSE(IsBonusShown()) << "an ended war has no bonus to earn";

    // The outcome is the squads': settled once, it moved both sides' trophies once, and the enemy's members meet the
    // same outcome however the points have moved since.
    auto trophiesOf = [&](const char* name) {
        // Starts at -1, a value that no squad is expected to have, so a lookup that never ran
        // cannot pass for a squad with 0 trophies.
        int trophies = -1;
        Game().Server().WithWorld([&](backend::World& world) {
            trophies = world.clans.FindByName(name)->extra["squadWars"]["trophies"].AsInt();
        });
        return trophies;
    };
    EXPECT_EQ(trophiesOf("Blue Owls"), 30);
    EXPECT_EQ(trophiesOf("Red Foxes"), 0) << "a loss takes no squad below no trophies";
    Game().Server().WithWorld([&](backend::World& world) {
        // Rex's arena score is raised so far that his squad would lead if the outcome were worked
        // out again from the points. His events are replaced by the player's, with the same
        // anchor, so the war has ended for him as well; without that he would still be inside a
        // running war.
        world.rankings.SetScore(rex, "arena", 40000);
        world.players.at(rex).features["liveEvents"] = world.players.at(UserId()).features["liveEvents"];
    });
    // The calls are made on the server as Rex, with no second client. Signing up after the end
    // must not reopen or settle the war again either, as the trophies checked below show.
    Game().Server().ActAs(rex, "metagame.squadWars.setSquadParticipation",
                          JsonValue::Object({{"eventId", War}, {"participation", true}}));
    const JsonValue theirs =
        Game().Server().ActAs(rex, "metagame.squadWars.getWarResult", JsonValue::Object({{"eventId", War}}));
    EXPECT_TRUE(theirs["hasProcessedWarEnd"].AsBool());
    EXPECT_FALSE(theirs["wonWar"].AsBool());
    // The result reports the full loss of 10, although the squad had 0 trophies and stays at 0.
    // The delta says what the outcome is worth, not by how much the total moved.
    EXPECT_EQ(theirs["trophiesDelta"].AsInt(), -10);
    EXPECT_EQ(theirs["rewardsReceipt"]["gold"].AsInt(), 1500) << "the losing side's reward";
    EXPECT_EQ(trophiesOf("Blue Owls"), 30);
    EXPECT_EQ(trophiesOf("Red Foxes"), 0);

    // A new run has no memory of the claim except what the server tells it, so this shows that the
    // collected state is kept there and not in the closed game.
    Game().Relaunch();
    Game().Seconds(2);
    GotoMenus(menus::MenusScreen::Home);
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsMainShown(); }, 20));
    Game().Seconds(1);
    EXPECT_FALSE(IsFinishedShown());
    EXPECT_EQ(app::App::User().HardCurrency(), gems + 50);
}

/// The server grants the claim of the last reward even when the player leaves the screen before it answers; what it
/// granted reaches the profile all the same, and the war's end offers nothing more.
TEST_F(SquadWars, AClaimAnsweredAfterThePlayerLeftTheWarsEndStillGrantsItsRewards) {
    Boot(SquadsOpen);
    // The seeding and the join go through before the events move. The war then already counts the
    // squad among its fighters when its end is first asked for, and there is a result to collect.
    SeedSquads();
    JoinTheWar();
    ShiftEvents(-3 * 86400);
    const int gems = app::App::User().HardCurrency();
    const std::int64_t gold = app::App::User().SoftCurrency();
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsFinishedShown(); }, 20));
    TugOfWarRewardCollectorView& collector = *Finished()->Container()->GetTugOfWarRewardCollectorView();
    ASSERT_TRUE(Game().RunUntil([&] { return collector.IsCollectInteractable(); }, 5));
    Game().Tap("Collector/Collect");
    // Waits for the last reward and not just for an enabled button. The flag alone might still
    // describe the first reward, and the next tap would then hit the wrong one.
    ASSERT_TRUE(
        Game().RunUntil([&] { return collector.IsCollectInteractable() && collector.IsLastCollectibleReward(); }, 5));
    // Set just before the tap that sends the claim, and for one reply only. The answer is held
    // back for 3 seconds: the check after 0.5 seconds falls before it, and the dismissal leaves
    // about 2.5 seconds in which no war screen is there to receive it.
    Game().Server().Script("metagame.claimableHandler.applyClaim", backend::Reply::Delay(3).Times(1));
    Game().Tap("Collector/Collect");
    Game().Seconds(0.5);
    EXPECT_EQ(app::App::User().HardCurrency(), gems) << "nothing granted before the server answers";
    FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
    // The grant has to reach the profile with the screen gone, so it cannot be the job of a view
    // or a presenter of that screen.
    ASSERT_TRUE(Game().RunUntil([&] { return app::App::User().HardCurrency() == gems + 50; }, 15));
    EXPECT_EQ(app::App::User().SoftCurrency(), gold + 5000);
    // Opening the war again must show the main part alone, which means that the claim was also
    // marked as collected although the screen never saw the answer.
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsMainShown(); }, 20));
    Game().Seconds(1);
    EXPECT_FALSE(IsFinishedShown());
    EXPECT_EQ(app::App::User().HardCurrency(), gems + 50);
}

/// A player who collects the first reward and leaves before the last is offered the whole receipt again at the next
/// opening, and collecting it then grants each reward once: nothing was granted on the way, so nothing is granted
/// twice.
TEST_F(SquadWars, RewardsCollectedBeforeThePlayerLeftAreGrantedOnceWhenHeCollectsThemAll) {
    Boot(SquadsOpen);
    SeedSquads();
    JoinTheWar();
    ShiftEvents(-3 * 86400);
    const int gems = app::App::User().HardCurrency();
    const std::int64_t gold = app::App::User().SoftCurrency();
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsFinishedShown(); }, 20));
    {
        // The reference is confined to this block because the view belongs to the screen that is
        // dismissed right after. The second visit takes a new one from the new screen.
        TugOfWarRewardCollectorView& collector = *Finished()->Container()->GetTugOfWarRewardCollectorView();
        ASSERT_TRUE(Game().RunUntil([&] { return collector.IsCollectInteractable(); }, 5));
        Game().Tap("Collector/Collect");
        ASSERT_TRUE(Game().RunUntil(
            [&] { return collector.IsCollectInteractable() && collector.IsLastCollectibleReward(); }, 5));
    }
    FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
    Game().Seconds(0.5);
    // Leaving halfway has paid out nothing. If the first collect did grant its gems, the full
    // receipt on the second visit would pay them again.
    EXPECT_EQ(app::App::User().HardCurrency(), gems);

    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsFinishedShown(); }, 20));
    ASSERT_EQ(Finished()->Collector()->Rewards().size(), 2U) << "the whole receipt, from its first reward";
    TugOfWarRewardCollectorView& collector = *Finished()->Container()->GetTugOfWarRewardCollectorView();
    ASSERT_TRUE(Game().RunUntil([&] { return collector.IsCollectInteractable(); }, 5));
    EXPECT_EQ(collector.CollectibleReward().RewardType, liveevents::RewardType::Gem);
    Game().Tap("Collector/Collect");
    ASSERT_TRUE(
        Game().RunUntil([&] { return collector.IsCollectInteractable() && collector.IsLastCollectibleReward(); }, 5));
    Game().Tap("Collector/Collect");
    // Waits on the screen and not on the balance. The balances are read a second later, so a grant
    // that came twice would be seen as 100 gems instead of 50.
    ASSERT_TRUE(Game().RunUntil([] { return !IsFinishedShown(); }, 15));
    Game().Seconds(1);
    EXPECT_EQ(app::App::User().HardCurrency(), gems + 50);
    EXPECT_EQ(app::App::User().SoftCurrency(), gold + 5000);
    FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
    Game().Seconds(0.5);
    // A third opening, now with the claim made, tells a collected result from one that was merely
    // looked at.
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsMainShown(); }, 20));
    Game().Seconds(1);
    EXPECT_FALSE(IsFinishedShown());
    EXPECT_EQ(app::App::User().HardCurrency(), gems + 50);
}

/// A war won whose prize is only what the collector shows no currency for: the collector still offers it, its one
/// collect claims the result on the server, what it holds reaches the player, and the war's end offers it no more,
/// after a relaunch too.
class SquadWarsWonForItems : public SquadWars {
protected:
    /// Wins the war for `prize` and opens its end, with the collector's first reward on show.
    TugOfWarRewardCollectorView& WinFor(const char* prize) {
        // The prize is written into the event's content before the events are moved and the war is
        // opened, since the receipt comes from the rules that hold when the war's end is settled.
        // A later change would leave the usual gems and gold in it.
        Boot(SquadsOpen);
        SeedSquads();
        Game().Server().WithWorld([&](backend::World& world) {
            auto clan = world.clans.Find(Clans().ClanPlayer().Clan().id);
            clan->extra.Set("squadWars", JsonValue::Object({{"participation", true}}));
            world.clans.Update(*clan);
            // The content is taken as a copy, rebuilt and stored back as a whole. The loop copies
            // each event, changes the one with the war's id and appends all of them in their old
            // order, so the other events stay as they were. The war's rewards are replaced by an
            // object with just the win reward.
            JsonValue rules = world.Content("backend/live_events.json");
            JsonValue events = JsonValue::Array();
            for (JsonValue event : rules["events"].Items()) {
                if (event["id"].AsString() == War) {
                    event.Set("warRewards", JsonValue::Object({{"winReward", JsonValue::Parse(prize)}}));
                }
                events.Append(event);
            }
            rules.Set("events", events);
            world.SetContent("backend/live_events.json", rules);
        });
        ShiftEvents(-3 * 86400);
        OpenWar();
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns a reference.
        EXPECT_TRUE(Game().RunUntil([] { return IsFinishedShown(); }, 20));
        TugOfWarRewardCollectorView& collector = *Finished()->Container()->GetTugOfWarRewardCollectorView();
        EXPECT_TRUE(collector.GetSceneObject().ActiveSelf()) << "the collector is the only way to claim the war";
        EXPECT_TRUE(Game().RunUntil([&] { return collector.IsCollectInteractable(); }, 5));
        return collector;
    }

    /// The result's claim on the server, once the war's end has been asked for.
    bool IsClaimedOnTheServer() {
        // Stays false when the player has no war results yet, when the result has no claimable,
        // and when the claim is still open. The early return leaves the lambda, not the method.
        bool claimed = false;
        Game().Server().WithWorld([&](backend::World& world) {
            const backend::Player& player = world.players.at(UserId());
            // Looked up with find because the player is const here, and a missing entry is an
            // ordinary case: it means that no result was stored.
            const auto results = player.features.find("squadWars");
            if (results == player.features.end()) return;
            // The result holds the claimable's id, and the claims are kept per user under that id
            // with the prefix "claimables:". An empty id is ruled out first, so that the bare
            // prefix is never asked about.
            const std::string id = results->second["results"][War]["claimableId"].AsString();
            claimed = !id.empty() && world.claims.IsClaimed(UserId(), "claimables:" + id);
        });
        return claimed;
    }

    /// After a relaunch the war's end shows its outcome and no collector.
    void RelaunchAndSeeNothingToCollect() {
        // Called after a claim. The balance or the goods are for the caller to check, as they
        // differ by prize; this part covers what all prizes share: the main screen with its
        // winning text, and no finished part over it.
        Game().Relaunch();
        Game().Seconds(2);
        GotoMenus(menus::MenusScreen::Home);
        OpenWar();
        ASSERT_TRUE(Game().RunUntil([] { return IsMainShown(); }, 20));
        Game().Seconds(1);
        EXPECT_FALSE(IsFinishedShown());
        EXPECT_TRUE(Game().ShowsText("Your squad won"));
    }
};

// The collector does not show a mod: a receipt of one mod stands as the whole receipt, whose collect claims it.
TEST_F(SquadWarsWonForItems, AModStandsAsTheWholeReceiptAndIsCollectedOnceAndKept) {
    // Counts the copies instead of asking whether there is one, so that a mod granted twice shows
    // as 2 and fails the checks for 1.
    const auto owns = [] {
        return std::ranges::count_if(app::App::ModManager().OwnedMods(), [](const mods::ModItemPtr& mod) {
            return mod->ModInfo()->UniqueId() == "mod_morebullets";
        });
    };
    TugOfWarRewardCollectorView& collector = WinFor(R"({"mods": [{"id": "mod_morebullets", "level": 1}]})");
    ASSERT_EQ(Finished()->Collector()->Rewards().size(), 1U);
    // A receipt with nothing that the collector can picture becomes a single entry of type None
    // with the generic caption. It is the first and the last reward at once, so one tap makes the
    // claim.
    EXPECT_EQ(collector.CollectibleReward().RewardType, liveevents::RewardType::None);
    EXPECT_EQ(collector.RewardNameText(), "Rewards");
    EXPECT_TRUE(collector.IsLastCollectibleReward());
    EXPECT_EQ(owns(), 0);
    Game().Seconds(1.1F);
    Game().Screenshot("squadwars_finished_mod.png");
    int claims = 0;
    Finished()->RewardsClaimed.Subscribe([&] { ++claims; });
    Game().Tap("Collector/Collect");
    ASSERT_TRUE(Game().RunUntil([&] { return !IsFinishedShown(); }, 15));
    EXPECT_EQ(claims, 1);
    EXPECT_TRUE(IsClaimedOnTheServer());
    EXPECT_EQ(owns(), 1);
    // The client's list could be right through a local grant alone. The server's profile is what
    // the relaunch reads, so the mod is looked for there too.
    bool kept = false;
    Game().Server().WithWorld([&](backend::World& world) {
        for (const JsonValue& mod : world.players.at(UserId()).mods.Items())
            kept |= mod["modId"].AsString() == "mod_morebullets";
    });
    EXPECT_TRUE(kept) << "the server's profile holds the mod too";
    RelaunchAndSeeNothingToCollect();
    // Checked again in the new run: the mod neither vanished with the old game nor was added a
    // second time on loading.
    EXPECT_EQ(owns(), 1);
}

TEST_F(SquadWarsWonForItems, ALootBoxIsCollectedOnceAndOpensIntoThePlayersCurrencies) {
    TugOfWarRewardCollectorView& collector =
        WinFor(R"({"lootBoxes": [{"lootBoxID": "supply-cache-standard", "amount": 1}]})");
    ASSERT_EQ(Finished()->Collector()->Rewards().size(), 1U);
    EXPECT_EQ(collector.CollectibleReward().RewardType, liveevents::RewardType::None);
    EXPECT_EQ(collector.RewardNameText(), "Rewards");
    Game().Seconds(1.1F);
    Game().Screenshot("squadwars_finished_lootbox.png");
    // Both balances are read before the tap, because what the box holds is drawn by the server and
    // is not known to the test in advance.
    const int gems = app::App::User().HardCurrency();
    const int tokens = app::App::User().PVPCurrency();
    Game().Tap("Collector/Collect");
    ASSERT_TRUE(Game().RunUntil([&] { return !IsFinishedShown(); }, 15));
    EXPECT_TRUE(IsClaimedOnTheServer());
    // The box was drawn as the claim was made, and opens in the rewards screen, which grants what it drew.
    JsonValue drawn;
    // The drawn content is a claimable of its own. It is found as one that was claimed but is not
    // the war result's, and its receipt tells what the player must receive. If there were several,
    // the last in the list would be taken.
    Game().Server().WithWorld([&](backend::World& world) {
        const JsonValue result = world.players.at(UserId()).features["squadWars"]["results"][War];
        const JsonValue claimables = world.players.at(UserId()).features["claimables"];
        for (const auto& [id, claimable] : claimables.Members()) {
            if (id != result["claimableId"].AsString() && claimable["claimed"].AsBool()) drawn = claimable["receipt"];
        }
    });
    // Stops here if no such claimable was found; the sums below would otherwise be compared with
    // values read from an empty JSON value.
    ASSERT_TRUE(drawn.IsObject()) << "the box was opened on the server";
    economy::LootBoxService& boxes = app::App::ServicesProvider().GetLootBoxService();
    // Three things must hold in the same moment: no box of this session is left to open, and both
    // currencies have grown by what was drawn. With a draw of 20 gems and 5 tokens the balances
    // must be gems + 20 and tokens + 5. A failure prints the drawn receipt.
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            return boxes.GetClaimableFromCurrentSessionAmount() == 0 &&
                   app::App::User().HardCurrency() == gems + drawn["gems"].AsInt() &&
                   app::App::User().PVPCurrency() == tokens + drawn["tokens"].AsInt();
        },
        15))
        << drawn.Dump();
    Game().Seconds(1);
    Game().Screenshot("squadwars_finished_lootbox_opened.png");
    RelaunchAndSeeNothingToCollect();
}

TEST_F(SquadWarsWonForItems, ABoostIsCollectedOnceAndShownInTheCollectPopup) {
    // The boost's units in the server's record, with 0 for a boost that the player never had.
    // Using find keeps the question from adding an entry to the map.
    const auto onTheServer = [&] {
        int units = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            const auto& consumables = world.players.at(UserId()).consumables;
            if (const auto found = consumables.find("pat02"); found != consumables.end()) units = found->second;
        });
        return units;
    };
    TugOfWarRewardCollectorView& collector = WinFor(R"({"temporaryBoosts": ["pat02"]})");
    EXPECT_EQ(collector.RewardNameText(), "Rewards");
    // The object keeps its live amount, so the number is copied out below before the collect; read
    // through the pointer afterwards, it would already be the new one.
    const Ref<gear::TemporaryBoostData> pattern = app::App::GearManager().GetBoostById("pat02");
    ASSERT_TRUE(pattern);
    const int units = pattern->Amount();
    const int kept = onTheServer();
    Game().Tap("Collector/Collect");
    ASSERT_TRUE(Game().RunUntil([&] { return !IsFinishedShown(); }, 15));
    EXPECT_TRUE(IsClaimedOnTheServer());
    // One unit more on the client and one more on the server. Comparing with the values from
    // before allows for boosts that the starting progress brings along.
    EXPECT_EQ(pattern->Amount(), units + 1);
    EXPECT_EQ(onTheServer(), kept + 1);
    auto& popups = economy::CollectRewardsPopupPlayer::Of(*FindObjectOfType<ui::PopupFactory>());
    ASSERT_TRUE(Game().RunUntil([&] { return popups.IsShowingPopup(); }, 5)) << "the boost is shown once granted";
    Game().Seconds(1);
    Game().Screenshot("squadwars_finished_boost_popup.png");
    RelaunchAndSeeNothingToCollect();
    // The boost is asked for by id again instead of through `pattern`, which was obtained in the
    // run before the relaunch.
    EXPECT_EQ(app::App::GearManager().GetBoostById("pat02")->Amount(), units + 1);
}

// Puts the sign-up presenter on a preview made by hand, with a deadline and a start a few seconds
// away, so that all of its phases pass within one test. No squad or war on the server is involved:
// the state comes entirely from the event and the data built here.
TEST_F(SquadWars, TheSignUpClocksCountDownUntilTheDeadlineAndTheStartThenStop) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SquadWarsLiveEventUIResourceProvider> content = SquadWarsContent();
    ASSERT_TRUE(content && content->GetSquadWarsLiveEventPreviewView());
    const auto preview =
        FindObjectOfType<ui::WindowFactory>()
            ->GetRootViewSpawner()
            .InstantiateView<SquadWarsLiveEventPreviewViewContainer>(content->GetSquadWarsLiveEventPreviewView());
    // Whole seconds, so the moments come up to a second early. The deadline falls 2 to 3 seconds
    // after this line and the start 5 to 6. The checks are made after 1.2, 3.7 and 7.2 seconds in
    // total, each clear of those ranges; the waits and the offsets have to be changed together.
    const std::int64_t now = core::TrustedClock::UtcNow().ToUnixSeconds();
    liveevents::LiveEvent event;
    event.id = "clocks";
    event.participationDeadline = now + 3;
    event.startDate = now + 6;
    event.endDate = now + 100;
    SquadWarsLiveEventData data;
    data.hasSquad = true;
    data.optInStatus = true;
    OptInOutView& view = *preview->GetOptInOutView();
    SquadWarsOptInOutPresenter presenter(preview->GetOptInOutView(), event, data, core::TagLogger({"test"}),
                                         app::App::RoutineHelper());
    // Before the deadline both clocks tick each second.
    EXPECT_TRUE(presenter.IsClockRunning());
    EXPECT_FALSE(view.IsOutOfTime());
    EXPECT_TRUE(view.OptValue());
    // Both texts are kept as strings in order to prove that the clocks move; comparing with a
    // fixed time would depend on the fraction of the second at which the test began.
    const std::string deadline = view.OptTimerText();
    const std::string start = view.TimeText();
    EXPECT_TRUE(Contains(start, "STARTS IN")) << start;
    Game().Seconds(1.2F);
    EXPECT_NE(view.OptTimerText(), deadline);
    EXPECT_NE(view.TimeText(), start);
    // After the deadline the sign-up is closed as it stood, while the start clock goes on.
    Game().Seconds(2.5F);
    EXPECT_TRUE(view.IsOutOfTime());
    EXPECT_EQ(view.OutOfTimeText(), ToUpper(localization::Localization::Get("ClanWarsOptedIn")));
    EXPECT_TRUE(presenter.IsClockRunning());
    EXPECT_TRUE(Contains(view.TimeText(), "STARTS IN"));
    // Once the war has started the clock stops on the war-started text.
    Game().Seconds(3.5F);
    EXPECT_EQ(view.TimeText(), localization::Localization::Get("LiveEventSquadWarsWarStarted"));
    // The data still says that the squad signed up, yet the text now says that it is out. Once the
    // start has passed, the closed sign-up shows this text whatever the value was.
    EXPECT_EQ(view.OutOfTimeText(), ToUpper(localization::Localization::Get("ClanWarsOptedOut")));
    EXPECT_FALSE(presenter.IsClockRunning());

    // A preview made once the war has started shows it at once, without a clock.
    SquadWarsOptInOutPresenter late(preview->GetOptInOutView(), event, data, core::TagLogger({"test"}),
                                    app::App::RoutineHelper());
    EXPECT_FALSE(late.IsClockRunning());
    EXPECT_TRUE(view.IsOutOfTime());
    // This view was instantiated by the test under the window factory's root, so no screen takes
    // it away when the test ends.
    Destroy(preview->GetSceneObject());
}

// Follows the main screen's action bar over the moment at which the war ends. The presenter alone
// turns the button on: the view as instantiated is checked first, so that an enabled button later
// can be credited to it.
TEST_F(SquadWars, TheBattleButtonStopsWhenTheWarEndsWhileTheScreenIsOpen) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SquadWarsLiveEventUIResourceProvider> content = SquadWarsContent();
    ASSERT_TRUE(content && content->GetSquadWarsLiveEventMainScreenView());
    const auto main =
        FindObjectOfType<ui::WindowFactory>()
            ->GetRootViewSpawner()
            .InstantiateView<SquadWarsLiveEventMainScreenViewContainer>(content->GetSquadWarsLiveEventMainScreenView());
    SquadWarsActionsMainScreenView& bar = *main->GetSquadWarsActionsMainScreenView();
    // Taken while the game speaks English. It is compared with the bar's text after the language
    // was switched to French and back.
    const std::string ended = ToUpper(localization::Localization::Get("LiveEventSquadWarsWarEnded"));
    // As made: the battle button still, without its caption or highlight.
    EXPECT_FALSE(bar.IsBattleButtonEnabled());
    EXPECT_FALSE(bar.IsBattleCaptionShown());
    EXPECT_FALSE(bar.IsHighlightOn());
    const std::int64_t now = core::TrustedClock::UtcNow().ToUnixSeconds();
    liveevents::LiveEvent event;
    event.id = "battle";
    event.startDate = now - 100;
    event.endDate = now + 2;
    {
        // Lives in a block of its own, so that it is gone, with its clock, before a second
        // presenter takes over the same bar.
        SquadWarsActionsPresenter presenter(main->GetSquadWarsActionsMainScreenView(), event, core::TagLogger({"test"}),
                                            app::App::RoutineHelper());
        EXPECT_TRUE(bar.IsBattleButtonEnabled());
        EXPECT_TRUE(bar.IsBattleCaptionShown());
        EXPECT_TRUE(bar.IsHighlightOn());
        EXPECT_EQ(bar.UnclaimedText(), "0") << "written, though its badge is hidden";
        EXPECT_TRUE(presenter.IsClockRunning());
        EXPECT_TRUE(Contains(bar.TimeText(), "ENDS IN")) << bar.TimeText();
        EXPECT_FALSE(bar.IsUnclaimedBadgeShown()) << "no prize to collect, no badge";
        // Each second's time is written in the language of that second.
        localization::Localization::SetLanguage(localization::Localization::French);
        Game().Seconds(1.1F);
        EXPECT_TRUE(Contains(bar.TimeText(), "SE TERMINE DANS")) << bar.TimeText();
        // Back to English before the end is reached, because the end text expected below was read
        // in English.
        localization::Localization::SetLanguage(localization::Localization::English);
        // Together with the first wait this makes 3.5 seconds, well past an end that was set 2
        // seconds ahead.
        Game().Seconds(2.4F);
        EXPECT_FALSE(bar.IsBattleButtonEnabled());
        EXPECT_FALSE(bar.IsBattleCaptionShown());
        EXPECT_TRUE(bar.IsHighlightOn()) << "the end leaves the highlight as it was";
        EXPECT_EQ(bar.TimeText(), ended);
        EXPECT_FALSE(presenter.IsClockRunning());
    }
    // Opened after the end: disabled at once, and no clock.
    SquadWarsActionsPresenter after(main->GetSquadWarsActionsMainScreenView(), event, core::TagLogger({"test"}),
                                    app::App::RoutineHelper());
    EXPECT_FALSE(bar.IsBattleButtonEnabled());
    EXPECT_EQ(bar.TimeText(), ended);
    EXPECT_FALSE(after.IsClockRunning());
    Destroy(main->GetSceneObject());
}

// A bar whose template leaves out the time label and the prize counter still runs its battle button; the setters of
// what is missing do nothing.
TEST_F(SquadWars, AnActionBarWithoutItsTimeLabelOrCounterStillRunsItsButton) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SquadWarsLiveEventUIResourceProvider> content = SquadWarsContent();
    ASSERT_TRUE(content && content->GetSquadWarsLiveEventMainScreenView());
    const auto main =
        FindObjectOfType<ui::WindowFactory>()
            ->GetRootViewSpawner()
            .InstantiateView<SquadWarsLiveEventMainScreenViewContainer>(content->GetSquadWarsLiveEventMainScreenView());
    SquadWarsActionsMainScreenView& bar = *main->GetSquadWarsActionsMainScreenView();
    Transform& strip = bar.GetTransform();
    Destroy(strip.Find("Time")->GetSceneObject());
    Destroy(strip.Find("Milestones/Badge")->GetSceneObject());
    // Runs a frame so that the two Destroy calls have taken effect; the assertion after it makes
    // sure that the setters really meet a bar without the label.
    Game().Frames(1);
    ASSERT_EQ(strip.Find("Time"), nullptr);
    EXPECT_NO_THROW(bar.SetTimeText("ends in 1h"));
    EXPECT_NO_THROW(bar.SetUnclaimedPrizesText(3));
    // The button is switched both ways, because enabling and disabling also touch the caption and
    // the highlight and must not depend on the two parts that were removed.
    bar.EnableBattleButton();
    EXPECT_TRUE(bar.IsBattleButtonEnabled());
    EXPECT_NO_THROW(bar.DisableBattleButton());
    EXPECT_FALSE(bar.IsBattleButtonEnabled());
    EXPECT_FALSE(bar.IsBattleCaptionShown());
    // A bar without its label reads back an empty text even though SetTimeText was called with
    // one: the text is kept in the label and nowhere else.
    EXPECT_EQ(bar.TimeText(), "");
    Destroy(main->GetSceneObject());
}

// During the war the action bar counts the prizes to collect on its badge, and leads to the event's milestones and,
// by the event's go link, to the arena.
TEST_F(SquadWars, TheWarsActionBarCountsThePrizesToCollectAndLeadsToTheMilestonesAndTheBattle) {
    Boot(SquadsOpen);
    SeedSquads();
    // The squad signed up already: the war that runs now is its own.
    JoinTheWar();
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsMainShown(); }, 20));
    Game().Seconds(1);
    SquadWarsActionsMainScreenView& bar = Actions();
    EXPECT_TRUE(bar.IsBattleButtonEnabled());
    // The order matters: 2 shows the badge, 0 must hide it again, and 1 must bring it back. A
    // badge that could only be switched on would fail at the second row. At 0 the text is still
    // written, as "0", although it cannot be seen.
    const struct {
        int count;
        bool badge;
        const char* text;
    } counts[] = {{2, true, "2"}, {0, false, "0"}, {1, true, "1"}};
    for (const auto& each : counts) {
        bar.SetUnclaimedPrizesText(each.count);
        EXPECT_EQ(bar.IsUnclaimedBadgeShown(), each.badge) << each.count;
        EXPECT_EQ(bar.UnclaimedText(), each.text);
    }

    ui::ScreenViewPresenter& screens = *FindObjectOfType<ui::ScreenViewPresenter>();
    Game().Tap("Actions/Milestones");
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("LiveEventMainScreen(Clone)") != nullptr; }, 10));
    EXPECT_EQ(screens.GetCurrentScreenViewController()->Type(), menus::MenusScreen::LiveEvent);
    // The milestones screen serves any live event and takes its event from outside, so the id is
    // checked to make sure that the button handed over this war.
    EXPECT_EQ(liveevents::LiveEventScreenViewController::EventId(), War);

    // The war screen lies beneath the milestones and comes back when they are dismissed, without
    // another OpenWar. The arena is then reached from the same bar.
    screens.DismissCurrentScreenViewController();
    ASSERT_TRUE(Game().RunUntil([] { return IsMainShown(); }, 20));
    Game().Seconds(1);
    Game().Tap("Actions/Battle");
    ASSERT_TRUE(Game().RunUntil(
        [&] { return screens.GetCurrentScreenViewController()->Type() == menus::MenusScreen::PvpArena; }, 10));
}

/// Every template the squad-wars content names is there, with the view that the game makes of it; the win-streak
/// popup shows the streak with its texts.
TEST_F(SquadWars, TheContentNamesEachScreenAndPopupOfTheEvent) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SquadWarsLiveEventUIResourceProvider> content = SquadWarsContent();
    ASSERT_TRUE(content);
    // The type to look for is passed as an empty std::type_identity value, because a generic
    // lambda cannot be called with explicit template arguments in the usual syntax. A missing
    // template and a template without the component both give false.
    const auto has = []<class T>(const Ref<SceneObject>& view, std::type_identity<T>) {
        return view && view->GetComponent<T>() != nullptr;
    };
    EXPECT_TRUE(
        has(content->GetSquadWarsLiveEventPreviewView(), std::type_identity<SquadWarsLiveEventPreviewViewContainer>{}));
    EXPECT_TRUE(has(content->GetSquadWarsLiveEventMainScreenView(),
                    std::type_identity<SquadWarsLiveEventMainScreenViewContainer>{}));
    EXPECT_TRUE(has(content->GetSquadWarsLiveEventWarFinishedView(),
                    std::type_identity<SquadWarsLiveEventWarFinishedViewContainer>{}));
    EXPECT_TRUE(has(content->GetEventHomeInfoPopup(), std::type_identity<liveevents::EventInfoPopupView>{}));
    EXPECT_TRUE(
        has(content->GetEventRequiredWeaponPopup(), std::type_identity<liveevents::EventRequiredWeaponPopup>{}));
    EXPECT_TRUE(has(content->GetMatchFinishPopup(), std::type_identity<pvp::ArenaEndMatchHUDPopup>{}));
    EXPECT_TRUE(has(content->GetSquadWarsLiveEventHUDView(), std::type_identity<pvp::ArenaHudPanel>{}));
    ASSERT_TRUE(
        has(content->GetWinStreakPopup(), std::type_identity<liveevents::halloween::LiveEventKeepStreakPopupView>{}));

    const Ref<SceneObject> shown =
        FindObjectOfType<ui::PopupFactory>()->GetViewSpawner().InstantiateView(content->GetWinStreakPopup());
    auto& popup = *shown->GetComponent<liveevents::halloween::LiveEventKeepStreakPopupView>();
    // Counts how often the keep callback runs. One tap must lead to one call, since a second would
    // mean paying the price twice.
    int kept = 0;
    // Filled with made-up figures: the multiplier of 1.5 must come out as "1.5x", and the
    // localization key selects the war's wording in a popup whose type belongs to a seasonal
    // event.
    popup.ShowKeepStreak({.LiveEventLocalizationString = "SquadShowdown",
                          .WinStreakBars = 5,
                          .WinStreak = 3,
                          .Tier = 2,
                          .Price = 40,
                          .Multiplier = 1.5F},
                         [&] { ++kept; });
    Game().Seconds(1);
    Game().Screenshot("/tmp/squadwars_keep_streak.png");
    EXPECT_TRUE(Game().ShowsText("KEEP IT"));
    EXPECT_TRUE(Game().ShowsText("LOSE IT"));
    EXPECT_TRUE(Game().ShowsText("1.5x"));
    EXPECT_TRUE(Game().ShowsText("for your squad")) << "the war's own words, not the seasonal mode's";
    Game().Tap("Buttons/Keep");
    EXPECT_EQ(kept, 1);
}

/// While the screen is open a new PvP subscriber's standing is fetched again; once the screen is gone, nothing is.
TEST_F(SquadWars, TheScreenStopsListeningToThePvpSubscriptionWhenItGoesAway) {
    Boot(SquadsOpen);
    SeedSquads();
    auto& subscription = app::App::MultiplayerSubscriptionInteractor();
    OpenWar();
    // Accepts either part, since all that matters here is that a war screen is open and listening.
    ASSERT_TRUE(Game().RunUntil([] { return IsPreviewShown() || Main() != nullptr; }, 20));
    SquadWarsLiveEventDataFetcher& fetcher =
        app::Holdings::Find<SquadWarsLiveEventService>()->GetDataFetcher(std::string(War));
    // Empties the fetcher, so that IsDataFetched can turn true again only through a new fetch.
    // Without this, the data loaded when the screen opened would satisfy the wait.
    fetcher.Clear();
    // The subscription has to be valid before the change is announced, as the screen asks for the
    // standing again when a player becomes a subscriber.
    subscription.Item()->SetExpiresAt(core::TrustedClock::UtcNow() + TimeSpan::FromDays(7));
    ASSERT_TRUE(subscription.IsSubscriber());
    subscription.OnChanged();
    EXPECT_TRUE(Game().RunUntil([&] { return fetcher.IsDataFetched(); }, 10)) << "the open screen asks again";

    GotoMenus(menus::MenusScreen::Home);
    // The check for silence means something only after the controller is really gone, so the test
    // waits for that before it announces the change a second time.
    ASSERT_TRUE(Game().RunUntil([] { return Screen() == nullptr; }, 10));
    fetcher.Clear();
    subscription.OnChanged();
    // Nothing is expected to happen, so there is no condition to wait for. Two seconds give a
    // fetch that was wrongly started the time to finish and be seen.
    Game().Seconds(2);
    EXPECT_FALSE(fetcher.IsDataFetched()) << "nothing of the closed screen was called";
}

/// The war's result is asked again at each later success of the live events' fetch, until the fetcher is disposed.
TEST_F(SquadWars, TheWarResultIsAskedAgainAfterEachFetchOfTheLiveEventsUntilDisposed) {
    Boot(SquadsOpen);
    SeedSquads();
    auto& liveEvents = *app::Holdings::Find<liveevents::LiveEventsService>();
    app::IDataFetcherWithError& events = liveEvents.GetLiveEventsDataFetcher();
    // The fetch made by the game's start must be over first; its success would otherwise count as
    // one of the fetches below and shift the numbers by one.
    ASSERT_TRUE(Game().RunUntil([&] { return events.IsDataFetched(); }, 20));
    SquadWarsLiveEventWarResultDataFetcher& result =
        app::Holdings::Find<SquadWarsLiveEventService>()->GetWarResultFetcher(std::string(War));
    // Counts the requests that reached the server, not the calls on the fetcher. That is what
    // shows whether two calls were merged into one request.
    const auto asked = [&] { return Game().Server().Requests("squadWars.getWarResult").size(); };
    Game().Server().ForgetRequests();

    SquadWarsLiveEventDataFetcher& participation =
        app::Holdings::Find<SquadWarsLiveEventService>()->GetDataFetcher(std::string(War));
    const auto askedParticipation = [&] { return Game().Server().Requests("squadWars.getSquadParticipation").size(); };

    // From here on the events are being fetched, and the assertion below confirms that they are
    // not there yet. The fetchers that depend on them must hold their own requests back until this
    // one has succeeded.
    events.Fetch();
    ASSERT_FALSE(events.IsDataFetched());
    // Asked twice while the live events are on their way, each fetcher asks the server once.
    result.Fetch();
    result.Fetch();
    participation.Fetch();
    participation.Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return asked() == 1 && result.IsDataFetched(); }, 20));
    ASSERT_TRUE(Game().RunUntil([&] { return participation.IsDataFetched(); }, 20));
    // The first request has been seen; the extra second would let a second one, from the doubled
    // calls, arrive before the count is checked.
    Game().Seconds(1);
    EXPECT_EQ(asked(), 1U);
    EXPECT_EQ(askedParticipation(), 1U);
    // Starts at 2 because one request was made already. Each further success of the events brings
    // exactly one more, so the count equals the number of the fetch.
    for (std::size_t fetch = 2; fetch <= 3; ++fetch) {
        events.Fetch();
        EXPECT_TRUE(Game().RunUntil([&] { return asked() == fetch; }, 20)) << "fetch " << fetch;
    }

    // Disposing has to cut the link to the events' fetch. The events are then fetched once more
    // and waited for, so that a link left in place would have been triggered by the time of the
    // last check.
    result.Dispose();
    events.Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return events.IsDataFetched(); }, 20));
    Game().Seconds(1);
    EXPECT_EQ(asked(), 3U) << "a disposed fetcher asks nothing";
}

/// Before a war that the squad signed up for, the client holds it as the next war, also when asked again: the coming
/// war is never taken for the one running, so the bar counts to its start.
TEST_F(SquadWars, AComingWarStaysTheNextOneWhenTheClientIsAskedAgain) {
    Boot(SquadsOpen);
    SeedSquads();
    // Signs up through the route and before the events are moved, so the participation is on
    // record when the war becomes a coming one.
    Game().Server().ActAs(UserId(), "metagame.squadWars.setSquadParticipation",
                          JsonValue::Object({{"eventId", War}, {"participation", true}}));
    ShiftEvents(3 * 3600);
    auto& events = app::Holdings::Find<liveevents::LiveEventsService>()->GetLiveEventsDataFetcher();
    // The client still holds the dates from before the shift. Without this fetch it would take the
    // war for one that runs.
    events.Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return events.IsDataFetched(); }, 20));
    auto client =
        std::make_shared<ClanWarClient>(std::make_shared<SquadWarsLiveEventHandler>(app::App::MetagameCommunication()));
    // The same client is asked twice, because the second answer can build on what the first one
    // left in it. Each round has a holder of its own, so the second wait cannot be satisfied by
    // the first answer.
    for (int query = 1; query <= 2; ++query) {
        auto info = std::make_shared<std::shared_ptr<ISquadWarsLiveEventData>>();
        client->GetClanWarsCurrentInfo([info](std::shared_ptr<ISquadWarsLiveEventData> data) { *info = data; }, {});
        ASSERT_TRUE(Game().RunUntil([&] { return *info != nullptr; }, 10)) << query;
        EXPECT_TRUE((*info)->Participating()) << query;
        EXPECT_FALSE((*info)->HasLatestWarInfo()) << query;
        EXPECT_FALSE((*info)->WarInProgress()) << query;
        EXPECT_TRUE((*info)->HasNextWarInfo()) << query;
    }
}

/// The card of a squad war fills itself from the event's texts, in upper case.
TEST_F(SquadWars, ThePreviewCardShowsTheEventsTitleAndDescription) {
    Boot(SquadsOpen);
    const Ref<SceneObject> card = Game().Show("clans/squadwars/SquadWarsLiveEventPreviewCard");
    ASSERT_TRUE(card);
    // Carries nothing but the localization key, which is all that the card's texts need.
    liveevents::LiveEvent event;
    event.localizationKey = "SquadShowdown";
    SquadWarsLiveEventPreviewPresenter presenter(card->GetComponent<SquadWarsLiveEventPreviewView>(), event,
                                                 FindObjectOfType<ui::WindowFactory>()->GetRootViewSpawner(),
                                                 core::TagLogger({"test"}));
    const auto& view = *card->GetComponent<SquadWarsLiveEventPreviewView>();
    EXPECT_EQ(view.Title(), ToUpper(liveevents::LiveEventsLocalization::Get("SquadShowdown", "Title")));
    // Guards the comparison above, which would also hold if the key had no text and both sides
    // were empty.
    EXPECT_FALSE(view.Title().empty());
    EXPECT_NE(view.Title(), "TITLE") << "the event's own text";
    int infos = 0;
    card->GetComponent<SquadWarsLiveEventPreviewView>()->InfoButtonClick.Subscribe([&] { ++infos; });
    Game().Tap("SquadWarsLiveEventPreviewCard/Info");
    EXPECT_EQ(infos, 1);
    Game().Screenshot("/tmp/squadwars_card.png");
}

TEST_F(SquadWars, TheBonusPanelOpensTheBoostPopupWhichOpensAgainWhenThePlayerComesBack) {
    Boot(SquadsOpen);
    SeedSquads();
    ShiftEvents(3 * 3600);
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsPreviewShown() && IsBonusShown(); }, 20));
    Game().Seconds(0.5);
    Game().Tap("Bottom/Bonus/Panel");
    ASSERT_TRUE(Game().RunUntil([] { return IsBoostPopupShown(); }, 5));
    Game().Seconds(1);
    // The flag is static and so outlives the presentation object. That is how the preview, built
    // anew on the way back from the arsenal, knows that the popup was open. The main screen has a
    // flag of its own, and opening the popup on the preview must not set it.
    EXPECT_TRUE(*SquadWarsLiveEventPreviewPresentation::wasSeeingBoostPopup);
    EXPECT_FALSE(*SquadWarsLiveEventMainScreenPresentation::wasSeeingBoostPopup) << "the war's own flag";
    Game().Screenshot("/tmp/squadwars_boost.png");

    // Left for the arsenal with the popup open, the preview opens it again on the way back; closed, it stays closed.
    Game().Tap("Weapons/Foot/Arsenal");
    Game().Seconds(1);
    EXPECT_FALSE(IsBoostPopupShown());
    // Dismisses the arsenal and not the war: the war screen beneath it comes back and restores the
    // popup by itself, with no tap on the bonus panel.
    FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
    ASSERT_TRUE(Game().RunUntil([] { return IsBoostPopupShown(); }, 20));
    Game().Seconds(0.5);
    Game().Tap("Header/Close");
    Game().Seconds(0.5);
    EXPECT_FALSE(IsBoostPopupShown());
    // Closing the popup by its own button clears the flag, whereas leaving for another screen
    // keeps it. The next opening of the war relies on that difference.
    EXPECT_FALSE(*SquadWarsLiveEventPreviewPresentation::wasSeeingBoostPopup);
    GotoMenus(menus::MenusScreen::Home);
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsBonusShown(); }, 20));
    Game().Seconds(0.5);
    EXPECT_FALSE(IsBoostPopupShown());

    // Left open when the game ends, it is not opened again by the next game.
    Game().Tap("Bottom/Bonus/Panel");
    ASSERT_TRUE(Game().RunUntil([] { return IsBoostPopupShown(); }, 5));
    // The popup is still open at this point, so the flag is set when the game ends. As a static it
    // could survive into the next run inside the same process, and the next line checks that it
    // was reset.
    Relaunch();
    EXPECT_FALSE(*SquadWarsLiveEventPreviewPresentation::wasSeeingBoostPopup);
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsBonusShown(); }, 20));
    Game().Seconds(0.5);
    EXPECT_FALSE(IsBoostPopupShown());
}

TEST_F(SquadWars, TheWarScreenHoldsTheThreeLineBonusPanelHiddenAndItsSetInfoWritesTheLinesAsGiven) {
    Boot(SquadsOpen);
    SeedSquads();
    // Signed up, as its owner would have done before the war.
    JoinTheWar();
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsMainShown() && IsBonusShown(); }, 20));
    const Ref<SquadWarsWeaponAndGearBonusView> panel = Main()
                                                           ->Container()
                                                           ->GetTransform()
                                                           .Find("Main/WeaponAndGearBonus")
                                                           ->GetSceneObject()
                                                           .GetComponent<SquadWarsWeaponAndGearBonusView>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->GetSceneObject().ActiveSelf()) << "the events hub's panel says the same, so this one is hidden";
    EXPECT_TRUE(panel->GetSceneObject().GetComponentsInChildren<liveevents::EventBonusView>(true).empty())
        << "a panel of its own, not the hub's";

    const Transform& root = panel->GetTransform();
    // Reads a label by its path below the panel. It works on a hidden panel too, which matters
    // here because the panel stays inactive until it is shown for the picture.
    const auto text = [&](const char* path) { return root.Find(path)->GetSceneObject().GetComponent<Label>()->Text(); };
    // Unchanged: neither upper-cased nor looked up as a key, whatever the three strings hold.
    for (const auto& [weapon, gear, streak] : {std::tuple{"Weapon bonus +25%", "Gear bonus +10%", "Win streak x3"},
                                               std::tuple{"LiveEventSquadWarsTitle", "", "3 wins in a row"}}) {
        // The second row passes a string that is a localization key and an empty one. A lookup
        // would replace the key by its text, and a setter that skips empty strings would leave the
        // gear line of the first row in place.
        panel->SetInfo(weapon, gear, streak);
        EXPECT_EQ(text("Weapon/Text"), weapon);
        EXPECT_EQ(text("Gear/Text"), gear);
        EXPECT_EQ(text("Streak/Text"), streak);
    }
    panel->SetInfo("Weapon bonus +25%", "Gear bonus +10%", "Win streak x3");
    panel->GetSceneObject().SetActive(true);
    Game().Seconds(0.3);
    // The picture is taken only when the environment variable names a folder for it; an ordinary
    // run goes without.
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/squadwars_weapon_and_gear_bonus.png");
}

TEST_F(SquadWars, TheGrandPrizeLeadsToTheEventsMilestones) {
    Boot(SquadsOpen);
    SeedSquads();
    ShiftEvents(3 * 3600);
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsPreviewShown(); }, 20));
    // The info button explains the event.
    Game().Tap("Preview/Info");
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("EventInfoPopup(Clone)") != nullptr; }, 10));
    Game().Seconds(0.5);
    Game().Screenshot("/tmp/squadwars_info.png");
    // The popup has to be closed and gone before the next tap, which is aimed at the screen
    // beneath it.
    Game().Tap("Header/Close");
    Game().ExpectGone("EventInfoPopup(Clone)", 5);
    Game().Tap("LastReward/Milestones");
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("LiveEventMainScreen(Clone)") != nullptr; }, 10));
    EXPECT_EQ(liveevents::LiveEventScreenViewController::EventId(), War);
}

/// The panel shows the last milestone's reward of the track the event uses, and hides without one.
TEST_F(SquadWars, TheGrandPrizeIsTheLastMilestonesRewardOfTheTrackUsed) {
    Boot(SquadsOpen);
    // Builds an event whose milestones can be told apart by their rewards: number n gives 10 * n
    // gold and, with a premium track, n gems. Of twelve, the last therefore holds 120 gold or 12
    // gems. With a count of 0 the event has milestone information but says that there are none.
    const auto eventWith = [](int count, bool premium) {
        liveevents::LiveEvent event;
        event.id = "grand";
        event.milestones = liveevents::MilestoneInfo{.hasMilestones = count > 0};
        for (int i = 0; i < count; ++i) {
            liveevents::Milestone milestone{.pointsToReach = 100 * (i + 1)};
            milestone.reward = liveevents::Reward{.gold = 10 * (i + 1)};
            if (premium) milestone.premiumReward = liveevents::Reward{.gems = i + 1};
            event.milestones->milestones.push_back(milestone);
        }
        return event;
    };
    // Returns the panel together with its presenter, so that both live as long as the caller's
    // pair. Each call shows a new panel, which is why the loop destroys the one it is done with.
    const auto show = [&](const liveevents::LiveEvent& event) {
        const Ref<SceneObject> panel = Game().Show("liveevents/LiveEventLastRewardPreview");
        return std::make_pair(panel, std::make_unique<liveevents::LiveEventLastRewardPreviewPresenter>(
                                         panel->GetComponent<liveevents::LiveEventLastRewardPreviewView>(), event,
                                         core::TagLogger({"test"})));
    };
    // The first row has no milestones and must hide the panel. The other two differ only in the
    // premium rewards: without them the gold of the last milestone is shown, with them its gems.
    // The label is the milestone's number, 12, and not its points.
    const struct {
        int milestones;
        bool premium;
        bool shown;
        liveevents::RewardType type;
        const char* label;
    } cases[] = {{0, false, false, liveevents::RewardType::None, ""},
                 {12, false, true, liveevents::RewardType::Gold, "12"},
                 {12, true, true, liveevents::RewardType::Gem, "12"}};
    for (const auto& each : cases) {
        const auto [panel, presenter] = show(eventWith(each.milestones, each.premium));
        EXPECT_EQ(panel->ActiveSelf(), each.shown) << each.milestones;
        if (each.shown) {
            ASSERT_FALSE(presenter->RewardInfos().empty());
            EXPECT_EQ(presenter->RewardInfos()[0].RewardType, each.type) << each.premium;
            EXPECT_EQ(panel->GetTransform().Find("Place/Number")->GetSceneObject().GetComponent<Label>()->Text(),
                      each.label);
        }
        Destroy(panel);
    }

    // A last reward of two weapons and gold shows the first weapon.
    liveevents::LiveEvent event = eventWith(3, false);
    event.milestones->milestones.back().reward = liveevents::Reward{.weapons = {"Goshawk", "Osprey"}, .gold = 500};
    const auto [panel, presenter] = show(event);
    // Two weapons and one amount of gold make three entries, with the weapons first and in the
    // order in which the reward lists them.
    ASSERT_EQ(presenter->RewardInfos().size(), 3U);
    EXPECT_EQ(presenter->RewardInfos()[0].RewardType, liveevents::RewardType::Weapon);
    EXPECT_EQ(presenter->RewardInfos()[0].RewardId, "Goshawk");
    EXPECT_EQ(panel->GetTransform()
                  .Find("Picture/Thumbnail")
                  ->GetSceneObject()
                  .GetComponent<liveevents::RewardThumbnailView>()
                  ->ThumbnailType(),
              liveevents::RewardType::Weapon);
}

TEST_F(SquadWars, OnlyOfficersSignTheSquadUpAndAMemberIsToldSo) {
    Boot(SquadsOpen);
    // Lena is added in a call of her own. Run returns the first result of a script, and the next
    // call needs that to be the new clan's id.
    Run(R"([{"addPlayer": {"name": "Lena"}}])");
    const std::string open = Run(R"([{"addClan": {"name": "Open Ranks", "owner": "Lena", "autoJoin": true}}])");
    auto fetched = std::make_shared<std::shared_ptr<ClanInfoFull>>();
    Clans().GetClanInfo(open, [fetched](bool, std::shared_ptr<ClanInfoFull> clan) { *fetched = clan; });
    ASSERT_TRUE(Game().RunUntil([&] { return *fetched != nullptr; }, 10));
    auto joined = std::make_shared<bool>(false);
    // The clan takes members without asking, so the application is approved at once and the player
    // becomes a plain member, without the right to sign the squad up.
    Clans().ApplyForMembership(*fetched, "", true, [joined](ClanActionMessages message) {
        *joined = message == ClanActionMessages::MembershipApproved;
    });
    ASSERT_TRUE(Game().RunUntil([&] { return *joined; }, 10));
    ShiftEvents(3 * 3600);
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsPreviewShown(); }, 20));
    // The toasts are recorded as they are raised, because one may have left the screen by the time
    // the test looks.
    std::vector<std::string> toasts;
    const Subscription listening = app::App::ServicesProvider().GetToastService().Toasted().Subscribe(
        [&](const std::string& text) { toasts.push_back(text); });
    Game().Tap("OptRoot/Switch/Knob");
    // The switch opens again when the server has answered, a refusal included. The value must not
    // have moved in the meantime.
    ASSERT_TRUE(Game().RunUntil([] { return OptIn().IsToggleInteractable(); }, 10));
    EXPECT_FALSE(OptIn().OptValue());
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0], "Only the squad's leader and officers sign it up");
    // The toast service outlives this test's body while the handler writes to a local vector, so
    // the subscription has to end here.
    app::App::ServicesProvider().GetToastService().Toasted().Unsubscribe(listening);
}

TEST_F(SquadWars, TheHomeCardInvitesToASquadAndThenShowsTheWar) {
    Boot(SquadsOpen);
    UnlockSquadsOnTheServer();
    // Makes the running client read the league progress that was just changed on the server; this
    // test does not relaunch for it.
    app::App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher().Fetch();
    Game().Seconds(1);
    GotoMenus(menus::MenusScreen::Home);
    // Looks the card up at each use, since the home screen is left and opened again in the course
    // of the test. An inactive card is found too, so its text can be waited for.
    auto card = [] { return FindObjectOfType<SquadWarsSlotView>(true); };
    ASSERT_TRUE(Game().RunUntil([&] { return card() && Contains(card()->ShownText(), "Join a squad"); }, 20));
    // The card is far along the row.
    Game()
        .Find("Cards/Scroll")
        ->GetComponent<ScrollView>()
        ->CenterOn(*Game().Find("SquadWarsSlot")->GetComponent<RectTransform>(), true);
    Game().Seconds(1.5);
    Game().Screenshot("/tmp/squadwars_slot_nosquad.png");
    Game().Wait("SquadWarsSlot/Info/Title");
    Game().Tap("SquadWarsSlot/Info/Title");
    ASSERT_TRUE(Game().RunUntil([] { return app::App::CurrentScreenName() == "ClanScreen"; }, 10));

    SeedSquads();
    auto signedUp = std::make_shared<bool>(false);
    // Signs up through the running game's own handler and not by writing to the server. The client
    // thereby learns of the participation, and the home card can change without a relaunch.
    app::Holdings::Find<SquadWarsLiveEventService>()->GetHandler().SetSquadParticipation(
        true, [signedUp](bool success, const metagame::BasePayloadResponse&) { *signedUp = success; });
    ASSERT_TRUE(Game().RunUntil([&] { return *signedUp; }, 10));
    GotoMenus(menus::MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([&] { return card() && Contains(card()->ShownText(), "LEFT"); }, 20));
    Game().Seconds(1);
    Game()
        .Find("Cards/Scroll")
        ->GetComponent<ScrollView>()
        ->CenterOn(*Game().Find("SquadWarsSlot")->GetComponent<RectTransform>(), true);
    Game().Seconds(1.5);
    Game().Screenshot("/tmp/squadwars_slot_war.png");
    Game().Wait("SquadWarsSlot/Info/Title");
    Game().Tap("SquadWarsSlot/Info/Title");
    // The same tap on the same card now leads to the war, where it led to the squads' screen
    // before. The card's target follows its state.
    ASSERT_TRUE(Game().RunUntil([] { return app::App::CurrentScreenName() == "ClanWarsLiveEventMain"; }, 10));
}

TEST_F(SquadWars, TheHomeCardShowsTheSquadsShareWithItsPictureAndANoteForASquadThatSitsTheWarOut) {
    Boot(SquadsOpen);
    UnlockSquadsOnTheServer();
    SeedSquads();
    // Writes the participation on the server for both halves of the test. The running client does
    // not hear of it, so each use is followed by a relaunch.
    const auto signUp = [this](bool participation) {
        Game().Server().WithWorld([&](backend::World& world) {
            auto clan = world.clans.Find(Clans().ClanPlayer().Clan().id);
            clan->extra.Set("squadWars", JsonValue::Object({{"participation", participation}}));
            world.clans.Update(*clan);
        });
    };
    signUp(true);
    Relaunch();
    GotoMenus(menus::MenusScreen::Home);
    auto card = [] { return FindObjectOfType<SquadWarsSlotView>(true); };
    // Fighting: the war's clock and the squad's share of the points, 900 against the enemy's 600.
    ASSERT_TRUE(Game().RunUntil([&] { return card() && Contains(card()->ShownText(), "LEFT"); }, 20));
    EXPECT_TRUE(card()->IsSlideShown());
    // 900 / (900 + 600) = 0.6, the player's part of all the points scored in the war.
    EXPECT_NEAR(card()->SlideValue(), 0.6F, 0.001F);
    const Ref<Image> picture = Game().Find("SquadWarsSlot/Art/Picture")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(picture->Alpha(), 1);
    const Ref<Texture> shown = picture->GetSprite().Resolve().texture;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Name(), "vs-blue") << "the picture that the home screen's configuration names";
    EXPECT_FALSE(card()->IsBannerShown(SquadWarsSlotView::BannerView::BannerType::JoinSquad));
    // A second home screen of the same run shows the war it was told of without asking again.
    const std::shared_ptr<ISquadWarsLiveEventData> told = SquadWarsSlotController::ClanWarInfo();
    ASSERT_TRUE(told && told->WarInProgress());
    GotoMenus(menus::MenusScreen::Hub);
    GotoMenus(menus::MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([&] { return card() && Contains(card()->ShownText(), "LEFT"); }, 20));
    EXPECT_TRUE(card()->IsSlideShown());
    EXPECT_EQ(SquadWarsSlotController::ClanWarInfo(), told);
    Game()
        .Find("Cards/Scroll")
        ->GetComponent<ScrollView>()
        ->CenterOn(*Game().Find("SquadWarsSlot")->GetComponent<RectTransform>(), true);
    Game().Seconds(1.5);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/squadwars_slot_share.png");

    // A squad that sits the war out is told so over a dimmed picture, and the card still leads to the war.
    signUp(false);
    Relaunch();
    GotoMenus(menus::MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            return card() &&
                   Contains(card()->ShownText(), localization::Localization::Get("SquadWarsNotParticipating"));
        },
        20))
        << (card() ? card()->ShownText() : "");
    EXPECT_FALSE(card()->IsSlideShown());
    // Half the opacity of the fighting squad's picture, whose alpha was 1 above.
    EXPECT_FLOAT_EQ(Game().Find("SquadWarsSlot/Art/Picture")->GetComponent<Image>()->Alpha(), 0.5F);
    Game()
        .Find("Cards/Scroll")
        ->GetComponent<ScrollView>()
        ->CenterOn(*Game().Find("SquadWarsSlot")->GetComponent<RectTransform>(), true);
    Game().Seconds(1.5);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/squadwars_slot_sits_out.png");
    Game().Tap("SquadWarsSlot/Info/Title");
    ASSERT_TRUE(Game().RunUntil([] { return app::App::CurrentScreenName() == "ClanWarsLiveEventMain"; }, 10));
}

// A server that keeps refusing the war's data while the game stays connected is asked again after waits of 2, 4, 8
// ... seconds, not at once after each refusal; once it answers, the card shows the war.
TEST_F(SquadWars, TheHomeCardWaitsLongerAfterEachRefusalOfTheWarsData) {
    Boot(SquadsOpen);
    UnlockSquadsOnTheServer();
    SeedSquads();
    JoinTheWar();
    // The full name of the route, used both to script its replies and to count the requests made
    // to it.
    const std::string route = "metagame.squadWars.getSquadParticipation";
    // Scripted without a number of times, so the refusal holds until another reply is set for the
    // route. It is in place before the relaunch, so that the new run's first question already
    // meets it.
    Game().Server().Script(route, backend::Reply::Refuse("KVX-500"));
    Relaunch();
    GotoMenus(menus::MenusScreen::Home);
    auto card = [] { return FindObjectOfType<SquadWarsSlotView>(true); };
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests(route).empty(); }, 20));
    // Forgets the requests made up to the first refusal, so the count below begins with the
    // retries.
    Game().Server().ForgetRequests();
    // The card's loads after the first refusal come 2, 4 and 8 seconds apart; a few of the game's other screens ask
    // too, once each.
    Game().Seconds(13);
    // The card's retries come 2 and then 4 seconds later, that is after 2 and 6 seconds; the
    // third, after 14, falls outside the 13 seconds waited. The lower bound of 2 is those two, and
    // the upper bound of 5 leaves room for other screens. A card that asked again at once after
    // each refusal would go far beyond it.
    const std::size_t asked = Game().Server().Requests(route).size();
    EXPECT_GE(asked, 2u);
    EXPECT_LE(asked, 5u);
    ASSERT_TRUE(card());
    EXPECT_FALSE(Contains(card()->ShownText(), "LEFT"));

    Game().Server().Script(route, backend::Reply());
    // The limit of 40 seconds is long because the card may be in the middle of one of its growing
    // waits when the server begins to answer.
    ASSERT_TRUE(Game().RunUntil([&] { return card() && Contains(card()->ShownText(), "LEFT"); }, 40))
        << card()->ShownText();
    EXPECT_TRUE(card()->IsSlideShown());
}

TEST_F(SquadWars, TheBarOverTheHubShowsTheWarAndOpensItsScreen) {
    Boot(SquadsOpen);
    SeedSquads();
    auto signedUp = std::make_shared<bool>(false);
    // The sign-up goes through the game's own handler, so the bar hears of the war without a
    // relaunch.
    app::Holdings::Find<SquadWarsLiveEventService>()->GetHandler().SetSquadParticipation(
        true, [signedUp](bool success, const metagame::BasePayloadResponse&) { *signedUp = success; });
    ASSERT_TRUE(Game().RunUntil([&] { return *signedUp; }, 10));
    GotoMenus(menus::MenusScreen::Hub);
    auto bar = [] { return FindObjectOfType<ClanWarInfoBarUICanvas>(true); };
    ASSERT_TRUE(Game().RunUntil([&] { return bar() && bar()->IsShowing(); }, 15));
    Game().Seconds(1);
    EXPECT_EQ(bar()->TitleText(), "War ends in");
    EXPECT_TRUE(bar()->IsTimeShown());
    // The two shares add up to 1: 900 of 1500 points for the squad and 600 of 1500 for the enemy.
    EXPECT_FLOAT_EQ(bar()->ClanProgress(), 0.6f);
    EXPECT_FLOAT_EQ(bar()->OpponentProgress(), 0.4f);
    EXPECT_TRUE(Game().ShowsText("Red Foxes"));
    EXPECT_TRUE(Game().ShowsText(bar()->Info()->EnemyShortId()));
    Game().Screenshot("/tmp/squadwars_bar.png");
    // Another owner's action taken back leaves the wiring's in place.
    bar()->ResetOnClick(std::make_shared<const std::function<void()>>([] {}));
    bar()->OnClicked();
    ASSERT_TRUE(Game().RunUntil([] { return app::App::CurrentScreenName() == "ClanWarsLiveEventMain"; }, 10));
    Game().Seconds(0.5);
    // The bar belongs over the hub; on the war's own screen it would repeat what is shown there,
    // and it has to be gone.
    EXPECT_FALSE(bar()->IsShowing());
}

/// A countdown set up when its end has passed already says at once that the war ended, also on a bar whose time was
/// hidden by an earlier setup.
TEST_F(SquadWars, TheBarSaysTheWarEndedForACountdownWhoseEndHasPassedAlready) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Hub);
    const Ref<ClanWarInfoBarUICanvas> bar = FindObjectOfType<ui::WindowFactory>()->Get<ClanWarInfoBarUICanvas>();
    ASSERT_TRUE(bar);
    // Both dates lie in the past: the war began two hours ago and ended one hour ago. The
    // countdown therefore has nothing to count from its first moment.
    const std::int64_t now = core::TrustedClock::UtcNow().ToUnixSeconds();
    liveevents::LiveEvent ended;
    ended.startDate = now - 7200;
    ended.endDate = now - 3600;
    // The optional events are, in this order, the current, the next and the ended war. Here just
    // the last is given, which makes the bar hide its time; the second setup has to cope with a
    // bar left in that state.
    ASSERT_TRUE(bar->SetupUI(std::make_shared<SquadWarsLiveEventInfo>(std::make_shared<SquadWarsLiveEventData>(),
                                                                      std::nullopt, std::nullopt, ended)));
    bar->ShowBar();
    Game().Frames(2);
    EXPECT_FALSE(bar->IsTimeShown());
    // The current war, the one the squad fights, was read before its end.
    auto fighting = std::make_shared<SquadWarsLiveEventData>();
    // Marks the squad as a fighter in the current war. The same event is then passed in the first
    // place, as a client would hold it that had read the war before it ended.
    fighting->participating = true;
    ASSERT_TRUE(bar->SetupUI(std::make_shared<SquadWarsLiveEventInfo>(fighting, ended, std::nullopt, std::nullopt)));
    Game().Frames(2);
    EXPECT_EQ(bar->TitleText(), ToUpper(localization::Localization::Get("LiveEventSquadWarsWarEnded")));
    EXPECT_FALSE(bar->IsTimeShown());
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/squadwars_bar_ended.png");
}

/// A bar that counts what the wiring asks of it.
struct CountingBar final : IClanWarInfoBarUI, Tracked {
    const Tracked& Lifetime() const override { return *this; }
    // The wiring under test works through the interface's other methods. Throwing makes a test
    // fail loudly if it ever reaches for the scene object.
    SceneObject& BarObject() override { throw std::logic_error("no object"); }
    bool SetupUI(const std::shared_ptr<ISquadWarsLiveEventData>& info) override {
        ++setups;
        // Refuses a null info, so the fake can report a failed setup as well.
        return info != nullptr;
    }
    void SetOnClick(ClanWarClickAction action) override { click = std::move(action); }
    void ResetOnClick(const ClanWarClickAction& action) override {
        // Compares the shared pointers, not what the functions do: only the owner of the very
        // action that is set can take it back. The last check of the shower's test depends on
        // this.
        if (click == action) click.reset();
    }
    void ShowBar() override { shown = true; }
    void DismissBar() override { shown = false; }

    int setups = 0;
    bool shown = false;
    ClanWarClickAction click;
};

// Writes its starts and finishes into a log that belongs to the test and is shared by several
// instances. One log for all is what makes the order between them visible.
struct Recording final : IStartable {
    Recording(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void Start() override { log.push_back("start " + name); }
    void Finish() override { log.push_back("finish " + name); }
    std::vector<std::string>& log;
    std::string name;
};

TEST(ClanWarMenusWiring, ThePiecesStartAndFinishOnceEachInTheirOrder) {
    std::vector<std::string> log;
    StartablesSetup setup;
    const auto a = std::make_shared<Recording>(log, "a");
    const auto b = std::make_shared<Recording>(log, "b");
    setup.AddStartable(a);
    setup.AddStartable(b);
    // The second adding of the same object must be ignored: the count stays at 2 and "a" appears
    // once per phase. The finish runs in the order of the start, not in reverse.
    setup.AddStartable(a);
    EXPECT_EQ(setup.Count(), 2);
    setup.Start();
    setup.Finish();
    EXPECT_EQ(log, (std::vector<std::string>{"start a", "start b", "finish a", "finish b"}));
}

/// The info's dates: its own start date, and the current war's end and the next war's start, which move the events it
/// holds and nothing when it holds none; squads at war show no flag.
TEST(SquadWarsInfo, TheDatesAreWrittenToTheEventsHeldAndTheStartDateIsTheInfosOwn) {
    liveevents::LiveEvent current;
    current.startDate = 1000;
    current.endDate = 2000;
    liveevents::LiveEvent next;
    next.startDate = 5000;
    next.endDate = 6000;
    SquadWarsLiveEventInfo info(std::make_shared<SquadWarsLiveEventData>(), current, next, std::nullopt);
    // Not taken from the current event, which starts at 1000: until it is set, the info's own
    // start date is the minimum value.
    EXPECT_EQ(info.StartDate(), DateTime::MinValue());
    info.SetStartDate(DateTime::FromUnixSeconds(1500));
    EXPECT_EQ(info.StartDate(), DateTime::FromUnixSeconds(1500));
    EXPECT_EQ(info.LiveEvent()->startDate, 1000) << "the info's start date is its own";
    // Here the date goes through to the event: the info's end and the current event's end both
    // read 2500. The next war's date works alike on the next event.
    info.SetEndDate(DateTime::FromUnixSeconds(2500));
    EXPECT_EQ(info.EndDate(), DateTime::FromUnixSeconds(2500));
    EXPECT_EQ(info.LiveEvent()->endDate, 2500);
    info.SetNextWarDate(DateTime::FromUnixSeconds(4000));
    EXPECT_EQ(info.NextWarDate(), DateTime::FromUnixSeconds(4000));
    EXPECT_EQ(info.NextEvent()->startDate, 4000);
    EXPECT_FALSE(info.CountryFlag());
    EXPECT_FALSE(info.EnemyCountryFlag());

    // Holds neither data nor events. Setting a date then has nothing to write to, and reading it
    // gives the minimum value instead of what was set.
    SquadWarsLiveEventInfo empty(nullptr, std::nullopt, std::nullopt, std::nullopt);
    empty.SetEndDate(DateTime::FromUnixSeconds(2500));
    empty.SetNextWarDate(DateTime::FromUnixSeconds(4000));
    EXPECT_EQ(empty.EndDate(), DateTime::MinValue());
    EXPECT_EQ(empty.NextWarDate(), DateTime::MinValue());
}

TEST(ClanWarMenusWiring, TheShowerSetsTheBarUpOnlyForANewViewModelAndTheClickedNotifierTakesBackItsOwnAction) {
    CountingBar bar;
    MenusUiClanWarInfoShowerOnBar shower(bar);
    const std::shared_ptr<ISquadWarsLiveEventData> info = std::make_shared<SquadWarsLiveEventInfo>(
        std::make_shared<SquadWarsLiveEventData>(), std::nullopt, std::nullopt, std::nullopt);
    shower.Show(info);
    // The same object again must not set the bar up a second time. The info made further down has
    // the same content but is a new object and does lead to a setup, so identity decides and not
    // equality.
    shower.Show(info);
    EXPECT_EQ(bar.setups, 1);
    EXPECT_TRUE(bar.shown);
    shower.Show(std::make_shared<SquadWarsLiveEventInfo>(std::make_shared<SquadWarsLiveEventData>(), std::nullopt,
                                                         std::nullopt, std::nullopt));
    EXPECT_EQ(bar.setups, 2);
    shower.Hide();
    EXPECT_FALSE(bar.shown);

    ClanWarInfoBarUiClickedNotifier notifier(bar);
    int clicks = 0;
    notifier.Clicked.Subscribe([&] { ++clicks; });
    notifier.Start();
    ASSERT_TRUE(bar.click);
    (*bar.click)();
    EXPECT_EQ(clicks, 1);
    const ClanWarClickAction other = std::make_shared<const std::function<void()>>([] {});
    // Stands for another owner that has taken over the click in the meantime. When the notifier
    // finishes, it hands back its own action, which is no longer the one set, and the newer action
    // has to stay.
    bar.SetOnClick(other);
    notifier.Finish();
    EXPECT_EQ(bar.click, other);
}

// An item whose template goes without the tier's points, and a slot without its bullet icon, still show their rewards;
// what is missing is left alone.
TEST_F(SquadWars, ARewardItemWithoutItsPointsOrBulletIconStillShowsItsRewards) {
    // These item views need no server, so the game is booted offline.
    Boot(Veteran, {.offline = true});
    const Ref<SceneObject> shown = Game().Show("clans/squadwars/TugOfWarRewardItem");
    ASSERT_TRUE(shown);
    TugOfWarRewardItemView& item = *shown->GetComponent<TugOfWarRewardItemView>();
    Destroy(shown->GetTransform().Find("Points")->GetSceneObject());
    Destroy(item.Thumbnails()[0]->GetTransform().Find("Counter/Bullet")->GetSceneObject());
    Game().Frames(1);
    ASSERT_EQ(shown->GetTransform().Find("Points"), nullptr);
    using liveevents::RewardType;
    // An entry is the reward's id, its caption, its amount and its type. The 150 are the tier's
    // points, which this overload would write into the label that was removed.
    EXPECT_NO_THROW(item.SetRewardThumbnail({{"", "20", 20, RewardType::Gem}}, 150, core::TagLogger({"test"})));
    EXPECT_EQ(item.ActiveThumbnails(), 1);
    EXPECT_EQ(item.Thumbnails()[0]->AmountText(), "20");
    // The counter is still written, but there is no icon to draw the bullet on. The rewards are
    // replaced and not added to, so one thumbnail is active again.
    EXPECT_NO_THROW(
        item.SetRewardThumbnail({{"sb_piercer", "3", 3, RewardType::SpecialBullets}}, core::TagLogger({"test"})));
    EXPECT_EQ(item.ActiveThumbnails(), 1);
}

TEST_F(SquadWars, ATierOfThreeRewardsIsATriangleAndAFlipbookPlaysOnAMaterialOfItsOwn) {
    Boot(Veteran, {.offline = true});
    const Ref<SceneObject> shown = Game().Show("clans/squadwars/TugOfWarRewardItem");
    ASSERT_TRUE(shown);
    TugOfWarRewardItemView& item = *shown->GetComponent<TugOfWarRewardItemView>();
    using liveevents::RewardType;
    const core::TagLogger logger{"squadwars"};
    item.SetRewardThumbnail(
        {{"", "20", 20, RewardType::Gem}, {"", "100", 100, RewardType::Gold}, {"", "5", 5, RewardType::Token}}, logger);
    EXPECT_EQ(item.ActiveThumbnails(), 3);
    // Lays three pictures out in a width of 200. Each is 100 wide, half the width; two stand at x
    // = -50 and 50 above the middle and the third at x = 0 below it. The amounts go to the outer
    // side of the triangle: 60 above the picture in the upper row and 60 below it in the lower
    // one.
    item.LayOut(200);
    const auto place = [&](int slot) {
        return item.Thumbnails()[static_cast<std::size_t>(slot)]->GetSceneObject().GetComponent<RectTransform>();
    };
    EXPECT_EQ(place(0)->AnchoredPosition(), Vector2(-50, 35));
    EXPECT_EQ(place(1)->AnchoredPosition(), Vector2(50, 35));
    EXPECT_EQ(place(2)->AnchoredPosition(), Vector2(0, -35));
    EXPECT_EQ(place(0)->Size(), Vector2(100, 100));
    EXPECT_EQ(item.Thumbnails()[0]->CurrencyRoot().AnchoredPosition(), Vector2(0, 60));
    EXPECT_EQ(item.Thumbnails()[2]->CurrencyRoot().AnchoredPosition(), Vector2(0, -60));
    EXPECT_EQ(item.Thumbnails()[0]->AmountText(), "20");
    // Fewer rewards leave the other pictures out, and the layout counts only the shown ones.
    item.SetRewardThumbnail({{"", "20", 20, RewardType::Gem}, {"", "100", 100, RewardType::Gold}}, logger);
    EXPECT_EQ(item.ActiveThumbnails(), 2);
    item.LayOut(200);
    // With two rewards the pictures move down to the middle line and further apart, to -57.5 for
    // the first. That shows that the layout went by the active pictures and not by the three of
    // the call before.
    EXPECT_EQ(place(0)->AnchoredPosition(), Vector2(-57.5F, 0));
    item.SetRewardsToGrey();
    EXPECT_TRUE(item.Thumbnails()[0]->Thumbnail().IsGreyed());
    // A special bullet's counter draws the bullet's icon in the bullet's own colour.
    const Ref<mods::SpecialBulletData> piercer = App::SpecialBulletManager().GetBulletById("sb_piercer");
    ASSERT_TRUE(piercer);
    item.SetRewardThumbnail({{"sb_piercer", "3", 3, RewardType::SpecialBullets}}, logger);
    const Ref<SceneObject> bullet = &item.Thumbnails()[0]->GetTransform().Find("Counter/Bullet")->GetSceneObject();
    EXPECT_TRUE(bullet->ActiveSelf());
    EXPECT_EQ(bullet->GetComponent<Image>()->GetColor(), piercer->IconColor());
    EXPECT_EQ(item.Thumbnails()[0]->AmountText(), "3");

    // Two sparks play the same flip-book, each on a copy of its material that follows its animated frame.
    const Ref<SceneObject> one = Game().Show("clans/squadwars/WarSpark");
    const Ref<SceneObject> two = Game().Show("clans/squadwars/WarSpark");
    ASSERT_TRUE(one && two);
    Game().Seconds(0.3);
    const FlipbookFrameAnimation& first = *one->GetComponent<FlipbookFrameAnimation>();
    const FlipbookFrameAnimation& second = *two->GetComponent<FlipbookFrameAnimation>();
    ASSERT_TRUE(first.MaterialCopy() && second.MaterialCopy());
    // The copies must differ: on a shared material both sparks would be forced to the same frame.
    // Each image has to draw with the copy that its own animation drives.
    EXPECT_NE(first.MaterialCopy(), second.MaterialCopy());
    EXPECT_EQ(one->GetComponent<Image>()->GetMaterial(), first.MaterialCopy());
    const float before = first.FrameAnimation();
    Game().Seconds(0.2);
    EXPECT_NE(first.FrameAnimation(), before);
    // Runs one frame so that the value written to the material and the animated frame come from
    // the same update before they are compared.
    Game().Frames(1);
    EXPECT_FLOAT_EQ(first.MaterialCopy()->GetFloat("_Frame"), first.FrameAnimation());
}

/// The main screen's track, filled by its presenter from a war made here: the lock, the rope's share by the two
/// squads' points, the mirrored row, and after the war the loser's rewards greyed.
TEST_F(SquadWars, TheTugOfWarOpensAtItsPointsPullsByTheSquadsScoresAndGreysTheLosersRewards) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SquadWarsLiveEventUIResourceProvider> content = SquadWarsContent();
    ASSERT_TRUE(content && content->GetSquadWarsLiveEventMainScreenView());
    const std::int64_t now = core::TrustedClock::UtcNow().ToUnixSeconds();
    // One war per row. `required` becomes the track's points to unlock and `squad` the event's
    // progress; the enemy's points are the sum of its contributors.
    struct Case {
        const char* name;
        std::int64_t required, squad;
        /// The enemy squad's contributors' points; none for a war without an enemy squad.
        std::optional<std::vector<std::int64_t>> enemy;
        int tiers;
        bool ended;
        std::optional<bool> wonWar;
        bool locked;
        /// The share of the rope between the two start widths that is blue.
        float share;
        /// What the overlay of a locked track reads.
        const char* lockText = "";
    };
    // The track is locked while the squad has fewer points than required: 499 of 500 is locked,
    // 500 of 500 is open. The shares are squad / (squad + enemy): 300 against 60 + 40 gives 0.75,
    // 100 against 300 gives 0.25, no enemy gives the whole rope, and no points on either side give
    // half each. For locked rows the share is not used.
    const std::vector<Case> cases = {
        {"one point short", 500, 499, std::vector<std::int64_t>{60, 40}, 3, false, std::nullopt, true, 0,
         "UNLOCKS AT 500 SQUAD POINTS"},
        {"thousands short", 12500, 300, std::nullopt, 1, false, std::nullopt, true, 0,
         "UNLOCKS AT 12,500 SQUAD POINTS"},
        {"at its points, without an enemy", 500, 500, std::nullopt, 3, false, std::nullopt, false, 1},
        {"nobody scored", 0, 0, std::vector<std::int64_t>{}, 1, false, std::nullopt, false, 0.5f},
        {"won", 0, 300, std::vector<std::int64_t>{60, 40}, 3, true, true, false, 0.75f},
        {"lost", 0, 300, std::vector<std::int64_t>{100}, 3, true, false, false, 0.75f},
        {"ended without a result", 0, 100, std::vector<std::int64_t>{300}, 2, true, std::nullopt, false, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto main = FindObjectOfType<ui::WindowFactory>()
                              ->GetRootViewSpawner()
                              .InstantiateView<SquadWarsLiveEventMainScreenViewContainer>(
                                  content->GetSquadWarsLiveEventMainScreenView());
        TugOfWarRewardTrackView& track = *main->GetTugOfWarRewardTrackView();
        // Joins one reward per tier with commas; three tiers give 100, 200 and 300 gold. The
        // doubled braces stand for single ones in the format string.
        std::string rewards;
        for (int tier = 0; tier < c.tiers; ++tier)
            rewards += Format("{0}{{\"gold\": {1}}}", tier ? "," : "", 100 * (tier + 1));
        liveevents::LiveEvent event = FromJsonText<liveevents::LiveEvent>(
            Format(R"({{"id": "tug", "progress": {0}, "tugOfWar": {{"hasTugOfWar": true,
                       "config": {{"pointsToUnlock": {1}, "rewards": [{2}]}}}}}})",
                   c.squad, c.required, rewards));
        // The start lies a day back in each row, and the end a minute back or a day ahead. The
        // phase is thus clear of the present moment however long the loop takes.
        event.startDate = now - 86400;
        event.endDate = c.ended ? now - 60 : now + 86400;
        SquadWarsLiveEventData data;
        // Without an enemy the id stays empty and the contributors unset. This differs from the
        // row in which nobody scored, where there is an enemy with an empty list.
        if (c.enemy) {
            data.participantSquads.enemySquad.summary.id = "foxes";
            std::vector<liveevents::ContributorEntry> contributors;
            for (const std::int64_t score : *c.enemy) contributors.push_back({.score = score});
            data.participantSquads.enemySquad.contribution.contributors = contributors;
        }
        if (c.wonWar)
            data.warResult =
                std::make_shared<SquadWarsLiveEventWarResultData>(SquadWarsLiveEventWarResultData{.wonWar = *c.wonWar});
        // Read before the presenter touches the track, because a locked track must be left at
        // exactly this width.
        const float templateBlue = track.BlueWidth();
        SquadWarsTugOfWarRewardTrackPresenter presenter(track, event, data, core::TagLogger{"squadwars"});
        main->Show();
        Game().Seconds(0.5f);

        EXPECT_EQ(track.IsLocked(), c.locked);
        // Every tier but the last appears twice, so 1, 2 and 3 tiers give 1, 3 and 5 items. The
        // centre then has the index tiers - 1.
        ASSERT_EQ(track.RewardItemViews().size(), static_cast<std::size_t>(2 * c.tiers - 1));
        ASSERT_TRUE(track.CenterReward());
        EXPECT_EQ(track.CenterReward()->GetTransform().SiblingIndex(), c.tiers - 1) << "the last tier in the middle";
        if (c.locked) {
            EXPECT_FLOAT_EQ(track.BlueWidth(), templateBlue) << "the rope stays as the template has it";
            EXPECT_TRUE(Game().ShowsText(c.lockText)) << c.lockText;
        } else {
            const float expected = track.StartWidth() + c.share * (track.ParentWidth() - 2 * track.StartWidth());
            EXPECT_NEAR(track.BlueWidth(), expected, 0.5f);
            EXPECT_NEAR(track.BlueWidth() + track.RedWidth(), track.ParentWidth(), 0.5f);
        }
        std::vector<bool> greyed;
        for (const auto& item : ItemsOnScreen(track)) greyed.push_back(item->IsGreyed());
        if (c.ended) {
            // A war without a result is greyed as a lost one.
            std::vector<bool> losersSide;
            // After a win the items on the red side are greyed, otherwise those on the blue side.
            // An absent result is read as false and so falls into the second case.
            for (const bool blue : SidesOfTheRope(track)) losersSide.push_back(c.wonWar.value_or(false) ? !blue : blue);
            EXPECT_EQ(greyed, losersSide);
        } else {
            EXPECT_EQ(std::ranges::count(greyed, true), 0) << "nothing is greyed while the war runs";
        }
        // Taken off the screen before the next row is built, since ShowsText is asked of the whole
        // game and could otherwise find the text of the row before.
        main->GetSceneObject().SetActive(false);
        Destroy(main->GetSceneObject());
        Game().Seconds(0.1f);
    }
}

// The share is clan / (clan + enemy), with half each when neither side has points. Negative scores
// count as none: 7 against -3 gives 1, where the bare formula would give 7 / 4 = 1.75, and -5
// against 0 gives half.
TEST(ClanWarProgress, TheSharesOfTheTugOfWar) {
    struct Case {
        std::int64_t clan, enemy;
        float share;
    };
    for (const Case& c : {Case{0, 0, 0.5f}, Case{-5, 0, 0.5f}, Case{0, 10, 0.0f}, Case{3, 1, 0.75f}, Case{1, -1, 1.0f},
                          Case{30, 10, 0.75f}, Case{7, -3, 1.0f}})
        EXPECT_FLOAT_EQ(ClanWarProgressCalculator::Calculate(c.clan, c.enemy), c.share) << c.clan << " " << c.enemy;
    // The first code comes through unchanged, while the second is turned into the general
    // "NoConnection". Code that reacts to a lost connection therefore also covers this server
    // error.
    EXPECT_EQ(ErrorCodes::CreateError("KVX-401", "m").Code(), "KVX-401");
    EXPECT_EQ(ErrorCodes::CreateError("KVX-500", "m").Code(), "NoConnection");
    // The short id is the first eight characters of the long one.
    EXPECT_EQ(SquadWarsLiveEventInfo::BuildShortId("0123456789"), "01234567");
}

/// An event is of the squad wars whatever the case of its type, but only under that one spelling.
TEST(SquadWarsService, AnEventIsASquadWarByItsTypeInAnyCase) {
    // Nothing but the case is forgiven: a hyphen, a missing underscore and even a space at the end
    // make it another type. The value is printed in quotes so that such a space can be seen in a
    // failure.
    for (const auto& [type, squadWars] : std::vector<std::pair<std::string, bool>>{{"squad_wars", true},
                                                                                   {"SQUAD_WARS", true},
                                                                                   {"Squad_Wars", true},
                                                                                   {"squad-wars", false},
                                                                                   {"squadwars", false},
                                                                                   {"", false},
                                                                                   {"squad_wars ", false}}) {
        liveevents::LiveEvent event;
        event.type = type;
        EXPECT_EQ(SquadWarsLiveEventService::IsSquadWars(event), squadWars) << '"' << type << '"';
    }
}

/// The service finds the squad wars among the fetched events by their type, in the list's order and by their phase.
TEST_F(SquadWars, TheServiceFindsTheRunningComingAndEndedWarsInTheListsOrder) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    auto& service = *app::Holdings::Find<SquadWarsLiveEventService>();
    // Points at the list that the service itself searches. The test writes its own events into it,
    // so no server content is needed for the phases below.
    liveevents::LiveEvents* events = app::App::ServicesProvider().GetLiveEventsService().LiveEvents();
    ASSERT_TRUE(events);
    const std::int64_t now = core::TrustedClock::UtcNow().ToUnixSeconds();
    // The offsets are in seconds from now: -60 to 3600 is running, 3600 to 7200 is coming, and
    // -7200 to -3600 has ended.
    const auto event = [now](std::string id, std::string type, std::int64_t from, std::int64_t to) {
        liveevents::LiveEvent made;
        made.id = std::move(id);
        made.type = std::move(type);
        made.startDate = now + from;
        made.endDate = now + to;
        return made;
    };
    // Two running events are there to be passed over, one with a hyphen in its type and one of
    // another type; both stand before the wars in the list. The running wars are then "first" and
    // "second", so index 2 has no war and gives an empty id.
    events->events = {event("hyphen", "squad-wars", -60, 3600),   event("other", "arsenal", -60, 3600),
                      event("ended", "squad_wars", -7200, -3600), event("first", "Squad_Wars", -60, 3600),
                      event("coming", "SQUAD_WARS", 3600, 7200),  event("second", "squad_wars", -60, 3600)};
    EXPECT_EQ(service.GetFirstAvailableEventId(), "first");
    EXPECT_EQ(service.GetAvailableEventId(0), "first");
    EXPECT_EQ(service.GetAvailableEventId(1), "second");
    EXPECT_EQ(service.GetAvailableEventId(2), "");
    ASSERT_TRUE(service.GetFirstComingSoonEvent());
    EXPECT_EQ(service.GetFirstComingSoonEvent()->id, "coming");
    ASSERT_TRUE(service.GetFirstEndedEvent());
    EXPECT_EQ(service.GetFirstEndedEvent()->id, "ended");
    events->events = {event("other", "arsenal", -60, 3600)};
    EXPECT_EQ(service.GetFirstAvailableEventId(), "");
    EXPECT_FALSE(service.GetFirstComingSoonEvent());
    EXPECT_FALSE(service.GetFirstEndedEvent());
    // The same id gives the same fetcher.
    EXPECT_EQ(&service.GetDataFetcher("first"), &service.GetDataFetcher("first"));
    // A fetcher holds the data of one war, so two wars must never share it.
    EXPECT_NE(&service.GetDataFetcher("first"), &service.GetDataFetcher("second"));
}

/// The proxy tells of a participation only once the server took it, and after the caller heard the answer; the
/// requests go to the handler's routes with their bodies, and a war's status without squads or room has neither.
TEST(SquadWarsHandler, TheProxyTellsOfAnAcceptedParticipationAfterItsCallerAndTheRequestsCarryTheirBodies) {
    // Holds each request until the test answers it. That makes the order of the callback and the
    // event observable without a server or a running game.
    metagame::HeldCommunication communication;
    SquadWarsLiveEventProxyHandler proxy(communication);
    std::vector<std::string> heard;
    proxy.ParticipationStatusChanged.Subscribe(
        &communication, [&](bool participation) { heard.push_back(participation ? "event true" : "event false"); });
    for (const bool accepted : {true, false}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        heard.clear();
        // Takes the squad out, so an accepted request must tell `false` to the listeners: they
        // hear the new value and not the success. A refusal is told to the caller alone.
        proxy.SetSquadParticipation(false, [&](bool success, const metagame::BasePayloadResponse&) {
            heard.push_back(success ? "callback true" : "callback false");
        });
        ASSERT_FALSE(communication.held.empty());
        EXPECT_EQ(communication.held.back().route, "metagame.squadWars.setSquadParticipation");
        EXPECT_EQ(communication.held.back().payload["participation"].AsBool(), false);
        communication.held.back().answer(
            JsonValue::Object({{"code", accepted ? "KVX-200" : "SWRS-001"}, {"msg", accepted ? "" : "no"}}));
        // The order in the list is part of the check. The caller hears first, so it can finish its
        // own work before others react to the change.
        const std::vector<std::string> expected = accepted ? std::vector<std::string>{"callback true", "event false"}
                                                           : std::vector<std::string>{"callback false"};
        EXPECT_EQ(heard, expected);
    }
    // No callback is given and the request is left unanswered, as only the route and the empty
    // body matter here.
    proxy.GetSquadParticipation({});
    EXPECT_EQ(communication.held.back().route, "metagame.squadWars.getSquadParticipation");
    EXPECT_EQ(communication.held.back().payload.Dump(), "{}");
    std::optional<GetWarStatusResponse> status;
    proxy.GetWarStatus("war-1", [&](bool success, const GetWarStatusResponse& answer) {
        EXPECT_TRUE(success);
        status = answer;
    });
    EXPECT_EQ(communication.held.back().route, "metagame.squadWars.getWarStatus");
    EXPECT_EQ(communication.held.back().payload["eventId"].AsString(), "war-1");
    // Leaves out the squads and the room. The squads must come out as an empty optional and the
    // chat's id as an empty string, so a reader can tell a war without an enemy from a failed
    // request.
    communication.held.back().answer(JsonValue::Object({{"code", "KVX-200"}, {"participating", true}}));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->participating);
    EXPECT_FALSE(status->participantSquads);
    EXPECT_EQ(status->warChatID, "");
}

/// The switch moves only on the server's answer, and its timeline rewinds when the squad is taken out.
TEST_F(SquadWars, TheOptInSwitchMovesOnTheAnswerAndRewindsItsTimeline) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SquadWarsLiveEventUIResourceProvider> content = SquadWarsContent();
    ASSERT_TRUE(content && content->GetSquadWarsLiveEventPreviewView());
    const auto preview =
        FindObjectOfType<ui::WindowFactory>()
            ->GetRootViewSpawner()
            .InstantiateView<SquadWarsLiveEventPreviewViewContainer>(content->GetSquadWarsLiveEventPreviewView());
    preview->GetSceneObject().SetActive(true);
    OptInOutView& view = *preview->GetOptInOutView();
    // The switch's animation is read from the player itself, since its time and state are what
    // tells playing from rewinding.
    ClipPlayer& timeline = *Game().Find("OptIn/OptRoot")->GetComponent<ClipPlayer>();
    SquadWarsLiveEventData data;
    data.hasSquad = true;
    view.SetInfo(data);
    EXPECT_FALSE(view.IsKnobIn());
    EXPECT_EQ(view.OptLabelText(), "SIGN THE SQUAD UP");
    // Keeps each value that the view asks for. A tap asks for the opposite of the current state,
    // here `true`, and leaves the switch as it is.
    std::vector<bool> asked;
    view.OptInOutClick.Subscribe([&](bool value) { asked.push_back(value); });
    Game().Tap("OptRoot/Switch/Knob");
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_FALSE(view.IsToggleInteractable()) << "still until the server answers";
    EXPECT_FALSE(view.IsKnobIn());
    // The server takes the squad in: the knob crosses, the words change halfway, the timeline plays.
    view.UpdateOptValue(true);
    // The caption changes halfway through the knob's way. After 0.1 seconds it is still the old
    // one; after 0.6 in total the knob has arrived and the words are new.
    Game().Seconds(0.1F);
    EXPECT_EQ(view.OptLabelText(), "SIGN THE SQUAD UP");
    Game().Seconds(0.5F);
    EXPECT_TRUE(view.IsKnobIn());
    EXPECT_EQ(view.OptLabelText(), "SQUAD IN");
    EXPECT_TRUE(view.IsToggleInteractable());
    EXPECT_TRUE(timeline.IsPlaying());
    // The same answer again only lets the switch be tapped.
    Game().Tap("OptRoot/Switch/Knob");
    view.UpdateOptValue(true);
    EXPECT_TRUE(view.IsToggleInteractable());
    EXPECT_TRUE(view.IsKnobIn());
    // Lets the timeline that the sign-up started run on before its state is replaced below.
    Game().Seconds(2);

    // Taken out while the timeline was never played: it rewinds from 2 s to 0 in a second.
    data.optInStatus = true;
    view.SetInfo(data);
    timeline.Stop();
    view.UpdateOptValue(false);
    ASSERT_TRUE(timeline.State());
    // A timeline that is not playing has no useful position, so the rewind begins at the fully
    // presented moment rather than at 0.
    EXPECT_FLOAT_EQ(timeline.State()->time, OptInOutView::FullyPresentedTime);
    Game().Seconds(0.5F);
    // The rewind covers 2 seconds of the clip in 1 second, so after half of that it stands near
    // 1.0. The tolerance of 0.15 allows for the length of a frame.
    EXPECT_NEAR(timeline.State()->time, 1.0F, 0.15F);
    Game().Seconds(0.7F);
    EXPECT_FALSE(timeline.IsPlaying());
    EXPECT_FLOAT_EQ(timeline.State()->time, 0);
    EXPECT_FALSE(view.IsKnobIn());
    EXPECT_EQ(view.OptLabelText(), "SIGN THE SQUAD UP");

    // Closed once the war started: out whatever the value; before, as the value stands.
    view.UpdateOptValue(true);
    Game().Seconds(0.6F);
    // The argument says whether the war has started. With `false` the closed sign-up repeats the
    // current value, here in; with `true` it says that the squad sits out, although the value has
    // not changed.
    view.EnableOutOfTimeRoot(false);
    EXPECT_EQ(view.OutOfTimeText(), "YOUR SQUAD IS IN");
    view.EnableOutOfTimeRoot(true);
    EXPECT_EQ(view.OutOfTimeText(), "YOUR SQUAD SITS THIS WAR OUT");
    Game().Screenshot("/tmp/squadwars_optin_closed.png");
    Destroy(preview->GetSceneObject());
}

/// A sign-up answered after the preview closed finds no switch to move and changes nothing.
TEST_F(SquadWars, ASignUpAnsweredAfterThePreviewClosedIsLeftAlone) {
    Boot(SquadsOpen);
    SeedSquads();
    ShiftEvents(3 * 3600);
    OpenWar();
    ASSERT_TRUE(Game().RunUntil([] { return IsPreviewShown(); }, 20));
    // Taken from the events that the client has listed, after the war was opened, and asserted
    // because the presentation below is given a reference to it.
    const liveevents::LiveEvent* event = liveevents::FindListedEvent(War);
    ASSERT_TRUE(event);
    auto data = std::make_shared<SquadWarsLiveEventData>();
    data->hasSquad = true;
    metagame::HeldCommunication communication;
    SquadWarsLiveEventProxyHandler proxy(communication);
    auto& windows = *FindObjectOfType<ui::WindowFactory>();
    auto& popups = *FindObjectOfType<ui::PopupFactory>();
    // A second preview, built by hand beside the one on the screen, so that its requests go to the
    // held communication. That way the test can decide that the answer comes after the dismissal.
    auto preview = std::make_unique<SquadWarsLiveEventPreviewPresentation>(
        windows.GetRootViewSpawner(), core::TagLogger({"test"}), *event, data, proxy, popups.GetViewSpawner(),
        Ref<ui::ScreenViewPresenter>(FindObjectOfType<ui::ScreenViewPresenter>()), popups, windows);
    preview->Show();
    ASSERT_TRUE(preview->Container());
    // Calls the handler of the tap directly and so needs no second switch on the screen to tap.
    // The request is then held, with the preview as the one waiting for the answer.
    preview->OnOptInOutClick(true);
    ASSERT_FALSE(communication.held.empty());
    preview->Dismiss();
    Game().Seconds(0.5F);
    // A success and not a refusal, because it is the success that would move the switch. By now
    // the view with the switch is gone, and the answer must not reach for it or bring a container
    // back.
    communication.held.back().answer(JsonValue::Object({{"code", "KVX-200"}}));
    Game().Seconds(0.5F);
    EXPECT_FALSE(preview->Container());
}

/// A player without a squad sees the way to one instead of the switch, until time runs out.
TEST_F(SquadWars, APlayerWithoutASquadIsShownTheWayToOne) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SquadWarsLiveEventUIResourceProvider> content = SquadWarsContent();
    ASSERT_TRUE(content);
    const auto preview =
        FindObjectOfType<ui::WindowFactory>()
            ->GetRootViewSpawner()
            .InstantiateView<SquadWarsLiveEventPreviewViewContainer>(content->GetSquadWarsLiveEventPreviewView());
    preview->GetSceneObject().SetActive(true);
    OptInOutView& view = *preview->GetOptInOutView();
    // Default data has no squad, which is what selects the way to a squad instead of the switch.
    view.SetInfo(SquadWarsLiveEventData{});
    Game().Seconds(0.2F);
    EXPECT_FALSE(preview->GetTransform().Find("Preview/Top/OptIn/OptRoot")->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(Game().ShowsText("JOIN A SQUAD"));
    EXPECT_TRUE(Game().ShowsText("JOIN A SQUAD TO FIGHT IN ITS WARS"));
    int asked = 0;
    view.GetASquadButtonClick.Subscribe([&] { ++asked; });
    Game().Tap("GetASquad/Button");
    EXPECT_EQ(asked, 1);
    Game().Screenshot("/tmp/squadwars_optin_nosquad.png");
    // Once the time has run out, joining a squad no longer helps for this war. The button
    // therefore goes and the closed text takes its place, even though `false` says that the war
    // itself has not started.
    view.EnableOutOfTimeRoot(false);
    EXPECT_FALSE(preview->GetTransform().Find("Preview/Top/OptIn/GetASquad")->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(view.IsOutOfTime());
    Destroy(preview->GetSceneObject());
}

/// The trophies and the outcome of a finished war, and the colours its entrance flashes.
TEST_F(SquadWars, TheWarFinishedViewsShowTheTrophiesAndTheOutcomesColours) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SquadWarsLiveEventUIResourceProvider> content = SquadWarsContent();
    ASSERT_TRUE(content && content->GetSquadWarsLiveEventWarFinishedView());
    struct Case {
        const char* name;
        bool hasData;
        bool hasResult;
        int delta;
        bool won;
        const char* trophies;
        bool winner;
    };
    // A gain is written with a plus sign and 0 without any. The last two rows differ on purpose:
    // data without a result is shown as a loss, whereas with no data at all the view still reads
    // as a win with 0 trophies.
    const Case cases[] = {
        {"a loss", true, true, -12, false, "-12", false}, {"a win", true, true, 30, true, "+30", true},
        {"no change", true, true, 0, true, "0", true},    {"no result", true, false, 0, false, "0", false},
        {"no data", false, false, 0, false, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto screen = FindObjectOfType<ui::WindowFactory>()
                                ->GetRootViewSpawner()
                                .InstantiateView<SquadWarsLiveEventWarFinishedViewContainer>(
                                    content->GetSquadWarsLiveEventWarFinishedView());
        screen->GetSceneObject().SetActive(true);
        SquadWarsLiveEventData data;
        if (c.hasResult)
            data.warResult = std::make_shared<SquadWarsLiveEventWarResultData>(
                SquadWarsLiveEventWarResultData{.wonWar = c.won, .trophiesDelta = c.delta});
        // The presenters take a pointer, and null stands for a war whose data could not be had.
        // They must then leave the views alone rather than fail.
        const SquadWarsLiveEventData* given = c.hasData ? &data : nullptr;
        const core::TagLogger logger({"test"});
        SquadWarsTrophiesStatusPresenter trophies(screen->GetWarFinishedTrophiesStatusView(), given, logger);
        SquadWarsBgRecolorPresenter background(screen->GetWarFinishedBgColorView(), given, logger);
        SquadWarsParticlesRecolorPresenter particles(screen->GetWarFinishedParticlesColorView(), given, logger);
        const WarFinishedTrophiesStatusView& status = *screen->GetWarFinishedTrophiesStatusView();
        EXPECT_EQ(status.TrophiesText(), c.trophies);
        EXPECT_EQ(status.Winner(), c.winner);
        EXPECT_EQ(status.StatusText(), c.winner ? "won" : "lost");
        const Image& bg = *Game().Find("Panel/Background")->GetComponent<Image>();
        const Image& container = *Game().Find("Status/Trophies")->GetComponent<Image>();
        const ParticleSystem& sparks = *Game().Find("Bursts/Sparks")->GetComponent<ParticleSystem>();
        if (c.hasData) {
            EXPECT_EQ(bg.GetColor(), Color::Black) << "black until the entrance colours it";
            EXPECT_EQ(sparks.startColor, c.won ? Color::Rgb(0x6cff8a) : Color::Rgb(0xff6c6c));
        }
        // The entrance: the background at 0.2 s, the trophies at 0.5 s, each over its own time.
        Game().Seconds(1.6F);
        // By 1.6 seconds both recolourings are over, so the final colours can be compared exactly
        // and not within a range.
        EXPECT_EQ(container.GetColor(), c.winner ? Color::Rgb(0x2e8c3d) : Color::Rgb(0x8c2929));
        if (c.hasData) EXPECT_EQ(bg.GetColor(), c.won ? Color::Rgb(0x1f5e2a) : Color::Rgb(0x5e1f1f));
        if (c.delta == 30) Game().Screenshot("/tmp/squadwars_finished_won.png");
        if (c.delta == -12) Game().Screenshot("/tmp/squadwars_finished_lost.png");
        Destroy(screen->GetSceneObject());
        Game().Seconds(0.1F);
    }
}

/// The collector shows the receipt's rewards one at a time and tells each collect, the last as the last.
TEST_F(SquadWars, TheCollectorShowsEachRewardInTurnAndTellsTheLast) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SquadWarsLiveEventUIResourceProvider> content = SquadWarsContent();
    ASSERT_TRUE(content);
    liveevents::LiveEvent event;
    event.id = "collect";
    // Builds the finished screen for one receipt, or for none. The presenter is returned with the
    // screen because the caller subscribes to its clicks and needs it alive for as long as it
    // taps.
    const auto make = [&](std::optional<economy::ClaimableReceipt> receipt) {
        const auto screen = FindObjectOfType<ui::WindowFactory>()
                                ->GetRootViewSpawner()
                                .InstantiateView<SquadWarsLiveEventWarFinishedViewContainer>(
                                    content->GetSquadWarsLiveEventWarFinishedView());
        screen->GetSceneObject().SetActive(true);
        SquadWarsLiveEventData data;
        data.warResult = std::make_shared<SquadWarsLiveEventWarResultData>(
            SquadWarsLiveEventWarResultData{.wonWar = true, .rewardsReceipt = std::move(receipt)});
        return std::make_pair(screen,
                              std::make_unique<SquadWarsTugOfWarRewardCollectorPresenter>(
                                  screen->GetTugOfWarRewardCollectorView(), event, data, core::TagLogger({"test"})));
    };

    // No receipt: nothing to collect.
    {
        auto [screen, presenter] = make(std::nullopt);
        EXPECT_FALSE(screen->GetTugOfWarRewardCollectorView()->GetSceneObject().ActiveSelf());
        Destroy(screen->GetSceneObject());
    }
    // A receipt of only what the collector cannot show (a mod the game does not know, a boost, a loot box) is still
    // one collect, which claims it.
    economy::ClaimableReceipt unshown;
    // The entries are left empty, without an id, so none of them can be looked up. One of each
    // kind shows that three such entries still become one collect and not three.
    unshown.mods.push_back({});
    unshown.temporaryBoosts.push_back({});
    unshown.lootBoxes.push_back({});
    {
        auto [screen, presenter] = make(unshown);
        TugOfWarRewardCollectorView& collector = *screen->GetTugOfWarRewardCollectorView();
        EXPECT_TRUE(collector.GetSceneObject().ActiveSelf());
        ASSERT_EQ(presenter->Rewards().size(), 1U);
        EXPECT_EQ(collector.CollectibleReward().RewardType, liveevents::RewardType::None);
        EXPECT_TRUE(collector.IsLastCollectibleReward());
        ASSERT_TRUE(Game().RunUntil([&] { return collector.IsCollectInteractable(); }, 3));
        EXPECT_EQ(collector.RewardNameText(), "Rewards");
        Destroy(screen->GetSceneObject());
    }

    // One reward: the last from the start; its tap is told once and starts no animation.
    economy::ClaimableReceipt one;
    one.tokens = 7;
    {
        auto [screen, presenter] = make(one);
        TugOfWarRewardCollectorView& collector = *screen->GetTugOfWarRewardCollectorView();
        EXPECT_TRUE(collector.IsLastCollectibleReward());
        EXPECT_FALSE(collector.IsCollectInteractable()) << "until the entrance brings it in";
        // Pairs of the reward's type and whether it was the last. The values are copied out in the
        // handler, so they stay valid after the collector has moved on.
        std::vector<std::pair<liveevents::RewardType, bool>> told;
        presenter->CollectButtonClicked().Subscribe(
            [&](const RewardViewInfo& reward, bool last) { told.emplace_back(reward.RewardType, last); });
        ASSERT_TRUE(Game().RunUntil([&] { return collector.IsCollectInteractable(); }, 3));
        EXPECT_EQ(collector.RewardNameText(), "7");
        Game().Tap("Collector/Collect");
        EXPECT_EQ(told, (std::vector<std::pair<liveevents::RewardType, bool>>{{liveevents::RewardType::Token, true}}));
        // The view leaves its button on after the last reward; closing the screen once the claim
        // is answered is left to whoever listens to the click.
        EXPECT_TRUE(collector.IsCollectInteractable()) << "the screen, not the view, closes at the last";
        Destroy(screen->GetSceneObject());
    }

    // Three rewards: three taps, each telling the reward on show.
    economy::ClaimableReceipt three;
    three.gems = 5;
    three.gold = 1200;
    three.tokens = 3;
    auto [screen, presenter] = make(three);
    TugOfWarRewardCollectorView& collector = *screen->GetTugOfWarRewardCollectorView();
    std::vector<std::pair<liveevents::RewardType, bool>> told;
    presenter->CollectButtonClicked().Subscribe(
        [&](const RewardViewInfo& reward, bool last) { told.emplace_back(reward.RewardType, last); });
    for (int tap = 0; tap < 3; ++tap) {
        // Each tap has to wait for the button, which is off while a reward flies out and the next
        // one comes in. A tap in between would be lost, and the list below would come up short.
        ASSERT_TRUE(Game().RunUntil([&] { return collector.IsCollectInteractable(); }, 4)) << tap;
        if (tap == 1) {
            Game().Seconds(1.1F);
            Game().Screenshot("/tmp/squadwars_collector.png");
        }
        Game().Tap("Collector/Collect");
    }
    using liveevents::RewardType;
    // The order is gems, tokens, gold, although the receipt above was filled with gold before
    // tokens. It is the presenter's order that counts, and only the third entry carries the mark
    // of the last.
    EXPECT_EQ(told, (std::vector<std::pair<RewardType, bool>>{
                        {RewardType::Gem, false}, {RewardType::Token, false}, {RewardType::Gold, true}}));
    // After the last tap the collector stays on the last reward instead of moving to an empty one.
    EXPECT_EQ(collector.RewardNameText(), "1,200");
    Destroy(screen->GetSceneObject());
}

/// The two squads' lists: the shorter grows to the longer's height so that the rows line up, and they scroll as one.
TEST_F(SquadWars, TheContributorsListsLineUpAndScrollAsOne) {
    Boot(SquadsOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<SquadWarsLiveEventUIResourceProvider> content = SquadWarsContent();
    ASSERT_TRUE(content);
    // Scores fall by 10 from 990 downwards, in the order of the positions. The first name carries
    // a colour code, which has to be turned into rich text, and a size tag, which must not work as
    // one.
    const auto contributors = [](int count) {
        std::vector<liveevents::ContributorEntry> entries;
        for (int i = 1; i <= count; ++i)
            entries.push_back({.position = i,
                               .patent = 3,
                               .name = i == 1 ? "[ff0000]Ace[-] <size=90>" : "Player " + std::to_string(i),
                               .countryCode = "FR",
                               .score = 1000 - i * 10});
        return entries;
    };
    liveevents::LiveEvent event;
    event.id = "sides";
    // The presenter is local and ends with this call. The checks that follow therefore show what
    // the view keeps doing on its own, the joined scrolling of the two lists included.
    const auto make = [&](SquadWarsLiveEventData& data) {
        const auto main = FindObjectOfType<ui::WindowFactory>()
                              ->GetRootViewSpawner()
                              .InstantiateView<SquadWarsLiveEventMainScreenViewContainer>(
                                  content->GetSquadWarsLiveEventMainScreenView());
        main->GetSceneObject().SetActive(true);
        SquadWarsContributorsPresenter presenter(main->GetContributorsView(), event, &data, core::TagLogger({"test"}));
        return main;
    };

    SquadWarsLiveEventData data;
    data.participantSquads.playerSquad.summary = {
        .id = "blue", .trophies = 1200, .emblem = "Emblem5", .name = "Blue Owls"};
    data.participantSquads.playerSquad.contribution.contributors = contributors(10);
    data.participantSquads.enemySquad.summary = {
        .id = "red", .trophies = 950, .emblem = "Emblem12", .name = "Red Foxes"};
    data.participantSquads.enemySquad.contribution.contributors = contributors(3);
    auto main = make(data);
    ContributorsView& sides = *main->GetContributorsView();
    EXPECT_EQ(sides.Rows(true), 10);
    EXPECT_EQ(sides.Rows(false), 3);
    Game().Seconds(0.2F);
    EXPECT_TRUE(Game().ShowsText("1,200"));
    EXPECT_TRUE(Game().ShowsText("Red Foxes"));
    EXPECT_TRUE(Game().ShowsText("Player 3"));
    // A contributor's name keeps its colour codes as rich text, and no other tag.
    const Ref<Transform> ace = sides.EntriesRoot(true).GetTransform().GetChild(0).Find("Name");
    ASSERT_TRUE(ace);
    // The bracketed colour code becomes a rich-text colour tag. The angle brackets typed by the
    // player are replaced by similar-looking characters, so that the size tag is drawn as text and
    // cannot change the row.
    EXPECT_EQ(ace->GetComponent<Label>()->Text(), "<color=#ff0000>Ace</color> \u2039size=90\u203a");
    // One box for each drawn character: the 11 of "Ace size=90" and the 2 replaced brackets make
    // 13. The colour tags add none, which shows that they were taken as markup.
    EXPECT_EQ(ace->GetComponent<Label>()->CharacterBoxes().size(), std::string("Ace size=90").size() + 2);
    Game().Screenshot("/tmp/squadwars_contributor_names.png");
    // The parent on the red side takes the height of the blue rows while its own rows stay as they
    // are, so three rows stand beside the first three of ten. The next line rules out that the two
    // lists were equally tall to begin with.
    EXPECT_FLOAT_EQ(sides.EntriesParent(false).Height(), sides.EntriesRoot(true).Height());
    EXPECT_GT(sides.EntriesRoot(true).Height(), sides.EntriesRoot(false).Height());
    EXPECT_TRUE(sides.EntriesParent(true).Fits(Axis::Vertical)) << "the longer list keeps fitting its rows";
    // Tried in both directions, because each list has to move the other without the two setting
    // each other off again: the second position must hold and not fall back to the first.
    sides.ScrollRect(true).SetNormalizedPosition({0, 0.25F});
    EXPECT_NEAR(sides.ScrollRect(false).NormalizedPosition().y, 0.25F, 0.001F);
    sides.ScrollRect(false).SetNormalizedPosition({0, 0.75F});
    EXPECT_NEAR(sides.ScrollRect(true).NormalizedPosition().y, 0.75F, 0.001F);
    Game().Screenshot("/tmp/squadwars_contributors.png");
    Destroy(main->GetSceneObject());

    // No enemy: the red side reads the no-opponent text, shows no trophies, and the blue list keeps its height.
    SquadWarsLiveEventData alone;
    alone.participantSquads.playerSquad = data.participantSquads.playerSquad;
    // A new screen for the same variable; the one before was destroyed just above, so its texts
    // cannot be found by the checks that follow.
    main = make(alone);
    ContributorsView& lone = *main->GetContributorsView();
    Game().Seconds(0.2F);
    EXPECT_EQ(lone.Rows(false), 0);
    EXPECT_TRUE(Game().ShowsText("No opponent yet"));
    const Transform& red = *main->GetTransform().Find("Main/Sides/Red/Head");
    EXPECT_FALSE(red.Find("Trophies/Row/Amount")->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(red.Find("Badge")->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(lone.EntriesParent(true).Fits(Axis::Vertical));
    Destroy(main->GetSceneObject());

    // A side without its list of contributors is empty.
    SquadWarsLiveEventData unlisted = data;
    // An absent list, in contrast to an empty one. The enemy squad itself is still there with its
    // name and trophies, and its side must simply have no rows.
    unlisted.participantSquads.enemySquad.contribution.contributors.reset();
    main = make(unlisted);
    EXPECT_EQ(main->GetContributorsView()->Rows(false), 0);
    Destroy(main->GetSceneObject());
}

/// The war's screens in French, Arabic and Chinese: every text of theirs has its own words in each.
TEST_F(SquadWars, TheWarsScreensSpeakFrenchArabicAndChinese) {
    Boot(SquadsOpen);
    SeedSquads();
    ShiftEvents(3 * 3600);
    const std::vector<std::string> keys = {
        "LiveEventSquadWarsTitle",   "LiveEventSquadWarsSquadOut",  "LiveEventSquadWarsSignIn",
        "ClanJoinRequired",          "LiveEventSquadWarsRewards",   "LiveEventSquadWarsTrophies",
        "LiveEventSquadWarsCollect", "LiveEventSquadShowdownTitle", "LiveEventSquadShowdownInfoHeadline"};
    std::vector<std::string> english;
    // Read before any switch of language, so that the loop below has the English texts to compare
    // with. A key without a translation would presumably come back in English and be caught by
    // that.
    for (const std::string& key : keys) english.push_back(localization::Localization::Get(key));
    const struct {
        std::string_view language;
        const char* shot;
        const char* title;
    } languages[] = {{localization::Localization::French, "/tmp/squadwars_preview_fr.png", "GUERRES D'ESCOUADES"},
                     {localization::Localization::Arabic, "/tmp/squadwars_preview_ar.png", nullptr},
                     {localization::Localization::ChineseSimplified, "/tmp/squadwars_preview_zh.png", "小队战争"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(std::string(language.language));
        localization::Localization::SetLanguage(language.language);
        Game().Seconds(0.2F);
        // Asks that each text differs from the English one. It does not say what the words should
        // be; the title is compared literally in the rows that give one, and the Arabic row gives
        // none.
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_NE(localization::Localization::Get(keys[i]), english[i]) << keys[i];
        OpenWar();
        ASSERT_TRUE(Game().RunUntil([] { return IsPreviewShown(); }, 20));
        Game().Seconds(1);
        if (language.title) EXPECT_TRUE(Game().ShowsText(language.title));
        Game().Screenshot(language.shot);
        // The screen is closed so that the next round builds it anew in its own language, with its
        // texts looked up again.
        FindObjectOfType<ui::ScreenViewPresenter>()->DismissCurrentScreenViewController();
        Game().Seconds(0.5F);
    }
    // The language belongs to the game and not to this test, so it is put back to English, on
    // which the literal texts of the other tests depend.
    localization::Localization::SetLanguage(localization::Localization::English);
}

/// Before a war a squad that has not signed up yet is asked to join it from the home card, also at a later launch,
/// when the game learns its squad from the server's profile.
TEST_F(SquadWars, TheHomeCardAsksASquadToJoinAComingWar) {
    Boot(SquadsOpen);
    UnlockSquadsOnTheServer();
    app::App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher().Fetch();
    SeedSquads();
    ShiftEvents(3 * 3600);
    Relaunch();
    // The new run was not there when the squad was created. The name can only have come with the
    // profile from the server, and the card needs it to tell a player with a squad from one
    // without.
    EXPECT_EQ(app::App::MetagamePlayerHolder().Player().clanName, "Blue Owls");
    Game().Seconds(1);
    GotoMenus(menus::MenusScreen::Home);
    auto card = [] { return FindObjectOfType<SquadWarsSlotView>(true); };
    ASSERT_TRUE(Game().RunUntil([&] { return card() && !card()->ShownText().empty(); }, 20));
    Game().Seconds(2);
    EXPECT_TRUE(Contains(card()->ShownText(), "Join the war")) << card()->ShownText();
    // The card leads to the war's preview, where the squad signs up.
    Game()
        .Find("Cards/Scroll")
        ->GetComponent<ScrollView>()
        ->CenterOn(*Game().Find("SquadWarsSlot")->GetComponent<RectTransform>(), true);
    Game().Seconds(1.5);
    Game().Wait("SquadWarsSlot/Info/Title");
    Game().Tap("SquadWarsSlot/Info/Title");
    ASSERT_TRUE(Game().RunUntil([] { return IsPreviewShown(); }, 20));
    Game().Seconds(1);
    // With the start three hours ahead the sign-up is still open, so the tap below reaches a
    // working switch. It completes the way from the home card to a signed-up squad.
    EXPECT_FALSE(OptIn().IsOutOfTime());
    Game().Tap("OptRoot/Switch/Knob");
    ASSERT_TRUE(Game().RunUntil([] { return OptIn().OptValue() && OptIn().IsToggleInteractable(); }, 10));
}

}  // namespace
}  // namespace karvex::clans
