/*
 * Gives the platform's social sign-in its way into the game's analytics and achievements, through
 * three callbacks, and holds the one social analytics object that the first of them hands out.
 */
#include "game/app/social_sign_in.h"

#include "engine/scene/global.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/app/app.h"
#include "game/profilehub/social/achievement_manager.h"

namespace karvex {

namespace analytics {

Global<platform::SocialAnalytics> Analytics::_socialAnalytics;

platform::SocialAnalytics& Analytics::SocialAnalytics() {
    return *_socialAnalytics;
}

}  // namespace analytics

namespace app {

platform::SocialInteractor::Hooks SocialInteractorHooks() {
    using analytics::Analytics;
    // The lambdas capture nothing: each looks up its target when called, so building the hooks
    // touches neither analytics nor achievements.
    return {
        .analytics = []() -> platform::SocialAnalytics& { return Analytics::SocialAnalytics(); },
        .setLoginProperty =
            [](bool signedIn) {
                Analytics::ToolsAnalytics().SetUserProperty(analytics::AnalyticsUserProperties::LoginEmail, signedIn);
            },
        .refreshAchievements = [] { App::Achievements().Refresh(); },
    };
}

}  // namespace app

}  // namespace karvex
