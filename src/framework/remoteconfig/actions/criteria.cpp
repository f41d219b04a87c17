/*
 * Evaluates one trigger rule, a list of text tokens, to true or false.
 * CriteriaCalculator::Calculate keeps a stack of operands and a stack of operators: a token
 * starting with "$" is an operator, any other goes to CriteriaFieldFetcher::Fetch, which turns it
 * into a typed value or a list. Fetched text passes through CriteriaField::FromText, so rule
 * literals and event parameters end up in the same few kinds, and values of different kinds do not
 * compare. Malformed rules throw MalformedCriteriaException, while values that are absent or do
 * not match make a comparison false and may send an analytics event.
 */
#include "framework/remoteconfig/actions/criteria.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <ranges>

#include "base/date_time.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/device/device.h"
#include "engine/scene/time.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/logging/logger.h"
#include "framework/remoteconfig/actions/counters.h"

namespace karvex::remoteconfig {
namespace {

using Operators = CriteriaCalculator::Operators;

// The spellings a rule uses after its "$". They are matched exactly, case included, so "$gt" is an
// unknown operator.
constexpr std::pair<std::string_view, Operators> OperatorNames[] = {
    {"LENGTH", Operators::Length},
    {"MAX", Operators::Max},
    {"MIN", Operators::Min},
    {"GT", Operators::GreaterThan},
    {"LT", Operators::LessThan},
    {"GEQ", Operators::GreaterThanOrEqual},
    {"LEQ", Operators::LessThanOrEqual},
    {"EQ", Operators::Equal},
    {"NEQ", Operators::NotEqual},
    {"CONTAINS", Operators::Contains},
    {"NCONTAINS", Operators::DoesNotContains},
};

// ApplyUnary indexes this table with the operator's integer value for its error text, so the order
// here has to follow the enum and not the table above.
constexpr std::string_view EnumNames[] = {
    "Length",          "Max",   "Min",      "GreaterThan", "LessThan",       "GreaterThanOrEqual",
    "LessThanOrEqual", "Equal", "NotEqual", "Contains",    "DoesNotContains"};

// Relies on the enum's order: the operators that take one list must be declared no later than Min,
// and those that take two operands after it.
bool IsUnary(Operators op) {
    return op <= Operators::Min;
}

// A higher number binds tighter. Unary operators are resolved before a neighbouring binary one, so
// "$MAX *levels $GT 3" compares the maximum with 3.
int Precedence(Operators op) {
    return IsUnary(op) ? 1 : 0;
}

Operators ParseOperator(const std::string& token) {
    for (const auto& [name, op] : OperatorNames) {
        if (token.substr(1) == name) return op;
    }
    throw MalformedCriteriaException("unknown operator: " + token);
}

/// Below, at or above zero for a comparable pair; empty when the left value is absent or the kinds differ, a mismatch
/// being reported with the symbol of the basic comparison (">", "<" or "==").
std::optional<int> Compare(const CriteriaField& left, const CriteriaField& right, std::string_view symbol,
                           analytics::modules::IAnalytics& analytics) {
    if (!left.HasValue()) return std::nullopt;
    // A present value counts as greater than an absent one, so with an absent right side the
    // greater-than and not-equal tests hold, while less-than and equal do not. The rule has no
    // mirror: an absent left side has already ended the comparison above.
    if (!right.HasValue()) return 1;
    // The variant's index stands for the kind. Once the indexes match and the value is known to be
    // present, the std::get calls below cannot throw.
    if (left.value.index() != right.value.index()) {
        analytics.SendEvent("ra:operation-type-mismatch", {
                                                              {"operator", std::string(symbol)},
                                                              {"left_field_type", std::string(left.KindName())},
                                                              {"left_field_value", left.Text()},
                                                              {"right_field_type", std::string(right.KindName())},
                                                              {"right_field_value", right.Text()},
                                                          });
        return std::nullopt;
    }
    const auto order = [](const auto& a, const auto& b) { return a < b ? -1 : b < a ? 1 : 0; };
    if (const double* number = std::get_if<double>(&left.value)) return order(*number, std::get<double>(right.value));
    if (const bool* flag = std::get_if<bool>(&left.value)) return order(*flag, std::get<bool>(right.value));
    // Texts are ordered by the current culture's rules, so the result for the same two texts can
    // depend on the device's settings. Only the sign of the answer is kept.
    const int text =
        CompareText(std::get<std::string>(left.value), std::get<std::string>(right.value), Culture::Current());
    return text < 0 ? -1 : text > 0 ? 1 : 0;
}

// The default branch stands for less-than-or-equal alone: Apply has taken out the two list
// operators before, and Calculate sends unary ones to ApplyUnary. A new binary operator needs its
// own case here, or it would run as less-than-or-equal.
bool Comparison(const CriteriaField& left, const CriteriaField& right, Operators op,
                analytics::modules::IAnalytics& analytics) {
    switch (op) {
        case Operators::GreaterThan: return left.GreaterThan(right, analytics);
        case Operators::LessThan: return left.LessThan(right, analytics);
        case Operators::Equal: return left.Equal(right, analytics);
        case Operators::NotEqual: return left.NotEqual(right, analytics);
        case Operators::GreaterThanOrEqual: return left.GreaterThanOrEqual(right, analytics);
        default: return left.LessThanOrEqual(right, analytics);
    }
}

// Unwraps an operand that must be one value; a list, or the bool left by an earlier comparison,
// throws with the caller's message. The reference points into the operand, so the operand must
// outlive it.
const CriteriaField& SingleField(const CriteriaOperand& operand, const char* message) {
    const CriteriaField* field = std::get_if<CriteriaField>(&operand);
    if (!field) throw MalformedCriteriaException(message);
    return *field;
}

// The operands are taken by value and live until the return, which keeps the pointers and
// references into them valid. The result is a plain bool and not a CriteriaField, and that is what
// Calculate accepts as a final answer.
CriteriaOperand Apply(Operators op, CriteriaOperand left, CriteriaOperand right,
                      analytics::modules::IAnalytics& analytics) {
    if (op == Operators::Contains || op == Operators::DoesNotContains) {
        const auto* list = std::get_if<std::vector<CriteriaField>>(&left);
        if (!list) throw MalformedCriteriaException("left operand should be a list");
        const CriteriaField& wanted = SingleField(right, "right operand should be a field");
        // The search uses CriteriaField::operator==, which wants the same kind and the same stored
        // value. Unlike "$EQ" it ignores culture and sends no mismatch event. A wanted field
        // without a value is never found, so "$NCONTAINS" is then true.
        const bool found = std::ranges::find(*list, wanted) != list->end();
        return op == Operators::Contains ? found : !found;
    }
    const CriteriaField& leftField = SingleField(left, "left operand should be a field");
    const CriteriaField& rightField = SingleField(right, "right operand should be a field");
    return Comparison(leftField, rightField, op, analytics);
}

CriteriaOperand ApplyUnary(Operators op, CriteriaOperand operand, analytics::modules::IAnalytics& analytics) {
    const auto* list = std::get_if<std::vector<CriteriaField>>(&operand);
    if (!list)
        throw MalformedCriteriaException(std::string(EnumNames[static_cast<int>(op)]) +
                                         "operator requires an list operand");
    // The size becomes a double because FromText reads numeric tokens as doubles; as another kind
    // it could not be compared with a literal such as "3".
    if (op == Operators::Length) return CriteriaField(static_cast<double>(list->size()));
    // An empty list has no extreme, so the result is a field without a value. As the left side of
    // a comparison it makes every test false.
    if (list->empty()) return CriteriaField();
    CriteriaField best = list->front();
    for (const CriteriaField& item : *list | std::views::drop(1)) {
        // An item replaces the best only when it strictly wins, so the earlier of two equal items
        // stays. Items of another kind than the current best are reported and passed over: for 2,
        // "a", 5 the maximum is 5, with one mismatch event for "a".
        if (op == Operators::Max ? item.GreaterThan(best, analytics) : item.LessThan(best, analytics)) best = item;
    }
    return best;
}

// Each thread seeds its own generator on first use, so draws need no lock.
std::mt19937_64& Random() {
    thread_local std::mt19937_64 generator{std::random_device()()};
    return generator;
}

// Keeps empty parts, so callers can check the exact count: "7..x" gives "7", "" and "x", and an
// empty text gives one empty part. The parts are views into the given text and must not outlive
// it.
std::vector<std::string_view> SplitAll(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

// An event without parameters and an event without this key give the same empty result. The value
// is copied out.
std::optional<std::string> TriggerEvent::GetParameter(std::string_view key) const {
    if (!Parameters) return std::nullopt;
    const std::string* value = Parameters->Find(key);
    return value ? std::optional(*value) : std::nullopt;
}

// The order of the attempts decides the kind: boolean, then number, then text as the fallback.
// Parameters "10" and "9" therefore compare as numbers, with 10 the greater, where as texts "10"
// would usually sort first. A missing text gives a field without a value.
CriteriaField CriteriaField::FromText(std::optional<std::string_view> text) {
    if (!text) return {};
    if (const auto flag = TryParseBool(*text)) return CriteriaField(*flag);
    // Numbers are read in one format on every device: the rule documents and the event parameters are written in it,
    // and read in the device's own, "1.5" would be fifteen where "." groups digits and "," marks decimals.
    if (const auto number = TryParseDouble(*text)) return CriteriaField(*number);
    CriteriaField field;
    field.value = std::string(*text);
    return field;
}

std::string CriteriaField::Text() const {
    if (const double* number = std::get_if<double>(&value)) {
        char digits[32];
        // Without a precision to_chars writes the shortest digits that read back to the same
        // double, which fit in the 32 characters. It adds no terminating zero, so the string is
        // built from the returned end pointer.
        return std::string(digits, std::to_chars(digits, digits + sizeof digits, *number).ptr);
    }
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
    if (const std::string* text = std::get_if<std::string>(&value)) return *text;
    return {};
}

// The names are indexed by the variant's alternative, so they must stay in the order of Value:
// none, double, bool, string.
std::string_view CriteriaField::KindName() const {
    constexpr std::string_view names[] = {"NULL", "number", "boolean", "text"};
    return names[value.index()];
}

bool CriteriaField::GreaterThan(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const {
    const std::optional<int> order = Compare(*this, right, ">", analytics);
    return order && *order > 0;
}

bool CriteriaField::LessThan(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const {
    const std::optional<int> order = Compare(*this, right, "<", analytics);
    return order && *order < 0;
}

bool CriteriaField::Equal(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const {
    const std::optional<int> order = Compare(*this, right, "==", analytics);
    return order && *order == 0;
}

// Like every comparison, false when the values do not compare: an absent left value, or values of different kinds,
// which the equal comparison's symbol reports.
bool CriteriaField::NotEqual(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const {
    const std::optional<int> order = Compare(*this, right, "==", analytics);
    return order && *order != 0;
}

// Built from two basic comparisons, so values of different kinds are reported twice, first with
// "==" and then with ">". When the values are equal the second comparison is not run.
bool CriteriaField::GreaterThanOrEqual(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const {
    return Equal(right, analytics) || GreaterThan(right, analytics);
}

bool CriteriaField::LessThanOrEqual(const CriteriaField& right, analytics::modules::IAnalytics& analytics) const {
    return Equal(right, analytics) || LessThan(right, analytics);
}

// A field is always equal to itself, even without a value: an equality that a value could fail against itself would
// leave it unfindable in any container. Two distinct fields without values stay unequal, as their values do not
// compare.
bool CriteriaField::operator==(const CriteriaField& other) const {
    return this == &other || (HasValue() && value == other.value);
}

// Agrees with operator==: equal fields hash alike. All fields without a value share 0, though two
// of them are equal only when they are the same object.
std::size_t CriteriaField::Hash() const {
    return HasValue() ? std::hash<Value>()(value) : 0;
}

// Only the addresses are kept, so the host, counters, logger and analytics must all outlive the
// fetcher.
CriteriaFieldFetcher::CriteriaFieldFetcher(ILiveOpsCriteriaFieldFetcher& host, CounterManager& counters,
                                           const core::ILogger& logger, analytics::modules::IAnalytics& analytics)
    : _host(&host), _counters(&counters), _logger(&logger), _analytics(&analytics) {}

// The first character picks the source: "~" a single field of the host, "*" a list of the host,
// "!" a value worked out here. Anything else is a literal and is read whole, first character
// included, so "12" gives the number 12. An empty description is caught first because front()
// needs at least one character.
CriteriaOperand CriteriaFieldFetcher::Fetch(std::string_view description, const TriggerEvent* triggerEvent) {
    const char flag = description.empty() ? '\0' : description.front();
    const std::string_view name = description.empty() ? description : description.substr(1);
    switch (flag) {
        case '~':
            if (auto field = _host->Fetch(name)) return *field;
            // The member walk is only the fallback for names the host does not answer directly.
            // The not-found event is sent when both come back empty.
            if (auto field = FetchMember(name)) return *field;
            ReportNotFound(description, triggerEvent);
            return {};
        case '*':
            if (auto list = _host->FetchArray(name)) return *list;
            ReportNotFound(description, triggerEvent);
            return {};
        case '!': return FetchInternal(name, triggerEvent);
        default: return CriteriaField::FromText(description);
    }
}

CriteriaOperand CriteriaFieldFetcher::FetchInternal(std::string_view description, const TriggerEvent* triggerEvent) {
    // Only the first dot separates the accessor, so an event parameter may contain dots itself:
    // "event.item.id" asks for the parameter "item.id".
    const std::size_t dot = description.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view accessor = description.substr(0, dot);
    const std::string_view remainder = description.substr(dot + 1);
    if (accessor == "event") {
        if (!triggerEvent) return {};
        if (auto value = triggerEvent->GetParameter(remainder)) return CriteriaField::FromText(*value);
        _analytics->SendEvent(
            "ra:unknown-trigger-param",
            {{"trigger_name", triggerEvent->EventName.empty() ? std::string("NULL") : triggerEvent->EventName},
             {"param", std::string(remainder)}});
        return CriteriaField();
    }
    // Every fetch draws anew, so two random tokens in one rule are independent, and evaluating the
    // rule again can change its result. The "double" range includes 0 and excludes 1.
    if (accessor == "random") {
        if (remainder == "double") return CriteriaField(std::uniform_real_distribution<double>(0, 1)(Random()));
        if (remainder == "percentage")
            return CriteriaField(static_cast<double>(std::uniform_int_distribution<int>(0, 98)(Random())));
        _logger->LogWarning("unknown liveops criteria random field: " + std::string(remainder));
        return {};
    }
    if (accessor == "counter") {
        if (auto field = FetchCounter(remainder)) return *field;
        return {};
    }
    if (accessor == "system") {
        if (auto field = FetchSystem(remainder)) return *field;
        return {};
    }
    _logger->LogWarning("unknown liveops criteria accessor");
    return {};
}

// Expects exactly frame, window, kind and name: "days.7.actions.42" asks for the count of action
// 42 over a window of 7 days. A trigger name with a dot in it makes a fifth part and gives no
// value, as does any other malformed description.
std::optional<CriteriaField> CriteriaFieldFetcher::FetchCounter(std::string_view remainder) {
    const std::vector<std::string_view> parts = SplitAll(remainder, '.');
    if (parts.size() != 4) return std::nullopt;
    const std::string_view frame = parts[0];
    const std::string_view kind = parts[2];
    const std::optional<std::int64_t> window = TryParseInt64(parts[1]);
    if (!window || (frame != "days" && frame != "sessions")) return std::nullopt;
    std::string name;
    if (kind == "actions") {
        const std::optional<std::int64_t> actionId = TryParseInt64(parts[3]);
        if (!actionId) return std::nullopt;
        // Writing the parsed number back gives one spelling per id, so "042" looks up the same
        // counter key as "42".
        name = std::to_string(*actionId);
    } else if (kind == "triggers" && !parts[3].empty()) {
        name = parts[3];
    } else {
        return std::nullopt;
    }
    const bool days = frame == "days";
    const std::int64_t count = kind == "actions" ? (days ? _counters->GetActionCountForDays(name, *window)
                                                         : _counters->GetActionCountForSessions(name, *window))
                                                 : (days ? _counters->GetEventCountForDays(name, *window)
                                                         : _counters->GetEventCountForSessions(name, *window));
    return CriteriaField(static_cast<double>(count));
}

std::optional<CriteriaField> CriteriaFieldFetcher::FetchSystem(std::string_view remainder) {
    if (remainder == "platform") {
        constexpr std::string_view known[] = {"android", "ios", "osx", "linux"};
        // Lower-cased before the lookup so that rules can rely on one spelling. A platform outside
        // the list is logged and gives no value.
        const std::string platform = ToLower(Device::Platform());
        if (std::ranges::find(known, platform) != std::end(known)) return CriteriaField::FromText(platform);
        _logger->LogWarning("liveops unknown platform");
        return std::nullopt;
    }
    if (remainder == "bundle") return CriteriaField::FromText(ApplicationIdentifier());
    if (remainder == "timestamp") {
        // The device's clock, as the rest of the game reads it.
        return CriteriaField(
            static_cast<double>((Time::UtcTicks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond));
    }
    _logger->LogWarning("unknown liveops criteria system field: " + std::string(remainder));
    return std::nullopt;
}

// The first part names an object the host supplies, and each further part steps one member deeper:
// "player.stats.level" fetches "player", then reads "stats" and "level" from it. At least two
// parts are needed, since the root alone is not a value to compare.
std::optional<CriteriaField> CriteriaFieldFetcher::FetchMember(std::string_view name) {
    const std::vector<std::string_view> parts = SplitAll(name, '.');
    if (parts.size() < 2) {
        _logger->LogError("[RemoteActions] Failed to AutoFetch field: {0}", std::string(name));
        return std::nullopt;
    }
    // The host answers with a JSON object rather than a live object read member by member, so a read can fail only by
    // a missing member, never with an exception of its own.
    JsonValue current = _host->AutoFetch(parts[0]);
    for (const std::string_view part : parts | std::views::drop(1)) {
        // A null on the way ends the walk quietly, while a missing member or a step into something
        // that is not an object is logged as an error.
        if (current.IsNull()) return std::nullopt;
        if (!current.IsObject() || !current.Contains(part)) {
            _logger->LogError("[RemoteActions] Failed to AutoFetch field: {0}; for part: {1}", std::string(name),
                              std::string(part));
            return std::nullopt;
        }
        current = current[part];
    }
    // Scalars go through text and FromText, so a JSON string "12" and a JSON number 12 both become
    // the number 12. An object, array or null at the end of the path gives no value.
    if (current.IsString() || current.IsBool() || current.IsNumber()) return CriteriaField::FromText(current.ToText());
    return std::nullopt;
}

void CriteriaFieldFetcher::ReportNotFound(std::string_view description, const TriggerEvent* triggerEvent) {
    // Checked before the name is read, because the trigger event may be null. An event with an
    // empty name is reported as "NULL" too.
    const bool named = triggerEvent && !triggerEvent->EventName.empty();
    _analytics->SendEvent("ra:criteria-field-not-found", {{"field", std::string(description)},
                                                          {"trigger_name", named ? triggerEvent->EventName : "NULL"}});
}

// Takes tokens left to right. For "$MAX", "*levels", "$GT", "3" with levels 2 and 5, reading "$GT"
// first resolves the waiting "$MAX" to 5, and the end of the list resolves 5 > 3 to true. For "5",
// "$EQ", "$LENGTH", "*items" the length waits on top of the operator stack and is resolved before
// the equality.
bool CriteriaCalculator::Calculate(const TriggerEvent* triggerEvent, const std::vector<std::string>& operation) {
    std::vector<CriteriaOperand> operands;
    std::vector<Operators> operators;
    analytics::modules::IAnalytics& analytics = *_analytics;
    const auto resolve = [&] {
        const Operators op = operators.back();
        operators.pop_back();
        if (IsUnary(op)) {
            if (operands.empty()) throw MalformedCriteriaException("unary operator requires at least one operand");
            CriteriaOperand operand = std::move(operands.back());
            operands.back() = ApplyUnary(op, std::move(operand), analytics);
            return;
        }
        if (operands.size() < 2) throw MalformedCriteriaException("binary operator requires at least two operands");
        // Operands were pushed in reading order, so the top one is the right side. Swapping the
        // two would turn "a > b" into "b > a".
        CriteriaOperand right = std::move(operands.back());
        operands.pop_back();
        CriteriaOperand left = std::move(operands.back());
        operands.back() = Apply(op, std::move(left), std::move(right), analytics);
    };
    for (const std::string& token : operation) {
        // A lone "$" is too short to name an operator and is fetched as a literal.
        if (token.size() >= 2 && token.front() == '$') {
            // Only an operator that binds tighter is resolved before the new one is pushed; equal
            // ones wait and are resolved from the last back. Two comparisons in one rule throw,
            // because the first result is a bool where the other needs a field.
            const Operators op = ParseOperator(token);
            while (!operators.empty() && Precedence(operators.back()) > Precedence(op)) resolve();
            operators.push_back(op);
        } else {
            // Fetched as soon as it is read, so random draws and not-found events happen even if a
            // later token makes the rule throw.
            operands.push_back(_fetcher->Fetch(token, triggerEvent));
        }
    }
    while (!operators.empty()) resolve();
    // An empty rule ends with no operand and two values without an operator end with two; both
    // throw.
    if (operands.size() != 1) throw MalformedCriteriaException("should have just one result operand");
    // The bool must come from a comparison or a list test. The single token "true" is fetched as a
    // CriteriaField holding a boolean, which is another alternative of the operand, so it throws.
    const bool* result = std::get_if<bool>(&operands.front());
    if (!result) throw MalformedCriteriaException("should have bool result");
    return *result;
}

}  // namespace karvex::remoteconfig
