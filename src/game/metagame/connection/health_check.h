#pragma once

#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "game/metagame/core/handler.h"

namespace karvex::metagame {

/// Asks the game server whether it still answers.
class IMetagameHealthCheck {
public:
    virtual ~IMetagameHealthCheck() = default;

    /// Whether the server answered with success.
    Signal<bool> HealthCheckCallback;

    virtual void SendHealthCheck() = 0;
};

/// Asks the connector, on the request queue. It is a handler like the features' own: the communication it sends
/// through and its route builder are the handler base's two fields.
class MetagameHealthCheck : public Tracked, public IMetagameHealthCheck {
public:
    static constexpr const char* healthCheckHandlerName = "healthCheckHandler";
    static constexpr const char* healthCheckRouteName = "healthCheck";

    explicit MetagameHealthCheck(IMetagameCommunication& communication);

    void SendHealthCheck() override;

private:
    Ref<IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Connector, healthCheckHandlerName};
};

/// Keeps the timers of the health check, in real time.
class HealthCheckRunner : public Component {
public:
    Signal<> SendHealthCheck;
    Signal<> ToleranceTimeRunOut;

    void Setup(float period, float tolerance, float secondsToStart);
    // The three below are the monitor's writes to the runner's timers, kept here with the timers they set.
    /// The delay before the first check counts from here.
    void MarkFirstConnection();
    /// Active again on success, inactive on failure; either way nothing is pending any more.
    void OnAnswered(bool success);
    void Stop() { _connectionEstablished = false; }

private:
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;

    float _healthCheckPeriod = 0;
    float _toleranceTimeChecking = 0;
    float _secondsToStartChecking = 0;
    float _lastTimeChecked = 0;
    float _currentWaitingTime = 0;
    float _firstTimeMetagameWasConnected = 0;
    bool _isWaitingResponse = false;
    bool _connectionEstablished = false;
};

/// Drops a connection that looks open but no longer answers, when the remote configuration switches the check on.
class HealthCheckMonitor : public Tracked {
public:
    HealthCheckMonitor(IMetagameHealthCheck& healthCheck, IMetagameStatus& status, IMetagameConnection& connection,
                       HealthCheckRunner& runner);
    /// The application owns the monitor, so it disposes of it by destroying it, as it is itself destroyed.
    ~HealthCheckMonitor() override { Dispose(); }

    static bool IsHealthCheckEnabled();
    /// Drops its subscriptions to the client while the application lives, to the remote configuration, and to the
    /// runner while that still exists.
    void Dispose();

private:
    void InitHealthCheck();
    void FirstTimeMetagameConnected();
    void OnSendHealthCheck();
    void OnHealthCheckCallback(bool success);
    void DisconnectMetagame();
    void MetagameDisconnected();

    Ref<IMetagameHealthCheck> _metagameHealthCheck;
    Ref<IMetagameStatus> _metagameStatus;
    Ref<IMetagameConnection> _metagameConnection;
    Ref<HealthCheckRunner> _healthCheckRunner;
    core::TagLogger _logger{"health check monitor"};
};

}  // namespace karvex::metagame
