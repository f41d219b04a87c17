#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "base/signal.h"
#include "framework/analytics/parameters.h"
#include "framework/net/rest/name_values.h"

namespace karvex {
class Fields;
}

namespace karvex::remoteconfig {

/// The player's place in one experiment. It and the module's other records stand beside ABTest rather than inside it,
/// so that the platform's twin of the module (framework/platform/abtest) derives its test record from this one and
/// shares the merge and the report below.
struct Test {
    std::string name;
    std::string group;
    int version = 0;  // negative once the player has been withdrawn
    std::string state;

    bool IsFinished() const;
    bool IsTrackable() const;
    std::string FormatedGroup() const;
    /// Withdraws the player.
    void Burn();
    std::string ToString() const;

    void Describe(Fields& fields);
};

/// Brings the configured tests into the known list, in order: a known test takes the configured one's values, a new one
/// is appended, and burned when `burnNew`. True when a new test was burned. The appended test stands for the
/// configured one itself, so its burn is made in the configuration's own record too, and whoever reads that record
/// sees the player withdrawn until the document changes.
template <std::derived_from<Test> T>
bool MergeTests(std::vector<T>& known, std::vector<T>& configured, bool burnNew) {
    bool hasBurned = false;
    for (T& test : configured) {
        if (const auto same = std::ranges::find(known, test.name, &T::name); same != known.end()) {
            *same = test;
            continue;
        }
        if (burnNew) {
            test.Burn();
            hasBurned = true;
        }
        known.push_back(test);
    }
    return hasBurned;
}

/// How a list is reported to the configuration service: "abt[name]" with the version of each unfinished test.
template <std::derived_from<Test> T>
net::NameValueCollection ReportedVersions(const std::vector<T>& tests) {
    net::NameValueCollection versions;
    for (const Test& test : tests) {
        if (!test.IsFinished()) versions[fmt::format("abt[{0}]", test.name)].push_back(std::to_string(test.version));
    }
    return versions;
}

/// The preference that marks one analytics event as sent: "ABTestLogEvent", the event id and each value's text.
std::string LoggedEventKey(std::string_view eventId, const std::vector<std::string>& values);

/// The "VornABTests" key of the client configuration: the tests the service has put the player in.
struct Config {
    std::optional<std::vector<Test>> tests;

    void Describe(Fields& fields);
};

/// Where the module reads its tests, hears of new ones, and reports the list back.
class IConfig {
public:
    virtual ~IConfig() = default;
    /// The configuration's own record, which a burn of the module's reaches.
    virtual Config& Get() = 0;
    virtual Signal<>& Update() = 0;
    /// Adds the set to every later download; `update` downloads again at once.
    virtual void AddCustomParameters(std::shared_ptr<const net::NameValueCollection> parameters, bool update) = 0;
};

/// A place where the known tests are kept.
class ITestSerializer {
public:
    virtual ~ITestSerializer() = default;

    virtual void Save(const std::vector<Test>& tests) = 0;
    virtual std::vector<Test> Load() = 0;
    virtual void Clear() = 0;
};

/// Receives the attribution events.
class IAnalyticsLogger {
public:
    virtual ~IAnalyticsLogger() = default;
    virtual void LogEvent(std::string_view eventId, const analytics::Parameters& parameters) = 0;
};

/// The client configuration's "VornABTests" key, its change event and its query.
class DefaultConfig final : public IConfig {
public:
    /// The record that the client configuration keeps for the key; with no document, which keeps none, an empty one.
    Config& Get() override;
    Signal<>& Update() override;
    void AddCustomParameters(std::shared_ptr<const net::NameValueCollection> parameters, bool update) override;

private:
    Config _none;
};

/// The list in the preference "ABTest.KnowTests", copied to the extra store when one is registered; a list that
/// cannot be read is cleared and counts as empty.
class DefaultSerializer final : public ITestSerializer {
public:
    void Save(const std::vector<Test>& tests) override;
    std::vector<Test> Load() override;
    void Clear() override;
};

/// Sends each event, by id and values, to analytics once per install.
class DefaultLogger final : public IAnalyticsLogger {
public:
    void LogEvent(std::string_view eventId, const analytics::Parameters& parameters) override;
};

/// Remembers the experiments that the configuration service has put the player in, reports them back with every
/// download, and tells analytics about each once.
class ABTest {
public:
    /// The engine calls it once with no parts, after the first scene has loaded and before the first download. Each
    /// part left out is the default one. At the first call nothing is in use yet, so parts given then are not
    /// installed; a later call replaces all three by the given ones.
    static void Initialize(std::shared_ptr<IConfig> configCustom = {},
                           std::shared_ptr<ITestSerializer> testSerializerCustom = {},
                           std::shared_ptr<IAnalyticsLogger> loggerCustom = {});

    /// The tests of the current configuration.
    static std::vector<Test> GetTests();

    /// From now on the player is withdrawn from every test that is new to them.
    static void DisableNewTests();
    static void ResetDisableNewTests();
    static void DisableSpecificTest(const std::string& testName);

    static void RegisterTestSaver(std::shared_ptr<ITestSerializer> serializer);
    /// The same for equal lists, in whatever order.
    static std::int32_t HashOf(std::vector<Test> tests);
};

}  // namespace karvex::remoteconfig
