#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "engine/content/resources.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/pointer.h"
#include "framework/core/app/player_profile.h"
#include "game/app/app.h"
#include "game/leaderboards/inbox/inbox_communicator.h"
#include "game/leaderboards/inbox/inbox_screen.h"
#include "game/leaderboards/inbox/inbox_views.h"
#include "game/leaderboards/inbox/message_actions.h"
#include "support/game/game_test.h"

namespace karvex::leaderboards {
namespace {

class InboxScreen : public GameTest {
protected:
    /// What the top bar's inbox counter shows: its number while the dot is up, nothing otherwise.
    std::string TopBarCount() {
        const Ref<SceneObject> label = Game().Find("TopBarView/Left/Hamburger/InboxCounter/Dot/Label");
        return label ? label->GetComponent<Label>()->Text() : "";
    }
    int NewsRequests() { return static_cast<int>(Game().Server().Requests("public/karvex/news").size()); }
    static InboxMessageContentView& Details() { return *FindObjectOfType<InboxMessageContentView>(true); }

    void OpenInbox() {
        Game().Tap("TopBarView/Left/Hamburger");
        Game().Tap("InboxButton");
        Game().Wait("InboxView");
    }

    drive::Driver& Game() { return GameTest::Game(); }
};

TEST_F(InboxScreen, CountsTheUnreadMessagesAndShowsTheNewestNewsFirst) {
    Boot(Veteran);
    std::vector<std::string> opened;
    InboxUrlOpener::Override() = [&](const std::string& url) { opened.push_back(url); };
    // The stand-in's three news and one personal message, none of them read.
    ASSERT_TRUE(Game().RunUntil([this] { return TopBarCount() == "4"; }, 30));
    EXPECT_TRUE(Game().ShowsText("4"));
    Game().Screenshot("/tmp/inbox_topbar.png");
    EXPECT_EQ(NewsRequests(), 1);

    OpenInbox();
    Game().Wait("InboxView/Body/Tabs");
    ASSERT_TRUE(
        Game().RunUntil([] { return Details().GetSceneObject().ActiveSelf() && !Details().IsLoadingShown(); }, 30));
    Game().Seconds(1);
    // Within 300 s of the top bar's fetch the screen asks nothing.
    EXPECT_EQ(NewsRequests(), 1);
    EXPECT_EQ(Details().Info().MessageTitle, "A new season begins");
    EXPECT_TRUE(Game().ShowsText("Arena weekend"));
    EXPECT_TRUE(Game().ShowsText("Today"));
    EXPECT_TRUE(Game().ShowsText("2d ago"));
    Game().Screenshot("/tmp/inbox_news.png");
    // A streak of light sweeps over the banner, its picture left where it is.
    const Ref<TextureShineUVScroll> shine = Game().Find("Details/Banner/Shine")->GetComponent<TextureShineUVScroll>();
    ASSERT_TRUE(shine);
    const Image& streak = *shine->GetComponent<Image>();
    ASSERT_TRUE(streak.GetTexture());
    std::vector<float> sweep;
    for (int step = 0; step < 10; ++step) {
        sweep.push_back(streak.UvRect().x);
        Game().Seconds(0.25F);
    }
    EXPECT_GT(std::ranges::max(sweep) - std::ranges::min(sweep), 2) << "it moves over the picture";
    EXPECT_GE(std::ranges::min(sweep), -2);
    EXPECT_LE(std::ranges::max(sweep), 2);
    EXPECT_EQ(Game().Find("Details/Banner")->GetComponent<Image>()->UvRect(), (Rect{0, 0, 1, 1}));
    // The portraits of their own, decoded away from the frames, are on their cards; the boss' card keeps the default.
    // That default is the boss's own portrait, a picture as theirs are.
    std::vector<std::string> portrayed;
    const Ref<Texture> boss = Resources::Load<Texture>("leaderboards/inbox/BossPortrait");
    ASSERT_TRUE(boss);
    for (const Ref<InboxMessageCardView>& card : FindObjectsOfType<InboxMessageCardView>()) {
        const Ref<Texture> shown = card->GetTransform().Find("Frame/Portrait")->GetComponent<Image>()->GetTexture();
        ASSERT_TRUE(shown) << card->Info().MessageTitle;
        if (card->Info().CustomCharacterPortrait) {
            portrayed.push_back(card->Info().MessageTitle);
            EXPECT_NE(shown, boss);
        } else {
            EXPECT_EQ(shown, boss) << card->Info().MessageTitle;
        }
    }
    EXPECT_THAT(portrayed, testing::SizeIs(2));
    // Showing a card reads it.
    EXPECT_TRUE(InboxReadingState::Instance().IsRead("2f9a4c1e-5b7d-4e3a-9c21-7d4b8e6f1a01"));

    // The link of the season notes opens its https address with the player id in it.
    const auto point = Details().LinkScreenPoint();
    ASSERT_TRUE(point.has_value());
    PointerEvent tap;
    tap.position = *point;
    Details().OnPointerClick(tap);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], "https://karvex.example/news/season?player=" + core::PlayerProfile::PlayerId());

    Game().Tap("Tabs/Personal");
    ASSERT_TRUE(Game().RunUntil([] { return Details().Info().MessageTitle == "Welcome, sniper"; }, 10));
    EXPECT_TRUE(Game().ShowsText("Welcome, sniper"));
    EXPECT_TRUE(Game().ShowsText("1d ago"));
    Game().Seconds(1);
    Game().Screenshot("/tmp/inbox_personal.png");

    // Back on the home screen, the counter shows the two messages still unread.
    Game().PressKey(Key::Escape);
    ASSERT_TRUE(Game().RunUntil([this] { return TopBarCount() == "2"; }, 30));
    EXPECT_EQ(NewsRequests(), 1);
    InboxUrlOpener::Override() = {};
}

TEST_F(InboxScreen, WithoutMessagesItSaysSo) {
    Boot(Veteran);
    Game().Server().WithWorld([](backend::World& world) {
        world.records["inbox"].insert_or_assign("news", JsonValue::Array());
        world.records["inbox"].insert_or_assign(core::PlayerProfile::PlayerId(), JsonValue::Array());
    });
    bool answered = false;
    MailboxServiceHandler::Instance().GetInboxMessages([&](const GetInboxMessagesResponse&) { answered = true; }, {},
                                                       true);
    ASSERT_TRUE(Game().RunUntil([&] { return answered; }, 10));
    OpenInbox();
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("No messages yet"));
    Game().Screenshot("/tmp/inbox_empty.png");
}

}  // namespace
}  // namespace karvex::leaderboards
