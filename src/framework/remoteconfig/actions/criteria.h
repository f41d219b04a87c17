#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/json.h"
#include "framework/analytics/parameters.h"

namespace karvex::analytics::modules {
class IAnalytics;
}

namespace karvex::core {
class ILogger;
}

namespace karvex::remoteconfig {

class CounterManager;

/// The package of the running application: the product's bundle id, or the Korean edition's own.
std::string ApplicationIdentifier();

/// The analytics event that a rule is evaluated for.
struct TriggerEvent {
    std::string EventName;
    /// The parameters the event was logged with; may be null.
    const analytics::TextParameters* Parameters = nullptr;

    std::optional<std::string> GetParameter(std::string_view key) const;
};

/// A criterion that cannot be evaluated; it ends that criterion only.
class MalformedCriteriaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One value of an expression: absent, a number, a boolean or a text.
class CriteriaField {
public:
    using Value = std::variant<std::monostate, double, bool, std::string>;

    CriteriaField() = default;
    explicit CriteriaField(double number) : value(number) {}
    explicit CriteriaField(bool flag) : value(flag) {}
    /// A boolean in any letter case, else a number, else the text itself.
    static CriteriaField FromText(std::optional<std::string_view> text);

    bool HasValue() const { return !std::holds_alternative<std::monostate>(value); }
    /// Empty for an absent value; a boolean as True or False.
    std::string Text() const;
    /// "number", "boolean", "text", or "NULL" for an absent value.
    std::string_view KindName() const;
    /// The comparisons of an expression. A field without a value makes each of them false, and is below any field
    /// with one; values of different kinds do not compare, so that each comparison of them is false (not-equal
    /// included), and each basic comparison (">", "<", "==") reports the mismatch to analytics. The compound ones
    /// run "==" first, then ">" or "<"; not-equal reports as "==".
    bool GreaterThan(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const;
    bool LessThan(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const;
    bool GreaterThanOrEqual(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const;
    bool LessThanOrEqual(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const;
    bool Equal(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const;
    bool NotEqual(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const;
    /// The same field, or one of the same kind and an equal value, without any report; a field without a value
    /// equals only itself.
    bool operator==(const CriteriaField& other) const;
    /// The value's hash, agreeing with `==`; 0 for an absent value.
    std::size_t Hash() const;

    // Written in lower case: the type of the values it may hold already has the name `Value`.
    Value value;
};

/// What an operand token stands for: nothing, one field, a list of fields, or the result of a comparison.
using CriteriaOperand = std::variant<std::monostate, CriteriaField, std::vector<CriteriaField>, bool>;

/// The fields that the game supplies to the criteria by name.
class ILiveOpsCriteriaFieldFetcher {
public:
    virtual ~ILiveOpsCriteriaFieldFetcher() = default;

    virtual std::optional<CriteriaField> Fetch(std::string_view description) = 0;
    virtual std::optional<std::vector<CriteriaField>> FetchArray(std::string_view description) = 0;
    /// A root object whose members a dotted name reads; null when the game has none by that name.
    virtual JsonValue AutoFetch(std::string_view description) = 0;
};

/// Turns an operand token into its value: '!' internal fields (event, random, counter, system), '~' game fields,
/// '*' game lists, and constants.
class CriteriaFieldFetcher {
public:
    CriteriaFieldFetcher(ILiveOpsCriteriaFieldFetcher& host, CounterManager& counters, const core::ILogger& logger,
                         analytics::modules::IAnalytics& analytics);

    CriteriaOperand Fetch(std::string_view description, const TriggerEvent* triggerEvent);

private:
    CriteriaOperand FetchInternal(std::string_view description, const TriggerEvent* triggerEvent);
    std::optional<CriteriaField> FetchCounter(std::string_view remainder);
    std::optional<CriteriaField> FetchSystem(std::string_view remainder);
    std::optional<CriteriaField> FetchMember(std::string_view name);
    void ReportNotFound(std::string_view description, const TriggerEvent* triggerEvent);

    ILiveOpsCriteriaFieldFetcher* _host;
    CounterManager* _counters;
    const core::ILogger* _logger;
    analytics::modules::IAnalytics* _analytics;
};

/// Evaluates one criterion: operands and "$" operators, the unary ones binding tighter, to one boolean.
class CriteriaCalculator {
public:
    /// The operators, each written "$" and its token name ("$LENGTH", "$GT" ...), in this order. The first three are
    /// unary and bind tighter than the binary rest.
    enum class Operators {
        Length,
        Max,
        Min,
        GreaterThan,
        LessThan,
        GreaterThanOrEqual,
        LessThanOrEqual,
        Equal,
        NotEqual,
        Contains,
        DoesNotContains
    };

    /// Type mismatches between compared values are reported to the analytics module.
    CriteriaCalculator(CriteriaFieldFetcher& fetcher, analytics::modules::IAnalytics& analytics)
        : _fetcher(&fetcher), _analytics(&analytics) {}

    /// Throws MalformedCriteriaException.
    bool Calculate(const TriggerEvent* triggerEvent, const std::vector<std::string>& operation);

private:
    CriteriaFieldFetcher* _fetcher;
    analytics::modules::IAnalytics* _analytics;
};

}  // namespace karvex::remoteconfig
