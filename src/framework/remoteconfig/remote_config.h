#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "base/signal.h"
#include "framework/net/rest/secure_networking.h"
#include "framework/remoteconfig/config_document.h"

namespace karvex::remoteconfig {

/// The client configuration: one JSON document of tunables by key, downloaded at start-up and after long pauses, and
/// kept for the next run. Most features read it through a ClientConfig record (typed_config.h).
class RemoteConfig {
public:
    static constexpr const char* ApiVersion = "2.1.0";

    using DownloadCallback = remoteconfig::DownloadCallback;
    using HTTPClientGet = remoteconfig::HTTPClientGet;

    /// Starts the first download. The engine calls it after the first scene has loaded.
    static void Initialize(HTTPClientGet clientGet = {});
    static bool Initialized();
    /// Whether the module exists: the first read of a key makes it, and so does initialization.
    static bool IsValid();

    /// The key's members laid over the default, kept until the document changes; a key that the document lacks is
    /// kept as the default. Without any document, the default, kept for nothing.
    template <class T>
    static T Get(std::string_view rootElement, T defaultValue = {}) {
        std::any& cached = CachedRecord(rootElement);
        if (const T* record = std::any_cast<T>(&cached)) return *record;
        if (DocumentText().empty()) return defaultValue;
        // A stored document that does not parse serves no key, rather than failing every reader of every key until a
        // download replaces it: its keys read as missing ones.
        const JsonValue json = Section(rootElement);
        if (!json.IsNull()) ReadJson(json, defaultValue);
        cached = defaultValue;
        return defaultValue;
    }
    /// The record that `Get` keeps for the key, which later reads return as it then stands until the document changes;
    /// null while none is kept. `Get` hands out copies, records being values here, so a reader that changes the kept
    /// record for every later reader, as the experiments do with their state, reaches it through this.
    template <class T>
    static T* Kept(std::string_view rootElement) {
        return std::any_cast<T>(&CachedRecord(rootElement));
    }
    /// The key's JSON; null when the document lacks it.
    static JsonValue Section(std::string_view key);

    /// Adds a set to the query of every later download, with its contents at each download. A set that is absent,
    /// empty, or added before (the same object) is ignored.
    static void AddCustomParameters(std::shared_ptr<const net::NameValueCollection> parameters);
    static net::NameValueCollection GetQueryParameters();
    /// Discards the document and downloads it again.
    static void ForceUpdate();
    /// Installs a document as a download does. False, changing nothing, when the text is neither empty nor a JSON
    /// object.
    static bool UpdateLocalConfig(const std::string& newConfig);

    /// Every key may have a new value; typed records are already up to date.
    static Signal<>& Changed();
    static Signal<>& ConfigUnchanged();
    static Signal<>& DownloadStarted();
    static Signal<>& DownloadFinished();
    static Signal<>& DownloadFailed();
    /// Raised just before `Changed`, for typed records to read their keys again.
    static Signal<>& Refreshing();

private:
    static std::any& CachedRecord(std::string_view key);
    static const std::string& DocumentText();
};

}  // namespace karvex::remoteconfig
