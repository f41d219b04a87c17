#include "game/app/social_sign_in.h"

#include "engine/scene/global.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_user_properties.h"

namespace karvex {

namespace analytics {

platform::SocialAnalytics& Analytics::SocialAnalytics() {
    static Global<platform::SocialAnalytics> sender;
    return *sender;
}

}  // namespace analytics

namespace app {

platform::SocialInteractor::Hooks SocialInteractorHooks() {
    using analytics::Analytics;
    return {
        .analytics = []() -> platform::SocialAnalytics& { return Analytics::SocialAnalytics(); },
        .setLoginProperty =
            [](bool signedIn) {
                Analytics::ToolsAnalytics().SetUserProperty(analytics::AnalyticsUserProperties::LoginEmail, signedIn);
            },
        // TODO(profilehub): refresh the platform achievements after each sign-in (App::Achievements().Refresh()).
        .refreshAchievements = {},
    };
}

}  // namespace app

}  // namespace karvex
