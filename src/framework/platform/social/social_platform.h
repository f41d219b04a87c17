#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace karvex::platform {

/// A service that signs the player in to the device's game services, and the player as it knows them.
class ISocialPlatform {
public:
    virtual ~ISocialPlatform() = default;

    virtual bool IsAuthenticated() const = 0;
    /// The player's id on the service; empty while signed out.
    virtual std::string UserId() const = 0;
    /// Asks the player to sign in. `done` hears whether they are signed in.
    virtual void Authenticate(std::function<void(bool signedIn)> done) = 0;
};

/// Which service the game's local user belongs to: the device's generic game sign-in, unless a platform has activated
/// itself in its place.
class Social {
public:
    static ISocialPlatform& Active();
    static bool IsActive(const ISocialPlatform& platform) { return &Active() == &platform; }
    /// Null goes back to the generic service.
    static void SetActive(ISocialPlatform* platform);
};

/// How the game's client of the store's game sign-in is set up. The game asks for nothing beyond sign-in.
struct PlayGamesClientConfiguration {
    static PlayGamesClientConfiguration Default() { return {}; }
};

/// The store's game sign-in service as the device offers it.
class IPlayGamesClient {
public:
    virtual ~IPlayGamesClient() = default;

    /// Answers the player's id once signed in, or nothing. A silent attempt never asks the player: it succeeds only
    /// when they signed in on an earlier start and did not sign out since.
    virtual void Authenticate(bool silently, std::function<void(std::optional<std::string> playerId)> done) = 0;
    virtual void SignOut() = 0;
};

/// The local client: the device's account is the "device" setting "gameServicePlayerId", and without one every
/// attempt is refused. A sign-in is remembered in the data folder until the player signs out.
class LocalPlayGamesClient final : public IPlayGamesClient {
public:
    void Authenticate(bool silently, std::function<void(std::optional<std::string> playerId)> done) override;
    void SignOut() override;
};

/// The store's game sign-in as a social platform: set up once per process, then activated in the generic one's place.
class PlayGamesPlatform final : public ISocialPlatform {
public:
    /// Replaces the device's client for the rest of the engine's life, as a test may. Call it before the first use.
    static void InstallClient(std::unique_ptr<IPlayGamesClient> client);
    static void InitializeInstance(const PlayGamesClientConfiguration& configuration);
    /// Makes the platform the active one and answers it.
    static PlayGamesPlatform& Activate();
    static PlayGamesPlatform& Instance();

    bool IsAuthenticated() const override { return _playerId.has_value(); }
    std::string UserId() const override { return _playerId.value_or(""); }
    void Authenticate(std::function<void(bool signedIn)> done) override;
    void AuthenticateSilently(std::function<void(bool signedIn)> done);
    void SignOut();

private:
    void Answer(bool silently, std::function<void(bool)> done);

    std::optional<std::string> _playerId;
};

}  // namespace karvex::platform
