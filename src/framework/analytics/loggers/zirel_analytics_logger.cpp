#include "framework/analytics/loggers/zirel_analytics_logger.h"

#include <fmt/core.h>

#include <typeinfo>
#include <utility>

#include "base/type_name.h"
#include "framework/analytics/analytics_helper.h"

namespace karvex::analytics {
namespace {

constexpr std::string_view Skipping = "Zirel SDK not initialized, skipping.";

void Print(std::string_view text) {
    AnalyticsHelper::Log(fmt::format("[ZirelAnalyticsLogger] {}", text));
}

}  // namespace

ZirelAnalyticsLogger::ZirelAnalyticsLogger(std::unique_ptr<IZirelBinding> binding) : _binding(std::move(binding)) {
    const IZirelBinding& used = *_binding;
    Print(fmt::format("Using zirel logger: {0}", TypeName(typeid(used))));
}

void ZirelAnalyticsLogger::Initialize(const ZirelOptions& options) {
    _binding->Initialize(options);
    _initialized = true;
    Print("Zirel SDK initialized");
}

void ZirelAnalyticsLogger::LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    if (!_initialized) return Print(Skipping);
    _binding->LogEvent(eventId, parameters, oneTime);
}

void ZirelAnalyticsLogger::SetHeaderModifier(std::string_view key, std::string_view value) {
    if (!_initialized) return Print(Skipping);
    _binding->SetHeaderModifier(key, value);
}

bool ZirelAnalyticsLogger::CanAsk() const {
    if (!_initialized) Print("Zirel SDK not initialized, returning default value.");
    return _initialized;
}

std::string ZirelAnalyticsLogger::AdId() const {
    return CanAsk() ? _binding->AdId() : std::string();
}

bool ZirelAnalyticsLogger::IsFirstSession() const {
    return CanAsk() ? _binding->IsFirstSession() : false;
}

std::string ZirelAnalyticsLogger::ActivationDate() const {
    return CanAsk() ? _binding->ActivationDate() : std::string();
}

bool ZirelAnalyticsLogger::IsReinstall() const {
    return CanAsk() ? _binding->IsReinstall() : false;
}

int ZirelAnalyticsLogger::NumSessions() const {
    return CanAsk() ? _binding->SessionCount() : 0;
}

std::string ZirelAnalyticsLogger::FirstInstallId() const {
    return CanAsk() ? _binding->FirstInstallId() : std::string();
}

std::string ZirelAnalyticsLogger::FirstInstallAppVersion() const {
    return CanAsk() ? _binding->FirstInstallAppVersion() : std::string();
}

}  // namespace karvex::analytics
