/*
 * Puts a flag in front of a binding: events, header modifiers and install queries pass through
 * once the logger counts as initialised, and until then they are dropped or answered with a
 * default, leaving a line in the diagnostic log. The constructor already makes the binding, so
 * initialising hands over the start settings and raises the flag. The consent listener, the upload
 * trigger and the two tunings, defined in the header, go to the binding without asking the flag.
 */
#include "framework/analytics/loggers/zirel_analytics_logger.h"

#include <fmt/core.h>

#include <typeinfo>
#include <utility>

#include "base/type_name.h"
#include "framework/analytics/analytics_helper.h"
#include "framework/core/app/build_info.h"

namespace karvex::analytics {
namespace {

constexpr std::string_view Skipping = "Zirel SDK not initialized, skipping.";

void Print(std::string_view text) {
    modules::AnalyticsHelper::Log("[ZirelAnalyticsLogger] {}", text);
}

}  // namespace

ZirelAnalyticsLogger::ZirelAnalyticsLogger() : _zirelNativeLogger(std::make_unique<ZirelAndroidLogger>()) {
    // Through a reference to a polymorphic class, typeid gives the class of the object itself, so
    // the line names ZirelAndroidLogger and not the interface.
    const IZirelBinding& used = *_zirelNativeLogger;
    Print(fmt::format("Using zirel logger: {0}", TypeName(typeid(used))));
}

std::unique_ptr<IZirelBinding> ZirelAnalyticsLogger::GetNativeLogger() {
    return std::make_unique<ZirelAndroidLogger>();
}

void ZirelAnalyticsLogger::Initialize(std::string_view zirelAppKey, std::int64_t zirelEventThreshold,
                                      std::int64_t zirelUploadInterval, bool isDebugBuild) {
    // Members of the record that are not named here keep its own defaults.
    Initialize({.appKey = std::string(zirelAppKey),
                .appVersion = core::BuildInfo::AppVersion(),
                .eventThreshold = zirelEventThreshold,
                .uploadInterval = zirelUploadInterval,
                .isDebugBuild = isDebugBuild});
}

void ZirelAnalyticsLogger::Initialize(const ZirelOptions& options) {
    _zirelNativeLogger->Initialize(options);
    // Raised after the binding returns: if a first start throws, the logger still counts as
    // uninitialised.
    _initialized = true;
    Print("Zirel SDK initialized");
}

void ZirelAnalyticsLogger::LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    // Nothing is queued, so an event sent before the start is not delivered later.
    if (!_initialized) return Print(Skipping);
    _zirelNativeLogger->LogEvent(eventId, parameters, oneTime);
}

void ZirelAnalyticsLogger::SetHeaderModifier(std::string_view key, std::string_view value) {
    if (!_initialized) return Print(Skipping);
    _zirelNativeLogger->SetHeaderModifier(key, value);
}

bool ZirelAnalyticsLogger::CanAsk() const {
    if (!_initialized) Print("Zirel SDK not initialized, returning default value.");
    return _initialized;
}

std::string ZirelAnalyticsLogger::AdId() const {
    return CanAsk() ? _zirelNativeLogger->AdId() : std::string();
}

bool ZirelAnalyticsLogger::IsFirstSession() const {
    return CanAsk() ? _zirelNativeLogger->IsFirstSession() : false;
}

std::string ZirelAnalyticsLogger::ActivationDate() const {
    return CanAsk() ? _zirelNativeLogger->ActivationDate() : std::string();
}

bool ZirelAnalyticsLogger::IsReinstall() const {
    return CanAsk() ? _zirelNativeLogger->IsReinstall() : false;
}

int ZirelAnalyticsLogger::NumSessions() const {
    return CanAsk() ? _zirelNativeLogger->SessionCount() : 0;
}

std::string ZirelAnalyticsLogger::FirstInstallId() const {
    return CanAsk() ? _zirelNativeLogger->FirstInstallId() : std::string();
}

std::string ZirelAnalyticsLogger::FirstInstallAppVersion() const {
    return CanAsk() ? _zirelNativeLogger->FirstInstallAppVersion() : std::string();
}

}  // namespace karvex::analytics
