/*
 * Feeds fuzzer input to one of two targets. Input starting with "counters\n" goes through the
 * counter file's decoder and encoder, and the rest is split into lines that the criteria
 * calculator evaluates as tokens against one fixed trigger event. The calculator reaches game
 * values through a fetcher built on the stubs here, whose fixed answers keep a result from
 * depending on a real game. An exception other than the one each branch catches escapes and ends
 * the run as a crash.
 */
#include "framework/remoteconfig/actions/criteria.h"
#include "base/errors.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/logging/logger.h"
#include "framework/remoteconfig/actions/counters.h"
#include "framework/remoteconfig/actions/rules.h"

using namespace karvex;
using namespace karvex::remoteconfig;

namespace {

class QuietAnalytics : public analytics::modules::IAnalytics {
public:
    bool Initialized() const override { return true; }
    bool IsEnabled() const override { return true; }
    std::string AdId() const override { return {}; }
    std::string ActivationDate() const override { return {}; }
    bool IsFirstSession() const override { return false; }
    int SessionCount() const override { return 1; }
    std::string FirstInstallId() const override { return {}; }
    void AddTrackingConsentListener(const std::function<void(bool)>&) override {}
    void Initialize() override {}
    void SendEvent(std::string_view, const analytics::TextParameters&, bool) override {}
    void SendEvent(const analytics::CatalogMessage&, bool) override {}
    void SetHeaderModifier(std::string_view, const analytics::Value&) override {}
    void AddLogger(std::shared_ptr<analytics::IAnalyticsLogger>) override {}
    void RemoveLogger(const analytics::IAnalyticsLogger&) override {}
    void LogEvent(std::string_view, const analytics::Parameters&, bool) override {}
    void Upload() override {}
};

class GameFields : public ILiveOpsCriteriaFieldFetcher {
public:
    // The number 3 here differs from the event's own "level", the text "7"; other names have no
    // value.
    std::optional<CriteriaField> Fetch(std::string_view description) override {
        if (description == "level") return CriteriaField(3.0);
        return std::nullopt;
    }
    // Covers three outcomes: an array that is present but empty, no array at all, and one mixing
    // text, boolean and number.
    std::optional<std::vector<CriteriaField>> FetchArray(std::string_view description) override {
        if (description == "empty") return std::vector<CriteriaField>();
        if (description.empty()) return std::nullopt;
        return std::vector{CriteriaField::FromText("a"), CriteriaField(true), CriteriaField(2.0)};
    }
    JsonValue AutoFetch(std::string_view description) override {
        return JsonValue::Parse(R"({"a": {"b": 1, "c": "x", "d": [1]}, "e": null})");
    }
};

}  // namespace

/// Each line is a token, or with a first line "counters", the rest is a counter file. Only a malformed criterion
/// or a damaged file may be reported, and only as their own errors.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once, on the first input, in the order they depend on each other; whatever state they
    // gather carries over to later inputs.
    static QuietAnalytics analytics;
    static core::NullLogger logger;
    static AnalyticsSettings settings;
    static GameFields fields;
    static CounterManager counters(3, "player", logger, settings, "/nonexistent/karvex-fuzz", analytics);
    static CriteriaFieldFetcher fetcher(fields, counters, logger, analytics);
    static CriteriaCalculator calculator(fetcher, analytics);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.starts_with("counters\n")) {
        try {
            // The input itself may differ from its re-encoding, so the comparison is between two
            // encodings: decoding the first and encoding again must give the same bytes.
            const std::string bytes = CounterStorage::Encode(CounterStorage::Decode(text.substr(9)));
            if (CounterStorage::Encode(CounterStorage::Decode(bytes)) != bytes) __builtin_trap();
        } catch (const FormatError&) {
        }
        return 0;
    }
    std::vector<std::string> tokens;
    // The `<=` keeps the empty token after a final newline: "a\n" gives "a" and "", and empty
    // input gives one empty token.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        tokens.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The event holds only a pointer to these, so they must outlive the call.
    const analytics::TextParameters parameters{{"level", "7"}, {"name", "Docks"}};
    const TriggerEvent event{"level_complete", &parameters};
    try {
        calculator.Calculate(&event, tokens);
    } catch (const MalformedCriteriaException&) {
    }
    return 0;
}
