#pragma once

#include "game/metagame/core/payloads.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/date_time.h"
#include "base/json.h"
#include "base/ref.h"
#include "base/signal.h"
#include "framework/net/client/cache.h"
#include "framework/net/socket/routes.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::pvp {

/// The game server's PvP switches, as "getConfig" answers them under "pvpRevamp".
struct RemoteConfig {
    bool enabled = false;
    bool showNewMatchUi = false;
    bool showNewProximitySensor = false;
    bool isMenuOnboardingEnabled = false;
    bool isPinOnboardingEnabled = false;
    bool isPinOnboardingBackgroundOverlayEnabled = false;

    void Describe(Fields& fields);
};

/// The answer of "getConfig": the server's code and message, and the switches. An answer without "pvpRevamp" keeps
/// the fresh record, every switch off.
struct GetConfigResponse : metagame::BasePayloadResponse {
    RemoteConfig pvpRevamp;

    void Describe(Fields& fields);
};

/// The configuration as the device keeps it between launches.
struct PvpConfigData {
    bool Enabled = false;
    bool ShowNewProximitySensor = false;
    bool IsMenuOnboardingEnabled = false;
    bool IsPinOnboardingEnabled = false;
    bool IsPinOnboardingBackgroundOverlayEnabled = false;

    void Describe(Fields& fields);
};

/// An answer of "getConfig" as its caller reads it.
class IGetConfigResponse {
public:
    virtual ~IGetConfigResponse() = default;
    virtual bool Success() const = 0;
    virtual bool Enabled() const = 0;
    virtual bool ShowNewMatchUi() const = 0;
    virtual bool ShowNewProximitySensor() const = 0;
    virtual bool IsMenuOnboardingEnabled() const = 0;
    virtual bool IsPinOnboardingEnabled() const = 0;
    virtual bool IsPinOnboardingBackgroundOverlayEnabled() const = 0;
};

/// The switches of an answer, copied when it arrives.
class ConfigResponseAdapter final : public IGetConfigResponse {
public:
    ConfigResponseAdapter(bool success, const GetConfigResponse& response)
        : _success(success), _config(response.pvpRevamp) {}

    bool Success() const override { return _success; }
    bool Enabled() const override { return _config.enabled; }
    bool ShowNewMatchUi() const override { return _config.showNewMatchUi; }
    bool ShowNewProximitySensor() const override { return _config.showNewProximitySensor; }
    bool IsMenuOnboardingEnabled() const override { return _config.isMenuOnboardingEnabled; }
    bool IsPinOnboardingEnabled() const override { return _config.isPinOnboardingEnabled; }
    bool IsPinOnboardingBackgroundOverlayEnabled() const override {
        return _config.isPinOnboardingBackgroundOverlayEnabled;
    }

private:
    bool _success;
    RemoteConfig _config;
};

class IPvpConfigHandler {
public:
    virtual ~IPvpConfigHandler() = default;
    /// One request; the callback is called exactly once, also on failure (then `Success` is false).
    virtual void GetConfig(std::function<void(const IGetConfigResponse&)> callback) = 0;
};

/// The body of "getConfig": nothing.
struct GetConfigRequest : metagame::EmptyRequest {};

/// Asks "pvpRevampHandler" for the PvP switches, beside the queue of requests.
class PvpConfigHandler final : public IPvpConfigHandler {
public:
    static constexpr const char* GetConfigRoute = "getConfig";

    explicit PvpConfigHandler(metagame::IMetagameCommunication& metagameHandler) : MetagameHandler(metagameHandler) {}

    void GetConfig(std::function<void(const IGetConfigResponse&)> callback) override;

    metagame::IMetagameCommunication& MetagameHandler;
};

/// A failed answer of the game server: its code and message.
class IErrorData {
public:
    virtual ~IErrorData() = default;
    virtual const std::string& Code() const = 0;
    virtual const std::string& Message() const = 0;
};

class ErrorData final : public IErrorData {
public:
    ErrorData(std::string code, std::string message) : _code(std::move(code)), _message(std::move(message)) {}

    const std::string& Code() const override { return _code; }
    const std::string& Message() const override { return _message; }

private:
    std::string _code;
    std::string _message;
};

/// The hub's own requests to "pvpRevampHandler". A callback left empty is skipped.
class IPvpHandler {
public:
    virtual ~IPvpHandler() = default;
    /// Opens a visit of the hub, tagged with its analytics interaction; answers when the player's match under way
    /// ends (the Unix epoch, or a past time: none). Sent beside the queue of requests.
    virtual void StartInteraction(const std::string& interactionId, std::function<void(DateTime)> onSuccess = {},
                                  std::function<void(const IErrorData&)> onError = {}) = 0;
    /// Reports a player of a match that the player has played, for `reason` (a report reason's name).  A report
    /// goes to the same server handler as the hub's visit, as "reportPlayer", so it is sent from here.
    virtual void ReportPlayer(const std::string& matchId, const std::string& reportedPublicId,
                              const std::string& reason, std::function<void()> onSuccess,
                              std::function<void(const IErrorData&)> onError) = 0;
};

