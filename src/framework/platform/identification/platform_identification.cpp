/*
 * Keeps a lasting record of the device, its first and current install and its sessions in one JSON
 * file. Constructing a PlatformIdentification drives the whole path: the service reads the text
 * and fills the object's private fields, or first values are generated, then the install and
 * session are brought up to date and the result is written back. The binding answers what the
 * operating system knows, while the game data, clock and id generator supply the rest. Both
 * installs point at the one player record that the object refers to, so that record must outlive
 * it.
 */
#include "framework/platform/identification/platform_identification.h"

#include "base/fields.h"
#include "base/files.h"
#include "base/format.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "framework/core/app/build_info.h"
#include "framework/platform/core/platform_player.h"

namespace karvex::platform {
namespace {

// Its empty device ids and dates send GenerateInitialIdentificationData down the branch that
// generates an id, and leave MigrateIfNeeded no legacy value to take over.
class DesktopBinding final : public IIdentificationBinding {
public:
    DesktopBinding() {
        const std::string number = core::BuildInfo::BuildNumber();
        // Trimming serves only the test: a number of blanks alone gives the fallback text, while
        // any other is kept exactly as read, its surrounding blanks included.
        _buildNumber = Trim(number).empty() ? "build-number-not-available" : number;
    }

    std::string BuildNumber() const override { return _buildNumber; }
    std::string AdId() const override { return "00000000-0000-0000-0000-000000000000"; }
    std::optional<std::string> DeviceId() const override { return {}; }
    std::optional<DateTime> FirstInstallDate() const override { return {}; }
    std::optional<std::string> LegacyDeviceId() const override { return {}; }
    std::optional<DateTime> LegacyFirstInstallDate() const override { return {}; }
    // Nothing to keep here: SaveIdentificationData has the service write the file before it makes
    // this call.
    void StoreIdentificationData(const std::string&, const std::string&) override {}

private:
    std::string _buildNumber;
};

/// The player's identifiers as the file shows them; the token never goes there.
JsonValue PlayerEntry(const PlatformPlayer& player) {
    return JsonValue::Object({{"name", player.Name()},
                              {"privateId", player.PrivatePlayerId()},
                              {"publicId", player.PublicPlayerId()},
                              {"accountId", player.AccountId()},
                              {"banReason", player.BanReason()}});
}

/// What the file holds, read member by member so that one mistyped member costs only itself.
struct StoredIdentification {
    // Optional, so that a missing value can be told from a stored zero or empty text. Only the two
    // installs are required; without a session count, for instance, the count stays 0 and this
    // start becomes session 1.
    std::optional<std::string> deviceId;
    std::optional<InstallInfo> currentInstall;
    std::optional<InstallInfo> firstInstall;
    std::optional<std::int64_t> sessionCount;
    std::optional<std::int64_t> lastSessionStartTimestamp;

