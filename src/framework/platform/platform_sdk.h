#pragma once

#include <functional>
#include <string>

namespace karvex {
class Fields;
}

namespace karvex::platform {

class IOrlentaPlatform;

/// How often the platform's telemetry is flushed and which share of devices sends it, from the client configuration.
struct TelemetryConfig {
    static constexpr const char* ConfigKey = "TelemetryConfig";

    /// Milliseconds.
    int FlushInterval = 5000;
    double SamplingRate = 0.1;

    /// Retail builds flush every 5 s from one device in ten; others every 2 s from all. One instance, made from the
    /// edition at its first use.
    static const TelemetryConfig& Default();
    /// The client configuration's value over `Default` once its module exists, else `Default`.
    static TelemetryConfig Get();
    void Describe(Fields& fields);
};

/// The game's entry to the platform: it chooses the options and builds the platform the first time anybody asks.
class PlatformSDK {
public:
    /// Builds the platform when none is stored; a disposed one is still answered.
    static IOrlentaPlatform& Instance();
    /// Whether a platform is stored, without building one: disposal at shutdown must not build a platform anew.
    static bool IsBuilt();
    /// Where the game's user id, written with dashes, comes from. The application sets it before the first build.
    static void SetUserIdSource(std::function<std::string()> userId);
    /// The composition root's disposal of `Instance` at shutdown; `Instance` keeps answering the disposed platform.
    static void Dispose();

private:
    static void InitializeOrlentaPlatformSDK();
};

}  // namespace karvex::platform
