#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/fields.h"
#include "base/guard.h"
#include "base/tracked.h"
#include "framework/platform/config/configuration_errors.h"
#include "framework/platform/core/platform_options.h"
#include "framework/platform/networking/platform_networking.h"

namespace karvex::platform {
class IPlatformDeviceInfo;
class IPlatformIdentification;
}  // namespace karvex::platform

namespace karvex::platform::config {

/// The configuration service's answer: which scope, of which type, and the configuration itself as JSON text.
struct ConfigurationManagerResponse {
    std::string configurationScope;
    std::string type;
    std::string data;

    void Describe(Fields& fields);
};

/// Fetches this game's named configurations (scopes), filtered by environment, tenant, player and device, from the
/// platform's configuration service, and turns the last answer into the host's typed configuration on request.
/// Callers hold the class itself, not an interface of it: both its operations are templates over the configuration
/// type, which no virtual function can be.
class ConfigurationManager : public Tracked {
public:
    static constexpr const char* DefaultScope = "client-config";
    static constexpr const char* Path = "/v1/configurations";

    template <class T>
    using Finished = std::function<void(const ValueResult<T>&)>;

    /// The services must outlive the manager.
    void Initialize(ConfigurationOptions options, IPlatformNetworking& networking,
                    const IPlatformIdentification& identification, const IPlatformDeviceInfo& deviceInfo,
                    PlatformEnvironment environment);

    /// In both operations an empty scope is the default one.

    /// The scope's configuration, else `defaultConfig`. The answer last fetched is read once, when first asked for.
    template <class T>
    T Get(T defaultConfig, std::string scope = DefaultScope) {
        if (scope.empty()) scope = DefaultScope;
        if (const auto known = _cachedObject.find(scope); known != _cachedObject.end()) {
            if (const T* cached = std::any_cast<T>(&known->second)) return *cached;
        }
        if (_cachedData.first.empty() || _cachedData.first != scope) return defaultConfig;
        // The answer is read into a new configuration, as a fetch reads it, not over the default: members it lacks
        // keep the type's own values. An answer that is no configuration of the type serves the default.
        std::optional<T> read = Parse<T>(_cachedData.second, T{});
        if (!read) return defaultConfig;
        _cachedObject[scope] = *read;
        return *read;
    }

    /// Asks for the scope anew; `finished` gets its configuration or the error.
    template <class T>
    void FetchFromRemote(Finished<T> finished, std::string scope = DefaultScope) {
        if (scope.empty()) scope = DefaultScope;
        Fetch(scope, Guard(this, [this, scope,
                                  finished = std::move(finished)](const IPlatformNetworkResponse<JsonValue>& response) {
                  if (response.Error()) {
                      return finished(ValueResult<T>::Error(
                          std::make_exception_ptr(ConfigurationApiException::FromPlatformNetworkResponse(response))));
                  }
                  // The answer is read whole before anything is kept: an answer whose data is no configuration of the
                  // type is an error for the caller and leaves the last good answer in place, rather than storing a
                  // text that no later `Get` could read. The reader reports no exception of its own, so the error
                  // says which scope could not be read.
                  std::optional<T> read = Parse<T>(response.RawData(), T{});
                  if (!read) {
                      return finished(ValueResult<T>::Error(std::make_exception_ptr(
                          FormatError("The configuration answer of '" + scope + "' cannot be read."))));
                  }
                  _cachedData = {scope, response.RawData()};
                  _cachedObject[scope] = *read;
                  finished(ValueResult<T>::Success(std::move(*read)));
              }));
    }

    /// The query of every request for the scope, in order.
    NameValueCollection PrepareFilters(const std::string& scope) const;

private:
    /// An answer's configuration laid over `value`; none when the answer or its data is not JSON of the right kind.
    template <class T>
    static std::optional<T> Parse(const std::string& answer, T value) {
        const auto response = TryFromJsonText<ConfigurationManagerResponse>(answer);
        if (!response || !ReadJsonText(response->data, value)) return std::nullopt;
        return value;
    }

    void Fetch(const std::string& scope, IPlatformNetworking::Callback<JsonValue> done);
    void OnInitialFetch(const IPlatformNetworkResponse<JsonValue>& response);

    IPlatformNetworking* _networking = nullptr;
    const IPlatformIdentification* _identification = nullptr;
    const IPlatformDeviceInfo* _deviceInfo = nullptr;
    PlatformEnvironment _environment = PlatformEnvironment::Production;
    std::function<void(const Result&)> _initialized;
    std::map<std::string, std::any> _cachedObject;
    /// The scope of the last successful fetch, and its answer.
    std::pair<std::string, std::string> _cachedData;
};

}  // namespace karvex::platform::config
