#include <gtest/gtest.h>

#include "framework/platform/sdk/crash_reporter_wrapper.h"
#include "framework/platform/sdk/notification_builder.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

std::string ErrorOf(const ValueResult<Notification>& result) {
    try {
        if (result.Exception()) std::rethrow_exception(result.Exception());
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

TEST(NotificationBuilderTest, ChecksTheTextsInOrderAndNeedsATrigger) {
    const DateTime at(2026, 1, 1, 9, 0, 0, DateTimeKind::Utc);
    const struct {
        std::string title;
        std::string description;
        bool trigger;
        std::string error;
    } cases[] = {
        {std::string(50, 't'), std::string(150, 'd'), true, ""},
        {std::string(51, 't'), "d", true, "Title exceeded the maximum size of 50 characters."},
        {"t", std::string(151, 'd'), true, "Description exceeded the maximum size of 150 characters."},
        {std::string(60, 't'), "", true, "Title exceeded the maximum size of 50 characters."},
        {"", "d", true, "Title cannot be null or empty."},
        {"t", "", true, "Description cannot be null or empty."},
        {"t", "d", false, "Cannot create notification without a trigger"},
        // Characters, not bytes: 50 of "é" fit.
        {[] {
             std::string text;
             for (int i = 0; i < 50; ++i) text += "\xC3\xA9";
             return text;
         }(),
         "d", true, ""},
    };
    for (const auto& test : cases) {
        auto builder = NotificationBuilder::Create(test.title, test.description).WithCampaign("c").WithAppIcon("icon");
        if (test.trigger) builder.WithDateTimeTrigger(at);
        const auto result = builder.Build();
        EXPECT_EQ(ErrorOf(result), test.error) << test.title.size();
        if (test.error.empty()) {
            ASSERT_TRUE(result.Value());
            EXPECT_EQ(result.Value()->FireTime, at);
            EXPECT_EQ(result.Value()->CampaignId, "c");
        }
    }
}

using CrashReporterWrapperTest = EngineTest;

TEST_F(CrashReporterWrapperTest, IsOneInstanceThatAnswersAgainOnceInitialized) {
    CrashReporterWrapper& wrapper = CrashReporterWrapper::GetInstance();
    EXPECT_EQ(&wrapper, &CrashReporterWrapper::GetInstance());
    int successes = 0;
    wrapper.InitializationSuccessful.Subscribe([&] { ++successes; });
    wrapper.Initialize();
    ASSERT_TRUE(StepUntil([&] { return wrapper.Initialized(); }, 5));
    wrapper.Initialize();
    EXPECT_EQ(successes, 2);
    const OrderedMap<std::string, std::string> keys = {{"tier", "high"}};
    wrapper.SetClientInfo("user-1", &keys);
    wrapper.SetClientInfo("user-2", nullptr);

    CrashReporterWrapper::ClearInstance();
    EXPECT_FALSE(CrashReporterWrapper::GetInstance().Initialized());
}

}  // namespace
}  // namespace karvex::platform
