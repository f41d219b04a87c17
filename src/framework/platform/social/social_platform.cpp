/*
 * Signs the player in and answers who they are, through the platform that is active: the device's
 * game service, or the store's sign-in once Activate has run. PlayGamesPlatform passes each
 * attempt to one shared client and keeps the player id it answers, which IsAuthenticated and
 * UserId then read. The active pointer, the client and the platform live in engine globals, so a
 * client must be installed before the first attempt if it is to hear all of them.
 */
#include "framework/platform/social/social_platform.h"

#include <utility>

#include "base/fields.h"
#include "base/files.h"
#include "engine/device/data_folder.h"
#include "engine/device/settings.h"
#include "engine/scene/global.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"

namespace karvex::platform {
namespace {

/// The device's own game sign-in, which every build has.
class GenericSocialPlatform final : public ISocialPlatform {
public:
    bool IsAuthenticated() const override { return Account().has_value(); }
    std::string UserId() const override { return Account() ? Account()->userId : ""; }
    void Authenticate(std::function<void(bool)> done) override {
        sdk::Get<sdk::SocialSignIn>().SignIn(sdk::SignInProvider::GameService,
                                             [done = std::move(done)](const sdk::SignInResult& result) {
                                                 if (done) done(result.account.has_value());
                                             });
    }

private:
    static std::optional<sdk::SocialAccount> Account() {
        return sdk::Get<sdk::SocialSignIn>().Account(sdk::SignInProvider::GameService);
    }
};

struct DeviceGameServiceSettings {
    std::string gameServicePlayerId;

    void Describe(Fields& fields) { fields("gameServicePlayerId", gameServicePlayerId); }
};

Global<GenericSocialPlatform> generic;
Global<ISocialPlatform*> active;
Global<std::unique_ptr<IPlayGamesClient>> client;
Global<std::optional<PlayGamesPlatform>> playGames;

std::filesystem::path SignInFile() {
    return DataFolder::Path() / "play_games_sign_in";
}

// A client from InstallClient is used when there is one; otherwise the first attempt or sign-out
// builds the local client.
IPlayGamesClient& Client() {
    if (!*client) *client = std::make_unique<LocalPlayGamesClient>();
    return **client;
}

}  // namespace

ISocialPlatform& Social::Active() {
    return *active ? **active : static_cast<ISocialPlatform&>(*generic);
}

void Social::SetActive(ISocialPlatform* platform) {
    *active = platform;
}

void LocalPlayGamesClient::Authenticate(bool silently, std::function<void(std::optional<std::string>)> done) {
    const std::string account = Settings::Read<DeviceGameServiceSettings>("device").gameServicePlayerId;
    std::optional<std::string> signedIn;
    // A silent attempt needs the remembered id to match the current setting. With "p1" on file and
    // "p2" in the settings it answers nothing, while an open attempt signs in "p2" and overwrites
    // the file.
    if (!account.empty() && (!silently || TryReadFile(SignInFile()) == account)) {
        WriteFileAtomically(SignInFile(), account);
        signedIn = account;
    }
    if (done) done(std::move(signedIn));
}

void LocalPlayGamesClient::SignOut() {
    DeleteFile(SignInFile());
}

void PlayGamesPlatform::InstallClient(std::unique_ptr<IPlayGamesClient> installed) {
    *client = std::move(installed);
}

void PlayGamesPlatform::InitializeInstance(const PlayGamesClientConfiguration&) {
    // Emplacing again would destroy the signed-in player id, so later calls leave the instance
    // alone.
    if (!*playGames) playGames->emplace();
}

PlayGamesPlatform& PlayGamesPlatform::Activate() {
    PlayGamesPlatform& platform = Instance();
    Social::SetActive(&platform);
    return platform;
}

PlayGamesPlatform& PlayGamesPlatform::Instance() {
    InitializeInstance(PlayGamesClientConfiguration::Default());
    return **playGames;
}

void PlayGamesPlatform::Authenticate(std::function<void(bool)> done) {
    Answer(false, std::move(done));
}

void PlayGamesPlatform::AuthenticateSilently(std::function<void(bool)> done) {
    Answer(true, std::move(done));
}

void PlayGamesPlatform::Answer(bool silently, std::function<void(bool)> done) {
    Client().Authenticate(silently, [this, silently, done = std::move(done)](std::optional<std::string> playerId) {
        // A silent refusal leaves a player who is signed in as they are.
        if (playerId || !_playerId || !silently) _playerId = std::move(playerId);
        if (done) done(_playerId.has_value());
    });
}

void PlayGamesPlatform::SignOut() {
    // Both memories must go: the client's, or the next silent attempt could sign the player back
    // in, and the id here, or IsAuthenticated would stay true.
    Client().SignOut();
    _playerId.reset();
}

}  // namespace karvex::platform
