#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/files.h"
#include "base/json.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "engine/device/settings.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "framework/platform/social/social_interactor.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/profilehub/social/achievement_manager.h"
#include "support/game/game_test.h"

namespace karvex::profilehub {
namespace {

class PlatformAchievementReports : public GameTest {
protected:
    /// Each achievement's id, without the platform's part in front, with the percent of its last report, as the game
    /// services were told.
    static std::map<std::string, double> Reported() {
        std::map<std::string, double> reports;
        const std::string text = TryReadFile(DataFolder::Path() / "reports/achievements.jsonl").value_or("");
        for (const std::string& line : Split(text, '\n')) {
            if (line.empty()) continue;
            const JsonValue report = JsonValue::Parse(line);
            const std::string id = report["id"].AsString();
            reports[id.substr(id.rfind('.') + 1)] = report["percent"].AsDouble();
        }
        return reports;
    }
};

/// Signed in to the game services, a headshot count and multi-kill shots reach them with their percentages; a shot
/// of four kills is a triple kill only.
TEST_F(PlatformAchievementReports, HeadshotsAndMultiKillsAreReportedOnceSignedIn) {
    Boot(Veteran, {.prepare = [] { Settings::Override("device", R"({"gameServicePlayerId": "g-77"})"); }});
    ASSERT_TRUE(Game().RunUntil([] { return App::SocialInteractor().IsAuthenticated(); }, 20));
    App::User().HeadShotScored(30);
    App::Achievements().RegisterKills(4);
    App::Achievements().RegisterKills(1);
    // The reports are written by a thread of their own.
    ASSERT_TRUE(Game().RunUntil([] { return Reported().size() >= 4; }, 20));
    const std::map<std::string, double> reports = Reported();
    EXPECT_EQ(reports.at("get20headshots"), 150);
    EXPECT_EQ(reports.at("get50headshots"), 60);
    EXPECT_EQ(reports.at("get100headshots"), 30);
    EXPECT_EQ(reports.at("gettriplekill"), 100);
    EXPECT_FALSE(reports.contains("getdoublekill"));
    App::Achievements().RegisterKills(2);
    ASSERT_TRUE(Game().RunUntil([] { return Reported().contains("getdoublekill"); }, 20));
    EXPECT_EQ(Reported().at("getdoublekill"), 100);
}

TEST_F(PlatformAchievementReports, NothingIsReportedWithoutTheGameServicesSignIn) {
    Boot(Veteran);
    ASSERT_FALSE(App::SocialInteractor().IsAuthenticated());
    App::User().HeadShotScored(30);
    App::Achievements().RegisterKills(3);
    App::Achievements().Refresh();
    // A report made after them is written after anything they would have reported.
    sdk::Get<sdk::GameAchievements>().ReportProgress("test.marker", 1, {});
    ASSERT_TRUE(Game().RunUntil([] { return Reported().contains("marker"); }, 20));
    EXPECT_EQ(Reported().size(), 1U);
}

}  // namespace
}  // namespace karvex::profilehub
