#include "game/app/user_identity.h"

#include "base/guid.h"
#include "engine/device/preferences.h"
#include "framework/platform/sdk/keychain_access.h"
#include "game/app/app.h"
#include "game/app/holdings.h"

namespace karvex::app {

namespace {

// Never to change between versions: the id kept under it, and with it the save's cipher key, would be lost.
constexpr const char* UserIdKey = "UserId";

}  // namespace

UserIdentity::UserIdentity() : _userId(Preferences::GetString(UserIdKey)) {
    // The preferences can be lost or damaged apart from the keychain, whose cloud-save id every change of the user id
    // sets to the same value: it brings back the key of the save, and the player's account on the server.
    if (const std::string kept = platform::KeychainAccess::GetKeychainString(); _userId.empty() && Guid::TryParse(kept))
        _userId = kept;
    if (_userId.empty()) _userId = App::CreateUserId();
}

void UserIdentity::SettleCloudSaveId() {
    cloudSaveId = platform::KeychainAccess::GetKeychainString();
    if (cloudSaveId.empty()) cloudSaveId = _userId;
    PersistUserIds();
    // The ids stay out of the log: the save's cipher key derives from the user id, which makes it a secret.
}

void UserIdentity::SetUserId(std::string userId) {
    _userId = userId;
    cloudSaveId = userId;
    // Kept before anyone hears of it, so that a listener that fails cannot leave the next run with the old id, and
    // with it a key that no longer reads the save.
    PersistUserIds();
    App::OnUserIdChanged()(userId);
}

void UserIdentity::PersistUserIds() const {
    platform::KeychainAccess::SaveKeychainString(cloudSaveId);
    Preferences::SetString(UserIdKey, _userId);
    Preferences::Save();
}

std::string App::UserId() {
    return Holdings::Get<UserIdentity>().UserId();
}

std::string App::CreateUserId() {
    return Guid::New().ToString("N");
}

std::string App::UserIdWithDashes() {
    return Guid::Parse(UserId()).ToString();
}

std::string App::CloudSaveId() {
    return Holdings::Get<UserIdentity>().CloudSaveId();
}

void App::SetUserId(const std::string& userId) {
    Holdings::Get<UserIdentity>().SetUserId(userId);
}

void App::ResetUserId() {
    SetUserId(CreateUserId());
}

}  // namespace karvex::app
