#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    /// The engine calls it after the first scene has loaded, before the first download.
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
