#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"

namespace karvex {
class Fields;
}

namespace karvex::platform {

class IPlayerAccount;
class SecretBox;

// Records are read and written through their `Describe`, which names each member's key and reads it into its own
// concrete type: C++ has no reflection for a JSON library to name members by a strategy or to pick a type for a
// member declared as an interface, so neither a naming strategy nor a converter for interface-typed members has a
// place here. The engine runs no Android runtime, so there is no current activity to hold.

/// Makes ids.
class IIdGenerator {
public:
    virtual ~IIdGenerator() = default;

    virtual std::string GenerateId() const = 0;
};

/// A new random GUID as text, in lower-case 8-4-4-4-12 form.
class GuidGenerator final : public IIdGenerator {
public:
    std::string GenerateId() const override;
};

/// The current time, in UTC.
class IDateGenerator {
public:
    virtual ~IDateGenerator() = default;

    virtual DateTime Now() const = 0;
    virtual std::int64_t NowUnixTimeInSeconds() const = 0;
};

/// The device's clock.
class DateGenerator final : public IDateGenerator {
public:
    DateTime Now() const override;
    std::int64_t NowUnixTimeInSeconds() const override;
};

struct UUIDValidator {
    /// The whole text in 8-4-4-4-12 hexadecimal form, either case; an absent text is not valid.
    static bool IsValidUUID(const std::optional<std::string>& text);
};

struct PlatformConstants {
    /// The dates of the platform's wire records.
    static constexpr const char* ISODateFormat = "yyyy-MM-ddTHH:mm:ssZ";
};

/// "2024-03-05T09:07:03Z", in UTC.
std::string ToISO8601String(const DateTime& date);

/// One text file of the platform's.
class IFileSaver {
public:
    virtual ~IFileSaver() = default;

    /// False when the file has no name.
    virtual bool Exists() const = 0;
    /// The whole text; a missing or unreadable file throws.
    virtual std::string Read() const = 0;
    /// Makes the folder when it is missing and replaces the file's text; a failure throws.
    virtual void Write(const std::string& content) const = 0;
};

/// The file `fileName` in the folder `filePath`.
class FileSaver final : public IFileSaver {
public:
    FileSaver(std::string fileName, std::filesystem::path filePath)
        : _fileName(std::move(fileName)), _filePath(std::move(filePath)) {}

    bool Exists() const override;
    std::string Read() const override;
    void Write(const std::string& content) const override;
    std::filesystem::path FullPath() const { return _filePath / _fileName; }

private:
    std::string _fileName;
    std::filesystem::path _filePath;
};

/// The engine's preferences, where older versions kept the player's id.
class IPlayerPrefsProvider {
public:
    virtual ~IPlayerPrefsProvider() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
};

class PlayerPrefsProvider final : public IPlayerPrefsProvider {
public:
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
};

/// What the device knows of its player.
class IPlayerNativeBinding {
public:
    virtual ~IPlayerNativeBinding() = default;

    virtual std::string PlayerName() const = 0;
};

/// The device's name, as the engine's device layer gives it. The engine answers a name in every build, the desktop
/// one included, so no binding with a fixed name stands in where there is no device.
class PlayerDeviceBinding final : public IPlayerNativeBinding {
public:
    std::string PlayerName() const override;
};

/// The platform's player as its services read it. The public id and the account id are both the account's id.
class IPlatformPlayer {
public:
    virtual ~IPlatformPlayer() = default;

    virtual const std::string& Name() const = 0;
    virtual const std::string& PrivatePlayerId() const = 0;
    virtual const std::string& PublicPlayerId() const = 0;
    virtual const std::string& AccountId() const = 0;
    virtual const std::string& AuthenticationToken() const = 0;
    virtual const DateTime& BannedUntil() const = 0;
    virtual const std::string& BanReason() const = 0;
};

/// The platform's player, kept in "player_data.json". The account's token is stored sealed.
class PlatformPlayer final : public IPlatformPlayer {
public:
    static constexpr std::string_view PlayerSaveFilename = "player_data.json";
    static constexpr std::string_view LegacyCorePlayerIdKey = "Vorn.Core.PlayerProfile.PlayerId";
    static constexpr std::string_view LegacyPlayerProfilePlayerIdKey = "Orlenta.PlayerProfile.PlayerId";

    /// The account's file, `accountPersistence`, is deleted when a cached record says that the account changed. An
    /// empty storage path is the persistent data folder. The file writer, id generator and preference reader that
    /// are not given are the usual ones.
    PlatformPlayer(std::optional<std::string> accountId, std::filesystem::path persistentStoragePath,
                   bool shouldCheckForCachedInformation, std::filesystem::path accountPersistence,
                   std::unique_ptr<IFileSaver> fileSaver = {}, std::shared_ptr<const IIdGenerator> idGenerator = {},
                   std::shared_ptr<const IPlayerPrefsProvider> playerPrefsProvider = {});

    const std::string& Name() const override { return _saved.name; }
    const std::string& PrivatePlayerId() const override { return _saved.privateId; }
    const std::string& PublicPlayerId() const override { return _saved.accountId; }
    const std::string& AccountId() const override { return _saved.accountId; }
    const std::string& AuthenticationToken() const override { return _token; }
    const DateTime& BannedUntil() const override { return _saved.bannedUntil; }
    const std::string& BanReason() const override { return _saved.banReason; }

    void SetAuthenticationToken(std::string token) { _token = std::move(token); }
    void SetBannedUntil(DateTime date);
    void SetBanReason(std::string reason);
    void UpdatePlayer(const IPlayerAccount& account);

    void Save();
    /// A missing or unreadable file throws, as the file writer's `Read` does. A file that reads but is damaged answers
    /// false, with the record unchanged, rather than throwing: a torn write must not stop the platform from starting,
    /// and the record is then built anew.
    bool Load();

    /// From the legacy preference keys, else a new id.
    static std::string GeneratePublicPlayerId(const IIdGenerator& idGenerator, const IPlayerPrefsProvider& playerPrefs);
    static std::unique_ptr<IPlayerNativeBinding> GetNativeBinding();

    std::filesystem::path FullPath() const { return _storagePath / PlayerSaveFilename; }

    struct Saved {
        std::string name;
        std::string privateId;
        std::string publicId;
        std::string authenticationToken;
        DateTime bannedUntil;
        std::string banReason;
        std::string accountId;

        void Describe(Fields& fields);
    };

private:
    std::unique_ptr<IPlayerNativeBinding> _nativeBinding;
    std::filesystem::path _storagePath;
    std::unique_ptr<IFileSaver> _fileSaver;
    Saved _saved;
    std::string _token;
};

}  // namespace karvex::platform
