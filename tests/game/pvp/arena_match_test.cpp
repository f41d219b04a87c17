/*
 * Plays arena matches through the game's own screens against a test server, from the search and
 * the briefing through the running match to the end windows, and checks what the player sees, what
 * the server receives and what is logged. Boot starts the game and Battle takes it to a running
 * match; a test then acts by input, by the server's scripts and pushes, or by changing the
 * server's state, and reads the outcome through Match(). An answer has to be scripted before the
 * step that asks for it. The opponent moves in his own time, so the tests wait for conditions with
 * a limit and use fixed pauses just to let things settle.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/match/arena_match.h"
#include "backend/matches.h"
#include "backend/world.h"
#include "base/enum.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_queries.h"
#include "framework/core/audio/music.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/app/app.h"
#include "game/clans/flag_picture.h"
#include "game/clans/game_countries.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/gear/temporary_boost_data.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/guard/connection_required_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/analytics/arena_player_analytics.h"
#include "game/pvp/arena/arena_factory.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_opponent.h"
#include "game/pvp/arena/enemy_indicator.h"
#include "game/pvp/hub/endmatch/end_match_popup.h"
#include "game/pvp/leagues/briefing/arena_briefing.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/screens/arena_screens.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/support/notification_scheduler.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

TEST(PvpEndMatch, NumbersAreSignedAndGroupedThePlaceIsTheFirstOfOwnIdAndNarrowScreensShrinkTheCards) {
    // Zero counts as a gain and gets the plus sign, and the signed form ends in a space, which
    // belongs to the text that later checks look for on the screen.
    EXPECT_EQ(SignedNumber(0), "+0 ");
    EXPECT_EQ(SignedNumber(-25), "-25 ");
    EXPECT_EQ(SignedNumber(12345), "+12,345 ");
    EXPECT_EQ(PlainNumber(12345), "12,345");
    PvpEndMatchRewardView::ValuesData values;
    values.PvpCoinsBaseReward = 10;
    values.PvpCoinsScoreReward = 5;
    values.PvpDoubleRewardMultiplier = 2;
    // The total leaves the multiplier out: 10 + 5 = 15. The multiplied value applies it to that
    // sum: 15 * 2 = 30.
    EXPECT_EQ(values.PvpCoinsTotalReward(), 15);
    EXPECT_EQ(values.PvpDoubleRewardMultipliedValue(), 30);

    MatchEndResult result;
    result.finalPlayerScores = {{.publicId = "a"}, {.publicId = "me"}, {.publicId = "me"}};
    // Places count from one, so the first "me", at index 1, is second, and the repeated entry
    // after it changes nothing. An id that is not in the scores gets place 1.
    EXPECT_EQ(PlaceInFinalScores(result, "me"), 2);
    EXPECT_EQ(PlaceInFinalScores(result, "absent"), 1);

    // The argument is the screen's width over its height: 4:3 shrinks the cards to 0.8, while 16:9
    // leaves them at least at full size.
    EXPECT_FLOAT_EQ(PvpEndMatchCardsContainerFitter::ScaleFor(4.0F / 3.0F), 0.8F);
    EXPECT_GE(PvpEndMatchCardsContainerFitter::ScaleFor(16.0F / 9.0F), 1.0F);
}

class ArenaMatch : public GameTest {
protected:
    // Looked up anew at each call, since the controller exists only while a match scene does.
    // Until then the result is empty, so the waits test it before they use it.
    Ref<ArenaLevelController> Match() { return ArenaLevelController::ArenaInstance(); }

    /// From the test entry to the match running.
    void Battle(const char* screenshots = nullptr) {
        Game().Show("pvp/ArenaTestEntry");
        Game().Tap("Battle");
        // Shown, though not to be touched: the search holds all input but its cancel button.
        ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("ArenaLoadingPopup")); }));
        if (screenshots) Game().Screenshot(std::string(screenshots) + "_searching.png");
        ASSERT_TRUE(Game().RunUntil([this] { return bool(Match()); }, 30));
        Game().Wait("ArenaBriefingView");
        EXPECT_FALSE(Game().Find("Right/More"));  // No store while the match counts down.
        // The briefing's top bar is the arena's, whatever screen the match was started from.
        EXPECT_EQ(App::CurrentGameMode(), app::GameMode::PVP);
        // The opponents are compared with the briefing's lines below, so the wait for players has
        // to be over first.
        ASSERT_TRUE(Game().RunUntil(
            [this] { return Match()->MatchPhase() != ArenaLevelController::Phase::WaitingForPlayers; }));
        Game().Seconds(1);
        if (screenshots) Game().Screenshot(std::string(screenshots) + "_briefing.png");
        // Each opponent's line carries his country's flag exactly when the flag has a picture.
        for (const auto& player : Match()->Players()) {
            if (player->isLocal) continue;
            const bool hasFlag =
                clans::FlagSprite(clans::GameCountries::GetFlagByCountryCode(player->countryCode)).has_value();
            // Set when a line with this player's name is found. Without it the flag check would
            // pass unnoticed for a player whom the briefing does not list at all.
            bool listed = false;
            for (const Ref<ArenaBriefingOpponentListItemView>& line :
                 Game().Find("ArenaBriefingView")->GetComponentsInChildren<ArenaBriefingOpponentListItemView>(true)) {
                const std::string& name =
                    line->GetTransform().Find("Name")->GetSceneObject().GetComponent<Label>()->Text();
                // Looks for the name inside the label's text rather than for an equal text, so a
                // label that writes more around the name still matches.
                if (name.find(player->name) == std::string::npos) continue;
                listed = true;
                EXPECT_EQ(line->GetTransform().Find("Country")->GetSceneObject().ActiveSelf(), hasFlag)
                    << player->name << " of " << player->countryCode;
            }
            EXPECT_TRUE(listed) << player->name;
        }
        // The match runs only after the briefing's countdown. The HUD is waited for as well, so
        // that a test can use its controls as soon as Battle returns.
        ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Running; }));
        Game().Wait("ArenaHudPanel");
    }
};

/// The crash reporter, keeping the breadcrumbs of the flow to a match as they are left.
class FlowBreadcrumbs final : public sdk::CrashReporter {
public:
    // Keeps a reference to the caller's list. The reporter itself is handed over as a unique_ptr,
    // and the test can still read the steps from its own vector afterwards.
    explicit FlowBreadcrumbs(std::vector<std::string>& steps) : _steps(steps) {}
    // Tells of its success within the call itself, and leaves the second callback unused.
    void Initialize(std::function<void()> onInitialized, std::function<void()>) override { onInitialized(); }
    void SetCollectionEnabled(bool) override {}
    void SetUserId(std::string_view) override {}
    void SetCustomKey(std::string_view, std::string_view) override {}
    void AddBreadcrumb(std::string_view message) override {
        // Keeps the match flow's messages and drops the rest. The text is copied into a string,
        // because the view is good only for the length of the call.
        if (message.starts_with("[PVP Flow] ")) _steps.emplace_back(message);
    }
    void Report(sdk::Severity, std::string_view, const sdk::Properties&) override {}

private:
    std::vector<std::string>& _steps;
};

TEST_F(ArenaMatch, ABattleAgainstABotPlaysToTheEndAndPaysItsResult) {
    std::vector<std::string> steps;
    // The reporter goes in through Boot's prepare step, so that it is listening before Battle
    // starts the flow whose steps are checked below.
    Boot(Veteran,
         {.prepare = [&steps] { sdk::Install<sdk::CrashReporter>(std::make_unique<FlowBreadcrumbs>(steps)); }});
    // Read before the match, because the checks at its end compare differences: the rank by the
    // score's change, the tokens by the reward, the energy by the one that a match costs.
    const int rankBefore = App::User().Rank();
    const int tokensBefore = App::User().PVPCurrency();
    const int energyBefore = App::PvpManager().Energy();
    // Nobody who has never played is reminded of the arena.
    EXPECT_TRUE(App::PvpManager().Notifications().empty());
    Battle("/tmp/pvp_road");
    // A listener of this match's own events, which it must hear from this match only.
    int resultsHeard = 0;
    int countdownsHeard = 0;
    // These events are static and shared by all matches, which is why the end of this test can
    // raise them by hand when this match is gone.
    ArenaIngameController::OnMatchResultReceived().Subscribe([&](const MatchEndResult&) { ++resultsHeard; });
    ArenaIngameController::OnCountdownUpdate().Subscribe([&](TimeSpan) { ++countdownsHeard; });
    // The briefing leaves its steps in order: made, orbiting, listing the opponent, then ended by the match's start,
    // which puts the camera back in its place and lets the player aim, and brings the HUD, which disposes it.
    const std::vector<std::string> briefing = {"[PVP Flow] ArenaBriefingPresenter",
                                               "[PVP Flow] ArenaBriefingPresenter StartCameraAnimation",
                                               "[PVP Flow] ArenaBriefingPresenter OnOpponentsInfoChange",
                                               "[PVP Flow] ArenaBriefingPresenter ShowOpponentList",
                                               "[PVP Flow] ArenaBriefingPresenter OnMissionStart",
                                               "[PVP Flow] ArenaBriefingPresenter StopCameraAnimation",
                                               "[PVP Flow] ArenaBriefingPresenter Dispose"};
    // Each search goes on from where the last one stopped, so other steps may lie in between but
    // the order must hold. Once a step is not found, the position is the list's end and the steps
    // after it fail too.
    auto next = steps.begin();
    for (const std::string& step : briefing) {
        next = std::find(next, steps.end(), step);
        EXPECT_NE(next, steps.end()) << step << " missing or out of order";
    }
    EXPECT_FALSE(shooting::CameraMovement::DeactivateAim());
    const Ref<Camera> camera = Camera::Main();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetTransform().LocalPosition(), Vector3::Zero);
    // The running match has cost one energy. A match that is refused before it starts costs none,
    // as the test with the bad server address shows.
    EXPECT_EQ(App::PvpManager().Energy(), energyBefore - 1);
    // The match's own music, in place of the level's.
    const auto playing = [](const char* clip) { return core::Music::IsPlayingMusic(Resources::Load<AudioClip>(clip)); };
    EXPECT_TRUE(playing("Sounds/pvp_normal_music"));
    EXPECT_FALSE(playing("Sounds/city_ambience"));
    ASSERT_EQ(Match()->Players().size(), 2U);
    Game().Seconds(10);
    Game().Screenshot("/tmp/pvp_road_hud.png");
    // Held, the score board adds each player's points, with the HUD's own press and release sounds.
    EXPECT_FALSE(Game().ShowsText(" pts"));
    // Held and released in separate calls, because the points are there only while the button is
    // down: they are looked for before, during and after the press.
    Game().Hold("ScoresExpand");
    Game().Frames(2);
    EXPECT_TRUE(Game().ShowsText(" pts"));
    const Ref<SceneObject> hudAudio = Game().Find("pvpHudAudioContainer");
    ASSERT_TRUE(hudAudio);
    EXPECT_TRUE(hudAudio->GetComponent<AudioSource>()->IsPlaying());
    Game().Screenshot("/tmp/pvp_road_scoreboard.png");
    Game().Release();
    Game().Frames(2);
    EXPECT_FALSE(Game().ShowsText(" pts"));

    // The match is left to run out by itself. Nothing is fired here, so the result depends on the
    // bot alone, and the checks below use the result's own numbers instead of fixed ones.
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 90));
    // The scoreboard first: a row for each player, in the server's order, the player's own without a report button.
    Game().Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 30);
    Game().Seconds(2);
    Game().Screenshot("/tmp/pvp_road_end.png");
    EXPECT_TRUE(playing("Sounds/pvp_end_music"));
    // Copied, not referenced, because it is used again after the match's scene is gone. Taking the
    // value relies on a match that ended in the regular way: one that ends on a connection error
    // is in the Ended phase too, but has no result.
    const MatchEndResult result = *Match()->matchResult();
    const Ref<ArenaEndMatchHUDPopup> popup =
        Game().Find("ArenaEndMatchHUDPopup")->GetComponent<ArenaEndMatchHUDPopup>();
    const auto& rows = popup->ScoreboardView().Rows();
    ASSERT_EQ(rows.size(), result.finalPlayerScores.size());
    // Compared index by index, so the rows must stand in exactly the order of the final scores. A
    // row is the player's own when its id is his public id.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(rows[row]->PlayerID(), result.finalPlayerScores[row].publicId);
        EXPECT_EQ(rows[row]->IsLocalPlayer(), rows[row]->PlayerID() == App::PvpManager().Player().publicId);
    }
    EXPECT_TRUE(Game().ShowsText("BATTLE RESULT"));
    // Kills and deaths are written as one text, so three kills and one death would read "3/1".
    EXPECT_TRUE(Game().ShowsText(std::to_string(result.finalPlayerScores[0].kills) + "/" +
                                 std::to_string(result.finalPlayerScores[0].deaths)));

    // The opponent's row offers a report: a reason, then the feedback; after that his button cannot be pressed.
    const auto opponent = std::ranges::find_if(rows, [](const auto& row) { return !row->IsLocalPlayer(); });
    ASSERT_NE(opponent, rows.end());
    // Kept as a string of its own, for the key of the server's record further down.
    const std::string reported = (*opponent)->PlayerID();
    const Ref<Button> report = (*opponent)->GetTransform().Find("Report/Button")->GetComponent<Button>();
    const auto own = std::ranges::find_if(rows, [](const auto& row) { return row->IsLocalPlayer(); });
    ASSERT_NE(own, rows.end());
    EXPECT_FALSE((*own)->GetTransform().Find("Report/Button")->GetSceneObject().ActiveInHierarchy());
    ASSERT_TRUE(report->GetSceneObject().ActiveInHierarchy() && report->Interactable());
    // The player's own button is hidden, so this is the opponent's.
    Game().Tap("Report/Button");
    Game().Wait("ReportReasonCheating", 10);
    // Send stays disabled until a reason is chosen.
    EXPECT_FALSE(Game().Find("ArenaReportPlayerPopup/Buttons/Send")->GetComponent<Button>()->Interactable());
    Game().Tap("ReportReasonCheating");
    Game().Frames(2);
    Game().Screenshot("/tmp/pvp_report_popup.png");
    // A report that the server refuses says so, and leaves the button to try again.
    Game().Server().Script("metagame.pvpRevampHandler.reportPlayer", backend::Reply::Refuse("KVX-500").Times(1));
    Game().Tap("ArenaReportPlayerPopup/Buttons/Send");
    Game().Wait("FeedbackPopup/Buttons/Ok", 10);
    Game().ExpectText("Your report could not be sent. Check your connection and try again.");
    Game().Tap("FeedbackPopup/Buttons/Ok");
    Game().Seconds(1);
    // A refused report must leave the button usable, otherwise the second attempt could not be
    // made.
    ASSERT_TRUE(report->Interactable());
    Game().Tap("Report/Button");
    Game().Wait("ReportReasonCheating", 10);
    // Each report starts with no reason chosen.
    EXPECT_FALSE(Game().Find("ArenaReportPlayerPopup/Buttons/Send")->GetComponent<Button>()->Interactable());
    Game().Tap("ReportReasonCheating");
    Game().Frames(2);
    Game().Tap("ArenaReportPlayerPopup/Buttons/Send");
    Game().Wait("FeedbackPopup/Buttons/Ok", 10);
    Game().ExpectText("Your report has been sent. We will look into it.");
    Game().Screenshot("/tmp/pvp_report_feedback.png");
    Game().Tap("FeedbackPopup/Buttons/Ok");
    Game().Seconds(1);
    EXPECT_TRUE(report->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(report->Interactable());
    // One record, although two reports were sent: the refused one has left nothing on the server.
    // The key is made of the reporter's id, the match's id and the reported player's id, with
    // slashes between them.
    Game().Server().WithWorld([&](backend::World& world) {
        const auto& reports = world.records["arenaReports"];
        ASSERT_EQ(reports.size(), 1U);
        const JsonValue& sent = reports.at(App::PvpManager().Player().publicId + "/" + result.matchId + "/" + reported);
        EXPECT_EQ(sent["reason"].AsString(), "Cheating");
    });

    // Then the rewards: the place, the trophies, the score, and the PvP coins broken down, then folded into their
    // total.
    Game().Tap("ArenaEndMatchHUDPopup/Scoreboard/Next");
    // Long enough for the coins to appear in their separate parts, and followed below by a wait
    // for the animation that folds them into the total.
    Game().Seconds(2.5);
    Game().Screenshot("/tmp/pvp_road_rewards_breakdown.png");
    const PvpEndMatchRewardView::Data rewards = popup->RewardView().CurrentData();
    const int rank = PlaceInFinalScores(result, App::PvpManager().Player().publicId);
    EXPECT_EQ(rewards.Value.Ranking, rank);
    EXPECT_EQ(rewards.Value.Trophies, result.trophiesDelta);
    EXPECT_EQ(rewards.Value.MatchScore, result.matchScore);
    // The window's total is checked against the three parts of the server's reward. The wallet,
    // further down, is checked against the server's own total, so the two must agree.
    EXPECT_EQ(rewards.Value.PvpCoinsTotalReward(),
              result.tokenRewards.baseReward + result.tokenRewards.scoreReward + result.tokenRewards.leagueExtraReward);
    EXPECT_TRUE(Game().ShowsText(SignedNumber(result.trophiesDelta)));
    // The total is looked for only when the animation has stopped, since until then the label may
    // still be on its way to the final number.
    ASSERT_TRUE(Game().RunUntil([&] { return !popup->RewardViewEffects().IsPlayingAnimation(); }, 15));
    Game().Screenshot("/tmp/pvp_road_rewards.png");
    EXPECT_TRUE(Game().ShowsText(SignedNumber(rewards.Value.PvpCoinsTotalReward())));
    EXPECT_TRUE(Game().ShowsText("TOTAL"));
    EXPECT_EQ(result.matchId, Match()->MatchId());
    // The rank cannot fall below zero: a player at 10 who loses 25 ends at max(0, 10 - 25) = 0,
    // not at -15.
    EXPECT_EQ(App::User().Rank(), std::max(0, rankBefore + result.scoreDelta));
    EXPECT_EQ(App::User().PVPCurrency(), tokensBefore + result.tokenRewards.totalReward);
    EXPECT_EQ(App::PvpManager().PlayCount(), 1);
    // Once he has, he is told when the energy he spent is back.
    const std::vector<support::SimpleNotification> reminders = App::PvpManager().Notifications();
    ASSERT_EQ(reminders.size(), 1U);
    EXPECT_EQ(reminders[0].Message, "Your arena energy is full again. Your next opponent is waiting!");
    // The reminder's time comes from the energy item itself, so it is due when the last energy is
    // back.
    EXPECT_EQ(reminders[0].FireTime, App::PvpManager().EnergyItem().FullRechargeDate());
    EXPECT_GT(reminders[0].FireTime, App::DateTime().UtcNow());
    // Compares addresses. The manager is cast to the interface first, because an interface within
    // a class can lie at another address than the object as a whole.
    EXPECT_TRUE(std::ranges::any_of(App::NotificationSchedulers(), [](const auto& scheduler) {
        return &*scheduler == static_cast<const support::INotificationScheduler*>(&App::PvpManager());
    }));
    // With full energy there is nothing left to wait for, so the reminder goes, although the
    // player has now played.
    App::PvpManager().SetEnergy(App::PvpManager().MaxEnergy());
    EXPECT_TRUE(App::PvpManager().Notifications().empty());

    Game().Tap("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit");
    // The stand-in's head-hunters event counts every arena match: its summary comes last.
    Game().Wait("HeadHunters/Exit", 30);
    Game().Tap("HeadHunters/Exit");
    // Both conditions are needed: the state has to be the menus', and the change of scene has to
    // be over, before the level controller can be expected to be gone.
    ASSERT_TRUE(Game().RunUntil([] { return App::State() == app::AppState::Menus && !App::IsChangingScene(); }, 60));
    EXPECT_FALSE(level::LevelController::Instance());
    // The ended match let go of its listeners: what the next match raises reaches none of them.
    EXPECT_EQ(resultsHeard, 1);
    // How many countdown updates were heard is not fixed, so the number is noted here and compared
    // with itself after the events are raised. The result is heard exactly once, which can be
    // checked outright.
    const int countdowns = countdownsHeard;
    ArenaIngameController::OnMatchResultReceived()(result);
    ArenaIngameController::OnCountdownUpdate()(TimeSpan::FromSeconds(3));
    EXPECT_EQ(resultsHeard, 1);
    EXPECT_EQ(countdownsHeard, countdowns);
}

TEST_F(ArenaMatch, TheHudShowsTheAppliedPatternWithTheShareOfItsTimeGoneUntilItRunsOut) {
    Boot(Veteran);
    const Ref<gear::PatternData> pattern = App::GearManager().AllPatterns().front();
    // One pattern is put in the player's stock before it is equipped, so the test does not depend
    // on what the booted profile owns.
    pattern->SetAmount(1);
    App::GearManager().EquipPattern(pattern);
    Battle();
    const Ref<ArenaHudPanel> hud = FindObjectOfType<ArenaHudPanel>();
    ASSERT_TRUE(hud);
    const std::vector<Ref<gear::TemporaryBoostUiItem>> items =
        hud->GetComponentsInChildren<gear::TemporaryBoostUiItem>();
    ASSERT_EQ(items.size(), 1U) << "no decal is applied";
    // The pattern is turned into a reference to its base type, so that the two sides compare as
    // the same object and not by equal contents.
    EXPECT_EQ(items[0]->BoostData(), Ref<gear::TemporaryBoostData>(pattern.Get()));
    // Taken only when KARVEX_SHOTS names a folder. getenv gives null when the variable is not set,
    // and the picture is then left out.
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/arena_hud_boost.png");

    // With a quarter of its time left it fills seven tenths; once it has run out, its icon goes. (Moving the clock
    // a day on would end the match, so the boost's end comes nearer instead.)
    const Ref<Image> cooldown = items[0]->GetTransform().Find("Cooldown")->GetSceneObject().GetComponent<Image>();
    // The end is set from the trusted clock and the pattern's own duration, so the share left is a
    // quarter whatever that duration is.
    pattern->UpdateTime(core::TrustedClock::UtcNow() + pattern->Duration() * 0.25);
    Game().Frames(2);
    EXPECT_FLOAT_EQ(cooldown->FillAmount(), 0.7F);
    // An end one second in the past counts as run out. The item is hidden by its own active flag,
    // not by a parent's.
    pattern->UpdateTime(core::TrustedClock::UtcNow() - TimeSpan::FromSeconds(1));
    Game().Frames(2);
    EXPECT_FALSE(items[0]->GetSceneObject().ActiveSelf());
}

// The search names the weapon's own damage and gear rating and sends the boosts that last in their PvP form, bonuses
// included, for the match server to apply; the match then tells the player's damage without the bonus, which the
// scoreboard adds.
TEST_F(ArenaMatch, TheSearchSendsTheWeaponsOwnDamageAndOnlyTheBoostsThatLastWithTheirBonuses) {
    Boot(Veteran);
    gear::GearManager& gears = App::GearManager();
    const Ref<gear::PatternData> pattern = gears.GetPatternById("pat04");
    ASSERT_TRUE(pattern);
    const gear::PvpBonusParams& bonus = pattern->BonusParams();
    // The test needs a pattern that changes both numbers. With a multiplier of 1, damage with and
    // without the bonus would be equal, and the checks below could not tell them apart.
    ASSERT_GT(bonus.damageBonusMult, 1) << "the pattern must raise the damage";
    ASSERT_GT(bonus.gearRatingBonusMult, 1) << "and the gear rating";
    pattern->SetAmount(1);
    gears.EquipPattern(pattern);
    const Ref<gear::DecalData> decal = gears.GetDecalById("dec01");
    ASSERT_TRUE(decal);
    decal->SetAmount(1);
    gears.EquipDecal(decal);
    // The decal is equipped first and run out afterwards, so it is still in its slot when the
    // search is made. Its absence from the request then comes from its time, not from an empty
    // slot.
    decal->UpdateTime(core::TrustedClock::UtcNow() - TimeSpan::FromSeconds(1));
    Battle();

    const std::vector<backend::Request> searches = Game().Server().Requests("matchmakingHandler.findMatch");
    ASSERT_FALSE(searches.empty());
    // The last search is read, in case more than one was sent.
    const JsonValue& body = searches.back().body;
    // Cut to a whole number in the same way as the value expected in the request. The damage is
    // the upgraded weapon's, before any boost.
    const int ownDamage = static_cast<int>(App::User().SelectedWeapon()->UpgradedParams().Damage());
    EXPECT_EQ(body["weaponDamage"].AsInt(), ownDamage);
    EXPECT_EQ(body["gearRating"].AsInt(), gears.GearRating());
    EXPECT_EQ(body["pattern"]["id"].AsString(), "pat04");
    // The request carries a double and the bonus is a float, so the value is narrowed before the
    // two are compared.
    EXPECT_FLOAT_EQ(static_cast<float>(body["pattern"]["dmgMult"].AsDouble()), bonus.damageBonusMult);
    EXPECT_FLOAT_EQ(static_cast<float>(body["pattern"]["gearRatingMult"].AsDouble()), bonus.gearRatingBonusMult);
    // The end of the boost travels as Unix time in milliseconds.
    EXPECT_EQ(body["pattern"]["expire_date"].AsDouble(),
              static_cast<double>(pattern->ExpiresAt().ToUnixMilliseconds()));
    EXPECT_FALSE(body.Contains("decal")) << "the decal has run out";
    ASSERT_TRUE(Match()->LocalPlayer());
    // The match keeps the weapon's own damage and names the pattern beside it. The bonus is thus
    // still to be added when the scoreboard shows the damage.
    EXPECT_EQ(Match()->LocalPlayer()->weaponInfo.weaponDamage, ownDamage);
    EXPECT_EQ(Match()->LocalPlayer()->pattern, "pat04");

    // At the end the scoreboard adds the pattern's bonus to that damage, once.
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 90));
    Game().Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 30);
    Game().Seconds(2);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/arena_end_boosted_damage.png");
    const Ref<ArenaEndMatchHUDPopup> popup =
        Game().Find("ArenaEndMatchHUDPopup")->GetComponent<ArenaEndMatchHUDPopup>();
    const auto& rows = popup->ScoreboardView().Rows();
    const auto own = std::ranges::find_if(rows, [](const auto& row) { return row->IsLocalPlayer(); });
    ASSERT_NE(own, rows.end());
    const std::string shown =
        (*own)->GetTransform().Find("Weapon/Damage")->GetSceneObject().GetComponent<Label>()->Text();
    std::string digits = shown;
    // Only the digits are kept, so a label like "1,100" becomes 1100 before stoi, which would
    // otherwise stop at the comma and give 1.
    std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });  // without the group separators
    const int shownDamage = std::stoi(digits);
    EXPECT_GE(shownDamage, ownDamage);
    // The upper limit is what catches a bonus added twice. With a damage of 1000 and a multiplier
    // of 1.1 the limit is 1101: one bonus gives 1100 and passes, two give 1210 and fail. The extra
    // 1 allows for rounding.
    EXPECT_LE(shownDamage, static_cast<int>(ownDamage * bonus.damageBonusMult) + 1) << shown;
}

TEST_F(ArenaMatch, TheHealthBarHoldsTheHealthThroughTheBarsOwnStartAndFollowsAHit) {
    Boot(Veteran);
    Battle();
    const Ref<SceneObject> bar = Game().Find("ArenaHudPanel/Health/Bar");
    ASSERT_TRUE(bar);
    const Ref<ProgressBar> progress = bar->GetComponent<ProgressBar>();
    const Ref<Image> fill = Game().Find("ArenaHudPanel/Health/Bar/Fill")->GetComponent<Image>();
    // The bar starts by showing its own value: that value, not only its fill, is the health, so that a match in which
    // nothing moves for a while, as between two people who both keep to cover, still shows it full.
    EXPECT_FLOAT_EQ(progress->Value(), 1.0F);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0F);
    ArenaPlayer* local = Match()->LocalPlayer();
    ASSERT_NE(local, nullptr);
    // The player's health is written straight into the match's data, so MatchStateChanged is
    // called by hand to pass the change on to the HUD.
    local->health = local->maxHealth / 4;
    Match()->MatchStateChanged();
    Game().Frames(2);
    // Worked out from the stored whole numbers instead of taken as 0.25, because the division
    // above drops the remainder: a maximum of 1050 gives 262, a share of about 0.2495.
    const float share = static_cast<float>(local->health) / static_cast<float>(local->maxHealth);
    EXPECT_FLOAT_EQ(progress->Value(), share);
    EXPECT_FLOAT_EQ(fill->FillAmount(), share);
}

TEST_F(ArenaMatch, AMatchServerAddressThatIsNotATextRefusesTheMatch) {
    Boot(Veteran);
    // The search is answered with just an estimate of the wait, so that no regular match is found
    // and the test can push its own, wrong one.
    Game().Server().Script("metagame.matchmakingHandler.findMatch",
                           backend::Reply::Answer(JsonValue::Object({{"estimatedTimeout", 8}})));
    const int energy = App::PvpManager().Energy();
    Game().Show("pvp/ArenaTestEntry");
    Game().Tap("Battle");
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("Searching for an opponent"); }, 5));
    // The host is a number where a text is expected. Everything else is in order, so the refusal
    // comes from the address.
    Game().Server().PushTo(App::PvpManager().Player().userId, "metagame.matchmakingHandler.matchFound",
                           JsonValue::Object({{"host", 4000}, {"matchId", "match-1"}}));
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("The match server could not be reached"); }, 10));
    // A refused match has to leave nothing behind: the popup is gone, no handler is kept, the
    // energy is untouched and the game is still in the menus.
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("ArenaLoadingPopup"));
    EXPECT_FALSE(App::ArenaFactory().CurrentMatchHandler());
    EXPECT_EQ(App::PvpManager().Energy(), energy);
    EXPECT_EQ(App::State(), app::AppState::Menus);
}

TEST_F(ArenaMatch, AShotAtAnOpponentOutOfCoverGoesToTheServerWhichDecidesTheKill) {
    // The bot plays a player of the world, in his gear.
    Boot(Veteran, {.population = 40});
    Battle();
    ArenaPlayer* bot = nullptr;
    for (const auto& player : Match()->Players()) {
        // A plain pointer to the player whom the match owns, good as long as the match is there.
        if (!player->isLocal) bot = player.get();
    }
    ASSERT_TRUE(bot && bot->figure);
    // The shots are aimed at a part of the figure, so the test waits until he wears his models.
    ASSERT_TRUE(Game().RunUntil([bot] { return !bot->figure->WornModels().empty(); }, 5));
    // The drag brings up the scope, which is needed to aim and takes the player out of his own
    // cover.
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    int shots = 0;
    // A shot may miss, or the bot may duck before it lands, so up to twelve are tried. The loop
    // ends with the first kill.
    while (bot->alive && shots < 12) {
        // Being exposed is the match's word, and the figure still needs a moment to come out,
        // hence the short pause before aiming.
        ASSERT_TRUE(Game().RunUntil([bot] { return bot->exposed; }, 20));
        Game().Seconds(0.6);
        Game().Aim(bot->figure->GetSceneObject().Name() + "/Head");
        if (shots == 0) Game().Screenshot("/tmp/pvp_aim.png");
        // The trigger stays down for two frames, so that the press is seen as such before the
        // release.
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        ++shots;
        // Gives the server time to answer: the bot is dead only when its word arrives, and the
        // loop looks at that next.
        Game().Seconds(1);
    }
    EXPECT_FALSE(bot->alive);
    const ArenaPlayer* local = Match()->LocalPlayer();
    EXPECT_EQ(local->kills, 1);
    EXPECT_GE(local->score, 100);
    // He falls, and lies there until he comes back.
    EXPECT_FALSE(bot->figure->IsAlive());
    Game().Screenshot("/tmp/pvp_kill.png");
    // Two things end at different times: the fall is over first, with the figure still not alive,
    // and only the respawn brings him back to life.
    ASSERT_TRUE(Game().RunUntil([bot] { return !bot->figure->Dying(); }, 5));
    EXPECT_FALSE(bot->figure->IsAlive());
    ASSERT_TRUE(Game().RunUntil([bot] { return bot->alive; }, 10));
    EXPECT_TRUE(bot->figure->IsAlive());
}

// In cover an opponent is down behind a barrier, which takes the shots aimed at his head; out of cover he stands beside
// it in the open.
TEST_F(ArenaMatch, AnOpponentInCoverIsHunkeredDownBehindABarrierThatStopsTheShotsAtHisHead) {
    Boot(Veteran);
    Battle();
    ArenaPlayer* bot = nullptr;
    for (const auto& player : Match()->Players()) {
        if (!player->isLocal) bot = player.get();
    }
    ASSERT_TRUE(bot && bot->figure);
    // The figure is kept apart from the player's data, because the data tells what the match says
    // and the figure what the scene shows, and the two are compared below.
    const Ref<ArenaOpponent> figure = bot->figure;
    // The scope up, the player is out of his own cover on the roof.
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    const LayerMask shots = LayerMask::GetMask({"Default", "Ground", "Vehicle", "PersonHit"});
    // What a shot from the roof at the head meets first: the figure itself, or something in front of it.
    const auto firstHitIsTheFigure = [&] {
        // The line runs from the camera to the middle of the head's hit area and 0.05 beyond it,
        // so that it passes right into the head when nothing stands before it. Only the nearest
        // hit counts: a part of the figure means a free line, while a barrier or no hit at all
        // means none.
        const Vector3 eye = Camera::Main()->GetTransform().Position();
        const Vector3 head = figure->HeadHitCollider()->WorldBounds().center;
        const std::optional<RaycastHit> hit = Physics::Linecast(eye, head + (head - eye).Normalized() * 0.05F, shots);
        return hit && hit->collider->GetTransform().IsChildOf(figure->GetTransform());
    };
    for (int round = 0; round < 3; ++round) {
        // Waits for both the match's word and the figure's posture, since he is told to take cover
        // before he is down.
        ASSERT_TRUE(Game().RunUntil([&] { return !bot->exposed && figure->Hunkered(); }, 30)) << round;
        Game().Seconds(0.5);
        // The bot keeps his own time and may have left cover during the pause. The round is then
        // given up, rather than judged while he is moving.
        if (bot->exposed) continue;
        EXPECT_TRUE(figure->PersonAnimator()->CurrentState().IsName("Cover")) << round;
        EXPECT_FALSE(firstHitIsTheFigure()) << "in cover, round " << round;
        if (round == 0) Game().Screenshot("arena_in_cover.png");

        // He counts as exposed while he may still be walking out, so the line to his head is
        // checked only when he has arrived.
        ASSERT_TRUE(Game().RunUntil([&] { return bot->exposed && !figure->IsOnItsWay(); }, 30)) << round;
        Game().Seconds(0.4);
        if (!bot->exposed) continue;
        EXPECT_FALSE(figure->PersonAnimator()->CurrentState().IsName("Cover")) << round;
        EXPECT_TRUE(firstHitIsTheFigure()) << "in the open, round " << round;
        if (round == 0) Game().Screenshot("arena_in_the_open.png");
    }
}

/// The index of the first logged event of that id from `from` on; the number of events when there is none.
std::size_t IndexOf(const std::vector<JsonValue>& events, std::string_view eventId, std::size_t from = 0) {
    for (std::size_t index = from; index < events.size(); ++index) {
        if (events[index]["event"].AsString() == eventId) return index;
    }
    return events.size();
}

TEST_F(ArenaMatch, APlayedMatchReportsItsStartThenItsEndWithTheRewardsTransactionAndThePlayersStatistics) {
    Boot(Veteran, {.population = 40});
    Battle();
    ArenaPlayer* bot = nullptr;
    for (const auto& player : Match()->Players()) {
        if (!player->isLocal) bot = player.get();
    }
    ASSERT_TRUE(bot && bot->figure);
    ASSERT_TRUE(Game().RunUntil([bot] { return !bot->figure->WornModels().empty(); }, 5));
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    for (int shots = 0; bot->alive && shots < 12; ++shots) {
        ASSERT_TRUE(Game().RunUntil([bot] { return bot->exposed; }, 20));
        Game().Seconds(0.6);
        Game().Aim(bot->figure->GetSceneObject().Name() + "/Head");
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        Game().Seconds(1);
    }
    // The kill is demanded here, because the statistics below, such as the time to the first kill,
    // mean nothing without one.
    ASSERT_FALSE(bot->alive);
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 90));
    const ArenaPlayerAnalytics& statistics = *Match()->PlayerAnalytics();
    const ArenaPlayer& local = *Match()->LocalPlayer();
    const MatchEndResult result = *Match()->matchResult();

    const std::vector<JsonValue> events = analytics::LoggedEvents();
    // Each search starts where the one before it ended, so the events must come in this order.
    // When one is not found its index is the list's size, the searches after it give the size as
    // well, and the single check on the last one covers the whole chain.
    const std::size_t started = IndexOf(events, "catalog.games.karvex.PvpMissionStarted");
    const std::size_t finished = IndexOf(events, "PvpMissionFinished", started);
    const std::size_t spawns = IndexOf(events, "PvpSpawnPointsData", finished);
    const std::size_t reported = IndexOf(events, "PvpResultReported", spawns);
    std::size_t transaction = IndexOf(events, "catalog.games.karvex.EconomyTransaction", reported);
    const std::size_t complete = IndexOf(events, "catalog.games.karvex.PvpMissionComplete", transaction);
    const std::size_t memory = IndexOf(events, "MemoryInfo", complete);
    ASSERT_LT(memory, events.size()) << "the start, the end's events, the reward and the memory, in this order";
    // Searching on from just after the completion finds no second one, so the match is reported
    // once.
    EXPECT_EQ(IndexOf(events, "catalog.games.karvex.PvpMissionComplete", complete + 1), events.size());
    // The ids are compared whole, so the short name does not match the longer one with its prefix.
    // The event with the short name comes directly before the other, and the memory's directly
    // after.
    EXPECT_EQ(IndexOf(events, "PvpMissionStarted"), started - 1);
    EXPECT_EQ(events[started + 1]["event"].AsString(), "MemoryInfo");
    EXPECT_EQ(events[started + 1]["parameters"]["Context"].AsString(), "PvpMissionStart");

    // The parameter is a text that holds JSON of its own, so it is parsed once more. Its keys are
    // the spawn points' indexes written as text.
    const JsonValue spawned = JsonValue::Parse(events[spawns]["parameters"]["SpawnsData"].AsString());
    EXPECT_GE(spawned[std::to_string(statistics.FirstSpawnIndex())].AsInt(), 1) << "the first spawn is counted";

    const JsonValue& start = events[started]["parameters"];
    EXPECT_EQ(start["match_id"].AsString(), Match()->MatchId());
    EXPECT_FALSE(start.Contains("is_arena_challenge"));
    const int elo = App::ArenaFactory().CurrentMatchFound()->RoundedNumber("elo");
    // An elo of zero is left out of the event, so an absent field is read as "0".
    EXPECT_EQ(start.Contains("player_elo") ? start["player_elo"].AsString() : "0", std::to_string(elo));

    const JsonValue& reward = events[transaction]["parameters"];
    const JsonValue& report = events[complete]["parameters"];
    EXPECT_EQ(reward["feature_name"].AsString(), "Arena.Reward");
    EXPECT_EQ(reward["feature_action"].AsString(), "CollectedMissionReward");
    EXPECT_EQ(reward["transaction_source"].AsString(), "Arena");
    // The doubled braces are fmt's way of writing plain ones: a reward of 25 gives {"Pvp":25}.
    EXPECT_EQ(reward["currency_gained"].AsString(), fmt::format(R"({{"Pvp":{}}})", result.tokenRewards.totalReward));
    // The shared id ties the match's report to the transaction that paid its reward.
    EXPECT_EQ(report["economy_transaction_id"].AsString(), reward["economy_transaction_id"].AsString());
    EXPECT_EQ(events[memory]["parameters"]["Context"].AsString(), "PvpMissionEnd");

    // What the match counted, in both reports; a statistic at its default is left out of the catalogue's.
    const JsonValue& named = events[finished]["parameters"];
    // Reads a field that may have been left out because it holds its default, and gives the
    // caller's text for that default instead.
    const auto text = [](const JsonValue& message, const char* field, const std::string& ifAbsent) {
        return message.Contains(field) ? message[field].AsString() : ifAbsent;
    };
    ASSERT_GE(statistics.KillCount(), 1);
    EXPECT_EQ(report["match_id"].AsString(), Match()->MatchId());
    EXPECT_EQ(report["player_kill_count"].AsString(), std::to_string(local.kills));
    EXPECT_EQ(named["KillCount"].AsString(), std::to_string(local.kills));
    EXPECT_EQ(text(report, "player_death_count", "0"), std::to_string(local.deaths));
    EXPECT_EQ(report["player_finished_position"].AsString(), std::to_string(result.rank));
    EXPECT_EQ(report["head_shot_kill_count"].AsString(), std::to_string(statistics.HeadShotKillCount()));
    EXPECT_EQ(named["HeadShotKillCount"].AsString(), std::to_string(statistics.HeadShotKillCount()));
    EXPECT_GE(statistics.HeadShotCount(), 1);
    EXPECT_EQ(named["HeadShotCount"].AsString(), std::to_string(statistics.HeadShotCount()));
    EXPECT_EQ(text(report, "max_streak", "0"), std::to_string(statistics.MaxStreak()));
    EXPECT_EQ(named["MaxStreaks"].AsString(), std::to_string(statistics.MaxStreak()));
    EXPECT_EQ(named["NemesisKillCount"].AsString(), std::to_string(statistics.NemesisKillCount()));
    EXPECT_EQ(text(report, "revenge_kill_count", "0"), named["RevengeKillCount"].AsString());
    EXPECT_GT(statistics.TimeToFirstKill(), 0);
    // The number is parsed as a double and then narrowed to a float. The text 0.1 read as a double
    // is not equal to the float 0.1, so an exact comparison would fail without the narrowing.
    const auto single = [](const JsonValue& field) {
        return static_cast<float>(JsonValue::Parse(field.AsString()).AsDouble());
    };
    EXPECT_EQ(single(report["time_to_first_kill"]), statistics.TimeToFirstKill());
    EXPECT_EQ(single(report["min_time_between_kills"]), statistics.MinTimeBetweenKills());
    EXPECT_EQ(single(report["max_time_alive"]), statistics.MaxTimeAlive());
    // He aimed before each of his shots, so every hit look was timed.
    EXPECT_GT(statistics.AverageTimeToSeek(), 0);
    EXPECT_EQ(JsonValue::Parse(report["average_time_to_seek"].AsString()).AsDouble(), statistics.AverageTimeToSeek());
    // The misses are divided by all shots fired, the head shots only by those that hit. With 8
    // fired and 2 missed the first ratio is 2 / 8 = 0.25, and 3 head shots give 3 / (8 - 2) = 0.5.
    // The casts keep the divisions from being whole-number ones.
    const int fired = statistics.ShotsFired();
    const int missed = statistics.MissedShots();
    EXPECT_EQ(JsonValue::Parse(text(report, "miss_to_hit_ratio", "0")).AsDouble(), static_cast<double>(missed) / fired);
    EXPECT_EQ(JsonValue::Parse(report["head_shot_to_shot_ratio"].AsString()).AsDouble(),
              static_cast<double>(statistics.HeadShotCount()) / (fired - missed));
    EXPECT_EQ(report["play_count"].AsString(), std::to_string(App::PvpManager().PlayCount()));

    // The PvP user properties travel with the events that follow.
    const JsonValue& headers = events[memory]["headers"];
    EXPECT_EQ(headers["pvp_legacy_trophies"].AsString(), std::to_string(App::User().Rank()));
    for (const auto& [slot, gear] : App::GearManager().EquippedGear()) {
        EXPECT_EQ(headers["equipped_gear.slot." + EnumName(slot)].AsString(), gear->UniqueId()) << EnumName(slot);
    }
    EXPECT_EQ(headers["equipped_gear.rating"].AsString(), std::to_string(App::GearManager().GearRating()));
}

// A final score may name someone whom the game never met in the match: he has no row, and the others keep the places
// that the final scores give them, as the ranking card counts the player's own.
TEST_F(ArenaMatch, AScoreOfSomeoneNotInTheMatchHasNoRowAndTheOthersKeepTheirPlaces) {
    Boot(Veteran);
    Battle();
    // The stranger is added to the server's own list of fighters and the game is told nothing, so
    // it first meets him in the final scores. His 99 kills put him at their top.
    Game().Server().WithMatches([&](backend::Matches& matches) {
        backend::ArenaFighter stranger;
        stranger.id = "stranger";
        stranger.publicId = "stranger-public";
        stranger.name = "Stranger";
        stranger.kills = 99;
        stranger.alive = false;
        matches.Find(Match()->MatchId())->StateAs<backend::ArenaMatch>().fighters.push_back(stranger);
    });
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 150));
    Game().Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 30);
    Game().Seconds(2);
    const MatchEndResult result = *Match()->matchResult();
    ASSERT_EQ(result.finalPlayerScores.size(), 3U);
    ASSERT_EQ(result.finalPlayerScores.front().publicId, "stranger-public");
    const Ref<ArenaEndMatchHUDPopup> popup =
        Game().Find("ArenaEndMatchHUDPopup")->GetComponent<ArenaEndMatchHUDPopup>();
    const auto& rows = popup->ScoreboardView().Rows();
    ASSERT_EQ(rows.size(), 2U);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // The stranger holds index 0 of the scores and has no row, so row 0 belongs to score 1 and
        // is written as place 2, and row 1 to score 2 as place 3.
        EXPECT_EQ(rows[row]->PlayerID(), result.finalPlayerScores[row + 1].publicId);
        EXPECT_EQ(rows[row]->GetTransform().Find("Position")->GetSceneObject().GetComponent<Label>()->Text(),
                  std::to_string(row + 2));
    }
    const auto own = std::ranges::find_if(rows, [](const auto& row) { return row->IsLocalPlayer(); });
    ASSERT_NE(own, rows.end());
    // The same shift as for the rows: an index from zero, one for counting from one, and one for
    // the stranger above.
    EXPECT_EQ(popup->RewardView().CurrentData().Value.Ranking, static_cast<int>(own - rows.begin()) + 2);
}

TEST_F(ArenaMatch, TheServersMonitorConfigurationMeasuresAMatchFromItsStartToItsResult) {
    Boot(Veteran);
    // The section has to be on the server before the configuration is fetched, and fetched before
    // the match begins, so that the measuring is on from the start.
    Game().Server().RunScript(JsonValue::Parse(R"([{"setSection": {"name": "teskelConfig", "value": {"enabled": true,
        "capabilities": {"minimumSamples": 2, "loggers": [{"logger": "FrameTimeLogger"}]}}}}])"));
    App::BackendRemoteConfig().FetchConfig();
    Game().Seconds(1);
    Battle();
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 150));
    const std::vector<JsonValue> events = analytics::LoggedEvents();
    const std::size_t complete = IndexOf(events, "catalog.games.karvex.PvpMissionComplete");
    // Searched from the completion onwards, so a summary logged before the match was over would
    // not count.
    const std::size_t summary = IndexOf(events, "catalog.technicalperformance.TrackingSummary", complete);
    ASSERT_LT(summary, events.size()) << "the match's summary follows its completion";
    const std::string sent = events[summary].Dump();
    EXPECT_NE(sent.find("Arena_FrameTimeLogger_Med"), std::string::npos) << sent;
    // The event holds the summary as a text of JSON, so its quotes come out of Dump with
    // backslashes. The raw string keeps those backslashes as they are.
    EXPECT_NE(sent.find(R"(\"scene\":\"Arena\")"), std::string::npos) << sent;
}

TEST_F(ArenaMatch, ARespawnThatTheServerDoesNotGrantIsAskedForAgain) {
    Boot(Veteran);
    Battle();
    ArenaPlayer* local = Match()->LocalPlayer();
    ArenaPlayer* bot = nullptr;
    for (const auto& player : Match()->Players()) {
        if (!player->isLocal) bot = player.get();
    }
    // The server's word that the player died, which the server itself has not counted.
    Game().Server().PushToMatch(
        Match()->MatchId(), "match.gameMessage",
        JsonValue::Object({{"type", "gameMessage"},
                           {"args", JsonValue::Object({{"msg", JsonValue::Object({{"subtype", "match.shotMsg"},
                                                                                  {"shooter", bot->publicId},
                                                                                  {"target", local->publicId},
                                                                                  {"hit", true},
                                                                                  {"headshot", true},
                                                                                  {"health", 0},
                                                                                  {"killed", true}})}})}}));
    ASSERT_TRUE(Game().RunUntil([local] { return !local->alive; }, 5));
    // Clears what was sent up to the death, so that only the requests after it are counted.
    Game().Server().ForgetRequests();
    // The first request comes after the respawn time and two more follow, one retry interval
    // apart: three in all. The half second lets the third one arrive and is meant to end before a
    // fourth.
    Game().Seconds(ArenaLevelController::RespawnSeconds + 2 * ArenaLevelController::RespawnRetrySeconds + 0.5);
    int asked = 0;
    for (const backend::Request& request : Game().Server().Requests("playerGameMessage")) {
        // Other messages of the match travel by the same request, so the subtype picks out the
        // respawns.
        if (request.body["msg"]["subtype"].AsString() == "match.respawnMsg") ++asked;
    }
    EXPECT_EQ(asked, 3);
}

TEST_F(ArenaMatch, WhileAimingTheSonarPingsTheOpponentOutOfCoverAtMostEveryThreeSeconds) {
    Boot(Veteran);
    Battle();
    Tracked listener;
    std::vector<double> pings;
    Match()->OnSensorPing.Subscribe(&listener, [&](const SensorPingInfo& ping) {
        EXPECT_TRUE(ping.IsZoomActive);
        EXPECT_GE(ping.Value, 0.1F);
        pings.push_back(Time::NowAsDouble());
    });
    // Longer than the three seconds between pings, so a sonar that worked without the scope would
    // have been heard.
    Game().Seconds(4);
    EXPECT_TRUE(pings.empty()) << "no ping without the scope";
    Game().Drag("ZoomArea", {0, 260});
    ASSERT_TRUE(Game().RunUntil([&] { return pings.size() >= 3; }, 30));
    // Three pings give two gaps to check. The thousandth of a second allows for the rounding of
    // the times.
    for (std::size_t index = 1; index < pings.size(); ++index) EXPECT_GE(pings[index] - pings[index - 1], 3.0 - 1e-3);
    EXPECT_TRUE(Game().Find("Proximity"));
}

// The opponents are there while they hide: a ping that finds none out of cover shows no distance, where a mission's
// sonar would say that no target is left.
TEST_F(ArenaMatch, APingWhileEveryOpponentIsInCoverShowsNoDistanceNotThatNoTargetIsLeft) {
    Boot(Veteran);
    Battle();
    Game().Drag("ZoomArea", {0, 260});
    const Ref<Label> distance = Game().Find("ArenaHudPanel/Distance")->GetComponent<Label>();
    ASSERT_TRUE(distance);
    // The label may be empty before the first ping as well, so an empty text counts as cleared
    // only after a distance has been written once.
    bool measured = false;
    bool cleared = false;
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            // Checked at each poll and not only at the end, so that the mission's text is caught
            // even if it shows just for a moment.
            EXPECT_EQ(distance->Text().find("No targets"), std::string::npos) << distance->Text();
            const bool anyExposed = std::ranges::any_of(
                Match()->Players(), [](const auto& player) { return !player->isLocal && player->exposed; });
            if (!distance->Text().empty()) measured = true;
            // The text must be empty while no opponent is exposed. An empty label with someone in
            // the open does not count, and the wait goes on.
            cleared = cleared || (measured && distance->Text().empty() && !anyExposed);
            return cleared;
        },
        40));
    EXPECT_EQ(Game().Find("ArenaHudPanel")->GetComponent<EnemyIndicator>()->ProximityValue(), 0.0F);
}

TEST_F(ArenaMatch, ALostMatchSocketReconnectsAndTheMatchGoesOn) {
    Boot(Veteran);
    Battle();
    Game().Server().DropConnections();
    // The loss is waited for first. Without this the next wait, for the reconnecting to be over,
    // would be met at once by a match that has not yet noticed the cut.
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->IsReconnecting(); }, 5));
    Game().Screenshot("/tmp/pvp_reconnecting.png");
    ASSERT_TRUE(Game().RunUntil([this] { return !Match()->IsReconnecting(); }, 15));
    EXPECT_EQ(Match()->MatchPhase(), ArenaLevelController::Phase::Running);
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 90));
    // The result reaches the game over the new connection, so the match has truly gone on and not
    // merely ended.
    EXPECT_TRUE(Match()->matchResult().has_value());
}

TEST_F(ArenaMatch, AMatchThatSpawnsEveryoneButThePlayerEndsOnTheConnectionErrorAndReportsTheSpawns) {
    Boot(Veteran);
    // The server hears the level loaded and says nothing; the test tells of the spawns itself.
    Game().Server().Script("match.matchHandler.playerLevelLoaded", backend::Reply::Answer(JsonValue::Object()));
    Game().Show("pvp/ArenaTestEntry");
    Game().Tap("Battle");
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Match()); }, 30));
    // The spawns are pushed only after the game has said that its level is loaded, which is the
    // moment at which a server would tell of them.
    ASSERT_TRUE(Game().RunUntil(
        [this] { return !Game().Server().Requests("match.matchHandler.playerLevelLoaded").empty(); }, 30));
    Game().Wait("ArenaBriefingView");
    // Two players with their covers, neither of them the local one. The covers, 2 and 5, come back
    // in the error's report below.
    const JsonValue players =
        JsonValue::Array({JsonValue::Object({{"publicId", "someone"}, {"name", "Someone"}, {"cover", 2}}),
                          JsonValue::Object({{"publicId", "another"}, {"name", "Another"}, {"cover", 5}})});
    Game().Server().PushToMatch(
        Match()->MatchId(), "match.levelLoaded",
        JsonValue::Object(
            {{"type", "levelLoaded"},
             {"args", JsonValue::Object({{"players", players}, {"countdown", 5}, {"matchId", Match()->MatchId()}})}}));
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 10));
    // The match has ended without a result, which tells an error's end from a regular one.
    EXPECT_FALSE(Match()->matchResult().has_value());
    // The briefing tells why.
    EXPECT_TRUE(Game().RunUntil([this] { return Game().ShowsText("The connection to the match was lost"); }, 10));
    // In the scene's own dialog popup, not in a second one made for the briefing.
    const Ref<menus::DialogPopup> dialog = FindObjectOfType<ui::PopupFactory>()->GetPreloaded<menus::DialogPopup>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->IsShowing());
    Game().Screenshot("/tmp/pvp_spawn_error.png");
    const auto errors = analytics::LoggedEvents("PvpMatchSetupError");
    ASSERT_EQ(errors.size(), 1U);
    const JsonValue& error = errors[0]["parameters"];
    EXPECT_EQ(error["MatchId"].AsString(), Match()->MatchId());
    EXPECT_EQ(error["PlayerPublicId"].AsString(), App::PvpManager().Player().publicId);
    EXPECT_EQ(error["InitialSpawns"].AsString(), R"({"someone":2,"another":5})") << "in the order the match lists them";
    EXPECT_EQ(error["ChallengeInProgress"].AsString(), "False");
    // A match that fails while it is set up must not be counted as started.
    EXPECT_TRUE(analytics::LoggedEvents("catalog.games.karvex.PvpMissionStarted").empty());
}

// The HUD's pause button opens a window over the match, which goes on while it is open; Resume or the back key close
// it. Giving up leaves the match for the menus, and the hub hears that the player gave up.
// A match cannot wait for the game server: while it runs, the connection guard shows its lost-connection screen alone,
// with no error popup and no pause.
TEST_F(ArenaMatch, TheConnectionGuardOnlyShowsItsLostScreenDuringAMatch) {
    Boot(Veteran);
    // Turned on in the server's configuration and fetched before the match, because the guard has
    // to be at work when the connection goes.
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("connectionRequiredConfig", JsonValue::Object({{"enabled", true}}));
    });
    App::BackendRemoteConfig().FetchConfig();
    Game().Seconds(1);
    int pauses = 0;
    App::ConnectionRequiredManager().GameShouldBePaused.Subscribe([&] { ++pauses; });
    Battle();
    // Both connections are cut; the match server takes the player back, the game server no more.
    Game().Server().Script("metagame.playerHandler.authenticate", backend::Reply::Disconnect());
    Game().Server().DropConnections();
    Game().Wait("ConnectionRequired/Lost", 6);
    // Leaves time for a popup or a pause to appear, so that finding neither means something.
    Game().Seconds(8);
    ASSERT_TRUE(Match());
    EXPECT_TRUE(Game().Find("ConnectionRequired/Lost"));
    EXPECT_FALSE(Game().Find("ConnectionRequired/Popup"));
    EXPECT_EQ(pauses, 0);
}

TEST_F(ArenaMatch, ThePauseButtonOffersGivingUpOverTheMatchThatGoesOn) {
    Boot(Veteran);
    Battle();
    // Not finding the window and finding it hidden both count as closed, so the check holds
    // whether it is destroyed or only switched off.
    const auto windowShown = [this] {
        const Ref<SceneObject> frame = Game().Find("MultiplayerPauseScreen/Frame");
        return frame && frame->ActiveInHierarchy();
    };
    // The window is opened twice, closed once by its button and once by the back key. The second
    // round also shows that it can be opened again.
    for (const bool byBackKey : {false, true}) {
        Game().Tap("Pause");
        Game().Wait("MultiplayerPauseScreen/Frame/Buttons/GiveUp");
        const TimeSpan left = Match()->MatchTimeLeft();
        Game().Seconds(2);
        EXPECT_LT(Match()->MatchTimeLeft(), left) << "the match goes on";
        EXPECT_EQ(Match()->State(), level::LevelController::LevelState::Sniping);
        if (byBackKey) {
            Game().PressKey(Key::Escape);
        } else {
            Game().Tap("MultiplayerPauseScreen/Frame/Buttons/Resume");
        }
        ASSERT_TRUE(Game().RunUntil([&] { return !windowShown(); }, 5)) << byBackKey;
        EXPECT_EQ(Match()->MatchPhase(), ArenaLevelController::Phase::Running);
    }

    Game().Tap("Pause");
    Game().Wait("MultiplayerPauseScreen/Frame/Buttons/GiveUp");
    Game().Tap("MultiplayerPauseScreen/Frame/Buttons/GiveUp");
    // The match is left for good here, so after this Match() can no longer be used and the checks
    // read the app instead.
    ASSERT_TRUE(Game().RunUntil([] { return App::State() == app::AppState::Menus && !App::IsChangingScene(); }, 60));
    EXPECT_FALSE(windowShown());
    EXPECT_TRUE(App::PvpManager().DidGiveUp());
}

TEST_F(ArenaMatch, AMatchServerGoneForGoodEndsTheMatchWithTheConnectionError) {
    Boot(Veteran);
    Battle();
    // Dropping the connections would let the game come back. With the server out of reach each
    // attempt to reconnect fails, until the match gives up.
    Game().Server().SetReachable(false);
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 40));
    EXPECT_FALSE(Match()->matchResult().has_value());
    Game().Wait("ButtonDialogPopup");
    Game().Seconds(1);
    Game().ExpectText("The connection to the match was lost");
    Game().Screenshot("/tmp/pvp_gone.png");
    // The server is back before the dialog is closed, so the way to the menus is not disturbed by
    // the lost connection.
    Game().Server().SetReachable(true);
    Game().PressKey(Key::Escape);
    ASSERT_TRUE(Game().RunUntil([] { return App::State() == app::AppState::Menus && !App::IsChangingScene(); }, 60));
}

// Kills the player on both sides, keeps apart the diamonds that the device and the server hold,
// and measures the time since the death. A respawn that was bought can so be told from one that
// came at its time.
class BoughtRespawn : public ArenaMatch {
protected:
    /// The player shot dead on the match server, and the match's games told so, as by a bot's headshot.
    void KillThePlayer() {
        ArenaPlayer* local = Match()->LocalPlayer();
        std::string bot;
        for (const auto& player : Match()->Players()) {
            if (!player->isLocal) bot = player->publicId;
        }
        // The server counts respawns in seconds and its clock gives milliseconds: 1500 become 1.5.
        // The server's clock is used, not the device's, because the server compares the respawn's
        // time with it.
        double now = 0;
        Game().Server().WithWorld(
            [&](backend::World& world) { now = static_cast<double>(world.Now().ToUnixMilliseconds()) / 1000; });
        // The server's fighter is dead before the game hears of it. The server would otherwise
        // take him for alive when the game asks for the respawn, as in the test of the respawn
        // that is asked for again.
        Game().Server().WithMatches([&](backend::Matches& matches) {
            backend::ArenaFighter* fighter =
                matches.Find(Match()->MatchId())->StateAs<backend::ArenaMatch>().FindByPublicId(local->publicId);
            fighter->alive = false;
            fighter->health = 0;
            fighter->respawnAt = now + backend::ArenaMatch::RespawnSeconds;
        });
        Game().Server().PushToMatch(
            Match()->MatchId(), "match.gameMessage",
            JsonValue::Object({{"type", "gameMessage"},
                               {"args", JsonValue::Object({{"msg", JsonValue::Object({{"subtype", "match.shotMsg"},
                                                                                      {"shooter", bot},
                                                                                      {"target", local->publicId},
                                                                                      {"hit", true},
                                                                                      {"headshot", true},
                                                                                      {"health", 0},
                                                                                      {"killed", true}})}})}}));
        ASSERT_TRUE(Game().RunUntil([local] { return !local->alive; }, 5));
        // Taken when the game has noticed the death, and in unscaled time, so that a change of the
        // time scale would not distort it.
        _diedAt = Time::UnscaledTimeAsDouble();
    }

    /// The gems of the player's copy on the server.
    int ServerGems() {
        // The -1 stands for a player whom the server does not know, so that he is not mistaken for
        // one without gems.
        int gems = -1;
        Game().Server().WithWorld([&](backend::World& world) {
            if (backend::Player* player = world.FindPlayer(App::PvpManager().Player().userId)) gems = player->info.gems;
        });
        return gems;
    }
    // Sets the two copies separately, so that a test can make the device and the server disagree.
    void SetGems(int local, int server) {
        App::User().SetHardCurrency(local);
        Game().Server().WithWorld(
            [&](backend::World& world) { world.FindPlayer(App::PvpManager().Player().userId)->info.gems = server; });
    }

    double SinceDeath() const { return Time::UnscaledTimeAsDouble() - _diedAt; }

private:
    double _diedAt = 0;
};

class RespawnsBought final : public Tracked {
public:
    int count = 0;
};

TEST_F(BoughtRespawn, RespawnNowBringsThePlayerBackAtOnceForItsDiamondsOnTheDeviceAndOnTheServer) {
    Boot(Veteran);
    Battle();
    SetGems(40, 40);
    RespawnsBought heard;
    // Adds up the second argument, the number bought, rather than counting the calls.
    App::User().ArenaRespawnBought.Subscribe(&heard, [&heard](int, int bought) { heard.count += bought; });
    // Earlier events stay in the log, so the checks compare its size with these numbers.
    const std::size_t respawnsBefore = analytics::LoggedEvents("PvpPlayerRespawn").size();
    const std::size_t boughtBefore = analytics::LoggedEvents("BuyItem").size();
    EXPECT_FALSE(Game().Find("RespawnNow"));
    KillThePlayer();
    Game().Wait("RespawnNow");
    // Five diamonds, which the game shows ten times as large.
    EXPECT_EQ(Game().TextOf("RespawnNow/Label"), "50");
    EXPECT_TRUE(Game().ShowsText("Respawn now"));
    Game().Screenshot("pvp_respawn_now.png");
    Game().Tap("RespawnNow");
    const Ref<SceneObject> hudAudio = Game().Find("pvpHudAudioContainer");
    ASSERT_TRUE(hudAudio);
    EXPECT_TRUE(
        hudAudio->GetComponent<AudioSource>()->IsPlaying(*Resources::Load<AudioClip>("Sounds/pvp_button_respawn")));
    ArenaPlayer* local = Match()->LocalPlayer();
    ASSERT_TRUE(Game().RunUntil([local] { return local->alive; }, 2));
    // Back before the regular time is up, so it was the purchase that brought him back.
    EXPECT_LT(SinceDeath(), ArenaLevelController::RespawnSeconds);
    EXPECT_FALSE(Game().Find("RespawnNow"));

    EXPECT_EQ(App::User().HardCurrency(), 35);
    EXPECT_EQ(ServerGems(), 35);
    EXPECT_EQ(heard.count, 1);
    // The respawn is bought as an item and used at once, so none is left in stock.
    EXPECT_EQ(App::User().ArenaRespawn().Amount(), 0);
    EXPECT_EQ(Match()->PlayerAnalytics()->BoughtRespawns(), 1);
    const auto respawns = analytics::LoggedEvents("PvpPlayerRespawn");
    ASSERT_EQ(respawns.size(), respawnsBefore + 1);
    EXPECT_EQ(respawns.back()["parameters"]["Payed respawn"].AsString(), "True");
    EXPECT_EQ(respawns.back()["parameters"]["RespawnCost"].AsString(), "5");
    const auto bought = analytics::LoggedEvents("BuyItem");
    ASSERT_EQ(bought.size(), boughtBefore + 1);
    EXPECT_EQ(bought.back()["parameters"]["Kind"].AsString(), "ArenaRespawn");
    EXPECT_EQ(bought.back()["parameters"]["ItemId"].AsString(), "PvpRespawn");

    // The next death offers it again, and without the diamonds for it the button cannot be pressed.
    SetGems(4, 4);
    Game().Seconds(0.5);
    KillThePlayer();
    Game().ExpectShown("RespawnNow");
    Game().Frames(2);
    EXPECT_FALSE(IsInteractable(*Game().Find("RespawnNow")));
    ASSERT_TRUE(Game().RunUntil([local] { return local->alive; }, 8));
    // Without a purchase the full time has to pass, and the two wallets and the count of bought
    // respawns stay as they were.
    EXPECT_GE(SinceDeath(), ArenaLevelController::RespawnSeconds);
    EXPECT_EQ(App::User().HardCurrency(), 4);
    EXPECT_EQ(ServerGems(), 4);
    EXPECT_EQ(Match()->PlayerAnalytics()->BoughtRespawns(), 1);
    App::User().ArenaRespawnBought.UnsubscribeAll(&heard);
}

TEST_F(BoughtRespawn, ARespawnThatTheServerCannotChargeComesAtItsTimeAndGivesTheDiamondsBack) {
    Boot(Veteran);
    Battle();
    // The device thinks it has the diamonds; the server, whose copy counts, has none.
    SetGems(40, 0);
    const std::size_t respawnsBefore = analytics::LoggedEvents("PvpPlayerRespawn").size();
    KillThePlayer();
    Game().Wait("RespawnNow");
    Game().Tap("RespawnNow");
    Game().Frames(1);
    // After one frame the price is already off the device's wallet, 40 - 5 = 35, before the server
    // has agreed. The purchase stays open until the respawn comes.
    EXPECT_EQ(App::User().HardCurrency(), 35);
    EXPECT_TRUE(Match()->IsRespawnBeingBought());
    ArenaPlayer* local = Match()->LocalPlayer();
    ASSERT_TRUE(Game().RunUntil([local] { return local->alive; }, 8));
    // The server could not charge, so the respawn came at its regular time. The 5 diamonds are
    // back on the device, and the server's copy has not fallen below zero.
    EXPECT_GE(SinceDeath(), ArenaLevelController::RespawnSeconds);
    EXPECT_FALSE(Match()->IsRespawnBeingBought());
    EXPECT_EQ(App::User().HardCurrency(), 40);
    EXPECT_EQ(ServerGems(), 0);
    EXPECT_EQ(Match()->PlayerAnalytics()->BoughtRespawns(), 0);
    const auto respawns = analytics::LoggedEvents("PvpPlayerRespawn");
    ASSERT_EQ(respawns.size(), respawnsBefore + 1);
    // The purchase was tried but not paid, so the event reports an ordinary respawn.
    EXPECT_EQ(respawns.back()["parameters"]["Payed respawn"].AsString(), "False");
}

// The match end window explains the score a line at a time, with pauses on real time that a stopped game does not
// hold: the base score first, then the multipliers, then their groups, and the final score last, counted up to the
// match's score. Only a lost streak of two or more offers to keep it.
TEST_F(ArenaMatch, TheEndWindowRevealsTheScoreLineByLineOnRealTimeAndEndsOnTheMatchScore) {
    Boot(Veteran);
    Battle();
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 90));
    const MatchEndResult result = *Match()->matchResult();
    const Ref<SceneObject> window = Game().Show("pvp/MultiplayerEndScreen");
    ASSERT_TRUE(window);
    // Reads the line's own active flag, so the answer is not changed by a parent that is hidden.
    const auto shown = [&](const char* path) {
        return window->GetTransform().Find(std::string("Panel/Count/") + path)->GetSceneObject().ActiveSelf();
    };
    const auto text = [&](const char* path) {
        return window->GetTransform()
            .Find(std::string("Panel/Count/") + path)
            ->GetSceneObject()
            .GetComponent<Label>()
            ->Text();
    };
    window->GetComponent<MultiplayerEndScreen>()->Setup(*Match());
    // A draw is not a loss, even when the result's rank is other than 1.
    const bool lost = !result.IsDrawFor(App::PvpManager().Player().publicId) && result.rank != 1;
    // Stops the game's time, so a window whose pauses ran on it would not get past its first line.
    // The scale is global and is set back at the end, or what runs afterwards would stand still.
    Time::SetTimeScale(0);

    // The pauses below add up from the window's setup: the base score by 0.4 seconds, the
    // multipliers by 1.2, the streak's name by 2.0, the weapon's by 2.8, and the boost's name with
    // the final score by 4.4.
    Game().Seconds(0.4);
    EXPECT_TRUE(shown("Base/Value"));
    for (const char* line : {"Streak/Value", "Streak/Lose", "Weapon/Value", "Weapon/Lose", "Boost/Value", "Boost/Lose",
                             "Final/Value", "Streak/Name", "Weapon/Name", "Boost/Name"}) {
        EXPECT_FALSE(shown(line)) << line << " before its turn";
    }
    EXPECT_EQ(window->GetTransform().Find("Panel/KeepStreak")->GetSceneObject().ActiveSelf(),
              lost && Match()->WinStreakBeforeResult() > 1);

    Game().Seconds(0.8);
    // After a loss the streak's line shows its lost form in place of the value, and the weapon's
    // value is not shown either.
    EXPECT_TRUE(shown(lost ? "Streak/Lose" : "Streak/Value"));
    EXPECT_EQ(shown("Weapon/Value"), !lost);
    EXPECT_FALSE(shown("Streak/Name"));
    Game().Seconds(0.8);
    EXPECT_TRUE(shown("Streak/Name"));
    EXPECT_FALSE(shown("Weapon/Name"));
    Game().Seconds(0.8);
    EXPECT_TRUE(shown("Weapon/Name"));
    EXPECT_FALSE(shown("Final/Value"));
    EXPECT_FALSE(shown("Boost/Name"));

    Game().Seconds(1.6);
    EXPECT_TRUE(shown("Boost/Name"));
    EXPECT_TRUE(shown("Final/Value"));
    const Ref<ui::AnimatedNumericalText> final = window->GetTransform()
                                                     .Find("Panel/Count/Final/Value")
                                                     ->GetSceneObject()
                                                     .GetComponent<ui::AnimatedNumericalText>();
    ASSERT_TRUE(final);
    // The expected text comes from the label's own formatting, so the check is about the number
    // reached at the end of the count and not about its separators.
    EXPECT_EQ(text("Final/Value"), final->FormattedString(result.matchScore));
    // The base score counts as a fraction, but is written whole and grouped, as the final score is.
    const Ref<ui::AnimatedFractionalNumericalText> base = window->GetTransform()
                                                              .Find("Panel/Count/Base/Value")
                                                              ->GetSceneObject()
                                                              .GetComponent<ui::AnimatedFractionalNumericalText>();
    ASSERT_TRUE(base);
    // Rounded to the nearest whole number, not cut: 1234.4 goes down to 1,234 and 12.6 up to 13.
    EXPECT_EQ(base->FormattedString(1234.4F), "1,234");
    EXPECT_EQ(base->FormattedString(12.6F), "13");
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace karvex::pvp
