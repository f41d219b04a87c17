#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/scene/transform.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_value.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/pvp/leagues/league_bundle_config.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/leagues/ui/arena_status_tab.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/leagues/ui/league_progress_bar.h"
#include "game/pvp/leagues/ui/league_rewards.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/multipliers.h"
#include "support/engine/engine_test.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

using Type = PromotionSeries::SeriesType;
using State = RewardToCollectView::ClaimedState;

const Color Won = Color::Rgb(0x6fd66b);
const Color Lost = Color::Rgb(0xe0524a);
const Color NotPlayed = Color::Rgb(0x3a4654);
const Color ToCollect = Color::Rgb(0xffc107);

bool Active(const Transform& root, std::string_view path) {
    const Ref<Transform> found = root.Find(path);
    return found && found->GetSceneObject().ActiveSelf();
}

Rect ScreenRectOf(const Transform& transform) {
    return transform.GetComponent<RectTransform>()->ScreenRect();
}

float CentreX(const Rect& rect) {
    return rect.x + rect.width / 2;
}

class LeagueBar : public GameTest {
protected:
    void SetUp() override {
        CreateApp();
        _status = Game().Show("pvp/leagues/PvpArenaStatusView");
        Game().Frames(2);
    }

    LeagueProgressBarView& Bar() const {
        return _status->GetComponent<PvpArenaStatusViewFactory>()->GetLeagueProgressBarView();
    }
    Transform& Content() { return Game().Find("LeagueBar/Scroll/Content")->GetTransform(); }

    static LeagueRewardViewInfo League(std::string id, int points, LeagueType league = LeagueType::Steel,
                                       Type type = Type::PromotionSeriesNone) {
        LeagueRewardViewInfo info;
        info.ID = std::move(id);
        info.PointsToUnlock = points;
        info.League = league;
        info.Type = type;
        info.LeagueTitle = "IV";
        return info;
    }

    static LeagueProgressBarView::UnlockableFeatureViewInfo Feature(std::string id, int points) {
        LeagueProgressBarView::UnlockableFeatureViewInfo info;
        info.ID = std::move(id);
        info.PointsToUnlock = points;
        return info;
    }

    /// The content's segments and elements in sibling order: "bar" (with "*" when it holds the trophies) or the id.
    std::vector<std::string> Strip() {
        std::vector<std::string> strip;
        for (const Ref<Transform>& child : Content().Children()) {
            if (child->GetComponent<pvp::Bar>()) {
                strip.push_back(Active(*child, "OutlineTop") ? "bar*" : "bar");
            } else if (child->GetComponent<LeaguePromotionView>() || child->GetComponent<FeatureRewardView>()) {
                strip.push_back(child->GetSceneObject().Name());
            }
        }
        return strip;
    }

    std::vector<Ref<Transform>> Segments() {
        std::vector<Ref<Transform>> segments;
        for (const Ref<Transform>& child : Content().Children()) {
            if (child->GetComponent<pvp::Bar>()) segments.push_back(child);
        }
        return segments;
    }

    /// Where the trophy marker's badge is, along the strip.
    float MarkerX() { return CentreX(ScreenRectOf(Game().Find("TrophyMarker/Background")->GetTransform())); }

    Ref<SceneObject> _status;
};

