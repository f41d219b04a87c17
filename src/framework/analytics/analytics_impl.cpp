/*
 * Fronts the analytics registry: it takes events, headers, loggers and queries and passes them on
 * once Initialize has built that registry. Until then loggers and consent listeners wait in
 * queues, while events, headers and upload settings are dropped and queries get empty defaults.
 * Start-up also hooks the pause event and the frame loop; the first frame sends the player id as a
 * header and reports a changed build number. The registry pointer, not the initialized flag,
 * decides which path a call takes.
 */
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
#include "framework/analytics/analytics_utils.h"
#include "framework/analytics/loggers/text_loggers.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/player_profile.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/platform/monitor.h"

namespace karvex::analytics {
namespace {

// The preference that remembers the build number last run. Renaming it would cut installed copies
// off from the value they have stored.
constexpr std::string_view InstallVersionKey = "AnalyticsInstallVersion";
constexpr std::string_view PlayerIdHeader = "VornPlayerId";

Global<AnalyticsImpl> instance;

}  // namespace

AnalyticsImpl& AnalyticsImpl::GetInstance() {
    return *instance;
}

AnalyticsImpl::AnalyticsImpl() {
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

// The consent module belongs to the game, which the framework does not include; the game hands its start-up over when
// the program loads. Set then, before any engine exists, and never changed afterwards.
void (*consentInitializer)() = nullptr;

}  // namespace

void AnalyticsImpl::SetConsentInitializer(void (*initializer)()) {
    consentInitializer = initializer;
}

void AnalyticsImpl::Initialize() {
    if (_initialized) return modules::AnalyticsHelper::LogWarning("SDK already initialized");
    // Runs before the registry is built, and runs again if a start-up that threw is repeated.
    if (consentInitializer) consentInitializer();
    StartBookkeeping();

    // The logger types are handed over here, which is why they must be registered earlier. The
    // flag below is set only after both calls return, so an exception from either leaves
    // Initialize free to be called again.
    _analyticsInternal =
        std::make_unique<AnalyticsInternal>(AnalyticsData::Data().AvailableAnalyticsLoggers, _loggerTypes);
    _analyticsInternal->Initialize();
    _initialized = true;
    modules::AnalyticsHelper::Log("SDK initialized");

    // The registry must exist by now: without it, AddLogger and AddTrackingConsentListener would
    // put each entry back in its queue. The exchange empties the members first, so the loops walk
    // lists that nothing else can change.
    for (auto& logger : std::exchange(_earlyLoggers, {})) AddLogger(std::move(logger));
    for (const auto& consentBlock : std::exchange(_earlyConsentBlocks, {})) AddTrackingConsentListener(consentBlock);
}

// The module's own start and pause bookkeeping runs whether or not the analytics platform starts: it is hooked before
// the platform logger's start-up, which calls into the platform and may throw there, and only once, since a start-up
// that threw may be tried again.
void AnalyticsImpl::StartBookkeeping() {
    // The exchange sets the flag and returns its old value, so the first call passes and later
    // ones stop here. A second pass would subscribe to the pause event and join the frame phase
    // twice.
    if (std::exchange(_bookkeeping, true)) return;
    Application::PauseChanged().Subscribe(this, &AnalyticsImpl::OnPauseChanged);
    Engine::Current().AddToPhase(phase::Dispatch, Guard(this, &AnalyticsImpl::OnFrame));
}

// Waits for the first frame, so that the first scene's loggers and headers are in place.
void AnalyticsImpl::OnFrame() {
    // The phase calls this every frame, but only the first call gets past this line. The player id
    // goes before the update report, so the header is set by the time that event is sent.
    if (std::exchange(_started, true)) return;
    SendPlayerId();
    core::PlayerProfile::PlayerIdChanged().Subscribe(this, &AnalyticsImpl::SendPlayerId);
    ReportUpdate();
}

void AnalyticsImpl::SendPlayerId() {
    const std::string playerId = core::PlayerProfile::PlayerId();
    // An empty id leaves the header as it was, so an earlier id is not wiped.
    if (!playerId.empty()) SetHeaderModifier(PlayerIdHeader, playerId);
}

void AnalyticsImpl::ReportUpdate() {
    // The old number is read before the new one overwrites it. With "41" stored and build "42"
    // running, AppUpdate goes out with OldVersion 41 and "42" is stored; the next start finds them
    // equal and sends nothing.
    const std::string oldVersion = Preferences::GetString(InstallVersionKey);
    const std::string version = core::BuildInfo::BuildNumber();
    if (oldVersion != version) SendEvent("AppUpdate", {{"OldVersion", oldVersion}});
    Preferences::SetString(InstallVersionKey, version);
    Preferences::Save();
}

void AnalyticsImpl::OnPauseChanged(bool paused) {
    // Only going into the pause moves the session time; coming back leaves it, so LastSession
    // still tells when the pause began. Preferences are saved on both occasions.
    if (paused) SetLastSession(core::TrustedClock::UtcNow());
    Preferences::Save();
}

DateTime AnalyticsImpl::LastSession() const {
    return AnalyticsUtils::LastSession();
}

void AnalyticsImpl::SetLastSession(DateTime time) {
    AnalyticsUtils::SetLastSession(time);
}

std::string AnalyticsImpl::AdId() const {
    return _analyticsInternal ? _analyticsInternal->Zirel().AdId() : std::string();
}

std::string AnalyticsImpl::ActivationDate() const {
    return _analyticsInternal ? _analyticsInternal->Zirel().ActivationDate() : std::string();
}

bool AnalyticsImpl::IsFirstSession() const {
    // False also stands for "not started yet", so ask only after start-up if the difference
    // matters. The same holds for IsReinstall, and for a SessionCount of zero.
    return _analyticsInternal ? _analyticsInternal->Zirel().IsFirstSession() : false;
}

int AnalyticsImpl::SessionCount() const {
    return _analyticsInternal ? _analyticsInternal->Zirel().NumSessions() : 0;
}

std::string AnalyticsImpl::FirstInstallId() const {
    return _analyticsInternal ? _analyticsInternal->Zirel().FirstInstallId() : std::string();
}

bool AnalyticsImpl::IsReinstall() const {
    return _analyticsInternal ? _analyticsInternal->Zirel().IsReinstall() : false;
}

std::string AnalyticsImpl::FirstInstallAppVersion() const {
    return _analyticsInternal ? _analyticsInternal->Zirel().FirstInstallAppVersion() : std::string();
}

void AnalyticsImpl::AddTrackingConsentListener(const std::function<void(bool)>& consentBlock) {
    // The queue keeps its own copy of the function, which Initialize later passes to this same
    // method.
    if (!_analyticsInternal) return _earlyConsentBlocks.push_back(consentBlock);
    _analyticsInternal->Zirel().AddTrackingConsentListener(consentBlock);
}

// Before start-up there is no registry, and what is sent is lost, as it is on the module's front.
void AnalyticsImpl::SendEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    if (_analyticsInternal) _analyticsInternal->LogEvent(eventId, &parameters, oneTime);
}

