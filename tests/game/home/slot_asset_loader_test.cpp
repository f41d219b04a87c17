/*
 * Checks the loader that fetches a set of bundles for the home screen's cards: which names it
 * accepts, when it calls back, and how it behaves after a failure. Each test boots the game, fills
 * a loader through AddBundles, starts it with LoadBundles and runs the game until the callbacks
 * have counted up.
 */
#include <string>
#include <vector>

#include "game/app/app.h"
#include "game/home/slots/slot_asset_loader.h"
#include "support/game/game_test.h"

namespace karvex::home {
namespace {

using SlotAssetLoader = GameTest;
using State = CompositeBundleSlotAssetLoader::RequestState;

TEST_F(SlotAssetLoader, AnswersOnceItsBundlesAreReadyAndForgetsDroppedCallers) {
    Boot(Veteran);
    const std::vector<std::string> names{"config-button-slot", "", "no-such-bundle", "config-button-slot"};
    CompositeBundleSlotAssetLoader loader(App::Bundles(), "homescreentest");
    loader.AddBundles(names);
    // Of the four names the empty one, the unknown one and the repeat are left out, so one bundle
    // remains.
    ASSERT_EQ(loader.Bundles().size(), 1U);
    ASSERT_FALSE(loader.IsReady());

    int successes = 0;
    int failures = 0;
    CompositeBundleSlotAssetLoader dropped(App::Bundles(), "homescreendropped");
    dropped.AddBundles(std::vector<std::string>{"inbox-button-slot"});
    dropped.LoadBundles([&] { ++successes; }, [&](const std::string&) { ++failures; });
    // Dropping the request silences its callbacks but does not stop the load: this loader still
    // ends up Ready below, while the shared counters show nothing from it.
    dropped.DisposeLoadRequest();

    loader.LoadBundles([&] { ++successes; }, [&](const std::string&) { ++failures; });
    EXPECT_EQ(successes, 0);
    ASSERT_TRUE(Game().RunUntil([&] { return successes > 0; }, 5));
    // A few more frames would bring out a second call, if there were one.
    Game().Frames(5);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(loader.State(), State::Ready);
    EXPECT_EQ(dropped.State(), State::Ready);

    // A set that is ready answers before the call returns.
    loader.LoadBundles([&] { ++successes; }, {});
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(failures, 0);
}

TEST_F(SlotAssetLoader, AfterAFailureItAsksAgainOnlyFiveSecondsLater) {
    Boot(Veteran, {.offline = true});
    CompositeBundleSlotAssetLoader loader(App::Bundles(), "homescreentest");
    loader.AddBundles(std::vector<std::string>{"SceneryPortSorrel"});
    ASSERT_EQ(loader.Bundles().size(), 1U);
    int failures = 0;
    loader.LoadBundles({}, [&](const std::string&) { ++failures; });
    ASSERT_TRUE(Game().RunUntil([&] { return failures == 1; }, 30));
    EXPECT_EQ(loader.State(), State::Fail);

    loader.LoadBundles({}, [&](const std::string&) { ++failures; });
    // The wait stops just short of five seconds: the second request has neither failed nor left
    // the Fail state yet.
    Game().Seconds(4.8);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(loader.State(), State::Fail);
    ASSERT_TRUE(Game().RunUntil([&] { return failures == 2; }, 30));
}

/// A request asks for every bundle of the set; each that fails calls the failure that is set when it fails.
TEST_F(SlotAssetLoader, EveryBundleOfAFailedRequestIsAskedForAndReportsItsFailure) {
    Boot(Veteran, {.offline = true});
    CompositeBundleSlotAssetLoader loader(App::Bundles(), "homescreentest");
    loader.AddBundles(std::vector<std::string>{"SceneryPortSorrel", "Dunes"});
    ASSERT_EQ(loader.Bundles().size(), 2U);
    std::vector<std::string> failures;
    loader.LoadBundles({}, [&](const std::string& error) { failures.push_back(error); });
    ASSERT_TRUE(Game().RunUntil([&] { return failures.size() == 2; }, 30));
    // The extra frames would reveal a third report; two bundles must give exactly two.
    Game().Frames(5);
    EXPECT_EQ(failures.size(), 2U);
    EXPECT_EQ(loader.State(), State::Fail);
}

}  // namespace
}  // namespace karvex::home
