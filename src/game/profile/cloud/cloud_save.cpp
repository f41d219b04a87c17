#include "game/profile/cloud/cloud_save.h"

#include <algorithm>
#include <array>

#include "base/bytes.h"
#include "base/guard.h"
#include "base/guid.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/device/preferences.h"
#include "framework/core/app/build_info.h"
#include "framework/core/save/save_document.h"
#include "framework/platform/social/social_interactor.h"
#include "game/app/app.h"
#include "game/app/save_tag.h"
#include "game/metagame/core/environment.h"
#include "game/profile/profile.h"
#include "game/profilehub/facebook.h"

namespace karvex::profile {

namespace {

using Metadata = CloudSaveProfileMetadata;
using ResultType = CloudSaveFetchResult::CloudSaveFetchResultType;

constexpr const char* DeviceIdKey = "CloudSave_DeviceId";
constexpr const char* MadeProgressKey = "CloudSave_MadeProgress";
constexpr const char* CurrentHeadKey = "CloudSave_CurrentHead";
constexpr const char* LastProfileVersionKey = "CloudSave_LastProfileVersion";
constexpr double UploadTimeOut = 30;

int MajorOf(const std::string& version) {
    return TryParseInt(version.substr(0, version.find('.'))).value_or(0);
}

/// A document unpacks to a few hundred kilobytes; anything near this is no save of the game.
constexpr std::size_t LargestDocument = std::size_t{8} << 20;

/// Makes the cloud-save id the user id again.
void ReaffirmUserId() {
    App::SetUserId(App::UserId());
}

/// A profile id becomes the user id, which the platform reads as a GUID: 32 lower-case hexadecimal digits.
bool IsUserId(std::string_view id) {
    return id.size() == 32 && std::ranges::all_of(id, [](char digit) {
               return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f');
           });
}

/// Whether a downloaded root is a save of this game: one with a player profile that has its level.
bool IsGameSave(const core::SaveObject& root) {
    const core::SaveValue& profile = root[app::SaveTag::UserProfile];
    return profile.IsObject() && profile.AsObject()["XPLevel"].IsNumber();
}

}  // namespace

KARVEX_COMPONENT(CloudSave);

void CloudSave::Initialize() {
    if (std::exchange(_isInitialized, true)) return;
    // Both are held under the links, which are members of the component: they end when it is destroyed.
    App::Facebook().SessionStateChanged.Subscribe(&_csFacebook, &CloudSavePlatformBase::CheckHasEverConnected);
    App::SocialInteractor().OnAuthenticationChanged().Subscribe(&_csSocialPlatform, [this](bool signedIn) {
        if (signedIn) _csSocialPlatform.CheckHasEverConnected();
    });
    Setup();
}

void CloudSave::Setup() {
    if (_rest) return;
    _deviceId = Preferences::GetString(DeviceIdKey, Guid::New().ToString());
    Preferences::SetString(DeviceIdKey, _deviceId);
    RestoreLocalMetadata();
    SetMadeProgress(Preferences::GetInt(MadeProgressKey) > 0);
    _csFacebook.Setup(App::UserId());
    _csSocialPlatform.Setup(App::UserId());
    _rest.emplace(UserDataApiUrl());
}

// The chosen environment's address rather than always the production one: the games this tree builds reach the
// stand-in as the local environment (see EnvironmentChooser::CurrentEnvironment), and a shipped build chooses
// production.
std::string CloudSave::UserDataApiUrl() {
    return metagame::EnvironmentChooser::CloudSaveUrl().Value();
}

std::string CloudSave::FindProfileId() {
    return App::CloudSaveId().empty() ? App::UserId() : App::CloudSaveId();
}

void CloudSave::RestoreLocalMetadata() {
    _ownProfileId = FindProfileId();
    _profileId = _ownProfileId;
    _localMetadata = {
        .Level = App::User().XPLevel(),
        .Head = Preferences::GetString(CurrentHeadKey),
        .Version = LastProfileVersion(),
        .AppVersion = AppVersion(),
        .ProfileId = _profileId,
    };
}

void CloudSave::PersistLocalMetadata() const {
    Preferences::SetString(CurrentHeadKey, _localMetadata.Head);
    SetLastProfileVersion(_localMetadata.Version);
    // Written through at once: an installed download replaces the save file at once, and a game closed before the
    // preferences' next write would keep the cloud's save marked with the old version, and meet the same choice again.
    Preferences::Save();
}

int CloudSave::LastProfileVersion() {
    return Preferences::GetInt(LastProfileVersionKey);
}

void CloudSave::SetLastProfileVersion(int version) {
    Preferences::SetInt(LastProfileVersionKey, version);
}

std::string CloudSave::AppVersion() {
    return core::BuildInfo::AppVersion();
}

void CloudSave::ResetLocalMetadata() {
    Preferences::DeleteKey(CurrentHeadKey);
    Preferences::DeleteKey(LastProfileVersionKey);
    _localMetadata = Metadata::Fresh(_deviceId);
}

void CloudSave::SetMadeProgress(bool madeProgress) {
    _madeProgress = madeProgress;
    Preferences::SetInt(MadeProgressKey, madeProgress);
}

void CloudSave::Reset() {
    _fetchedMetadata = _localMetadata = Metadata::Fresh(_deviceId);
    SetMadeProgress(false);
    _rest.reset();
    _hasEverFetched = true;
    _csFacebook.SetIsConnected(false);
    _csSocialPlatform.SetIsConnected(false);
    PersistLocalMetadata();
    Setup();
}

void CloudSave::Fetch() {
    Setup();
    _isFetching = true;
    _rest->Get(CloudSaveRoute::Profile(_profileId) / "metadata", Guard(this, &CloudSave::OnFetched));
    SendMetadataToPlatforms();
}

void CloudSave::OnFetched(const CloudSaveAnswer& answer) {
    _hasEverFetched = true;
    _isFetching = false;
    if (answer.IsNotFound()) {
        _fetchedMetadata = Metadata::Fresh(_deviceId);
        ReaffirmUserId();
        Reset();
    } else if (answer.body.IsObject()) {
        // An answer that is no object is not read: as metadata it would be version 0 from no device, which this
        // device is never behind, and its next upload would overwrite the cloud's game unasked.
        _fetchedMetadata = Metadata::FromMap(answer.body);
    }
    Ready();
}

CloudSaveFetchResult CloudSave::FetchResult() const {
    if (!_fetchedMetadata) return {};
    const bool isAppUpToDate = IsUpdated(*_fetchedMetadata);
    if (_fetchedMetadata->Head == _deviceId || _localMetadata.Version >= _fetchedMetadata->Version) {
        return {_madeProgress ? ResultType::Ahead : ResultType::UpToDate, std::nullopt, isAppUpToDate};
    }
    return {_madeProgress ? ResultType::Conflict : ResultType::CanFastForward, _fetchedMetadata, isAppUpToDate};
}

bool CloudSave::MayUpload(bool solvingConflict) {
    if (_isFetching) return false;
    if (!_hasEverFetched) {
        Fetch();
        return false;
    }
    SetMadeProgress(true);
    if (!_fetchedMetadata) {
        Fetch();
        Log::Info("CloudSave Upload Info: playing offline");
        return false;
    }
    if (solvingConflict) return true;
    // Only the player's choice may touch a profile that a lookup found.
    if (_profileId != _ownProfileId) return false;
    const ResultType type = FetchResult().type;
    if (type != ResultType::Ahead) {
        Log::Info("CloudSave Upload Error: player not ahead. Fetch result type is {}", EnumName(type));
    }
    return type == ResultType::Ahead;
}

void CloudSave::Upload(const core::SaveObject& root, int playerLevel, bool solvingConflict) {
    if (!MayUpload(solvingConflict)) return;
    if (solvingConflict) ReaffirmUserId();
    _otherMetadata.reset();

    // A version at the top of the range wraps round, as the service's 32-bit counter does, rather than overflow.
    const int version = WrappingAdd(_fetchedMetadata->Version, 1);
    const JsonValue metadata = JsonValue::Object({
        {"level", playerLevel},
        {"head", _deviceId},
        {"app_version", AppVersion()},
        {"version", version},
    });
    const JsonValue body =
        JsonValue::Object({{"metadata", metadata}, {"data", ToCompressedBase64String(root)}, {"encoding", "gzip"}});
    // The local metadata advances only once the service has taken the version, not before the request: a device
    // whose upload failed would otherwise hold a version it never wrote, read itself level with another device's
    // later upload of that version, and overwrite that game without a conflict. The next upload still sends the
    // same version, since this device stays level with the fetched copy.
    const auto onAnswer = [this, version, playerLevel](const CloudSaveAnswer& answer) {
        if (answer.IsSuccess()) {
            OnUploaded(version, playerLevel);
        } else {
            Log::Info("CloudSave Upload Error: {} | Response: {}", answer.error, answer.text);
        }
    };
    _rest->Put(CloudSaveRoute::Profile(_profileId), body, Guard(this, onAnswer), UploadTimeOut);
}

void CloudSave::OnUploaded(int version, int playerLevel) {
    const auto advance = [&](Metadata& metadata) {
        metadata.Head = _deviceId;
        metadata.Version = version;
        metadata.Level = playerLevel;
    };
    advance(_localMetadata);
    // A lookup may have bound another profile while the upload was on its way.
    if (_profileId == _ownProfileId) advance(*_fetchedMetadata);
    SetMadeProgress(false);
    PersistLocalMetadata();
    SendMetadataToPlatforms();
    Log::Info("CloudSave Upload Successful");
}

void CloudSave::UploadLocalData(const core::SaveObject& root, int playerLevel, bool solvingConflict) {
    RestoreLocalMetadata();
    // With no copy ever fetched there is no cloud version to go past, and the local one stands.
    if (_fetchedMetadata) _localMetadata.Version = std::max(_localMetadata.Version, _fetchedMetadata->Version);
    // A copy, which stays equal to the local metadata until the next fetch: the upload's answer advances both.
    _fetchedMetadata = _localMetadata;
    Upload(root, playerLevel, solvingConflict);
}

void CloudSave::Download(DownloadResult result, CloudSaveRest::Progress progress) {
    // A dialog may ask before the component has started; the client is then made here, as a fetch makes it.
    Setup();
    HttpHeaders headers;
    headers.Set("Require-Data-Encoding", "gzip");
    // The metadata and the profile id become this device's only when the player installs the download (`Install`):
    // stored on download, a player who then closes the game would keep the old save marked as the cloud's version
    // and never meet the conflict again. A decoded document with no player profile in it is refused, so that a
    // bad answer cannot replace the game.
    const std::string profileId = _otherMetadata ? (*_otherMetadata)["profile_id"].AsString() : _profileId;
    const Metadata metadata =
        _otherMetadata ? Metadata::FromMap(*_otherMetadata) : _fetchedMetadata.value_or(_localMetadata);
    auto onAnswer = [result = std::move(result), profileId, metadata](const CloudSaveAnswer& answer) {
        std::optional<core::SaveObject> root = FromCompressedBase64String(answer.body.AsString());
        if (root && !IsGameSave(*root)) {
            Log::Warning("CloudSave Download Error: the document is not a save of this game");
            root.reset();
        }
        result(root ? std::optional(SaveObjectUserPair{std::move(*root), profileId, metadata}) : std::nullopt);
    };
    _rest->Get(CloudSaveRoute::Profile(profileId) / "data", Guard(this, std::move(onAnswer)), {}, std::move(progress),
               headers);
}

bool CloudSave::Install(SaveObjectUserPair download) {
    if (!IsUserId(download.SaveId) || !IsGameSave(download.SaveObject)) {
        Log::Error("CloudSave Install Error: the profile is not one of this game");
        return false;
    }
    const core::SaveDocument document(std::move(download.SaveObject));
    App::SetCloudSaveLogging();
    // A download that the game could not take as its save leaves the local state as it was.
    if (!App::SaveAndReset(&document, download.SaveId)) return false;
    _otherMetadata.reset();
    _localMetadata = download.metadata;
    _profileId = _ownProfileId = download.SaveId;
    PersistLocalMetadata();
    return true;
}

void CloudSave::GetFacebookProfileMetadata(const std::string& facebookId, LookupResult result) {
    GetProfileMetadata(facebookId, _csFacebook, std::move(result));
}

void CloudSave::GetSocialPlatformProfileMetadata(const std::string& playGamesId, LookupResult result) {
    GetProfileMetadata(playGamesId, _csSocialPlatform, std::move(result));
}

void CloudSave::GetProfileMetadata(const std::string& accountId, CloudSavePlatformBase& link, LookupResult result) {
    // A login may be answered before the component has started; the client is then made here, as a fetch makes it.
    Setup();
    const bool accountChanged = link.SetId(accountId);
    link.Persist();
    link.SetIsConnected(false);
    auto onAnswer = [this, accountChanged, result = std::move(result)](const CloudSaveAnswer& answer) {
        // An error, or an answer that is no list of profiles, finds nothing.
        if (!answer.body.IsArray()) return result(NothingFound(answer.IsNotFound()));
        const std::optional<Metadata> candidate = GetActiveProfile(answer.body, accountChanged);
        if (!candidate) return result(NothingFound(true));
        LookUpCandidate(candidate->ProfileId, result);
    };
    _rest->Get(link.PlatformProfileRoute(), Guard(this, std::move(onAnswer)));
}

std::optional<Metadata> CloudSave::GetActiveProfile(const JsonValue& profiles, bool platformIdHasChanged) const {
    // The highest version, the last of several.
    std::optional<Metadata> newest;
    for (const JsonValue& entry : profiles.Items()) {
        // An entry that is no object describes no profile.
        if (!entry.IsObject()) continue;
        Metadata metadata = Metadata::FromMap(entry);
        // The id comes from the service and goes into the next request's path, and a download of it becomes this
        // device's user id: one that is no user id could point the requests elsewhere or leave the save unreadable.
        if (!IsUserId(metadata.ProfileId)) {
            Log::Warning("CloudSave: a linked profile whose id is not a user id is ignored");
            continue;
        }
        if (!newest || metadata.Version >= newest->Version) newest = std::move(metadata);
    }
    if (newest && (platformIdHasChanged || newest->Version > _localMetadata.Version)) return newest;
    return std::nullopt;
}

void CloudSave::LookUpCandidate(const std::string& otherId, LookupResult result) {
    auto onAnswer = [this, otherId, result = std::move(result)](const CloudSaveAnswer& answer) {
        if (answer.body.IsNull()) return result(NothingFound(answer.IsNotFound()));
        _otherMetadata = answer.body.IsObject() ? answer.body : JsonValue::Object();
        _otherMetadata->Set("profile_id", otherId);
        _fetchedMetadata = Metadata::FromMap(*_otherMetadata);
        _profileId = _fetchedMetadata->ProfileId;
        _hasEverFetched = true;
        result({*_fetchedMetadata, true, IsUpdated(*_fetchedMetadata), true});
    };
    _rest->Get(CloudSaveRoute::Profile(otherId) / "metadata", Guard(this, std::move(onAnswer)));
}

void CloudSave::SendMetadataToPlatforms() {
    if (!_fetchedMetadata) return;
    const Metadata& known = _fetchedMetadata->Invalid() ? _localMetadata : *_fetchedMetadata;
    // The running version goes into the sent map only: written into the fetched metadata it would hide that the
    // cloud's copy needs a newer game than this one.
    const JsonValue metadata = JsonValue::Object({
        {"level", known.Level},
        {"head", _deviceId},
        {"version", known.Version},
        {"app_version", AppVersion()},
        {"inactive", false},
    });
    // The service wants a document with every profile, even one that is only a link.
    const JsonValue body = JsonValue::Object({{"metadata", metadata}, {"data", "foo"}});
    for (CloudSavePlatformBase* link : std::array<CloudSavePlatformBase*, 2>{&_csFacebook, &_csSocialPlatform}) {
        if (link->CheckHasEverConnected() && link->ProfileId() == known.ProfileId)
            link->SendMetadata(known.ProfileId, *_rest, body);
    }
}

bool CloudSave::IsUpdated(const Metadata& metadata) {
    return MajorOf(AppVersion()) >= MajorOf(metadata.AppVersion);
}

std::string CloudSave::ToCompressedBase64String(const core::SaveObject& root) {
    return ToBase64(Gzip(root.ToBinary()));
}

std::optional<core::SaveObject> CloudSave::FromCompressedBase64String(std::string_view text) {
    if (text.empty()) return std::nullopt;
    try {
        return core::SaveObject::FromBinary(Gunzip(FromBase64(text), LargestDocument));
    } catch (const Error& error) {
        Log::Warning("Reading data threw exception: {}", error.what());
        return std::nullopt;
    }
}

}  // namespace karvex::profile
