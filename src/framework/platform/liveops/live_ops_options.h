#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/liveops/live_ops_types.h"

namespace karvex {
class Fields;
}

namespace karvex::platform::liveops {

struct Flag {
    bool enable = false;
    std::string name;

    void Describe(Fields& fields);
};

struct FeatureFlags {
    std::vector<Flag> flags;

    void Describe(Fields& fields);
};

/// Where the triggering service is and how the client signs its requests. No defaults exist.
struct TriggeringOptions {
    std::string apiToken;
    std::string url;

    void Describe(Fields& fields);
};

/// The live-ops configuration, as a host reads it from its own settings.
struct LiveOpsRemoteConfig {
    /// The only analytics events of the service that are sent; empty sends none.
    std::vector<std::string> analyticsWhiteList;
    bool enable = true;
    FeatureFlags featureFlags;
    TriggeringOptions triggeringOptions;
    int gameId = 0;

    void Describe(Fields& fields);
};

/// Lets the host veto an action type at the moment it would run.
struct QueueExecutionCallback {
    /// Who vetoes, as the analytics event names it.
    std::string Source;
    /// False blocks the action.
    std::function<bool(ActionType)> Callback;
};

struct LiveOpsOptions {
    std::optional<LiveOpsRemoteConfig> RemoteConfig;
    std::optional<QueueExecutionCallback> MayExecuteAction;
};

}  // namespace karvex::platform::liveops
