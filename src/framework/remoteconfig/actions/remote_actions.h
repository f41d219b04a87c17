#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/tracked.h"
#include "framework/net/rest/secure_networking.h"
#include "framework/remoteconfig/actions/counters.h"
#include "framework/remoteconfig/actions/criteria.h"
#include "framework/remoteconfig/actions/rules.h"

namespace karvex::remoteconfig {

/// A failure of the rules client.
struct ApiError {
    int StatusCode = 0;
    std::string Description;
    /// The text of the cause; absent when the failure has none.
    std::optional<std::string> Exception;
};

/// Runs the game's own action types.
class ILiveOpsActionExecutor {
public:
    virtual ~ILiveOpsActionExecutor() = default;

    virtual void ExecuteLiveOpsAction(const std::string& type, const std::string& payload, std::int32_t actionId) = 0;
};

/// Runs a game action with the executor registered under its type, else with the host's default one. The module
/// registers none of its own, so every action reaches the host.
class ActionExecutor {
public:
    explicit ActionExecutor(ILiveOpsActionExecutor& defaultExecutor) : _defaultExecutor(&defaultExecutor) {}

    void Execute(const std::string& type, const std::string& payload, std::int32_t actionId) const {
        const auto registered = _executors.find(type);
        ILiveOpsActionExecutor& executor = registered != _executors.end() ? *registered->second : *_defaultExecutor;
        executor.ExecuteLiveOpsAction(type, payload, actionId);
    }

private:
    ILiveOpsActionExecutor* _defaultExecutor;
    std::map<std::string, ILiveOpsActionExecutor*, std::less<>> _executors;
};

/// The live-ops popups that a rule can show.
class IPopupTool {
public:
    virtual ~IPopupTool() = default;

    /// Whether popups wait to be shown.
    virtual bool HasPendingPopups() const = 0;
    /// Shows a downloaded popup; the impression is a free label carried into analytics, which rules never give.
    virtual void ShowPopup(const std::string& popupId, const std::string& impression) = 0;
    virtual void HidePopup() = 0;
    /// The popups that rules may show, to fetch ahead.
    virtual void UpdatePopupList(const std::vector<std::string>& popupIds) = 0;
    /// Tries the waiting popups again.
    virtual void RetryPopups() = 0;
    virtual void Dispose() = 0;
};

/// Downloads a document of the live-ops rules service and reads it as a `T`, retrying server and network failures
/// after 1, 2, 4 ... 30 s. A client error is reported once and leaves the client fetching nothing more; an unreadable
/// document is reported, and a later fetch may bring a good one. The module uses it for its rule document.
template <class T>
class Api : public Tracked {
public:
    using Success = std::function<void(const T&)>;
    using Failure = std::function<void(const ApiError&)>;

    Api(Success success, Failure failure, const std::string& apiToken, std::string url, const core::ILogger& logger,
        std::string playerId);

    /// Nothing while a fetch is under way, nor ever after a client error.
    void GetRules();
    /// Stops retrying.
    void Pause() { _shouldPause = true; }

    static constexpr double TimeoutSeconds = 5;

private:
    void Attempt();
    void OnAnswer(const std::optional<net::SecureNetworking::Response>& response);
    void Fail(int status, std::string description);

    std::string _url;
    std::string _path;

public:
    // Names of the requested object for the log lines; only the first is fetched.
    static constexpr const char* RaRules = "remote action rules";
    static constexpr const char* RaCriteiraFields = "remote action criteria fields";

private:
    std::string _objectRequested;
    bool _isDownloading = false;
    /// Set when a retry was refused because of a pause.
    bool _paused = false;
    bool _shouldPause = false;
    static constexpr std::int32_t MaxRetryTimeout = 30;
    static constexpr std::int32_t RetryTimeout = 1;
    /// In seconds.
    std::int32_t _currentRetryTimeout = RetryTimeout;
    Success _successCallback;
    Failure _failureCallback;
    /// Schedules the next attempt of the current fetch; absent when none is under way.
    std::function<void()> _retry;
    std::string _tokenB64;
    std::string _playerId;
    const core::ILogger* _logger;
};

/// The rules of the trigger "liveops-evaluate-flags" and what evaluating them needs, built after each fetched document.
/// No feature reads flags from it yet.
struct FeatureFlagEvaluator {
    static constexpr const char* TriggerName = "liveops-evaluate-flags";

