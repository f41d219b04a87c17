#include "framework/platform/account/login_providers.h"

#include "base/fields.h"
#include "base/files.h"
#include "base/strings.h"
#include "engine/device/settings.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/core/secret_box.h"
#include "framework/platform/identification/platform_identification.h"

namespace karvex::platform {

std::string ProviderTypes::ToCanonicalString(ProviderType type) {
    switch (type) {
        case ProviderType::GameCenter: return "gamecenter";
        case ProviderType::GooglePlayGames: return "googleplay";
        case ProviderType::Facebook: return "facebook";
        case ProviderType::SignInWithApple: return "appleid";
        case ProviderType::DeviceId: return "deviceid";
        case ProviderType::Dummy: return "dummy";
        case ProviderType::Test: return "test";
    }
    return std::to_string(static_cast<int>(type));
}

std::optional<ProviderType> ProviderTypes::From(std::string_view text) {
    const std::string lowered = ToLower(text);
    if (lowered == "appleid") return ProviderType::SignInWithApple;
    if (lowered == "googleplay") return ProviderType::GooglePlayGames;
    for (const ProviderType type : All()) {
        if (ToLower(EnumName(type)) == lowered) return type;
    }
    return std::nullopt;
}

std::vector<ProviderType> ProviderTypes::All() {
    return {
        ProviderType::GameCenter, ProviderType::GooglePlayGames, ProviderType::Facebook, ProviderType::SignInWithApple,
        ProviderType::DeviceId,   ProviderType::Dummy,           ProviderType::Test};
}

NotAvailableProvider::NotAvailableProvider(std::string className, IPlatformLogger* logger,
                                           std::optional<std::string> providerName)
    : _className(std::move(className)), _logger(logger), _providerName(std::move(providerName)) {}

void NotAvailableProvider::Refuse() const {
    if (_logger) _logger->LogError(_className + ": Not available for the current platform");
}

void NotAvailableProvider::Login(Success, Failure failure) {
    Refuse();
    if (failure) failure("Login not available for the current platform");
}

bool NotAvailableProvider::Logout() {
    Refuse();
    return false;
}

bool NotAvailableProvider::IsLogged() const {
    Refuse();
    return false;
}

bool NotAvailableProvider::IsWaitingLoginResponse() const {
    Refuse();
    return false;
}

std::optional<std::string> NotAvailableProvider::GetUserId() const {
    Refuse();
    return std::nullopt;
}

std::optional<std::string> NotAvailableProvider::GetUserToken() const {
    Refuse();
    return std::nullopt;
}

std::optional<std::string> NotAvailableProvider::GetProviderName() const {
    if (_providerName) return _providerName;
    Refuse();
    return std::nullopt;
}

// Nothing to start or activate here: the device's social sign-in is ready as the device is, and it asks the network for
// the one grant that the network gives a game, the public profile, so the provider names no permissions of its own.
FacebookProvider::FacebookProvider(IPlatformLogger* logger) : _logger(logger) {}

void FacebookProvider::Login(Success success, Failure failure) {
    auto& social = sdk::Get<sdk::SocialSignIn>();
    if (auto account = social.Account(sdk::SignInProvider::SocialNetwork); account && !account->accessToken.empty()) {
        if (!_user) _user.emplace(*account);
        if (success) success(*_user);
        return;
    }
    _isWaiting = true;
    // The sign-in always answers with a result, so there is no missing one to report.
    social.SignIn(sdk::SignInProvider::SocialNetwork, [this, success, failure](const sdk::SignInResult& result) {
        if (!result.error.empty()) {
            if (_logger)
                _logger->LogError("FacebookProvider: Failed to login on Facebook. Error message: " + result.error);
            if (failure) failure(result.error);
        } else if (!result.account) {
            if (_logger) _logger->LogDebug("Login process was cancelled");
            if (failure) failure("Cancelled");
        } else if (result.account->accessToken.empty()) {
            if (_logger)
                _logger->LogError(
                    "FacebookProvider: Failed to login on Facebook: Error message: AccessToken was null.");
            if (failure) failure("AccessToken was null");
        } else {
            // An answer with an account and a token is taken as the signed-in user even where the sign-in does not
            // report that user signed in yet, so that every login reaches one of its callbacks.
            if (_logger) _logger->LogDebug("FacebookProvider: Successfully logged to Facebook");
            _user.emplace(*result.account);
            if (success) success(*_user);
        }
        _isWaiting = false;
    });
}

bool FacebookProvider::Logout() {
    sdk::Get<sdk::SocialSignIn>().SignOut(sdk::SignInProvider::SocialNetwork);
    return true;
}

bool FacebookProvider::IsLogged() const {
    return sdk::Get<sdk::SocialSignIn>().Account(sdk::SignInProvider::SocialNetwork).has_value();
}

std::optional<std::string> FacebookProvider::GetUserId() const {
    return _user ? std::optional(_user->Id) : std::nullopt;
}

std::optional<std::string> FacebookProvider::GetUserToken() const {
    return _user ? std::optional(_user->Token) : std::nullopt;
}

DummyProvider::DummyProvider(std::filesystem::path file, Prompt prompt)
    : _file(std::move(file)), _prompt(std::move(prompt)) {
    const auto text = TryReadFile(_file);
    if (!text) return;
    _user = PlayerInfoFromProvider::FromJsonText(*text);
    if (!_user) return;
    // The token is a credential of the provider's user, so the file holds it sealed; one written in clear by an
    // older build is still read. A token that cannot be opened any more leaves no user bound: the tester names one
    // again.
    auto token = SecretBox().Open(_user->Token);
    if (!token) {
        _user.reset();
        return;
    }
    _user->Token = std::move(*token);
}

void DummyProvider::Login(Success success, Failure failure) {
    // A bound user is logged in already: it answers without asking, so that nothing replaces it behind the account's
    // back and the caller is not left waiting.
    if (_user) {
        if (success) success(*_user);
        return;
    }
    _isWaiting = true;
    // The prompt has dismissed its popup by the time it answers.
    _prompt("dummy", [this, success, failure](std::optional<PlayerInfoFromProvider> entered) {
        if (!entered) {
            _isWaiting = false;
            if (failure) failure("Canceled");
            return;
        }
        _user = std::move(entered);
        PlayerInfoFromProvider stored = *_user;
        stored.Token = SecretBox().Seal(_user->Token);
        std::filesystem::create_directories(_file.parent_path());
        WriteFileAtomically(_file, stored.ToJsonText());
        _isWaiting = false;
        if (success) success(*_user);
    });
}

bool DummyProvider::Logout() {
    DeleteFile(_file);
    _user.reset();
    return true;
}

std::optional<std::string> DummyProvider::GetUserId() const {
    return _user ? std::optional(_user->Id) : std::nullopt;
}

std::optional<std::string> DummyProvider::GetUserToken() const {
    return _user ? std::optional(_user->Token) : std::nullopt;
}

DeviceIdProvider::DeviceIdProvider(const IPlatformIdentification& identification) : _identification(identification) {}

void DeviceIdProvider::Login(Success success, Failure) {
    _user = PlayerInfoFromProvider{_identification.DeviceId(), "dummy"};
    if (success) success(*_user);
}

bool DeviceIdProvider::Logout() {
    _user.reset();
    return true;
}

std::optional<std::string> DeviceIdProvider::GetUserId() const {
    return _user ? std::optional(_user->Id) : std::nullopt;
}

std::optional<std::string> DeviceIdProvider::GetUserToken() const {
    return _user ? std::optional(_user->Token) : std::nullopt;
}

namespace {

PlayerInfoFromProvider TestUser() {
    struct TestUser {
        std::string Id;
        std::string Token;

        void Describe(Fields& fields) {
            fields("Id", Id);
            fields("Token", Token);
        }
    };
    struct PlatformSettings {
        TestUser testUser;

        void Describe(Fields& fields) { fields("testUser", testUser); }
    };
    const TestUser user = Settings::Read<PlatformSettings>("platform").testUser;
    return {user.Id, user.Token};
}

}  // namespace

void TestProvider::Login(Success success, Failure) {
    if (success) success(TestUser());
}

std::optional<std::string> TestProvider::GetUserId() const {
    return TestUser().Id;
}

std::optional<std::string> TestProvider::GetUserToken() const {
    return TestUser().Token;
}

}  // namespace karvex::platform
