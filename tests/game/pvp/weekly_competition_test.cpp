#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/motion/gradients.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/menus/menus_screen.h"
#include "game/pvp/arenachallenge/views/round_card_bar_view.h"
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_views.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"
#include "support/game/pvp_hub_test.h"

namespace karvex::pvp {
namespace {

constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class WeeklyCompetition : public GameTest {
protected:
    void Shot(const std::string& name) {
        const char* folder = std::getenv("KARVEX_SHOTS");
        Game().Screenshot(std::string(folder ? folder : "/tmp") + "/weekly_competition_" + name + ".png");
    }
    void OpenTab() {
        CollectFeatureUnlock(Game(), "feature-weekly", 600);
        GotoMenusOnTheHub();
        Game().Wait("PvpView/Body/BattleArea/Arsenal", 30);
        Game().Tap("WeeklyCompetition");
    }
};

TEST_F(WeeklyCompetition, AnUnplacedPlayerSeesTheTopThreeWithPrizesTheTiersAndADash) {
    Boot(ArenaOpen, {.population = 60});
    OpenTab();
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("PvpWeeklyCompetitionIndividualRow*")); }, 30));
    Game().Seconds(1);
    Shot("global");
    // Three top rows with medals, then a header for every prize group and the rows of the last tier.
    EXPECT_TRUE(Game().ShowsText("Places 4 to 10"));
    EXPECT_TRUE(Game().ShowsText("Top 10%"));
    EXPECT_TRUE(Game().ShowsText("5,000")) << "the first place's battle tokens";
    EXPECT_TRUE(Game().ShowsText("Your place"));
    EXPECT_TRUE(Game().ShowsText("-")) << "an unplaced player shows no position";
    EXPECT_FALSE(Game().ShowsText("-0:")) << "the countdown never goes negative";
    // Countries show as their flags, the player's own beside the place.
    const Ref<Image> flag =
        Game().Find("PvpWeeklyCompetitionView/Content/Player/Global/Country")->GetComponent<Image>();
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->GetSprite().Name().starts_with("Textures/Flags/")) << flag->GetSprite().Name();
    EXPECT_TRUE(flag->GetSprite().Resolve().texture);
    // The top places' prize weapons show their flat thumbnails once their bundles are in.
    int thumbnails = 0;
    for (const Ref<PvpWeeklyCompetitionRankingElementIndividualView>& row :
         Game()
             .Find("PvpWeeklyCompetitionView")
             ->GetComponentsInChildren<PvpWeeklyCompetitionRankingElementIndividualView>()) {
        if (!row->RewardWeapon()) continue;
        const Ref<Image> picture = row->GetTransform().Find("Reward/Weapon")->GetSceneObject().GetComponent<Image>();
        EXPECT_TRUE(picture->Enabled());
        ASSERT_TRUE(picture->GetTexture());
        EXPECT_EQ(picture->GetTexture().Get(), row->RewardWeapon()->StandardizedThumbnail().Get());
        ++thumbnails;
    }
    EXPECT_EQ(thumbnails, 3) << "each of the three top places gives a weapon";

    Game().Tap("PvpWeeklyCompetitionView/Content/Header/Tabs/Squad");
    const auto alpha = [this](const std::string& list) {
        return Game().Find("PvpWeeklyCompetitionView/Content/Ranking/" + list)->GetComponent<CanvasGroup>()->Alpha();
    };
    Game().Frames(2);
    EXPECT_LT(alpha("Squads"), 0.9F) << "the chosen list fades in";
    Game().Seconds(0.5);
    EXPECT_FLOAT_EQ(alpha("Squads"), 1);
    Shot("squads");
    EXPECT_TRUE(Game().ShowsText("Per player"));
    EXPECT_TRUE(Game().ShowsText("Your squad"));

    // Scrolled down and shown again, the list is filled anew and opens at the three top places.
    Game().Tap("PvpWeeklyCompetitionView/Content/Header/Tabs/Global");
    const Ref<ScrollView> global =
        Game().Find("PvpWeeklyCompetitionView/Content/Ranking/Global")->GetComponent<ScrollView>();
    global->SetPosition({0, 400});
    Game().Frames(2);
    ASSERT_GT(global->Position().y, 0);
    Game().Tap("ArenaStatus");
    Game().Seconds(0.5);
    Game().Tap("WeeklyCompetition");
    ASSERT_TRUE(Game().RunUntil([&] { return global->Position().y == 0; }, 30));
    EXPECT_TRUE(Game().ShowsText("5,000"));
}