    // These keys must stay the same as those StoreIdentificationData writes, or a stored value is
    // no longer found at the next start.
    void Describe(Fields& fields) {
        fields("deviceId", deviceId);
        fields("currentInstall", currentInstall);
        fields("firstInstall", firstInstall);
        fields("sessionCount", sessionCount);
        fields("lastSessionStartTimestamp", lastSessionStartTimestamp);
    }
};

}  // namespace

// The names are keys in files that players already have; a renamed one would lose its stored
// value. The player is left out because it is a pointer, which LoadIdentificationData sets again
// after reading.
void InstallInfo::Describe(Fields& fields) {
    fields("platformVersion", platformVersion);
    fields("gameVersion", gameVersion);
    fields("gameBuildNumber", gameBuildNumber);
    fields("gameInstallId", gameInstallId);
    fields("gameInstallTimestamp", gameInstallTimestamp);
}

std::unique_ptr<IIdentificationBinding> DesktopIdentificationBinding() {
    return std::make_unique<DesktopBinding>();
}

// The application identifier is the one that the build writes into its facts, which the remote configuration reports
// as well; without the facts it is empty, as their other texts are.
GameData::GameData()
    : GameData(core::BuildInfo::AppVersion(),
               core::BuildInfo::Data().value_or(core::BuildInfoData()).iPhoneBundleIdentifier) {}

// The default service is built from the member _options, not from the parameter, which has been
// moved from by then; so _options must stay declared before _identificationService. A null
// binding, like any other null collaborator, gets its default.
PlatformIdentification::PlatformIdentification(std::string gameTokenId, PlatformEnvironment environment,
                                               PlatformPlayer& player, PlatformIdentificationOptions options,
                                               std::unique_ptr<IIdentificationBinding> binding,
                                               std::shared_ptr<const IGameData> game,
                                               std::shared_ptr<const IDateGenerator> dateGenerator,
                                               std::shared_ptr<const IIdGenerator> idGenerator,
                                               std::unique_ptr<IIdentificationService> identificationService)
    : _player(player),
      _gameTokenId(std::move(gameTokenId)),
      _environment(environment),
      _options(std::move(options)),
      _identificationService(identificationService ? std::move(identificationService)
                                                   : std::make_unique<IdentificationService>(_options)),
      _binding(binding ? std::move(binding) : DesktopIdentificationBinding()),
      _dateGenerator(dateGenerator ? std::move(dateGenerator) : std::make_shared<DateGenerator>()),
      _idGenerator(idGenerator ? std::move(idGenerator) : std::make_shared<GuidGenerator>()),
      _game(game ? std::move(game) : std::make_shared<GameData>()) {
    // The order matters: the updates compare and count against what was loaded, and the save must
    // come last to store their results. On a fresh start the count goes from 0 to 1, which is what
    // IsFirstSession looks for.
    LoadIdentificationData();
    UpdateInstallVersion();
    UpdateSession();
    SaveIdentificationData();
}

std::filesystem::path IdentificationService::FilePath() const {
    // Folder and name fall back separately: a StoragePath of "saves" with no file name gives
    // "saves/PLATFORM_IDENTIFICATION_STORAGE.json".
    const std::filesystem::path folder =
        _options.StoragePath.empty() ? DataFolder::Path() : std::filesystem::path(_options.StoragePath);
    return folder / (_options.PlatformIdentificationFileName.empty() ? "PLATFORM_IDENTIFICATION_STORAGE.json"
                                                                     : _options.PlatformIdentificationFileName);
}

std::optional<std::string> IdentificationService::FetchIdentificationData() const {
    return TryReadFile(FilePath());
}

bool IdentificationService::LoadIdentificationData(const std::string& text,
                                                   PlatformIdentification& identification) const {
    const std::optional<StoredIdentification> stored = TryFromJsonText<StoredIdentification>(text);
    // This test must stay ahead of the first assignment, so that a refused text leaves the
    // identification untouched for the caller to fill afresh.
    if (!stored || !stored->currentInstall || !stored->firstInstall) return false;
    if (stored->deviceId) identification._deviceId = *stored->deviceId;
    // The player entries of the file are kept only as read: the installs belong to the player the platform gave.
    identification._currentInstall = *stored->currentInstall;
    identification._currentInstall.player = &identification._player;
    identification._firstInstall = *stored->firstInstall;
    identification._firstInstall.player = &identification._player;
    if (stored->sessionCount) identification._sessionCount = *stored->sessionCount;
    if (stored->lastSessionStartTimestamp)
        identification._lastSessionStartTimestamp = *stored->lastSessionStartTimestamp;
    return true;
}

void IdentificationService::StoreIdentificationData(const PlatformIdentification& identification) {
    // Each install names the player it belongs to; nothing reads that back.
    const PlatformPlayer& player = identification.Player();
    // Puts the player's entry first and then adds the install's own values beside it, so both
    // installs carry the same player.
    const auto install = [&player](const InstallInfo& info) {
        JsonValue written = JsonValue::Object({{"player", PlayerEntry(player)}});
        for (const auto& [key, value] : ToJson(info).Members()) written.Set(key, value);
        return written;
    };
    const JsonValue file =
        JsonValue::Object({{"player", PlayerEntry(player)},
                           {"deviceId", identification._deviceId},
                           {"currentInstall", install(identification._currentInstall)},
                           {"firstInstall", install(identification._firstInstall)},
                           {"sessionCount", identification._sessionCount},
                           {"lastSessionStartTimestamp", identification._lastSessionStartTimestamp}});
    const std::string text = file.Dump();
    // The folder may not exist on a first start, and it must be there before the file is written
    // into it.
    std::filesystem::create_directories(FilePath().parent_path());
    WriteFileAtomically(FilePath(), text);
    Log::Debug("Saving json:\n" + text);
}

std::filesystem::path PlatformIdentification::FilePath() const {
    // Works the path out from the options through a temporary service, so a service given to the
    // constructor is not asked.
    return IdentificationService(_options).FilePath();
}

// Takes the versions and build number as they are now; only the id and time come from the caller.
// The install keeps the player's address, not a copy.
InstallInfo PlatformIdentification::NewInstall(std::string id, std::int64_t timestamp) const {
    return {&_player, std::string(PlatformVersion), _game->Version(), _binding->BuildNumber(), std::move(id),
            timestamp};
}

void PlatformIdentification::LoadIdentificationData() {
    const std::optional<std::string> text = _identificationService->FetchIdentificationData();
    // A torn or damaged file, or one without its installs, is as good as none: starting afresh beats never starting.
    if (!text || !_identificationService->LoadIdentificationData(*text, *this)) {
        // A missing file is normal on a first start and passes silently; only a text that was
        // refused is worth a warning.
        if (text) Log::Warning("The platform identification file is damaged; it is made anew.");
        GenerateInitialIdentificationData();
        return;
    }
    // Must be copied before UpdateSession overwrites the stored stamp with this session's start.
    _previousSessionStartTimestamp = _lastSessionStartTimestamp;
    PlayerUpdated(_player);
    MigrateIfNeeded(_currentInstall.platformVersion);
}

void PlatformIdentification::GenerateInitialIdentificationData() {
    // Read once, so that the session stamps and any install dated by it agree to the second.
    const std::int64_t now = _dateGenerator->NowUnixTimeInSeconds();
    _lastSessionStartTimestamp = now;
    _previousSessionStartTimestamp = now;
    _currentSessionStartTimestamp = now;
    _sessionCount = 0;
    std::optional<std::string> id = _binding->DeviceId();
    if (!id) id = _binding->LegacyDeviceId();
    // An id known to the system means the game was here before: the first install takes that id
    // and, if known, its date, and the current one gets a new id, so IsReinstall is true. Without
    // one, both installs are the same and it is false.
    if (id) {
        std::optional<DateTime> installed = _binding->FirstInstallDate();
        if (!installed) installed = _binding->LegacyFirstInstallDate();
        _firstInstall = NewInstall(*id, installed ? installed->ToUnixSeconds() : now);
        _currentInstall = NewInstall(_idGenerator->GenerateId(), now);
    } else {
        _firstInstall = NewInstall(_idGenerator->GenerateId(), now);
        _currentInstall = _firstInstall;
    }
}

// Must run before UpdateInstallVersion, which may replace the stored platform version that is
// passed in here.
void PlatformIdentification::MigrateIfNeeded(const std::string& previousVersion) {
    if (previousVersion == PlatformVersion || previousVersion.compare("1.5.0") >= 0) return;
    if (auto legacy = _binding->LegacyDeviceId()) _deviceId = *legacy;
    if (auto date = _binding->LegacyFirstInstallDate()) _firstInstall.gameInstallTimestamp = date->ToUnixSeconds();
    // Without a legacy id there is nothing to take over, and the first install's id is the device id.
    if (!_deviceId.empty()) _firstInstall.gameInstallId = _deviceId;
}

void PlatformIdentification::UpdateInstallVersion() {
    // A changed build number alone does not start a new install. When either version differs, the
    // current install gets a new id and date, while the first install, and with it DeviceId, stays
    // as it was.
    if (_currentInstall.gameVersion == _game->Version() && _currentInstall.platformVersion == PlatformVersion) return;
    const IPlatformPlayer* player = _currentInstall.player;
    _currentInstall = NewInstall(_idGenerator->GenerateId(), _dateGenerator->NowUnixTimeInSeconds());
    _currentInstall.player = player;
}

// Example: the file holds a start of 1000 and the game starts at 5000. The current stamp is still
// 0, so previous stays 1000 and current becomes 5000. Called again at 9000, it moves 5000 to
// previous and 9000 to current.
void PlatformIdentification::UpdateSession() {
    ++_sessionCount;
    // A session counted again in the same process follows the one that started here.
    if (_currentSessionStartTimestamp != 0) _previousSessionStartTimestamp = _currentSessionStartTimestamp;
    _currentSessionStartTimestamp = _dateGenerator->NowUnixTimeInSeconds();
    // Each session's start is stored, so the next start can tell when the one before it began.
    _lastSessionStartTimestamp = _currentSessionStartTimestamp;
}

void PlatformIdentification::SaveIdentificationData() {
    _identificationService->StoreIdentificationData(*this);
    // The binding gets the first install's id, which is what DeviceId returns, not the _deviceId
    // field, and the date cut to its day.
    _binding->StoreIdentificationData(DeviceId(), _firstInstall.GameInstallDate().ToString("yyyy-MM-dd"));
}

TimeSpan PlatformIdentification::SessionDuration() const {
    return DateTime::FromUnixSeconds(_dateGenerator->NowUnixTimeInSeconds()) - CurrentSessionStartDate();
}

void PlatformIdentification::UpdatePlayer(const IPlayerAccount& account) {
    // The record changes before the signal is raised, so subscribers see the new data. The
    // installs point at the same record and need no update.
    _player.UpdatePlayer(account);
    PlayerUpdated(_player);
}

std::string PlayerText(const PlatformPlayer& player) {
    return Format("PlatformPlayer: Name={0}, PrivatePlayerId={1}, AccountId={2}, BanReason={3}", player.Name(),
                  player.PrivatePlayerId(), player.AccountId(), player.BanReason());
}

// Covers the same six values as the equality operator, so equal installs hash alike. With no
// player the first step gives 29 × 31 + 0 = 899; later steps may wrap around, which is well
// defined for size_t. The player counts by address, so the result must not be stored or compared
// between runs.
std::size_t InstallInfo::Hash() const {
    std::size_t hash = 29;
    hash = hash * 31 + (player ? std::hash<const IPlatformPlayer*>{}(player) : 0);
    for (const std::string* text : {&platformVersion, &gameVersion, &gameBuildNumber, &gameInstallId})
        hash = hash * 31 + std::hash<std::string>{}(*text);
    return hash * 31 + std::hash<std::int64_t>{}(gameInstallTimestamp);
}

std::string InstallInfo::ToString() const {
    // The cast gives null both for a missing player and for one of another kind; either way the
    // player's text is left empty.
    const auto* known = dynamic_cast<const PlatformPlayer*>(player);
    return Format("InstallInfo: Player={{ {0} }}, PlatformVersion={1}, ", known ? PlayerText(*known) : "",
                  platformVersion) +
           "GameVersion=" + gameVersion + ", GameBuildNumber=" + gameBuildNumber + ", " +
           Format("GameInstallId={0}, GameInstallDate={1}", gameInstallId, GameInstallDate());
}

std::string PlatformIdentification::ToString() const {
    return Format("PlatformIdentification: Player={{ {0} }}, ", PlayerText(_player)) + "DeviceId=" + DeviceId() +
           ", AdId=" + AdId() + ", BundleId=" + BundleId() + ", " +
           Format("CurrentInstall={{ {0} }}, FirstInstall={{ {1} }}, IsReinstall={2}, ", _currentInstall.ToString(),
                  _firstInstall.ToString(), IsReinstall()) +
           Format("IsFirstSession={0}, SessionCount={1}, ", IsFirstSession(), _sessionCount) +
           Format("CurrentSessionStartDate={0}, PreviousSessionStartDate={1}", CurrentSessionStartDate(),
                  PreviousSessionStartDate());
}

// Repeats the constructor's two middle steps without its save, so the file keeps what construction
// wrote.
void PlatformIdentification::UpdateIdentificationData() {
    UpdateInstallVersion();
    UpdateSession();
}

}  // namespace karvex::platform