/// The body of "startInteraction".
struct StartInteractionRequest {
    std::string interactionId;

    void Describe(Fields& fields);
};

/// The answer of "startInteraction": the end of the player's current or last match, in seconds since the epoch.
struct StartInteractionResponse : metagame::BasePayloadResponse {
    int64_t endOfMatchUnixTime = 0;

    void Describe(Fields& fields);
};

/// The body of "reportPlayer".
struct ReportPlayerRequest {
    std::string matchId;
    std::string reportedPlayerPublicID;
    std::string reason;

    void Describe(Fields& fields);
};

class PvpHandler final : public IPvpHandler {
public:
    static constexpr const char* StartInteractionAction = "startInteraction";

    explicit PvpHandler(metagame::IMetagameCommunication& communication) : _communication(communication) {}

    void StartInteraction(const std::string& interactionId, std::function<void(DateTime)> onSuccess = {},
                          std::function<void(const IErrorData&)> onError = {}) override;
    void ReportPlayer(const std::string& matchId, const std::string& reportedPublicId, const std::string& reason,
                      std::function<void()> onSuccess, std::function<void(const IErrorData&)> onError) override;

private:
    /// Sends the request's fields as a JSON object, reads the answer as `Response`, checks its code and hands the
    /// answer or its error to the callbacks.
    template <class Response, class Request>
    void Send(const Request& request, const char* action, std::function<void(const Response&)> onSuccess,
              std::function<void(const IErrorData&)> onError, bool parallel);

    metagame::IMetagameCommunication& _communication;
    const net::RouteBuilder _routeBuilder{"metagame", "pvpRevampHandler"};
};

/// The hub's client of "pvpRevampHandler"; made by each build of the hub.
class PvpClient {
public:
    explicit PvpClient(std::unique_ptr<IPvpHandler> handler) : _handler(std::move(handler)) {}
    explicit PvpClient(metagame::IMetagameCommunication& communication)
        : _handler(std::make_unique<PvpHandler>(communication)) {}

    void StartInteraction(const std::string& interactionId, std::function<void(DateTime)> onSuccess = {},
                          std::function<void(const IErrorData&)> onError = {}) {
        _handler->StartInteraction(interactionId, std::move(onSuccess), std::move(onError));
    }
    void ReportPlayer(const std::string& matchId, const std::string& reportedPublicId, const std::string& reason,
                      std::function<void()> onSuccess, std::function<void(const IErrorData&)> onError) {
        _handler->ReportPlayer(matchId, reportedPublicId, reason, std::move(onSuccess), std::move(onError));
    }

private:
    std::unique_ptr<IPvpHandler> _handler;
};

/// The PvP switches that the hub, the onboarding and the older menus read.
class IPvpConfigService : public Tracked {
public:
    /// Raised when a configuration is there: the one kept on the device at start-up, then each fetched one.
    Signal<> Fetched;

    virtual bool Enabled() const = 0;
    virtual bool ShowNewProximitySensor() const = 0;
    virtual bool IsMenuOnboardingEnabled() const = 0;
    virtual bool IsPinOnboardingEnabled() const = 0;
    virtual bool IsPinOnboardingBackgroundOverlayEnabled() const = 0;
    virtual bool IsFetched() const = 0;
};

/// Fetches the PvP configuration once connected; the last one fetched is kept on the device and holds from the next
/// launch's start, before the server has answered.
class PvpConfigService final : public IPvpConfigService {
public:
    static constexpr const char* CacheId = "Services.PVP.PvpConfigService::cacheId";
    static constexpr const char* DataCacheKey = "cache::dataCacheKey";

    explicit PvpConfigService(metagame::IMetagameCommunication& communication);

    void Fetch();

    bool Enabled() const override { return _data.Enabled; }
    bool ShowNewProximitySensor() const override { return _data.ShowNewProximitySensor; }
    bool IsMenuOnboardingEnabled() const override { return _data.IsMenuOnboardingEnabled; }
    bool IsPinOnboardingEnabled() const override { return _data.IsPinOnboardingEnabled; }
    bool IsPinOnboardingBackgroundOverlayEnabled() const override {
        return _data.IsPinOnboardingBackgroundOverlayEnabled;
    }
    bool IsFetched() const override { return _isFetched; }

    /// An answer of "getConfig": a successful one replaces the record, is kept on the device and marks the service
    /// fetched; a refused one changes nothing.
    void HandleConfigResponse(const IGetConfigResponse& response);

private:
    void SetFetched();
    void SaveDataOnCache();
    void LoadDataFromCache();

    metagame::IMetagameCommunication& _metagameCommunication;
    net::Cache _cache{CacheId};
    PvpConfigData _data;
    bool _isFetched = false;
};

}  // namespace karvex::pvp
