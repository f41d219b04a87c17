/*
 * Fetches the default scope once at start-up and keeps the raw answer, which the header's `Get`
 * turns into a typed configuration when first asked. `Initialize` stores the services and the
 * host's handler, then sends the request. `OnInitialFetch` checks the answer, caches it and
 * reports the result. This request and those of `FetchFromRemote` go through `Fetch`, with the
 * query of `PrepareFilters`. The service pointers are null until `Initialize`, so it must be
 * called before anything that fetches.
 */
#include "framework/platform/config/configuration_manager.h"

#include "base/guard.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/platform_services.h"

namespace karvex::platform::config {

void ConfigurationManagerResponse::Describe(Fields& fields) {
    fields("configurationScope", configurationScope);
    fields("type", type);
    fields("data", data);
}

void ConfigurationManager::Initialize(ConfigurationOptions options, IPlatformNetworking& networking,
                                      const IPlatformIdentification& identification,
                                      const IPlatformDeviceInfo& deviceInfo, PlatformEnvironment environment) {
    _networking = &networking;
    _identification = &identification;
    _deviceInfo = &deviceInfo;
    _environment = environment;
    // Kept before the request goes out, so that the handler is in place whenever the answer comes.
    _initialized = std::move(options.Initialized);
    Fetch(DefaultScope, Guard(this, &ConfigurationManager::OnInitialFetch));
}

void ConfigurationManager::OnInitialFetch(const IPlatformNetworkResponse<JsonValue>& response) {
    // Taken out of the member first, so each `Initialize` reports at most once, whichever branch
    // below ends the call.
    auto initialized = std::exchange(_initialized, nullptr);
    if (response.Error()) {
        if (initialized) {
            initialized(Result::Error(
                std::make_exception_ptr(ConfigurationApiException::FromPlatformNetworkResponse(response))));
        }
        return;
    }
    // An answer that is no configuration, such as a captive portal's page, is a failed fetch.
    const auto answer = TryFromJsonText<ConfigurationManagerResponse>(response.RawData());
    // JSON is nested here: the answer is an object whose `data` is itself JSON text, and both
    // levels must parse. The configuration type is not known yet, so data of the wrong kind passes
    // here and makes `Get` return its default later.
    if (!answer || !JsonValue::TryParse(answer->data)) {
        if (initialized) {
            initialized(Result::Error(std::make_exception_ptr(
                FormatError(std::string("The configuration answer of '") + DefaultScope + "' cannot be read."))));
        }
        return;
    }
    _cachedData = {DefaultScope, response.RawData()};
    // `Get` looks among the records first, so one read from an earlier answer would hide the new
    // text.
    _cachedObject.erase(DefaultScope);
    if (initialized) initialized(Result::Success());
}

NameValueCollection ConfigurationManager::PrepareFilters(const std::string& scope) const {
    const IPlatformPlayer& player = _identification->Player();
    const InstallInfo install = _identification->CurrentInstall();
    return {
        {"project", {_identification->GameTokenId()}},
        {"environment", {ToLowercaseString(_environment)}},
        {"tenantId", {_identification->TenantId()}},
        {"configurationScope", {scope}},
        {"playerId", {player.PublicPlayerId()}},
        {"deviceModel", {_deviceInfo->Model()}},
        {"region", {_deviceInfo->Region().CountryCode}},
        {"deviceLanguage", {_deviceInfo->Region().LanguageCode}},
        {"gameVersion", {install.gameVersion}},
        {"osVersion", {_deviceInfo->System().Version}},
        {"buildNumber", {install.gameBuildNumber}},
        {"sessionCount", {std::to_string(_identification->SessionCount())}},
        {"platform", {"android"}},
    };
}

// The path is the same for every scope; only the `configurationScope` filter tells them apart.
void ConfigurationManager::Fetch(const std::string& scope, IPlatformNetworking::Callback<JsonValue> done) {
    _networking->SendRequest(HTTPMethod::Get, PlatformServices::ConfigurationHost() + Path, std::nullopt, {},
                             PrepareFilters(scope), {}, std::move(done));
}

}  // namespace karvex::platform::config
