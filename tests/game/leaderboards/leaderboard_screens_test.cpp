#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/format.h"
#include "engine/math/vector.h"

#include "backend/backend.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/clans/service/clans_interactor.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/gear/powerscore/power_score_service.h"
#include "game/leaderboards/power/power_leaderboards_screen.h"
#include "game/leaderboards/power/power_score_page.h"
#include "game/leaderboards/trophies/trophies_leaderboards_screen.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/profile/player_holder.h"
#include "game/pvp/multiplayer_player_data.h"
#include "support/game/game_test.h"

namespace karvex::leaderboards {
namespace {

using power::LeaderboardKind;
using power::LeaderboardPlayers;
using power::LeaderboardScope;

class LeaderboardScreens : public GameTest {
protected:
    /// Four other players in three countries; the player's own scores are the stand-in's of their weapons.
    void SeedWorld() {
        // Two names carry markup to test how it is shown. Carla belongs to a clan and the player
        // does not, which the squad tests rely on.
        Game().Server().RunScript(JsonValue::Parse(R"([
            {"addPlayer": {"name": "Anna [ff0000]Red[-]", "countryCode": "DE", "scores": {"bestWeaponPower": 1200000, "arena": 700}}},
            {"addPlayer": {"name": "<size=90>Bruno", "countryCode": "FR", "scores": {"bestWeaponPower": 800000}}},
            {"addPlayer": {"name": "Carla", "countryCode": "DE", "scores": {"bestWeaponPower": 1000}}},
            {"addPlayer": {"name": "Dario", "countryCode": "IT", "scores": {"bestWeaponPower": 500}}},
            {"addClan": {"name": "Owls", "owner": "Anna [ff0000]Red[-]", "members": ["Carla"], "emblem": "Emblem4"}}
        ])"));
        const std::string userId = App::MetagamePlayerHolder().Player().userId;
        // Puts the player in Germany, so the local board holds Anna, Carla and the player but
        // neither Bruno nor Dario.
        Game().Server().WithWorld([&](backend::World& world) { world.players.at(userId).info.countryCode = "DE"; });
    }

    /// As the arsenal's and the upgrades' power labels do.
    void OpenPage() {
        // Starts from the home menu, so the page can be opened again from wherever the test
        // stands.
        GotoMenus(menus::MenusScreen::Home);
        FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(
            menus::MenusScreen::PowerScoreLeaderboardPageView);
    }

    static power::PowerLeaderboardsScreenViewController* FindPresentedLeaderboard() {
        // Gives null when another screen is presented, so the caller checks the result before
        // using it.
        return dynamic_cast<power::PowerLeaderboardsScreenViewController*>(
            FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController().get());
    }

    // Also finds a view that is switched off. It dereferences the result, so it is called only
    // after the leaderboard screen has been created.
    static power::PowerLeaderboardsView& View() { return *FindObjectOfType<power::PowerLeaderboardsView>(true); }

    /// Whether a tile of the page answers a tap: its button is interactable.
    static bool Tappable(const power::PowerScoreLeaderboardPageTile& tile) {
        return tile.GetComponentInChildren<Button>(true)->Interactable();
    }