// Each segment fills from the previous threshold towards its own, and the marker sits where the trophies are: at the
// end of the fill of the segment that holds them, or on an element whose threshold they equal, the later of two that
// share it.
TEST_F(LeagueBar, TheMarkerSitsOnTheElementOrTheSegmentFillThatTheTrophiesReach) {
    struct Case {
        int trophies;
        std::vector<std::string> strip;
        /// An element's id, "start", or the index of the segment whose fill end holds the marker.
        std::string marker;
        float fill = 0;
    };
    // Steel at 50 (printed 20), the squad's unlock and Copper both at 100, Copper again at 200.
    const std::vector<Case> cases = {
        {0, {"bar", "l1", "bar", "squad", "bar", "l2", "bar", "l3"}, "start"},
        {30, {"bar*", "l1", "bar", "squad", "bar", "l2", "bar", "l3"}, "0", 1},
        {50, {"bar*", "l1", "bar", "squad", "bar", "l2", "bar", "l3"}, "l1"},
        {100, {"bar", "l1", "bar*", "squad", "bar", "l2", "bar", "l3"}, "l2"},
        {150, {"bar", "l1", "bar", "squad", "bar", "l2", "bar*", "l3"}, "3", 0.5F},
        {500, {"bar", "l1", "bar", "squad", "bar", "l2", "bar", "l3"}, "l3"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.trophies);
        LeagueProgressBarView::ViewInfo info;
        info.CurrentTrophyCount = test.trophies;
        info.AllTimeHighestTrophyCount = test.trophies;
        // Out of order: the bar sorts them.
        info.LeagueRewardViewInfos = {League("l3", 200, LeagueType::Copper), League("l1", 50),
                                      League("l2", 100, LeagueType::Copper)};
        info.UnlockedFeatureViewInfos = {Feature("squad", 100)};
        if (Bar().IsBuilt()) Bar().CleanLeagueProgressBar();
        Bar().Draw(info);
        Game().Frames(2);
        EXPECT_EQ(Strip(), test.strip);
        const auto segments = Segments();
        ASSERT_EQ(segments.size(), 4u);
        // The first segment is short and always full; the one between two elements of one threshold stays empty.
        EXPECT_FLOAT_EQ(segments[0]->GetComponent<RectTransform>()->Width(), 50);
        EXPECT_FLOAT_EQ(segments[1]->GetComponent<RectTransform>()->Width(), 120);
        EXPECT_FLOAT_EQ(segments[0]->Find("Track/Fill")->GetComponent<RectTransform>()->Width(), 50);
        EXPECT_FLOAT_EQ(segments[2]->Find("Track/Fill")->GetComponent<RectTransform>()->Width(), 0);
        EXPECT_FLOAT_EQ(segments[2]->Find("Track/Best")->GetComponent<RectTransform>()->Width(), 0);
        if (test.marker == "start") {
            const Ref<Transform> start = Content().Children().front();
            ASSERT_TRUE(start->GetComponent<LeagueProgressStartMarkerView>());
            EXPECT_NEAR(MarkerX(), CentreX(ScreenRectOf(*start)), 1);
        } else if (std::isdigit(static_cast<unsigned char>(test.marker[0]))) {
            const Transform& segment = *segments[static_cast<std::size_t>(std::stoi(test.marker))];
            const Rect track = ScreenRectOf(*segment.Find("Track"));
            EXPECT_NEAR(MarkerX(), track.x + track.width * test.fill, 1);
        } else {
            EXPECT_NEAR(MarkerX(), CentreX(ScreenRectOf(Game().Find(test.marker)->GetTransform())), 1);
        }
    }
}

// The first step reads 20 trophies with no series whatever its data, a new league's first division is larger, a
// best-of-5 step gets its background under it once the strip is arranged, and the best ever stripes every segment
// before it in full.
TEST_F(LeagueBar, TheFirstStepNewLeaguesSeparatorsAndTheBestEver) {
    LeagueProgressBarView::ViewInfo info;
    info.CurrentTrophyCount = 60;
    info.AllTimeHighestTrophyCount = 250;
    info.LeagueRewardViewInfos = {
        League("l1", 0, LeagueType::Steel, Type::BestOf3), League("l2", 100, LeagueType::Steel, Type::BestOf3),
        League("l3", 200, LeagueType::Copper, Type::BestOf5), League("l4", 300, LeagueType::Copper)};
    Bar().Draw(info);
    const Transform& first = Game().Find("l1")->GetTransform();
    EXPECT_EQ(first.Find("Points")->GetComponent<Label>()->Text(), "20");
    EXPECT_TRUE(Active(first, "Series/AllOrNothing"));
    EXPECT_FALSE(Active(first, "Series/BestOf3"));
    EXPECT_TRUE(Active(Game().Find("l2")->GetTransform(), "Series/BestOf3"));
    EXPECT_EQ(Game().Find("l2/Points")->GetComponent<Label>()->Text(), "100");
    EXPECT_FLOAT_EQ(Game().Find("l2")->GetComponent<RectTransform>()->Width(), 120);
    EXPECT_FLOAT_EQ(Game().Find("l3")->GetComponent<RectTransform>()->Width(), 150);
    EXPECT_FLOAT_EQ(Game().Find("l4")->GetComponent<RectTransform>()->Width(), 120);

    const Ref<Transform> separator = Content().Children().front();
    ASSERT_FALSE(separator->GetComponent<pvp::Bar>() || separator->GetComponent<LeagueProgressStartMarkerView>());
    EXPECT_EQ(separator->GetComponent<CanvasGroup>()->Alpha(), 0);
    Game().Frames(3);
    EXPECT_EQ(separator->GetComponent<CanvasGroup>()->Alpha(), 1);
    EXPECT_NEAR(CentreX(ScreenRectOf(*separator)), CentreX(ScreenRectOf(Game().Find("l3")->GetTransform())), 1);

    const auto segments = Segments();
    ASSERT_EQ(segments.size(), 4u);
    const auto best = [&](std::size_t index) {
        return segments[index]->Find("Track/Best")->GetComponent<RectTransform>()->Width();
    };
    EXPECT_FLOAT_EQ(best(1), 120);
    EXPECT_FLOAT_EQ(best(2), 120);
    EXPECT_FLOAT_EQ(best(3), 60);
}

