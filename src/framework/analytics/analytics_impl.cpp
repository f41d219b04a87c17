#include "framework/analytics/analytics_impl.h"

#include <fmt/core.h>

#include <exception>
#include <typeinfo>
#include <utility>

#include "base/guard.h"
#include "base/type_name.h"
#include "engine/device/preferences.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "framework/analytics/analytics_data.h"
#include "framework/analytics/analytics_helper.h"
#include "framework/analytics/loggers/text_loggers.h"
#include "framework/analytics/protobuf_zirel_parser.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/player_profile.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/platform/monitor.h"

namespace karvex::analytics {
namespace {

constexpr std::string_view InstallVersionKey = "AnalyticsInstallVersion";
constexpr std::string_view LastSessionKey = "analytics-lastsessiontime";
constexpr std::string_view PlayerIdHeader = "VornPlayerId";

Global<AnalyticsImpl> instance;

}  // namespace

AnalyticsImpl& AnalyticsImpl::GetInstance() {
    return *instance;
}

AnalyticsImpl::AnalyticsImpl() {
    _loggers.AddLogger(_zirel);
    RegisterLoggerType("AnalyticsModule.ConsoleAnalyticsLogger",
                       [] { return std::make_shared<ConsoleAnalyticsLogger>(); });
    RegisterLoggerType("AnalyticsModule.ZirelAnalyticsLogger", [] { return std::make_shared<ZirelAnalyticsLogger>(); });
    RegisterLoggerType("Karvex.AnalyticsLoggers.AnalyticsTagLogger",
                       [] { return std::make_shared<AnalyticsTagLogger>(); });
}

void AnalyticsImpl::RegisterLoggerType(std::string_view name, LoggerFactory factory) {
    _loggerTypes[name] = std::move(factory);
}

namespace {

// Set while the program loads, before any engine exists, and never changed afterwards.
void (*consentInitializer)() = nullptr;

}  // namespace

void AnalyticsImpl::SetConsentInitializer(void (*initializer)()) {
    consentInitializer = initializer;
}

void AnalyticsImpl::Initialize() {
    if (_initialized) return AnalyticsHelper::LogWarning("SDK already initialized");
    if (consentInitializer) consentInitializer();

    const AnalyticsData data = AnalyticsData::Load();
    for (const AnalyticsData::AnalyticsLogger& entry : data.AvailableAnalyticsLoggers) {
        if (entry.Enable) SetupLogger(entry.Logger);
    }
    AnalyticsHelper::Log(fmt::format("SDK initialized. Available loggers: {0}", _loggers.LoggerNames()));

    if (_zirel->Initialized()) {
        AnalyticsHelper::LogWarning("Zirel SDK already initialized");
    } else {
        AnalyticsHelper::Log(fmt::format("Initializing Zirel logger: {0}", TypeName(typeid(ZirelAnalyticsLogger))));
        _zirel->Initialize({.appKey = data.androidZirelAppKey,
                            .appVersion = core::BuildInfo::AppVersion(),
                            .eventThreshold = data.zirelEventThreshold,
                            .uploadInterval = data.zirelUploadInterval});
    }
    _initialized = true;
    Application::PauseChanged().Subscribe(this, &AnalyticsImpl::OnPauseChanged);
    Engine::Current().AddToPhase(phase::Dispatch, Guard(this, &AnalyticsImpl::OnFrame));
}

void AnalyticsImpl::SetupLogger(const std::string& name) {
    const LoggerFactory* factory = _loggerTypes.Find(name);
    if (!factory) return AnalyticsHelper::LogError(fmt::format("Logger type not found for {0}", name));
    try {
        std::shared_ptr<IAnalyticsLogger> logger = (*factory)();
        if (!logger) {
            AnalyticsHelper::LogError(fmt::format("Could not create logger instance from {0}", name));
        } else if (dynamic_cast<ZirelAnalyticsLogger*>(logger.get())) {
            AnalyticsHelper::LogWarning(
                fmt::format("Cannot use multiple Zirel implementations. Will not add logger {0}", name));
        } else {
            _loggers.AddLogger(std::move(logger));
        }
    } catch (const std::exception& error) {
        AnalyticsHelper::LogError(fmt::format("SetupLoggers exception: {0}", error.what()));
        platform::Monitor("Analytics").LogEvent("faildToInstantiate", {{"logger", name}});
        AnalyticsHelper::LogError(fmt::format("Error while instantiating logger {0}", name));
    }
}

// Waits for the first frame, so that the first scene's loggers and headers are in place.
void AnalyticsImpl::OnFrame() {
    if (std::exchange(_started, true)) return;
    SendPlayerId();
    core::PlayerProfile::PlayerIdChanged().Subscribe(this, &AnalyticsImpl::SendPlayerId);
    ReportUpdate();
}

void AnalyticsImpl::SendPlayerId() {
    const std::string playerId = core::PlayerProfile::PlayerId();
    if (!playerId.empty()) SetHeaderModifier(PlayerIdHeader, playerId);
}

void AnalyticsImpl::ReportUpdate() {
    const std::string oldVersion = Preferences::GetString(InstallVersionKey);
    const std::string version = core::BuildInfo::BuildNumber();
    if (oldVersion != version) SendEvent("AppUpdate", {{"OldVersion", oldVersion}});
    Preferences::SetString(InstallVersionKey, version);
    Preferences::Save();
}

void AnalyticsImpl::OnPauseChanged(bool paused) {
    if (paused) SetLastSession(core::TrustedClock::UtcNow());
    Preferences::Save();
}

DateTime AnalyticsImpl::LastSession() const {
    return DateTime::TryParse(Preferences::GetString(LastSessionKey)).value_or(core::TrustedClock::UtcNow());
}

void AnalyticsImpl::SetLastSession(DateTime time) {
    Preferences::SetString(LastSessionKey, time.ToString());
}

std::string AnalyticsImpl::AdId() const {
    return _zirel->AdId();
}

std::string AnalyticsImpl::ActivationDate() const {
    return _zirel->ActivationDate();
}

bool AnalyticsImpl::IsFirstSession() const {
    return _zirel->IsFirstSession();
}

int AnalyticsImpl::SessionCount() const {
    return _zirel->NumSessions();
}

std::string AnalyticsImpl::FirstInstallId() const {
    return _zirel->FirstInstallId();
}

bool AnalyticsImpl::IsReinstall() const {
    return _zirel->IsReinstall();
}

std::string AnalyticsImpl::FirstInstallAppVersion() const {
    return _zirel->FirstInstallAppVersion();
}

void AnalyticsImpl::AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) {
    _zirel->AddTrackingConsentListener(consentBlock);
}

