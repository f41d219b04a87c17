#pragma once

#include <optional>
#include <string>

#include "base/signal.h"
#include "engine/sdk/social.h"
#include "game/profile/cloud/cloud_save_metadata.h"
#include "game/profile/cloud/cloud_save_rest.h"

namespace karvex::profile {

/// Attaches the cloud profile to an outside account, through which another device can find it.
class CloudSavePlatformBase : public Tracked {
public:
    CloudSavePlatformBase(const CloudSavePlatformBase&) = delete;
    CloudSavePlatformBase& operator=(const CloudSavePlatformBase&) = delete;
    virtual ~CloudSavePlatformBase() = default;

    Signal<const CloudSaveProfileMetadata&> OnMetadataSent;

    /// Links the profile to the account once: nothing while the account has no id or is connected already.
    virtual void SendMetadata(std::string profileId, const CloudSaveRest& rest, const JsonValue& body);
    /// Whether the player ever logged in to the account; also notes a present login.
    virtual bool CheckHasEverConnected() = 0;
    /// The preferences' keys of this account: whether the profile reached it (followed by "_" and the profile id),
    /// whether the player ever logged in, and the account's id.
    virtual const char* GetKeyIsConnected() const = 0;
    virtual const char* GetKeyHasEverLogged() const = 0;
    virtual const char* GetCloudSaveIdKey() const = 0;
    /// The link's name in the log. Written out by each link, as a class's name is not there to be read.
    virtual const char* PlatformName() const = 0;
    /// Of the account that is logged in now, if any.
    virtual std::optional<std::string> LoggedInId() const;

    void Setup(std::string profileId);
    const std::string& ProfileId() const { return _profileId; }
    /// Replaces the account's id, and answers whether it replaces another.
    bool SetId(std::string accountId);
    /// Stores the account's id.
    void Persist() const;
    const std::string& GetId() const { return _thisId; }

    /// Whether the profile's metadata has reached the account.
    bool IsConnected() const { return _isConnected; }
    void SetIsConnected(bool isConnected);
    bool IsLoggedIn() const { return LoggedInId().has_value(); }
    bool HasEverLogged() const;
    void SetHasEverLogged(bool hasEverLogged);
    /// Where the account lists the profiles linked to it.
    CloudSaveRoute PlatformProfileRoute() const { return CloudSaveRoute::AccountProfiles(_thisId); }

protected:
    explicit CloudSavePlatformBase(sdk::SignInProvider provider) : _provider(provider) {}

    /// Sets the has-ever-logged flag while the account is logged in, and answers the flag.
    bool NoteLogin();

private:
    std::string ConnectedKey() const;

    sdk::SignInProvider _provider;
    /// The outside account's.
    std::string _thisId;
    std::string _profileId;
    bool _isConnected = false;
};

/// The social network's account.
class CloudSaveFacebook final : public CloudSavePlatformBase {
public:
    CloudSaveFacebook() : CloudSavePlatformBase(sdk::SignInProvider::SocialNetwork) {}

    bool CheckHasEverConnected() override { return NoteLogin(); }

    const char* GetKeyIsConnected() const override { return "CloudSave_IsConnected_Facebook"; }
    const char* GetKeyHasEverLogged() const override { return "CloudSave_HasEverLoggedFB"; }
    const char* GetCloudSaveIdKey() const override { return "CloudSaveID_FB"; }
    const char* PlatformName() const override { return "facebook"; }
};

/// The account of the store's game sign-in.
class CloudSaveSocialPlatform final : public CloudSavePlatformBase {
public:
    CloudSaveSocialPlatform() : CloudSavePlatformBase(sdk::SignInProvider::GameService) {}

    bool CheckHasEverConnected() override { return NoteLogin(); }

    const char* GetKeyIsConnected() const override { return "CloudSave_IsConnected_GlgPlay"; }
    const char* GetKeyHasEverLogged() const override { return "CloudSave_HasEverLogged_GlgPlay"; }
    const char* GetCloudSaveIdKey() const override { return "CloudSaveID_GooglePlay"; }
    const char* PlatformName() const override { return "socialplatform"; }
    /// The player that the store's game sign-in has authenticated.
    std::optional<std::string> LoggedInId() const override;
};

}  // namespace karvex::profile
