/*
 * Finds out whether an open connection still answers, and closes it if not. The runner decides
 * when to ask and how long to wait, the health check sends the request, and the monitor joins them
 * through signals: the runner's wish to send goes to the check, and the answer comes back to the
 * runner's timers. A failed answer or a wait beyond the tolerance makes the monitor disconnect.
 * The runner then stays idle until a new connection or a configuration change sets it up again.
 */
#include "game/metagame/connection/health_check.h"

#include "base/guard.h"
#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_config.h"

namespace karvex::metagame {

KARVEX_COMPONENT(HealthCheckRunner);

MetagameHealthCheck::MetagameHealthCheck(IMetagameCommunication& communication) : _socketHandler(&communication) {}

void MetagameHealthCheck::SendHealthCheck() {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(healthCheckRouteName), nullptr,
                                SuccessAnswer(Guard(this, [this](bool success) { HealthCheckCallback(success); })));
}

// Arms the runner and starts a full period from now, so a configuration change during a connection
// also puts off the next check.
void HealthCheckRunner::Setup(float period, float tolerance, float secondsToStart) {
    _healthCheckPeriod = period;
    _toleranceTimeChecking = tolerance;
    _secondsToStartChecking = secondsToStart;
    _connectionEstablished = true;
    _lastTimeChecked = Time::RealtimeSinceStartup();
}

void HealthCheckRunner::MarkFirstConnection() {
    _firstTimeMetagameWasConnected = Time::RealtimeSinceStartup();
}

void HealthCheckRunner::OnAnswered(bool success) {
    _connectionEstablished = success;
    _isWaitingResponse = false;
    _currentWaitingTime = 0;
    // The period runs from the answer, not from the sending: with a period of 10, a check sent at
    // 40 and answered at 42 is followed by the next after 52.
    if (success) _lastTimeChecked = Time::RealtimeSinceStartup();
}

void HealthCheckRunner::OnUpdate() {
    const float now = Time::RealtimeSinceStartup();
    // With a first connection at 100 and a start delay of 30, nothing is sent up to 130. If the
    // period is 10, it has long passed by then, and the first check goes out in the next frame.
    if (!_connectionEstablished || now <= _firstTimeMetagameWasConnected + _secondsToStartChecking) return;

    if (_isWaitingResponse) {
        // A fixed step for each frame, so that one long frame cannot use up the tolerance.
        _currentWaitingTime += Time::FixedDeltaTime();
        // At a fixed step of 0.02 s, a tolerance of 5 s lasts about 250 frames, however long each
        // takes.
        if (_currentWaitingTime <= _toleranceTimeChecking) return;
        ToleranceTimeRunOut();
        // Needed even though the signal normally leads to a disconnection: with the check switched
        // off the monitor ignores the signal, and the runner would raise it again in each frame.
        Stop();
    } else if (now - _lastTimeChecked > _healthCheckPeriod) {
        // Set before the signal, because an answer that came during the call would clear the flag
        // first and then be waited for in vain.
        _isWaitingResponse = true;
        SendHealthCheck();
    }
}

void HealthCheckRunner::OnApplicationPause(bool paused) {
    // On resume the check goes out at once, whatever the period and the start delay. It starts no
    // tolerance count of its own, but a failed answer still disconnects.
    if (!paused) SendHealthCheck();
}

HealthCheckMonitor::HealthCheckMonitor(IMetagameHealthCheck& healthCheck, IMetagameStatus& status,
                                       IMetagameConnection& connection, HealthCheckRunner& runner)
    : _metagameHealthCheck(&healthCheck),
      _metagameStatus(&status),
      _metagameConnection(&connection),
      _healthCheckRunner(&runner) {
    status.Connected.Subscribe(this, &HealthCheckMonitor::InitHealthCheck);
    status.Connected.Subscribe(this, &HealthCheckMonitor::FirstTimeMetagameConnected);
    status.Disconnected.Subscribe(this, &HealthCheckMonitor::MetagameDisconnected);
    healthCheck.HealthCheckCallback.Subscribe(this, &HealthCheckMonitor::OnHealthCheckCallback);
    runner.SendHealthCheck.Subscribe(this, &HealthCheckMonitor::OnSendHealthCheck);
    runner.ToleranceTimeRunOut.Subscribe(this, &HealthCheckMonitor::DisconnectMetagame);
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &HealthCheckMonitor::InitHealthCheck);
}

void HealthCheckMonitor::Dispose() {
    // The client and the check may be gone before the application, as it ends; their references then read as empty.
    if (App::IsValid() && _metagameStatus && _metagameHealthCheck) {
        _metagameStatus->Connected.Unsubscribe(this, &HealthCheckMonitor::InitHealthCheck);
        _metagameStatus->Disconnected.Unsubscribe(this, &HealthCheckMonitor::MetagameDisconnected);
        _metagameHealthCheck->HealthCheckCallback.Unsubscribe(this, &HealthCheckMonitor::OnHealthCheckCallback);
    }
    // Reached through a static call, so there is no reference to test first.
    remoteconfig::RemoteConfig::Changed().Unsubscribe(this, &HealthCheckMonitor::InitHealthCheck);
    if (_healthCheckRunner) {
        _healthCheckRunner->SendHealthCheck.Unsubscribe(this, &HealthCheckMonitor::OnSendHealthCheck);
        _healthCheckRunner->ToleranceTimeRunOut.Unsubscribe(this, &HealthCheckMonitor::DisconnectMetagame);
    }
}

bool HealthCheckMonitor::IsHealthCheckEnabled() {
    return MetagameConfig::Get().HealthCheckEnabled;
}

// Runs on each connection and each configuration change, so the check can be switched on in
// mid-connection. A change that arrives offline is left to the next Connected signal.
void HealthCheckMonitor::InitHealthCheck() {
    const MetagameConfig& config = MetagameConfig::Get();
    if (!config.HealthCheckEnabled || !_metagameStatus->IsConnected()) return;
    _healthCheckRunner->Setup(static_cast<float>(config.HealthCheckSecondsPeriod),
                              static_cast<float>(config.HealthCheckSecondsTolerance),
                              static_cast<float>(config.HealthCheckSecondsToStart));
}

// Unsubscribes itself so that the start delay counts from the first connection only; after a
// reconnection, just the period has to pass.
void HealthCheckMonitor::FirstTimeMetagameConnected() {
    _metagameStatus->Connected.Unsubscribe(this, &HealthCheckMonitor::FirstTimeMetagameConnected);
    _healthCheckRunner->MarkFirstConnection();
}

void HealthCheckMonitor::OnSendHealthCheck() {
    _metagameHealthCheck->SendHealthCheck();
}

void HealthCheckMonitor::OnHealthCheckCallback(bool success) {
    // If the check is switched off while one is pending, its answer is dropped here; the runner
    // then uses up its tolerance and stops without a disconnection.
    if (!IsHealthCheckEnabled()) return;
    _healthCheckRunner->OnAnswered(success);
    if (!success) DisconnectMetagame();
}

void HealthCheckMonitor::DisconnectMetagame() {
    if (!IsHealthCheckEnabled()) return;
    _logger.LogWarning("The game server did not answer its health check; disconnecting");
    // Only closes the connection; whether to reconnect is the client's decision.
    _metagameConnection->Disconnect();
}

// Without this the runner would go on asking for checks while there is no connection.
void HealthCheckMonitor::MetagameDisconnected() {
    // The runner's kept object goes when the application restarts, possibly before the client's last loss is told.
    if (_healthCheckRunner) _healthCheckRunner->Stop();
}

}  // namespace karvex::metagame