void AnalyticsImpl::SendEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    _loggers.LogEvent(eventId, parameters, oneTime);
}

void AnalyticsImpl::SendEvent(const CatalogMessage& message, bool oneTime) {
    SendEvent(ProtobufZirelParser::GetProtoName(message), ProtobufZirelParser::ToStringMap(message), oneTime);
}

void AnalyticsImpl::LogEvent(std::string_view eventId, const Parameters& parameters, bool oneTime) {
    TextParameters texts;
    for (const auto& [key, value] : parameters) {
        if (value.Text()) {
            texts.emplace(key, *value.Text());
        } else {
            AnalyticsHelper::LogWarning(fmt::format("Parameter {0} has null value, ignoring.", key));
        }
    }
    SendEvent(eventId, texts, oneTime);
}

void AnalyticsImpl::SetHeaderModifier(std::string_view key, const Value& value) {
    if (value.Text()) _zirel->SetHeaderModifier(key, *value.Text());
}

void AnalyticsImpl::AddLogger(std::shared_ptr<IAnalyticsLogger> logger) {
    _loggers.AddLogger(std::move(logger));
}

void AnalyticsImpl::RemoveLogger(const IAnalyticsLogger& logger) {
    _loggers.RemoveLogger(logger);
}

void AnalyticsImpl::Upload() {
    _zirel->TriggerAllEventsUpload();
}

void AnalyticsImpl::ZirelEventThreshold(std::int64_t threshold) {
    _zirel->ZirelEventThreshold(threshold);
}

void AnalyticsImpl::ZirelPeriodicUploadInterval(std::int64_t interval) {
    _zirel->ZirelPeriodicUploadInterval(interval);
}

}  // namespace karvex::analytics
