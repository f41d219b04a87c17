#include <gtest/gtest.h>

#include "base/fields.h"
#include "framework/platform/core/platform_options.h"

namespace karvex::platform {
namespace {

TEST(NotificationChannel, StartsVisibleWithBadgeAndVibrationAndIsOffOnlyWithoutImportance) {
    const NotificationChannel channel("rewards", "Rewards", "When a reward is ready", NotificationImportance::High);
    EXPECT_TRUE(channel.Enabled());
    EXPECT_TRUE(channel.CanShowBadge && channel.EnableVibration);
    EXPECT_FALSE(channel.CanBypassDnd || channel.EnableLights);
    EXPECT_TRUE(channel.VibrationPattern.empty());
    EXPECT_EQ(channel.LockScreenVisibility, LockScreenVisibility::Public);
    EXPECT_FALSE(NotificationChannel("quiet", "Quiet", "", NotificationImportance::None).Enabled());
    EXPECT_EQ(static_cast<int>(NotificationImportance::Low), 2);
    EXPECT_EQ(static_cast<int>(LockScreenVisibility::Secret), -1);

    const NotificationCenterOptions options({channel}, "push-id");
    EXPECT_EQ(options.ChannelData.size(), 1U);
}

TEST(ABTestTest, ReadsItsTrackingMarkAndFollowsTheClientRules) {
    auto tests = FromJsonText<std::vector<ABTestTest>>(R"([
        {"name": "scope", "group": "", "version": 3, "isSegxpExperiment": true},
        {"name": "zero", "group": "B", "version": 0},
        {"name": "quiet", "version": 2, "state": "noanalytics"},
        {"name": "done", "version": 2, "state": "finished"}])");
    ASSERT_EQ(tests.size(), 4U);
    EXPECT_TRUE(tests[0].isSegxpExperiment && tests[0].IsTrackable());
    EXPECT_EQ(tests[0].FormattedGroup(), "(undef)");
    EXPECT_FALSE(tests[1].isSegxpExperiment || tests[1].IsTrackable());
    EXPECT_FALSE(tests[2].IsTrackable() || tests[2].IsFinished());
    EXPECT_TRUE(tests[3].IsFinished() && !tests[3].IsTrackable());

    tests[0].Burn();
    tests[0].Burn();
    tests[1].Burn();
    EXPECT_EQ(tests[0].version, -3);
    EXPECT_EQ(tests[1].version, 0);
}

}  // namespace
}  // namespace karvex::platform