    /// The flag picture a row or bar shows, or "" when its flag is switched off.
    static std::string FlagShown(const Transform& root) {
        const Ref<Transform> country = root.Find("Country");
        // Keeps three cases apart: "" for no flag, "?" for a flag switched on without a picture,
        // and otherwise the picture's name. The "?" makes a blank image fail both the tests that
        // want a flag and those that want none.
        if (!country || !country->GetSceneObject().ActiveSelf()) return "";
        const Ref<Image> image = country->GetSceneObject().GetComponent<Image>();
        if (!image || !image->GetSprite().Resolve().texture) return "?";
        return image->GetSprite().Name();
    }
};

TEST_F(LeaderboardScreens, ATileOpensItsLeaderboardWithTheOwnRowAndTheLocalTabOfTheCountry) {
    Boot(Veteran);
    SeedWorld();
    OpenPage();
    Game().Wait("PowerScoreLeaderboardPageView/Body/Grid/BestWeapon");
    Game().Seconds(1);
    Game().Screenshot("/tmp/leaderboards_page.png");
    const auto& page = *FindObjectOfType<power::PowerScoreLeaderboardPageView>(true);
    for (const LeaderboardKind kind : EnumValues<LeaderboardKind>())
        EXPECT_TRUE(Tappable(page.Tile(kind))) << EnumName(kind);

    Game().Tap("BestWeapon");
    Game().Wait("PowerLeaderboardsView/Body/Lists/Global");
    // Texts and rows are read only after this, since they are filled when the answer has arrived.
    ASSERT_TRUE(Game().RunUntil([] { return !View().IsLoadingShown(); }, 30));
    EXPECT_EQ(App::CurrentScreenName(), "PowerLeaderboards");
    EXPECT_EQ(View().TitleText(), "BEST WEAPON POWER");
    EXPECT_TRUE(Game().ShowsText("1,200,000"));
    std::int64_t own = 0;
    Game().Server().WithWorld([&](backend::World& world) {
        // Takes the expected score from the server's ranking instead of a fixed number, because it
        // depends on the weapons of the booted player. A missing score becomes 0 and fails the
        // next check.
        own = world.rankings.Score(App::MetagamePlayerHolder().Player().userId, "bestWeaponPower").value_or(0);
    });
    EXPECT_GT(own, 0);
    EXPECT_TRUE(Game().ShowsText(Format("{0:N0}", own)));
    // Another player's markup: the toolkit's colour becomes a tag, a tag of the name's own is shown as text.
    EXPECT_TRUE(Game().ShowsText("Anna Red"));
    // The bytes are the single angle quotes that replace < and >. The text is split in two because
    // the B of "Bruno" is a hexadecimal digit and would otherwise be read as part of the escape
    // before it.
    EXPECT_TRUE(
        Game().ShowsText("\xE2\x80\xB9size=90\xE2\x80\xBA"
                         "Bruno"));
    EXPECT_TRUE(View().IsPlayerBarShown());
    // Counts over all the rows, so both a missing highlight and a second one fail. Rows are
    // compared by the public id, while the server's records are found by the user id.
    int highlighted = 0;
    for (const auto& row :
         View().Scroll(LeaderboardScope::Global).GetComponentsInChildren<power::PowerLeaderboardElementView>()) {
        if (row->IsHighlighted()) {
            ++highlighted;
            EXPECT_EQ(row->PlayerId(), App::MetagamePlayerHolder().Player().publicId);
        }
    }
    EXPECT_EQ(highlighted, 1);
    // Each row's score box is shown in the row's own colour, the highlight's on the player's row.
    for (const auto& row :
         View().Scroll(LeaderboardScope::Global).GetComponentsInChildren<power::PowerLeaderboardElementView>()) {
        const Ref<Transform> box = row->GetTransform().Find("Score/Background");
        ASSERT_TRUE(box) << row->PlayerId();
        EXPECT_TRUE(box->GetSceneObject().ActiveSelf()) << row->PlayerId();
        // The row's own image is the reference. Box and gradient must both follow it, so the check
        // holds for ordinary and highlighted rows alike.
        const Color rowColour = row->GetSceneObject().GetComponent<Image>()->GetColor();
        EXPECT_EQ(box->GetSceneObject().GetComponent<Image>()->GetColor(), rowColour) << row->PlayerId();
        EXPECT_EQ(box->Find("Gradient")->GetSceneObject().GetComponent<Image>()->GetColor(), rowColour)
            << row->PlayerId();
    }
    // Each row and the player's bar show the country's flag picture.
    int flags = 0;
    for (const auto& row :
         View().Scroll(LeaderboardScope::Global).GetComponentsInChildren<power::PowerLeaderboardElementView>()) {
        const std::string shown = FlagShown(row->GetTransform());
        EXPECT_TRUE(shown.starts_with("Textures/Flags/")) << row->PlayerId() << ": " << shown;
        // Adds 1 for each German flag. Bruno and Dario have other flags, so the five players give
        // 3.
        flags += shown.ends_with("/DE");
    }
    EXPECT_EQ(flags, 3) << "Anna, Carla and the player are German";
    // The player's bar lies outside the list, and its flag is therefore looked up on its own.
    EXPECT_EQ(FlagShown(Game().Find("PowerLeaderboardsView/Body/PlayerBar")->GetTransform()), "Textures/Flags/DE");
    // Without a clan there is no squad tab.
    const auto& tabs = *FindObjectOfType<power::PowerLeaderboardsTabsView>(true);
    EXPECT_FALSE(tabs.IsSquadTabShown());
    EXPECT_EQ(tabs.SelectedTab(), LeaderboardScope::Global);
    Game().Screenshot("/tmp/leaderboards_global.png");

    // A tab's fill and line move to the tapped tab, whose list shows without asking again.
    const std::size_t asked = Game().Server().Requests("metagame.powerLeaderboardsHandler.getLeaderboard").size();
    EXPECT_EQ(asked, 2u) << "the global and the local scope";
    Game().Tap("Tabs/Local");
    ASSERT_TRUE(Game().RunUntil([] { return View().VisibleScope() == LeaderboardScope::Local; }, 5));
    EXPECT_EQ(tabs.SelectedTab(), LeaderboardScope::Local);
    // The count is unchanged, so the tab showed what had been loaded together with the global
    // list.
    EXPECT_EQ(Game().Server().Requests("metagame.powerLeaderboardsHandler.getLeaderboard").size(), asked);
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().ShowsText("Carla"));
    // Dario is Italian; if he showed here, the tab would be showing the global list.
    EXPECT_FALSE(Game().ShowsText("Dario"));
    Game().Screenshot("/tmp/leaderboards_local.png");

