/*
 * Checks when the menu offers to invite a friend and what is then shared. Each test boots the game
 * with a recording share sheet in place of the device's, so a tap ends in the fixture's list
 * instead of a dialog. The rule itself is also called directly, with a configuration and regions
 * that the test controls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sdk/social.h"
#include "game/app/app.h"
#include "game/home/slots/slot_components.h"
#include "game/leaderboards/invite/invite_friend.h"
#include "game/profile/profile.h"
#include "support/game/game_test.h"

namespace karvex::leaderboards {
namespace {

/// The share sheet as a test sees it.
class RecordedShares : public sdk::ShareSheet {
public:
    // Keeps a reference to the fixture's list, since the sheet itself is handed over to the
    // installer and the test can no longer ask it.
    explicit RecordedShares(std::vector<std::pair<std::string, std::string>>& shares) : _shares(shares) {}
    void Share(std::string_view title, std::string_view text) override { _shares.emplace_back(title, text); }

private:
    std::vector<std::pair<std::string, std::string>>& _shares;
};

class Invite : public GameTest {
protected:
    std::vector<std::pair<std::string, std::string>> shares;

    // Passed to Boot, so that the recording sheet is installed as part of the start and before any
    // tap.
    drive::DriverOptions Recording() {
        return {.prepare = [this] { sdk::Install<sdk::ShareSheet>(std::make_unique<RecordedShares>(shares)); }};
    }
};

TEST_F(Invite, TheMenuOffersItFromTheSeventhMissionOfTheFirstCityAndSharesTheLink) {
    // 6 missions done means that the seventh is next, the first point at which the invitation is
    // offered.
    Boot(Progress{.primaryMissions = 6}, Recording());
    ASSERT_TRUE(InviteFriend::CanInviteFriend(&InviteFriendConfig::Get(), &App::User().Regions()));
    Game().Tap("TopBarView/Left/Hamburger");
    const Ref<SceneObject> button = Game().Wait("InviteFriendButton");
    // Unlike the other buttons of the menu, it does not flash when pressed.
    EXPECT_FALSE(button->GetComponent<home::ButtonComponentView>()->DoColorFeedback());
    EXPECT_TRUE(Game().Find("InboxButton")->GetComponent<home::ButtonComponentView>()->DoColorFeedback());
    Game().Screenshot("/tmp/invite_menu.png");
    Game().Tap("InviteFriendButton");
    // The share may come some frames after the tap; the count below then makes sure that one tap
    // shares once.
    ASSERT_TRUE(Game().RunUntil([this] { return !shares.empty(); }, 2));
    ASSERT_EQ(shares.size(), 1U);
    EXPECT_EQ(shares[0].first, "INVITE A FRIEND");
    EXPECT_NE(shares[0].second.find(InviteFriendConfig::Get().Link), std::string::npos);
    EXPECT_TRUE(shares[0].second.starts_with("Join me"));
}

TEST_F(Invite, NeedsTheConfigurationTheRegionsAndProgress) {
    // One mission short of the limit, with everything else in order, so progress alone is the
    // reason for the refusal.
    Boot(Progress{.primaryMissions = 5}, Recording());
    const profile::RegionList& regions = App::User().Regions();
    InviteFriendConfig config;
    EXPECT_FALSE(InviteFriend::CanInviteFriend(&config, &regions));
    EXPECT_FALSE(InviteFriend::CanInviteFriend(nullptr, &regions));
    EXPECT_FALSE(InviteFriend::CanInviteFriend(&config, nullptr));
    Game().Tap("TopBarView/Left/Hamburger");
    // Gives the menu time to open, as a button looked for too early would be absent in any case.
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("InviteFriendButton"));

    // The second city is enough, whatever its missions. The regions reference taken earlier sees
    // the new progress.
    SkipTo(Progress{.region = 1});
    EXPECT_TRUE(InviteFriend::CanInviteFriend(&config, &regions));
    config.Enabled = false;
    EXPECT_FALSE(InviteFriend::CanInviteFriend(&config, &regions));

    // An empty title or an empty text is enough to share nothing.
    InviteFriend::Invite("", "text");
    InviteFriend::Invite("title", "");
    EXPECT_TRUE(shares.empty());
}

}  // namespace
}  // namespace karvex::leaderboards
