/*
 * Attaches a cloud profile to an outside account by putting the profile's metadata under that
 * account's route, and remembers in the preferences that it did. Setup reads the stored account id
 * and the connected flag, SetId changes the id in memory alone, and Persist stores it.
 * SendMetadata needs that id, and a successful answer stores the flag and tells the subscribers.
 */
#include "game/profile/cloud/cloud_save_link.h"

#include "base/guard.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/sdk/sdk.h"
#include "framework/platform/social/social_interactor.h"
#include "game/app/app.h"

namespace karvex::profile {

void CloudSavePlatformBase::Setup(std::string profileId) {
    _thisId = Preferences::GetString(GetCloudSaveIdKey());
    _profileId = std::move(profileId);
    // ConnectedKey is made from _profileId, so this follows the assignment above; earlier, it
    // would read another profile's flag.
    _isConnected = Preferences::GetInt(ConnectedKey()) > 0;
}

// A first id replaces nothing: from "" to "a" answers false, from "a" to "b" true, and from "a" to
// "a" false.
bool CloudSavePlatformBase::SetId(std::string accountId) {
    const bool replaces = !_thisId.empty() && _thisId != accountId;
    _thisId = std::move(accountId);
    return replaces;
}

void CloudSavePlatformBase::Persist() const {
    Preferences::SetString(GetCloudSaveIdKey(), _thisId);
}

// The social network and profile "p1" give "CloudSave_IsConnected_Facebook_p1", so each profile
// has its own flag for an account.
std::string CloudSavePlatformBase::ConnectedKey() const {
    return fmt::format("{}_{}", GetKeyIsConnected(), _profileId);
}

void CloudSavePlatformBase::SetIsConnected(bool isConnected) {
    _isConnected = isConnected;
    Preferences::SetInt(ConnectedKey(), isConnected);
}

std::optional<std::string> CloudSavePlatformBase::LoggedInId() const {
    const auto account = sdk::Get<sdk::SocialSignIn>().Account(_provider);
    return account ? std::optional(account->userId) : std::nullopt;
}

std::optional<std::string> CloudSaveSocialPlatform::LoggedInId() const {
    const platform::ISocialInteractor& social = App::SocialInteractor();
    return social.IsAuthenticated() ? std::optional(social.UserId()) : std::nullopt;
}

bool CloudSavePlatformBase::HasEverLogged() const {
    return Preferences::GetInt(GetKeyHasEverLogged()) > 0;
}

void CloudSavePlatformBase::SetHasEverLogged(bool hasEverLogged) {
    Preferences::SetInt(GetKeyHasEverLogged(), hasEverLogged);
}

bool CloudSavePlatformBase::NoteLogin() {
    // Written at the first login seen and not taken back here on logout, so the answer stays true
    // afterwards.
    if (IsLoggedIn() && !HasEverLogged()) SetHasEverLogged(true);
    return HasEverLogged();
}

void CloudSavePlatformBase::SendMetadata(std::string profileId, const CloudSaveRest& rest, const JsonValue& body) {
    constexpr double TimeOut = 5;
    if (_thisId.empty() || _isConnected) return;
    _profileId = std::move(profileId);
    // The metadata is copied into the callback, because the answer comes in a later frame, when
    // the caller's body may be gone.
    const auto onAnswer = [this, metadata = body["metadata"]](const CloudSaveAnswer& answer) {
        if (!answer.IsSuccess()) {
            Log::Info("CloudSave Connect to {} Error: {} | Response: {}", PlatformName(), answer.error, answer.text);
            return;
        }
        Log::Info("CloudSave connect succesfull: 200");
        // Stored before the signal, so a subscriber already finds the link connected. After an
        // error neither happens, and a later SendMetadata can try again.
        SetIsConnected(true);
        OnMetadataSent(CloudSaveProfileMetadata::FromMap(metadata));
    };
    rest.Put(PlatformProfileRoute() / _profileId, body, Guard(this, onAnswer), TimeOut);
}

}  // namespace karvex::profile
