#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/enum.h"
#include "base/signal.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/core/save/saveable.h"

namespace karvex::core {
class SaveableRepository;
}

namespace karvex::platform {

class ISocialPlatform;
class PlayGamesPlatform;
class SocialInteractor;

/// Sets up the social platform of this build and decides when the player is offered to sign in.
class ISocialInitializer {
public:
    virtual ~ISocialInitializer() = default;

    virtual bool WasInitialized() const = 0;
    virtual void TryAutoConnect(ISocialPlatform& localUser, SocialInteractor& interactor) = 0;
};

KARVEX_ENUM(GooglePlayAutoConnectTag, HasAutoConnected);

/// The store's game sign-in: signs in silently at once, and asks the player at most once per save.
class GooglePlayInitializer final : public ISocialInitializer, public core::ISaveable {
public:
    GooglePlayInitializer();

    bool WasInitialized() const override { return true; }
    void TryAutoConnect(ISocialPlatform& localUser, SocialInteractor& interactor) override;

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

    bool HasAutoConnected() const { return _hasAutoConnected; }
    PlayGamesPlatform& Platform() const { return *_platform; }

private:
    bool _hasAutoConnected = false;
    PlayGamesPlatform* _platform;
};

/// Every other platform: asks the device's generic game sign-in at each start.
class DefaultSocialInitializer final : public ISocialInitializer {
public:
    bool WasInitialized() const override { return true; }
    void TryAutoConnect(ISocialPlatform& localUser, SocialInteractor& interactor) override;
};

/// The player's sign-in to the store's game services, for the features that restore, show or reward by it.
class ISocialInteractor {
public:
    virtual ~ISocialInteractor() = default;

    virtual std::string SocialPlatformName() const = 0;
    virtual std::string AccessToken() const = 0;
    /// Raised with whether the player is signed in, after each answer and sign-out.
    virtual Signal<bool>& OnAuthenticationChanged() = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string UserId() const = 0;
    virtual void TryAutoConnect() = 0;
    /// `callback` hears once whether the player signed in. Nothing happens in a China-compliant build.
    virtual void Connect(std::function<void(bool signedIn)> callback = {}) = 0;
    /// Only from the store's game sign-in; elsewhere nothing happens and `callback` is not called.
    virtual void SignOut(std::function<void()> callback = {}) = 0;
};

/// The social sign-in's events.
class SocialAnalytics : public analytics::AnalyticsSender {
public:
    void TryToAuthenticate();
    void Authenticated(bool succeeded);
    void OpenAchievements(bool authenticated);
};

class SocialInteractor final : public ISocialInteractor {
public:
    /// What the game does around a sign-in: the game's analytics sender, its user property and its achievements
    /// manager live above this layer, so the application hands them in. A hook left empty is skipped (a test or tool
    /// that has no analytics or achievements).
    struct Hooks {
        /// The shared sender of the social events.
        std::function<SocialAnalytics&()> analytics;
        /// Sets the analytics user property of the social login.
        std::function<void(bool signedIn)> setLoginProperty;
        /// Runs after each successful sign-in.
        std::function<void()> refreshAchievements;
    };

    /// The initializer must outlive the interactor. Throws std::logic_error when it is not initialized.
    SocialInteractor(ISocialInitializer& initializer, Hooks hooks);

    std::string SocialPlatformName() const override { return "Google Play"; }
    std::string AccessToken() const override { return ""; }
    Signal<bool>& OnAuthenticationChanged() override { return _onAuthenticationChanged; }
    bool IsAuthenticated() const override;
    std::string UserId() const override;
    void TryAutoConnect() override;
    void Connect(std::function<void(bool signedIn)> callback = {}) override;
    void SignOut(std::function<void()> callback = {}) override;

    ISocialPlatform& User() const;
    void AuthenticationChanged(bool signedIn) { _onAuthenticationChanged(signedIn); }

private:
    ISocialInitializer& _initializer;
    Hooks _hooks;
    Signal<bool> _onAuthenticationChanged;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class SocialInteractorFactory {
public:
    /// The repository is not needed by this build's interactor.
    static std::unique_ptr<SocialInteractor> Get(ISocialInitializer& initializer,
                                                 core::SaveableRepository* saveableRepo, SocialInteractor::Hooks hooks);
};

/// Which social platforms this build offers.
struct SocialInteractorSupport {
    static bool IsGooglePlaySupported();
    static bool IsGameCenterSupported();
    static bool IsAppleSignInSupported() { return false; }
};

/// The id and token of a sign-in with Apple, kept in the save. No platform of this build signs in with Apple.
class AppleIdPersister final : public core::ISaveable {
public:
    const std::string& UserId() const { return _userId; }
    const std::string& Token() const { return _token; }
    bool HasValidId() const { return !_userId.empty(); }
    void SetId(std::string id) { _userId = std::move(id); }
    void SetToken(std::string token) { _token = std::move(token); }
    void ClearId() { _userId.clear(); }
    void ClearToken() { _token.clear(); }

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    std::string _userId;
    std::string _token;
};

}  // namespace karvex::platform