// A step's circles and badge: the played matches of a series not won, every circle in its reward's colour once won,
// and the badge to collect only for a won series.
TEST_F(LeagueBar, ASeriesCirclesShowItsPlayedMatchesAndAWonSeriesItsReward) {
    const Ref<LeaguePromotionView> view =
        Game().Show("pvp/leagues/LeaguePromotionView")->GetComponent<LeaguePromotionView>();
    const Ref<RewardToCollectView> badge =
        Game().Show("pvp/leagues/RewardToCollectView")->GetComponent<RewardToCollectView>();
    LeagueRewardViewInfo created;
    view->CreateRewardView(badge, created);
    ASSERT_TRUE(view->RewardToCollect());
    struct Case {
        Type type;
        bool seriesWon;
        bool collected;
        std::vector<bool> played;
        std::string layout;
        std::vector<Color> circles;
        std::string badge;
    };
    const Case cases[] = {
        {Type::BestOf5,
         false,
         false,
         {true, false},
         "BestOf5",
         {Won, Lost, NotPlayed, NotPlayed, NotPlayed},
         "NotAvailable"},
        {Type::BestOf3, false, false, {false, true, true, true}, "BestOf3", {Lost, Won, Won}, "NotAvailable"},
        {Type::BestOf3, true, false, {}, "BestOf3", {ToCollect, ToCollect, ToCollect}, "Collect"},
        {Type::BestOf3, true, true, {}, "BestOf3", {Won, Won, Won}, "Collected"},
        {Type::PromotionSeriesNone, false, false, {}, "AllOrNothing", {NotPlayed}, "NotAvailable"},
        {Type::PromotionSeriesNone, true, false, {}, "AllOrNothing", {ToCollect}, "Collect"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.layout + (test.seriesWon ? " won" : "") + (test.collected ? " collected" : ""));
        LeagueRewardViewInfo info;
        info.Type = test.type;
        info.SeriesWon = test.seriesWon;
        info.CollectedReward = test.collected;
        info.MatchesWon = test.played;
        info.CurrencyAmount = 1250;
        info.CollectText = "Collect";
        if (test.seriesWon) {
            view->SetPromotionSeriesFinished(100, {}, "II", test.type, test.collected);
        } else {
            view->SetPromotionSeries(100, {}, "II", test.type, test.played);
        }
        view->UpdateRewardToCollectViewInfo(info);
        const Transform& series = *view->GetTransform().Find("Series");
        for (const char* layout : {"AllOrNothing", "BestOf3", "BestOf5"})
            EXPECT_EQ(Active(series, layout), test.layout == layout) << layout;
        for (std::size_t index = 0; index < test.circles.size(); ++index) {
            const Transform& circle = *series.Find(test.layout + "/C" + std::to_string(index + 1));
            EXPECT_EQ(circle.GetComponent<Image>()->GetColor(), test.circles[index]) << "circle " << index;
        }
        const Transform& reward = view->RewardToCollect()->GetTransform();
        for (const char* look : {"Collect", "Collected", "NotAvailable"})
            EXPECT_EQ(Active(reward, look), test.badge == look) << look;
        EXPECT_EQ(reward.Find("Line/Amount")->GetComponent<Label>()->Text(), "1,250");
    }
}