    /// Absent when the document has no such trigger.
    std::optional<std::vector<ApiConfig::Rule>> rules;
    const OrderedMap<std::int32_t, ApiConfig::Action>* actions = nullptr;
    const OrderedMap<std::int32_t, ApiConfig::Criteria>* criteria = nullptr;
    const RCConfig* config = nullptr;
    CriteriaCalculator* calculator = nullptr;
    const core::ILogger* logger = nullptr;
};

/// Rules served by the live-ops backend, run on the analytics events that name their triggers.
class RemoteActions : public Tracked {
public:
    /// Starts at once: reads the session file and the counters, listens to analytics and fetches the rules. Throws
    /// ArgumentError when the logger, the field fetcher or the action executor is missing.
    RemoteActions(ILiveOpsCriteriaFieldFetcher* customFieldFetcher, ILiveOpsActionExecutor* customActionExecutor,
                  std::string playerId, std::optional<RCConfig> rcConfig, std::shared_ptr<core::ILogger> customLogger,
                  analytics::modules::IAnalytics& analytics, std::function<void()> setupFinished = {},
                  std::optional<std::string> url = {}, IPopupTool* popupTool = nullptr,
                  std::optional<std::filesystem::path> filePath = {});
    ~RemoteActions() override;

    const OrderedMap<std::string, ApiConfig::Trigger>& Triggers() const { return _triggers; }
    IPopupTool* PopupToolInstance() const { return _popupTool; }
    /// Whether start-up passed its checks and the module is not yet disposed. The tests read it; the game learns of a
    /// declined start-up from its "ra:sdk-initialization-cancel" event.
    bool Initialized() const { return _initialized; }

    /// Saves the counters unless they were saved less than `counterStoreTTLMs` ago; true when it saved.
    bool SaveCounters();
    void Dispose();

    void HandleTrigger(const TriggerEvent& triggerEvent);
    /// Every quoted "$field$" replaced by the field's value as JSON.
    std::string PayloadEnrichment(const std::optional<std::string>& payload, const TriggerEvent& triggerEvent);

    void HandleFetchConfig(const ApiConfig& document);
    void HandleFetchConfigFailed(const ApiError& error);

private:
    class TriggerListener;

    void Setup(ILiveOpsCriteriaFieldFetcher* customFieldFetcher, ILiveOpsActionExecutor* customActionExecutor,
               std::function<void()> setupFinished, std::string playerId, std::optional<std::string> url,
               std::optional<std::filesystem::path> filePath);
    void Initialize();
    void Cancel(const std::string& cause);
    void Polling();
    void UpdatePopupList();
    void ExecutePopupAction(const ApiConfig::Action& action, std::int32_t ruleId);
    void SendPopupDebugEvent(const char* eventName, std::int32_t ruleId);
    std::string PlayerIdOrNull() const { return _playerId.empty() ? "NULL" : _playerId; }
    std::string JoinedRuleIds() const;

    // The members are declared so that each outlives those that borrow it: the logger, the analytics module and the
    // maps before the counters, the field fetcher, the calculator, the rules client and the listener that hold them.
    bool _initialized = false;
    bool _disposed = false;
    std::string _url;
    /// In seconds since the device booted (see `SaveCounters`); none before the first save.
    std::optional<double> _lastSaveCounter;
    ILiveOpsCriteriaFieldFetcher* _customFieldFetcher = nullptr;
    ILiveOpsActionExecutor* _customActionExecutor = nullptr;
    std::function<void()> _setupFinished;
    // In the document's order, which the reports of the rule and action ids and the popup list follow.
    OrderedMap<std::string, ApiConfig::Trigger> _triggers;
    OrderedMap<std::int32_t, ApiConfig::Criteria> _criteria;
    OrderedMap<std::int32_t, ApiConfig::Action> _actions;
    /// Empty for an action whose payload is JSON null.
    OrderedMap<std::int32_t, std::optional<PopupAction>> _popupActions;
    std::string _playerId;
    std::optional<RCConfig> _rcConfig;
    std::shared_ptr<core::ILogger> _logger;
    IPopupTool* _popupTool = nullptr;
    analytics::modules::IAnalytics* _analytics;
    std::filesystem::path _filePath;
    std::unique_ptr<CounterManager> _counterManager;
    std::unique_ptr<CriteriaFieldFetcher> _fieldFetcher;
    std::unique_ptr<CriteriaCalculator> _calculator;
    std::unique_ptr<ActionExecutor> _actionExecutor;
    std::unique_ptr<Api<ApiConfig>> _api;
    std::shared_ptr<TriggerListener> _triggerListener;
    std::optional<FeatureFlagEvaluator> _featureFlagEvaluator;
};

}  // namespace karvex::remoteconfig
