/*
 * Keeps the stored list of known tests in step with the configuration, reports it back and sends
 * attribution events. Initialize installs the parts, subscribes OnConfigUpdated to the
 * configuration's change signal and reports the stored list; on a change the handler merges,
 * saves, attributes and reports, in that order. The parts in use live in one module-wide state,
 * which must be filled by InstallDefaultParts before anything reaches through it. The preferences
 * hold the list, the mark that refuses new tests, the marks of events already logged and the hash
 * of the list last given to the extra store.
 */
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

// Only the presence of this key counts, not its value. These names address data already stored on
// devices, so renaming one loses what was kept under it.
constexpr const char* DisableTestsKey = "Vorn.ABTests.DisableTestsForUser";
constexpr const char* KnownTestsKey = "ABTest.KnowTests";
constexpr const char* LastSavedHashKey = "Vorn.ABTests.DefaultSerializer.LastSavedHash";
constexpr const char* AttributionEvent = "ABTestAttribution";

struct State {
    bool updateAllowed = true;
    std::shared_ptr<IConfig> config;
    std::shared_ptr<ITestSerializer> localTestSerializer;
    std::shared_ptr<IAnalyticsLogger> logger;
    std::shared_ptr<ITestSerializer> remoteTestSerializer;
    Subscription updated = Subscription::None;
};

Global<State> state;

// `forceUpdate` asks for a download at once; otherwise the versions wait for the next one.
void UpdateRemoteConfig(const std::vector<Test>& tests, bool forceUpdate) {
    state->config->AddCustomParameters(std::make_shared<const net::NameValueCollection>(ReportedVersions(tests)),
                                       forceUpdate);
}

void Attribute(const Test& test) {
    if (!test.IsTrackable()) return;
    state->logger->LogEvent(AttributionEvent,
                            {{"name", test.name}, {"version", test.version}, {"group", test.FormatedGroup()}});
}

// Example: with new tests refused and nothing known, a configured test of version 3 becomes -3 in
// both lists and is reported as -3 with a forced download. On a later change that test is already
// known, so it forces no second one.
void OnConfigUpdated() {
    std::optional<std::vector<Test>>& configured = state->config->Get().tests;
    if (!configured) return;

    std::vector<Test> known = state->localTestSerializer->Load();
    // The configuration's record is not read after the report, whose download may drop it.
    const bool hasBurned = MergeTests(known, *configured, !state->updateAllowed);
    state->localTestSerializer->Save(known);
    // Runs over the whole list at each change; DefaultLogger drops the events it has already
    // marked.
    std::ranges::for_each(known, Attribute);
    UpdateRemoteConfig(known, hasBurned);
}

// Each part not in use is the default one. Withdrawing from a test or registering a saver before initialization uses
// the default parts too, rather than finding none.
void InstallDefaultParts() {
    State& module = *state;
    if (!module.config) module.config = std::make_shared<DefaultConfig>();
    if (!module.localTestSerializer) module.localTestSerializer = std::make_shared<DefaultSerializer>();
    if (!module.logger) module.logger = std::make_shared<DefaultLogger>();
}

// The hook takes a function without parameters, while Initialize has three with default values,
// hence this wrapper.
void InitializeWithDefaultParts() {
    ABTest::Initialize();
}

KARVEX_STARTUP_HOOK(Startup::AfterFirstScene, InitializeWithDefaultParts);

}  // namespace

std::string LoggedEventKey(std::string_view eventId, const std::vector<std::string>& values) {
    std::string key = fmt::format("ABTestLogEvent{}", eventId);
    for (const std::string& value : values) key += value;
    return key;
}

// `state` here is the test's own field, which hides the module's global of the same name.
bool Test::IsFinished() const {
    return state == "finished";
}

// The version check leaves out withdrawn tests, whose version is negative, and those still at the
// default 0.
bool Test::IsTrackable() const {
    return state != "noanalytics" && !IsFinished() && version > 0;
}

std::string Test::FormatedGroup() const {
    return group.empty() ? "(undef)" : group;
}

// The sign is the whole record of a withdrawal: 3 becomes -3, and a second call leaves -3 as it
// is. A version of 0 cannot carry the mark.
void Test::Burn() {
    if (version > 0) version = -version;
}

// Gives for example "shop:2=b". HashOf runs over this text, so another format would make the
// stored hash differ for an unchanged list.
std::string Test::ToString() const {
    return fmt::format("{}:{}={}", name, version, FormatedGroup());
}

void Test::Describe(Fields& fields) {
    fields("name", name);
    fields("group", group);
    fields("version", version);
    fields("state", state);
}

void Config::Describe(Fields& fields) {
    fields("tests", tests);
}

// The kept record is preferred because MergeTests burns tests in place. The fallback belongs to
// this object and is overwritten by the next call.
Config& DefaultConfig::Get() {
    _none = RemoteConfig::Get<Config>("VornABTests");
    Config* kept = RemoteConfig::Kept<Config>("VornABTests");
    return kept ? *kept : _none;
}

Signal<>& DefaultConfig::Update() {
    return RemoteConfig::Changed();
}

void DefaultConfig::AddCustomParameters(std::shared_ptr<const net::NameValueCollection> parameters, bool update) {
    // The parameters go in first, so that the forced download already carries them.
    RemoteConfig::AddCustomParameters(std::move(parameters));
    if (update) RemoteConfig::ForceUpdate();
}