    // A board of a thousand players makes only the rows that the list shows, and a few more.
    auto board = std::make_shared<LeaderboardPlayers>();
    // Scores fall from 99,999 to 99,000 as positions rise, so the board is already in order.
    for (int position = 1; position <= 1000; ++position)
        board->players.push_back({.publicId = "P" + std::to_string(position),
                                  .name = "Sniper " + std::to_string(position),
                                  .score = 100000 - position,
                                  .position = position});
    // The board goes straight to the presented view controller, which needs neither a server nor a
    // thousand planted players.
    auto* screen = FindPresentedLeaderboard();
    ASSERT_NE(screen, nullptr);
    screen->CurrentViewController()->AddData(LeaderboardScope::Local, board);
    Game().Frames(2);
    const auto rows =
        View().Scroll(LeaderboardScope::Local).GetComponentsInChildren<power::PowerLeaderboardElementView>();
    // The lower limit makes sure that the visible part is filled, the upper one that rows are not
    // made for each of the 1000 players.
    EXPECT_GE(rows.size(), 7U);
    EXPECT_LE(rows.size(), 14U);
    EXPECT_TRUE(Game().ShowsText("Sniper 1"));
    // A position of four digits is grouped, as the game writes every number, and so is the score beside it.
    const auto shownRow =
        std::ranges::find_if(rows, [](const auto& row) { return row->GetSceneObject().ActiveSelf(); });
    // A row that is switched off may be in the result, and the texts of such a row would not be
    // shown.
    ASSERT_NE(shownRow, rows.end());
    (*shownRow)->Setup({.PlayerName = "Far Down", .Position = 1234, .PowerScore = 56789});
    EXPECT_EQ((*shownRow)->GetTransform().Find("Position")->GetSceneObject().GetComponent<Label>()->Text(), "1,234");
    EXPECT_TRUE(Game().ShowsText("56,789"));
    // A long squad name and a long score share the row without one covering the other.
    board->players[2].clanId = "c1";
    // Index 2 is the third place, near enough to the top to be visible. The board is changed in
    // place and has to be added again for the rows to take the new values.
    board->players[2].clanName = "Crimson Brigade of the Northern Hills 98";
    board->players[2].clanEmblem = "Emblem4";
    board->players[2].score = 123456789;
    screen->CurrentViewController()->AddData(LeaderboardScope::Local, board);
    Game().Frames(2);
    bool sawLongSquad = false;
    for (const auto& row :
         View().Scroll(LeaderboardScope::Local).GetComponentsInChildren<power::PowerLeaderboardElementView>()) {
        const Ref<Transform> squad = row->GetTransform().Find("Squad");
        const Ref<Transform> icon = row->GetTransform().Find("Score/Icon");
        // Skips rows that are switched off, as their rectangles say nothing about what is on
        // screen.
        if (!row->GetSceneObject().ActiveSelf() || !squad || !icon) continue;
        sawLongSquad |= squad->GetSceneObject().GetComponent<Label>()->Text().starts_with("Crimson");
        // Compares edges on the screen: the squad's name must end before the score's icon begins.
        EXPECT_LE(squad->GetSceneObject().GetComponent<RectTransform>()->ScreenRect().Right(),
                  icon->GetSceneObject().GetComponent<RectTransform>()->ScreenRect().Left())
            << row->PlayerId();
    }
    // Without this the loop could pass with no long name in any row it looked at.
    EXPECT_TRUE(sawLongSquad);
    Game().Screenshot(testing::TempDir() + "leaderboards_long_squad.png");
    // A row without a country, or of a code the catalogue lacks, shows no flag.
    board->players[0].countryCode = "XQ";
    // Index 1 is "P2", the one player with a known code. "P1" has an unknown code and the others
    // have none, so just one row may show a flag.
    board->players[1].countryCode = "FR";
    screen->CurrentViewController()->AddData(LeaderboardScope::Local, board);
    Game().Frames(2);
    for (const auto& row :
         View().Scroll(LeaderboardScope::Local).GetComponentsInChildren<power::PowerLeaderboardElementView>()) {
        if (!row->GetSceneObject().ActiveSelf()) continue;
        EXPECT_EQ(FlagShown(row->GetTransform()), row->PlayerId() == "P2" ? "Textures/Flags/FR" : "")
            << row->PlayerId();
    }
    // Drags far enough to move the first places out of view.
    Game().Drag("Lists/Local", Vector2(0, 3000));
    Game().Seconds(1);
    EXPECT_FALSE(Game().ShowsText("Sniper 2"));
    // The number of rows is the same as before the drag, so scrolling reuses rows instead of
    // adding more.
    EXPECT_EQ(
        View().Scroll(LeaderboardScope::Local).GetComponentsInChildren<power::PowerLeaderboardElementView>().size(),
        rows.size());

