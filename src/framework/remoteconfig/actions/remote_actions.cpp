#include "framework/remoteconfig/actions/remote_actions.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "engine/device/settings.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "framework/analytics/analytics_logger.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "framework/core/logging/logger.h"

namespace karvex::remoteconfig {
namespace {

constexpr const char* SessionFileName = "ra_session_counter_file.bin";
constexpr const char* PopupType = "liveops-popup";

/// The "remote_actions" settings: where the rules service is.
struct RemoteActionsAccess {
    std::string url;

    void Describe(Fields& fields) { fields("url", url); }
};

/// What the trigger reports say of each rule.
struct AnalyticsConfig {
    struct ElegibleRule {
        bool CriteriaMatch = false;
        bool RuleEnabled = false;

        void Describe(Fields& fields) {
            fields("CriteriaMatch", CriteriaMatch);
            fields("RuleEnabled", RuleEnabled);
        }
    };

    struct ActionExecuted {
        std::int32_t ActionId = 0;
        std::string ActionType;

        void Describe(Fields& fields) {
            fields("ActionId", ActionId);
            fields("ActionType", ActionType);
        }
    };
};

/// {"10" : {...},"11" : {...}}: each key quoted, then " : " and the value as JSON.
template <class Map>
std::string ConvertDictionaryToJson(const Map& entries) {
    std::vector<std::string> parts;
    for (const auto& [key, value] : entries) parts.push_back("\"" + key + "\" : " + ToJson(value).Dump());
    return "{" + Join(parts, ",") + "}";
}

/// The package names in the "app" settings.
struct ProductPackages {
    std::string bundleId;
    std::string koreaBundleId;

