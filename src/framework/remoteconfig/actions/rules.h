#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/fields.h"
#include "base/ordered_map.h"

namespace karvex::remoteconfig {

/// Switches for the optional debugging events of the remote actions.
struct AnalyticsSettings {
    bool enableDebug = false;
    bool sendCounterInfo = false;
    /// Number sessions by the module's own start count rather than the analytics module's.
    bool useSessionCount = false;
    bool sendPopupActionEvents = false;
    bool sendSaveCountersEvents = false;

    void Describe(Fields& fields);
};

struct RCRules {
    bool enabled = false;

    void Describe(Fields& fields) { fields("enabled", enabled); }
};

/// The remote actions' own configuration, given by the host.
struct RCConfig {
    bool audienceFeatureEnabled = false;
    bool enabled = false;
    std::optional<std::string> apiToken;
    std::int32_t counterStoreTTLMs = 2000;
    /// By rule id in decimal.
    std::optional<OrderedMap<std::string, RCRules>> rules;
    AnalyticsSettings analyticsSettings;
    bool enablePollingOfGetRules = false;
    std::int32_t timeToPollGetRulesInSeconds = 10;

    std::vector<std::string> ListEnabledRules() const;
    /// A rule that the configuration does not mention is enabled.
    bool IsRuleEnabled(std::int32_t ruleId) const;

    void Describe(Fields& fields);
};

/// The rule document of the rules service.
struct ApiConfig {
    struct Id {
        std::int32_t id = 0;

        void Describe(Fields& fields) { fields("id", id); }
    };
    struct Rule {
        std::int32_t id = 0;
        std::optional<std::vector<Id>> criteria;
        std::optional<Id> action;

        void Describe(Fields& fields);
    };
    struct Trigger {
        std::int32_t id = 0;
        std::string event_name;
        std::optional<std::vector<Rule>> rules;

        std::vector<std::int32_t> ListRuleIDs() const;
        void Describe(Fields& fields);
    };
    struct Criteria {
        std::int32_t id = 0;
        std::vector<std::string> operation;

        void Describe(Fields& fields);
    };
    struct Action {
        std::int32_t id = 0;
        std::string type;
        std::optional<std::string> payload;
        bool composable = false;

        void Describe(Fields& fields);
    };

    std::vector<Trigger> triggers;
    std::vector<Criteria> criteria;
    std::vector<Action> actions;

    void Describe(Fields& fields);
};

/// The payload of a "liveops-popup" action.
struct PopupAction {
    std::optional<std::string> popupId;

    void Describe(Fields& fields) { fields("popupId", popupId); }
};

}  // namespace karvex::remoteconfig