    // The title is read in the language of the moment each time the views are set up again.
    using localization::Localization;
    const auto setUpIn = [&](std::string_view language) {
        // The language changes some time after the call, so the title is set up only once the new
        // language is reported.
        Localization::SetLanguage(language);
        EXPECT_TRUE(Game().RunUntil([&] { return Localization::Language() == language; }, 10)) << language;
        screen->CurrentViewController()->SetupViews();
        return View().TitleText();
    };
    EXPECT_EQ(setUpIn(Localization::French), "MEILLEURE PUISSANCE D'ARME");
    // Switching back shows that the French title was not kept, and leaves the game in English.
    EXPECT_EQ(setUpIn(Localization::English), "BEST WEAPON POWER");
}

TEST_F(LeaderboardScreens, EveryTileShowsTheScoreThatTheStandInRanksThePlayerBy) {
    // In the second city, where gear is on.
    Boot({.region = 1, .primaryMissions = 3});
    // Two helmets, the lesser worn, and a body armour: the best gear takes the better helmet and the armour.
    const std::string userId = App::MetagamePlayerHolder().Player().userId;
    // The first id is the worn helmet. It has to be the lesser one, or the tiles for current and
    // best gear could not be told apart.
    const char* const gears[] = {"6ea20010", "6ea2002b", "6ea20011"};
    for (const char* id : gears) {
        const Ref<gear::GearData> item = App::GearManager().GetGearFromId(id);
        ASSERT_TRUE(item) << id;
        // Gives the items to the client. The server gets the same ones below, because the two
        // compute their scores separately and can agree only on equal possessions.
        item->SetAmount(1);
    }
    App::GearManager().EquipGear(App::GearManager().GetGearFromId("6ea20010"));
    Game().Server().WithWorld([&](backend::World& world) {
        backend::Player& me = world.players.at(userId);
        for (const char* id : gears) {
            // Grants only what the player lacks, so no item is given twice.
            if (!me.FindGear(id)) me.GrantGear(id);
        }
        me.FindGear("6ea20010")->isEquipped = true;
    });
    auto& scores = App::ServicesProvider().GetPowerScoreService();
    // Asks for the power scores explicitly. The second wait is needed because a gear's score may
    // still be 0 when the fetch reports its end.
    scores.Orchestrator().Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return scores.Orchestrator().IsDataFetched(); }, 30));
    ASSERT_TRUE(Game().RunUntil([&] { return scores.GetGearPowerScore("6ea2002b", true) > 0; }, 30));
    OpenPage();
    Game().Wait("PowerScoreLeaderboardPageView/Body/Grid/BestWeapon");
    // Leaves time for the tiles to count up, as a number read halfway would not match the
    // server's.
    Game().Seconds(2);
    // Makes sure that the lesser helmet is still worn after the fetch, since the current gear's
    // score depends on it.
    ASSERT_TRUE(App::GearManager().IsEquipped(*App::GearManager().GetGearFromId("6ea20010")));

    // Pairs each kind with the name of its tile's object, under which the shown score is found.
    const std::pair<LeaderboardKind, const char*> tiles[] = {
        {LeaderboardKind::TotalCollectionPower, "TotalCollection"},
        {LeaderboardKind::WeaponsCollectionPower, "WeaponsCollection"},
        {LeaderboardKind::GearsCollectionPower, "GearsCollection"},
        {LeaderboardKind::CurrentLoadoutPower, "CurrentLoadout"},
        {LeaderboardKind::CurrentWeaponPower, "CurrentWeapon"},
        {LeaderboardKind::CurrentGearPower, "CurrentGear"},
        {LeaderboardKind::BestLoadoutPower, "BestLoadout"},
        {LeaderboardKind::BestWeaponPower, "BestWeapon"},
        {LeaderboardKind::BestGearPower, "BestGear"}};
    auto& service = App::ServicesProvider().GetPowerLeaderboardsService();
    for (const auto& [kind, tile] : tiles) {
        // Read from the tile before its board is fetched, so the number cannot come from the
        // answer it is compared with.
        const std::string shown =
            Game()
                .Find(std::string("PowerScoreLeaderboardPageView/Body/Grid/") + tile + "/Score/Value")
                ->GetComponent<Label>()
                ->Text();
        auto& orchestrator = *service.GetPowerLeaderboardsDataFetcherOrchestrator(kind);
        orchestrator.Fetch();
        // Waits for the local scope, which is requested after the global one, and then reads the
        // global board. The next check stops the test if that board has no entry for the player.
        ASSERT_TRUE(Game().RunUntil([&] { return orchestrator.Fetcher(LeaderboardScope::Local).IsDataFetched(); }, 30))
            << tile;
        const auto& board = orchestrator.Fetcher(LeaderboardScope::Global).GetLeaderboard();
        ASSERT_TRUE(board && board->player) << tile << " has no own entry";
        // Without this, 0 on the tile and 0 on the server would pass as agreement.
        EXPECT_GT(board->player->score, 0) << tile;
        EXPECT_EQ(shown, Format("{0:N0}", board->player->score)) << tile;
    }
}