// A circle gone from the element's layout is passed over, in a series under way as in a won one; the others still
// take their colours.
TEST_F(LeagueBar, ACircleGoneFromTheLayoutIsPassedOver) {
    const Ref<LeaguePromotionView> view =
        Game().Show("pvp/leagues/LeaguePromotionView")->GetComponent<LeaguePromotionView>();
    const Transform& series = *view->GetTransform().Find("Series/BestOf5");
    Destroy(series.Find("C2")->GetSceneObject());
    Game().Seconds(0.05);
    ASSERT_FALSE(series.Find("C2"));
    const auto tint = [&](int circle) {
        return series.Find("C" + std::to_string(circle))->GetComponent<Image>()->GetColor();
    };
    view->SetPromotionSeries(100, {}, "II", Type::BestOf5, {true, false, false});
    EXPECT_EQ(tint(1), Won);
    EXPECT_EQ(tint(3), Lost);
    EXPECT_EQ(tint(4), NotPlayed);
    view->SetPromotionSeriesFinished(100, {}, "II", Type::BestOf5, false);
    EXPECT_EQ(tint(1), ToCollect);
    EXPECT_EQ(tint(5), ToCollect);
}

// The onboarding lights the three best-of-3 circles one after the other, each for 0.3 s after a first 0.3 s, and each
// ends in the colour it had.
TEST_F(LeagueBar, TheOnboardingLightsTheBestOf3CirclesOneAtATime) {
    const Ref<LeaguePromotionView> view =
        Game().Show("pvp/leagues/LeaguePromotionView")->GetComponent<LeaguePromotionView>();
    view->SetPromotionSeries(100, {}, "IV", Type::BestOf3, {true});
    const Transform& series = *view->GetTransform().Find("Series/BestOf3");
    const auto tint = [&](int circle) {
        return series.Find("C" + std::to_string(circle))->GetComponent<Image>()->GetColor();
    };
    bool done = false;
    view->AnimateOnboarding([&] { done = true; });
    Game().Seconds(0.15);
    EXPECT_EQ(tint(1), Won);
    for (int circle = 1; circle <= 3; ++circle) {
        Game().Seconds(0.3);
        EXPECT_EQ(tint(circle), Color::White) << circle;
        for (int other = 1; other <= 3; ++other) {
            if (other != circle) EXPECT_NE(tint(other), Color::White) << circle << " " << other;
        }
    }
    EXPECT_FALSE(done);
    Game().Seconds(0.3);
    EXPECT_TRUE(done);
    EXPECT_EQ(tint(1), Won);
    EXPECT_EQ(tint(2), NotPlayed);
    EXPECT_EQ(tint(3), NotPlayed);
}

// Scrolled out of sight, the marker gets a button at that edge that fades in; tapping it brings the marker back, and
// both buttons fade out.
TEST_F(LeagueBar, AMarkerScrolledAwayGetsAButtonAtThatEdgeThatBringsItBack) {
    LeagueProgressBarView::ViewInfo info;
    info.CurrentTrophyCount = 1000;
    for (int step = 1; step <= 12; ++step)
        info.LeagueRewardViewInfos.push_back(League("s" + std::to_string(step), step * 100));
    Bar().Draw(info);
    Bar().AnimateCentralizeToTrophyCountDelayed({});
    Game().Seconds(0.5);
    const Ref<SceneObject> left = Game().Find("LeagueBar/Left");
    const Ref<SceneObject> right = Game().Find("LeagueBar/Right");
    const Ref<ScrollView> scroll = Game().Find("LeagueBar/Scroll")->GetComponent<ScrollView>();
    const Rect strip = ScreenRectOf(scroll->GetTransform());
    EXPECT_TRUE(strip.Contains({MarkerX(), strip.y + strip.height / 2}));
    EXPECT_FALSE(left && left->ActiveSelf());
    EXPECT_FALSE(right && right->ActiveSelf());

    scroll->SetPosition({0, 0});
    Game().Frames(1);
    const Ref<SceneObject> shown = Game().Find("LeagueBar/Right");
    ASSERT_TRUE(shown);
    EXPECT_LT(shown->GetComponent<CanvasGroup>()->Alpha(), 1);
    Game().Seconds(0.3);
    EXPECT_FLOAT_EQ(shown->GetComponent<CanvasGroup>()->Alpha(), 1);
    EXPECT_FALSE(Game().Find("LeagueBar/Left"));

    Game().Tap("LeagueBar/Right");
    Game().Seconds(0.6);
    EXPECT_TRUE(strip.Contains({MarkerX(), strip.y + strip.height / 2}));
    EXPECT_FALSE(Game().Find("LeagueBar/Right"));
    EXPECT_FALSE(Game().Find("LeagueBar/Left"));
}

