#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/date_time.h"
#include "base/errors.h"
#include "base/fields.h"
#include "base/files.h"
#include "base/guid.h"
#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/device/data_folder.h"
#include "engine/device/device_settings.h"
#include "engine/scene/time.h"
#include "engine/sdk/analytics_delivery.h"
#include "engine/sdk/event_file.h"
#include "engine/sdk/local_services.h"
#include "engine/sdk/monitoring.h"

namespace karvex::sdk {
namespace {

std::string Now() {
    return DateTime(Time::UtcTicks(), DateTimeKind::Utc).ToString("yyyy-MM-dd'T'HH:mm:ss'Z'");
}

JsonValue ToObject(const Properties& properties) {
    JsonValue object = JsonValue::Object();
    for (const auto& [key, value] : properties) object.Set(key, value);
    return object;
}

/// What "analytics/install.json" keeps between runs.
struct InstallRecord {
    std::string firstInstallId;
    std::string activationDate;
    std::string firstInstallAppVersion;
    int sessionCount = 0;
    /// A digest of each one-time event that has been stored.
    std::vector<std::string> oneTimeEvents;

    void Describe(Fields& fields) {
        fields("firstInstallId", firstInstallId);
        fields("activationDate", activationDate);
        fields("firstInstallAppVersion", firstInstallAppVersion);
        fields("sessionCount", sessionCount);
        fields("oneTimeEvents", oneTimeEvents);
    }
};

/// Keeps events, and the facts of the install, in the data folder.
class LocalAnalyticsDelivery : public AnalyticsDelivery {
public:
    using AnalyticsDelivery::Init;

    void Init(const AnalyticsOptions& options) override {
        if (const auto text = TryReadFile(_folder / "install.json")) ReadJsonText(*text, _record);
        if (_record.firstInstallId.empty()) _record = {Guid::New().ToString(), Now(), options.appVersion};
        _record.sessionCount = std::max(1, WrappingAdd(_record.sessionCount, 1));
        SaveRecord();
        _install = options.install.value_or(InstallFacts{.adId = DeviceSettings::Current().advertisingId,
                                                         .activationDate = _record.activationDate,
                                                         .firstInstallId = _record.firstInstallId,
                                                         .firstInstallAppVersion = _record.firstInstallAppVersion,
                                                         .sessionCount = _record.sessionCount,
                                                         .isFirstSession = _record.sessionCount == 1});
    }

    InstallFacts Install() const override { return _install; }

    void LogEvent(std::string_view eventId, const std::vector<std::string>& keys,
                  const std::vector<std::string>& values, int count, bool oneTime) override {
        Properties parameters;
        for (int i = 0; i < count && i < static_cast<int>(keys.size()) && i < static_cast<int>(values.size()); ++i) {
            parameters.emplace_back(keys[i], values[i]);
        }
        JsonValue event = JsonValue::Object({{"event", eventId}, {"parameters", ToObject(parameters)}});
        if (oneTime && !MarkAsSent(event)) return;
        event.Set("time", Now()).Set("session", _install.sessionCount).Set("headers", _headers);
        _events.Append(event.Dump());
    }

    void AddHeaderModifier(std::string_view key, std::string_view value) override { _headers.Set(key, value); }
    void TriggerAllEventsUpload() override { _events.Flush(); }
    void EventCountThreshold(std::int64_t) override {}
    void PeriodicUploadInterval(std::int64_t) override {}

private:
    /// False when the event was sent before.
    bool MarkAsSent(const JsonValue& event) {
        const std::string digest = ToHex(Sha256(event.Dump()));
        if (std::ranges::find(_record.oneTimeEvents, digest) != _record.oneTimeEvents.end()) return false;
        _record.oneTimeEvents.push_back(digest);
        SaveRecord();
        return true;
    }

    void SaveRecord() const {
        try {
            WriteFileAtomically(_folder / "install.json", ToJsonText(_record), {.durable = false});
        } catch (const IoError& error) {
            Log::Warning("The analytics install record was not saved: {}", error.what());
        }
    }

    std::filesystem::path _folder = DataFolder::Path() / "analytics";
    EventFile _events{_folder / "events.jsonl"};
    InstallRecord _record;
    InstallFacts _install;
    JsonValue _headers = JsonValue::Object();
};

/// Keeps the record of the run on the device.
class LocalMonitoring : public Monitoring {
public:
    void Start(bool integrationTesting) override {
        _started = true;
        Record("start", integrationTesting ? "integration testing" : "");
    }

    void EndAppStartup() override { Record("startupEnded"); }
    void SetUserIdentifier(std::string_view userId) override { Record("user", userId); }
    void AddSessionProperty(std::string_view key, std::string_view value, bool permanent) override {
        Record(permanent ? "permanentSession" : "session", {}, {{std::string(key), std::string(value)}});
    }
    void StartView(std::string_view name) override { Record("viewStarted", name); }
    void EndView(std::string_view name) override { Record("viewEnded", name); }
    void LogBreadcrumb(std::string_view text) override { Record("breadcrumb", text); }
    void LogMessage(std::string_view message, Severity severity, const Properties& properties, bool marked) override {
        Record(severity == Severity::Error     ? "error"
               : severity == Severity::Warning ? "warning"
                                               : "info",
               message, properties, marked);
    }
    void SendEvent(std::string_view eventId, const Properties& parameters) override {
        Append("event", eventId, parameters);
    }

private:
    static constexpr std::uintmax_t MaxBytes = 256 * 1024;

    void Record(std::string_view kind, std::string_view text = {}, const Properties& properties = {},
                bool marked = false) {
        if (_started) Append(kind, text, properties, marked);
    }

    void Append(std::string_view kind, std::string_view text, const Properties& properties, bool marked = false) {
        JsonValue record = JsonValue::Object({{"time", Now()}, {"kind", kind}});
        if (!text.empty()) record.Set("text", text);
        if (!properties.empty()) record.Set("properties", ToObject(properties));
        if (marked) record.Set("marked", true);
        _file.Append(record.Dump());
    }

    EventFile _file{DataFolder::Path() / "reports" / "monitoring.jsonl", MaxBytes};
    bool _started = false;
};

}  // namespace

template <>
std::unique_ptr<AnalyticsDelivery> MakeLocal() {
    return std::make_unique<LocalAnalyticsDelivery>();
}

template <>
std::unique_ptr<Monitoring> MakeLocal() {
    return std::make_unique<LocalMonitoring>();
}

}  // namespace karvex::sdk
