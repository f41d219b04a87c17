#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/signal.h"
#include "framework/platform/core/platform_options.h"
#include "framework/platform/core/platform_player.h"

namespace karvex {
class Fields;
}

namespace karvex::platform {

class IPlayerAccount;

/// The player's identifiers as the debug texts show them; never the token.
std::string PlayerText(const PlatformPlayer& player);

/// One install of the game, as the platform's services read it.
class IInstallInfo {
public:
    virtual ~IInstallInfo() = default;

    virtual const IPlatformPlayer* Player() const = 0;
    virtual const std::string& PlatformVersion() const = 0;
    virtual const std::string& GameVersion() const = 0;
    virtual const std::string& GameBuildNumber() const = 0;
    virtual DateTime GameInstallDate() const = 0;
};

/// What identification itself also reads of an install: its id.
class IInstallInfoInternal {
public:
    virtual ~IInstallInfoInternal() = default;

    virtual const std::string& GameInstallId() const = 0;
};

/// One install of the game on this device, with the player it was made for. Equal when all six values are; the player
/// is the same record.
struct InstallInfo final : IInstallInfo, IInstallInfoInternal {
    InstallInfo() = default;
    InstallInfo(const IPlatformPlayer* player, std::string platformVersion, std::string gameVersion,
                std::string gameBuildNumber, std::string gameInstallId, std::int64_t gameInstallTimestamp)
        : player(player),
          platformVersion(std::move(platformVersion)),
          gameVersion(std::move(gameVersion)),
          gameBuildNumber(std::move(gameBuildNumber)),
          gameInstallId(std::move(gameInstallId)),
          gameInstallTimestamp(gameInstallTimestamp) {}

    const IPlatformPlayer* player = nullptr;
    std::string platformVersion;
    std::string gameVersion;
    std::string gameBuildNumber;
    std::string gameInstallId;
    std::int64_t gameInstallTimestamp = 0;

    const IPlatformPlayer* Player() const override { return player; }
    const std::string& PlatformVersion() const override { return platformVersion; }
    const std::string& GameVersion() const override { return gameVersion; }
    const std::string& GameBuildNumber() const override { return gameBuildNumber; }
    const std::string& GameInstallId() const override { return gameInstallId; }
    DateTime GameInstallDate() const override { return DateTime::FromUnixSeconds(gameInstallTimestamp); }
    bool operator==(const InstallInfo& other) const {
        return player == other.player && platformVersion == other.platformVersion && gameVersion == other.gameVersion &&
               gameBuildNumber == other.gameBuildNumber && gameInstallId == other.gameInstallId &&
               gameInstallTimestamp == other.gameInstallTimestamp;
    }
    /// 29, then hash × 31 + each value's hash in the order of the fields; a missing player counts 0.
    std::size_t Hash() const;
    std::string ToString() const;
    /// The file's values; the player is written beside them.
    void Describe(Fields& fields);
};

/// What the operating system's side of the platform knows about identity. Absent answers are empty.
class IIdentificationBinding {
public:
    virtual ~IIdentificationBinding() = default;

    virtual std::string BuildNumber() const = 0;
    virtual std::string AdId() const = 0;
    virtual std::optional<std::string> DeviceId() const = 0;
    virtual std::optional<DateTime> FirstInstallDate() const = 0;
    virtual std::optional<std::string> LegacyDeviceId() const = 0;
    virtual std::optional<DateTime> LegacyFirstInstallDate() const = 0;
    virtual void StoreIdentificationData(const std::string& deviceId, const std::string& firstInstallDate) = 0;
};

/// This build's: the build number of the build's facts, the all-zero advertising id, no legacy data.
std::unique_ptr<IIdentificationBinding> DesktopIdentificationBinding();

class PlatformIdentification;

/// Reads and writes the identification file.
class IIdentificationService {
public:
    virtual ~IIdentificationService() = default;

    /// Writes the whole file, making its folder when it is missing, and logs what it wrote.
    virtual void StoreIdentificationData(const PlatformIdentification& identification) = 0;
    /// The file's text; none when there is no file.
    virtual std::optional<std::string> FetchIdentificationData() const = 0;
    /// The stored values that the text holds replace those of the identification, and the others stay. False, with
    /// nothing changed, when the text cannot be read or lacks either install: such a file is as good as none.
    virtual bool LoadIdentificationData(const std::string& text, PlatformIdentification& identification) const = 0;
};

/// The file named by the options, in their folder or else the persistent data folder.
class IdentificationService final : public IIdentificationService {
public:
    explicit IdentificationService(PlatformIdentificationOptions options) : _options(std::move(options)) {}

    void StoreIdentificationData(const PlatformIdentification& identification) override;
    std::optional<std::string> FetchIdentificationData() const override;
    bool LoadIdentificationData(const std::string& text, PlatformIdentification& identification) const override;

    std::filesystem::path FilePath() const;

private:
    PlatformIdentificationOptions _options;
};

/// The game facts that identification reports.
class IGameData {
public:
    virtual ~IGameData() = default;

    virtual const std::string& Version() const = 0;
    virtual const std::string& BundleId() const = 0;
};

/// The game's version and application identifier, read from the engine unless given.
class GameData final : public IGameData {
public:
    GameData();
    GameData(std::string version, std::string bundleId)
        : _version(std::move(version)), _bundleId(std::move(bundleId)) {}

    const std::string& Version() const override { return _version; }
    const std::string& BundleId() const override { return _bundleId; }

private:
    std::string _version;
    std::string _bundleId;
};

/// Who and where the game is, as the platform's services read it.
class IPlatformIdentification {
public:
    virtual ~IPlatformIdentification() = default;

