#include <gtest/gtest.h>

#include "backend/backend.h"
#include "base/files.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/sdk/deep_links.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/orlenta_platform.h"
#include "framework/platform/platform_sdk.h"
#include "framework/platform/sdk/attribution_adapter.h"
#include "framework/platform/telemetry/platform_telemetry.h"
#include "support/game/game_test.h"

namespace karvex::app {
namespace {

using PlatformStart = GameTest;

std::size_t CountOf(const std::vector<backend::Request>& requests, std::string_view route) {
    return std::ranges::count_if(requests, [&](const backend::Request& request) { return request.route == route; });
}

TEST_F(PlatformStart, TheFirstLaunchCreatesTheAccountAndTheNextAuthenticatesIt) {
    drive::Driver& game = CreateApp();
    ASSERT_TRUE(platform::PlatformSDK::IsBuilt());
    EXPECT_TRUE(game.RunUntil(
        [] { return dynamic_cast<platform::OrlentaPlatform&>(platform::PlatformSDK::Instance()).IsAuthenticated(); }));
    EXPECT_EQ(dynamic_cast<platform::OrlentaPlatform&>(platform::PlatformSDK::Instance()).Player().AccountId(),
              App::UserIdWithDashes());
    EXPECT_EQ(CountOf(game.Server().Requests("/accounts"), "POST /accounts"), 1U);

    Relaunch();
    EXPECT_TRUE(Game().RunUntil(
        [] { return dynamic_cast<platform::OrlentaPlatform&>(platform::PlatformSDK::Instance()).IsAuthenticated(); }));
    const auto requests = Game().Server().Requests("/accounts");
    EXPECT_EQ(CountOf(requests, "POST /accounts"), 1U);
    EXPECT_EQ(CountOf(requests, "POST /accounts:authenticate"), 1U);
}

TEST_F(PlatformStart, TheAppHoldsThePlatformsAttributionServiceAndHandsItTheOpenedLinks) {
    EXPECT_EQ(App::Attribution(), nullptr);
    drive::Driver& game = CreateApp({.offline = true});
    platform::IAdjust* adjust = platform::PlatformSDK::Instance().Adjust();
    ASSERT_TRUE(adjust);
    EXPECT_EQ(App::Attribution(), adjust);

    sdk::Get<sdk::DeepLinks>().Open("kvx17958337://somewhere_else");
    // The attribution service writes on a thread of its own.
    EXPECT_TRUE(game.RunUntil([] {
        const std::string written = TryReadFile(DataFolder::Path() / "reports/attribution.jsonl").value_or("");
        return written.find(R"("openedLink":"kvx17958337://somewhere_else")") != std::string::npos;
    }));
}

// The platform is built during the application's creation, before the configuration's first download: its
// telemetry takes the settings of the document kept from the last run.
TEST_F(PlatformStart, TelemetryFlushesAsTheKeptConfigurationSays) {
    CreateApp({.offline = true, .prepare = [] {
                   Preferences::SetString("RemoteConfig.CacheData",
                                          R"({"TelemetryConfig": {"FlushInterval": 7000, "SamplingRate": 1}})");
               }});
    const auto& options = platform::PlatformSDK::Instance().Telemetry().Options();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->FlushInterval(), 7000);
    EXPECT_EQ(options->SamplingRate(), 1.0);
    // Whether this device was drawn to send is the service's own, beyond the telemetry's interface.
    EXPECT_TRUE(dynamic_cast<platform::OrlentaPlatform&>(platform::PlatformSDK::Instance()).Telemetry().IsEnabled());
}

// No supported device asks for the player's consent to tracking, so the analytics report it given at once.
TEST_F(PlatformStart, TheSocialNetworkHearsThePlayersConsentToTracking) {
    ASSERT_FALSE(sdk::Get<sdk::SocialSignIn>().AdvertiserTracking());
    CreateApp({.offline = true});
    EXPECT_TRUE(sdk::Get<sdk::SocialSignIn>().AdvertiserTracking());
}

}  // namespace
}  // namespace karvex::app