    void Describe(Fields& fields) {
        fields("bundleId", bundleId);
        fields("koreaBundleId", koreaBundleId);
    }
};

}  // namespace

// The engine keeps no application identifier of its own, and the build facts name only the one package that the build
// was configured with, whatever the edition, so the package is the one the game ships as: the product's bundle id of
// the "app" settings, or the Korean edition's own there.
std::string ApplicationIdentifier() {
    const auto packages = Settings::Read<ProductPackages>("app");
    return core::RuntimeInfo::IsKorea() ? packages.koreaBundleId : packages.bundleId;
}

void AnalyticsSettings::Describe(Fields& fields) {
    fields("enableDebug", enableDebug);
    fields("sendCounterInfo", sendCounterInfo);
    fields("useSessionCount", useSessionCount);
    fields("sendPopupActionEvents", sendPopupActionEvents);
    fields("sendSaveCountersEvents", sendSaveCountersEvents);
}

std::vector<std::string> RCConfig::ListEnabledRules() const {
    std::vector<std::string> enabledRules;
    if (!rules) return enabledRules;
    for (const auto& [id, rule] : *rules) {
        if (rule.enabled) enabledRules.push_back(id);
    }
    return enabledRules;
}

bool RCConfig::IsRuleEnabled(std::int32_t ruleId) const {
    const RCRules* rule = rules ? rules->Find(std::to_string(ruleId)) : nullptr;
    return !rule || rule->enabled;
}

void RCConfig::Describe(Fields& fields) {
    fields("audienceFeatureEnabled", audienceFeatureEnabled);
    fields("enabled", enabled);
    fields("apiToken", apiToken);
    fields("counterStoreTTLMs", counterStoreTTLMs);
    fields("rules", rules);
    fields("analyticsSettings", analyticsSettings);
    fields("enablePollingOfGetRules", enablePollingOfGetRules);
    fields("timeToPollGetRulesInSeconds", timeToPollGetRulesInSeconds);
}

void ApiConfig::Rule::Describe(Fields& fields) {
    fields("id", id);
    fields("criteria", criteria);
    fields("action", action);
}

std::vector<std::int32_t> ApiConfig::Trigger::ListRuleIDs() const {
    std::vector<std::int32_t> ids;
    if (rules) {
        for (const Rule& rule : *rules) ids.push_back(rule.id);
    }
    return ids;
}

void ApiConfig::Trigger::Describe(Fields& fields) {
    fields("id", id);
    fields("event_name", event_name);
    fields("rules", rules);
}

void ApiConfig::Criteria::Describe(Fields& fields) {
    fields("id", id);
    fields("operation", operation);
}

void ApiConfig::Action::Describe(Fields& fields) {
    fields("id", id);
    fields("type", type);
    fields("payload", payload);
    fields("composable", composable);
}

void ApiConfig::Describe(Fields& fields) {
    fields("triggers", triggers);
    fields("criteria", criteria);
    fields("actions", actions);
}

// The rules client.

template <class T>
Api<T>::Api(Success success, Failure failure, const std::string& apiToken, std::string url, const core::ILogger& logger,
            std::string playerId)
    : _url(std::move(url)),
      _successCallback(std::move(success)),
      _failureCallback(std::move(failure)),
      _tokenB64(ToBase64(apiToken)),
      _playerId(std::move(playerId)),
      _logger(&logger) {}

template <class T>
void Api<T>::GetRules() {
    if (_isDownloading) return;
    _objectRequested = RaRules;
    _isDownloading = true;
    _retry = [this] {
        if (_shouldPause) {
            _paused = true;
            return;
        }
        core::MainThreadDispatcher::DispatchAfter(static_cast<float>(_currentRetryTimeout), Guard(this, &Api::Attempt));
        _currentRetryTimeout = std::min(_currentRetryTimeout * 2, MaxRetryTimeout);
    };
    _currentRetryTimeout = RetryTimeout;
    Attempt();
}

template <class T>
void Api<T>::Attempt() {
    net::SecureNetworking::Call call;
    call.url = _url;
    _path = "api/v1/bundles/" + ApplicationIdentifier() + "/rules";
    call.path = _path;
    call.queryParameters = net::NameValueCollection{{"player_id", {_playerId}}};
    call.headers = {{"Authorization", {"Bearer " + _tokenB64}}};
    HttpRequest request = net::SecureNetworking::CreateRequest(call, "GET");
    request.timeoutSeconds = TimeoutSeconds;
    // Only a request that got no answer counts as unanswered: a refusal with an empty body is still a refusal, not a
    // reason to ask again for ever.
    http::Send(std::move(request), Guard(this, [this](const HttpResponse& response) {
                   const bool answered = response.IsSuccess() || response.outcome == HttpOutcome::HttpError;
                   OnAnswer(answered ? std::optional(net::SecureNetworking::Response{response.status, response.body})
                                     : std::nullopt);
               }));
}

template <class T>
void Api<T>::Fail(int status, std::string description) {
    // The fetch stays under way, so that this client asks for nothing more: the service has refused it.
    _retry = nullptr;
    _objectRequested.clear();
    _failureCallback(ApiError{status, std::move(description), {}});
}

template <class T>
void Api<T>::OnAnswer(const std::optional<net::SecureNetworking::Response>& response) {
    if (!_retry) _logger->LogWarning("failed to execute request callback: null retry method!");
    const auto retry = [this] {
        if (_retry) _retry();
    };
    if (!response) {
        _logger->LogWarning("failed to get liveops {0}; null response", _objectRequested);
        return retry();
    }
    const int status = response->StatusCode;
    if (status >= 500) {
        _logger->LogWarning("failed to get liveops {0} will retry; status code: {1}", _objectRequested, status);
        return retry();
    }
    if (status >= 300) {
        const std::string warning = core::EngineLogger::Format(
            "failed to get liveops {0}; status code: {1}", {FormatArgument(_objectRequested), FormatArgument(status)});
        _logger->LogWarning(warning);
        return Fail(status, warning);
    }
    if (status < 200) {
        // The length is the body's in characters (UTF-16 units), not in bytes.
        _logger->LogError("failed to get liveops {0}: invalid response. statusCode={1} dataLength={2} payload={3}",
                          _objectRequested, status, static_cast<int>(ToUtf16(response->Data).size()), response->Data);
        return retry();
    }
    _logger->LogDebug("got remote-actions data: {0}", response->Data);
    _isDownloading = false;
    _retry = nullptr;
    _objectRequested.clear();
    try {
        _successCallback(FromJsonText<T>(response->Data));
    } catch (const std::exception& error) {
        _failureCallback(
            ApiError{status, "exception occurred when parsing and processing response data", error.what()});
    }
}

template class Api<ApiConfig>;

// Listening to analytics.

/// Hands every event that analytics logs to its callback, at once and in the caller's thread, while it watches.
class RemoteActions::TriggerListener : public analytics::IAnalyticsLogger,
                                       public std::enable_shared_from_this<TriggerListener> {
public:
    using Callback = std::function<void(const TriggerEvent&)>;

    explicit TriggerListener(analytics::modules::IAnalytics& analytics) : _analytics(&analytics) {}

    void Watch(Callback callback) {
        _callback = std::move(callback);
        _analytics->AddLogger(shared_from_this());
    }
    void UnWatch() {
        _analytics->RemoveLogger(*this);
        _callback = nullptr;
    }

    void LogEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool) override {
        if (_callback) _callback(TriggerEvent{std::string(eventId), &parameters});
    }

private:
    analytics::modules::IAnalytics* _analytics;
    Callback _callback;
};

