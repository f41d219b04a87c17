#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/date_time.h"

namespace karvex {
class Fields;
}

namespace karvex::platform {

struct PlayerAccount;
class SecretBox;

// The shared helpers of the platform's services. A service that needs the time takes a function of the current Unix
// seconds (the identification service) or reads `DateTime` itself, so there is no date-generator object. There is no
// Android activity to hold, records are read into their own concrete types through their `Describe`, so no converter
// for interface-typed members is needed, and no record of ours is written with upper-case names, so no such naming
// strategy exists.

/// Makes ids: a random GUID in lower-case 8-4-4-4-12 form unless a test gives its own. A function stands in for an id
/// generator object, as making an id is its one operation; `GenerateGuid` is the GUID generator's.
using IdGenerator = std::function<std::string()>;
std::string GenerateGuid();
bool IsValidUUID(const std::optional<std::string>& text);
/// The dates of the platform's wire records.
inline constexpr const char* ISODateFormat = "yyyy-MM-ddTHH:mm:ssZ";
/// "2024-03-05T09:07:03Z", in UTC.
std::string ToISO8601String(const DateTime& date);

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

/// The platform's player, kept in "player_data.json". The account's token is stored sealed. The device's name comes
/// from the engine's device layer (there is no Android library's player class to ask, nor an editor to stand in for
/// one), the file is written through the shared file helpers, older ids are read from the engine's preferences, and
/// the record is read and written through its `Describe`: no native binding, file writer, preference reader or
/// converter objects of their own stand in between, and so none is passed to the constructor.
class PlatformPlayer final : public IPlatformPlayer {
public:
    static constexpr std::string_view PlayerSaveFilename = "player_data.json";
    static constexpr std::string_view LegacyCorePlayerIdKey = "Vorn.Core.PlayerProfile.PlayerId";
    static constexpr std::string_view LegacyPlayerProfilePlayerIdKey = "Orlenta.PlayerProfile.PlayerId";

    /// The account's file, `accountPersistence`, is deleted when a cached record says that the account changed. An
    /// empty storage path is the persistent data folder.
    PlatformPlayer(std::optional<std::string> accountId, std::filesystem::path persistentStoragePath,
                   bool shouldCheckForCachedInformation, std::filesystem::path accountPersistence,
                   IdGenerator idGenerator = {});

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
    void UpdatePlayer(const PlayerAccount& account);

    /// Replaces the file whole, so that a write cut short leaves the last good one.
    void Save();
    /// False when the file is missing or damaged; the record is then unchanged. A damaged file is answered as a
    /// missing one, not as an error, so that a torn write cannot stop the platform from starting: the record is then
    /// built anew.
    bool Load();

    /// From the legacy preference keys, else a new id.
    static std::string GeneratePublicPlayerId(const IdGenerator& idGenerator);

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
    std::filesystem::path _storagePath;
    Saved _saved;
    std::string _token;
};

}  // namespace karvex::platform
