#include "framework/remoteconfig/ab_test.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/fields.h"
#include "base/strings.h"
#include "engine/device/preferences.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "framework/analytics/analytics_module.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::remoteconfig {
namespace {

constexpr const char* DisableTestsKey = "Vorn.ABTests.DisableTestsForUser";
constexpr const char* KnownTestsKey = "ABTest.KnowTests";
constexpr const char* LastSavedHashKey = "Vorn.ABTests.DefaultSerializer.LastSavedHash";
constexpr const char* AttributionEvent = "ABTestAttribution";

struct Config {
    std::optional<std::vector<Test>> tests;

    void Describe(Fields& fields) { fields("tests", tests); }
};

struct State {
    bool isInitialized = false;
    std::shared_ptr<ITestSerializer> remoteTestSerializer;
};

Global<State> state;

std::optional<std::vector<Test>> ConfiguredTests() {
    return RemoteConfig::Get<Config>("VornABTests").tests;
}

std::vector<Test> LoadKnownTests() {
    const std::string text = Preferences::GetString(KnownTestsKey);
    std::vector<Test> tests;
    if (!text.empty() && !ReadJsonText(text, tests)) {
        Preferences::DeleteKey(KnownTestsKey);
        if (state->remoteTestSerializer) state->remoteTestSerializer->Clear();
    }
    return tests;
}

// The list is kept as JSON text rather than as a serialized array of .NET records: nothing but this module reads it,
// and a stored list in any other encoding does not read, so it is cleared and only the known tests are lost, once.
void SaveKnownTests(const std::vector<Test>& tests) {
    Preferences::SetString(KnownTestsKey, ToJsonText(tests));
    if (state->remoteTestSerializer) {
        state->remoteTestSerializer->Save(tests);
        Preferences::SetInt(LastSavedHashKey, ABTest::HashOf(tests));
    }
    Preferences::Save();
}

void UpdateRemoteConfig(const std::vector<Test>& tests, bool forceUpdate) {
    RemoteConfig::AddCustomParameters(ReportedVersions(tests));
    if (forceUpdate) RemoteConfig::ForceUpdate();
}

void AttributeOnce(const Test& test) {
    const std::string group = test.FormatedGroup();
    const std::string key = LoggedEventKey(AttributionEvent, {test.name, std::to_string(test.version), group});
    if (!test.IsTrackable() || Preferences::HasKey(key)) return;
    Preferences::SetInt(key, 1);
    analytics::modules::Analytics::LogEvent(AttributionEvent,
                                            {{"name", test.name}, {"version", test.version}, {"group", group}});
}

void OnConfigUpdated() {
    const auto configured = ConfiguredTests();
    if (!configured) return;

    std::vector<Test> known = LoadKnownTests();
    const bool hasBurned = MergeTests(known, *configured, Preferences::HasKey(DisableTestsKey));
    SaveKnownTests(known);
    std::ranges::for_each(known, AttributeOnce);
    UpdateRemoteConfig(known, hasBurned);
}

KARVEX_STARTUP_HOOK(Startup::AfterFirstScene, ABTest::Initialize);

}  // namespace

std::string LoggedEventKey(std::string_view eventId, const std::vector<std::string>& values) {
    std::string key = fmt::format("ABTestLogEvent{}", eventId);
    for (const std::string& value : values) key += value;
    return key;
}

bool Test::IsFinished() const {
    return state == "finished";
}

bool Test::IsTrackable() const {
    return state != "noanalytics" && !IsFinished() && version > 0;
}

std::string Test::FormatedGroup() const {
    return group.empty() ? "(undef)" : group;
}

void Test::Burn() {
    if (version > 0) version = -version;
}

std::string Test::ToString() const {
    return fmt::format("{}:{}={}", name, version, FormatedGroup());
}

void Test::Describe(Fields& fields) {
    fields("name", name);
    fields("group", group);
    fields("version", version);
    fields("state", state);
}

void ABTest::Initialize() {
    if (std::exchange(state->isInitialized, true)) return;
    RemoteConfig::Changed().Subscribe(&OnConfigUpdated);
    UpdateRemoteConfig(LoadKnownTests(), false);
}

std::vector<Test> ABTest::GetTests() {
    return ConfiguredTests().value_or(std::vector<Test>());
}

void ABTest::DisableNewTests() {
    Preferences::SetInt(DisableTestsKey, 1);
}

void ABTest::ResetDisableNewTests() {
    Preferences::DeleteKey(DisableTestsKey);
}

void ABTest::DisableSpecificTest(const std::string& testName) {
    std::vector<Test> known = LoadKnownTests();
    auto test = std::ranges::find(known, testName, &Test::name);
    if (test == known.end()) test = known.insert(test, Test{.name = testName, .version = 1});
    test->Burn();
    SaveKnownTests(known);
}

void ABTest::RegisterTestSaver(std::shared_ptr<ITestSerializer> serializer) {
    state->remoteTestSerializer = std::move(serializer);
    const std::vector<Test> tests = state->remoteTestSerializer->Load();
    if (HashOf(tests) != Preferences::GetInt(LastSavedHashKey)) UpdateRemoteConfig(tests, true);
}

std::int32_t ABTest::HashOf(std::vector<Test> tests) {
    std::ranges::stable_sort(tests, {}, [](const Test& test) { return ToUtf16(test.name); });
    std::u16string text;
    for (const Test& test : tests) text += ToUtf16(test.ToString());

    std::uint32_t halves[2] = {5381, 5381};  // of the even and of the odd code units
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) halves[i % 2] = (halves[i % 2] * 33) ^ text[i];
    return static_cast<std::int32_t>(halves[0] + halves[1] * 1566083941U);
}

}  // namespace karvex::remoteconfig
