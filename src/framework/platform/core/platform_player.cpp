#include "framework/platform/core/platform_player.h"

#include <regex>

#include "base/fields.h"
#include "base/files.h"
#include "base/guid.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/platform/account/player_account.h"
#include "framework/platform/core/secret_box.h"

namespace karvex::platform {

std::string GuidGenerator::GenerateId() const {
    return ToLower(Guid::New().ToString());
}

DateTime DateGenerator::Now() const {
    return core::DeviceUtcNow();
}

std::int64_t DateGenerator::NowUnixTimeInSeconds() const {
    return Now().ToUnixSeconds();
}

bool UUIDValidator::IsValidUUID(const std::optional<std::string>& text) {
    static const std::regex pattern("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$");
    return text && std::regex_match(*text, pattern);
}

std::string ToISO8601String(const DateTime& date) {
    return date.ToUniversalTime().ToString(PlatformConstants::ISODateFormat);
}

bool FileSaver::Exists() const {
    return !_fileName.empty() && FileExists(FullPath());
}

std::string FileSaver::Read() const {
    return ReadFile(FullPath());
}

void FileSaver::Write(const std::string& content) const {
    std::filesystem::create_directories(_filePath);
    // Through a temporary file that then replaces the old one, so that a write cut short leaves the last good file
    // rather than a torn one, which would lose the player's id at the next start.
    WriteFileAtomically(FullPath(), content);
}

bool PlayerPrefsProvider::HasKey(std::string_view key) const {
    return Preferences::HasKey(key);
}

std::string PlayerPrefsProvider::GetString(std::string_view key) const {
    return Preferences::GetString(key);
}

std::string PlayerDeviceBinding::PlayerName() const {
    return Device::Name();
}

std::unique_ptr<IPlayerNativeBinding> PlatformPlayer::GetNativeBinding() {
    return std::make_unique<PlayerDeviceBinding>();
}

void PlatformPlayer::Saved::Describe(Fields& fields) {
    fields("name", name);
    fields("privateId", privateId);
    fields("publicId", publicId);
    fields("authenticationToken", authenticationToken);
    fields("bannedUntil", bannedUntil);
    fields("banReason", banReason);
    fields("accountId", accountId);
}

PlatformPlayer::PlatformPlayer(std::optional<std::string> accountId, std::filesystem::path persistentStoragePath,
                               bool shouldCheckForCachedInformation, std::filesystem::path accountPersistence,
                               std::unique_ptr<IFileSaver> fileSaver, std::shared_ptr<const IIdGenerator> idGenerator,
                               std::shared_ptr<const IPlayerPrefsProvider> playerPrefsProvider)
    : _nativeBinding(GetNativeBinding()),
      _storagePath(persistentStoragePath.empty() ? DataFolder::Path() : std::move(persistentStoragePath)),
      _fileSaver(fileSaver ? std::move(fileSaver)
                           : std::make_unique<FileSaver>(std::string(PlayerSaveFilename), _storagePath)) {
    if (shouldCheckForCachedInformation && _fileSaver->Exists() && Load()) {
        if (!Trim(_saved.publicId).empty() && _saved.publicId != _saved.accountId) {
            _saved.accountId = _saved.publicId;
            if (!accountPersistence.empty()) DeleteFile(accountPersistence);
            Save();
        }
        if (UUIDValidator::IsValidUUID(_saved.accountId)) return;
        Log::Info("Cached account ID is not UUID-compliant, ignoring cache");
    }
    if (!idGenerator) idGenerator = std::make_shared<GuidGenerator>();
    if (!playerPrefsProvider) playerPrefsProvider = std::make_shared<PlayerPrefsProvider>();
    _saved.name = _nativeBinding->PlayerName();
    _saved.privateId = idGenerator->GenerateId();
    const std::string id = accountId ? *accountId : GeneratePublicPlayerId(*idGenerator, *playerPrefsProvider);
    _saved.publicId = id;
    _saved.accountId = id;
    Save();
}

std::string PlatformPlayer::GeneratePublicPlayerId(const IIdGenerator& idGenerator,
                                                   const IPlayerPrefsProvider& playerPrefs) {
    for (const std::string_view key : {LegacyCorePlayerIdKey, LegacyPlayerProfilePlayerIdKey}) {
        if (!playerPrefs.HasKey(key)) continue;
        std::string value = playerPrefs.GetString(key);
        return Trim(value).empty() ? idGenerator.GenerateId() : value;
    }
    return idGenerator.GenerateId();
}

void PlatformPlayer::SetBannedUntil(DateTime date) {
    _saved.bannedUntil = date;
    Save();
}

void PlatformPlayer::SetBanReason(std::string reason) {
    _saved.banReason = std::move(reason);
    Save();
}

void PlatformPlayer::UpdatePlayer(const IPlayerAccount& account) {
    _saved.accountId = account.Id();
    _saved.publicId = account.Id();
    _saved.bannedUntil = account.BannedUntil();
    _saved.banReason = account.BanReason();
    _token = account.SecurityToken();
    Save();
}

void PlatformPlayer::Save() {
    Saved written = _saved;
    written.authenticationToken = SecretBox().Seal(_token);
    _fileSaver->Write(ToJsonText(written));
}

bool PlatformPlayer::Load() {
    const std::string text = _fileSaver->Read();
    auto loaded = TryFromJsonText<Saved>(text);
    if (!loaded) {
        Log::Warning("The platform's player file is damaged; it is made anew.");
        return false;
    }
    _token = SecretBox().Open(loaded->authenticationToken).value_or("");
    _saved = std::move(*loaded);
    _saved.authenticationToken.clear();
    return true;
}

}  // namespace karvex::platform
