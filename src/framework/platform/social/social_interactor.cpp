#include "framework/platform/social/social_interactor.h"

#include <stdexcept>
#include <utility>

#include "framework/core/app/runtime_info.h"
#include "framework/core/save/save_value.h"
#include "framework/platform/core/secret_box.h"
#include "framework/platform/social/social_platform.h"

namespace karvex::platform {

using core::RuntimeInfo;

GooglePlayInitializer::GooglePlayInitializer() {
    PlayGamesPlatform::InitializeInstance(PlayGamesClientConfiguration::Default());
    _platform = &PlayGamesPlatform::Activate();
    _platform->AuthenticateSilently({});
}

void GooglePlayInitializer::TryAutoConnect(ISocialPlatform& localUser, SocialInteractor& interactor) {
    if (localUser.IsAuthenticated() || _hasAutoConnected) return;
    _hasAutoConnected = true;
    interactor.Connect({});
}

core::SaveValue GooglePlayInitializer::Save(const core::SaveDocument&) {
    return core::SaveObject().Set(GooglePlayAutoConnectTag::HasAutoConnected, _hasAutoConnected);
}

void GooglePlayInitializer::Load(const core::SaveValue& value, const core::SaveDocument&) {
    if (!value.IsObject()) return;
    _hasAutoConnected = value.AsObject()[GooglePlayAutoConnectTag::HasAutoConnected].AsBool();
}

void DefaultSocialInitializer::TryAutoConnect(ISocialPlatform&, SocialInteractor& interactor) {
    interactor.Connect({});
}

void SocialAnalytics::TryToAuthenticate() {
    StartInteraction();
    LogEvent("SocialTryToAuthenticate");
}

void SocialAnalytics::Authenticated(bool succeeded) {
    LogEvent("SocialAuthenticated", {{"succeeded", succeeded}});
}

void SocialAnalytics::OpenAchievements(bool authenticated) {
    LogEvent("OpenAchievements", {{"authenticated", authenticated}});
}

SocialInteractor::SocialInteractor(ISocialInitializer& initializer, Hooks hooks)
    : _initializer(initializer), _hooks(std::move(hooks)) {
    if (!_initializer.WasInitialized())
        throw std::logic_error("SocialInteractor requires an initialized ISocialInitializer");
}

ISocialPlatform& SocialInteractor::User() const {
    return Social::Active();
}

bool SocialInteractor::IsAuthenticated() const {
    return User().IsAuthenticated();
}

std::string SocialInteractor::UserId() const {
    return User().UserId();
}

void SocialInteractor::TryAutoConnect() {
    if (RuntimeInfo::IsChineseCompliant()) return;
    _initializer.TryAutoConnect(User(), *this);
}

void SocialInteractor::Connect(std::function<void(bool)> callback) {
    if (RuntimeInfo::IsChineseCompliant()) return;
    if (_hooks.analytics) _hooks.analytics().TryToAuthenticate();
    User().Authenticate([this, alive = std::weak_ptr(_alive), callback = std::move(callback)](bool signedIn) mutable {
        // The service may answer after the application that made this interactor has been torn down (a restart
        // while the sign-in dialog is open); that answer finds no interactor to report to.
        if (alive.expired()) return;
        if (_hooks.setLoginProperty) _hooks.setLoginProperty(signedIn);
        if (_hooks.analytics) _hooks.analytics().Authenticated(signedIn);
        if (auto once = std::exchange(callback, nullptr)) once(signedIn);
        AuthenticationChanged(signedIn);
        if (signedIn && _hooks.refreshAchievements) _hooks.refreshAchievements();
    });
}

void SocialInteractor::SignOut(std::function<void()> callback) {
    if (!Social::IsActive(PlayGamesPlatform::Instance())) return;
    PlayGamesPlatform::Instance().SignOut();
    AuthenticationChanged(false);
    if (callback) callback();
}

std::unique_ptr<SocialInteractor> SocialInteractorFactory::Get(ISocialInitializer& initializer,
                                                               core::SaveableRepository*,
                                                               SocialInteractor::Hooks hooks) {
    return std::make_unique<SocialInteractor>(initializer, std::move(hooks));
}

bool SocialInteractorSupport::IsGooglePlaySupported() {
    return RuntimeInfo::IsAndroid();
}

bool SocialInteractorSupport::IsGameCenterSupported() {
    return RuntimeInfo::IsIos();
}

core::SaveValue AppleIdPersister::Save(const core::SaveDocument&) {
    core::SaveObject object;
    // The token signs the player in: it is kept sealed, never in clear.
    if (HasValidId())
        object.Set("UserId", _userId).Set("Token", _token.empty() ? std::string() : SecretBox().Seal(_token));
    return object;
}

void AppleIdPersister::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // A section that is not an object (none saved yet, or a damaged one) leaves the id and token as they are.
    if (!value.IsObject()) return;
    _userId = value.AsObject()["UserId"].AsString();
    // A token saved in clear before it was sealed is taken as it stands; a damaged one is dropped.
    _token = SecretBox().Open(value.AsObject()["Token"].AsString()).value_or("");
}

}  // namespace karvex::platform
