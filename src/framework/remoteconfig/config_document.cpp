#include "framework/remoteconfig/config_document.h"

#include <memory>
#include <utility>

#include "base/fields.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/global.h"

namespace karvex::remoteconfig {

ConfigAccess ConfigAccess::Read() {
    return Settings::Read<ConfigAccess>("remote_config");
}

void ConfigAccess::Describe(Fields& fields) {
    fields("productionUrl", productionUrl);
    fields("productionUserName", productionUserName);
    fields("productionPassword", productionPassword);
    fields("stagingUrl", stagingUrl);
    fields("stagingUserName", stagingUserName);
    fields("stagingPassword", stagingPassword);
}

void RemoteConfigGetMocker::Describe(Fields& fields) {
    fields("OSVersion", OSVersion);
    fields("Region", Region);
    fields("Language", Language);
    fields("DeviceType", DeviceType);
    fields("Adid", Adid);
    fields("ActivationDate", ActivationDate);
    fields("FIU", FIU);
    fields("FreshInstall", FreshInstall);
}

KARVEX_ASSET(RemoteConfigData);

const RemoteConfigData& RemoteConfigData::Get() {
    static Global<std::unique_ptr<RemoteConfigData>> loaded;
    if (!*loaded) {
        const Ref<RemoteConfigData> shipped = Load<RemoteConfigData>();
        auto data = std::make_unique<RemoteConfigData>();
        if (shipped) {
            data->DefaultDebugConfig = shipped->DefaultDebugConfig;
            data->DebugConfigs = shipped->DebugConfigs;
            data->Mocker = shipped->Mocker;
        }
        *loaded = std::move(data);
    }
    // Read at each use, as the settings may be overridden while the game runs.
    (*loaded)->Access = ConfigAccess::Read();
    return **loaded;
}

void RemoteConfigData::Describe(Fields& fields) {
    fields("DefaultDebugConfig", DefaultDebugConfig);
    fields("DebugConfigs", DebugConfigs);
    fields("Mocker", Mocker);
    // Access is read from the settings, never from content.
}

void SecureGet(const net::SecureNetworking::Call& call, DownloadCallback onDone) {
    net::SecureNetworking::Get(call, [onDone = std::move(onDone)](const auto& response) {
        onDone(response && response->IsSuccess(), response ? response->Data : std::string());
    });
}

ConfigDocument::ConfigDocument(std::string preferenceKey) : _preferenceKey(std::move(preferenceKey)) {}

void ConfigDocument::Load() const {
    if (!_dataCached.empty()) return;
    _dataCached = Preferences::GetString(_preferenceKey);
    _json = JsonValue::TryParse(_dataCached).value_or(JsonValue());
}

ConfigDocument::Update ConfigDocument::Install(const std::string& text) {
    // A text that is not a JSON object, such as a proxy's error page answered with 200, or a bare "null", would replace
    // the last good document with one that serves no key, here and at every later start: it is refused, and its
    // download counts as failed.
    std::optional<JsonValue> json = text.empty() ? JsonValue() : JsonValue::TryParse(text);
    if (!json || (!text.empty() && !json->IsObject())) return Update::Rejected;
    if (text == Text()) return Update::Unchanged;
    Preferences::SetString(_preferenceKey, text);
    Preferences::Save();
    _dataCached = text;
    _json = std::move(*json);
    _objectCache.clear();
    return Update::Changed;
}

std::any& ConfigDocument::Record(std::string_view key) {
    const auto known = _objectCache.find(key);
    return known != _objectCache.end() ? known->second : _objectCache[std::string(key)];
}

}  // namespace karvex::remoteconfig
