/*
 * Pins the values that environments, logger options, telemetry options, notification channels and
 * A/B tests take from their constructors, setters or JSON. The cases are plain tests with no
 * fixture, so each builds its own objects and needs no engine or earlier case. Environments are
 * checked from two sides: what name and log level each one gives, and how one is chosen when the
 * caller names none. The remaining cases try inputs at and beyond the accepted range.
 */
#include <gtest/gtest.h>

#include "base/fields.h"
#include "framework/platform/core/platform_options.h"

namespace karvex::platform {
namespace {

TEST(PlatformEnvironment, EachValueHasItsLowerCaseNameAndDefaultLogLevel) {
    struct Case {
        // The value is a plain number so that the table can also hold 6, which lies outside the
        // defined range and is expected to read as "unknown" with level Info.
        int value;
        std::string name;
        PlatformLogLevel level;
    };
    const Case cases[] = {{0, "development", PlatformLogLevel::Debug}, {1, "staging", PlatformLogLevel::Info},
                          {2, "development", PlatformLogLevel::Debug}, {3, "staging", PlatformLogLevel::Info},
                          {4, "alpha", PlatformLogLevel::Warn},        {5, "production", PlatformLogLevel::Warn},
                          {6, "unknown", PlatformLogLevel::Info}};
    for (const Case& each : cases) {
        const auto environment = static_cast<PlatformEnvironment>(each.value);
        EXPECT_EQ(ToLowercaseString(environment), each.name) << each.value;
        EXPECT_EQ(DefaultLogLevel(environment), each.level) << each.value;
        // The bound goes with the table: 5 must be defined and 6 must not. Adding an environment
        // means changing this number as well as adding a row.
        EXPECT_EQ(IsDefined(environment), each.value <= 5) << each.value;
    }

    const PlatformLoggerOptions production = PlatformLoggerOptions::DefaultOptions(PlatformEnvironment::Production);
    EXPECT_EQ(production.LogLevel, PlatformLogLevel::Warn);
    EXPECT_FALSE(production.RemoteLoggerOptions->IsEnabled());
    EXPECT_EQ(production.RemoteLoggerOptions->LogUploadIntervalInSeconds(), 5);
}

TEST(PlatformLoggerOptions, RemoteLoggingIsOffEveryFiveSecondsUnlessOtherOptionsAreGiven) {
    const PlatformLoggerOptions levelOnly(PlatformLogLevel::Debug);
    EXPECT_EQ(levelOnly.LogLevel, PlatformLogLevel::Debug);
    EXPECT_FALSE(levelOnly.RemoteLoggerOptions->IsEnabled());
    EXPECT_EQ(levelOnly.RemoteLoggerOptions->LogUploadIntervalInSeconds(), 5);

    // Giving remote options replaces the default pair of disabled and 5 seconds as a whole, so
    // both members are checked against the new ones.
    const PlatformLoggerOptions remote(PlatformLogLevel::Error, std::make_shared<RemoteLoggerOptions>(true, 30));
    EXPECT_TRUE(remote.RemoteLoggerOptions->IsEnabled());
    EXPECT_EQ(remote.RemoteLoggerOptions->LogUploadIntervalInSeconds(), 30);

    // An environment in place of a level selects another constructor, which derives the level:
    // Internal gives Info.
    const PlatformLoggerOptions staging(PlatformEnvironment::Internal);
    EXPECT_EQ(staging.LogLevel, PlatformLogLevel::Info);
    EXPECT_FALSE(staging.RemoteLoggerOptions->IsEnabled());
}

TEST(PlatformEnvironment, WithoutOneTheEvaluatorsFirstSetFlagChoosesAndNoneGivesStaging) {
    EXPECT_EQ(OrlentaPlatformOptions("karvex").Environment(), PlatformEnvironment::Staging);
    EXPECT_EQ(OrlentaPlatformOptions("karvex", PlatformEnvironment::Sandbox).Environment(),
              PlatformEnvironment::Sandbox);
    // The flags count here because the environment is nullopt. Alpha and production are both set
    // and Alpha wins, so the order in which the evaluator tests its flags is part of its contract.
    EXPECT_EQ(OrlentaPlatformOptions("karvex", std::nullopt, {.IsAlpha = true, .IsProduction = true}).Environment(),
              PlatformEnvironment::Alpha);
    // The extra parentheses keep the macro from splitting the braced list at its comma. The later
    // check has a single flag, hence no comma, and does without them.
    EXPECT_EQ((PlatformEnvironmentEvaluator{.IsDevelopment = true, .IsStaging = true}.DetermineEnvironment()),
              PlatformEnvironment::Development);
    EXPECT_EQ(PlatformEnvironmentEvaluator{.IsProduction = true}.DetermineEnvironment(),
              PlatformEnvironment::Production);
}

TEST(TelemetryOptions, StartWithTenSecondsAndNoSamplingAndKeepOnlyRatesFromZeroToOne) {
    TelemetryOptions options;
    EXPECT_EQ(options.FlushInterval(), 10000);
    EXPECT_EQ(options.SamplingRate(), 0);
    for (const auto [given, kept] : {std::pair{0.5, 0.5}, {1.0, 1.0}, {0.0, 0.0}, {1.5, 0.0}, {-0.1, 0.0}}) {
        // A valid rate is set first so that a refused one shows its effect: after 0.25, setting
        // 1.5 gives 0, so the setter resets the rate and does not keep the earlier one.
        options.SetSamplingRate(0.25);
        options.SetSamplingRate(given);
        EXPECT_EQ(options.SamplingRate(), kept) << given;
    }
}

TEST(NotificationChannel, StartsVisibleWithBadgeAndVibrationAndIsOffOnlyWithoutImportance) {
    const NotificationChannel channel("rewards", "Rewards", "When a reward is ready", NotificationImportance::High);
    EXPECT_TRUE(channel.Enabled());
    EXPECT_TRUE(channel.CanShowBadge && channel.EnableVibration);
    EXPECT_FALSE(channel.CanBypassDnd || channel.EnableLights);
    EXPECT_TRUE(channel.VibrationPattern.empty());
    EXPECT_EQ(channel.LockScreenVisibility, LockScreenVisibility::Public);
    EXPECT_FALSE(NotificationChannel("quiet", "Quiet", "", NotificationImportance::None).Enabled());
    // These numbers equal Android's own constants for low importance and secret visibility, so
    // reordering the enumerators would change what the system is told.
    EXPECT_EQ(static_cast<int>(NotificationImportance::Low), 2);
    EXPECT_EQ(static_cast<int>(LockScreenVisibility::Secret), -1);

    const NotificationCenterOptions options({channel}, "push-id");
    EXPECT_EQ(options.ChannelData.size(), 1U);
}

TEST(ABTestTest, ReadsItsTrackingMarkAndFollowsTheClientRules) {
    // One row for each rule: a positive version with no state is trackable, version 0 is not,
    // "noanalytics" stops tracking without finishing the test, and "finished" does both. The
    // second row also shows that a missing mark reads as false.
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

    // Burning twice tells a one-way mark from a plain change of sign: 3 becomes -3 and stays
    // there, where negating twice would give 3 again. Version 0 has no negative form and stays 0.
    tests[0].Burn();
    tests[0].Burn();
    tests[1].Burn();
    EXPECT_EQ(tests[0].version, -3);
    EXPECT_EQ(tests[1].version, 0);
}

}  // namespace
}  // namespace karvex::platform