// The module.

RemoteActions::RemoteActions(ILiveOpsCriteriaFieldFetcher* customFieldFetcher,
                             ILiveOpsActionExecutor* customActionExecutor, std::string playerId,
                             std::optional<RCConfig> rcConfig, std::shared_ptr<core::ILogger> customLogger,
                             analytics::modules::IAnalytics& analytics, std::function<void()> setupFinished,
                             std::optional<std::string> url, IPopupTool* popupTool,
                             std::optional<std::filesystem::path> filePath)
    : _url(Settings::Read<RemoteActionsAccess>("remote_actions").url), _analytics(&analytics) {
    if (!customLogger) throw ArgumentError("[RemoteActions] Custom log not set.");
    core::Logger::SetLogger(customLogger);
    _logger = std::move(customLogger);
    _rcConfig = std::move(rcConfig);
    _popupTool = popupTool;
    const std::vector<std::string> enabledRules =
        _rcConfig ? _rcConfig->ListEnabledRules() : std::vector<std::string>();
    _analytics->LogEvent("ra:sdk-initialization-start",
                         {{"player_public_id", playerId}, {"rc_enabled_rules", Join(enabledRules, ",")}});
    Setup(customFieldFetcher, customActionExecutor, std::move(setupFinished), std::move(playerId), std::move(url),
          std::move(filePath));
}

// A module destroyed without being disposed would leave its listener with analytics, calling into a module that is
// gone, and its last counts unsaved: it is disposed on the way out.
RemoteActions::~RemoteActions() {
    if (!_disposed) Dispose();
}

void RemoteActions::Setup(ILiveOpsCriteriaFieldFetcher* customFieldFetcher,
                          ILiveOpsActionExecutor* customActionExecutor, std::function<void()> setupFinished,
                          std::string playerId, std::optional<std::string> url,
                          std::optional<std::filesystem::path> filePath) {
    const auto refuse = [&](const char* error, const char* message) {
        _analytics->LogEvent("ra:sdk-initialization-error", {{"player_public_id", playerId}, {"error", error}});
        throw ArgumentError(message);
    };
    if (!customFieldFetcher)
        refuse("customFieldFetcher shouldn't be null", "[RemoteActions] CustomFieldFetcher shouldn't be null");
    if (!customActionExecutor)
        refuse("customActionExecutor shouldn't be null", "[RemoteActions] CustomActionExecutor shouldn't be null");
    if (url) _url = *url;
    _customFieldFetcher = customFieldFetcher;
    _customActionExecutor = customActionExecutor;
    _setupFinished = std::move(setupFinished);
    _initialized = false;
    _triggers.clear();
    _criteria.clear();
    _actions.clear();
    _popupActions.clear();
    _playerId = std::move(playerId);
    _filePath = filePath ? *filePath : DataFolder::Path();
    Initialize();
}

void RemoteActions::Cancel(const std::string& cause) {
    _logger->LogWarning(cause);
    _analytics->LogEvent("ra:sdk-initialization-cancel", {{"player_public_id", _playerId}, {"cause", cause}});
}

