#include "game/profile/cloud/cloud_save_metadata.h"

#include "base/fields.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"

namespace karvex::profile {

namespace {

/// The member's text; the default when the member is absent, and none (the empty text) when it holds no text.
std::string TextOf(const JsonValue& map, std::string_view key, std::string_view absent) {
    if (!map.IsObject() || !map.Contains(key)) return std::string(absent);
    return map[key].AsString();
}

}  // namespace

CloudSaveProfileMetadata CloudSaveProfileMetadata::FromMap(const JsonValue& map) {
    return {
        .Level = map["level"].AsInt(),
        .Head = TextOf(map, "head", ""),
        .Version = map["version"].AsInt(),
        .AppVersion = TextOf(map, "app_version", "0.0"),
        .ProfileId = TextOf(map, "profile_id", App::UserId()),
    };
}

JsonValue CloudSaveProfileMetadata::ToDictionary() const {
    return JsonValue::Object({
        {"level", Level},
        {"head", Head},
        {"version", Version},
        {"app_version", AppVersion},
        {"profile_id", ProfileId},
    });
}

bool CloudSaveProfileMetadata::Invalid() const {
    return Level == 0 || ProfileId.empty() || AppVersion == "0.0";
}

std::string CloudSaveProfileMetadata::ToString() const {
    return fmt::format("[CloudSaveProfileMetadata: Head={}, Version={}]", Head, Version);
}

std::string CloudSaveProfileMetadata::LevelString() const {
    // The text places the number, with a no-break space before it: Arabic reads it after the word, as the others do.
    return localization::Localization::Format("LevelTitle", Level);
}

CloudSaveDevices CloudSaveDevices::FromMap(const JsonValue& map) {
    CloudSaveDevices devices;
    ReadJson(map["up_to_date"], devices._upToDate);
    ReadJson(map["behind"], devices._behind);
    devices._allDevices = devices._upToDate;
    devices._allDevices.insert(devices._behind.begin(), devices._behind.end());
    return devices;
}

CloudSaveDevices CloudSaveDevices::Empty(const std::string& currentDevice) {
    CloudSaveDevices devices;
    devices.MakeAhead(currentDevice);
    return devices;
}

void CloudSaveDevices::MakeAhead(const std::string& device) {
    _behind = std::exchange(_upToDate, {device});
    _behind.erase(device);
    // Every device is in one of the two sets, so the one made ahead is registered too.
    _allDevices.insert(device);
}

JsonValue CloudSaveDevices::CreateMetadata() const {
    JsonValue map = JsonValue::Object();
    if (!_behind.empty()) map.Set("behind", ToJson(_behind));
    map.Set("up_to_date", ToJson(_upToDate));
    return map;
}

}  // namespace karvex::profile
