#pragma once

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace karvex {
class Fields;
}

namespace karvex::platform {

/// The addresses of the platform's web services, each a scheme and host without a trailing "/". They are deployment
/// settings rather than constants, so that a build can be pointed at a stand-in of the services.
struct PlatformServiceAddresses {
    std::string authentication;
    std::string metrics;
    std::string logs;
    std::string store;
    std::string configuration;
    std::string cloudSave;
    /// The experiments manager, which hears which segmented experiments a player is in.
    std::string experiments;

    void Describe(Fields& fields);
};

/// The names of the platform's services, from the settings topic "platform".
struct PlatformServices {
    static constexpr std::string_view TenantIdHeader = "Orlenta-Platform-Tenant-Id";
    static constexpr std::string_view PlayerIdHeader = "Orlenta-Platform-Player-Id";
    static constexpr std::string_view PlayerTokenHeader = "Orlenta-Platform-Player-Token";
    static constexpr std::array<std::string_view, 3> Headers = {TenantIdHeader, PlayerIdHeader, PlayerTokenHeader};

    /// Those of the chosen environment, read anew at each call.
    static PlatformServiceAddresses Addresses();
    /// The base address of each platform service in the chosen environment, its path is the caller's. These come
    /// from the settings rather than being fixed, so that a build can be pointed at a stand-in of the services.
    static std::string CloudSaveHost();
    static std::string StoreHost();
    static std::string AuthenticationHost();
    static std::string ConfigurationHost();
    static std::string RemoteLoggingHost();
    /// The hosts that receive the platform headers: store, configuration, authentication and log collection; not
    /// cloud save, nor the metrics collector.
    static std::set<std::string> Hosts();
    /// Whether the name is one of `Headers`, compared exactly, case and all.
    static bool IsPlatformHeader(std::string_view name);

    static std::string GameTokenId();
    static std::string AnalyticsAppId();
    static std::string AttributionAppToken();
    /// What the document service is sent as the name of the device that publishes: one fixed text for every device.
    static std::string CloudSaveDeviceName();
};

/// The host part of an absolute address, with its port: "127.0.0.2:5051". The scheme's own port is left out, so that
/// "https://a.example:443/x" and "https://a.example/x" name one host.
std::string HostOf(std::string_view url);

}  // namespace karvex::platform
