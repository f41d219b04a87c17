#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "framework/core/save/save_value.h"
#include "game/profile/cloud/cloud_save_link.h"

namespace karvex::profile {

struct CloudSaveFetchResult {
    /// How this device stands to the cloud copy.
    KARVEX_ENUM(CloudSaveFetchResultType, Ahead, UpToDate, CanFastForward, Conflict, Offline);

    CloudSaveFetchResultType type = CloudSaveFetchResultType::Offline;
    /// Only when the cloud copy is newer.
    std::optional<CloudSaveProfileMetadata> serverMetadata;
    bool isAppUpToDate = false;
};

/// What was found through a linked account.
struct CloudSaveLookup {
    /// The other profile's if `isRemoteMetadata`, else this device's.
    CloudSaveProfileMetadata metadata;
    bool success = false;
    /// Whether this version of the game can run it.
    bool isUpdated = false;
    bool isRemoteMetadata = false;
};

/// A cloud document that waits to be installed: its root object and profile id, and the metadata that becomes this
/// device's once it is installed. The popup holds one, and the cloud save installs it.
struct SaveObjectUserPair {
    core::SaveObject SaveObject;
    std::string SaveId;
    CloudSaveProfileMetadata metadata;
};

/// Keeps a copy of the save on the cloud-save service, and tells whether this device is ahead of it or behind.
class CloudSave : public Component {
public:
    using LookupResult = std::function<void(const CloudSaveLookup&)>;
    /// Given nothing when the download fails.
    using DownloadResult = std::function<void(std::optional<SaveObjectUserPair>)>;

    /// Raised when a fetch has ended, in whatever way.
    Signal<> Ready;

    void Initialize();
    /// Builds the identity and the REST client, unless there is a client already.
    void Setup();
    void Fetch();
    bool IsFetching() const { return _isFetching; }
    CloudSaveFetchResult FetchResult() const;

    /// Unless it solves a conflict, it uploads only while this device is ahead.
    void Upload(const core::SaveObject& root, int playerLevel, bool solvingConflict);
    /// Uploads over whatever the player's own cloud profile holds.
    void UploadLocalData(const core::SaveObject& root, int playerLevel, bool solvingConflict);
    /// Of the profile that a lookup has found, or else of the player's own. It changes nothing.
    void Download(DownloadResult result, CloudSaveRest::Progress progress = {});
    void DownloadOther(DownloadResult result) { Download(std::move(result)); }
    /// Makes the download the local game and restarts. False, changing nothing, when it cannot be written.
    bool Install(SaveObjectUserPair download);
    /// The profile that the social network's or the store sign-in's account was linked to elsewhere, if it is newer
    /// than this device's game or the account is another than before.
    void GetFacebookProfileMetadata(const std::string& facebookId, LookupResult result);
    void GetSocialPlatformProfileMetadata(const std::string& playGamesId, LookupResult result);

    /// Forgets all that this device knows of the cloud.
    void Reset();
    void ResetLocalMetadata();
    void PersistLocalMetadata() const;

    bool MadeProgress() const { return _madeProgress; }
    void SetMadeProgress(bool madeProgress);
    /// The version this device last synchronised, straight from the preferences; 0 when it never did.
    static int LastProfileVersion();
    static void SetLastProfileVersion(int version);
    static std::string AppVersion();
    const CloudSaveProfileMetadata& LocalMetadata() const { return _localMetadata; }
    bool IsFreshInstall() const { return _localMetadata.Version == 0; }
    CloudSaveFacebook& CsFacebook() { return _csFacebook; }
    CloudSaveSocialPlatform& CsSocialPlatform() { return _csSocialPlatform; }

    /// The service's base address, ending with "/".
    static std::string UserDataApiUrl();
    /// Whether this version of the game can run that profile.
    static bool IsUpdated(const CloudSaveProfileMetadata& metadata);
    static std::string ToCompressedBase64String(const core::SaveObject& root);
    static std::optional<core::SaveObject> FromCompressedBase64String(std::string_view text);

private:
    void OnStart() override { Initialize(); }

    static std::string FindProfileId();
    void RestoreLocalMetadata();
    void OnFetched(const CloudSaveAnswer& answer);
    bool MayUpload(bool solvingConflict);
    void OnUploaded(int version, int playerLevel);
    void GetProfileMetadata(const std::string& accountId, CloudSavePlatformBase& link, LookupResult result);
    std::optional<CloudSaveProfileMetadata> GetActiveProfile(const JsonValue& profiles,
                                                             bool platformIdHasChanged) const;
    void LookUpCandidate(const std::string& otherId, LookupResult result);
    CloudSaveLookup NothingFound(bool success) const { return {_localMetadata, success, success, false}; }
    void SendMetadataToPlatforms();

    std::optional<CloudSaveRest> _rest;
    CloudSaveFacebook _csFacebook;
    CloudSaveSocialPlatform _csSocialPlatform;
    bool _madeProgress = false;
    bool _isInitialized = false;
    bool _hasEverFetched = false;
    CloudSaveProfileMetadata _localMetadata;
    std::optional<CloudSaveProfileMetadata> _fetchedMetadata;
    /// The profile that is fetched and downloaded; a lookup may bind another than the player's own.
    std::string _profileId;
    /// The player's own profile, kept beside `_profileId` so that an upload never goes to a profile a lookup bound:
    /// it would write this device's game over the other device's.
    std::string _ownProfileId;
    std::string _deviceId;
    bool _isFetching = false;
    /// The metadata of another profile that a lookup through a linked account found, with its "profile_id"; none
    /// otherwise. A download takes that profile, until an upload or an install drops it.
    std::optional<JsonValue> _otherMetadata;
};

}  // namespace karvex::profile
