#include "framework/core/tasks/network_utils.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/math/random.h"

namespace karvex::core {

bool NoteDisconnection(const std::exception_ptr& exception) {
    if (!IsException<TimeoutError>(exception) && !IsException<ObjectDisposedError>(exception)) return false;
    Log::Warning("Network disconnected: {}", ExceptionText(exception));
    return true;
}

namespace NetworkUtils {

namespace {

constexpr float ShortestBaseDelay = 2;

float RetryDelay(float baseDelay, int retries, ClientConnectOptions options) {
    if (options == ClientConnectOptions::Linear) return baseDelay * Random::Range(0.8F, 1.2F);
    return std::pow(baseDelay * Random::Range(1.0F, 1.5F), static_cast<float>(retries));
}

Routine Connect(float baseDelay, int maxRetries, ClientConnectOptions options, ConnectAction connectAction,
                std::function<void()> onGiveUp) {
    for (int retries = 0;;) {
        const auto attempt = std::make_shared<ActionTask<bool>>();
        connectAction(attempt);
        co_await attempt;
        // An attempt that failed or was cancelled is a failed attempt, not the end of the retries: reading its missing
        // result would stop them with an unobserved failure, and without the give-up call.
        if (attempt->IsFaulted()) Log::Warning("Connect attempt failed: {}", ExceptionText(attempt->Exception()));
        if (!attempt->IsFaulted() && attempt->Result()) {
            Log::Info("Connection succesfull with {} retries", retries);
            co_return;
        }
        if (retries >= maxRetries) {
            Log::Warning("Connect gave up with {} retries", retries);
            if (onGiveUp) onGiveUp();
            co_return;
        }
        co_await Seconds(RetryDelay(baseDelay, ++retries, options));
    }
}

/// Ends the attempts when the routine that waits for them is stopped. They are cancelled there rather than disposed
/// of: disposal may throw an unobserved failure, which a destructor cannot let out, and a cancelled task has none.
struct CancelOnExit {
    ~CancelOnExit() { task->Cancel(); }

    std::shared_ptr<Task> task;
};

}  // namespace

Routine TryConnectWithRetries(Ref<Component> component, float baseDelay, int maxRetries,
                              ClientConnectOptions retriesOptions, ConnectAction connectAction,
                              std::function<void()> onGiveUp) {
    const CancelOnExit attempts{
        StartTask(*component, Connect(std::max(baseDelay, ShortestBaseDelay), maxRetries, retriesOptions,
                                      std::move(connectAction), std::move(onGiveUp)))};
    co_await attempts.task;
    attempts.task->Dispose();
}

}  // namespace NetworkUtils

}  // namespace karvex::core
