#include "framework/remoteconfig/config_document.h"

#include <utility>

#include "base/fields.h"
#include "base/guard.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/time.h"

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

ConfigDownloader::ConfigDownloader(Prepare prepare, Answered answered)
    : _prepare(std::move(prepare)), _answered(std::move(answered)) {}

void ConfigDownloader::Use(HTTPClientGet client) {
    _client = client ? std::move(client) : SecureGet;
}

void ConfigDownloader::Start(HTTPClientGet client) {
    Use(std::move(client));
    Download();
}

void ConfigDownloader::DownloadAfresh() {
    MarkStale();
    Download();
}

void ConfigDownloader::Download() {
    if (_isDownloading || !IsStarted()) return;
    _isDownloading = true;
    _downloadTime = Time::RealtimeSinceStartupAsDouble();
    const net::SecureNetworking::Call call = _prepare();
    _client(call, Guard(this, &ConfigDownloader::OnDownloaded));
}

void ConfigDownloader::OnPauseChanged(bool paused) {
    if (!paused && Time::RealtimeSinceStartupAsDouble() - _downloadTime > _expireTime) Download();
}

void ConfigDownloader::OnDownloaded(bool success, const std::string& text) {
    const double seconds = Time::RealtimeSinceStartupAsDouble() - _downloadTime;
    _isDownloading = false;
    const bool superseded = std::exchange(_shouldDownloadAgain, false);
    if (superseded) Download();
    _answered(success, text, seconds, superseded);
}

}  // namespace karvex::remoteconfig