// What the bar's presenter draws its names, sprites and shown amounts from.
struct Providers {
    FeatureNameLocalizationProvider featureNames;
    LeagueSpriteProvider leagueSprites;
    FeatureSpriteProvider featureSprites;
    CurrencySpriteProvider currencySprites;
    DiamondUiMultiplier diamonds{App::UiHardCurrencyMultiplier()};
    SoftCurrencyRewardMultiplier softCurrency{App::IapSoftCurrencyMultiplier()};
};

class SteppedProgress final : public ILeagueProgressProvider {
public:
    const LeagueProgress* GetProgress() const override { return &progress; }
    LeagueProgress progress;
};

class CountingStep final : public IOnboardingStep {
public:
    std::vector<Signal<>*> Done() override { return {&done}; }
    void Execute() override { ++executed; }
    void Complete() override { ++completed; }
    bool IsCompleted() const override { return completed > 0; }
    void Dismiss() override { ++dismissed; }

    Signal<> done;
    int executed = 0;
    int completed = 0;
    int dismissed = 0;
};

// The presenter's records: a badge shows the currency whose amount it shows, gold multiplied until collected; a tap
// on a step asks to collect its reward (the first one completing its onboarding), on an unlock its feature; the
// onboarding runs once the bar has centred, and disposing dismisses it.
TEST_F(LeagueBar, ThePresenterTurnsRewardsIntoBadgesAndTapsIntoCollectRequests) {
    SteppedProgress provider;
    LeagueProgress& progress = provider.progress;
    progress.CurrentTrophyCount = 250;
    progress.AllTimeHighestProgress = 250;
    const auto reward = [](std::string id, int points, metagame::CurrencyReward amounts, bool collected) {
        LeagueReward made;
        made.RewardId = std::move(id);
        made.PointsToUnlock = points;
        made.Reward = amounts;
        made.HasCollected = collected;
        made.PromotionSeries.HasWon = true;
        if (collected) made.CollectedReward = amounts;
        return made;
    };
    progress.LeagueRewards = {reward("gold", 0, {.gold = 100}, false),
                              reward("both", 100, {.gold = 250, .tokens = 5}, false),
                              reward("gems", 200, {.gems = 3}, false), reward("spent", 150, {.gold = 100}, true)};
    // A strip longer than the view, the weekly competition's unlock half-way.
    for (int step = 3; step <= 12; ++step)
        progress.LeagueRewards.push_back(reward("s" + std::to_string(step), step * 100, {.gold = 10}, false));
    progress.FeatureUnlockedRewards = {
        {{.RewardId = "weekly", .PointsToUnlock = 720}, UnlockableFeature::FeatureType::WeeklyCompetition}};
    const Providers p;
    CountingStep firstReward;
    CountingStep firstBo3;
    CountingStep secondBo3;
    FeatureLockedInteraction gearsLocked;
    FeatureLockedInteraction arenaChallengeLocked;
    FeatureLockedInteraction weeklyLocked;
    LeagueProgressBarPresenter presenter(Bar(), p.featureNames, provider, p.leagueSprites, p.featureSprites,
                                         p.currencySprites, p.diamonds, p.softCurrency, firstReward, firstBo3,
                                         secondBo3, gearsLocked, arenaChallengeLocked, weeklyLocked);

    const LeagueRewardViewInfo both = presenter.LeagueRewardToViewInfo(progress.LeagueRewards[1]);
    EXPECT_EQ(both.CurrencyAmount, 5);
    EXPECT_EQ(both.CurrencyIconSprite,
              p.currencySprites.GetCurrencySprite(store::CurrencyType::PVPCurrency, CurrencySpriteType::IconRegular));
    EXPECT_EQ(presenter.LeagueRewardToViewInfo(progress.LeagueRewards[0]).CurrencyAmount,
              App::IapSoftCurrencyMultiplier().GetMultipliedValue(100));
    EXPECT_EQ(presenter.LeagueRewardToViewInfo(progress.LeagueRewards[2]).CurrencyAmount,
              p.diamonds.GetDisplayValue(3));
    const LeagueRewardViewInfo spent = presenter.LeagueRewardToViewInfo(progress.LeagueRewards[3]);
    EXPECT_EQ(spent.CurrencyAmount, 100);
    EXPECT_EQ(spent.CurrencyIconSprite, p.currencySprites.GetCurrencySprite(store::CurrencyType::SoftCurrency,
                                                                            CurrencySpriteType::IconGrayScale));

    std::vector<std::string> requests;
    const Tracked listener;
    presenter.LeagueRewardCollectRequest.Subscribe(
        &listener, [&](const LeagueReward& r) { requests.push_back(r.RewardId.Value); });
    presenter.FeatureUnlockedRewardCollectRequest.Subscribe(
        &listener, [&](const UnlockableFeature& f) { requests.push_back(f.RewardId.Value); });
    presenter.Present();
    EXPECT_EQ(firstReward.executed, 0);
    Game().Seconds(0.5);
    EXPECT_EQ(firstReward.executed, 1);
    EXPECT_EQ(firstBo3.executed, 1);
    EXPECT_EQ(secondBo3.executed, 1);

    const auto tap = [&](std::string_view name) { Game().Find(name)->GetComponent<Button>()->Clicked(); };
    tap("both");
    EXPECT_EQ(firstReward.completed, 0);
    tap("gold/Reward");
    EXPECT_EQ(firstReward.completed, 1);
    // A press on the locked weekly competition brings its unlock to the middle of the strip.
    const Ref<ScrollView> scroll = Game().Find("LeagueBar/Scroll")->GetComponent<ScrollView>();
    scroll->SetPosition({0, 0});
    weeklyLocked.Interacted();
    Game().Seconds(0.5);
    const Rect strip = ScreenRectOf(scroll->GetTransform());
    EXPECT_NEAR(CentreX(ScreenRectOf(Game().Find("weekly")->GetTransform())), CentreX(strip), 1);
    tap("weekly");
    EXPECT_EQ(requests, (std::vector<std::string>{"both", "gold", "weekly"}));

    presenter.Dispose();
    EXPECT_EQ(firstReward.dismissed, 1);
    tap("both");
    EXPECT_EQ(requests.size(), 3u);
}