// The list is kept as JSON text rather than as a serialized array of .NET records: nothing but this module reads it,
// and a stored list in any other encoding does not read, so it is cleared and only the known tests are lost, once.
void DefaultSerializer::Save(const std::vector<Test>& tests) {
    Preferences::SetString(KnownTestsKey, ToJsonText(tests));
    if (state->remoteTestSerializer) {
        state->remoteTestSerializer->Save(tests);
        // Remembers what the extra store was last given; RegisterTestSaver compares that store's
        // list with it.
        Preferences::SetInt(LastSavedHashKey, ABTest::HashOf(tests));
    }
    Preferences::Save();
}

std::vector<Test> DefaultSerializer::Load() {
    const std::string text = Preferences::GetString(KnownTestsKey);
    std::vector<Test> tests;
    if (!text.empty() && !ReadJsonText(text, tests)) {
        Clear();
        // Drops whatever a failed read had already put into the list.
        tests.clear();
    }
    return tests;
}

void DefaultSerializer::Clear() {
    Preferences::DeleteKey(KnownTestsKey);
    if (state->remoteTestSerializer) state->remoteTestSerializer->Clear();
}

void DefaultLogger::LogEvent(std::string_view eventId, const analytics::Parameters& parameters) {
    std::vector<std::string> values;
    for (const auto& [name, value] : parameters) values.push_back(value.Text().value_or(""));
    const std::string key = LoggedEventKey(eventId, values);
    if (Preferences::HasKey(key)) return;
    // Marked before sending, so a repeat of the same event and values stops at the check above.
    Preferences::SetInt(key, 1);
    analytics::modules::Analytics::LogEvent(eventId, parameters);
}

void ABTest::Initialize(std::shared_ptr<IConfig> configCustom, std::shared_ptr<ITestSerializer> testSerializerCustom,
                        std::shared_ptr<IAnalyticsLogger> loggerCustom) {
    State& module = *state;
    // DisableSpecificTest and RegisterTestSaver may have installed the defaults before the first
    // call here. InstallDefaultParts fills both parts together, so the configuration is there
    // whenever this holds.
    if (module.config || module.localTestSerializer) {
        // The handler moves to the new configuration rather than being added a second time, so that one change is
        // not merged, saved and reported twice.
        module.config->Update().Unsubscribe(module.updated);
        module.config = std::move(configCustom);
        module.localTestSerializer = std::move(testSerializerCustom);
        module.logger = std::move(loggerCustom);
    }
    // Fills whatever the caller left empty; the lines below use the parts without checking them.
    InstallDefaultParts();
    module.updateAllowed = !Preferences::HasKey(DisableTestsKey);
    module.updated = module.config->Update().Subscribe(&OnConfigUpdated);
    UpdateRemoteConfig(module.localTestSerializer->Load(), false);
}

std::vector<Test> ABTest::GetTests() {
    return RemoteConfig::Get<Config>("VornABTests").tests.value_or(std::vector<Test>());
}

void ABTest::DisableNewTests() {
    Preferences::SetInt(DisableTestsKey, 1);
    state->updateAllowed = false;
}

void ABTest::ResetDisableNewTests() {
    Preferences::DeleteKey(DisableTestsKey);
    state->updateAllowed = true;
}

void ABTest::DisableSpecificTest(const std::string& testName) {
    InstallDefaultParts();
    std::vector<Test> known = state->localTestSerializer->Load();
    auto test = std::ranges::find(known, testName, &Test::name);
    // An unknown test starts at version 1 because 0 could not be burned. The insertion may move
    // the list's storage, so its returned iterator replaces the old one.
    if (test == known.end()) test = known.insert(test, Test{.name = testName, .version = 1});
    test->Burn();
    state->localTestSerializer->Save(known);
}

void ABTest::RegisterTestSaver(std::shared_ptr<ITestSerializer> serializer) {
    InstallDefaultParts();
    state->remoteTestSerializer = std::move(serializer);
    const std::vector<Test> tests = state->remoteTestSerializer->Load();
    // A different hash means that the store's list is not the one last saved through this module,
    // so it is reported and downloaded for at once.
    if (HashOf(tests) != Preferences::GetInt(LastSavedHashKey)) UpdateRemoteConfig(tests, true);
}

// The result is stored between runs, so the algorithm must stay fixed. Names are ordered by UTF-16
// code units, which can differ from the order of their UTF-8 bytes.
std::int32_t ABTest::HashOf(std::vector<Test> tests) {
    std::ranges::stable_sort(tests, {}, [](const Test& test) { return ToUtf16(test.name); });
    std::u16string text;
    for (const Test& test : tests) text += ToUtf16(test.ToString());

    std::uint32_t halves[2] = {5381, 5381};  // of the even and of the odd code units
    // Unsigned arithmetic wraps by definition. Example: a first unit of 65 turns 5381 into 177573,
    // and the exclusive or makes that 177636.
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) halves[i % 2] = (halves[i % 2] * 33) ^ text[i];
    return static_cast<std::int32_t>(halves[0] + halves[1] * 1566083941U);
}

}  // namespace karvex::remoteconfig