void RemoteActions::Initialize() {
    if (_initialized) return Cancel("remote-actions initialization dismissed: already initialized");
    if (!_rcConfig) return Cancel("remote-actions initialization dismissed: remote-config not initialized");
    if (!_rcConfig->enabled) return Cancel("remote-actions initialization dismissed: disabled by remote-config");
    if (!_rcConfig->apiToken || _rcConfig->apiToken->empty())
        return Cancel("remote-actions initialization dismissed: api token is not defined");

    const std::filesystem::path sessionFile = _filePath / SessionFileName;
    const FileManager<SessionCounterFile> sessionFileManager(*_logger, sessionFile);
    SessionCounterFile session = sessionFileManager.LoadFile().value_or(SessionCounterFile());
    ++session.SessionCount;
    sessionFileManager.SaveFile(session);
    const int sessionNumber =
        _rcConfig->analyticsSettings.useSessionCount ? session.SessionCount : _analytics->SessionCount();

    _counterManager = std::make_unique<CounterManager>(sessionNumber, _playerId, *_logger, _rcConfig->analyticsSettings,
                                                       _filePath, *_analytics);
    _fieldFetcher =
        std::make_unique<CriteriaFieldFetcher>(*_customFieldFetcher, *_counterManager, *_logger, *_analytics);
    _api = std::make_unique<Api<ApiConfig>>(Guard(this, &RemoteActions::HandleFetchConfig),
                                            Guard(this, &RemoteActions::HandleFetchConfigFailed), *_rcConfig->apiToken,
                                            _url, *_logger, _playerId);
    _calculator = std::make_unique<CriteriaCalculator>(*_fieldFetcher, *_analytics);
    _actionExecutor = std::make_unique<ActionExecutor>(*_customActionExecutor);
    _triggerListener = std::make_shared<TriggerListener>(*_analytics);

    // Saved on every pause and resume, at most once each `counterStoreTTLMs`. The module hears the application's
    // pauses itself, so it needs no scene object of its own that lasts across scenes to relay them.
    Application::PauseChanged().Subscribe(this, [this](bool) { SaveCounters(); });

    _triggerListener->Watch([this](const TriggerEvent& triggerEvent) { HandleTrigger(triggerEvent); });
    _initialized = true;
    Polling();
    _analytics->LogEvent("ra:sdk-initialization-finish", {{"player_public_id", _playerId}});
}

void RemoteActions::Polling() {
    // A disposed module listens to nothing, so a document fetched for it could change nothing: its polling ends with
    // it rather than asking the rules service for ever.
    if (!_api || _disposed) return;
    _api->GetRules();
    if (_rcConfig->enablePollingOfGetRules) {
        core::MainThreadDispatcher::DispatchAfter(static_cast<float>(_rcConfig->timeToPollGetRulesInSeconds),
                                                  Guard(this, &RemoteActions::Polling));
    }
}

std::string RemoteActions::JoinedRuleIds() const {
    std::vector<std::string> ids;
    for (const auto& [name, trigger] : _triggers) {
        for (const std::int32_t id : trigger.ListRuleIDs()) ids.push_back(std::to_string(id));
    }
    return Join(ids, ",");
}

void RemoteActions::HandleFetchConfig(const ApiConfig& document) {
    _analytics->SendEvent("ra:get-rules-success");
    _triggers.clear();
    for (const auto& trigger : document.triggers) _triggers.insert_or_assign(trigger.event_name, trigger);
    _criteria.clear();
    for (const auto& criterion : document.criteria) _criteria.insert_or_assign(criterion.id, criterion);
    _actions.clear();
    _popupActions.clear();
    for (const auto& action : document.actions) {
        _actions.insert_or_assign(action.id, action);
        if (action.type != PopupType) continue;
        std::string error;
        // A payload of JSON null is kept as an action without popup, which is reported when it is due.
        const bool isNull = Trim(action.payload.value_or("")) == "null";
        const std::optional<PopupAction> popup =
            isNull ? std::nullopt : TryFromJsonText<PopupAction>(action.payload.value_or(""));
        if (!popup && !isNull) {
            error = "the payload is not a popup action";
        } else if (!_popupActions.try_emplace(action.id, popup).second) {
            error = "An item with the same key has already been added. Key: " + std::to_string(action.id);
        }
        if (error.empty()) continue;
        _logger->LogError("Cannot deserialize popup payload, please check the payload, Message: " + error);
        _analytics->LogEvent("ra:popup-failed-deserialization", {{"error", error}, {"action_id", action.id}});
    }
    _analytics->LogEvent("ra:get-rules-success", {{"player_public_id", _playerId}, {"rule_ids", JoinedRuleIds()}});
    UpdatePopupList();
    const auto flags = _triggers.find(FeatureFlagEvaluator::TriggerName);
    _featureFlagEvaluator = FeatureFlagEvaluator{
        .rules = flags != _triggers.end() ? flags->second.rules : std::nullopt,
        .actions = &_actions,
        .criteria = &_criteria,
        .config = _rcConfig ? &*_rcConfig : nullptr,
        .calculator = _calculator.get(),
        .logger = _logger.get(),
    };
    if (_setupFinished) _setupFinished();
}