// The squads' list names the world's best squads, with or without a squad of one's own, and a member's own squad
// stands in its row under them.
TEST_F(WeeklyCompetition, TheSquadsTabNamesTheRankedSquadsAndThePlayersOwn) {
    Boot(ArenaOpen, {.population = 60});
    std::vector<std::string> best;
    Game().Server().WithWorld([&](backend::World& world) {
        for (const backend::RankedClan& clan : world.rankings.TopClans("arena", 3)) best.push_back(clan.name);
    });
    ASSERT_EQ(best.size(), 3U);
    const auto showSquads = [&] {
        Game().Tap("PvpWeeklyCompetitionView/Content/Header/Tabs/Squad");
        Game().Seconds(1);
    };
    OpenTab();
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("PvpWeeklyCompetitionIndividualRow*")); }, 30));
    const auto tabGradient = [this](const std::string& tab) {
        const Ref<SceneObject> button = Game().Find("PvpWeeklyCompetitionView/Content/Header/Tabs/" + tab);
        return button->GetComponent<ui::CustomRotatedGradient>()->Gradient();
    };
    const Gradient selected = tabGradient("Global");
    EXPECT_NE(tabGradient("Squad"), selected) << "the global tab is the one selected";
    showSquads();
    Shot("squads_without_own");
    EXPECT_EQ(tabGradient("Squad"), selected) << "the chosen tab takes the selected gradient";
    EXPECT_NE(tabGradient("Global"), selected);
    for (const std::string& name : best) EXPECT_TRUE(Game().ShowsText(name)) << name;

    // A squad of his own, with no points yet: its row names it, unplaced.
    Game().Server().RunScript(JsonValue::Array({JsonValue::Object(
        {{"addClan", JsonValue::Object({{"name", "Lone Pines"}, {"owner", App::PvpManager().Player().userId}})}})}));
    Relaunch();
    OpenTab();
    Game().Seconds(3);
    showSquads();
    Shot("squads");
    for (const std::string& name : best) EXPECT_TRUE(Game().ShowsText(name)) << name;
    EXPECT_TRUE(Game().ShowsText("Lone Pines"));
}

// The player's own block follows him into a squad while the hub stays up: the tab shows at once what its last batch
// brought and asks for the next, so the second return after the joining fills the block with the squad, and its squad
// line and squad place, hidden while he had none, come back.
TEST_F(WeeklyCompetition, ThePlayersBlockShowsTheSquadHeJoinedWhenTheTabComesBack) {
    Boot(ArenaOpen, {.population = 60});
    OpenTab();
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("PvpWeeklyCompetitionIndividualRow*")); }, 30));
    const std::string player = "PvpWeeklyCompetitionView/Content/Player/";
    EXPECT_FALSE(Game().Find(player + "Global/Squad")) << "no squad, no squad line";

    Game().Server().RunScript(JsonValue::Array({JsonValue::Object(
        {{"addClan", JsonValue::Object({{"name", "Lone Pines"}, {"owner", App::PvpManager().Player().userId}})}})}));
    for (int visit = 0; visit < 2; ++visit) {
        Game().Tap("ArenaStatus");
        Game().Seconds(0.5);
        Game().Tap("WeeklyCompetition");
        Game().Seconds(2);
    }
    ASSERT_TRUE(Game().RunUntil([&] { return bool(Game().Find(player + "Global/Squad")); }, 30))
        << "the squad line is back";
    EXPECT_EQ(Game().Find(player + "Global/Squad/Name")->GetComponent<Label>()->Text(), "Lone Pines");
    Game().Tap("PvpWeeklyCompetitionView/Content/Header/Tabs/Squad");
    Game().Frames(2);
    EXPECT_TRUE(Game().Find(player + "Squad/Position")) << "and so is the squad's place";
}

// A name's colour codes show as colours, in the lists and in the player's own block; a tag of its own is shown as
// typed.
TEST_F(WeeklyCompetition, ANamesColourCodesBecomeRichTextAndOtherTagsStayText) {
    Boot(ArenaOpen, {.population = 60});
    Game().Server().WithWorld([](backend::World& world) {
        const std::vector<backend::RankedPlayer> best = world.rankings.Top("arena", 1);
        ASSERT_EQ(best.size(), 1U);
        world.players.at(best[0].userId).info.name = "[ff4400]Blaze[-]";
        const std::string& own = App::PvpManager().Player().userId;
        world.players.at(own).info.name = "[b]Me[/b]<i>";
    });
    OpenTab();
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("PvpWeeklyCompetitionIndividualRow*")); }, 30));
    Game().Seconds(1);
    Shot("coloured_names");
    // The number of characters that the label sets, its tags left out; 0 when no label holds the text.
    const auto printed = [this](const std::string& text) -> std::size_t {
        for (const Ref<Label>& label : Game().Find("PvpWeeklyCompetitionView")->GetComponentsInChildren<Label>(true)) {
            if (label->Text() == text) return label->CharacterBoxes().size();
        }
        return 0;
    };
    EXPECT_EQ(printed("<color=#ff4400>Blaze</color>"), 5U) << "the first place's name, in its colour";
    EXPECT_EQ(printed("<b>Me</b>\xE2\x80\xB9i\xE2\x80\xBA"), 5U) << "the player's own name, bold, and <i> as text";
}