void AnalyticsImpl::SendEvent(const CatalogMessage& message, bool oneTime) {
    if (_analyticsInternal) _analyticsInternal->LogEvent(&message, oneTime);
}

void AnalyticsImpl::LogEvent(std::string_view eventId, const Parameters& parameters, bool oneTime) {
    TextParameters texts;
    for (const auto& [key, value] : parameters) {
        // Parameters without text are left out but the event still goes: level "3" with a null
        // skin is sent with level alone, and an event whose values are all null is sent with no
        // parameters.
        if (value.Text()) {
            texts.emplace(key, *value.Text());
        } else {
            modules::AnalyticsHelper::LogWarning("Parameter {0} has null value, ignoring.", key);
        }
    }
    SendEvent(eventId, texts, oneTime);
}

void AnalyticsImpl::SetHeaderModifier(std::string_view key, const Value& value) {
    if (_analyticsInternal) _analyticsInternal->SetHeaderModifier(key, value);
}

// The platform layer may register its loggers before start-up; they join once the registry exists, after the
// configured ones.
void AnalyticsImpl::AddLogger(std::shared_ptr<IAnalyticsLogger> logger) {
    if (!_analyticsInternal) return _earlyLoggers.push_back(std::move(logger));
    _analyticsInternal->AddLogger(std::move(logger));
}

void AnalyticsImpl::RemoveLogger(const IAnalyticsLogger& logger) {
    if (!_analyticsInternal) {
        // Loggers are matched by address, not by type or name. One removed while still queued
        // never reaches the registry. The cast discards the count that erase_if returns, since
        // this method returns nothing.
        return (void)std::erase_if(_earlyLoggers, [&](const auto& early) { return early.get() == &logger; });
    }
    _analyticsInternal->RemoveLogger(logger);
}

void AnalyticsImpl::Upload() {
    TriggerAllEventsUpload();
}

void AnalyticsImpl::TriggerAllEventsUpload() {
    if (_analyticsInternal) _analyticsInternal->Zirel().TriggerAllEventsUpload();
}

void AnalyticsImpl::ZirelEventThreshold(std::int64_t threshold) {
    // Unlike a logger, a threshold set before start-up is not kept for later, so call this after
    // Initialize; the upload interval below behaves the same way.
    if (_analyticsInternal) _analyticsInternal->Zirel().ZirelEventThreshold(threshold);
}

void AnalyticsImpl::ZirelPeriodicUploadInterval(std::int64_t interval) {
    if (_analyticsInternal) _analyticsInternal->Zirel().ZirelPeriodicUploadInterval(interval);
}

}  // namespace karvex::analytics