TEST_F(LeaderboardScreens, WithoutLeaderboardsTheTilesShowTheirScoresAtOnceAndOpenNothing) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        // Power scores stay on and only the leaderboards are switched off, so the tiles still have
        // something to show.
        world.clientConfig.Set("PowerScore", JsonValue::Object({{"enabled", true}, {"leaderboardsEnabled", false}}));
    });
    // The game has already read its configuration during the start, so the change needs a new
    // fetch, and the test waits until it has arrived.
    remoteconfig::RemoteConfig::ForceUpdate();
    ASSERT_TRUE(Game().RunUntil([] { return !gear::PowerScoreConfig::Get().leaderboardsEnabled; }, 10));
    const std::int64_t weapon = App::ServicesProvider().GetPowerScoreService().GetTotalWeaponPowerScore();
    ASSERT_GT(weapon, 0);
    OpenPage();
    Game().ExpectShown("PowerScoreLeaderboardPageView/Body/Grid/BestWeapon");
    // Shown the first time without counting up.
    Game().Frames(1);
    // One frame is too short for a number to count up, so the full score must have been set at
    // once.
    EXPECT_EQ(Game()
                  .Find("PowerScoreLeaderboardPageView/Body/Grid/WeaponsCollection/Score/Value")
                  ->GetComponent<Label>()
                  ->Text(),
              Format("{0:N0}", weapon));
    const auto& page = *FindObjectOfType<power::PowerScoreLeaderboardPageView>(true);
    for (const LeaderboardKind kind : EnumValues<LeaderboardKind>()) {
        EXPECT_FALSE(Tappable(page.Tile(kind))) << EnumName(kind);
        EXPECT_FALSE(page.Tile(kind).GetTransform().Find("Arrow")->GetSceneObject().ActiveSelf()) << EnumName(kind);
    }
    // Untouchable, and so nothing is asked.
    EXPECT_THROW(Game().Tap("BestWeapon"), std::exception);
    // Gives a wrongly opened screen or a late request time to appear before both are ruled out.
    Game().Seconds(1);
    EXPECT_EQ(App::CurrentScreenName(), "PowerScoreLeaderboardPageView");
    EXPECT_TRUE(Game().Server().Requests("metagame.powerLeaderboardsHandler.getLeaderboard").empty());
}