// The marker's bonuses are the league's share in the language's numbers: a share in tenths keeps its decimal comma in
// French.
TEST_F(LeagueBar, TheMarkerWritesTheLeaguesBonusesInTheLanguagesNumbers) {
    SteppedProgress provider;
    provider.progress.CurrentTrophyCount = 50;
    provider.progress.ExtraBattleTokensPercent = 12.5F;
    provider.progress.ExtraScorePercent = 7;
    LeagueReward first;
    first.RewardId = "first";
    first.PointsToUnlock = 20;
    first.Reward.gold = 100;
    provider.progress.LeagueRewards = {first};
    const Providers p;
    CountingStep steps[3];
    FeatureLockedInteraction locked[3];
    LeagueProgressBarPresenter presenter(Bar(), p.featureNames, provider, p.leagueSprites, p.featureSprites,
                                         p.currencySprites, p.diamonds, p.softCurrency, steps[0], steps[1], steps[2],
                                         locked[0], locked[1], locked[2]);
    const auto shown = [&](std::string_view label) {
        // The label of the other setting is hidden, and so found from the marker.
        const Ref<Transform> found = Game().Find("TrophyMarker")->GetTransform().Find("Bonus/" + std::string(label));
        return found ? found->GetComponent<Label>()->Text() : std::string("(none)");
    };
    using localization::Localization;
    const struct {
        std::string_view language;
        std::string tokens;
        std::string score;
    } cases[] = {{Localization::French, "+12,5\u00a0%", "+7\u00a0%"}, {Localization::English, "+12.5%", "+7%"}};
    for (const auto& row : cases) {
        Localization::SetLanguage(row.language);
        // The language's texts come in the frames after.
        ASSERT_TRUE(Game().RunUntil([&] { return "+" + ui::ToPercent(7) == row.score; }, 10)) << row.language;
        presenter.Present();
        Game().Frames(1);
        EXPECT_EQ(shown("Tokens"), row.tokens) << row.language;
        EXPECT_EQ(shown("TokensWithScore"), row.tokens) << row.language;
        EXPECT_EQ(shown("Score"), row.score) << row.language;
    }
    presenter.Dispose();
}

}  // namespace
}  // namespace karvex::pvp

