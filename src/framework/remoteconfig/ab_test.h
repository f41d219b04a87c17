#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "framework/net/rest/name_values.h"

namespace karvex {
class Fields;
}

namespace karvex::remoteconfig {

/// The player's place in one experiment.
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
/// is appended, and burned when `burnNew`. True when a new test was burned.
template <std::derived_from<Test> T>
bool MergeTests(std::vector<T>& known, const std::vector<T>& configured, bool burnNew) {
    bool hasBurned = false;
    for (const T& test : configured) {
        if (const auto same = std::ranges::find(known, test.name, &T::name); same != known.end()) {
            *same = test;
            continue;
        }
        known.push_back(test);
        if (burnNew) {
            known.back().Burn();
            hasBurned = true;
        }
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

/// A place besides the preferences where the known tests are kept.
class ITestSerializer {
public:
    virtual ~ITestSerializer() = default;

    virtual void Save(const std::vector<Test>& tests) = 0;
    virtual std::vector<Test> Load() = 0;
    virtual void Clear() = 0;
};

/// Remembers the experiments that the configuration service has put the player in, reports them back with every
/// download, and tells analytics about each once.
class ABTest {
public:
    /// The engine calls it after the first scene has loaded, before the first download. It takes no parts: the game
    /// never installs a configuration, local test store or analytics logger of its own, so the module always uses the
    /// client configuration, the "ABTest.KnowTests" preference and the analytics module.
    static void Initialize();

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
