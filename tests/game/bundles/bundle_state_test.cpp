#include <gtest/gtest.h>

#include "engine/scene/time.h"
#include "game/bundles/bundle_state.h"
#include "support/engine/engine_test.h"

namespace karvex::bundles {
namespace {

using BundleStates = EngineTest;

ManifestBundle Record(std::string name) {
    return ManifestBundle(std::move(name), 0, Hash128(), 100, false, false, false, {"Asset"});
}

// The first start and the first end are kept, the start even when it falls in the very first frame, at game time zero;
// a composite downloaded one member at a time adds its members' times, one downloaded all at once has its own.
TEST_F(BundleStates, KeepTheFirstStartAndEndOfADownloadFromTimeZeroOn) {
    ManifestBundle recordA = Record("A");
    ManifestBundle recordB = Record("B");
    BundleState a(recordA);
    BundleState b(recordB);
    CompositeBundleState oneByOne("OneByOne", false, false, core::TagLogger{"bundles"}, {&a, &b});
    CompositeBundleState together("Together", false, true, core::TagLogger{"bundles"}, {&a, &b});

    ASSERT_EQ(Time::Now(), 0);
    a.OnBundleDownloadStarted();
    together.OnDownloadStarted();
    EXPECT_EQ(a.DownloadTime(), -1);
    EXPECT_EQ(together.DownloadTime(), -1);

    StepFrames(25);  // half a second
    a.OnBundleDownloadStarted();
    a.OnBundleDownloadFinished();
    EXPECT_NEAR(a.DownloadTime(), 0.5, 1e-4);
    EXPECT_EQ(oneByOne.DownloadTime(), -1) << "the other member has no stamps yet";

    b.OnBundleDownloadStarted();
    StepFrames(10);
    b.SetCache();
    StepFrames(10);
    b.SetReady(nullptr);
    EXPECT_NEAR(b.DownloadTime(), 0.2, 1e-4) << "the end is the first one";
    EXPECT_NEAR(oneByOne.DownloadTime(), 0.7, 1e-4);

    EXPECT_EQ(together.DownloadTime(), -1);
    together.OnDownloadFinished();
    StepFrames(5);
    together.OnDownloadFinished();
    EXPECT_NEAR(together.DownloadTime(), 0.9, 1e-4);
}

}  // namespace
}  // namespace karvex::bundles
