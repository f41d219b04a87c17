/*
 * Answers where the platform's web services are and which ids the game shows them, all from the
 * settings topic "platform". Nothing is kept between calls: each accessor goes through `Read`, so
 * two calls in a row may see different settings if these change in between. The address accessors
 * share the choice of environment in `Addresses`, and `Hosts` reduces four of those addresses with
 * `HostOf` to a form that can be compared.
 */
#include "framework/platform/networking/platform_services.h"

#include <algorithm>

#include "base/fields.h"
#include "base/strings.h"
#include "engine/device/settings.h"

namespace karvex::platform {
namespace {

struct PlatformSettings {
    std::string environment = "Production";
    std::string gameTokenId = "karvex";
    std::string analyticsAppId = "com-brisvale-karvex";
    // The game's key with the attribution service is a setting rather than a constant of the code, like any key;
    // config/platform.json holds the game's own.
    std::string attributionAppToken;
    std::string cloudSaveDeviceName;
    PlatformServiceAddresses production;
    PlatformServiceAddresses local;

    void Describe(Fields& fields) {
        fields("environment", environment);
        fields("gameTokenId", gameTokenId);
        fields("analyticsAppId", analyticsAppId);
        fields("attributionAppToken", attributionAppToken);
        fields("cloudSaveDeviceName", cloudSaveDeviceName);
        fields("production", production);
        fields("local", local);
    }
};

PlatformSettings Read() {
    return Settings::Read<PlatformSettings>("platform");
}

}  // namespace

void PlatformServiceAddresses::Describe(Fields& fields) {
    fields("authentication", authentication);
    fields("metrics", metrics);
    fields("logs", logs);
    fields("store", store);
    fields("configuration", configuration);
    fields("cloudSave", cloudSave);
    fields("experiments", experiments);
}

PlatformServiceAddresses PlatformServices::Addresses() {
    const PlatformSettings settings = Read();
    // Only the exact text "Local" picks the local addresses; "local" or any other text falls to
    // production.
    return settings.environment == "Local" ? settings.local : settings.production;
}

std::string PlatformServices::CloudSaveHost() {
    return Addresses().cloudSave;
}

std::string PlatformServices::StoreHost() {
    return Addresses().store;
}

std::string PlatformServices::AuthenticationHost() {
    return Addresses().authentication;
}

std::string PlatformServices::ConfigurationHost() {
    return Addresses().configuration;
}

std::string PlatformServices::RemoteLoggingHost() {
    return Addresses().logs;
}

std::set<std::string> PlatformServices::Hosts() {
    return {HostOf(StoreHost()), HostOf(ConfigurationHost()), HostOf(AuthenticationHost()),
            HostOf(RemoteLoggingHost())};
}

bool PlatformServices::IsPlatformHeader(std::string_view name) {
    return std::ranges::find(Headers, name) != Headers.end();
}

std::string PlatformServices::GameTokenId() {
    return Read().gameTokenId;
}

std::string PlatformServices::AnalyticsAppId() {
    return Read().analyticsAppId;
}

std::string PlatformServices::AttributionAppToken() {
    return Read().attributionAppToken;
}

std::string PlatformServices::CloudSaveDeviceName() {
    return Read().cloudSaveDeviceName;
}

std::string HostOf(std::string_view url) {
    const auto separator = url.find("://");
    // Stays empty when the address has no "://"; then no port counts as the default, and
    // "a.example:443" keeps its port.
    std::string scheme;
    if (separator != std::string_view::npos) {
        scheme = ToLower(url.substr(0, separator));
        url.remove_prefix(separator + 3);
    }
    std::string host = ToLower(url.substr(0, url.find_first_of("/?#")));
    const std::string_view defaultPort = scheme == "https" ? ":443" : scheme == "http" ? ":80" : "";
    if (!defaultPort.empty() && host.ends_with(defaultPort)) host.resize(host.size() - defaultPort.size());
    return host;
}

}  // namespace karvex::platform
