/*
 * Checks what platform identification carries from one start of the game to the next through its
 * JSON file. Each call to the fixture's Start stands for one launch: it builds a new
 * identification over the same data directory, so what a later start knows comes from the file
 * that an earlier one wrote or the test planted. The clock and the id generator refer to counters
 * in the fixture, so time moves only when a test changes `now`, and ids go on counting across the
 * starts of one test. The tests compare the object's answers with the JSON on disk.
 */
#include "framework/platform/identification/platform_identification.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/files.h"
#include "base/json.h"
#include "framework/platform/core/platform_player.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

// Left empty, as Start does by default, both values say that the device has nothing to take over.
struct LegacyAnswers {
    std::optional<std::string> deviceId;
    std::optional<DateTime> firstInstall;
};

class FakeBinding final : public IIdentificationBinding {
public:
    explicit FakeBinding(LegacyAnswers legacy) : _legacy(std::move(legacy)) {}

    std::string BuildNumber() const override { return "77"; }
    std::string AdId() const override { return "00000000-0000-0000-0000-000000000000"; }
    // With neither this id nor a legacy one, a first start has to turn to the id generator, which
    // is why the tests expect "id-1".
    std::optional<std::string> DeviceId() const override { return {}; }
    std::optional<DateTime> FirstInstallDate() const override { return {}; }
    std::optional<std::string> LegacyDeviceId() const override { return _legacy.deviceId; }
    std::optional<DateTime> LegacyFirstInstallDate() const override { return _legacy.firstInstall; }
    // Nothing is kept here, so a value that survives a start has come through the file.
    void StoreIdentificationData(const std::string&, const std::string&) override {}

private:
    LegacyAnswers _legacy;
};

/// The fixture's clock, in whole seconds.
struct FixtureClock final : IDateGenerator {
    explicit FixtureClock(const std::int64_t& now) : now(now) {}
    DateTime Now() const override { return DateTime::FromUnixSeconds(now); }
    std::int64_t NowUnixTimeInSeconds() const override { return now; }
    // Being a reference, it lets an identification that is already running see the new time as
    // soon as a test moves `now`. The fixture has to outlive it.
    const std::int64_t& now;
};

/// "id-1", "id-2" and so on.
struct CountingIds final : IIdGenerator {
    explicit CountingIds(int& ids) : ids(ids) {}
    // Counts first and answers afterwards, so `ids` at 0 gives "id-1". A const method may do this
    // because the counter lies outside the object.
    std::string GenerateId() const override { return "id-" + std::to_string(++ids); }
    int& ids;
};

struct Identification : EngineTest {
    // A different `version` plays a game update, and a null `service` leaves the file named in the
    // options in use. The legacy answers are taken by value because they are moved into a fresh
    // binding for each start.
    std::unique_ptr<PlatformIdentification> Start(LegacyAnswers legacy = {}, std::string version = "1.0",
                                                  std::unique_ptr<IIdentificationService> service = {}) {
        return std::make_unique<PlatformIdentification>(
            "karvex", PlatformEnvironment::Production, player,
            PlatformIdentificationOptions{"platform_identification.json", DataPath().string()},
            std::make_unique<FakeBinding>(std::move(legacy)),
            std::make_shared<GameData>(std::move(version), "com.brisvale.karvex"), std::make_shared<FixtureClock>(now),
            std::make_shared<CountingIds>(ids), std::move(service));
    }

    // Parses the file anew at each call, so a test sees it as the latest start left it.
    JsonValue File() const { return JsonValue::Parse(ReadFile(DataPath() / "platform_identification.json")); }

    // The base fixture is complete before this member is built, so DataPath() may be called here.
    PlatformPlayer player{"0b4c2d7e-1111-4222-8333-944455556666", DataPath(), false, {}};
    std::int64_t now = 1'700'000'000;
    int ids = 0;
};