TEST_F(LeaderboardScreens, ARefusedScopeShowsItsCodeOnItsTabAlone) {
    Boot(Veteran);
    SeedWorld();
    OpenPage();
    Game().Wait("PowerScoreLeaderboardPageView/Body/Grid/BestWeapon");
    // The first request is the global one.
    Game().Server().Script("metagame.powerLeaderboardsHandler.getLeaderboard",
                           backend::Reply::Refuse("KVX-500").Times(1));
    Game().Tap("BestWeapon");
    ASSERT_TRUE(Game().RunUntil([] { return View().IsErrorShown(); }, 30));
    // The view shows the client's own code for this failure and not the server's "KVX-500".
    EXPECT_EQ(View().ErrorText(), "KVX-PWL-021");
    EXPECT_FALSE(View().IsLoadingShown());
    Game().Screenshot("/tmp/leaderboards_error.png");
    Game().Tap("Tabs/Local");
    ASSERT_TRUE(Game().RunUntil([] { return View().VisibleScope() == LeaderboardScope::Local; }, 5));
    // The refusal was scripted for one request, so the local scope loaded normally, and its tab
    // must not inherit the error.
    EXPECT_FALSE(View().IsErrorShown());
    EXPECT_TRUE(Game().ShowsText("Carla"));
    Game().Tap("Tabs/Global");
    // The error belongs to its scope and is still there on return, without waiting for a new
    // request.
    EXPECT_TRUE(View().IsErrorShown());
}

TEST_F(LeaderboardScreens, ASquadFoundedInThisRunBringsItsTabAndItsRequestAtTheNextPresentation) {
    Boot(Veteran);
    SeedWorld();
    OpenPage();
    Game().Wait("PowerScoreLeaderboardPageView/Body/Grid/BestWeapon");
    Game().Tap("BestWeapon");
    // Waits for the view to be showing as well, because a view not yet presented is not loading
    // either and would end the wait too early.
    ASSERT_TRUE(Game().RunUntil([] { return View().IsShowing() && !View().IsLoadingShown(); }, 30));
    // Looks the tabs up on each call instead of keeping a reference from one presentation to the
    // next.
    const auto tabs = [] { return FindObjectOfType<power::PowerLeaderboardsTabsView>(true); };
    EXPECT_FALSE(tabs()->IsSquadTabShown());
    const auto asked = [&] { return Game().Server().Requests("metagame.powerLeaderboardsHandler.getLeaderboard"); };
    ASSERT_TRUE(Game().RunUntil([&] { return asked().size() == 2u; }, 30)) << "the global and the local scope";

    // The squad is the clans service's record of the player.
    std::optional<clans::ClanActionMessages> answer;
    App::ClansInteractor().CreateClan("Night Owls", "DE", clans::ClanEmblem::Emblem7, clans::ClanColor::Blue,
                                      "We shoot at dawn", true, true,
                                      [&](clans::ClanActionMessages message, auto) { answer = message; });
    ASSERT_TRUE(Game().RunUntil([&] { return answer.has_value(); }, 30));
    // The wait ends with any answer, so success is checked on its own before the test relies on
    // the squad.
    ASSERT_EQ(answer, clans::ClanActionMessages::Success);
    EXPECT_FALSE(App::ClansInteractor().ClanPlayer().Clan().Id().empty());

    OpenPage();
    Game().Wait("PowerScoreLeaderboardPageView/Body/Grid/BestWeapon");
    Game().Tap("BestWeapon");
    ASSERT_TRUE(Game().RunUntil([] { return View().IsShowing() && !View().IsLoadingShown(); }, 30));
    EXPECT_TRUE(tabs()->IsSquadTabShown());
    // The first presentation asked for 2 scopes and the second asks for 3, global, local and
    // squad: 2 + 3 = 5.
    ASSERT_TRUE(Game().RunUntil([&] { return asked().size() == 5u; }, 30));
    EXPECT_EQ(asked().back().body["leaderboardScope"].AsString(), "squad");
    Game().Tap("Tabs/Squad");
    ASSERT_TRUE(Game().RunUntil([] { return View().VisibleScope() == LeaderboardScope::Squad; }, 5));
    EXPECT_FALSE(View().IsErrorShown());
    EXPECT_TRUE(View().IsPlayerBarShown());
    // Carla is in "Owls", so the list holds the members of the player's squad and not those of
    // every squad.
    EXPECT_FALSE(Game().ShowsText("Carla")) << "a member of another squad";
}