void RemoteActions::UpdatePopupList() {
    if (!_popupTool) return;
    if (!_popupActions.empty()) {
        std::vector<std::string> popupIds;
        // An action whose payload was JSON null has no popup to name; it is left out rather than failing the whole
        // list, and reported when it is due.
        for (const auto& [id, popup] : _popupActions) {
            if (popup) popupIds.push_back(popup->popupId.value_or(""));
        }
        _popupTool->UpdatePopupList(popupIds);
        return;
    }
    _logger->LogWarning("the popup list is null or empty");
    std::vector<std::string> actionIds;
    for (const auto& [id, action] : _actions) actionIds.push_back(std::to_string(id));
    _analytics->SendEvent("ra:empty-popup-list", {{"player_public_id", _playerId},
                                                  {"rc_enabled_rules", Join(_rcConfig->ListEnabledRules(), ",")},
                                                  {"action_ids", Join(actionIds, ",")},
                                                  {"rule_ids", JoinedRuleIds()}});
}

void RemoteActions::HandleFetchConfigFailed(const ApiError& error) {
    _logger->LogWarning("remote-actions failed to get config; will be disabled for this session");
    _analytics->LogEvent(
        "ra:get-rules-failed",
        {{"statusCode", error.StatusCode}, {"error", error.Description}, {"exception", error.Exception}});
}

bool RemoteActions::SaveCounters() {
    if (!_counterManager) return false;
    // The time since the device booted rather than the local date and time: a local clock set back by the player
    // would hold every save back until it caught up again, and the counts of a game closed meanwhile would be lost.
    // It is the engine's clock, which a driver steps with its frames, so whether a pause saves does not depend on how
    // fast the machine ran the frames before it either.
    const double now = Time::SecondsSinceBoot();
    if (_lastSaveCounter && (now - *_lastSaveCounter) * 1000 < _rcConfig->counterStoreTTLMs) return false;
    const auto started = std::chrono::steady_clock::now();
    _counterManager->Save();
    _lastSaveCounter = now;
    const auto duration =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    const AnalyticsSettings& settings = _rcConfig->analyticsSettings;
    if (settings.enableDebug && settings.sendSaveCountersEvents)
        _analytics->SendEvent("ra:counter-save", {{"duration", std::to_string(duration)}});
    return true;
}

// The API, the trigger listener and the counters are made by Initialize; a service disposed before then has none.
void RemoteActions::Dispose() {
    _disposed = true;
    _initialized = false;
    if (_api) _api->Pause();
    if (_triggerListener) _triggerListener->UnWatch();
    if (_counterManager) _counterManager->Dispose();
    _actions.clear();
    _criteria.clear();
    _triggers.clear();
    _popupActions.clear();
    Application::PauseChanged().UnsubscribeAll(this);
    _analytics->LogEvent("ra:dispose-sdk", {{"player_public_id", _playerId}});
}

// Trigger handling.