TEST_F(Identification, CountsSessionsAndKeepsTheInstallsAcrossStarts) {
    auto first = Start();
    // One generated id serves twice: it names the device here and the install in the check after
    // the second start.
    EXPECT_EQ(first->DeviceId(), "id-1");
    EXPECT_FALSE(first->IsReinstall());
    EXPECT_TRUE(first->IsFirstSession());
    EXPECT_EQ(first->TenantId(), "karvex:production");
    EXPECT_EQ(File()["sessionCount"].AsInt(), 1);
    EXPECT_EQ(File()["player"]["accountId"].AsString(), player.AccountId());

    now += 100;
    auto second = Start();
    EXPECT_EQ(second->SessionCount(), 2);
    EXPECT_FALSE(second->IsFirstSession());
    EXPECT_EQ(second->DeviceId(), "id-1");
    EXPECT_EQ(second->CurrentInstall().gameInstallId, "id-1");

    now += 100;
    // The new version makes a new install with an id of its own, while the device id stays. The
    // current install now differs from the first one, so this counts as a reinstall.
    auto updated = Start({}, "1.1");
    EXPECT_EQ(updated->DeviceId(), "id-1");
    EXPECT_NE(updated->CurrentInstall().gameInstallId, "id-1");
    EXPECT_EQ(updated->CurrentInstall().gameVersion, "1.1");
    EXPECT_TRUE(updated->IsReinstall());
}

