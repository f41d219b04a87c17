/*
 * Builds the older arena's widgets from their templates in an offline application, feeds them
 * hand-made data and checks what ends up on screen: label texts, active flags, rectangles, sprites
 * and callbacks. One fixture creates the application, the UI root and the popup factory, and its
 * helpers make a widget under that root and read its children by path. A second fixture adds a
 * prize ranking fed by its own rank controller. Filling the lists, tweening and much of the layout
 * happen over frames, so a test first sets the data, then advances frames or seconds, and only
 * then reads the result. Child paths and numeric expectations are tied to the templates, so a
 * renamed child or a moved element shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "game/menus/widgets/patent_util.h"
#include "game/profile/profile.h"
#include "game/profilehub/ranking/ranking_list.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/arenachallenge/legacy/arena_challenge_legacy.h"
#include "game/pvp/arenachallenge/legacy/arena_challenge_view.h"
#include "game/pvp/arenachallenge/legacy/round_board.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/leagues/ui/league_promotion.h"
#include "game/pvp/leagues/ui/legacy_league_promotion.h"
#include "game/pvp/legacy/league_emblems.h"
#include "game/pvp/legacy/league_view.h"
#include "game/pvp/legacy/multiplayer_rank_items.h"
#include "game/pvp/legacy/pvp_rank_data.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// The older arena's views, made from their templates in a bare application.
class OlderArenaViews : public GameTest {
protected:
    // The order matters: the application has to exist before the root can be shown, and the popup
    // factory is looked up among the root's children.
    void SetUp() override {
        CreateApp({.offline = true});
        _root = Game().Show("ui/UiRoot");
        _popups = _root->GetComponentInChildren<ui::PopupFactory>();
    }

    // Loads the template, parents the copy under the UI root so that it belongs to the running
    // scene, and returns the T found on the copy's top object. Parts deeper in the template are
    // fetched by the tests with GetComponentInChildren.
    template <class T>
    Ref<T> Make(const std::string& templateName) {
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>(templateName));
        object->GetTransform().SetParent(&_root->GetTransform(), false);
        return object->GetComponent<T>();
    }

    // Asks for the object's own active flag. A path that finds nothing counts as hidden, so a
    // false result means either absent or switched off, while a true result proves that the child
    // exists.
    static bool Shown(const Component& owner, const std::string& path) {
        const Ref<Transform> found = owner.GetTransform().Find(path);
        return found && found->GetSceneObject().ActiveSelf();
    }

    // Unlike Shown, this needs the path to exist and to carry a Label, because both are
    // dereferenced without a check. It returns the label's raw string, mark-up included.
    static std::string Text(const Component& owner, const std::string& path) {
        return owner.GetTransform().Find(path)->GetSceneObject().GetComponent<Label>()->Text();
    }

    // Parent of the widgets and holders the tests create; each fixture instance gets its own
    // through SetUp.
    Ref<SceneObject> _root;
    Ref<ui::PopupFactory> _popups;
};

TEST_F(OlderArenaViews, ALeagueRowShowsItsPlaceChangeSeriesAndEmblems) {
    const Ref<RankingLeagueListItem> row = Make<RankingLeagueListItem>("pvp/legacy/RankingLeagueListItem");
    ASSERT_TRUE(row);
    // The arguments are chosen to be told apart: place 1234, change -3, then 1500 and 2500. The
    // trophies label must show the last of them, so swapping the two scores would be caught. The
    // emblems are flags joined with |, which lets two medals show at once.
    row->SetPlayerInfo(1234, -3, "Ann", Patent{}, LeagueEmblems::Veteran | LeagueEmblems::OnFire, 1500, 2500);
    EXPECT_EQ(Text(*row, "Place/Position"), "1,234");
    EXPECT_EQ(Text(*row, "Score/Trophies"), "2,500");
    // The change is printed without its sign; the direction is carried by the arrow alone. For -3
    // the label reads 3 and the arrow keeps a positive y scale and the red tint.
    EXPECT_EQ(Text(*row, "Place/Change/Amount"), "3");
    EXPECT_TRUE(Shown(*row, "Place/Change/Arrow"));
    EXPECT_GT(row->GetTransform().Find("Place/Change/Arrow")->LocalScale().y, 0);
    EXPECT_EQ(row->GetTransform().Find("Place/Change/Arrow")->GetSceneObject().GetComponent<Image>()->GetColor(),
              *Color::Parse("#e0524a"));
    // The placeholder and the arrow exclude each other: any change other than zero hides the
    // placeholder.
    EXPECT_FALSE(Shown(*row, "Place/SmallEmpty"));
    EXPECT_FALSE(Shown(*row, "Medals/Novice"));
    EXPECT_TRUE(Shown(*row, "Medals/Veteran"));
    EXPECT_TRUE(Shown(*row, "Medals/OnFire"));

    // A gain turns the arrow over; no change shows the placeholders and no arrow.
    row->SetPlayerInfo(5, 2, "Ann", Patent{}, LeagueEmblems::None, 0, 0);
    // Only the sign of the scale is tested, so the template may size the arrow freely.
    EXPECT_LT(row->GetTransform().Find("Place/Change/Arrow")->LocalScale().y, 0);
    row->SetPlayerInfo(5, 0, "Ann", Patent{}, LeagueEmblems::Novice, 0, 0);
    EXPECT_FALSE(Shown(*row, "Place/Change/Arrow"));
    EXPECT_TRUE(Shown(*row, "Place/SmallEmpty"));
    EXPECT_TRUE(Shown(*row, "Medals/Novice"));

    // A best of 3 with a win, a match to play and a loss: three slots, the rest of the grid hidden.
    row->SetBestOfWinsView(3, {StreakBattleResults::Win, StreakBattleResults::Pending, StreakBattleResults::Lost});
    EXPECT_TRUE(Shown(*row, "Results"));
    // The series takes the place of the score, so the two blocks must never show together.
    EXPECT_FALSE(Shown(*row, "Score"));
    EXPECT_TRUE(Shown(*row, "Results/Slot1/Win"));
    // A match still to play shows its slot with neither mark, which is why both Win and Lose are
    // checked for slot 2.
    EXPECT_FALSE(Shown(*row, "Results/Slot2/Win"));
    EXPECT_FALSE(Shown(*row, "Results/Slot2/Lose"));
    EXPECT_TRUE(Shown(*row, "Results/Slot3/Lose"));
    EXPECT_FALSE(Shown(*row, "Results/Slot4"));
    EXPECT_FALSE(Shown(*row, "Results/Slot5"));
}

// The league list: the players in a promotion series in their series form, then the other players' header and the
// others, the player's own row also filling the pinned one; built once, later fills only change the series header.
// The league tab's head shows the player's own rank: the ladder of insignias stopped at his and marked, the insignia
// with the next one and the points towards it, and his rank points.
TEST_F(OlderArenaViews, TheLeagueTabsHeadShowsThePlayersRankOnTheLadderOfInsignias) {
    // The view is handed no rank by the test, so the user's rank is set before the view is made.
    // The assertion below stops the test early if 12,345 no longer falls in this insignia's range,
    // since the expectations after it depend on that.
    App::User().SetRank(12'345);
    ASSERT_EQ(App::User().Patent(), Patent::GoldenScorpion);
    const Ref<MultiplayerLeagueView> view = Make<MultiplayerLeagueView>("pvp/legacy/MultiplayerLeagueView");
    const Ref<Transform> strip = view->GetTransform().Find("Header/Rank/Ladder/Strip");
    Game().Frames(3);
    // Each step down the ladder is 34 units, and the sixth insignia is the player's.
    EXPECT_FLOAT_EQ(strip->LocalPosition().y, 34 * 5);
    std::vector<std::string> marked;
    // Collects the name of each marked insignia instead of looking at the expected one alone, so a
    // second mark left on the ladder fails the comparison as well.
    for (const Ref<Transform>& insignia : strip->Children())
        if (Shown(*insignia, "Mark")) marked.push_back(insignia->GetSceneObject().Name());
    EXPECT_EQ(marked, std::vector<std::string>{"GoldenScorpion"});
    const auto sprite = [&](const char* path) {
        return view->GetTransform().Find(path)->GetSceneObject().GetComponent<Image>()->GetSprite();
    };
    EXPECT_EQ(sprite("Header/Rank/Progress/Top/Current"), menus::PatentUtil::GetPatentSprite(Patent::GoldenScorpion));
    EXPECT_EQ(sprite("Header/Rank/Progress/Top/Next"), menus::PatentUtil::GetPatentSprite(Patent::CopperWolf));
    // The label counts total points against the next threshold, while the bar below counts only
    // the stretch inside the current insignia. From 8,000 to 16,000 that is (12,345 - 8,000) /
    // 8,000, or about 0.54, and not 12,345 / 16,000, which would be about 0.77.
    EXPECT_EQ(Text(*view, "Header/Rank/Progress/Numbers"), "12,345 / 16,000");
    EXPECT_FLOAT_EQ(view->GetTransform()
                        .Find("Header/Rank/Progress/Bar/Fill")
                        ->GetSceneObject()
                        .GetComponent<Image>()
                        ->FillAmount(),
                    (12'345.0F - 8'000) / 8'000);
}

TEST_F(OlderArenaViews, TheLeagueListPutsTheSeriesFirstThenTheChallengersAndIsBuiltOnce) {
    const Ref<MultiplayerLeagueView> view = Make<MultiplayerLeagueView>("pvp/legacy/MultiplayerLeagueView");
    ASSERT_TRUE(view);
    // Makes one listed player. The id doubles as the name so that a row can be recognised by its
    // Name label. The series text does not sort the player into a group; that is decided by which
    // of the two lists the player is passed in.
    const auto player = [](const char* id, int position, bool isPlayer, const char* series) {
        FormattedLeaguePlayerInfo record;
        record.publicId = id;
        record.name = id;
        record.trophies = 50;
        record.streakInfo = series;
        LeaguePlayerInfo info(record, isPlayer);
        info.SetPosition(position);
        return info;
    };
    // Nothing to list builds nothing.
    view->StartRoutine(view->PopulateLeagueRanking({}, {}, "Best of 3"));
    Game().Frames(3);
    EXPECT_FALSE(view->IsInitialized());

    view->StartRoutine(
        view->PopulateLeagueRanking({player("Ann", 1, false, "1_200"), player("Bo", 2, false, "2_10000")},
                                    {player("Cy", 3, false, ""), player("Me", 4, true, "")}, "Best of 3"));
    Game().Frames(3);
    ASSERT_TRUE(view->IsInitialized());
    const Ref<Transform> table = view->GetTransform().Find("List/Content");
    std::vector<std::string> names;
    for (const Ref<Transform>& row : table->Children()) {
        const Ref<RankingLeagueListItem> item = row->GetSceneObject().GetComponent<RankingLeagueListItem>();
        // The header between the groups is a child of the same table but has no list item
        // component, so a null lookup is how it is recognised.
        names.push_back(item ? Text(*item, "Name") : "header");
    }
    // Two series players, the header and two others make five children. Both the order and the
    // number matter, and the second fill at the end must leave the same five.
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bo", "header", "Cy", "Me"}));
    // The index counts the header too: 0 and 1 are the series rows, 2 is the header, for which
    // this returns null, and 3 is Cy.
    const auto row = [&](std::size_t index) {
        return table->GetChild(static_cast<int>(index)).GetSceneObject().GetComponent<RankingLeagueListItem>();
    };
    EXPECT_TRUE(Shown(*row(0), "Results"));
    EXPECT_FALSE(Shown(*row(0), "Score"));
    // The series text "1_200" has to come out as a win in the first slot.
    EXPECT_TRUE(Shown(*row(0), "Results/Slot1/Win"));
    EXPECT_TRUE(Shown(*row(3), "Score"));
    EXPECT_FALSE(Shown(*row(3), "Results"));
    EXPECT_EQ(Text(*view, "Titles/BestOf/Label"), "Best of 3");
    // Me is the one record built with isPlayer set, and its row in the table stays in place while
    // the pinned row repeats it.
    EXPECT_EQ(
        Text(*view->GetTransform().Find("Pinned")->GetSceneObject().GetComponent<RankingLeagueListItem>(), "Name"),
        "Me");

    // Built already: another fill rewrites the header and leaves the rows.
    view->StartRoutine(view->PopulateLeagueRanking({}, {player("Zed", 1, false, "")}, "Best of 5"));
    Game().Frames(3);
    EXPECT_EQ(Text(*view, "Titles/BestOf/Label"), "Best of 5");
    EXPECT_EQ(table->ChildCount(), 5);
}

TEST_F(OlderArenaViews, ALeagueChangeIsToldByThePopupOfItsDirection) {
    // The presenter is put on a plain object and called directly, so no server answer or menu is
    // needed to cause a league change.
    const Ref<SceneObject> holder = &SceneObject::Create("LeagueReactions", _root->GetTransform());
    const Ref<LeaguePresenter> presenter = &holder->AddComponent<LeaguePresenter>();
    // Up a league: the celebration. Down, or within the step: the update popup naming the new step.
    presenter->OnLeagueChanged(PvpLeague::Copper_I, PvpLeague::Silver_V);
    Game().Seconds(1);
    // Each direction is checked on both popups, because opening the right one is not enough if the
    // other opens with it.
    EXPECT_TRUE(presenter->LeaguePromotionPopup()->IsShowing());
    EXPECT_FALSE(presenter->LeagueDemotionPopup()->IsShowing());
    // The older celebration: the new step's name and division symbol, under its badge.
    EXPECT_TRUE(Game().ShowsText("SILVER V"));
    EXPECT_TRUE(presenter->LeaguePromotionPopup()->GetTransform().Find("Frame/Body/Badge/Division"));
    // Pictures are written only when this environment variable names a folder, so an ordinary run
    // leaves no files from this test.
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/older_league_promotion.png");
    // The popup is dismissed before the next change, so that a later IsShowing speaks of that
    // change and not of this one.
    presenter->LeaguePromotionPopup()->Dismiss(true);
    presenter->OnLeagueChanged(PvpLeague::Silver_V, PvpLeague::Copper_I);
    Game().Seconds(1);
    EXPECT_TRUE(presenter->LeagueDemotionPopup()->IsShowing());
    EXPECT_TRUE(Game().ShowsText("You have moved to Copper I."));
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/older_league_demotion.png");
    presenter->LeagueDemotionPopup()->Dismiss(true);
    // The same league on both sides is not a promotion, so it goes to the update popup. The
    // celebration dismissed earlier must stay closed.
    presenter->OnLeagueChanged(PvpLeague::Gold_III, PvpLeague::Gold_III);
    Game().Seconds(1);
    EXPECT_TRUE(presenter->LeagueDemotionPopup()->IsShowing());
    EXPECT_FALSE(presenter->LeaguePromotionPopup()->IsShowing());
}

TEST_F(OlderArenaViews, TheLeagueComponentsTakeTheLeagueServiceAsTheMenusResolverHandsItOut) {
    SceneObject& holder = SceneObject::Create("LeagueDependents", _root->GetTransform());
    // The holder is inactive for the whole test, and the lookup and the injection below have to
    // work on its components all the same.
    holder.SetActive(false);
    holder.AddComponent<ShowLeagueEmblem>();
    holder.AddComponent<LeaguePresenter>();
    holder.AddComponent<LeagueInfoController>();
    // The resolver reaches a component only through the dependency interface, as it does here.
    LeagueInteractor interactor;
    // The query is by interface and not by concrete type. A component that stopped implementing
    // the interface for this service would still compile, but would drop out of the list and make
    // the count 2.
    const auto dependents = holder.GetComponents<menus::IDependent<LeagueInteractor>>();
    EXPECT_EQ(dependents.size(), 3U);
    for (const auto& dependent : dependents) dependent->Inject(interactor);
    // Addresses are compared, so each component must hold this very interactor and not a copy of
    // it.
    EXPECT_EQ(holder.GetComponent<ShowLeagueEmblem>()->GetDependency(), &interactor);
    EXPECT_EQ(holder.GetComponent<LeaguePresenter>()->GetDependency(), &interactor);
    EXPECT_EQ(holder.GetComponent<LeagueInfoController>()->GetDependency(), &interactor);
}

TEST_F(OlderArenaViews, TheChallengeTabButtonFollowsTheSwitchWithoutARestartAndTheOtherTabsCloseTheGap) {
    SceneObject& tabs = SceneObject::Create("Tabs", _root->GetTransform());
    // The bar is 400 wide and the distributor shares the width among its active children: 400 / 1
    // = 400 with the challenge tab off, 400 / 2 = 200 with it on.
    tabs.AddComponent<RectTransform>().SetSize({400, 50});
    tabs.AddComponent<ui::UIDistribute>();
    SceneObject& leagues = SceneObject::Create("Leagues", tabs.GetTransform());
    leagues.AddComponent<RectTransform>();
    SceneObject& challenge = SceneObject::Create("Challenge", tabs.GetTransform());
    challenge.AddComponent<RectTransform>();
    // This component switches off the object it sits on, so it must still hear about a config
    // change while that object is inactive. Turning the tab back on below depends on it.
    challenge.AddComponent<ArenaChallengeTabDisabler>();
    const auto leaguesWidth = [&] { return leagues.GetComponent<RectTransform>()->Width(); };

    // Off by default: the one remaining button takes the whole bar.
    EXPECT_FALSE(challenge.ActiveSelf());
    EXPECT_FLOAT_EQ(leaguesWidth(), 400);
    // No frame passes between the config update and the checks, so both the switch and the new
    // widths must take effect within the call.
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ArenaChallengeConfig": {"IsEnabled": true}})");
    EXPECT_TRUE(challenge.ActiveSelf());
    EXPECT_FLOAT_EQ(leaguesWidth(), 200);
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ArenaChallengeConfig": {"IsEnabled": false}})");
    EXPECT_FALSE(challenge.ActiveSelf());
    EXPECT_FLOAT_EQ(leaguesWidth(), 400);
}

TEST_F(OlderArenaViews, TheLeagueListNeedsARowAndABonusForEachLeagueAndHighlightsThePlayers) {
    const Ref<legacy::LeagueInfoPopup> popup = _popups->Get<legacy::LeagueInfoPopup>();
    const std::vector<Ref<LeagueData>>& leagues = LeagueDataFactory::AllLeagueData();
    // The bonus lists below are written by hand for seven leagues, so a league added to the data
    // stops the test here with a clear count.
    ASSERT_EQ(leagues.size(), 7u);
    FormattedLeaguePlayerInfo sent;
    sent.currentLeague = static_cast<int>(PvpLeague::Gold_III);
    // 0.65 differs on purpose from the 0.3 that stands at Gold's index in the bonus list, which
    // makes it visible which of the two sources a row has used.
    sent.extraBtMult = 0.65F;
    const LeaguePlayerInfo record(sent, true);
    const Ref<LeagueData> gold = LeagueDataFactory::GetLeagueData(PvpLeague::Gold_III);
    // The popup compares three lengths: its own rows, the leagues and the bonuses, reported in
    // that order as 7, 7, 6. If Show returned normally, no expectation in the catch block would
    // run, so the explicit failure after it is what makes a missing exception count.
    try {
        popup->Show(record, *gold, leagues, {{0}, {0.1f}, {0.2f}, {0.3f}, {0.4f}, {0.5f}});
        ADD_FAILURE() << "six bonuses for seven leagues were taken";
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), "Incompatible Leagues UI and Data Lengths: 7, 7, 6");
    }
    // The lengths have to be checked before anything opens; a refused call leaves the popup closed
    // and fit for the correct call that follows.
    EXPECT_FALSE(popup->IsShowing());
    popup->Show(record, *gold, leagues, {{0}, {0.1f}, {0.2f}, {0.3f}, {0.4f}, {0.5f}, {0.6f}});
    Game().Seconds(1);
    const std::vector<Ref<LeagueInfoUI>> rows = popup->GetComponentsInChildren<LeagueInfoUI>(true);
    ASSERT_EQ(rows.size(), 7u);
    // The player's own row takes the bonus from the player's record, 0.65 giving 65%, and ignores
    // the 0.3 in the list. The row before it has no such record and prints the list's 0.2 as 20%.
    EXPECT_EQ(Text(*rows[3], "Bonus"), "+ 65%");
    EXPECT_EQ(Text(*rows[2], "Bonus"), "+ 20%");
    // The highlight is a scale of 1.1 on the player's row alone; its neighbour stays at 1.0.
    EXPECT_FLOAT_EQ(rows[3]->GetTransform().LocalScale().x, 1.1f);
    EXPECT_FLOAT_EQ(rows[2]->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(OlderArenaViews, ATopLeagueHasNeitherDivisionSymbolNorDivision) {
    EXPECT_FALSE(LeagueUtils::GetPvpLeagueDivisionSymbol(PvpLeague::Master));
    // A division's symbol is the shipped picture named by its number: V is "5".
    const Ref<Texture> five = Resources::Load<Texture>("Leagues/Divisions/5");
    ASSERT_TRUE(five);
    EXPECT_EQ(LeagueUtils::GetPvpLeagueDivisionSymbol(PvpLeague::Steel_V), five);
    EXPECT_EQ(LeagueUtils::GetPvpLeagueDivisionSymbol(PvpLeague::Gold_II),
              Resources::Load<Texture>("Leagues/Divisions/2"));
    // A league without divisions yields an empty string here, just as it yields no symbol above,
    // so callers can pass both results straight on to a view.
    EXPECT_EQ(LeagueUtils::GetLocalizedDivision(PvpLeague::Gold_III), "Division III");
    EXPECT_EQ(LeagueUtils::GetLocalizedDivision(PvpLeague::GrandMaster), "");

    // The league tab's head shows a division's symbol, and none at all for a league without divisions: an empty
    // picture would draw a plain box in the league's colour.
    const Ref<MultiplayerLeagueView> view = Make<MultiplayerLeagueView>("pvp/legacy/MultiplayerLeagueView");
    ASSERT_TRUE(view);
    // A league with a symbol is set first on the same view, so the later call has to hide a
    // picture that was already visible and cannot pass merely because the template starts hidden.
    view->SetLocalPlayerLeagueInfo("STEEL", "Division V", Sprite(), Sprite(five), Color::Red);
    EXPECT_TRUE(Shown(*view, "Header/Emblem/Division"));
    view->SetLocalPlayerLeagueInfo("MASTER", "", Sprite(),
                                   Sprite(LeagueUtils::GetPvpLeagueDivisionSymbol(PvpLeague::Master)), Color::Red);
    EXPECT_FALSE(Shown(*view, "Header/Emblem/Division"));
}

TEST_F(OlderArenaViews, TheBoardsCountersAndOrdinalsFollowTheRound) {
    // One row of the table: the round given to both counters, the text and visibility expected of
    // the bonus counter, and the text expected of the final one.
    struct Case {
        int round;
        std::string bonus;
        bool bonusShown;
        std::string final;
    };
    const Ref<ArenaChallengeView> tab = Make<ArenaChallengeView>("pvp/legacy/ArenaChallengeView");
    ASSERT_TRUE(tab);
    // Both counters are bound as references into the tab's own children, and the same two objects
    // go through all the cases in turn. Each SetCurrentRound must therefore replace what the
    // earlier round left, the active flag included.
    ArenaChallengeBonusRoundCounter& bonus = *tab->GetComponentInChildren<ArenaChallengeBonusRoundCounter>(true);
    ArenaChallengeFinalRoundCounter& final = *tab->GetComponentInChildren<ArenaChallengeFinalRoundCounter>(true);
    // The bonus counter counts to the next multiple of five, the final one to 50. Round 3 gives 5
    // - 3 = 2 and 50 - 3 = 47; round 5 is itself a bonus round and reads NOW. At 46, 49 and 50 the
    // next special round is the final one, so the bonus counter hides, though its text is still
    // kept up to date.
    for (const Case& test : std::vector<Case>{{0, "5 TO GO", true, "50 TO GO"},
                                              {3, "2 TO GO", true, "47 TO GO"},
                                              {5, "NOW", true, "45 TO GO"},
                                              {46, "4 TO GO", false, "4 TO GO"},
                                              {49, "1 TO GO", false, "1 TO GO"},
                                              {50, "NOW", false, "NOW"}}) {
        bonus.SetCurrentRound(test.round);
        final.SetCurrentRound(test.round);
        EXPECT_EQ(Text(bonus, "Count"), test.bonus) << test.round;
        EXPECT_EQ(bonus.GetSceneObject().ActiveSelf(), test.bonusShown) << test.round;
        EXPECT_EQ(Text(final, "Count"), test.final) << test.round;
    }
    // At round 5 the label says NOW while NextBonusRound already points to 10. The click below
    // reports that next round, not the current one.
    bonus.SetCurrentRound(5);
    EXPECT_EQ(bonus.NextBonusRound(), 10);
    // The counters' own buttons tell the round to show: the next bonus round, and the final one.
    std::vector<int> clicked;
    bonus.OnClick.Subscribe(tab.Get(), [&](int round) { clicked.push_back(round); });
    final.OnClick.Subscribe(tab.Get(), [&](int round) { clicked.push_back(round); });
    bonus.GetComponent<Button>()->Click();
    final.GetComponent<Button>()->Click();
    EXPECT_EQ(clicked, (std::vector<int>{10, 50}));
    // The diamonds back fade in through the counter's alpha tween, from nothing to whole.
    final.PlayShowDiamondsBackAnimation();
    const Ref<TweenAlpha> fade = final.GetTransform().Find("DiamondsBack")->GetComponent<TweenAlpha>();
    ASSERT_TRUE(fade);
    EXPECT_TRUE(fade->Enabled());
    EXPECT_FLOAT_EQ(fade->Value(), 0.0F);
    Game().Seconds(1);
    EXPECT_FLOAT_EQ(fade->Value(), 1.0F);
    EXPECT_TRUE(final.GetTransform().Find("DiamondsBack")->GetSceneObject().ActiveSelf());
    // 11, 12 and 13 take "th" although their last digits are 1, 2 and 3, while 21 goes back to
    // "st". These are the cases a rule based on the last digit alone would get wrong.
    const std::vector<std::pair<int, std::string>> ordinals = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},
                                                               {4, "4th"},   {8, "8th"},   {11, "11th"},
                                                               {12, "12th"}, {13, "13th"}, {21, "21st"}};
    for (const auto& [number, text] : ordinals) EXPECT_EQ(ArenaChallengeRoundView::Ordinal(number), text);
    // For these inputs the index is half the number less one: 2 gives 0, 4 gives 1 and 6 gives 2.
    EXPECT_EQ(ArenaChallengeRoundView::RewardIndex(2), 0);
    EXPECT_EQ(ArenaChallengeRoundView::RewardIndex(4), 1);
    EXPECT_EQ(ArenaChallengeRoundView::RewardIndex(6), 2);
}

// The mission panel places its buttons by the run: the start-round button stands in the first round's place on round 1
// and in the later rounds' place beside the give-up button afterwards; the start section rests on the timer while the
// next entry is paid, and reaches down to the foot of the round row once it is free.
TEST_F(OlderArenaViews, TheMissionPanelPlacesItsStartButtonsByTheRoundAndTheFreeEntry) {
    const Ref<ArenaChallengeView> tab = Make<ArenaChallengeView>("pvp/legacy/ArenaChallengeView");
    ASSERT_TRUE(tab);
    const Ref<ArenaChallengeMissionInfo> mission = tab->GetComponentInChildren<ArenaChallengeMissionInfo>(true);
    ASSERT_TRUE(mission);
    // Reads the rectangle on the screen, so that elements under different parents can be compared
    // directly.
    const auto rect = [&](const char* path) {
        return mission->GetTransform().Find(path)->GetSceneObject().GetComponent<RectTransform>()->ScreenRect();
    };
    // Compares all four edges with a tolerance of less than one unit, which absorbs rounding in
    // the layout but not a button standing in the wrong place.
    const auto same = [](const Rect& a, const Rect& b) {
        return std::abs(a.Left() - b.Left()) < 1 && std::abs(a.Right() - b.Right()) < 1 &&
               std::abs(a.Bottom() - b.Bottom()) < 1 && std::abs(a.Top() - b.Top()) < 1;
    };
    ArenaChallengeDataHolder holder({}, {}, {});
    // The delay is in seconds: 24 * 3600 = 86,400, one day between free entries.
    holder.Config.freeEntryDelayInSeconds = 24 * 3600;
    holder.Progress.currentlyInChallenge = true;
    // The index counts from zero, so 0 is round 1. The list comes back to 0 at the end because the
    // button must also return to the first place, not only leave it.
    for (const auto& [index, place] : std::vector<std::pair<int, const char*>>{
             {0, "Round/FirstRound"}, {1, "Round/AllRounds"}, {7, "Round/AllRounds"}, {0, "Round/FirstRound"}}) {
        holder.Progress.currentRoundIndex = index;
        mission->UpdateMetadata(holder, true);
        // A frame has to pass after the metadata change before the rectangles are read.
        Game().Frames(1);
        EXPECT_TRUE(same(rect("Round/Start"), rect(place))) << "round " << index + 1;
    }
    // Without this check a template with both places on the same spot would satisfy every
    // comparison in the loop, whichever place the button was given.
    EXPECT_FALSE(same(rect("Round/FirstRound"), rect("Round/AllRounds"))) << "the two places should differ";

    holder.Progress.currentlyInChallenge = false;
    // An entry made just now leaves the whole day still to wait, so the next one is paid and the
    // timer shows.
    holder.Progress.lastEntryTime = core::TrustedClock::UtcNow();
    mission->UpdateMetadata(holder, true);
    Game().Frames(1);
    ASSERT_TRUE(Shown(*mission, "Entry/Timer"));
    // The start section's lower edge is expected two units from the timer's upper edge, give or
    // take one.
    EXPECT_NEAR(rect("Entry/Start").Bottom(), rect("Entry/Timer").Top() + 2, 1);
    // Two days are 48 hours against a delay of 24, so the entry is free again. The timer
    // disappears and the start section stretches to the lower edge of the round row.
    holder.Progress.lastEntryTime = core::TrustedClock::UtcNow() - TimeSpan::FromDays(2);
    mission->UpdateMetadata(holder, true);
    Game().Frames(1);
    EXPECT_FALSE(Shown(*mission, "Entry/Timer"));
    EXPECT_NEAR(rect("Entry/Start").Bottom(), rect("Round").Bottom(), 1);
}

TEST_F(OlderArenaViews, ABonusRoundsWeaponPrizeIsReadWholeBesideItsNeighboursNumbers) {
    const Ref<ArenaChallengeRoundView> round = Make<ArenaChallengeRoundView>("pvp/legacy/ArenaChallengeBonusRound");
    ASSERT_TRUE(round);
    // The weapon text goes into the first tier's label and the plain number 48 into the second's,
    // so one round shows a long prize and a short one side by side.
    round->SetWeaponReward(0);
    round->SetReward(1, 48);
    Game().Frames(2);
    const auto label = [&](const char* path) { return round->GetTransform().Find(path)->GetComponent<Label>(); };
    const Ref<Label> weapon = label("Tier1/Reward");
    ASSERT_TRUE(weapon->Text().starts_with("Tier ") && weapon->Text().ends_with(" weapon")) << weapon->Text();
    // The label's string stays whole even when the drawn text is cut, so the check goes by the
    // characters laid out: the last one must be the final n of "weapon". The emptiness check comes
    // first because back() on an empty vector is undefined.
    const std::vector<Label::CharacterBox> boxes = weapon->CharacterBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().code, U'n') << "the prize is cut short";
    // A long prize may shrink to fit, but not below size 12, and the printed height must still lie
    // within the label's own rectangle.
    EXPECT_GE(weapon->FittedFontSize(), 12.0F);
    EXPECT_LE(weapon->PrintedSize().y, weapon->GetComponent<RectTransform>()->Size().y);
    EXPECT_EQ(label("Tier2/Reward")->LineCount(), 1);
    // Equal fitted and set sizes mean that the number was not shrunk along with its long
    // neighbour.
    EXPECT_EQ(label("Tier2/Reward")->FittedFontSize(), label("Tier2/Reward")->FontSize()) << "a number keeps its size";
    Game().Screenshot("/tmp/arena_bonus_round.png");
}

TEST_F(OlderArenaViews, AFirstPlaceInABonusRoundWinsItsWeaponOnlyWhenTheRoundOffersOne) {
    const Ref<ArenaChallengeRoundView> view = Make<ArenaChallengeRoundView>("pvp/legacy/ArenaChallengeBonusRound");
    ASSERT_TRUE(view);
    metagame::ArenaChallengeRoundData round;
    round.isBonusRound = true;
    // Each possible prize has its own kind or amount, a weapon, 300 tokens or 900 gold, so the
    // reported type and value reveal which tier was read.
    round.firstTierPrize.tokens = 300;
    round.secondTierPrize.gold = 900;
    round.firstTierPrize.weaponId = "Kestrel";
    view->UpdateRoundMetadata(round);
    view->SetRoundWinner(true, 1);
    EXPECT_EQ(view->WinnedRewardType(), ArenaChallengeRoundView::RewardType::Weapon);

    // No weapon from the server: first place wins the first tier's tokens, and third place still its coins.
    round.firstTierPrize.weaponId.clear();
    // The changed round is handed over again before a winner is set, since the view's reward
    // follows from the metadata it was last given.
    view->UpdateRoundMetadata(round);
    // Place 2 still belongs to the first tier and reads its 300 tokens, while place 3 falls to the
    // second tier and reads 900 gold, reported as coins.
    view->SetRoundWinner(true, 2);
    EXPECT_EQ(view->WinnedRewardType(), ArenaChallengeRoundView::RewardType::PvpToken);
    EXPECT_EQ(view->WinnedRewardValue(), 300);
    view->SetRoundWinner(true, 3);
    EXPECT_EQ(view->WinnedRewardType(), ArenaChallengeRoundView::RewardType::Coin);
    EXPECT_EQ(view->WinnedRewardValue(), 900);

    // The two looks share the first tier's icon and labels: only the marks change, and the prize stays in sight.
    view->GetComponent<ArenaChallengeBonusRoundView>()->Initialize();
    // The middle pass turns the weapon look on and the last turns it off again on the same view,
    // so a mark that is only ever switched on would fail the third pass.
    for (const bool weapon : {false, true, false}) {
        round.firstTierPrize.weaponId = weapon ? "Kestrel" : "";
        view->UpdateRoundMetadata(round);
        EXPECT_EQ(Shown(*view, "Tier1/WeaponMark"), weapon);
        EXPECT_EQ(Shown(*view, "Tier1/CurrencyMark"), !weapon);
        for (const char* path : {"Tier1/Icon", "Tier1/Reward", "Tier1/Range"}) EXPECT_TRUE(Shown(*view, path)) << path;
    }
}

TEST_F(OlderArenaViews, AContinueIsFreeOnceARunAndEachPriceHasItsOwnStoreItem) {
    metagame::ArenaChallengeConfigData config;
    config.continueCosts = {20, 40};
    config.entryCost = 30;
    metagame::ArenaChallengeProgressData progress;
    progress.currentlyInChallenge = true;
    ArenaChallengeDataHolder holder({}, config, progress);
    ArenaChallengeBuyables buyables(nullptr);
    buyables.UpdateMetadata(holder);
    // The free continue of this run has not been used yet, so no payment is due even though the
    // config lists continue costs.
    EXPECT_FALSE(buyables.ShouldPayForContinue());
    int continued = 0;
    // A free continue runs the callback inside the call, without asking for confirmation and
    // without a frame in between.
    buyables.TryBuyContinue([&] { ++continued; });
    EXPECT_EQ(continued, 1);
    holder.Progress.usedFreeContinue = true;
    buyables.UpdateMetadata(holder);
    EXPECT_TRUE(buyables.ShouldPayForContinue());
    // The price is compared with the holder's own ContinueCost, so the expectation follows the
    // config's cost list and not a number repeated here.
    EXPECT_EQ(buyables.ContinueCost(), holder.ContinueCost());

    // One store item for each price, named by it.
    const Ref<store::IBuyable> thirty = buyables.BuyChallenge();
    holder.Config.entryCost = 20;
    buyables.UpdateMetadata(holder);
    const Ref<store::IBuyable> twenty = buyables.BuyChallenge();
    EXPECT_NE(thirty, twenty);
    // Asking twice at one price must give the same object. The comparisons further down, of the
    // item asked about with BuyContinue and BuyChallenge, rely on that identity.
    EXPECT_EQ(buyables.BuyChallenge(), twenty);

    // Too few diamonds: the shortfall is offered for the whole price, and nothing is sent.
    App::User().SetHardCurrency(5);
    int sent = 0;
    int offered = 0;
    // The handler keeps only the price. It is compared with the full continue cost, not with the
    // cost less the five diamonds already owned.
    buyables.NotEnoughDiamonds = [&](bool, int price) { offered = price; };
    buyables.TryBuyContinue([&] { ++sent; });
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(offered, holder.ContinueCost());

    // Enough diamonds: the price is confirmed as a store purchase of its item, and only a yes sends the request; a
    // free continue asks nothing.
    App::User().SetHardCurrency(500);
    Ref<store::IBuyable> asked;
    std::function<void()> yes;
    buyables.Confirm = [&](const Ref<store::IBuyable>& item, std::function<void()> confirmed) {
        asked = item;
        yes = std::move(confirmed);
    };
    buyables.TryBuyContinue([&] { ++sent; });
    EXPECT_EQ(asked, buyables.BuyContinue());
    EXPECT_EQ(sent, 0) << "nothing is sent before the yes";
    // Calling an empty std::function throws, so the test stops here if the dialog was never asked.
    ASSERT_TRUE(yes);
    yes();
    EXPECT_EQ(sent, 1);
    asked = nullptr;
    // The last entry was a moment ago and the delay is 3600 seconds, so the entry is paid. Its
    // confirmation is asked for but not given, and sent therefore stays at 1.
    holder.Progress.lastEntryTime = core::TrustedClock::UtcNow();
    holder.Config.freeEntryDelayInSeconds = 3600;
    buyables.UpdateMetadata(holder);
    buyables.TryStartChallenge([&] { ++sent; });
    EXPECT_EQ(asked, buyables.BuyChallenge()) << "an entry within the hour is paid, so it is confirmed too";
    EXPECT_EQ(sent, 1);
    holder.Progress.usedFreeContinue = false;
    buyables.UpdateMetadata(holder);
    // Cleared again so that a leftover item from the paid entry cannot be mistaken for a question
    // about the free continue.
    asked = nullptr;
    buyables.TryBuyContinue([&] { ++sent; });
    EXPECT_FALSE(asked);
    // The free continue sends at once, which takes the count from 1 to 2.
    EXPECT_EQ(sent, 2);
}

TEST_F(OlderArenaViews, ThePrizesPanelShowsTheFirstRoundsLookOrTheLatersAndTellsItsButtons) {
    const Ref<ArenaChallengePrizesView> view = Make<ArenaChallengePrizesView>("pvp/legacy/ArenaChallengePrizesView");
    ASSERT_TRUE(view);
    int starts = 0;
    int giveUps = 0;
    // The two looks have separate start buttons that report through this one event, so one tap in
    // each look makes two starts. The give-up button is tapped only in the later look.
    view->OnPressStartRound.Subscribe(view.Get(), [&] { ++starts; });
    view->OnPressGiveUp.Subscribe(view.Get(), [&] { ++giveUps; });
    view->SetIsFirstRound(true);
    EXPECT_TRUE(Shown(*view, "First"));
    EXPECT_FALSE(Shown(*view, "Later"));
    // Half a second passes after each change of look before the new button is tapped.
    Game().Seconds(0.5);
    Game().Tap("First/Start");
    view->SetIsFirstRound(false);
    EXPECT_FALSE(Shown(*view, "First"));
    EXPECT_TRUE(Shown(*view, "Later"));
    Game().Seconds(0.5);
    Game().Tap("Later/GiveUp");
    Game().Tap("Later/Start");
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(giveUps, 1);
}

/// The prize ranking of the older arena, filled as the global tab fills it.
class ArenaPrizeRanking : public OlderArenaViews {
protected:
    // GoogleTest calls only the most derived SetUp, so the base one is called by hand, and first,
    // because Make needs its root. A failed assertion in here keeps the test body from running.
    void SetUp() override {
        OlderArenaViews::SetUp();
        view = Make<profilehub::RankingView>("pvp/legacy/ArenaPrizeRankingView");
        ASSERT_TRUE(view);
        RectTransform& rect = *view->GetComponent<RectTransform>();
        // The anchors span the parent and the negative size delta takes 200 off the width and 160
        // off the height. The list's visible part is therefore limited, which the scrolling tests
        // need.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({-200, -160});
        view->InjectController(controller);
        rewards = App::PvpManager().RewardRepository().Rewards();
        // The players around the user are placed in tier index 4 and some tests read items 3 and
        // 4, so at least five tiers have to exist.
        ASSERT_GE(rewards.size(), 5U);
    }

    // The score falls as the rank number grows, 4999 for rank 1 and 4957 for rank 43, so the two
    // orders agree. The tier counts from zero.
    static leaderboards::RankedPlayer Ranked(int rank, int tier) {
        leaderboards::RankedPlayer player;
        player.rank = rank;
        player.score = 5000 - rank;
        player.name = "P" + std::to_string(rank);
        player.rankingTier = tier;
        return player;
    }

    /// The top three in the first tier and five around `playerRank` in the fifth, as the server answers them, the
    /// player lacking `pointsToNext` for the fourth.
    void Fill(int playerRank, bool isClan = false, int pointsToNext = 0) {
        // Eight frames are enough for the routine to finish here, so tests that call Fill can read
        // the table at once.
        Start(playerRank, isClan, pointsToNext);
        Game().Frames(8);
    }

    /// Starts the filling without letting a frame pass.
    void Start(int playerRank, bool isClan = false, int pointsToNext = 0) {
        std::vector<leaderboards::RankedPlayer> top{Ranked(1, 0), Ranked(2, 0), Ranked(3, 0)};
        std::vector<leaderboards::RankedPlayer> around;
        // The window opens two places before the player: 43 gives 41 to 45 and 12 gives 10 to 14.
        // A positive rank should be at least 3 so that it starts no lower than 1. An unranked
        // player, passed as -1, gets 41 to 45 as well, without being among them.
        const int first = playerRank > 0 ? playerRank - 2 : 41;
        for (int rank = first; rank < first + 5; ++rank) around.push_back(Ranked(rank, rank <= 3 ? 0 : 4));
        leaderboards::RankedPlayer current = Ranked(playerRank, 4);
        current.pointsForNextTier = pointsToNext;
        controller.ApplyTop(true, top);
        // An unranked player has no entry of their own, which the controller is told by a null
        // pointer. In the other case the entry carries the points still lacking for the next tier.
        controller.ApplyAround(true, around, playerRank > 0 ? &current : nullptr);
        // The rows are optional because the controller's list can hold a place without a player,
        // such as the gap between 3 and 41.
        std::vector<std::optional<PvpRankData>> rows;
        for (const auto& [key, entry] : controller.ListRank()) rows.push_back(entry);
        // Named Me on purpose, while the ranked entries are named P and their rank. The name in a
        // row then tells whether it came from the ranking or from this separate record.
        const PvpRankData player("Me", 10, playerRank, 4, clans::ClanEmblem::None, {});
        // Set before the routine starts, as the filling depends on the player's rank.
        view->_playerRank = playerRank;
        view->StartRoutine(view->PopulateRewardsList(rewards, rows, player, isClan));
    }

    /// The table's rows as "prize", "gap" or the ranked name followed by "+" when its score shows.
    std::vector<std::string> Rows() const {
        // Follows the grid's child order, which is the order on screen, and skips inactive rows.
        // Anything active with neither a prize nor a rank component counts as a gap.
        std::vector<std::string> rows;
        for (const Transform* child : view->Grid()->GetTransform().ChildPointers()) {
            const SceneObject& row = child->GetSceneObject();
            if (!row.ActiveSelf()) continue;
            if (row.GetComponent<MultiplayerRewardListItem>()) {
                rows.push_back("prize");
            } else if (row.GetComponent<MultiplayerRankListItem>()) {
                rows.push_back(Text(*child, "Name") + (Shown(*child, "Score") ? "+" : ""));
            } else {
                rows.push_back("gap");
            }
        }
        return rows;
    }

    Ref<profilehub::RankingView> view;
    // Holds the rankings the tests apply and is also injected into the view, so what Start feeds
    // in is what the view works with.
    clans::MultiplayerRankController controller;
    // Taken from the application's repository; tests compare with its size, so they do not depend
    // on the exact number of tiers.
    std::vector<Ref<profilehub::RankingReward>> rewards;
};

TEST_F(ArenaPrizeRanking, EachTierIsFollowedByThePlayersThatEarnItAndEveryGapShowsUnderEachTier) {
    Fill(43);
    const std::vector<std::string> rows = Rows();
    ASSERT_FALSE(rows.empty());
    // The top three earn the first tier, without scores while the player is not among the first twelve.
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5),
              (std::vector<std::string>{"prize", "P1", "P2", "P3", "gap"}));
    // One prize row and one gap row are expected for each tier, however many tiers the repository
    // holds.
    EXPECT_EQ(std::ranges::count(rows, "prize"), std::ssize(rewards));
    EXPECT_EQ(std::ranges::count(rows, "gap"), std::ssize(rewards)) << "the one gap marker yields a row in each tier";
    // Each neighbour must appear exactly once, which also rules out players being repeated under
    // several tiers. The plus says that the score shows, unlike for the top three.
    for (const char* neighbour : {"P41+", "P42+", "P43+", "P44+", "P45+"})
        EXPECT_EQ(std::ranges::count(rows, neighbour), 1) << neighbour << " shows with its score in the fifth tier";
    EXPECT_EQ(view->ListItems().size(), rewards.size());
    EXPECT_TRUE(view->IsFilled());

    // The player's row is lit; its pinned copy carries the same place.
    const Ref<SceneObject> own = view->PlayerListItem();
    ASSERT_TRUE(own);
    // The lit row is the one from the ranking, so it carries P43 and not the name Me of the
    // separate player record.
    EXPECT_EQ(Text(own->GetTransform(), "Name"), "P43");
    EXPECT_EQ(own->GetComponent<Image>()->GetSprite().Name(), "RankingRowPlayer");
    const Ref<SceneObject> pinned = view->AnchoredItem();
    ASSERT_TRUE(pinned);
    EXPECT_EQ(Text(*pinned->GetComponent<RectTransform>(), "Rank"), "#43");

    // The rows slide in from the left and fade in.
    Game().Seconds(1);
    const Ref<SceneObject> prize(&view->ListItems().front()->GetSceneObject());
    EXPECT_EQ(prize->GetComponent<RectTransform>()->Shift(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(prize->GetComponent<TweenAlpha>()->Value(), 1);
}

TEST_F(ArenaPrizeRanking, TheTierRowsStayHiddenUntilEveryTierHasBeenFilled) {
    // Start is used instead of Fill so that the loop can look at the table before the first frame
    // and after each one.
    Start(43);
    bool filledButHidden = false;
    for (int frame = 0; frame < 8; ++frame) {
        // Counts the tier rows that exist and those that are active, since a row may be made well
        // before it is shown.
        int made = 0;
        int shown = 0;
        for (const Transform* child : view->Grid()->GetTransform().ChildPointers()) {
            if (!child->GetSceneObject().GetComponent<MultiplayerRewardListItem>()) continue;
            ++made;
            if (child->GetSceneObject().ActiveSelf()) ++shown;
        }
        // An empty ListItems means that the list has not yet taken its rows, and until then not
        // one of them may be visible.
        if (view->ListItems().empty()) {
            EXPECT_EQ(shown, 0) << "frame " << frame << ": a tier row shows before the list has taken its rows";
            // Remembers whether some frame had all tier rows made and none taken over. Without it
            // the loop would also pass if the rows were made and shown in one go, with no hidden
            // stage.
            filledButHidden = filledButHidden || made == std::ssize(rewards);
        }
        Game().Frames(1);
    }
    EXPECT_TRUE(filledButHidden) << "the tier rows are first made, hidden, a frame before they show";
    EXPECT_EQ(std::ranges::count(Rows(), "prize"), std::ssize(rewards));
}

TEST_F(ArenaPrizeRanking, TheFirstTiersScoresShowOnlyForAPlayerAmongTheFirstTwelveAndAnUnrankedOneComesLast) {
    // 12 and 13 sit on either side of the limit, and -1 stands for a player without a rank.
    const struct {
        int playerRank;
        bool topScores;
    } cases[] = {{12, true}, {13, false}, {-1, false}};
    for (const auto& test : cases) {
        // The same view is filled three times, so each fill must also replace the rows of the one
        // before.
        Fill(test.playerRank);
        const std::vector<std::string> rows = Rows();
        ASSERT_GE(rows.size(), 4U);
        EXPECT_EQ(rows[1], test.topScores ? "P1+" : "P1") << test.playerRank;
        // With no entry of their own in the ranking, the player comes from the separate record,
        // hence the name Me, and the row is placed after everything else.
        if (test.playerRank < 0) EXPECT_EQ(rows.back(), "Me+") << "appended last, with its score";
    }
}

TEST_F(ArenaPrizeRanking, ASquadRankingMarksNoTierAndShowsThePerMemberNote) {
    // The 120 missing points are passed here too, so it is the squad flag, and not a lack of
    // points, that keeps both marks hidden.
    Fill(43, true, 120);
    for (const Ref<profilehub::RankingRewardListItem>& prize : view->ListItems()) {
        EXPECT_TRUE(Shown(*prize, "PerPlayer"));
        EXPECT_FALSE(Shown(*prize, "Current"));
        EXPECT_FALSE(Shown(*prize, "Next"));
    }
    Fill(43, false, 120);
    EXPECT_EQ(controller.PointsForNextReward(), 120) << "the server's count, from the player's own entry";
    // The tiers run from best to lowest: index 4 is the player's fifth tier and index 3 is the
    // better one they are working towards.
    EXPECT_TRUE(Shown(*view->ListItems()[4], "Current")) << "the player's tier, while points count to the next";
    EXPECT_TRUE(Shown(*view->ListItems()[3], "Next"));
    // The mark sits beside the tier's rifle, or centred in a tier without one.
    const profilehub::RankingRewardListItem& next = *view->ListItems()[3];
    const bool beside = Shown(next, "Next/Beside");
    // Comparing two flags for inequality demands that exactly one of the two positions is used.
    EXPECT_NE(beside, Shown(next, "Next/Centred"));
    // The [-] is mark-up in the label's raw string, directly after the number, so the search text
    // has to include it.
    EXPECT_NE(Text(next, beside ? "Next/Beside/Label" : "Next/Centred/Label").find("120[-] points to the next prize"),
              std::string::npos);
}

TEST_F(ArenaPrizeRanking, AStrongPullRefreshesOnceAndTheLoadingRowStopsDragging) {
    Fill(43);
    int refreshes = 0;
    // Serves only as the owner of the subscription below.
    const Tracked listener;
    view->OnDragUpdateList.Subscribe(&listener, [&] { ++refreshes; });
    Game().Drag("ArenaPrizeRankingView/List", {0, -20});
    Game().Seconds(1);
    EXPECT_EQ(refreshes, 0) << "a short pull only scrolls";
    // The same gesture at 20 units must not refresh and at 400 must do so exactly once, even
    // though the drag and the settling afterwards last many frames.
    Game().Drag("ArenaPrizeRankingView/List", {0, -400});
    Game().Seconds(1);
    EXPECT_EQ(refreshes, 1);

    // The table is emptied first, so the loading row becomes its first child and, once removed,
    // leaves no children at all.
    view->ClearList();
    view->ShowLoadingItem();
    Game().Frames(2);
    EXPECT_FALSE(view->GetScrollView()->Draggable());
    EXPECT_EQ(view->Grid()->GetTransform().GetChild(0).GetSceneObject().Name(), "Loading Item");
    // The pinned copy must go too, as there is no player row left in the table for it to stand in
    // for.
    EXPECT_FALSE(view->AnchoredItem()->ActiveSelf());
    view->RemoveLoadingItem();
    Game().Frames(2);
    EXPECT_TRUE(view->GetScrollView()->Draggable());
    EXPECT_EQ(view->Grid()->GetTransform().ChildCount(), 0);
}

TEST_F(ArenaPrizeRanking, ThePlayersRowIsPinnedToTheEdgeItIsScrolledPast) {
    Fill(43);
    Game().Seconds(1);
    const Ref<SceneObject> pinned = view->AnchoredItem();
    ASSERT_TRUE(pinned);
    EXPECT_TRUE(pinned->ActiveSelf()) << "the player's row is below the visible part";
    EXPECT_EQ(view->CurrentPosition(), profilehub::MultiplayerRankingBehavior::ActiveItemPosition::Bottom);
    Game().Screenshot("/tmp/arena_prize_ranking.png");

    // Brings the player's own row into the visible part, where the pinned copy has to disappear.
    view->GetScrollView()->CenterOn(*view->PlayerListItem()->GetComponent<RectTransform>(), true);
    Game().Frames(3);
    EXPECT_FALSE(pinned->ActiveSelf()) << "in view, the row needs no copy";
    view->GetScrollView()->SetNormalizedPosition({0, 0});
    Game().Frames(3);
    // At the end of a long list the player's tier is above the visible part only when the list is long enough.
    if (pinned->ActiveSelf())
        EXPECT_EQ(view->CurrentPosition(), profilehub::MultiplayerRankingBehavior::ActiveItemPosition::Top);
}

}  // namespace
}  // namespace karvex::pvp
