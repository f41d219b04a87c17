/*
 * Plays the older arena through the game's own screens against a scripted test server, and checks
 * the widgets shown, the balances held on both sides, the requests sent and the events logged. The
 * usual path is fixed: boot, switch the newer hub off, put the server's player or run into the
 * wanted state, enter from the Home card, then wait for the battle row's Start button before
 * touching anything. Server state has to be set before the entry, since the window asks for it as
 * it opens. Two tests near the end of the main block skip that path and exercise the window or the
 * rank controller in an offline app. Waits that must succeed are fatal assertions, so a missing
 * screen ends the test before later lines dereference it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_value.h"
#include "framework/core/services/player_prefs.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/net/client/cache.h"
#include "framework/platform/orlenta_platform.h"
#include "framework/platform/platform_sdk.h"
#include "framework/platform/telemetry/instruments.h"
#include "framework/platform/telemetry/platform_telemetry.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/controls/tabs.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/views/download_util.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/level_data.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/windows/clan_screen.h"
#include "game/economy/currency/currency_config.h"
#include "game/economy/currency/currency_service.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/player_customization_item.h"
#include "game/gear/temporary_boost_data.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/profilehub/ranking/ranking_list.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/arenachallenge/legacy/arena_challenge_view.h"
#include "game/pvp/arenachallenge/legacy/round_board.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/legacy/arena_interactor.h"
#include "game/pvp/legacy/arena_tabs.h"
#include "game/pvp/legacy/arena_window.h"
#include "game/pvp/legacy/multiplayer_rank_items.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

// Enough for the arena with the region left at its default; tests that depend on squads being open
// or closed spell the region out instead.
constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

/// A clock that the test sets, validated or not.
struct SetClock : core::NaiveAppDateTime {
    // Read from the device once, at construction, and then still: time passes only when a test
    // moves this field, so periods can be checked exactly.
    DateTime now = core::DeviceUtcNow();
    bool validated = true;

    // Registers this very object, so later writes to its two fields are what the trusted clock's
    // readers get. It has to stay in scope for as long as the test lets the game read the clock.
    SetClock() { core::TrustedClock::Set(this); }
    DateTime UtcNow() const override { return now; }
    bool Validated() const override { return validated; }
};

// The tier comes from integer division, so it can be told from the rank alone: ranks 1 to 9 give
// tier 0, and rank 43 gives tier 4. The ranking test at the end of this block counts on that.
leaderboards::RankedPlayer Ranked(int rank, int score = 100) {
    leaderboards::RankedPlayer player;
    player.rank = rank;
    player.score = score;
    player.name = "P" + std::to_string(rank);
    player.rankingTier = rank / 10;
    return player;
}

// Both ends are included: 41 to 45 gives five players. A start above the end gives an empty list.
std::vector<leaderboards::RankedPlayer> Ranks(int from, int to) {
    std::vector<leaderboards::RankedPlayer> players;
    for (int rank = from; rank <= to; ++rank) players.push_back(Ranked(rank));
    return players;
}

/// What the player holds of a weekly prize: gems, PvP coins, and how many of its rifle.
struct Balances {
    int gems = 0;
    int tokens = 0;
    int rifles = 0;
    // One comparison covers gems, tokens and rifles together, so a test can't check two of them
    // and overlook the third.
    bool operator==(const Balances&) const = default;
    // GoogleTest prints values through this operator, so a failed comparison names the amounts
    // instead of dumping bytes.
    friend std::ostream& operator<<(std::ostream& out, const Balances& held) {
        return out << held.gems << " gems, " << held.tokens << " tokens, " << held.rifles << " rifles";
    }
};

// Shared steps for reaching the older arena. The helpers are meant to be called after the boot,
// and the hub has to be off before the Home card is opened, or the card leads elsewhere.
class OlderArena : public GameTest {
protected:
    // Looked up afresh on each call rather than kept, so a test can go on using it after a
    // relaunch.
    static IPvpConfigService& Config() { return App::ServicesProvider().GetPvpInfoService().GetPvpConfigService(); }

    /// The server switches the newer hub off, and the game hears it.
    void SwitchTheHubOff() {
        // The edit starts from the content's own configuration and is stored as the backend's
        // override, so only the one switch differs from what the server would otherwise answer.
        Game().Server().WithWorld([](backend::World& world) {
            JsonValue config = world.Content("backend/pvp_config.json");
            // The nested object is taken out, changed and set back whole, which keeps its other
            // keys as the content has them.
            JsonValue revamp = config["pvpRevamp"];
            revamp.Set("enabled", false);
            config.Set("pvpRevamp", revamp);
            world.backendConfig.Set("PvpConfig", config);
        });
        // Fetching is not part of the interface the game uses, hence the cast. As a reference cast
        // it throws if another implementation is installed.
        dynamic_cast<PvpConfigService&>(Config()).Fetch();
        // Being fetched is not enough here, as an earlier answer may already have set it; the
        // switched-off state is what shows that the new answer has arrived. A fatal failure leaves
        // this helper only, not the test that called it.
        ASSERT_TRUE(Game().RunUntil([] { return Config().IsFetched() && !Config().Enabled(); }, 10));
    }

    /// Unless `squadSuggestionDue`, the player was asked to join a squad a moment ago, so that entry goes straight on.
    void OpenFromTheHomeCard(bool squadSuggestionDue = false) {
        // Starts the weekly period anew, so the suggestion is not due and no popup covers the
        // arena. Tests about the suggestion pass true and set the stored period themselves.
        if (!squadSuggestionDue) ArenaPopupPresenter::JoinClanPeriod().UpdatePeriodExpiration();
        GotoMenus(menus::MenusScreen::Home);
        Game().Seconds(2);
        // The long drag brings the row of cards to one end first, so the centring below starts
        // from the same place on each entry, including a second one within a test.
        Game().Drag("Cards/Scroll", Vector2(3000, 0));
        Game().Seconds(1.5);
        Game()
            .Find("Cards/Scroll")
            ->GetComponent<ScrollView>()
            ->CenterOn(*Game().Find("PvPSlot")->GetComponent<RectTransform>(), true);
        // The row is given time to settle, since a tap on a card still moving could land beside
        // it.
        Game().Seconds(1.5);
        Game().Wait("PvPSlot", 30);
        Game().Tap("PvPSlot");
    }

    /// The run as the stand-in keeps it, changed by the caller.
    void ChangeRun(const std::function<void(JsonValue&)>& change) {
        // The backend is addressed by the user id, which is a different field from the player id
        // that the missing-player test reads.
        const std::string user = App::PvpManager().Player().userId;
        // The handler is called as the player first, so the change is laid over the progress as
        // that call leaves it rather than over a player who never asked.
        Game().Server().ActAs(user, "metagame.arenaChallengeHandler.getPlayerProgress");
        Game().Server().WithWorld([&](backend::World& world) {
            // Players are matched by the user id in their info, not by the map's key. If none
            // matches, the change is not run and nothing reports it.
            for (auto& [id, player] : world.players) {
                // The stored value is handed over by reference, so what the caller sets is what
                // the server answers from then on.
                if (player.info.userId == user) change(player.features["arenaChallenge"]);
            }
        });
    }
};

// Walks the opening tab, the ranking and the challenge in a single entry. The order matters: the
// telemetry and download checks need the content loaded by the entry, and the board checks need
// the challenge tab open.
TEST_F(OlderArena, TheHomeCardOpensTheOlderArenaWhileTheServerSwitchesTheHubOff) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
    Game().Seconds(3);
    Game().Screenshot("/tmp/older_arena_league.png");
    // The arena's content download is laid over the battle row, and put away once the content is on the device.
    const Ref<Transform> download =
        Game().Find("MultiplayerArenaWindow")->GetTransform().Find("Body/Battle/Spacer/Download");
    // The overlay has to exist and yet be inactive. Checking only that it is hidden would also
    // pass if it had never been built.
    ASSERT_TRUE(download);
    ASSERT_TRUE(download->GetSceneObject().GetComponent<bundles::BundleDownloadUtilView>());
    EXPECT_FALSE(download->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(App::PvpManager().IsCached());
    // Its download is measured in the platform's telemetry under the feature "pvp".
    const auto measuresPvp = [](const std::shared_ptr<platform::IInstrumentBase>& instrument) {
        // The list holds instruments of several kinds; the pointer cast gives null for one without
        // a name, which is then passed over instead of failing the search.
        const auto* named = dynamic_cast<const platform::InstrumentBase*>(instrument.get());
        if (!named || named->Name() != "karvex.client.feature_bundle_loading_time") return false;
        const std::shared_ptr<platform::IMetric> metric = instrument->GetOpenTelemetryMetric();
        // Reaching this line means the name matched, so a wrong metric type or a histogram without
        // a recorded point throws and fails the test.
        const auto& point = dynamic_cast<const platform::Histogram&>(*metric->MetricType()).DataPoints.at(0);
        return std::ranges::any_of(point.Attributes, [](const platform::Attribute& tag) {
            return tag.Key == "feature" && tag.Value.StringValue == "pvp";
        });
    };
    EXPECT_TRUE(std::ranges::any_of(
        dynamic_cast<platform::IPlatformMetricsInternal&>(platform::PlatformSDK::Instance().Telemetry().Metrics())
            .GetInstrumentList(),
        measuresPvp));
    // A registered player opens on his league.
    EXPECT_TRUE(Game().ShowsText("Steel"));
    EXPECT_TRUE(Game().ShowsText("Division V"));
    const auto tab = [&](const char* name) { return Game().Find(name)->GetComponent<ui::UITab>(); };
    // The chosen tab is the one that can't be pressed, so this flag tells which tab is open. The
    // same pair is checked the other way round after the switch to the ranking.
    EXPECT_FALSE(tab("Tabs/Leagues")->Interactable());
    EXPECT_TRUE(tab("Tabs/Ranking")->Interactable());

    Game().Tap("Tabs/Ranking");
    Game().Seconds(2);
    Game().Screenshot("/tmp/older_arena_ranking.png");
    EXPECT_TRUE(Game().ShowsText("The week's competition ends in"));
    // The prize tiers, with the unranked player's own row pinned under them; pulled down, the list is asked again.
    EXPECT_TRUE(Game().ShowsText("#4 – 10"));
    EXPECT_FALSE(Game().ShowsText("5000")) << "the first tier's diamonds are grouped as its tokens are: 5,000";
    const Ref<ArenaGlobalRankingPresenter> global =
        Game().Find("MultiplayerArenaWindow")->GetComponent<ArenaGlobalRankingPresenter>();
    // The same list object is held across the refresh below, so its filled state can be watched
    // going from true to false and back.
    const Ref<profilehub::RankingView> list = global->RankingView();
    ASSERT_TRUE(list->AnchoredItem());
    EXPECT_TRUE(list->AnchoredItem()->ActiveSelf());
    // Calls the handler of the pull directly instead of dragging. The unfilled state right after
    // it shows that the old rows were dropped and a new answer is awaited.
    list->OnDragUpdateList();
    EXPECT_FALSE(list->IsFilled());
    ASSERT_TRUE(Game().RunUntil([&] { return list->IsFilled(); }, 10));
    Game().ExpectText("#4 – 10");
    EXPECT_FALSE(tab("Tabs/Ranking")->Interactable());
    EXPECT_TRUE(tab("Tabs/Leagues")->Interactable());

    Game().Tap("Tabs/Challenge");
    Game().Seconds(2);
    Game().Screenshot("/tmp/older_arena_challenge.png");
    EXPECT_TRUE(Game().ShowsText("Start challenge"));
    EXPECT_TRUE(Game().ShowsText("Free entry"));
    // The selection's line lies along the bottom of the chosen tab, not up under the top bar.
    const Rect chosen = Game().Find("Tabs/Challenge")->GetComponent<RectTransform>()->ScreenRect();
    const Rect line = Game().Find("Body/Line")->GetComponent<RectTransform>()->ScreenRect();
    // The sides must match within one unit of the screen, while the bottom is allowed four, as the
    // line has a thickness of its own.
    EXPECT_NEAR(line.Left(), chosen.Left(), 1);
    EXPECT_NEAR(line.Right(), chosen.Right(), 1);
    EXPECT_NEAR(line.Bottom(), chosen.Bottom(), 4);
    // The arena's content is on the device: the run can start.
    const Ref<ArenaChallengeMissionInfo> mission =
        Game().Find("MultiplayerArenaWindow")->GetComponentInChildren<ArenaChallengeMissionInfo>();
    ASSERT_TRUE(mission);
    EXPECT_TRUE(mission->ButtonStartEnabled());

    // The final round's tag stays at the board's end until round 49 comes under it, then travels with it, and goes
    // home once the board is back at the first rounds.
    const auto right = [&](const char* name) {
        // Right edges in screen space, so the header and a round inside the scrolled content can
        // be compared although their parents differ.
        return Game().Find(name)->GetComponent<RectTransform>()->ScreenRect().Right();
    };
    // Taken before any scrolling; it is the reference for both the journey out and the return.
    const float home = right("Board/Header");
    // Round 49 starts beyond the header's edge. Without this the later check that it has come
    // under the tag would prove nothing.
    EXPECT_GT(right("Board/Rounds/Content/Round49"), home);
    Game().Tap("Counters/Final");
    Game().Seconds(2);
    Game().Screenshot("/tmp/older_arena_challenge_final.png");
    EXPECT_LT(right("Board/Rounds/Content/Round49"), home);
    // By now the header has left its first place and shares the round's right edge, which shows
    // that it travels with the round instead of staying fixed.
    EXPECT_NEAR(right("Board/Header"), right("Board/Rounds/Content/Round49"), 1);
    // This counter takes the board back towards the first rounds, so the header has to come loose
    // from round 49 and return to the edge noted above.
    Game().Tap("Counters/Bonus");
    Game().Seconds(2);
    EXPECT_NEAR(right("Board/Header"), home, 1);
}

// The rifle is picked by what the rows show, not by a fixed tier, so the test holds when the prize
// table changes as long as one tier offers a rifle with details.
TEST_F(OlderArena, APrizeTiersRifleOpensInTheArsenalAmongTheArenasPrizeRifles) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
    Game().Seconds(2);
    Game().Tap("Tabs/Ranking");
    const Ref<ArenaGlobalRankingPresenter> global =
        Game().Find("MultiplayerArenaWindow")->GetComponent<ArenaGlobalRankingPresenter>();
    // The rows searched below are made from the answer, so the search has to wait until the list
    // is filled.
    ASSERT_TRUE(Game().RunUntil([&] { return global->RankingView()->IsFilled(); }, 10));
    Game().Seconds(1);
    // The first tier whose rifle offers its details.
    Ref<MultiplayerRewardListItem> tier;
    for (const Ref<MultiplayerRewardListItem>& row :
         Game().Find("MultiplayerArenaWindow")->GetComponentsInChildren<MultiplayerRewardListItem>()) {
        const Ref<Transform> info = row->GetTransform().Find("Weapon/TapForInfo");
        // A row may carry the hint object and keep it hidden, so its presence alone is not enough;
        // it has to be active together with its parents.
        if (info && info->GetSceneObject().ActiveInHierarchy()) {
            tier = row;
            break;
        }
    }
    ASSERT_TRUE(tier);
    // Taps find their target by path, and the rows are alike. A name of its own makes the path
    // lead to this row and no other.
    tier->GetSceneObject().SetName("TierWithRifle");
    Game().Tap("TierWithRifle/Weapon");
    ASSERT_TRUE(Game().RunUntil([] { return App::CurrentScreenName() == "Arsenal"; }, 10));
    ui::ScreenViewPresenter* presenter = FindObjectOfType<ui::ScreenViewPresenter>().Get();
    ASSERT_TRUE(presenter);
    const Ref<weapons::Arsenal> arsenal = presenter->WindowFactory().Get<weapons::Arsenal>();
    ASSERT_TRUE(arsenal->SelectedWeapon());
    // The repository's own list is the yardstick: the arsenal has to show as many weapons as there
    // are prize rifles, and the selected one must be among them.
    const auto prizes = App::PvpManager().RewardRepository().AllWeapons();
    EXPECT_EQ(arsenal->WeaponShowList().size(), prizes.size());
    EXPECT_NE(std::ranges::find(prizes, arsenal->SelectedWeapon()), prizes.end());
    // This picture is taken only when the environment names a folder for it, so an ordinary run
    // does without it.
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/older_arena_prize_rifle.png");
}

// The first boot fetches the switched-off configuration and so leaves a copy on the device. The
// refusal is scripted before the relaunch, so no later answer can be what makes the checks pass.
TEST_F(OlderArena, TheLastConfigurationFetchedHoldsFromTheNextLaunchBeforeTheServerAnswers) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    // The server does not answer again: the device's copy decides from the start.
    Game().Server().Script("metagame.pvpRevampHandler.getConfig", backend::Reply::Refuse("KVX-500"));
    Relaunch();
    // Fetched here means that a configuration is at hand, even one read from the device; the
    // server refuses throughout this second launch.
    EXPECT_TRUE(Config().IsFetched());
    EXPECT_FALSE(Config().Enabled());
    // The decision from the device's copy has to carry the whole entry too, not just the flags.
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
}

// Follows the PvP screen through its three states: no configuration, the hub once the answer
// comes, and Home again. The coins in the top bar are checked in each, since the loading window
// already counts as a PvP screen.
TEST_F(OlderArena, BeforeTheFirstConfigurationThePvpScreenWaitsOnAnEmptyLoadingWindowUntilTheHubReplacesIt) {
    // A 4:3 screen, where the top bar has room for one coin: the PvP screens show the PvP coins in it.
    Boot(ArenaOpen, {.width = 1024, .height = 768});
    const auto showsPvpCoins = [] {
        // Counting, rather than searching, also catches the coin being listed twice.
        return std::ranges::count(App::ServicesProvider().GetCurrencyService().RelevantCurrencies(),
                                  economy::CurrenciesConstants::PvpCurrencyCoinName) == 1;
    };
    EXPECT_FALSE(showsPvpCoins());
    // As on a first launch that has not heard the server yet: no copy on the device, and no answer.
    Game().Server().Script("metagame.pvpRevampHandler.getConfig", backend::Reply::Refuse("KVX-500"));
    // Opened under the service's own id, so this is the copy that the previous test relies on. It
    // is emptied before the relaunch, because the new launch reads it at its start.
    net::Cache cache(PvpConfigService::CacheId);
    cache.Load();
    cache.Clear();
    Relaunch();
    // With the copy gone and the server refusing, neither source has a configuration; this
    // precondition keeps the test from passing on a leftover one.
    ASSERT_FALSE(Config().IsFetched());
    OpenFromTheHomeCard();
    Game().ExpectShown("EmptyLoadingWindow", 10);
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_proxy_loading.png");
    // Asks the presenter afresh each time, as the controller on screen is expected to be another
    // one after the hub takes over.
    const auto current = [] { return FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController(); };
    EXPECT_EQ(current()->Type(), menus::MenusScreen::PvpArena);
    // The hub's view may be absent or present but inactive; either counts as not shown.
    EXPECT_FALSE(Game().Find("PvpView") && Game().Find("PvpView")->ActiveInHierarchy());
    EXPECT_TRUE(showsPvpCoins());

    // The answer comes: the hub takes the proxy's place, and its window goes.
    Game().Server().ClearScripts();
    // Lifting the refusal alone sends nothing. The fetch is started by hand, and the waiting
    // screen has to react to its result without being opened again.
    dynamic_cast<PvpConfigService&>(Config()).Fetch();
    Game().ExpectShown("PvpArenaStatusView/Status/LeagueBar", 30);
    Game().ExpectGone("EmptyLoadingWindow", 10);
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_proxy_hub.png");
    // The type is the same as while loading, so for the menus the replacement happens inside one
    // screen and not as a move to another.
    EXPECT_EQ(current()->Type(), menus::MenusScreen::PvpArena);
    EXPECT_TRUE(showsPvpCoins());
    GotoMenus(menus::MenusScreen::Home);
    EXPECT_FALSE(showsPvpCoins()) << "the gold is back outside PvP";
}

TEST_F(OlderArena, TheSquadsRankOnThePlayersListUnderTheSquadPrizeTiersAndTheJoinButtonStaysForEveryPlayer) {
    // Region 1 opens the squads, as the suggestion tests below assert, and the population gives
    // the rankings other players to list.
    Boot({.region = 1, .primaryMissions = 5, .specOpsMissions = 3}, {.population = 40});
    SwitchTheHubOff();
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
    Game().Seconds(2);
    Game().ExpectShown("MultiplayerArenaWindow/Body/Battle/JoinClan");
    const auto rect = [&](const char* name) { return Game().Find(name)->GetComponent<RectTransform>()->ScreenRect(); };
    // Both buttons have to fit: if the join button pushed Start out, its right edge would pass
    // that of the row.
    EXPECT_LE(rect("Body/Battle/Start").Right(), rect("MultiplayerArenaWindow/Body/Battle").Right())
        << "the battle row holds the join button and Start side by side";
    // The squads rank on the same list, under the squad prize tiers; a player without a squad is asked to join one.
    Game().Tap("Tabs/ClanRanking");
    const Ref<ArenaClansRankingPresenter> squads =
        Game().Find("MultiplayerArenaWindow")->GetComponent<ArenaClansRankingPresenter>();
    ASSERT_TRUE(Game().RunUntil([&] { return squads->RankingView()->IsFilled(); }, 10));
    Game().Seconds(1);
    Game().Screenshot("/tmp/older_arena_squads.png");
    // One row for each squad prize tier and no more: the squads are shown under the tiers and do
    // not add rows of their own to this count.
    EXPECT_EQ(squads->RankingView()->ListItems().size(), App::PvpManager().RewardRepository().ClanRewards().size());
    EXPECT_TRUE(Game().ShowsText("The week's competition ends in"));
    Game().ExpectShown("MultiplayerArenaWindow/Body/Content/ClanRanking/JoinSquad");
    Game().Screenshot("/tmp/older_arena_squads_join.png");
    // Its button opens the squads' search over the arena.
    Game().Tap("ClanRanking/JoinSquad/Find");
    ASSERT_TRUE(Game().RunUntil([] { return App::CurrentScreenName() == "ClanScreen"; }, 10));
    const auto* screen = dynamic_cast<clans::ClanScreenViewController*>(
        FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController().get());
    ASSERT_TRUE(screen);
    // The tab is told by its type before its window is looked at, as the screen can be up while
    // the tab's content is still missing.
    const clans::ClanTabsWindow::ClanTabInfo* tab = screen->TabsWindow()->ActiveTabInfo();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->tabType, clans::ClanTabs::FindSquad);
    ASSERT_TRUE(tab->TabWindow());
    Game().Seconds(1);
    EXPECT_TRUE(tab->TabWindow()->GetSceneObject().ActiveInHierarchy());
    Game().Screenshot("/tmp/older_arena_find_squad.png");
    // A squad founded meanwhile, the arena is where it was; its join button is the window's own, shown to members too.
    auto created = std::make_shared<bool>(false);
    // The answer comes later through the callback, which holds the flag by shared ownership. The
    // flag therefore outlives the test body if a failed wait ends it early.
    App::ClansInteractor().CreateClan(
        "Night Owls", "FR", clans::ClanEmblem::Emblem5, clans::ClanColor::Blue, "Owls", true, true,
        [created](clans::ClanActionMessages message, std::shared_ptr<clans::ClanInfoFull>) {
            *created = message == clans::ClanActionMessages::Success;
        });
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    // Leaving the squads' screen by the back key has to uncover the arena window again, not Home.
    Game().PressKey(Key::Escape);
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 10);
    Game().Seconds(1);
    Game().ExpectShown("MultiplayerArenaWindow/Body/Battle/JoinClan");
    Game().Screenshot("/tmp/older_arena_member.png");
    // The squad's empty row carries its emblem and flag.
    const PvpRankData row =
        Game().Find("MultiplayerArenaWindow")->GetComponent<MultiplayerArenaInteractor>()->CreateEmptyClanData();
    // The name and flag code are the ones given at the founding above, so the row is shown to be
    // built from the squad and not from defaults.
    EXPECT_EQ(row.Name(), "Night Owls");
    EXPECT_EQ(row.Emblem(), clans::ClanEmblem::Emblem5);
    ASSERT_TRUE(row.CountryFlag());
    EXPECT_EQ(row.CountryFlag()->Code(), "FR");
    // No prize tier belongs to an empty row; minus one says so, as zero would mean the first tier.
    EXPECT_EQ(row.RewardIndex(), -1);
    // The window's own join button runs the action its screen gave it: the squads' search.
    Game().Tap("MultiplayerArenaWindow/Body/Battle/JoinClan");
    ASSERT_TRUE(Game().RunUntil([] { return App::CurrentScreenName() == "ClanScreen"; }, 10));
}

// The player needs a rank below at least one prize tier, otherwise there is no next prize to count
// towards. The other players come from the population given to the boot.
TEST_F(OlderArena, TheGlobalRankingTellsHowManyPointsThePlayerLacksForTheNextPrize) {
    Boot({.region = 1, .primaryMissions = 5, .specOpsMissions = 3}, {.population = 40});
    SwitchTheHubOff();
    // A few trophies rank the player low in the week's competition, under the tier of places 4 to 10.
    Game().Server().WithWorld([](backend::World& world) {
        // Only this player's trophies are set, and before the entry, so the first answer of the
        // ranking already counts them.
        for (auto& [id, player] : world.players) {
            if (player.info.userId == App::PvpManager().Player().userId) player.features["pvp"].Set("trophies", 12);
        }
    });
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
    Game().Seconds(2);
    Game().Tap("Tabs/Ranking");
    const Ref<profilehub::RankingView> list =
        Game().Find("MultiplayerArenaWindow")->GetComponent<ArenaGlobalRankingPresenter>()->RankingView();
    // The hints are part of the rows, so reading them before the list is filled would find none
    // and look like a failure of the text.
    ASSERT_TRUE(Game().RunUntil([&] { return list->IsFilled(); }, 10));
    Game().Seconds(1);
    // The tier above the player's tells the points the server counts for him, and only that one.
    std::vector<std::string> told;
    // Walks all tiers and gathers each visible hint, so a hint wrongly shown on a second tier is
    // caught by the count after the loop.
    for (const Ref<profilehub::RankingRewardListItem>& prize : list->ListItems()) {
        const Transform* next = prize->GetTransform().FindDescendant("Next");
        // A tier may have no hint object or an inactive one; both mean that it tells nothing.
        if (!next || !next->GetSceneObject().ActiveSelf()) continue;
        // In the look that shows: beside the tier's rifle, or centred in a tier without one.
        const Ref<Transform> beside = next->Find("Beside");
        const Ref<Transform> look = beside->GetSceneObject().ActiveSelf() ? beside : next->Find("Centred");
        told.push_back(look->Find("Label")->GetSceneObject().GetComponent<Label>()->Text());
        // Brings the telling tier into view for the picture below; the text has been read already
        // and does not depend on it.
        list->GetScrollView()->CenterOn(*prize->GetComponent<RectTransform>(), true);
    }
    Game().Seconds(1);
    Game().Screenshot("/tmp/older_arena_points_to_next.png");
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told[0].find("points to the next prize"), std::string::npos) << told[0];
    // The number stands between markup tags in the label, so this looks for a zero count as such;
    // a number like 10 or 200 does not match, as its zero does not follow the bracket.
    EXPECT_EQ(told[0].find("]0[-]"), std::string::npos) << told[0];
}

// Goes through four entries: never asked, asked just now, period run out, and member of a squad.
// Between them only the stored period or the membership changes, so each result can be laid to
// that one change.
TEST_F(OlderArena, ASquadlessPlayerIsAskedToFindASquadOnEntryAtMostOnceAWeekOverHisOpeningTab) {
    Boot({.region = 1, .primaryMissions = 5, .specOpsMissions = 3});
    ASSERT_TRUE(App::ClansInteractor().ClansEnabled());
    SwitchTheHubOff();
    // With the key gone no period is running, which is the state of a player who was never asked.
    Preferences::DeleteKey(ArenaPopupPresenter::JoinClanPeriodKey);
    OpenFromTheHomeCard(true);
    Game().Wait("ButtonDialogPopup/Buttons/Cancel", 30);
    Game().Seconds(1);
    Game().Screenshot("/tmp/older_arena_join_squad.png");
    Game().ExpectText("Join a squad");
    Game().ExpectText("Squads win their own prizes in the arena's weekly competition, for each of their members.");
    // The default tab opens behind it, which stays until answered.
    const auto asked = [this] {
        // The popup object may remain in the scene after it closes, so it counts as open only
        // while it is active.
        const Ref<SceneObject> popup = Game().Find("ButtonDialogPopup");
        return popup && popup->ActiveInHierarchy();
    };
    // The tab's text has to appear while the question is still unanswered; the check after it
    // makes sure that opening the tab did not close the popup.
    Game().WaitForText("Division V", 10);
    Game().Seconds(1);
    EXPECT_TRUE(asked());
    Game().Tap("ButtonDialogPopup/Buttons/Cancel");
    Game().Seconds(1);
    EXPECT_FALSE(asked());
    // Asked now, he is left alone for a week.
    const core::PlayerPrefsPeriodTracker period = ArenaPopupPresenter::JoinClanPeriod();
    // Seven days are 168 hours. The tolerance of a tenth of an hour, six minutes, covers the time
    // between the question and this reading.
    EXPECT_NEAR((period.PeriodExpireTime() - core::TrustedClock::UtcNow()).TotalHours(), 7 * 24, 0.1);

    // Within the week the next entry goes straight to the tab.
    OpenFromTheHomeCard(true);
    // The tab's text is the sign that the entry is finished. Checking for the popup's absence
    // earlier could pass merely because nothing had opened yet.
    Game().WaitForText("Division V", 30);
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("ButtonDialogPopup") && Game().Find("ButtonDialogPopup")->ActiveInHierarchy());

    // A week later it asks again, and its answer opens the squads' search.
    Preferences::SetString(ArenaPopupPresenter::JoinClanPeriodKey,
                           core::KarvexUtils::Serialize(core::TrustedClock::UtcNow().AddMinutes(-1)));
    // The stored expiry is now one minute in the past, so the week is over without moving the
    // clock, which the rest of the game goes on using.
    OpenFromTheHomeCard(true);
    Game().Wait("ButtonDialogPopup/Buttons/Cancel", 30);
    Game().Tap("ButtonDialogPopup/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([] { return App::CurrentScreenName() == "ClanScreen"; }, 10));
    const auto* screen = dynamic_cast<clans::ClanScreenViewController*>(
        FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController().get());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->TabsWindow()->ActiveTabInfo()->tabType, clans::ClanTabs::FindSquad);
    Game().Seconds(2);
    // Checked again after a pause: the arena's own tab, opening late, must not pull the player
    // back from the search.
    EXPECT_EQ(App::CurrentScreenName(), "ClanScreen");

    // A member of a squad is never asked, whenever he was last asked.
    auto created = std::make_shared<bool>(false);
    App::ClansInteractor().CreateClan(
        "Night Owls", "FR", clans::ClanEmblem::Emblem5, clans::ClanColor::Blue, "Owls", true, true,
        [created](clans::ClanActionMessages message, std::shared_ptr<clans::ClanInfoFull>) {
            *created = message == clans::ClanActionMessages::Success;
        });
    // The membership has to be in place before the next entry, as that is what the entry is
    // expected to look at.
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    Preferences::DeleteKey(ArenaPopupPresenter::JoinClanPeriodKey);
    OpenFromTheHomeCard(true);
    Game().WaitForText("Division V", 30);
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("ButtonDialogPopup") && Game().Find("ButtonDialogPopup")->ActiveInHierarchy());
    // The period was never started by that entry. This shows that the player was not asked because
    // of his squad, and not because a week was still running.
    EXPECT_TRUE(ArenaPopupPresenter::JoinClanPeriod().CheckPeriodExpired());
}

TEST_F(OlderArena, ASquadlessPlayerIsAskedToFindASquadThoughSquadsAreNotYetOpenToHim) {
    // Region 0 leaves the squads closed, which the next line asserts; apart from that the player
    // matches the one in the test before.
    Boot({.region = 0, .primaryMissions = 5, .specOpsMissions = 3});
    ASSERT_FALSE(App::ClansInteractor().ClansEnabled());
    SwitchTheHubOff();
    Preferences::DeleteKey(ArenaPopupPresenter::JoinClanPeriodKey);
    OpenFromTheHomeCard(true);
    Game().Wait("ButtonDialogPopup/Buttons/Cancel", 30);
    Game().ExpectText("Join a squad");
    Game().Tap("ButtonDialogPopup/Buttons/Cancel");
    Game().WaitForText("Division V", 10);
    // Declining counts as having been asked: the period runs even though the squads can't be
    // joined yet.
    EXPECT_FALSE(ArenaPopupPresenter::JoinClanPeriod().CheckPeriodExpired());
}

// Covers the order of the two popups as much as the grant: prize first, suggestion after it, and
// the tab already open behind both.
TEST_F(OlderArena, AWaitingPrizeShowsInTheWeeklyPrizePopupAndIsGrantedOnItsCollectBeforeTheSquadSuggestionComes) {
    Boot({.region = 1, .primaryMissions = 5, .specOpsMissions = 3});
    SwitchTheHubOff();
    // A week has closed since the player last asked, with the weekly competition open and the player ranked.
    Game().Server().WithWorld([](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != App::PvpManager().Player().userId) continue;
            JsonValue& state = player.features["pvp"];
            // What the player has collected before is kept and only added to; a missing or
            // differently typed entry starts as an empty array.
            JsonValue collected = state["collected"].IsArray() ? state["collected"] : JsonValue::Array();
            collected.Append("feature-weekly");
            state.Set("collected", collected);
            // A prize week of zero lies behind the current one, so the server finds a closed week
            // for which no prize was asked.
            state.Set("prizeWeek", 0);
            state.Set("trophies", 650);
        }
    });
    Preferences::DeleteKey(ArenaPopupPresenter::JoinClanPeriodKey);
    // Noted before the entry, so a grant made too early, on showing the popup, would be seen in
    // the comparisons below.
    const int gems = App::User().HardCurrency();
    const int tokens = App::User().PVPCurrency();
    OpenFromTheHomeCard(true);
    Game().Wait("PvpRewardPopup/Buttons/Collect", 30);
    // Held by reference from here on, because the manager lets go of it at the collect while the
    // figures are still needed for the sums afterwards.
    const Ref<profilehub::RankingReward> prize = App::PvpManager().CurrentReward();
    ASSERT_TRUE(prize);
    Game().Seconds(1);
    Game().Screenshot("/tmp/older_arena_prize.png");
    // The prize itself: its place, its figures, the rifle when it has one.
    EXPECT_TRUE(Game().ShowsText("Weekly prize"));
    EXPECT_TRUE(Game().ShowsText("Position " + std::to_string(prize->Position)));
    // Whether this place has a rifle depends on the prize table, so the title is asked for only
    // when there is one.
    if (prize->Weapon()) EXPECT_TRUE(Game().ShowsText(prize->Weapon()->Title()));
    // Nothing is granted before the collect, and the suggestion waits behind the prize; the tab opens under both.
    EXPECT_EQ(App::User().HardCurrency(), gems);
    // The suggestion is due, as its period was deleted, and yet must not show; it is the waiting
    // prize that holds it back.
    EXPECT_FALSE(Game().Find("ButtonDialogPopup") && Game().Find("ButtonDialogPopup")->ActiveInHierarchy());
    Game().WaitForText("Division V", 10);
    Game().Seconds(1);
    Game().Tap("PvpRewardPopup/Buttons/Collect");
    Game().ExpectGone("PvpRewardPopup", 10);
    // The sums use the prize's own figures, so the test follows the table; a double grant would
    // exceed them.
    EXPECT_EQ(App::User().HardCurrency(), gems + prize->Diamonds());
    EXPECT_EQ(App::User().PVPCurrency(), tokens + prize->BattleTokens());
    EXPECT_FALSE(App::PvpManager().CurrentReward());
    // Only now, with the prize gone, may the suggestion come; until this point its absence was
    // required.
    Game().Wait("ButtonDialogPopup/Buttons/Cancel", 10);
    Game().Tap("ButtonDialogPopup/Buttons/Cancel");
    Game().ExpectGone("ButtonDialogPopup", 10);
}

// Keeps the two kinds of prize apart: the squad's prize has to come from the squads' table and be
// held by the squads' service, not by the manager that holds the player's own.
TEST_F(OlderArena, TheSquadsPrizeIsTheSquadTablesRowAtThePlaceTheServerAnswersCollectedOnce) {
    Boot({.region = 1, .primaryMissions = 5, .specOpsMissions = 3});
    SwitchTheHubOff();
    auto created = std::make_shared<bool>(false);
    App::ClansInteractor().CreateClan(
        "Night Owls", "FR", clans::ClanEmblem::Emblem5, clans::ClanColor::Blue, "Owls", true, true,
        [created](clans::ClanActionMessages message, std::shared_ptr<clans::ClanInfoFull>) {
            *created = message == clans::ClanActionMessages::Success;
        });
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    // The squad ranks first, and the squads' prize of the week before was never asked for; the player's own was.
    const std::string user = App::PvpManager().Player().userId;
    Game().Server().WithWorld([&](backend::World& world) {
        // The player's score is what ranks his squad here; any positive score will do for first
        // place while no other squad competes.
        world.rankings.SetScore(user, "arena", 10);
        JsonValue& state = world.FindPlayer(user)->features["pvp"];
        // Only the squad's week is set back. The player's own is left as it is, so the popup that
        // opens can only be the squad's.
        state.Set("clanPrizeWeek", 0);
    });
    // The table is asked with a place counted from zero, while the prize tells its position from
    // one: index 0 is the row whose position reads 1 below.
    const Ref<profilehub::RankingReward> row = App::PvpManager().RewardRepository().RewardForClanPosition(0);
    ASSERT_TRUE(row);
    const int gemsBefore = App::User().HardCurrency();
    OpenFromTheHomeCard();
    Game().Wait("PvpRewardPopup/Buttons/Collect", 30);
    ASSERT_TRUE(App::ClansInteractor().CurrentRewardPvp());
    // Compares the objects themselves, not their figures: the held prize has to be the table's row
    // and not another with equal amounts.
    EXPECT_EQ(App::ClansInteractor().CurrentRewardPvp().Get(), row.Get());
    EXPECT_EQ(App::ClansInteractor().CurrentRewardPvp()->Position, 1);
    EXPECT_TRUE(Game().ShowsText("Position 1"));
    Game().Seconds(1);
    Game().Screenshot("/tmp/older_arena_squad_prize.png");
    // The popup is up and nothing is granted yet; the balance may change only with the tap that
    // follows.
    EXPECT_EQ(App::User().HardCurrency(), gemsBefore);
    Game().Tap("PvpRewardPopup/Buttons/Collect");
    Game().ExpectGone("PvpRewardPopup", 10);
    // Granted once, by the squads' table; nothing is held after it.
    EXPECT_EQ(App::User().HardCurrency(), gemsBefore + row->Diamonds());
    EXPECT_FALSE(App::ClansInteractor().CurrentRewardPvp());
    Game().WaitForText("Division V", 10);
}

// Works on the manager directly, without the window, so that saving, loading and collecting can be
// put in an exact order.
TEST_F(OlderArena, ThePlayersPrizeIsKeptOverARestartUntilCollectedAndThenGrantedOnceFromTheTable) {
    Boot({.region = 1, .primaryMissions = 5, .specOpsMissions = 3});
    SwitchTheHubOff();
    MultiplayerManager& manager = App::PvpManager();
    const std::string user = manager.Player().userId;
    Game().Server().WithWorld([&](backend::World& world) {
        JsonValue& state = world.FindPlayer(user)->features["pvp"];
        state.Set("prizeWeek", 0);
        state.Set("trophies", 650);
    });
    // Empty until the callback runs, which tells an answer that failed from one that has not come.
    // A plain false could not.
    std::optional<bool> synced;
    manager.SyncCurrentPrize([&](bool success, bool) { synced = success; }, "arena");
    ASSERT_TRUE(Game().RunUntil([&] { return synced.has_value(); }, 10));
    ASSERT_TRUE(*synced);
    ASSERT_TRUE(manager.PendingReward());
    // The pending entry carries an index into the table and a position to show; the row is found
    // by the first and checked against the second.
    const Ref<profilehub::RankingReward> row =
        manager.RewardRepository().RewardForPosition(manager.PendingReward()->Index);
    ASSERT_EQ(manager.CurrentReward().Get(), row.Get());
    EXPECT_EQ(manager.CurrentReward()->Position, manager.PendingReward()->Position);

    // The game stops before the prize is collected: the server hands it out no more, the save still holds it.
    const core::SaveValue saved = manager.Save({});
    // Loading an empty save first wipes what the manager holds, so the prize found afterwards can
    // only come from the saved value loaded next.
    manager.Load(core::SaveObject{}, {});
    manager.Load(saved, {});
    // Has to be emptied before the second call, or the wait below would end at once on the first
    // answer.
    synced.reset();
    manager.SyncCurrentPrize([&](bool success, bool) { synced = success; }, "arena");
    ASSERT_TRUE(Game().RunUntil([&] { return synced.has_value(); }, 10));
    // The second answer brings no new prize, as the server gave it out already. It must not clear
    // the one restored from the save.
    ASSERT_EQ(manager.CurrentReward().Get(), row.Get());

    const int gems = App::User().HardCurrency();
    bool collected = false;
    // The callback has run by the time the call returns, so its flag is checked without waiting.
    manager.CollectCurrentPrize([&](bool done) { collected = done; });
    EXPECT_TRUE(collected);
    EXPECT_EQ(App::User().HardCurrency(), gems + row->Diamonds());
    EXPECT_FALSE(manager.CurrentReward());
    // The key has to be gone from the save altogether; if it stayed, the next load would bring
    // back a prize already granted.
    EXPECT_FALSE(manager.Save({}).AsObject().Has("PendingReward"));
    // A second collect finds nothing held. It also shows that the call takes a null callback.
    manager.CollectCurrentPrize(nullptr);
    EXPECT_EQ(App::User().HardCurrency(), gems + row->Diamonds()) << "granted once";
}

/// The server puts the weekly prize into the player's balances as it hands it out. A relaunch before the collect tap
/// rebuilds the profile from those balances: collecting then leaves the device where the server is, and the weapon
/// is owned once.
TEST_F(OlderArena, ThePlayersPrizeHandedOutBeforeARelaunchLeavesTheBalancesWhereTheServerHasThem) {
    Boot({.region = 1, .primaryMissions = 5, .specOpsMissions = 3});
    SwitchTheHubOff();
    const std::string user = App::PvpManager().Player().userId;
    // First in last week's ranking: the prize with the rifle.
    Game().Server().WithWorld([&](backend::World& world) {
        JsonValue& state = world.FindPlayer(user)->features["pvp"];
        state.Set("prizeWeek", 0);
        // Far more trophies than the others have, to put the player first, as the first tier is
        // the one expected to carry a weapon.
        state.Set("trophies", 100000);
    });
    std::optional<bool> synced;
    App::PvpManager().SyncCurrentPrize([&](bool success, bool) { synced = success; }, "arena");
    ASSERT_TRUE(Game().RunUntil([&] { return synced.has_value(); }, 10));
    ASSERT_TRUE(App::PvpManager().CurrentReward());
    ASSERT_TRUE(App::PvpManager().CurrentReward()->Weapon()) << "the first tier gives a weapon";
    // The id and the amount are copied out as plain values, because the relaunch rebuilds the
    // manager and the profile they were read from.
    const std::string rifle = App::PvpManager().CurrentReward()->Weapon()->UniqueId();
    const std::int64_t coins = App::PvpManager().CurrentReward()->Coins();
    // Reads the balances anew on each call. The server only knows whether the weapon is owned, so
    // this side of the comparison gives one or zero.
    const auto server = [&] {
        Balances held;
        Game().Server().WithWorld([&](backend::World& world) {
            backend::Player& player = *world.FindPlayer(user);
            held = {player.info.gems, player.info.tokens, player.FindWeapon(rifle) ? 1 : 0};
        });
        return held;
    };
    // The device side counts how many of the rifle are held, so granting it a second time would
    // give two here against the server's one.
    const auto device = [&] {
        return Balances{App::User().HardCurrency(), App::User().PVPCurrency(),
                        App::User().Inventory().FindUniqueId(rifle)->Amount()};
    };
    // Taken after the answer, so it already includes the prize. The device still has no rifle,
    // which is the gap that the relaunch has to close.
    const Balances handedOut = server();
    ASSERT_EQ(handedOut.rifles, 1) << "the server gives the prize as it hands it out";
    ASSERT_EQ(device().rifles, 0);

    Relaunch();
    // The profile is rebuilt from the server after the launch and not at once, hence the wait for
    // all three balances to agree.
    ASSERT_TRUE(Game().RunUntil([&] { return device() == handedOut; }, 20)) << "the rebuilt profile holds the prize";
    ASSERT_TRUE(App::PvpManager().CurrentReward()) << "kept in the save";
    const std::int64_t gold = App::User().SoftCurrency();
    // Unlike a collect in the same session, which adds the gems on the device, this one must leave
    // them alone: they came with the rebuilt profile, and adding them again would put the device
    // ahead of the server.
    App::PvpManager().CollectCurrentPrize(nullptr);
    EXPECT_EQ(device(), handedOut);
    EXPECT_EQ(server(), handedOut);
    // Gold is not among the balances compared above, so the collect is the step that has to add
    // it, even after a relaunch.
    EXPECT_EQ(App::User().SoftCurrency(), gold + coins) << "the game's own gold comes with the collect";
    EXPECT_FALSE(App::PvpManager().PendingReward());
}

TEST_F(OlderArena, APlayerTheServerDoesNotFindIsReportedByHisIdAndForgottenThenTheArenaGoesBack) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    // Copied before the entry, because the manager empties it when the server answers that there
    // is no such member.
    const std::string id = App::PvpManager().Player().id;
    ASSERT_FALSE(id.empty());
    // Scripted without a limit on its use, so each such call during the entry is refused until the
    // scripts are cleared at the end.
    Game().Server().Script("metagame.rankingsHandler.getMember", backend::Reply::Refuse("KVX-404"));
    OpenFromTheHomeCard();
    ASSERT_TRUE(Game().RunUntil([] { return !analytics::LoggedEvents("PvpError").empty(); }, 30));
    // The latest event is read, as the entry may log more than one.
    const JsonValue error = analytics::LoggedEvents("PvpError").back()["parameters"];
    EXPECT_EQ(error["PlayerId"].AsString(), id);
    EXPECT_EQ(error["Error"].AsString(), "player_not_found_error");
    // With the id forgotten, the next attempt can't go on asking for a player whom the server does
    // not have.
    EXPECT_TRUE(App::PvpManager().Player().id.empty());
    Game().Wait("DialogPopup", 10);
    Game().ExpectText("We could not reach the server. Check your connection and try again.");
    Game().Server().ClearScripts();
}

// The window holds its own rank controller over the squads' service, and its ways out go through the menus' shell:
// each opens its screen, and back from it returns to the arena.
TEST_F(OlderArena, TheWindowsRankControllerIsItsOwnAndItsWaysOutOpenTheirScreensThroughTheShell) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
    Game().Seconds(2);
    const Ref<SceneObject> window = Game().Find("MultiplayerArenaWindow");
    const Ref<clans::MultiplayerRankController> ranks = window->GetComponent<clans::MultiplayerRankController>();
    ASSERT_TRUE(ranks);
    // Compares addresses: the controller has to work on the squads' service that the app itself
    // uses, though the controller is the window's own.
    EXPECT_EQ(ranks->GetDependency(), &App::ClansInteractor());
    const Ref<MultiplayerArenaInteractor> arena = window->GetComponent<MultiplayerArenaInteractor>();
    const Ref<menus::MenusUiControl> shell = menus::MenusUiControl::Find();
    ASSERT_TRUE(shell);
    struct Case {
        const char* name;
        // A pointer to the member function lets one loop body run the three ways out, so each gets
        // the same checks.
        void (MultiplayerArenaInteractor::*open)();
        menus::MenusScreen screen;
    };
    for (const Case& way : {Case{"arsenal", &MultiplayerArenaInteractor::ToArsenal, menus::MenusScreen::Arsenal},
                            Case{"gears", &MultiplayerArenaInteractor::ToGears, menus::MenusScreen::GearStoreMain},
                            Case{"upgrades", &MultiplayerArenaInteractor::ToUpgrades, menus::MenusScreen::Upgrades}}) {
        // Adds the name of the way to any failure inside the loop, which would otherwise not tell
        // which case it came from.
        SCOPED_TRACE(way.name);
        ((*arena).*way.open)();
        Game().Seconds(1.5);
        EXPECT_EQ(shell->CurrentScreenType(), way.screen);
        shell->GoBack();
        Game().Seconds(1.5);
        // This is also what the next case needs: each way out has to start from the arena again.
        EXPECT_EQ(shell->CurrentScreenType(), menus::MenusScreen::PvpArena);
    }
}

// Calls the missions controller as other parts of the menus do, without pressing the arena's own
// Start, and tells by the logged event which start it led to.
TEST_F(OlderArena, TheMissionsStartCallStartsTheArenasMatchWhileTheWindowIsUp) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
    Game().Seconds(2);
    ui::ScreenViewPresenter* presenter =
        Game().Find("MultiplayerArenaWindow")->GetComponentInParent<ui::ScreenViewPresenter>(true).Get();
    ASSERT_TRUE(presenter);
    const Ref<campaign::Missions> missions = presenter->WindowFactory().Get<campaign::Missions>();
    ASSERT_TRUE(missions);
    // Counted beforehand so that exactly one new event can be asked for, whatever the entry itself
    // has logged.
    const std::size_t before = analytics::LoggedEvents("PvpStartClicked").size();
    // The start reports the player's trophies, which the patent does not follow.
    App::PvpManager().Player().rankPoints = 1234;
    // The two numbers have to differ, or reporting the wrong one of them would go unseen.
    ASSERT_NE(App::User().Rank(), 1234);
    missions->CheckStartMission();
    // The arena's start, not a campaign level's.
    ASSERT_EQ(analytics::LoggedEvents("PvpStartClicked").size(), before + 1);
    EXPECT_EQ(analytics::LoggedEvents("PvpStartClicked").back()["parameters"]["PlayerScore"].AsString(), "1234");
    EXPECT_EQ(App::SelectedLevel(), App::PvpManager().MultiplayerLevelData());
}

// A ready match is started by the missions controller: its listeners hear the start, and a level withdrawn by the
// remote configuration is refused with the disabled-level toast instead of loading.
TEST_F(OlderArena, AReadyMatchIsStartedByTheMissionsControllerWhichRefusesABannedLevel) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    // The ban is made from the id of the level that the manager would play, so it hits the arena's
    // match whichever level that is.
    const std::string pvpLevel = App::PvpManager().MultiplayerLevelData()->UniqueId();
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"App": {"BannedLevels": [{"Id": ")" + pvpLevel + R"("}]}})");
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
    Game().Seconds(2);
    ui::ScreenViewPresenter* presenter =
        Game().Find("MultiplayerArenaWindow")->GetComponentInParent<ui::ScreenViewPresenter>(true).Get();
    ASSERT_TRUE(presenter);
    const Ref<campaign::Missions> missions = presenter->WindowFactory().Get<campaign::Missions>();
    ASSERT_TRUE(missions);
    int willStart = 0;
    // The callback holds the local counter by reference, so the handle is kept and the
    // subscription ended on the last line, before the counter goes out of scope.
    const auto heard = missions->WillStartMission.Subscribe([&] { ++willStart; });
    // Drops the requests of the boot and the entry, so a match search found below was sent by the
    // tap.
    Game().Server().ForgetRequests();
    Game().Tap("MultiplayerArenaWindow/Body/Battle/Start");
    // The search still goes out: the ban does not act on the button but later, when the ready
    // match is about to be started.
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("findMatch").empty(); }, 30));
    EXPECT_TRUE(Game().RunUntil([&] { return Game().ShowsText("This mission is not available right now."); }, 60));
    // Leaves time for a start that comes late, since a counter read together with the toast could
    // still be zero.
    Game().Seconds(3);
    EXPECT_EQ(willStart, 0);
    EXPECT_EQ(App::SelectedLevel(), App::PvpManager().MultiplayerLevelData());
    missions->WillStartMission.Unsubscribe(heard);
}

// The counterpart of the banned level: here the tap itself is stopped, so not even the search may
// be sent.
TEST_F(OlderArena, ABuildHeldOutOfTheArenaAsksForTheUpdateAndSearchesNothing) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
    Game().Seconds(2);
    // Set while the window is already open, so the block has to be looked up at the tap and not
    // remembered from the entry.
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ForceUpdate": {"ForceArenaUpdate": true}})");
    Game().Server().ForgetRequests();
    Game().Tap("MultiplayerArenaWindow/Body/Battle/Start");
    Game().Wait("ForceUpdatePopup", 10);
    Game().ExpectText("You need the latest version of the game to compete with other players.");
    Game().Screenshot("/tmp/older_arena_update_required.png");
    // Absence needs time to mean anything: a search sent a little after the popup would be missed
    // by an immediate check.
    Game().Seconds(2);
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty());
}

// Makes three attempts in one entry: declined by the player, refused by the server, and accepted.
// The balance may move only in the last.
TEST_F(OlderArena, APaidEntryIsChargedOnlyOnceTheServerHasAcceptedIt) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    // The last entry was just now: the next one costs the entry fee.
    ChangeRun([](JsonValue& run) { run.Set("lastEntryTimeUnix", core::TrustedClock::UtcNow().ToUnixSeconds()); });
    // Device and server are given the same 500 gems, so the player can pay on both sides and a
    // later sync does not change the balance under the test.
    App::User().SetHardCurrency(500);
    Game().Server().WithWorld([](backend::World& world) {
        if (backend::Player* player = world.FindPlayer(App::PvpManager().Player().userId)) player->info.gems = 500;
    });
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
    Game().Tap("Tabs/Challenge");
    Game().Wait("Entry/Start", 10);
    EXPECT_TRUE(Game().ShowsText("Free entry in"));
    Game().Screenshot("/tmp/older_arena_paid.png");
    // Read once the window is up, so whatever the entry itself did to the balance does not count
    // as the fee.
    const int gems = App::User().HardCurrency();

    // The price is confirmed as the store confirms a purchase for diamonds; declined, nothing is sent.
    Game().Server().ForgetRequests();
    Game().Tap("Entry/Start");
    Game().Wait("BuyConfirmation/Cancel", 10);
    Game().Screenshot("/tmp/older_arena_paid_confirmation.png");
    Game().Tap("BuyConfirmation/Cancel");
    Game().ExpectGone("BuyConfirmation/Cancel", 5);
    Game().Seconds(1);
    // The pause above gives a wrongly sent request time to arrive; an empty list right after the
    // cancel would say little.
    EXPECT_TRUE(Game().Server().Requests("startChallenge").empty()) << "declined, nothing is sent";
    EXPECT_EQ(App::User().HardCurrency(), gems);

    // A refused start takes nothing, and another press asks again.
    Game().Server().Script("metagame.arenaChallengeHandler.startChallenge", backend::Reply::Refuse("KVX-500").Times(1));
    Game().Tap("Entry/Start");
    Game().Wait("ConfirmHard", 10);
    Game().Tap("ConfirmHard");
    Game().Seconds(2);
    Game().Screenshot("/tmp/older_arena_refused.png");
    EXPECT_EQ(App::User().HardCurrency(), gems);
    // The refusal must not leave the client believing that a run has begun, or the next press
    // would not offer the entry again.
    EXPECT_FALSE(App::ArenaChallengeClient().IsChallengeInProgress());
    // The message about the refusal covers the window and has to be dismissed before Start can be
    // pressed again.
    Game().Tap("Ok");
    Game().Seconds(1);
    Game().Screenshot("/tmp/older_arena_after_ok.png");

    Game().Tap("Entry/Start");
    Game().Wait("ConfirmHard", 10);
    Game().Tap("ConfirmHard");
    // The one-time refusal is used up, so this attempt reaches the server's usual answer, and the
    // run in progress shows that it was accepted.
    ASSERT_TRUE(Game().RunUntil([] { return App::ArenaChallengeClient().IsChallengeInProgress(); }, 10));
    // The fee is read from the client instead of being fixed here. Being above zero rules out a
    // free entry, which would make the next comparison empty.
    const int spent = App::ArenaChallengeClient().LastGemsSpent();
    EXPECT_GT(spent, 0);
    EXPECT_EQ(App::User().HardCurrency(), gems - spent);
}

// Checks the two places that judge a boost's time: the interactor, which takes it off the player,
// and the window, which draws its slot. Both have to follow the same clock.
TEST_F(OlderArena, ABoostIsTakenOffOnlyWhenTheTrustedClockSaysItsTimeIsUp) {
    CreateApp({.offline = true});
    SetClock clock;
    gear::GearManager& gears = App::GearManager();
    ASSERT_GE(gears.AllPatterns().size(), 1u);
    ASSERT_GE(gears.AllDecals().size(), 1u);
    const Ref<gear::PatternData> pattern = gears.AllPatterns()[0];
    const Ref<gear::DecalData> decal = gears.AllDecals()[0];
    // One boost still has an hour to run and the other ended a minute ago, so a single check has
    // to treat them differently.
    pattern->UpdateTime(clock.now + TimeSpan::FromHours(1));
    decal->UpdateTime(clock.now - TimeSpan::FromMinutes(1));
    gears.SetCurrentPatternSilent(pattern);
    gears.SetCurrentDecalSilent(decal);

    const Ref<SceneObject> root = Game().Show("ui/UiRoot");
    const Ref<MultiplayerArenaWindow> window =
        root->GetComponentInChildren<ui::WindowFactory>()->Get<MultiplayerArenaWindow>();
    const Ref<MultiplayerArenaInteractor> interactor = window->GetComponent<MultiplayerArenaInteractor>();
    const std::vector<Ref<gear::UIPlayerCustomizationItem>> slots =
        window->GetComponentsInChildren<gear::UIPlayerCustomizationItem>(true);
    // The first slot shows the pattern and the second the decal, in the order in which the boosts
    // are handed to the window below.
    ASSERT_EQ(slots.size(), 2u);
    auto filled = [&](std::size_t slot) {
        return slots[slot]->GetTransform().Find("Filled")->GetSceneObject().ActiveSelf();
    };

    // Before the clock is validated nothing is judged spent, whatever the device says.
    clock.validated = false;
    // By this time both boosts are long over, so keeping them can only be due to the missing
    // validation.
    clock.now = clock.now + TimeSpan::FromDays(3);
    interactor->CheckTemporaryBoostTime();
    window->SetCurrentTemporaryBoosts(
        {Ref<gear::TemporaryBoostData>(pattern.Get()), Ref<gear::TemporaryBoostData>(decal.Get())});
    EXPECT_EQ(gears.CurrentAppliedPattern(), pattern);
    EXPECT_EQ(gears.CurrentAppliedDecal(), decal);
    EXPECT_TRUE(filled(0));
    EXPECT_TRUE(filled(1));

    // Validated, the spent decal leaves its slot empty and is taken off; the running pattern stays.
    clock.validated = true;
    // Back where the clock started: the pattern has its hour again and the decal is one minute
    // over.
    clock.now = clock.now - TimeSpan::FromDays(3);
    window->SetCurrentTemporaryBoosts(
        {Ref<gear::TemporaryBoostData>(pattern.Get()), Ref<gear::TemporaryBoostData>(decal.Get())});
    // The window empties the slot on its own reading of the clock; at this point the interactor
    // has not yet taken the decal off.
    EXPECT_TRUE(filled(0));
    EXPECT_FALSE(filled(1));
    interactor->CheckTemporaryBoostTime();
    EXPECT_EQ(gears.CurrentAppliedPattern(), pattern);
    EXPECT_FALSE(gears.CurrentAppliedDecal());

    // Once the pattern's hour has passed on the trusted clock, it goes too.
    clock.now = clock.now + TimeSpan::FromHours(2);
    // Two hours against the one that the pattern had left, so it is now an hour over.
    interactor->CheckTemporaryBoostTime();
    EXPECT_FALSE(gears.CurrentAppliedPattern());
}

TEST_F(OlderArena, TheGlobalRankingJoinsTheTopThreeAndThePlayersAroundWithAGapBetweenThem) {
    CreateApp({.offline = true});
    struct Case {
        std::vector<leaderboards::RankedPlayer> top;
        std::vector<leaderboards::RankedPlayer> around;
        // Whether the player himself is passed along with those around him; it decides the rank
        // and the presence expected below.
        bool named;
        std::vector<std::string> keys;
        // The tier of the player in the middle of those around: for 41 to 45 that is rank 43,
        // hence 4. Without anyone around it is minus one.
        int tier;
    };
    const std::vector<Case> cases = {
        // Only three of a longer top are kept; the players around at 41 to 45 follow a gap at 4.
        {Ranks(1, 10), Ranks(41, 45), true, {"1", "2", "3", "4", "41", "42", "43", "44", "45"}, 4},
        // Around from 3: the gap marker at 4 is replaced by the player there.
        {Ranks(1, 3), Ranks(3, 7), true, {"1", "2", "3", "4", "5", "6", "7"}, 0},
        // Around from 4 after a full top three: no gap.
        {Ranks(1, 3), Ranks(4, 6), true, {"1", "2", "3", "4", "5", "6"}, 0},
        // Nobody around: no rank, no tier.
        {Ranks(1, 3), {}, false, {"1", "2", "3"}, -1},
    };
    for (const Case& test : cases) {
        // A new controller for each case, so no entry of the one before can stay in the list.
        clans::MultiplayerRankController controller;
        controller.ApplyTop(true, test.top);
        // The middle one stands for the player himself: of five the third, of three the second.
        // With nobody around, a placeholder of rank 0 is made but not passed on.
        const leaderboards::RankedPlayer current =
            test.around.empty() ? Ranked(0) : test.around[test.around.size() / 2];
        controller.ApplyAround(true, test.around, test.named ? &current : nullptr);
        std::vector<std::string> keys;
        // The keys are taken in the list's own order, so the comparison checks the sequence and
        // not just which ranks are there.
        for (const auto& [key, entry] : controller.ListRank()) keys.push_back(key);
        EXPECT_EQ(keys, test.keys);
        EXPECT_EQ(controller.CurrentRewardTier(), test.tier);
        EXPECT_EQ(controller.IsPlayerOnRank(), test.named);
        // The controller also tells the manager the rank, so this has to be right for each case in
        // turn; minus one has to replace the rank left by the case before.
        EXPECT_EQ(App::PvpManager().PlayerRank(), test.named ? current.rank : -1);
        // Key 4 is a gap only when those around start beyond it, as with 41; its entry must then
        // be empty. The test of the size comes first and keeps the case with nobody around from
        // asking an empty list for its front.
        if (keys.size() > 3 && keys[3] == "4" && test.around.front().rank > 4)
            EXPECT_FALSE(controller.ListRank().find("4")->second);
    }
}

}  // namespace
}  // namespace karvex::pvp

namespace karvex::pvp {
namespace {

// Puts a finished run on the server and enters from Home, so the popup has to come from the state
// fetched and not from playing the last round.
TEST_F(OlderArena, AWonRunCongratulatesAboveTheTabAndItsCollectGrantsThePrizesOnceAndEndsTheRun) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    // All fifty rounds won, the last one's prize animated already.
    ChangeRun([](JsonValue& run) {
        // Rounds are counted from zero: the highest is 49, and a current index of 50 means that
        // none is left to play.
        run.Set("currentlyInChallenge", true).Set("currentRoundIndex", 50).Set("maxRoundIndex", 49);
        JsonValue positions = JsonValue::Array();
        // One place for each round played, so the list has to be as long as the current index
        // says; here each was won in first place.
        for (int round = 0; round < 50; ++round) positions.Append(1);
        run.Set("positions", positions);
        run.Set("accumulatedCurrency", JsonValue::Object({{"gold", 700}, {"gems", 0}, {"tokens", 90}}));
        run.Set("lastEntryTimeUnix", core::TrustedClock::UtcNow().ToUnixSeconds());
    });
    // Level with the current index, so no flight of a won prize is due and the congratulation is
    // not held up by one.
    ArenaChallengeView::SetLastAnimatedRoundIndex(50);
    const std::int64_t gold = App::User().SoftCurrency();
    const int tokens = App::User().PVPCurrency();
    OpenFromTheHomeCard();
    Game().Wait("ArenaChallengeCongratulationsView/Frame/Buttons/Collect", 30);
    const Ref<ArenaChallengeCongratulationsView> popup =
        Game().Find("ArenaChallengeCongratulationsView")->GetComponent<ArenaChallengeCongratulationsView>();
    ASSERT_TRUE(popup);
    // The popup has to carry the decorator for overlays; the pointer cast gives null for any other
    // kind, which fails the check.
    EXPECT_TRUE(dynamic_cast<const ui::OverlayDepthDecorator*>(&popup->DepthDecorator())) << "above every other popup";
    Game().Seconds(1);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/older_arena_congratulations.png");
    Game().Tap("ArenaChallengeCongratulationsView/Frame/Buttons/Collect");
    ASSERT_TRUE(Game().RunUntil([&] { return App::User().PVPCurrency() == tokens + 90; }, 30));
    // The gold goes through the app's multiplier, while the tokens are added as they are.
    EXPECT_EQ(App::User().SoftCurrency(), gold + App::IapSoftCurrencyMultiplier().GetMultipliedValue(700));
    Game().Seconds(2);
    // Read again after a pause, as a second grant could come with a later answer.
    EXPECT_EQ(App::User().PVPCurrency(), tokens + 90) << "granted once";
    JsonValue run;
    Game().Server().WithWorld([&](backend::World& world) {
        // The server's side is read last: the collect has to close the run there too, or the next
        // entry would congratulate again.
        for (auto& [id, player] : world.players) {
            if (player.info.userId == App::PvpManager().Player().userId) run = player.features["arenaChallenge"];
        }
    });
    EXPECT_FALSE(run["currentlyInChallenge"].AsBool());
    EXPECT_EQ(run["completedChallengeCount"].AsInt(), 1);
}

// The index of the last animated round is kept outside the view. The test sets it one behind the
// run, and follows how the view catches up and then leaves it alone.
TEST_F(OlderArena, ARunInProgressOpensOnItsTabAndAnimatesItsLastWonRoundOnce) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    // Three rounds won, in first, third and fifth place; the last one's prize is not animated yet.
    ChangeRun([](JsonValue& run) {
        // Three rounds are done, so index 3 is the next to play, which the button shows counted
        // from one as round 4.
        run.Set("currentlyInChallenge", true).Set("currentRoundIndex", 3).Set("maxRoundIndex", 3);
        JsonValue positions = JsonValue::Array();
        // Three different places, so the board's mark for third place can only come from the
        // second round.
        for (int place : {1, 3, 5}) positions.Append(place);
        run.Set("positions", positions);
        run.Set("accumulatedCurrency", JsonValue::Object({{"gold", 300}, {"gems", 0}, {"tokens", 20}}));
        run.Set("lastEntryTimeUnix", core::TrustedClock::UtcNow().ToUnixSeconds());
    });
    // One behind the three rounds won, so exactly the last prize is due for its flight.
    ArenaChallengeView::SetLastAnimatedRoundIndex(2);
    OpenFromTheHomeCard();
    Game().Wait("Entry", 30);
    Game().Wait("Round/Start", 30);
    const Ref<ArenaChallengeView> view = Game().Find("Content/Challenge")->GetComponent<ArenaChallengeView>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(Game().ShowsText("Start round 4"));
    // The index has already moved up here, before the flight is pictured below, so it does not
    // wait for the flight to end.
    EXPECT_EQ(ArenaChallengeView::LastAnimatedRoundIndex(), 3);
    Game().Seconds(0.3);
    Game().Screenshot("/tmp/older_arena_run_flight.png");
    Game().Seconds(3);
    Game().Screenshot("/tmp/older_arena_run.png");
    // The board marks the won rounds with their places, and the strip counts them.
    EXPECT_TRUE(Game().ShowsText("Rounds completed 3/50"));
    EXPECT_TRUE(Game().ShowsText("3rd place"));
    // Shown again, nothing is animated again.
    Game().Tap("Tabs/Leagues");
    Game().Seconds(1);
    // Leaving for another tab and returning shows the view again without a new entry, which is
    // when a repeated flight would start.
    Game().Tap("Tabs/Challenge");
    // Only a couple of frames, so that a flight started by the return would still be under way at
    // the check.
    Game().Frames(2);
    // A flight under way would cover the tab with its touch block.
    EXPECT_FALSE(view->GetTransform().Find("Block")->GetSceneObject().ActiveSelf());
    Game().Seconds(1);
    // Showing the tab again must leave the index where it was, neither set back nor moved past the
    // rounds won.
    EXPECT_EQ(ArenaChallengeView::LastAnimatedRoundIndex(), 3);
    // The final round's counter fades its diamonds back in.
    view->GetComponentInChildren<ArenaChallengeFinalRoundCounter>(true)->PlayShowDiamondsBackAnimation();
    Game().Seconds(1);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/older_arena_diamonds_back.png");
    // The failed popup's prize panel leads to the details too.
    view->FailedPopup().AccumulatedPrizesView().OnPressInformationButton();
    // The panel belongs to the failed popup, which is not open here; its button still has to bring
    // up the details popup owned by the view.
    ASSERT_TRUE(Game().RunUntil([&] { return view->DetailsPopup().IsShowing(); }, 10));
}

}  // namespace
}  // namespace karvex::pvp