namespace karvex::pvp {
namespace {

// The league list: one row a league, in the order of the rows; its close button closes it; rows that do not match the
// leagues in number are an error that fills and shows nothing.
TEST_F(LeagueBar, TheLeagueListFillsARowALeagueAndRefusesAMismatch) {
    const Ref<LeagueInfoPopup> popup = Game().Show("pvp/leagues/LeagueInfoPopup")->GetComponent<LeagueInfoPopup>();
    ASSERT_EQ(popup->RowCount(), 7u);
    LeagueInfoPopup::ViewInfo info;
    for (int league = 0; league < 6; ++league)
        info.LeagueInfoData.push_back({{}, "League " + std::to_string(league), "+ 1%", "+ 2%"});
    try {
        popup->Set(info);
        ADD_FAILURE() << "six leagues filled seven rows";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Incompatible Leagues UI and Data Lengths: 7, 6");
    }
    EXPECT_FALSE(Game().ShowsText("League 0"));

    info.LeagueInfoData.push_back({{}, "League 6", "+ 30%", "+ 2%"});
    popup->Set(info);
    Game().Frames(2);
    EXPECT_TRUE(Game().ShowsText("League 6"));
    EXPECT_TRUE(Game().ShowsText("+ 30%"));
    EXPECT_FALSE(Game().ShowsText("+ 2%"));
    info.showScoreMultiplierInfo = true;
    popup->Set(info);
    Game().Frames(2);
    EXPECT_TRUE(Game().ShowsText("+ 2%"));

    const LeagueBigSpriteProvider sprites;
    const LeagueLocalization localization;
    LeagueProgressPopupPresenter presenter(popup, sprites, localization);
    Game().Tap("LeagueInfoPopup/Frame/Header/Close");
    Game().ExpectGone("LeagueInfoPopup", 5);
}

/// The text comes from the language's percent text, which needs the engine's texts.
struct LeagueBonusText : EngineTest {};

TEST_F(LeagueBonusText, IsTheShareInWholePercentsWithHalvesToEven) {
    const std::pair<float, std::string_view> cases[] = {
        {0, "+ 0%"}, {0.05F, "+ 5%"}, {0.125F, "+ 12%"}, {0.375F, "+ 38%"}, {1.2F, "+ 120%"}};
    for (const auto& [share, text] : cases) EXPECT_EQ(LeagueBonus{share}.ExtraBattleTokenPercentText(), text) << share;
}

}  // namespace
}  // namespace karvex::pvp

namespace karvex::pvp {
namespace {

class LeagueServer : public GameTest {};

// The handler reads the stand-in's sample through its answer records: the player's own record, marked as his, and
// the others of his step.
TEST_F(LeagueServer, TheSampleOfTheStepComesWithThePlayersOwnRecordMarked) {
    Boot({.primaryMissions = 5, .specOpsMissions = 3});
    // Gold IV, a step that the stand-in's population reaches.
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != App::PvpManager().Player().userId) continue;
            player.features["pvp"].Set("trophies", 1650);
            player.features["pvp"].Set("allTimeHigh", 1650);
        }
    });
    LeagueHandler handler(App::MetagameCommunication());
    std::optional<LeaguePlayerSample> sample;
    handler.GetLeaguePlayerSample([&](bool success, const LeaguePlayerSample* answer) {
        ASSERT_TRUE(success);
        sample = *answer;
    });
    ASSERT_TRUE(Game().RunUntil([&] { return sample.has_value(); }, 10));
    EXPECT_TRUE(sample->LocalPlayer.IsPlayer());
    EXPECT_EQ(sample->LocalPlayer.PublicId(), App::PvpManager().Player().publicId);
    EXPECT_EQ(sample->LocalPlayer.RawTrophies(), 1650);
    EXPECT_EQ(sample->LocalPlayer.CurrentLeague(), PvpLeague::Gold_IV);
    for (const LeaguePlayerInfo& other : sample->OtherLeaguePlayers) {
        EXPECT_FALSE(other.IsPlayer());
        EXPECT_EQ(other.CurrentLeague(), sample->LocalPlayer.CurrentLeague());
        EXPECT_FALSE(other.Name().empty());
    }
}