// An install read back from the file belongs to the player the platform gave, so it equals the one made at the first
// start; any one value that differs makes another install, and equal installs hash alike.
TEST_F(Identification, InstallsAreEqualByAllTheirValuesAndHashAlike) {
    // Copied out as a value, because the identification that Start returns is gone at the end of
    // the statement.
    const InstallInfo made = Start()->FirstInstall();
    const InstallInfo read = Start()->FirstInstall();
    // The player is compared by address: the install points at the fixture's own object and not at
    // a copy.
    EXPECT_EQ(made.Player(), &player);
    EXPECT_EQ(read, made);
    EXPECT_EQ(read.Hash(), made.Hash());

    PlatformPlayer other{"1b4c2d7e-1111-4222-8333-944455556666", DataPath() / "other", false, {}};
    // One change for each value that takes part in equality. A value added to InstallInfo needs
    // its own entry here, or nothing shows that it counts.
    const std::vector<std::function<void(InstallInfo&)>> changes{
        [&](InstallInfo& install) { install.player = &other; },
        [](InstallInfo& install) { install.platformVersion = "1.12.0"; },
        [](InstallInfo& install) { install.gameVersion = "2.0"; },
        [](InstallInfo& install) { install.gameBuildNumber = "78"; },
        [](InstallInfo& install) { install.gameInstallId = "id-9"; },
        [](InstallInfo& install) { install.gameInstallTimestamp += 1; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // Every change starts from a fresh copy, so exactly one value differs from `made` at a
        // time.
        InstallInfo changed = made;
        changes[i](changed);
        EXPECT_NE(changed, made) << "value " << i;
        EXPECT_NE(changed.Hash(), made.Hash()) << "value " << i;
    }
}

TEST_F(Identification, TakesOverALegacyDeviceOnAFirstStart) {
    const DateTime installed(2020, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    auto identification = Start({"legacy-device", installed});
    EXPECT_EQ(identification->DeviceId(), "legacy-device");
    EXPECT_EQ(identification->FirstInstall().gameInstallTimestamp, installed.ToUnixSeconds());
    // The first install carries the legacy date from 2020 while the fixture's clock is far later,
    // so the very first start already counts as a reinstall.
    EXPECT_TRUE(identification->IsReinstall());
}

TEST_F(Identification, EachStartAnswersTheStartOfTheSessionBeforeIt) {
    // Leaves a file whose session started at 1,700,000,000. In the first round `now` becomes
    // 1,700,003,600, and the start has to answer the old value as the previous session and the new
    // one as the current.
    Start();
    for (int start = 1; start <= 3; ++start) {
        const std::int64_t before = now;
        now += 3600;
        auto identification = Start();
        EXPECT_EQ(identification->PreviousSessionStartDate().ToUnixSeconds(), before) << "start " << start;
        EXPECT_EQ(identification->CurrentSessionStartDate().ToUnixSeconds(), now);
        EXPECT_EQ(File()["lastSessionStartTimestamp"].AsInt64(), now);
    }
    // A session counted again in the same process follows the one that started there.
    now += 600;
    auto identification = Start();
    const std::int64_t started = now;
    now += 60;
    // Counts a further session on the same object. With `started` at 1,700,011,400 and `now` at
    // 1,700,011,460, the first becomes the previous start and the second the current one.
    identification->UpdateIdentificationData();
    EXPECT_EQ(identification->PreviousSessionStartDate().ToUnixSeconds(), started);
    EXPECT_EQ(identification->CurrentSessionStartDate().ToUnixSeconds(), now);
}

TEST_F(Identification, MigratesOldFilesAndKeepsTheDeviceIdWithoutAReplacement) {
    // Writes a file as the given platform version would have left it: the device id is empty and
    // both installs are the same. Each case overwrites the file, so nothing carries over from the
    // case before.
    const auto fileOfVersion = [&](const char* version) {
        JsonValue install = JsonValue::Object({{"platformVersion", version},
                                               {"gameVersion", "1.0"},
                                               {"gameBuildNumber", "77"},
                                               {"gameInstallId", "first-id"},
                                               {"gameInstallTimestamp", 1000}});
        WriteFileAtomically(DataPath() / "platform_identification.json",
                            JsonValue::Object({{"deviceId", ""},
                                               {"currentInstall", install},
                                               {"firstInstall", install},
                                               {"sessionCount", 4},
                                               {"lastSessionStartTimestamp", 1000}})
                                .Dump());
    };
    const DateTime legacyDate(2019, 1, 2, 0, 0, 0, DateTimeKind::Utc);
    // The legacy answers are taken over for 1.4.2 and 1.10.0 but not for 1.5.0 or 1.13.0, so the
    // outcome does not simply follow the order of the versions. Each value is replaced on its own:
    // 1.10.0 takes the device id and keeps the timestamp 1000, as no legacy date is given. Where
    // no legacy id is used, the empty device id is filled with the install's "first-id".
    const struct {
        const char* version;
        LegacyAnswers legacy;
        std::string deviceId;
        std::int64_t installed;
    } cases[] = {
        {"1.4.2", {"legacy", legacyDate}, "legacy", legacyDate.ToUnixSeconds()},
        {"1.4.2", {}, "first-id", 1000},
        {"1.10.0", {"legacy", {}}, "legacy", 1000},
        {"1.5.0", {"legacy", legacyDate}, "first-id", 1000},
        {"1.13.0", {"legacy", legacyDate}, "first-id", 1000},
    };
    for (const auto& test : cases) {
        fileOfVersion(test.version);
        auto identification = Start(test.legacy);
        EXPECT_EQ(identification->DeviceId(), test.deviceId) << test.version;
        EXPECT_EQ(identification->FirstInstall().gameInstallTimestamp, test.installed) << test.version;
        // The planted count of 4 goes on to 5 in each case, so migrating does not begin the
        // history again.
        EXPECT_EQ(identification->SessionCount(), 5) << test.version;
    }
}

TEST_F(Identification, ADamagedFileCountsAsMissingAndIsReplacedWhole) {
    // Four kinds of damage: text cut short, no text at all, an array in place of the object, and a
    // member of the wrong type.
    for (const char* damaged : {"{\"currentInstall\": {\"platformVe", "", "[1, 2]", "{\"currentInstall\": 5}"}) {
        WriteFileAtomically(DataPath() / "platform_identification.json", damaged);
        auto identification = Start();
        EXPECT_EQ(identification->SessionCount(), 1) << damaged;
        EXPECT_EQ(File()["sessionCount"].AsInt(), 1) << damaged;
    }
    EXPECT_GE(TakeLogged("identification file is damaged"), 4);
    // Replacing the file must not leave the temporary one behind.
    EXPECT_FALSE(FileExists(DataPath() / "platform_identification.json.tmp"));
}

TEST_F(Identification, LoadingATextReplacesOnlyTheValuesItHolds) {
    auto identification = Start();
    // Raises the count in the file to 2 while `identification` still holds 1, so the two can be
    // told apart below.
    Start();
    const IdentificationService service(
        PlatformIdentificationOptions{"platform_identification.json", DataPath().string()});
    JsonValue installsOnly = File();
    // Without these two keys the text says nothing about the session, and the count of 1 has to
    // survive the load. Had the key stayed, the answer would be 2.
    installsOnly.Remove("sessionCount");
    installsOnly.Remove("lastSessionStartTimestamp");
    JsonValue moved = installsOnly["currentInstall"];
    moved.Set("gameInstallId", "moved");
    installsOnly.Set("currentInstall", moved);
    ASSERT_TRUE(service.LoadIdentificationData(installsOnly.Dump(), *identification));
    EXPECT_EQ(identification->CurrentInstall().gameInstallId, "moved");
    EXPECT_EQ(identification->SessionCount(), 1);
}

// A file service put in is the only one that reads and writes: the options' file is never touched.
TEST_F(Identification, AFileServicePutInKeepsTheDataWhereItWants) {
    const std::filesystem::path elsewhere = DataPath() / "elsewhere";
    // Makes a new service each time because Start takes ownership of it. Both starts meet only in
    // "kept.json".
    const auto service = [&] {
        return std::make_unique<IdentificationService>(PlatformIdentificationOptions{"kept.json", elsewhere.string()});
    };
    auto first = Start({}, "1.0", service());
    auto second = Start({}, "1.0", service());

    EXPECT_EQ(second->SessionCount(), 2);
    EXPECT_EQ(second->DeviceId(), first->DeviceId());
    EXPECT_EQ(JsonValue::Parse(ReadFile(elsewhere / "kept.json"))["sessionCount"].AsInt(), 2);
    EXPECT_FALSE(FileExists(DataPath() / "platform_identification.json"));
}

TEST_F(Identification, DebugTextsAndTheFileNameThePlayerButNeverItsToken) {
    // Set before the start, so that the token is there to leak when the text and the file are
    // written.
    player.SetAuthenticationToken("secret-token");
    auto identification = Start();
    const std::string text = identification->ToString();
    for (const char* part :
         {"PlatformIdentification: Player={ PlatformPlayer: ",
          "DeviceId=id-1, AdId=00000000-0000-0000-0000-000000000000",
          "CurrentInstall={ InstallInfo: Player={ PlatformPlayer: ", "GameVersion=1.0, GameBuildNumber=77, ",
          "GameInstallId=id-1, GameInstallDate=", "IsReinstall=False, IsFirstSession=True, SessionCount=1, ",
          "CurrentSessionStartDate="}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    }
    // The raw text is searched as well as the parsed values, so the token would be found under any
    // key.
    const std::string file = ReadFile(DataPath() / "platform_identification.json");
    EXPECT_EQ(File()["currentInstall"].Members().front().key, "player");
    EXPECT_EQ(File()["firstInstall"]["player"]["accountId"].AsString(), player.AccountId());
    EXPECT_EQ(file.find("secret-token"), std::string::npos);
    EXPECT_EQ(text.find("secret-token"), std::string::npos);
    EXPECT_EQ(PlatformIdentification::GetPlatformVersion(), "1.13.0");
}

}  // namespace
}  // namespace karvex::platform
