#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/analytics/parameters.h"
#include "framework/net/rest/name_values.h"
#include "framework/platform/core/platform_options.h"

namespace karvex::platform::config {
class IRemoteConfig;
}

namespace karvex::platform {

/// Where the service reads its tests, hears of new ones, and reports the list back.
class IConfig {
public:
    virtual ~IConfig() = default;
    /// The configuration's own record, which a burn of the service's reaches.
    virtual ABTestConfig& Get() = 0;
    virtual Signal<>& Update() = 0;
    /// Adds the set to every later download; `update` downloads again at once.
    virtual void AddCustomParameters(net::NameValueCollection parameters, bool update) = 0;
};

/// Where the tests that the player has met are kept.
class ITestSerializer {
public:
    virtual ~ITestSerializer() = default;
    virtual void Save(const std::vector<ABTestTest>& tests) = 0;
    virtual std::vector<ABTestTest> Load() = 0;
    virtual void Clear() = 0;
};

/// Receives the attribution events.
class IABTestAnalyticsLogger {
public:
    virtual ~IABTestAnalyticsLogger() = default;
    virtual void LogEvent(std::string_view eventId, const analytics::Parameters& parameters) = 0;
};

/// The platform remote configuration's "VornABTests" and "SegXPTracking" keys.
class DefaultConfig final : public IConfig {
public:
    explicit DefaultConfig(config::IRemoteConfig& remoteConfig) : _remoteConfig(remoteConfig) {}

    /// The record that the remote configuration keeps for "VornABTests", with its tracking record set; with no
    /// document, which keeps none, a record of its own.
    ABTestConfig& Get() override;
    Signal<>& Update() override;
    void AddCustomParameters(net::NameValueCollection parameters, bool update) override;

private:
    config::IRemoteConfig& _remoteConfig;
    ABTestConfig _none;
};

/// The list in the preference "ABTest.KnowTests"; a list that cannot be read counts as empty.
class DefaultTestSerializer final : public ITestSerializer {
public:
    void Save(const std::vector<ABTestTest>& tests) override;
    std::vector<ABTestTest> Load() override;
    void Clear() override;
};

/// Marks each event, by id and values, as logged once per install; it sends nothing.
class DefaultLogger final : public IABTestAnalyticsLogger {
public:
    void LogEvent(std::string_view eventId, const analytics::Parameters& parameters) override;
};

/// The same for equal lists, in whatever order. The service itself never needs it: its default store has no extra store
/// whose copy the hash would check; it is here for a custom store that keeps one.
struct HashCalculator {
    static std::int32_t Hash(const std::vector<ABTestTest>& tests);
};

/// POSTs the body to the address and path; the answer is ignored.
void PostSegXpTracking(const std::string& url, const std::string& path, std::string body);

class IABTest {
public:
    virtual ~IABTest() = default;
    virtual std::vector<ABTestTest> GetTests() = 0;
    virtual void DisableNewTests() = 0;
    virtual void ResetDisableNewTests() = 0;
    virtual void DisableSpecificTest(const std::string& testName) = 0;
};

/// The platform's A/B-test service: the client module's experiments on the platform remote configuration, which also
/// tells the experiments manager which segmented experiments the player is in.
class ABTest final : public IABTest, public Tracked {
public:
    static constexpr const char* TrackingPath = "/api/v1/experiments/trackings";

    /// Each part left out is the default one, which reads the remote configuration.
    ABTest(const ABTestOptions& options, config::IRemoteConfig& remoteConfig);

    std::vector<ABTestTest> GetTests() override;
    void DisableNewTests() override;
    void ResetDisableNewTests() override;
    void DisableSpecificTest(const std::string& testName) override;

private:
    void OnConfigUpdated();
    void Attribute(const ABTestTest& test, const std::optional<SegXPTracking>& tracking);
    void Report(const std::vector<ABTestTest>& tests, bool forceUpdate);
    void ReportSegmentedExperiments(const ABTestConfig& config);

    std::shared_ptr<IConfig> _config;
    std::shared_ptr<ITestSerializer> _testSerializer;
    std::shared_ptr<IABTestAnalyticsLogger> _logger;
    SegXpTrackingPost _tracking;
    bool _updateAllowed = true;
};

}  // namespace karvex::platform
