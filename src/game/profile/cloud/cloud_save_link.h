#pragma once

#include <optional>
#include <string>

#include "base/signal.h"
#include "engine/sdk/social.h"
#include "game/profile/cloud/cloud_save_metadata.h"
#include "game/profile/cloud/cloud_save_rest.h"

namespace karvex::profile {

/// Attaches the cloud profile to an outside account, through which another device can find it.
class CloudSaveLink : public Tracked {
public:
    explicit CloudSaveLink(sdk::SignInProvider provider);

    Signal<const CloudSaveProfileMetadata&> OnMetadataSent;

    void Setup(std::string profileId);
    const std::string& ProfileId() const { return _profileId; }
    const std::string& GetId() const { return _accountId; }
    /// Stores the account's id, and answers whether it replaces another.
    bool SetId(std::string accountId);

    /// Whether the profile's metadata has reached the account.
    bool IsConnected() const { return _isConnected; }
    void SetIsConnected(bool isConnected);
    /// Of the account that is logged in now, if any.
    std::optional<std::string> LoggedInId() const;
    bool IsLoggedIn() const { return LoggedInId().has_value(); }
    /// Also notes a present login.
    bool CheckHasEverConnected();

    void SendMetadata(const CloudSaveRest& rest, const JsonValue& body);

private:
    struct Names;

    std::string ConnectedKey() const;

    sdk::SignInProvider _provider;
    const Names& _names;
    std::string _accountId;
    std::string _profileId;
    bool _isConnected = false;
};

}  // namespace karvex::profile
