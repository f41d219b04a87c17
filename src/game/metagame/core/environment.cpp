#include "game/metagame/core/environment.h"

#include "base/strings.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "game/metagame/core/connector_remote_config.h"

namespace karvex::metagame {
namespace {

using Environment = EnvironmentChooser::Environment;

constexpr const char* CurrentKey = "EnvironmentCurrent";
constexpr const char* LocalAddressKey = "EnvironmentLocalAddress";
constexpr const char* StagServerNumberKey = "StagServerNumber";

/// One environment's addresses of the connector and the two REST services, as the settings file keeps them: each
/// environment's addresses together. A service's EnvironmentUrl is read across the three records, by UrlOf.
struct Addresses {
    std::string connector;
    std::string backendApiUrl;
    std::string cloudSaveUrl;

    void Describe(Fields& fields) {
        fields("connector", connector);
        fields("backendApiUrl", backendApiUrl);
        fields("cloudSaveUrl", cloudSaveUrl);
    }
};

struct EnvironmentSettings {
    Environment environment = Environment::Production;
    Addresses production;
    Addresses staging;
    Addresses local;

    void Describe(Fields& fields) {
        fields("environment", environment);
        fields("production", production);
        fields("staging", staging);
        fields("local", local);
    }
};

EnvironmentSettings ReadSettings() {
    return Settings::Read<EnvironmentSettings>("metagame");
}

// Read at each use rather than fixed when first asked. A shipped game's settings never change while it runs; but each
// stand-in started in one process (a test's, the drive tool's) lays its own addresses on free ports over them, and the
// game made after it must reach that one.
EnvironmentUrl UrlOf(std::string Addresses::* service) {
    const EnvironmentSettings settings = ReadSettings();
    return {settings.production.*service, settings.staging.*service, settings.local.*service};
}

}  // namespace

std::string EnvironmentUrl::Value() const {
    switch (EnvironmentChooser::CurrentEnvironment()) {
        case Environment::Staging: return ReplaceAll(stagingFormat, "{0}", EnvironmentChooser::StagServerNumber());
        case Environment::Local: return ReplaceAll(localStringFormat, "{0}", EnvironmentChooser::LocalAddress());
        default: return production;
    }
}

const ConnectorRemoteConfigWrapper EnvironmentChooser::connectorRemoteConfig{};

// A shipped build would always answer Production. The deployment settings choose here instead, because the games that
// this tree builds talk to the loopback stand-in, which is reached as the local environment over plain connections:
// the production addresses and certificate would reach nothing.
EnvironmentChooser::Environment EnvironmentChooser::CurrentEnvironment() {
    const Environment chosen = ReadSettings().environment;
    return chosen == Environment::Staging || chosen == Environment::Local ? chosen : Environment::Production;
}

void EnvironmentChooser::SetCurrentEnvironment(Environment environment) {
    Preferences::SetInt(CurrentKey, static_cast<int>(environment));
}

bool EnvironmentChooser::IsProduction() {
    return CurrentEnvironment() == Environment::Production;
}

bool EnvironmentChooser::IsStag() {
    return CurrentEnvironment() == Environment::Staging;
}

std::string EnvironmentChooser::StackName() {
    return ToLower(EnumName(CurrentEnvironment()));
}

std::string EnvironmentChooser::LocalAddress() {
    return Preferences::GetString(LocalAddressKey, "localhost");
}

void EnvironmentChooser::SetLocalAddress(std::string address) {
    Preferences::SetString(LocalAddressKey, std::move(address));
}

std::string EnvironmentChooser::StagServerNumber() {
    return Preferences::GetString(StagServerNumberKey, BackendStackSettings::LoadStackNumberFromSettings());
}

void EnvironmentChooser::SetStagServerNumber(std::string number) {
    Preferences::SetString(StagServerNumberKey, std::move(number));
}

EnvironmentUrl EnvironmentChooser::GetBackendUrl() {
    EnvironmentUrl url = UrlOf(&Addresses::connector);
    url.production = connectorRemoteConfig.GetConnectionDNS();
    return url;
}

EnvironmentUrl EnvironmentChooser::BackendApiUrl() {
    return UrlOf(&Addresses::backendApiUrl);
}

EnvironmentUrl EnvironmentChooser::CloudSaveUrl() {
    return UrlOf(&Addresses::cloudSaveUrl);
}

Url Url::FromSettings() {
    return {ReadSettings().production.connector};
}

std::string ConnectorRemoteConfigWrapper::GetConnectionDNS() const {
    const std::string& served = ConnectorRemoteConfig::Get().ConnectionDNS;
    return served.empty() ? Url::FromSettings().Value() : served;
}

std::string BackendStackSettings::LoadStackNumberFromSettings() {
    return "00";
}

}  // namespace karvex::metagame
