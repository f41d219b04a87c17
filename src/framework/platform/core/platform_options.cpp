#include "framework/platform/core/platform_options.h"

namespace karvex::platform {

std::string ToLowercaseString(PlatformEnvironment environment) {
    switch (environment) {
        case PlatformEnvironment::Sandbox:
        case PlatformEnvironment::Development: return "development";
        case PlatformEnvironment::Internal:
        case PlatformEnvironment::Staging: return "staging";
        case PlatformEnvironment::Alpha: return "alpha";
        case PlatformEnvironment::Production: return "production";
    }
    return "unknown";
}

PlatformLogLevel DefaultLogLevel(PlatformEnvironment environment) {
    switch (environment) {
        case PlatformEnvironment::Sandbox:
        case PlatformEnvironment::Development: return PlatformLogLevel::Debug;
        case PlatformEnvironment::Alpha:
        case PlatformEnvironment::Production: return PlatformLogLevel::Warn;
        default: return PlatformLogLevel::Info;
    }
}

bool IsDefined(PlatformEnvironment environment) {
    const int value = static_cast<int>(environment);
    return value >= 0 && value <= static_cast<int>(PlatformEnvironment::Production);
}

PlatformEnvironment PlatformEnvironmentEvaluator::DetermineEnvironment() const {
    if (IsDevelopment) return PlatformEnvironment::Development;
    if (IsStaging) return PlatformEnvironment::Staging;
    if (IsAlpha) return PlatformEnvironment::Alpha;
    if (IsProduction) return PlatformEnvironment::Production;
    return PlatformEnvironment::Staging;
}

OrlentaPlatformOptions::OrlentaPlatformOptions(std::string gameTokenId, std::optional<PlatformEnvironment> environment,
                                               PlatformEnvironmentEvaluator evaluator)
    : GameTokenId(std::move(gameTokenId)), Environment(environment.value_or(evaluator.DetermineEnvironment())) {}

PlatformLoggerOptions PlatformLoggerOptions::DefaultOptions(PlatformEnvironment environment) {
    return {.LogLevel = DefaultLogLevel(environment)};
}

}  // namespace karvex::platform
