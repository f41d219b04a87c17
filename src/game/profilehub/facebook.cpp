#include "game/profilehub/facebook.h"

#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "game/analytics/analytics.h"

namespace karvex::profilehub {

namespace {

constexpr auto Provider = sdk::SignInProvider::SocialNetwork;

}  // namespace

bool Facebook::IsLoggedIn() const {
    return sdk::Get<sdk::SocialSignIn>().Account(Provider).has_value();
}

std::string Facebook::UserId() const {
    return sdk::Get<sdk::SocialSignIn>().Account(Provider).value_or(sdk::SocialAccount()).userId;
}

void Facebook::Logout() {
    if (!IsLoggedIn()) return;
    analytics::Analytics::FacebookLogOut();
    sdk::Get<sdk::SocialSignIn>().SignOut(Provider);
    SessionStateChanged();
}

}  // namespace karvex::profilehub
