/*
 * Wraps the SDK's social sign-in as one login state for the game. The constructor starts the SDK
 * layer; once that is ready, logins that came too early are run again and a session that already
 * exists is taken over. Both a fresh login and one found at start-up go through `OnLoggedIn`,
 * which creates the local user, requests the name and tells the listeners.
 */
#include "game/profilehub/facebook.h"

#include "base/guard.h"
#include "base/json.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "game/analytics/analytics.h"

namespace karvex::profilehub {

namespace {

constexpr auto Provider = sdk::SignInProvider::SocialNetwork;

}  // namespace

Facebook::Facebook() {
    sdk::Get<sdk::SocialSignIn>().Initialize(Provider, Guard(this, &Facebook::OnInitialized));
}

void Facebook::OnInitialized() {
    // Must be set before the signal is raised: the waiting logins run `Login` again from it and
    // would otherwise see an uninitialised layer and subscribe once more.
    _isInitialized = true;
    Initialized();
    if (SdkLoggedIn()) OnLoggedIn();
    analytics::Analytics::FacebookLoginStatus(SdkLoggedIn());
}

bool Facebook::SdkLoggedIn() const {
    return sdk::Get<sdk::SocialSignIn>().Account(Provider).has_value();
}

bool Facebook::IsLoggedIn() const {
    // The SDK can report an account before `OnLoggedIn` has created the local user, so its word
    // alone is not enough.
    return _isInitialized && SdkLoggedIn() && _localUser.has_value();
}

std::string Facebook::UserId() const {
    return sdk::Get<sdk::SocialSignIn>().Account(Provider).value_or(sdk::SocialAccount()).userId;
}

void Facebook::Login(std::function<void(bool)> callback) {
    // Holds the callback by reference, so it serves only the answers given before `Login` returns.
    // The lambdas that run later capture a copy.
    const auto answer = [&callback](bool result) {
        if (callback) callback(result);
    };
    if (!GetConfig().LoginEnabled) return answer(false);
    if (!_isInitialized) {
        // Each early login keeps its own retry: `Initialized` is raised once, so none of them runs twice.
        Initialized.Subscribe(this, [this, callback] { Login(callback); });
        return;
    }
    if (SdkLoggedIn()) return answer(true);
    // A second login during a running one is refused at once, not queued. The flag is cleared on
    // each path of the sign-in answer, or no later login could start.
    if (_isBusy) return answer(false);
    _isBusy = true;
    analytics::Analytics::FacebookLoginStart();
    sdk::Get<sdk::SocialSignIn>().SignIn(
        Provider, Guard(this, [this, callback](const sdk::SignInResult& result) {
            if (!result.error.empty()) {
                analytics::Analytics::FacebookLoginFailed(analytics::FacebookLoginFailReason::Error);
                _isBusy = false;
                if (callback) callback(false);
                return;
            }
            // No error and no account together mean that the player cancelled, which is why the
            // error is tested first.
            if (!result.account) {
                analytics::Analytics::FacebookLoginFailed(analytics::FacebookLoginFailReason::Cancelled);
                _isBusy = false;
                if (callback) callback(false);
                return;
            }
            analytics::Analytics::FacebookLoginSucceeded(result.account->userId);
            // Runs before the callback, so that the caller already finds a local user when told of
            // the success.
            OnLoggedIn();
            _isBusy = false;
            if (callback) callback(true);
        }));
}

void Facebook::OnLoggedIn() {
    // The user starts without a name, which makes `FetchName` send its request. Listeners of
    // `SessionStateChanged` therefore can't count on the name being there yet.
    _localUser = User();
    FetchName();
    SessionStateChanged();
}

void Facebook::API(std::string_view query, HttpMethod method, std::function<void(const sdk::GraphResult&)> callback,
                   const std::map<std::string, std::string>&) {
    // The network's layer answers graph reads only: any other method is answered as a failed request.
    if (method != HttpMethod::Get) {
        if (callback) callback({.error = true});
        return;
    }
    sdk::Get<sdk::SocialSignIn>().GraphGet(Provider, query, std::move(callback));
}

void Facebook::FetchName() {
    if (!_localUser || _localUser->Name) return;
    API("me?fields=first_name,last_name", HttpMethod::Get, Guard(this, [this](const sdk::GraphResult& result) {
            // The player may have logged out while the request was running, and then there is no
            // user left to name.
            if (result.error || !_localUser) return;
            const std::optional<JsonValue> answer = JsonValue::TryParse(result.rawResult);
            if (!answer || !answer->IsObject()) return;
            const auto text = [&](std::string_view key) {
                const JsonValue& value = (*answer)[key];
                return value.IsString() ? value.AsString() : std::string();
            };
            const std::string first = text("first_name");
            const std::string last = text("last_name");
            _localUser->Name = first.empty() ? last : first + " " + last;
        }));
}

void Facebook::Logout() {
    if (!SdkLoggedIn()) return;
    // Cleared before the SDK signs out, so `IsLoggedIn` is already false for anything that runs
    // during the sign-out.
    _localUser.reset();
    analytics::Analytics::FacebookLogOut();
    sdk::Get<sdk::SocialSignIn>().SignOut(Provider);
    SessionStateChanged();
}

// Drops the subscribers only; the login state and the local user stay. Early logins still waiting
// on `Initialized` are subscribers too and go with them.
void Facebook::Clear() {
    Initialized.Clear();
    SessionStateChanged.Clear();
}

}  // namespace karvex::profilehub
