#pragma once

#include <set>
#include <string>

#include "base/json.h"

namespace karvex::profile {

/// The summary of one cloud profile.
struct CloudSaveProfileMetadata {
    /// Of a device that has uploaded nothing.
    static CloudSaveProfileMetadata Fresh(std::string deviceId) { return {.Head = std::move(deviceId)}; }
    static CloudSaveProfileMetadata Empty() { return Fresh("no_device_assigned"); }
    /// Without a "profile_id" it is the player's own.
    static CloudSaveProfileMetadata FromMap(const JsonValue& map);

    /// The map form, with "level", "head", "version", "app_version" and "profile_id" in that order.
    JsonValue ToDictionary() const;
    bool Invalid() const;
    std::string ToString() const;
    /// "Level 12", in the player's language.
    std::string LevelString() const;

    int Level = 0;
    /// The device that wrote the copy last.
    std::string Head;
    /// Counts the profile's uploads.
    int Version = 0;
    std::string AppVersion = "0.0";
    std::string ProfileId;
};

/// Which of a profile's devices hold its latest copy.
class CloudSaveDevices {
public:
    static CloudSaveDevices FromMap(const JsonValue& map);
    static CloudSaveDevices Empty(const std::string& currentDevice);

    void MakeAhead(const std::string& device);
    bool IsUpToDate(const std::string& device) const { return _upToDate.contains(device); }
    bool IsRegistered(const std::string& device) const { return _allDevices.contains(device); }
    JsonValue CreateMetadata() const;

private:
    std::set<std::string> _behind;
    std::set<std::string> _upToDate;
    std::set<std::string> _allDevices;
};

}  // namespace karvex::profile