// A loaded snapshot is written back as it was read, fields the game does not know included; a new one is written from
// its records; dropping it leaves nothing to write.
TEST_F(LeagueServer, TheSnapshotIsWrittenBackAsItWasRead) {
    CreateApp();
    const auto record = [](std::string id, int position) {
        core::SaveObject saved = LeaguePlayerInfo(FromJson<FormattedLeaguePlayerInfo>(
                                                      JsonValue::Object({{"publicId", id}, {"trophies", 50}})))
                                     .SaveParameters();
        saved.Set(LeaguePlayerInfo::SaveTags::Position, position);
        return saved;
    };
    core::SaveObject first = record("a", 1);
    first.Set("Later", "kept");
    core::SaveObject saved;
    saved.Set(LeagueInteractor::SaveTag::LeaguePlayersInfo, core::SaveArray({first, record("b", 2)}));
    LeagueInteractor leagues;
    const core::SaveDocument document;
    leagues.Load(saved, document);
    ASSERT_TRUE(leagues.SavedLeaguePlayers());
    ASSERT_EQ(leagues.SavedLeaguePlayers()->size(), 2u);
    EXPECT_EQ((*leagues.SavedLeaguePlayers())[1].PublicId(), "b");
    EXPECT_EQ((*leagues.SavedLeaguePlayers())[1].Position(), 2);
    const core::SaveValue written = leagues.Save(document);
    EXPECT_EQ(
        written.AsObject()[LeagueInteractor::SaveTag::LeaguePlayersInfo].AsArray()[0].AsObject()["Later"].AsString(),
        "kept");

    leagues.SetSavedLeaguePlayers(
        std::vector{LeaguePlayerInfo(FromJson<FormattedLeaguePlayerInfo>(JsonValue::Object({{"publicId", "c"}})))});
    const core::SaveValue rebuilt = leagues.Save(document);
    ASSERT_EQ(rebuilt.AsObject()[LeagueInteractor::SaveTag::LeaguePlayersInfo].AsArray().Count(), 1);
    EXPECT_FALSE(rebuilt.AsObject()[LeagueInteractor::SaveTag::LeaguePlayersInfo].AsArray()[0].AsObject().Has("Later"));

    leagues.SetSavedLeaguePlayers(std::nullopt);
    EXPECT_FALSE(leagues.Save(document).AsObject().Has(LeagueInteractor::SaveTag::LeaguePlayersInfo));
}

}  // namespace
}  // namespace karvex::pvp

namespace karvex::pvp {
namespace {

// The shipped configuration names a badge animation and sound for each tier, none outside the seven; a league whose
// bundle is not on the device gets no animation, and the older promotion shows its emblem.
TEST_F(LeagueServer, TheBadgesConfigurationNamesATierAndAMissingBundleGivesNoAnimation) {
    CreateApp();
    LeagueInteractor leagues;
    const LeagueBundleConfigData& config = leagues.BundleConfig();
    EXPECT_EQ(config.GetAnimationName(3), "Badge_Animation_Gold");
    EXPECT_EQ(config.GetAnimationSound(6), "Badge_Sound_GrandMaster");
    EXPECT_EQ(config.GetAnimationName(7), "");
    EXPECT_EQ(config.GetAnimationSound(-1), "");
    // By a league's base name: the prefix and the name, when the list has such an animation.
    EXPECT_EQ(config.GetAnimationName(std::string_view("Platinum")), "Badge_Animation_Platinum");
    EXPECT_EQ(config.GetAnimationName(std::string_view("Diamond")), "");
    EXPECT_EQ(config.GetAnimationName(std::string_view("Gold_II")), "") << "a step's name is no league's";
    const Ref<LeagueData> gold = LeagueDataFactory::GetLeagueData(PvpLeague::Gold_II);
    ASSERT_TRUE(gold);
    EXPECT_FALSE(leagues.GetLeagueAnimationObject(*gold));
    EXPECT_FALSE(leagues.GetLeagueSoundObject(*gold));
}

}  // namespace
}  // namespace karvex::pvp
