/*
 * Checks what the keychain and the crash reporter leave in the data folder. The tests fetch a
 * service with Get, change it, and call Relaunch before looking again, so a value has to pass
 * through the disk to be seen. Where a service should complain, TakeLogged counts the matching
 * messages.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "base/files.h"
#include "engine/sdk/phone.h"
#include "engine/sdk/reporting.h"
#include "support/engine/engine_test.h"

namespace karvex::sdk {
namespace {

using LocalServices = EngineTest;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

TEST_F(LocalServices, TheKeychainIsPrivateAndOutlivesTheProcess) {
    EXPECT_TRUE(Get<Keychain>().Set("cloud", "secret"));
    Relaunch();
    EXPECT_EQ(Get<Keychain>().Get("cloud"), "secret");
    using std::filesystem::perms;
    EXPECT_EQ(status(DataPath() / "keychain.json").permissions(), perms::owner_read | perms::owner_write);
}

// A damaged keychain is set aside as the other files are, so that it can be written again.
TEST_F(LocalServices, ADamagedKeychainIsSetAsideAndStartsAgainEmpty) {
    const std::filesystem::path file = DataPath() / "keychain.json";
    const std::filesystem::path aside = DataPath() / "keychain.json.damaged";
    // The cases are JSON cut short, text that is no JSON, an empty file, valid JSON that is a list
    // instead of an object, and a folder in the file's place.
    for (const std::string damage : {"{\"cloud\": \"sec", "garbage", "", "[\"cloud\"]", "folder"}) {
        SCOPED_TRACE(damage);
        // The copy set aside in the round before goes first, so what is found there later comes
        // from this round. remove_all is needed because either path may be a folder.
        std::filesystem::remove_all(aside);
        std::filesystem::remove_all(file);
        if (damage == "folder") {
            std::filesystem::create_directories(file / "inside");
        } else {
            WriteFileAtomically(file, damage);
        }
        Relaunch();
        EXPECT_EQ(Get<Keychain>().Get("cloud"), std::nullopt);
        EXPECT_EQ(TakeLogged("keychain.json is damaged or cannot be read; it is set aside as keychain.json.damaged"),
                  1);
        EXPECT_TRUE(Get<Keychain>().Set("cloud", "again"));
        Relaunch();
        EXPECT_EQ(Get<Keychain>().Get("cloud"), "again");
        if (damage == "folder") {
            EXPECT_TRUE(std::filesystem::is_directory(aside / "inside"));
        } else {
            EXPECT_EQ(ReadFile(aside), damage);
        }
    }
    EXPECT_NE(ReadFile(file).find("again"), std::string::npos);
}

TEST_F(LocalServices, ACrashReportCarriesItsKeysAndLatestBreadcrumbs) {
    CrashReporter& reporter = Get<CrashReporter>();
    reporter.SetCustomKey("scene", "Harbour");
    reporter.AddBreadcrumb("ancient");
    // A hundred newer breadcrumbs push out the single older one, so the report may hold no more
    // than the latest hundred.
    for (int i = 0; i < 100; ++i) reporter.AddBreadcrumb("recent");
    reporter.Report(Severity::Error, "Out of ammunition");
    reporter.SetCollectionEnabled(false);
    // Collection is off by now, so this report must not reach the file, while the one made before
    // the switch stays in it.
    reporter.Report(Severity::Error, "Private");
    Relaunch();

    EXPECT_THAT(ReadFile(DataPath() / "reports/crashes.jsonl"),
                AllOf(HasSubstr("Out of ammunition"), HasSubstr("Harbour"), HasSubstr("recent"),
                      Not(HasSubstr("ancient")), Not(HasSubstr("Private"))));
}

}  // namespace
}  // namespace karvex::sdk
