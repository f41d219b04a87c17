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
#include "framework/platform/account/player_account.h"
#include "framework/platform/core/secret_box.h"

namespace karvex::platform {

std::string GenerateGuid() {
    return ToLower(Guid::New().ToString());
}

bool IsValidUUID(const std::optional<std::string>& text) {
    static const std::regex pattern("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$");
    return text && std::regex_match(*text, pattern);
}

std::string ToISO8601String(const DateTime& date) {
    return date.ToUniversalTime().ToString(ISODateFormat);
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
                               IdGenerator idGenerator)
    : _storagePath(persistentStoragePath.empty() ? DataFolder::Path() : std::move(persistentStoragePath)) {
    if (shouldCheckForCachedInformation && Load()) {
        if (!Trim(_saved.publicId).empty() && _saved.publicId != _saved.accountId) {
            _saved.accountId = _saved.publicId;
            if (!accountPersistence.empty()) DeleteFile(accountPersistence);
            Save();
        }
        if (IsValidUUID(_saved.accountId)) return;
        Log::Info("Cached account ID is not UUID-compliant, ignoring cache");
    }
    if (!idGenerator) idGenerator = GenerateGuid;
    _saved.name = Device::Name();
    _saved.privateId = idGenerator();
    const std::string id = accountId ? *accountId : GeneratePublicPlayerId(idGenerator);
    _saved.publicId = id;
    _saved.accountId = id;
    Save();
}

std::string PlatformPlayer::GeneratePublicPlayerId(const IdGenerator& idGenerator) {
    for (const std::string_view key : {LegacyCorePlayerIdKey, LegacyPlayerProfilePlayerIdKey}) {
        if (!Preferences::HasKey(key)) continue;
        std::string value = Preferences::GetString(key);
        return Trim(value).empty() ? idGenerator() : value;
    }
    return idGenerator();
}

void PlatformPlayer::SetBannedUntil(DateTime date) {
    _saved.bannedUntil = date;
    Save();
}

void PlatformPlayer::SetBanReason(std::string reason) {
    _saved.banReason = std::move(reason);
    Save();
}

void PlatformPlayer::UpdatePlayer(const PlayerAccount& account) {
    _saved.accountId = account.Id;
    _saved.publicId = account.Id;
    _saved.bannedUntil = account.BannedUntil;
    _saved.banReason = account.BanReason;
    _token = account.SecurityToken;
    Save();
}

void PlatformPlayer::Save() {
    Saved written = _saved;
    written.authenticationToken = SecretBox().Seal(_token);
    std::filesystem::create_directories(_storagePath);
    WriteFileAtomically(FullPath(), ToJsonText(written));
}

bool PlatformPlayer::Load() {
    const auto text = TryReadFile(FullPath());
    if (!text) return false;
    auto loaded = TryFromJsonText<Saved>(*text);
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
