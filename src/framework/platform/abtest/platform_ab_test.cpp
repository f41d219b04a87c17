#include "framework/platform/abtest/platform_ab_test.h"

#include "base/fields.h"
#include "engine/device/preferences.h"
#include "framework/net/rest/secure_networking.h"
#include "framework/platform/config/platform_remote_config.h"
#include "framework/platform/networking/platform_services.h"
#include "framework/remoteconfig/ab_test.h"

namespace karvex::platform {
namespace {

constexpr const char* DisableTestsKey = "Vorn.ABTests.DisableTestsForUser";
constexpr const char* KnownTestsKey = "ABTest.KnowTests";
constexpr const char* AttributionEvent = "ABTestAttribution";

}  // namespace

ABTestConfig& DefaultConfig::Get() {
    _none = _remoteConfig.Get<ABTestConfig>("VornABTests");
    ABTestConfig* kept = _remoteConfig.Kept<ABTestConfig>("VornABTests");
    ABTestConfig& config = kept ? *kept : _none;
    config.SegXPTracking = _remoteConfig.Get<SegXPTracking>("SegXPTracking");
    return config;
}

Signal<>& DefaultConfig::Update() {
    return _remoteConfig.ConfigChanged;
}

void DefaultConfig::AddCustomParameters(net::NameValueCollection parameters, bool update) {
    _remoteConfig.AddCustomParameters(std::make_shared<const net::NameValueCollection>(std::move(parameters)));
    if (update) _remoteConfig.ForceUpdate();
}

// As JSON text, like the client experiments' list (framework/remoteconfig/ab_test.cpp).
void DefaultTestSerializer::Save(const std::vector<ABTestTest>& tests) {
    Preferences::SetString(KnownTestsKey, ToJsonText(tests));
    Preferences::Save();
}

std::vector<ABTestTest> DefaultTestSerializer::Load() {
    const std::string text = Preferences::GetString(KnownTestsKey);
    std::vector<ABTestTest> tests;
    if (!text.empty() && !ReadJsonText(text, tests)) {
        Clear();
        return {};
    }
    return tests;
}

void DefaultTestSerializer::Clear() {
    Preferences::DeleteKey(KnownTestsKey);
}

void DefaultLogger::LogEvent(std::string_view eventId, const analytics::Parameters& parameters) {
    std::vector<std::string> values;
    for (const auto& [name, value] : parameters) values.push_back(value.Text().value_or(""));
    const std::string key = remoteconfig::LoggedEventKey(eventId, values);
    if (!Preferences::HasKey(key)) Preferences::SetInt(key, 1);
}

std::int32_t HashCalculator::Hash(const std::vector<ABTestTest>& tests) {
    return remoteconfig::ABTest::HashOf(std::vector<remoteconfig::Test>(tests.begin(), tests.end()));
}

void PostSegXpTracking(const std::string& url, const std::string& path, std::string body) {
    net::SecureNetworking::Post({.url = url, .path = path}, std::move(body));
}

ABTest::ABTest(const ABTestOptions& options, config::IRemoteConfig& remoteConfig)
    : _config(options.customConfig ? options.customConfig : std::make_shared<DefaultConfig>(remoteConfig)),
      _testSerializer(options.customTestSerializer ? options.customTestSerializer
                                                   : std::make_shared<DefaultTestSerializer>()),
      _logger(options.customLogger ? options.customLogger : std::make_shared<DefaultLogger>()),
      _tracking(options.customSegXpTrackingCallback ? options.customSegXpTrackingCallback : PostSegXpTracking),
      _updateAllowed(!Preferences::HasKey(DisableTestsKey)) {
    _config->Update().Subscribe(this, &ABTest::OnConfigUpdated);
    Report(_testSerializer->Load(), false);
}

std::vector<ABTestTest> ABTest::GetTests() {
    return _config->Get().tests.value_or(std::vector<ABTestTest>());
}

void ABTest::DisableNewTests() {
    Preferences::SetInt(DisableTestsKey, 1);
    _updateAllowed = false;
}

void ABTest::ResetDisableNewTests() {
    Preferences::DeleteKey(DisableTestsKey);
    _updateAllowed = true;
}

void ABTest::DisableSpecificTest(const std::string& testName) {
    std::vector<ABTestTest> known = _testSerializer->Load();
    auto test = std::ranges::find(known, testName, &ABTestTest::name);
    if (test == known.end()) {
        ABTestTest added;
        added.name = testName;
        added.version = 1;
        test = known.insert(test, added);
    }
    test->Burn();
    _testSerializer->Save(known);
}

void ABTest::OnConfigUpdated() {
    ABTestConfig& config = _config->Get();
    if (!config.tests) return;

    std::vector<ABTestTest> known = _testSerializer->Load();
    const bool hasBurned = remoteconfig::MergeTests(known, *config.tests, !_updateAllowed);
    // A report that downloads again drops the configuration's records, this one included, so the segmented report
    // below reads a copy.
    const ABTestConfig received = config;
    _testSerializer->Save(known);
    for (const ABTestTest& test : known) Attribute(test, received.SegXPTracking);
    Report(known, hasBurned);
    ReportSegmentedExperiments(received);
}

void ABTest::Attribute(const ABTestTest& test, const std::optional<SegXPTracking>& tracking) {
    if (!test.IsTrackable()) return;
    analytics::Parameters parameters{{"name", test.name}, {"version", test.version}, {"group", test.FormattedGroup()}};
    if (test.isSegxpExperiment && tracking && !tracking->trackingKey.empty())
        parameters[tracking->trackingKey] = tracking->trackingValue;
    _logger->LogEvent(AttributionEvent, parameters);
}

void ABTest::Report(const std::vector<ABTestTest>& tests, bool forceUpdate) {
    _config->AddCustomParameters(remoteconfig::ReportedVersions(tests), forceUpdate);
}

void ABTest::ReportSegmentedExperiments(const ABTestConfig& config) {
    if (!config.tests || config.tests->empty() || !config.SegXPTracking || config.SegXPTracking->trackingValue.empty())
        return;
    // The segmented experiments are those of the configuration just received, the ones the service has the player in
    // now, rather than those of the known list, which also keeps every test met in earlier runs.
    JsonValue slugs = JsonValue::Array();
    for (const ABTestTest& test : *config.tests) {
        if (test.isSegxpExperiment) slugs.Append(test.name);
    }
    if (slugs.Size() == 0) return;
    const JsonValue body =
        JsonValue::Object({{"tracking_id", config.SegXPTracking->trackingValue}, {"experiment_slugs", slugs}});
    _tracking(PlatformServices::Addresses().experiments, TrackingPath, body.Dump());
}

}  // namespace karvex::platform
