#include "game/profile/cloud/cloud_save_link.h"

#include "base/guard.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/sdk/sdk.h"

namespace karvex::profile {

struct CloudSaveLink::Names {
    const char* platform;
    const char* isConnectedKey;
    const char* hasEverLoggedKey;
    const char* accountIdKey;

    static const Names& Of(sdk::SignInProvider provider) {
        static constexpr Names socialNetwork{"facebook", "CloudSave_IsConnected_Facebook", "CloudSave_HasEverLoggedFB",
                                             "CloudSaveID_FB"};
        static constexpr Names gameService{"socialplatform", "CloudSave_IsConnected_GlgPlay",
                                           "CloudSave_HasEverLogged_GlgPlay", "CloudSaveID_GooglePlay"};
        return provider == sdk::SignInProvider::SocialNetwork ? socialNetwork : gameService;
    }
};

CloudSaveLink::CloudSaveLink(sdk::SignInProvider provider) : _provider(provider), _names(Names::Of(provider)) {}

void CloudSaveLink::Setup(std::string profileId) {
    _accountId = Preferences::GetString(_names.accountIdKey);
    _profileId = std::move(profileId);
    _isConnected = Preferences::GetInt(ConnectedKey()) > 0;
}

bool CloudSaveLink::SetId(std::string accountId) {
    const bool replaces = !_accountId.empty() && _accountId != accountId;
    _accountId = std::move(accountId);
    Preferences::SetString(_names.accountIdKey, _accountId);
    return replaces;
}

std::string CloudSaveLink::ConnectedKey() const {
    return fmt::format("{}_{}", _names.isConnectedKey, _profileId);
}

void CloudSaveLink::SetIsConnected(bool isConnected) {
    _isConnected = isConnected;
    Preferences::SetInt(ConnectedKey(), isConnected);
}

std::optional<std::string> CloudSaveLink::LoggedInId() const {
    const auto account = sdk::Get<sdk::SocialSignIn>().Account(_provider);
    return account ? std::optional(account->userId) : std::nullopt;
}

bool CloudSaveLink::CheckHasEverConnected() {
    if (IsLoggedIn()) Preferences::SetInt(_names.hasEverLoggedKey, 1);
    return Preferences::GetInt(_names.hasEverLoggedKey) > 0;
}

void CloudSaveLink::SendMetadata(const CloudSaveRest& rest, const JsonValue& body) {
    constexpr double TimeOut = 5;
    if (_accountId.empty() || _isConnected) return;
    const auto onAnswer = [this, metadata = body["metadata"]](const CloudSaveAnswer& answer) {
        if (!answer.IsSuccess()) {
            Log::Info("CloudSave Connect to {} Error: {}", _names.platform, answer.error);
            return;
        }
        Log::Info("CloudSave connect succesfull: 200");
        SetIsConnected(true);
        OnMetadataSent(CloudSaveProfileMetadata::FromMap(metadata));
    };
    rest.Put(CloudSaveRoute::AccountProfiles(_accountId) / _profileId, body, Guard(this, onAnswer), TimeOut);
}

}  // namespace karvex::profile