TEST_F(WeeklyCompetition, AFailedFetchTellsOfTheConnectionAndItsClosingLeavesForTheMissions) {
    Boot(ArenaOpen, {.population = 60});
    Game().Server().Script("metagame.rankingsHandler.getTop", backend::Reply::Refuse("KVX-500"));
    OpenTab();
    Game().WaitForText("Connection error");
    EXPECT_TRUE(Game().ShowsText("Please check your connection"));
    Game().Tap("DialogPopup/Ok");
    ASSERT_TRUE(Game().RunUntil([] { return App::CurrentScreenName() == "Missions"; }, 10));
}

TEST_F(WeeklyCompetition, WhileTheListsAreOnTheirWayTheHubsLoadingWindowCoversTheTab) {
    Boot(ArenaOpen, {.population = 60});
    Game().Server().Script("metagame.rankingsHandler.getTop", backend::Reply::Delay(3).Times(2));
    OpenTab();
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("Loading the weekly competition..."); }, 10));
    // The hub's own window says it, as for the hub's other tabs.
    const Ref<SceneObject> window = Game().Find("PvpView/Body/Content/Loading");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->ActiveInHierarchy());
    Shot("loading");
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("PvpWeeklyCompetitionIndividualRow*")); }, 30));
    EXPECT_FALSE(window->ActiveInHierarchy());
    EXPECT_FALSE(Game().ShowsText("Loading the weekly competition..."));
}

TEST_F(WeeklyCompetition, WithTheLoadoutPanelOnBothTabsTakeTheirCompactLayoutAndTheDefaultOneOtherwise) {
    Boot(ArenaOpen, {.population = 60});
    const auto compactRows = [this] {
        int compact = 0;
        for (const Ref<PvpWeeklyCompetitionRankingElementIndividualView>& row :
             Game()
                 .Find("PvpWeeklyCompetitionView")
                 ->GetComponentsInChildren<PvpWeeklyCompetitionRankingElementIndividualView>()) {
            if (row->GetComponent<RectTransform>()->LocalRect().height < 48) ++compact;
        }
        return compact;
    };
    const auto contentInset = [this](const std::string& content) {
        return Game().Find(content)->GetComponent<RectTransform>()->OffsetMin().x;
    };

    Game().Server().WithWorld(
        [](backend::World& world) { world.backendConfig.Set("pvpLoadout", JsonValue::Object({{"enabled", true}})); });
    App::BackendRemoteConfig().FetchConfig();
    ASSERT_TRUE(Game().RunUntil([] { return PvpLoadoutConfig::Get().Enabled; }, 30));
    CollectFeatureUnlock(Game(), "feature-arena-challenge", 900);
    OpenTab();
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("PvpWeeklyCompetitionIndividualRowCompact")); }, 30));
    Game().Seconds(1);
    Shot("compact");
    EXPECT_GT(compactRows(), 3);
    EXPECT_EQ(contentInset("PvpWeeklyCompetitionView/Content"), 340);
    EXPECT_TRUE(Game().ShowsText("Places 4 to 10")) << "the compact rows are filled as the others";
    Game().Tap("ArenaChallenge");
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("Round50")); }, 30));
    Game().Seconds(1);
    Shot("challenge_compact");
    FindObjectOfType<RoundCardBarView>(true)->SetCardOFocus(4);
    Game().Seconds(1.5);
    Shot("challenge_bonus_card");
    EXPECT_EQ(contentInset("PvpArenaChallengeView/Content"), 340);
    ASSERT_TRUE(Game().Find("PvpArenaChallengeView/Content/MarkersCompact"));
    EXPECT_FALSE(Game().Find("PvpArenaChallengeView/Content/Markers"));
    EXPECT_GT(Game().Find("PvpArenaChallengeView/Content/MarkersCompact/Row")->GetTransform().ChildCount(), 0)
        << "the markers are drawn on the compact bar";
    // The compact bar has its information button by its title; the wide one's is gone.
    EXPECT_FALSE(Game().Find("PvpArenaChallengeView/Content/Prizes/Info"));
    Game().Tap("PvpArenaChallengeView/Content/Prizes/InfoCompact");
    Game().ExpectShown("ArenaChallengeDetailsPopupView", 10);
    Game().PressKey(Key::Escape);
    Game().ExpectGone("ArenaChallengeDetailsPopupView", 10);

    // Switched off again, the next build of the hub is laid out as before.
    Game().Server().WithWorld(
        [](backend::World& world) { world.backendConfig.Set("pvpLoadout", JsonValue::Object({{"enabled", false}})); });
    App::BackendRemoteConfig().FetchConfig();
    ASSERT_TRUE(Game().RunUntil([] { return !PvpLoadoutConfig::Get().Enabled; }, 30));
    GotoMenus(menus::MenusScreen::Home);
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/BattleArea/Arsenal", 30);
    Game().Tap("WeeklyCompetition");
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("PvpWeeklyCompetitionIndividualRow")); }, 30));
    EXPECT_EQ(compactRows(), 0);
    EXPECT_EQ(contentInset("PvpWeeklyCompetitionView/Content"), 0);
}

