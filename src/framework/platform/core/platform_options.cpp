#include "framework/platform/core/platform_options.h"

#include "base/fields.h"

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
    : _gameTokenId(std::move(gameTokenId)), _environment(environment.value_or(evaluator.DetermineEnvironment())) {}

PlatformLoggerOptions::PlatformLoggerOptions(PlatformLogLevel logLevel,
                                             std::shared_ptr<const IRemoteLoggerOptions> remoteLoggerOptions)
    : LogLevel(logLevel),
      RemoteLoggerOptions(remoteLoggerOptions ? std::move(remoteLoggerOptions)
                                              : std::make_shared<platform::RemoteLoggerOptions>(false, 5)) {}

PlatformLoggerOptions::PlatformLoggerOptions(PlatformEnvironment environment)
    : PlatformLoggerOptions(DefaultLogLevel(environment)) {}

PlatformLoggerOptions PlatformLoggerOptions::DefaultOptions(PlatformEnvironment environment) {
    return PlatformLoggerOptions(environment);
}

void SegXPTracking::Describe(Fields& fields) {
    fields("trackingKey", trackingKey);
    fields("trackingValue", trackingValue);
}

void ABTestTest::Describe(Fields& fields) {
    Test::Describe(fields);
    fields("isSegxpExperiment", isSegxpExperiment);
}

void ABTestConfig::Describe(Fields& fields) {
    fields("tests", tests);
    fields("SegXPTracking", SegXPTracking);
}

NotificationChannel::NotificationChannel(std::string id, std::string name, std::string description,
                                         platform::NotificationImportance importance)
    : Id(std::move(id)),
      Name(std::move(name)),
      Description(std::move(description)),
      NotificationImportance(importance) {}

std::string Result::ToString() const {
    if (IsSuccessful()) return "Result";
    try {
        std::rethrow_exception(_error);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an error of unknown type";
    }
}

}  // namespace karvex::platform
