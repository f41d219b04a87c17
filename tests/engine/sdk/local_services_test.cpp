#include <gmock/gmock.h>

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

TEST_F(LocalServices, ACrashReportCarriesItsKeysAndLatestBreadcrumbs) {
    CrashReporter& reporter = Get<CrashReporter>();
    reporter.SetCustomKey("scene", "Harbour");
    reporter.AddBreadcrumb("ancient");
    for (int i = 0; i < 100; ++i) reporter.AddBreadcrumb("recent");
    reporter.Report(Severity::Error, "Out of ammunition");
    reporter.SetCollectionEnabled(false);
    reporter.Report(Severity::Error, "Private");
    Relaunch();

    EXPECT_THAT(ReadFile(DataPath() / "reports/crashes.jsonl"),
                AllOf(HasSubstr("Out of ammunition"), HasSubstr("Harbour"), HasSubstr("recent"),
                      Not(HasSubstr("ancient")), Not(HasSubstr("Private"))));
}

}  // namespace
}  // namespace karvex::sdk