void RemoteActions::HandleTrigger(const TriggerEvent& triggerEvent) {
    if (!_initialized) return;
    const auto found = _triggers.find(triggerEvent.EventName);
    if (found == _triggers.end()) return;
    // The events sent below come back here at once, and a document may hold a trigger named after one of them: such a
    // trigger would fire on its own report, or two such triggers on each other's, until the stack overflowed. A
    // trigger is therefore not handled again while its own handling is under way in this thread; every other trigger
    // still fires on these events.
    thread_local std::vector<std::pair<const RemoteActions*, std::string>> handling;
    const std::pair<const RemoteActions*, std::string> current{this, triggerEvent.EventName};
    if (std::ranges::find(handling, current) != handling.end()) {
        return _logger->LogDebug("ignoring event {0}: its trigger is already being handled", triggerEvent.EventName);
    }
    handling.push_back(current);
    const struct Leave {
        ~Leave() { handling.pop_back(); }
    } leave;
    // A copy, since the events sent below come back here and a fetch may replace the maps.
    const ApiConfig::Trigger trigger = found->second;
    if (!trigger.rules) return _logger->LogDebug("ignoring event {0}: no rule defined", triggerEvent.EventName);

    OrderedMap<std::string, AnalyticsConfig::ElegibleRule> eligible;
    OrderedMap<std::string, AnalyticsConfig::ActionExecuted> executed;
    bool blocked = false;
    const std::string triggerId = std::to_string(trigger.id);
    const auto report = [&](const char* eventName, std::int32_t ruleId, std::int32_t criterionId) {
        _analytics->SendEvent(eventName, {{"trigger_id", triggerId},
                                          {"trigger_event", trigger.event_name},
                                          {"rule_id", std::to_string(ruleId)},
                                          {"criteria_id", std::to_string(criterionId)}});
    };
    for (const ApiConfig::Rule& rule : *trigger.rules) {
        // A rule without an action, or naming one the document lacks, is skipped with an error line and reported in
        // neither map, so that the bad document cannot fail the code that logged the event. A rule listed twice is
        // evaluated twice; its second entry replaces the first in the maps.
        const auto action = rule.action ? _actions.find(rule.action->id) : _actions.end();
        if (action == _actions.end()) {
            _logger->LogError("remote-actions unknown action for rule ({0})", rule.id);
            continue;
        }
        if (blocked && !action->second.composable) continue;
        bool match = true;
        if (rule.criteria) {
            for (const ApiConfig::Id& criterionId : *rule.criteria) {
                const auto criterion = _criteria.find(criterionId.id);
                if (criterion == _criteria.end()) {
                    _logger->LogError("remote-actions unknown criteria ({0}) for rule ({1})", criterionId.id, rule.id);
                    report("ra:error-missing-criteria", rule.id, criterionId.id);
                    continue;
                }
                if (!match) continue;
                try {
                    match = _calculator->Calculate(&triggerEvent, criterion->second.operation);
                } catch (const MalformedCriteriaException& error) {
                    _logger->LogError("remote-actions failed to calculate criteria ({0}) for rule ({1}): {2}",
                                      criterionId.id, rule.id, std::string(error.what()));
                    report("ra:error-malformed-criteria", rule.id, criterionId.id);
                }
            }
        }
        const bool enabled = _rcConfig->IsRuleEnabled(rule.id);
        const std::string ruleKey = std::to_string(rule.id);
        eligible.insert_or_assign(ruleKey, AnalyticsConfig::ElegibleRule{match, enabled});
        if (!match || !enabled) continue;

        const ApiConfig::Action& act = action->second;
        std::string payload = PayloadEnrichment(act.payload, triggerEvent);
        _logger->LogDebug("Executing rule {0}, trigger = {1}", rule.id, trigger.event_name);
        if (act.type == PopupType) {
            ExecutePopupAction(act, rule.id);
        } else {
            core::MainThreadDispatcher::Dispatch(
                Guard(this, [this, type = act.type, payload = std::move(payload), actionId = act.id] {
                    _actionExecutor->Execute(type, payload, actionId);
                    _counterManager->CountAction(std::to_string(actionId));
                }));
        }
        executed.insert_or_assign(ruleKey, AnalyticsConfig::ActionExecuted{act.id, act.type});
        _logger->LogDebug("remote-actions executed action ({0}) for rule ({1})", act.id, rule.id);
        if (!act.composable) blocked = true;
    }
    _analytics->SendEvent("ra:eligible-rules", {{"trigger_id", triggerId},
                                                {"trigger_event", trigger.event_name},
                                                {"rules", ConvertDictionaryToJson(eligible)},
                                                {"player_public_id", PlayerIdOrNull()}});
    if (!executed.empty()) {
        _analytics->SendEvent("ra:actions-executed", {{"trigger_id", triggerId},
                                                      {"trigger_event", trigger.event_name},
                                                      {"actions", ConvertDictionaryToJson(executed)},
                                                      {"player_public_id", PlayerIdOrNull()}});
    }
}

