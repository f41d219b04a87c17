#pragma once

#include "engine/scene/component.h"
#include "game/metagame/core/handler.h"

namespace karvex::metagame {

/// Asks the connector whether it is still there.
class MetagameHealthCheck : public Tracked, private Handler {
public:
    explicit MetagameHealthCheck(IMetagameCommunication& communication);

    Signal<bool> HealthCheckCallback;

    void SendHealthCheck();
};

/// Keeps the timers of the health check, in real time.
class HealthCheckRunner : public Component {
public:
    Signal<> SendHealthCheck;
    Signal<> ToleranceTimeRunOut;

    void Setup(float period, float tolerance, float secondsToStart);
    /// The delay before the first check counts from here.
    void MarkFirstConnection();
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
    HealthCheckMonitor(MetagameHealthCheck& healthCheck, IMetagameStatus& status, IMetagameConnection& connection,
                       HealthCheckRunner& runner);

    static bool IsHealthCheckEnabled();

private:
    void InitHealthCheck();
    void FirstTimeMetagameConnected();
    void OnHealthCheckCallback(bool success);
    void DisconnectMetagame();

    Ref<IMetagameStatus> _status;
    Ref<IMetagameConnection> _connection;
    Ref<HealthCheckRunner> _runner;
};

}  // namespace karvex::metagame