TEST_F(LeaderboardScreens, InFrenchTheRowsGroupTheirScoresTheFrenchWay) {
    // The locale is set in the preparation step, so the game starts in French rather than changing
    // to it later.
    Boot(Veteran, {.prepare = [] { Settings::Override("device", R"({"locale": "fr"})"); }});
    SeedWorld();
    OpenPage();
    Game().Wait("PowerScoreLeaderboardPageView/Body/Grid/BestWeapon");
    Game().Tap("BestWeapon");
    Game().Wait("PowerLeaderboardsView/Body/Lists/Global");
    ASSERT_TRUE(Game().RunUntil([] { return !View().IsLoadingShown(); }, 30));
    // As the top bar writes the player's own currencies.
    const Culture& french = Culture::Get("fr");
    // The scores of Anna and Bruno, both long enough to need a group separator. The second check
    // rules out that the same number also appears grouped by commas.
    for (const std::int64_t score : {1200000, 800000}) {
        EXPECT_TRUE(Game().ShowsText(ToText(score, "N0", french))) << score;
        EXPECT_FALSE(Game().ShowsText(ToText(score, "N0", Culture::Invariant()))) << score;
    }
}

TEST_F(LeaderboardScreens, TheTrophiesLeaderboardRanksLegendaryTrophies) {
    Boot(Veteran);
    Game().Server().RunScript(JsonValue::Parse(R"([
        {"addPlayer": {"name": "Anna", "countryCode": "DE", "scores": {"legacyTrophies": 1000000}}},
        {"addPlayer": {"name": "Bruno", "countryCode": "FR", "scores": {"legacyTrophies": 40}}}
    ])"));
    const std::string userId = App::MetagamePlayerHolder().Player().userId;
    Game().Server().WithWorld([&](backend::World& world) {
        // 75 lies between Bruno's 40 and Anna's 1,000,000, so the player has a place in the middle
        // of the board.
        world.players.at(userId).genericCurrencies.insert_or_assign("legacyTrophies", 75);
    });
    // As the Dezive's Nest opens it.
    GotoMenus(menus::MenusScreen::Home);
    const auto screen = FindObjectOfType<ui::ScreenViewPresenter>()
                            ->GetScreenViewController<trophies::LegendaryTrophiesLeaderboardsScreenViewController>(
                                menus::MenusScreen::LegendaryTrophiesLeaderboards);
    // The kind has to be chosen before the screen is presented, because it decides the title and
    // which ranking is loaded.
    screen->Setup(trophies::LeaderboardKind::LegacyTrophies);
    FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(screen);
    auto& view = *FindObjectOfType<trophies::LegendaryTrophiesLeaderboardsView>(true);
    // Both conditions are needed: before the view is showing, "not loading" is no sign that its
    // rows are there.
    ASSERT_TRUE(Game().RunUntil([&] { return view.IsShowing() && !view.IsLoadingShown(); }, 30));
    Game().Seconds(1);
    EXPECT_EQ(App::CurrentScreenName(), "LegendaryTrophiesLeaderboards");
    EXPECT_EQ(view.TitleText(), "LEGENDARY TROPHIES");
    EXPECT_TRUE(Game().ShowsText("1,000,000"));
    EXPECT_TRUE(Game().ShowsText("75"));
    EXPECT_TRUE(view.IsPlayerBarShown());
    Game().Screenshot("/tmp/leaderboards_trophies.png");
}

}  // namespace
}  // namespace karvex::leaderboards