    virtual IPlatformPlayer& Player() const = 0;
    virtual Subscription SubscribePlayerUpdated(std::function<void(const PlatformPlayer&)> handler) = 0;
    virtual void UnsubscribePlayerUpdated(Subscription subscription) = 0;
    virtual std::string DeviceId() const = 0;
    virtual std::string AdId() const = 0;
    virtual const std::string& BundleId() const = 0;
    virtual const std::string& GameTokenId() const = 0;
    virtual std::string TenantId() const = 0;
    virtual InstallInfo CurrentInstall() const = 0;
    virtual InstallInfo FirstInstall() const = 0;
    virtual bool IsReinstall() const = 0;
    virtual bool IsFirstSession() const = 0;
    virtual std::int64_t SessionCount() const = 0;
    virtual DateTime CurrentSessionStartDate() const = 0;
    virtual DateTime PreviousSessionStartDate() const = 0;
};

/// What the account manager and telemetry also ask of identification.
class IPlatformIdentificationInternal : public IPlatformIdentification {
public:
    /// The player takes the account's data and `PlayerUpdated` is raised; nothing is saved.
    virtual void UpdatePlayer(const IPlayerAccount& account) = 0;
    virtual TimeSpan SessionDuration() const = 0;
};

/// Who and where the game is: token and tenant ids, device id, installs and sessions, kept in one small file.
class PlatformIdentification final : public IPlatformIdentificationInternal {
public:
    static constexpr std::string_view PlatformVersion = "1.13.0";
    static std::string GetPlatformVersion() { return std::string(PlatformVersion); }

    /// Reads or makes the file, counts this session and writes the file back. A damaged file counts as missing. The
    /// player is taken by reference, so there is no missing player to refuse.
    PlatformIdentification(std::string gameTokenId, PlatformEnvironment environment, PlatformPlayer& player,
                           PlatformIdentificationOptions options,
                           std::unique_ptr<IIdentificationBinding> binding = DesktopIdentificationBinding(),
                           std::shared_ptr<const IGameData> game = {},
                           std::shared_ptr<const IDateGenerator> dateGenerator = {},
                           std::shared_ptr<const IIdGenerator> idGenerator = {},
                           std::unique_ptr<IIdentificationService> identificationService = {});

    PlatformPlayer& Player() const override { return _player; }
    /// Subscribed and raised on the main thread only, where the platform is built and its account answers arrive;
    /// the signal is not safe to subscribe to from another thread.
    Signal<const PlatformPlayer&> PlayerUpdated;
    Subscription SubscribePlayerUpdated(std::function<void(const PlatformPlayer&)> handler) override {
        return PlayerUpdated.Subscribe(std::move(handler));
    }
    void UnsubscribePlayerUpdated(Subscription subscription) override { PlayerUpdated.Unsubscribe(subscription); }

    std::string DeviceId() const override { return _firstInstall.gameInstallId; }
    std::string AdId() const override { return _binding->AdId(); }
    const std::string& BundleId() const override { return _game->BundleId(); }
    const std::string& GameTokenId() const override { return _gameTokenId; }
    std::string TenantId() const override { return _gameTokenId + ":" + ToLowercaseString(_environment); }
    InstallInfo CurrentInstall() const override { return _currentInstall; }
    InstallInfo FirstInstall() const override { return _firstInstall; }
    bool IsReinstall() const override { return _currentInstall.gameInstallId != _firstInstall.gameInstallId; }
    bool IsFirstSession() const override { return _sessionCount == 1; }
    std::int64_t SessionCount() const override { return _sessionCount; }
    DateTime CurrentSessionStartDate() const override {
        return DateTime::FromUnixSeconds(_currentSessionStartTimestamp);
    }
    /// The start of the session before this one, as the file held it at start.
    DateTime PreviousSessionStartDate() const override {
        return DateTime::FromUnixSeconds(_previousSessionStartTimestamp);
    }
    TimeSpan SessionDuration() const override;

    /// The player takes the account's data and `PlayerUpdated` is raised; nothing is saved. The player record has one
    /// kind only, so no cast to the private kind can fail here.
    void UpdatePlayer(const IPlayerAccount& account) override;
    /// Counts a new session and a changed install in memory; the file is not written.
    void UpdateIdentificationData();

    /// Where the identification file is: the platform's storage folder, where the tests find the other platform files.
    std::filesystem::path FilePath() const;
    std::string ToString() const;

private:
    friend class IdentificationService;

    void LoadIdentificationData();
    void GenerateInitialIdentificationData();
    void MigrateIfNeeded(const std::string& previousVersion);
    void UpdateInstallVersion();
    void UpdateSession();
    void SaveIdentificationData();
    InstallInfo NewInstall(std::string id, std::int64_t timestamp) const;

    PlatformPlayer& _player;
    std::string _gameTokenId;
    PlatformEnvironment _environment;
    PlatformIdentificationOptions _options;
    std::unique_ptr<IIdentificationService> _identificationService;
    std::unique_ptr<IIdentificationBinding> _binding;
    std::shared_ptr<const IDateGenerator> _dateGenerator;
    std::shared_ptr<const IIdGenerator> _idGenerator;
    std::shared_ptr<const IGameData> _game;

    std::string _deviceId;
    InstallInfo _currentInstall;
    InstallInfo _firstInstall;
    std::int64_t _sessionCount = 0;
    std::int64_t _lastSessionStartTimestamp = 0;
    // The start of the session before this one. The file's stamp is rewritten with each session's start, so it tells
    // the next start when the last session began; kept only as first written it would give the first session's start
    // for ever.
    std::int64_t _previousSessionStartTimestamp = 0;
    std::int64_t _currentSessionStartTimestamp = 0;
};

}  // namespace karvex::platform
