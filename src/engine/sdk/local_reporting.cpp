#include <deque>
#include <filesystem>
#include <string>

#include "base/json.h"
#include "engine/device/data_folder.h"
#include "engine/scene/time.h"
#include "engine/sdk/event_file.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/reporting.h"

namespace karvex::sdk {
namespace {

JsonValue ToObject(const Properties& properties) {
    JsonValue object = JsonValue::Object();
    for (const auto& [key, value] : properties) object.Set(key, value);
    return object;
}

void AppendStamped(EventFile& file, JsonValue record) {
    file.Append(record.Set("utcTicks", Time::UtcTicks()).Dump());
}

/// Writes each report as a line of a bounded file.
class FileCrashReporter : public CrashReporter {
public:
    /// Ready once the reports' folder exists.
    void Initialize(std::function<void()> onInitialized, std::function<void()> onFailed) override {
        const std::filesystem::path folder = DataFolder::Path() / "reports";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const bool ready = std::filesystem::is_directory(folder, error);
        if (const auto& done = ready ? onInitialized : onFailed) done();
    }

    void SetCollectionEnabled(bool enabled) override { _enabled = enabled; }
    // The file has one player's reports only, and the id is that player's credential.
    void SetUserId(std::string_view) override {}
    void SetCustomKey(std::string_view key, std::string_view value) override { _keys.Set(key, value); }

    void AddBreadcrumb(std::string_view message) override {
        _breadcrumbs.emplace_back(message);
        if (_breadcrumbs.size() > MaxBreadcrumbs) _breadcrumbs.pop_front();
    }

    void Report(Severity severity, std::string_view message, const Properties& properties) override {
        if (!_enabled) return;
        constexpr const char* SeverityNames[] = {"info", "warning", "error"};
        JsonValue breadcrumbs = JsonValue::Array();
        for (const std::string& breadcrumb : _breadcrumbs) breadcrumbs.Append(breadcrumb);
        AppendStamped(_file, JsonValue::Object({{"severity", SeverityNames[static_cast<int>(severity)]},
                                                {"message", message},
                                                {"properties", ToObject(properties)},
                                                {"keys", _keys},
                                                {"breadcrumbs", breadcrumbs}}));
    }

private:
    static constexpr std::size_t MaxBreadcrumbs = 64;

    EventFile _file{DataFolder::Path() / "reports/crashes.jsonl"};
    JsonValue _keys = JsonValue::Object();
    std::deque<std::string> _breadcrumbs;
    bool _enabled = true;
};

/// Collects nothing; writes each switch of collection as a line of a bounded file.
class FileAppAnalytics : public AppAnalytics {
public:
    void SetCollectionEnabled(bool enabled) override {
        AppendStamped(_file, JsonValue::Object({{"collectionEnabled", enabled}}));
    }
    // As for the crash reports: the id is the player's credential, and the file has one player only.
    void SetUserId(std::string_view) override {}

private:
    EventFile _file{DataFolder::Path() / "reports/app_analytics.jsonl"};
};

/// Writes each event as a line of a bounded file.
class FileAttribution : public Attribution {
public:
    void Start(const AttributionConfig& config) override {
        AppendStamped(
            _file, JsonValue::Object(
                       {{"start", JsonValue::Object({{"appToken", config.appToken},
                                                     {"environment", config.environment},
                                                     {"logLevel", config.logLevel},
                                                     {"externalDeviceId", config.externalDeviceId},
                                                     {"defaultTracker", config.defaultTracker},
                                                     {"preinstallTracking", config.preinstallTracking},
                                                     {"storeAttributionHandling", config.storeAttributionHandling}})},
                        {"session", _session}}));
    }

    void SetSessionParameter(std::string_view key, std::string_view value) override { _session.Set(key, value); }

    void TrackEvent(std::string_view token, const Properties& parameters) override {
        AppendStamped(
            _file, JsonValue::Object({{"token", token}, {"parameters", ToObject(parameters)}, {"session", _session}}));
    }

    void TrackOpenedLink(std::string_view url) override {
        AppendStamped(_file, JsonValue::Object({{"openedLink", url}, {"session", _session}}));
    }

private:
    EventFile _file{DataFolder::Path() / "reports/attribution.jsonl"};
    JsonValue _session = JsonValue::Object();
};

}  // namespace

template <>
std::unique_ptr<CrashReporter> MakeLocal() {
    return std::make_unique<FileCrashReporter>();
}

template <>
std::unique_ptr<AppAnalytics> MakeLocal() {
    return std::make_unique<FileAppAnalytics>();
}

template <>
std::unique_ptr<Attribution> MakeLocal() {
    return std::make_unique<FileAttribution>();
}

}  // namespace karvex::sdk
