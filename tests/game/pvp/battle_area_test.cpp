/*
 * Tests which face the hub's battle button shows and what a press of it leads to. The fixture
 * builds the hub over a stalled bundle and connects the download, battle and challenge presenters
 * to an updater, which picks the face again when the tab or the challenge state changes. Fakes for
 * the challenge, the hub data, the onboarding and the refund check hold plain fields that the
 * tests set. Further tests cover the checks that follow a challenge press and the trigger that
 * tells a view when its data is loading or loaded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/services/service_locator.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/routine_runner.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles_fixture.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/profile/profile.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"
#include "game/pvp/hub/data/pvp_match_status_controller.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/arena_challenge_start.h"
#include "game/pvp/hub/screens/battle_area.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/screens/pvp_view_state.h"
#include "game/store/refund_service.h"

namespace karvex::pvp {
namespace {

/// The arena challenge as the server last told it.
struct ChallengeState final : IArenaChallengeStateProvider {
    // The defaults describe a known challenge that is not running and whose next entry is free.
    // Setting a field notifies nobody: a test has to raise StateChanged or change the tab
    // afterwards for the face to be picked again.
    bool initialized = true;
    bool active = false;
    bool nextFree = true;
    int round = 0;
    int startCost = 3;

    bool IsInitialized() const override { return initialized; }
    bool IsChallengeActive() const override { return active; }
    bool IsNextChallengeFree() const override { return nextFree; }
    // Counted from zero, so an index of 3 is shown to the player as "Round 4".
    int CurrentRoundIndex() const override { return round; }
    int ChallengeStartCost() const override { return startCost; }
    int ContinueCost() const override { return 0; }

    // The rest of the state is not the battle button's business.
    void Initialize() override {}
    void UpdateProgressData() override {}
    void UpdateMetadataAndProgressData() override {}
    bool HasNextBonusRound() const override { return false; }
    int NextBonusRoundIndex() const override { return -1; }
    const std::vector<int>& GetSpecialRoundIndexList() const override { return specialRounds; }
    // The last of the 50 rounds below, since indexes start at zero.
    int GetJackpotRoundIndex() const override { return 49; }
    int NumberOfRounds() const override { return 50; }
    bool HasFirstTimeWinPrizesAvailable() const override { return true; }
    int DiamondsBackQuantity() const override { return 0; }
    int DiamondsBackAfterFreeContinue() const override { return 0; }
    int GetAccumulatedWeaponQuantity() const override { return 0; }
    std::int64_t GetAccumulatedCoinQuantity() const override { return 0; }
    std::int64_t GetAccumulatedTokenQuantity() const override { return 0; }
    std::int64_t GetCompletedChallengeJackpotTokenAmount() const override { return 0; }
    const std::vector<ArenaChallengeRoundPrizes>& GetArenaChallengeRoundPrizesList() const override { return prizes; }
    bool HasFailedLastRound() const override { return false; }
    bool HasFreeContinue() const override { return true; }
    std::int64_t MaxReachableCoinReward() const override { return 0; }
    std::int64_t MaxReachableTokenReward() const override { return 0; }
    int MaxRewardedWeaponTier() const override { return 25; }
    bool HasWonCurrentChallenge() const override { return false; }
    bool CanContinue() const override { return true; }

    // The getters above return references, so the lists have to live in the object and not in the
    // call.
    std::vector<int> specialRounds;
    std::vector<ArenaChallengeRoundPrizes> prizes;
};

/// Whether the hub's batch is in, and each batch that succeeds.
struct HubData final : app::IDataFetcher {
    bool fetched = false;
    int fetches = 0;

    bool IsDataFetched() const override { return fetched; }
    // Starting a fetch completes nothing here; the data counts as in when the test calls Succeed
    // or sets the flag.
    void Fetch() override { ++fetches; }
    void Dispose() override {}
    void Succeed() {
        // Set before the signal goes out, so that a listener asking IsDataFetched from its handler
        // already gets true.
        fetched = true;
        FetchSucceeded();
    }
};

/// Counts what the battle button asks of its onboarding.
struct Onboarding final : IOnboardingStep {
    // Execute is counted when the step is pointed at the button and Complete when the player
    // presses it, which lets the tests tell being shown from being used.
    int executed = 0;
    int completed = 0;

    std::vector<Signal<>*> Done() override { return {}; }
    void Execute() override { ++executed; }
    void Complete() override { ++completed; }
    bool IsCompleted() const override { return completed > 0; }
    void Dismiss() override {}
};

/// The store's refund check, with the player blocked or not.
struct Refunds final : Tracked, store::IRefundService {
    bool blocked = false;
    std::vector<store::RefundPopupShowOrigin> popups;

    bool IsPlayerBlocked() const override { return blocked; }
    std::int64_t GemsNecessaryToUnblock() const override { return 40; }
    // Records the origin just when the player is blocked. The return value tells the caller
    // whether the press was used up by the popup and must go no further.
    bool ShowPlayerBlockedPopupIfPlayerIsBlocked(store::RefundPopupShowOrigin origin) override {
        if (blocked) popups.push_back(origin);
        return blocked;
    }
    void OnScreenChange(menus::MenusScreen) override {}
};

/// The hub's window with its battle area wired as the bottom bar wires it, over content whose download the test holds
/// back.
class PvpBattleArea : public bundles::BundlesTest {
protected:
    void Open() {
        // The bundle is put on the host and stalled before the app starts, so no download can
        // finish before the test releases it.
        host.Add(bundles::BundleNames::PvpScenes);
        host.Stall(bundles::BundleNames::PvpScenes);
        Start();
        // Swapped after the start, when the app is up, and before the hub is shown, so that the
        // battle button finds the fake when it asks for the service.
        core::ServiceLocator::UnRegister<store::IRefundService>();
        core::ServiceLocator::Register<store::IRefundService>(&refunds);
        hub = Game().Show("pvp/PvpView")->GetComponent<PvpHubView>();
        views = hub->GetComponent<PvpViewFactory>();
        download = std::make_unique<BundleDownloadPresenterAndFetcher>(
            views->GetBundleDownloadView(),
            App::BundleDownloaderFactory().CreateTextureDownloader(bundles::BundleNames::PvpScenes));
        battle = std::make_unique<BattleButtonPresenter>(views->GetBattleButtonView(), onboarding);
        challenge = std::make_unique<ArenaChallengeBattleButtonPresenter>(
            views->GetArenaChallengeCommonBattleButtonView(), views->GetArenaChallengeStartFreeButtonView(),
            views->GetArenaChallengeStartWithCostButtonView(), state);
        // Built last because it takes the download, both presenters and the fakes by reference. It
        // is also the owner of the two subscriptions below, which call back into it.
        updater = std::make_unique<BattleButtonOptionUpdater>(viewState, *download, state, data, *battle, *challenge);
        viewState.PvpViewOptionChanged.Subscribe(
            &*updater, [this](const PvpViewOptionChangedInfo& change) { updater->UpdateBattleButton(change); });
        state.StateChanged.Subscribe(&*updater, [this] { updater->UpdateBattleButton(); });
        // Subscribing needs a Tracked object as owner, and refunds is one that lives as long as
        // the fixture. It has no other part in counting the presses.
        battle->ButtonClicked.Subscribe(&refunds, [this] { ++battles; });
        challenge->BattleButtonClicked.Subscribe(&refunds, [this] { ++challengeBattles; });
        Game().Frames(2);
    }

    void TearDown() override {
        // Taken down in the reverse of the order in Open, with the updater first because it refers
        // to the others.
        updater.reset();
        challenge.reset();
        battle.reset();
        download.reset();
        // The locator holds a bare pointer to a member of the fixture, so it has to be withdrawn
        // before the fixture goes. The check covers a test that ends without an app.
        if (App::IsValid()) core::ServiceLocator::UnRegister<store::IRefundService>();
    }

    /// The faces on the screen, by name.
    std::vector<std::string> Faces() const {
        // Names come out in the order of this list, not in that of the scene, so expected lists
        // must be written the same way: "BattleDownload" before "Battle".
        std::vector<std::string> shown;
        for (const char* face : {"BattleDownload", "Battle", "ArenaChallengeBattle", "ArenaChallengeStartFree",
                                 "ArenaChallengeStartWithCost"}) {
            if (Shown(face)) shown.emplace_back(face);
        }
        return shown;
    }

    bool Shown(const std::string& path) const {
        // A face counts as shown when it and all its parents are active. A path that is not found
        // counts as not shown.
        const Ref<Transform> found = hub->GetTransform().Find("Body/BattleArea/BattleButtons/" + path);
        return found && found->GetSceneObject().ActiveInHierarchy();
    }

    std::string Text(const std::string& path) const {
        return hub->GetTransform()
            .Find("Body/BattleArea/BattleButtons/" + path)
            ->GetSceneObject()
            .GetComponent<Label>()
            ->Text();
    }

    void Shot(const std::string& name) {
        // Pictures are taken just when KARVEX_SHOTS names a folder; otherwise the call does
        // nothing.
        if (const char* shots = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(shots) + "/battle_area_" + name + ".png");
    }

    // The fakes come before the presenters that refer to them. Members are destroyed in reverse
    // order, so the fakes outlive their users even if TearDown did not run.
    Refunds refunds;
    ChallengeState state;
    HubData data;
    Onboarding onboarding;
    PvpViewOptionProvider provider{PvpViewOption::ArenaStatus};
    // Initialised from provider, so it has to stay declared after it.
    PvpViewState viewState{provider};
    Ref<PvpHubView> hub;
    Ref<PvpViewFactory> views;
    std::unique_ptr<BundleDownloadPresenterAndFetcher> download;
    std::unique_ptr<BattleButtonPresenter> battle;
    std::unique_ptr<ArenaChallengeBattleButtonPresenter> challenge;
    std::unique_ptr<BattleButtonOptionUpdater> updater;
    int battles = 0;
    int challengeBattles = 0;
};

TEST_F(PvpBattleArea, TheFaceWaitsForTheArenasContentThenFollowsTheTabAndTheChallenge) {
    Open();
    // With the hub's data in, the stalled bundle is the one thing left that holds the face back.
    data.Succeed();
    download->ShowDownloadingBundles();
    // Asking again while the first download is still held back must leave the same two faces.
    download->ShowDownloadingBundles();
    Game().Frames(10);
    EXPECT_EQ(Faces(), (std::vector<std::string>{"BattleDownload", "Battle"}));
    EXPECT_EQ(Text("BattleDownload/Label"), "Battle");
    Shot("downloading");

    // Before the content is in, neither the tab nor the challenge changes the face.
    state.active = true;
    state.StateChanged();
    viewState.ChangeViewOption(PvpViewOption::ArenaChallenge);
    EXPECT_EQ(Faces(), (std::vector<std::string>{"BattleDownload", "Battle"}));

    // Once it is in, the face is picked for the tab shown then.
    host.Stall(bundles::BundleNames::PvpScenes, false);
    // BattleDownload lies over Battle during the download, so a list of one face means that the
    // cover has gone. The tab and the running challenge set earlier, while they had no effect, now
    // decide the face.
    ASSERT_TRUE(Game().RunUntil([&] { return Faces().size() == 1; }, 30));
    EXPECT_EQ(Faces(), std::vector<std::string>{"ArenaChallengeBattle"});
    EXPECT_EQ(updater->LastPvpViewOption(), PvpViewOption::ArenaChallenge);

    struct Case {
        const char* name;
        bool active;
        bool fetched;
        bool free;
        PvpViewOption tab;
        const char* face;
        const char* detailPath;
        const char* detail;
    };
    // The rows follow the order of the decision. Without the hub's data the face is Battle,
    // whatever the rest says. With it, a running challenge wins on both tabs tried. If none is
    // running, the challenge tab offers a free or a paid start, and another tab shows Battle. In
    // the paid row a start cost of 3 reads "30", as the label shows ten times the state's figure.
    const std::vector<Case> cases = {
        {"round", true, true, false, PvpViewOption::ArenaStatus, "ArenaChallengeBattle", "ArenaChallengeBattle/Round",
         "Round 4"},
        {"round_on_its_tab", true, true, true, PvpViewOption::ArenaChallenge, "ArenaChallengeBattle",
         "ArenaChallengeBattle/Round", "Round 4"},
        {"free", false, true, true, PvpViewOption::ArenaChallenge, "ArenaChallengeStartFree",
         "ArenaChallengeStartFree/Free", "Free"},
        {"cost", false, true, false, PvpViewOption::ArenaChallenge, "ArenaChallengeStartWithCost",
         "ArenaChallengeStartWithCost/Cost/Amount", "30"},
        {"battle", false, true, true, PvpViewOption::Gears, "Battle", "Battle/Button/Label", "Battle"},
        {"battle_before_the_data", true, false, true, PvpViewOption::ArenaChallenge, "Battle", "Battle/Button/Label",
         "Battle"},
    };
    state.round = 3;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The state is set before the tab, because it is the tab's change that makes the updater
        // read it. Rows two to four stay on the same tab, so choosing the current tab again must
        // also be announced.
        state.active = each.active;
        state.nextFree = each.free;
        data.fetched = each.fetched;
        viewState.ChangeViewOption(each.tab);
        Game().Frames(2);
        EXPECT_EQ(Faces(), std::vector<std::string>{each.face});
        EXPECT_EQ(Text(each.detailPath), each.detail);
        Shot(each.name);

        // The face takes the press, unless the bar is blocked.
        const std::string button = std::string(each.face) == "Battle" ? "Battle/Button" : each.face;
        const int before = battles + challengeBattles;
        // Both presenters are blocked, so the row need not know which of them owns its face. The
        // tap then finds nothing that takes a press, and the driver throws.
        battle->BlockButton();
        challenge->BlockButton();
        EXPECT_THROW(Game().Tap(button), drive::DriveError);
        battle->UnlockButton();
        challenge->UnlockButton();
        Game().Tap(button);
        EXPECT_EQ(battles + challengeBattles, before + 1);
        // The counters run on through all rows, so this holds because the two Battle rows come
        // last. In the first four rows battles stays 0; a Battle row moved ahead of a challenge
        // row would fail the later one.
        EXPECT_EQ(battles > 0, std::string(each.face) == "Battle") << "a challenge's face plays the challenge";
    }
    EXPECT_EQ(onboarding.completed, 2) << "each press of Battle";

    // A cost is grouped by the language's rule.
    state.startCost = 300;
    state.active = false;
    state.nextFree = false;
    data.fetched = true;
    viewState.ChangeViewOption(PvpViewOption::ArenaChallenge);
    Game().Frames(2);
    EXPECT_EQ(Text("ArenaChallengeStartWithCost/Cost/Amount"), "3,000");
    state.active = true;
    data.fetched = false;
    viewState.ChangeViewOption(PvpViewOption::ArenaChallenge);
    Game().Frames(2);
    EXPECT_EQ(Faces(), std::vector<std::string>{"Battle"});

    // A state that is not known yet leaves the face as it was.
    state.initialized = false;
    state.active = true;
    state.StateChanged();
    viewState.ChangeViewOption(PvpViewOption::ArenaChallenge);
    EXPECT_EQ(Faces(), std::vector<std::string>{"Battle"});
}

TEST_F(PvpBattleArea, ABlockedPlayerSeesTheBlockedBattleWhosePressOnlyTellsWhy) {
    Open();
    host.Stall(bundles::BundleNames::PvpScenes, false);
    data.Succeed();
    download->ShowDownloadingBundles();
    ASSERT_TRUE(Game().RunUntil([&] { return Faces() == std::vector<std::string>{"Battle"}; }, 30));
    const int pointed = onboarding.executed;
    // A lower bound, because the face may be presented more than once while the content arrives.
    EXPECT_GE(pointed, 1) << "Battle shown points the onboarding at it";

    // Changing the flag does not redraw the button. The presenter has to be called for it to ask
    // the refund service again and swap Button for Blocked.
    refunds.blocked = true;
    battle->PresentBattleButtonOnboarding();
    Game().Frames(2);
    EXPECT_TRUE(Shown("Battle/Blocked"));
    EXPECT_FALSE(Shown("Battle/Button"));
    Shot("blocked");
    Game().Tap("Battle/Blocked");
    // The blocked press ends in the popup: it raises no ButtonClicked and does not complete the
    // onboarding, so the step is still open once the block is lifted.
    EXPECT_EQ(refunds.popups, std::vector{store::RefundPopupShowOrigin::PvpBattle});
    EXPECT_EQ(battles, 0) << "no match for a blocked player";
    EXPECT_EQ(onboarding.completed, 0);

    refunds.blocked = false;
    battle->SetupButton();
    Game().Frames(2);
    Game().Tap("Battle/Button");
    EXPECT_EQ(battles, 1);
    EXPECT_EQ(onboarding.completed, 1);
    // Still the popup from the blocked press; the normal press has added none.
    EXPECT_EQ(refunds.popups.size(), 1U);
}

TEST_F(PvpBattleArea, AChallengePressGoesWhereTheLastMatchTheRunAndTheDiamondsSay) {
    Open();
    app::RoutineRunner runner;
    PvpMatchStatusController matchStatus(runner);
    StartArenaChallengeStateChecker stateChecker(matchStatus);
    StartArenaChallengeCurrencyChecker currencyChecker(App::User(), state);
    // Each signal writes one word here, so comparing the whole list proves both which signal came
    // and that no other came with it.
    std::vector<std::string> told;
    Tracked listener;
    stateChecker.AlreadyInMatch.Subscribe(&listener, [&] { told.emplace_back("in match"); });
    stateChecker.OnValidState.Subscribe(&listener, [&] { told.emplace_back("valid"); });
    currencyChecker.ChallengeAlreadyActive.Subscribe(&listener, [&] { told.emplace_back("next round"); });
    currencyChecker.CanStartFreeChallenge.Subscribe(&listener, [&] { told.emplace_back("free"); });
    currencyChecker.CanStartChallenge.Subscribe(&listener, [&] { told.emplace_back("confirm"); });
    currencyChecker.NotEnoughDiamondsToStartChallenge.Subscribe(&listener, [&](const NotEnoughDiamondsInfo& info) {
        told.push_back("short of " + std::to_string(info.AmountNeeded));
    });

    // The match the player is still bound to holds every start back until its end.
    matchStatus.ScheduleSync(App::DateTime().UtcNow() + TimeSpan::FromSeconds(60));
    stateChecker.Check();
    matchStatus.StopSyncSchedule();
    matchStatus.ScheduleSync(App::DateTime().UtcNow() - TimeSpan::FromSeconds(1));
    stateChecker.Check();
    EXPECT_EQ(told, (std::vector<std::string>{"in match", "valid"}));

    struct Case {
        const char* name;
        bool active;
        bool nextFree;
        int diamonds;
        const char* expected;
    };
    state.startCost = 3;
    // The order of the questions shows in the numbers. A running challenge and a free entry both
    // pass with 0 diamonds, so the balance is not what decides them. After that, 3 diamonds
    // against a price of 3 is enough, and 2 are not. AmountNeeded is then the full price of 3, not
    // the missing 1.
    for (const Case& c : {Case{"a run under way plays its next round", true, false, 0, "next round"},
                          Case{"a free entry needs no diamonds", false, true, 0, "free"},
                          Case{"exactly the price asks to confirm", false, false, 3, "confirm"},
                          Case{"one short offers the whole price", false, false, 2, "short of 3"}}) {
        SCOPED_TRACE(c.name);
        told.clear();
        state.active = c.active;
        state.nextFree = c.nextFree;
        App::User().SetHardCurrency(c.diamonds);
        currencyChecker.Check();
        EXPECT_EQ(told, std::vector<std::string>{c.expected});
    }
}

// Needs no app or fixture: the trigger depends on nothing but the fetcher given to it.
TEST(AsyncPresenterTrigger, ShowsTheLoadedStateAtOnceOrWhenEachLaterBatchSucceeds) {
    HubData report;
    AsyncPresenterTrigger trigger(report);
    std::vector<std::string> told;
    Tracked owner;
    trigger.PresentLoadingState.Subscribe(&owner, [&] { told.emplace_back("loading"); });
    trigger.PresentLoadedState.Subscribe(&owner, [&] { told.emplace_back("loaded"); });

    // The data is not in yet, so this gives the loading state alone. The loaded state follows from
    // the fetcher's signal, once for each success, which shows that the trigger keeps listening
    // after the first.
    trigger.TriggerPresentEvents();
    EXPECT_EQ(told, std::vector<std::string>{"loading"});
    report.Succeed();
    report.Succeed();
    EXPECT_EQ(told, (std::vector<std::string>{"loading", "loaded", "loaded"}));

    told.clear();
    // Now the flag is set, so the loaded state comes at once and the loading state is skipped.
    trigger.TriggerPresentEvents();
    EXPECT_EQ(told, std::vector<std::string>{"loaded"}) << "data already in";

    // After this both ways in are silent, the fetcher's signal and the direct call. The list still
    // holds the single "loaded" from before, so an unchanged list means that nothing was added.
    trigger.Dispose();
    report.Succeed();
    trigger.TriggerPresentLoadedState();
    EXPECT_EQ(told, std::vector<std::string>{"loaded"}) << "disposed, it tells nobody";
}

}  // namespace
}  // namespace karvex::pvp