std::string RemoteActions::PayloadEnrichment(const std::optional<std::string>& payload,
                                             const TriggerEvent& triggerEvent) {
    // Each match of the pattern "\$([^"]*)\$": a quote and a dollar sign, then the text up to the next quote, which
    // must end in a dollar sign of its own. Scanned by hand, since a regular expression's matcher recurses once a
    // character and a long payload from the rules service would overflow the stack.
    const std::string text = payload.value_or("");
    std::string enriched;
    std::size_t copied = 0;
    for (std::size_t start = text.find('"'); start != std::string::npos; start = text.find('"', start + 1)) {
        if (start + 1 >= text.size() || text[start + 1] != '$') continue;
        const std::size_t end = text.find('"', start + 2);
        if (end == std::string::npos) break;
        if (end < start + 3 || text[end - 1] != '$') continue;
        enriched.append(text, copied, start - copied);
        copied = end + 1;
        const CriteriaOperand value = _fieldFetcher->Fetch(text.substr(start + 2, end - start - 3), &triggerEvent);
        // Inserted texts are escaped, so that a value cannot end its string or add members.
        if (const auto* list = std::get_if<std::vector<CriteriaField>>(&value)) {
            std::vector<std::string> items;
            for (const CriteriaField& field : *list) items.push_back(JsonValue(field.Text()).Dump());
            enriched += "[" + (items.empty() ? std::string("\"\"") : Join(items, ",")) + "]";
        } else if (const auto* field = std::get_if<CriteriaField>(&value)) {
            enriched += JsonValue(field->Text()).Dump();
        } else {
            enriched += "null";
        }
        start = end;
    }
    enriched.append(text, copied);
    return enriched;
}

void RemoteActions::SendPopupDebugEvent(const char* eventName, std::int32_t ruleId) {
    const AnalyticsSettings& settings = _rcConfig->analyticsSettings;
    if (settings.enableDebug && settings.sendPopupActionEvents)
        _analytics->SendEvent(eventName, {{"rule-id", std::to_string(ruleId)}});
}

void RemoteActions::ExecutePopupAction(const ApiConfig::Action& action, std::int32_t ruleId) {
    const auto found = _popupActions.find(action.id);
    if (found == _popupActions.end()) {
        SendPopupDebugEvent("ra:popup-action-not-found", ruleId);
        return _logger->LogDebug("Popup action not found with the id:{0}", action.id);
    }
    if (!found->second) {
        SendPopupDebugEvent("ra:popup-action-null", ruleId);
        return _logger->LogDebug("Popup action is null action id:{0}", action.id);
    }
    if (!found->second->popupId || found->second->popupId->empty()) {
        SendPopupDebugEvent("ra:popup-id-is-null-or-empty", ruleId);
        return _logger->LogDebug("Popup id is null or empty action id:{0}", action.id);
    }
    if (!_popupTool) return SendPopupDebugEvent("ra:popup-tool-not-initialized", ruleId);
    const std::string popupId = *found->second->popupId;
    _logger->LogDebug("Executing Popup Action id: " + popupId);
    core::MainThreadDispatcher::Dispatch(Guard(this, [this, popupId, ruleId, actionId = action.id] {
        try {
            _analytics->SendEvent("ra:rule-action-executed-" + std::to_string(ruleId));
            _popupTool->ShowPopup(popupId, {});
            _counterManager->CountAction(std::to_string(actionId));
        } catch (const std::exception& error) {
            _logger->LogError(std::string("Error on show popup: ") + error.what());
            _analytics->SendEvent("ra:show-popup-error", {{"message", error.what()}});
        }
    }));
}

}  // namespace karvex::remoteconfig