// The info button's rules stay for a time that follows their length in letters, however many bytes a letter takes.
class WeeklyCompetitionTimer : public GameTest {};

TEST_F(WeeklyCompetitionTimer, TheRulesStayForTheirLengthInLettersNotInBytes) {
    CreateApp({.offline = true});
    const Ref<SceneObject> root = Game().Show("ui/UiRoot");
    const Ref<SceneObject> tab =
        Instantiate(Resources::Load<SceneObject>("pvp/weeklycompetition/PvpWeeklyCompetitionView"));
    tab->GetTransform().SetParent(&root->GetTransform(), false);
    const Ref<PvpWeeklyCompetitionTimerView> timer = tab->GetComponentInChildren<PvpWeeklyCompetitionTimerView>(true);
    ASSERT_TRUE(timer);
    // Sixty Cyrillic letters, two bytes each: a hold of 3 s by letters, 6 s by bytes; each half of the swap takes 0.5
    // s.
    std::string rules;
    for (int i = 0; i < 60; ++i) rules += "\u0436";
    timer->Setup("Ends in", "", rules, App::PvpManager());
    const Ref<CanvasGroup> clock = timer->GetTransform().Find("Clock")->GetComponent<CanvasGroup>();
    timer->GetTransform().Find("InfoButton")->GetComponent<Button>()->Click();
    Game().Seconds(1);
    EXPECT_FLOAT_EQ(clock->Alpha(), 0) << "the rules are shown in the clock's place";
    // There and back: 2 x (0.5 s + 1.5 s).
    Game().Seconds(3.5);
    EXPECT_FLOAT_EQ(clock->Alpha(), 1) << "the clock is back after the rules' own time";
}

// Before anything sets it up, the tab view marks the global tab, the one shown first, and its buttons pass their taps
// on.
TEST_F(WeeklyCompetitionTimer, TheTabsMarkTheGlobalListFromTheStartAndPassTheirTapsOn) {
    CreateApp({.offline = true});
    const Ref<SceneObject> root = Game().Show("ui/UiRoot");
    const Ref<SceneObject> tab =
        Instantiate(Resources::Load<SceneObject>("pvp/weeklycompetition/PvpWeeklyCompetitionView"));
    tab->GetTransform().SetParent(&root->GetTransform(), false);
    const Ref<PvpWeeklyCompetitionTabsView> tabs = tab->GetComponentInChildren<PvpWeeklyCompetitionTabsView>(true);
    ASSERT_TRUE(tabs);
    const auto line = [&](const char* path) { return tabs->GetTransform().Find(path)->GetSceneObject().ActiveSelf(); };
    EXPECT_TRUE(line("Global/Line"));
    EXPECT_FALSE(line("Squad/Line"));
    int global = 0;
    int squad = 0;
    tabs->GlobalTabClick.Subscribe(tabs.Get(), [&] { ++global; });
    tabs->SquadTabClick.Subscribe(tabs.Get(), [&] { ++squad; });
    tabs->GetTransform().Find("Squad")->GetComponent<Button>()->Click();
    tabs->GetTransform().Find("Global")->GetComponent<Button>()->Click();
    EXPECT_EQ(squad, 1);
    EXPECT_EQ(global, 1);
    tabs->GlobalTabClick.UnsubscribeAll(tabs.Get());
    tabs->SquadTabClick.UnsubscribeAll(tabs.Get());
}

}  // namespace
}  // namespace karvex::pvp
