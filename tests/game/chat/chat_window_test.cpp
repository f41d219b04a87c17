// The chat in the running game, over a real broker: the top bar's button, the chats window and its rooms.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "backend/backend.h"
#include "backend/routes/chat.h"
#include "base/function_ref.h"
#include "base/strings.h"
#include "engine/device/screen_keyboard.h"
#include "engine/device/settings.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/arabic_shaper.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/chat/chat.h"
#include "game/chat/chat_infos.h"
#include "game/chat/chat_service.h"
#include "game/chat/ui/chat_item_view.h"
#include "game/chat/ui/chat_view.h"
#include "game/chat/ui/chats_view.h"
#include "game/chat/ui/war_chat_window.h"
#include "game/clans/service/clans_interactor.h"
#include "game/menus/menus_screen.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "support/engine/local_broker.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::chat {
namespace {

using app::App;
using localization::Localization;

constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class ChatWindow : public GameTest {
protected:
    void SetUp() override {
        if (!LocalBroker::Available()) GTEST_SKIP() << "no MQTT broker on this machine";
        ASSERT_TRUE(broker.Start());
    }

    drive::Driver& BootIntoHub() {
        Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address()});
        GotoMenus(menus::MenusScreen::Hub);
        // The hub's first visit tells of the arsenal.
        Game().Wait("DialogPopup", 30);
        Game().PressKey(Key::Escape);
        Game().ExpectGone("DialogPopup", 10);
        Game().Wait("Right/Chat", 30);
        return Game();
    }

    /// Founds the squad "Night Owls", which takes players at once or on request as `autoJoin` says, and runs until the
    /// player is in its room. The squad's id.
    std::string FoundASquadAndEnterItsRoom(bool autoJoin) {
        drive::Driver& game = Game();
        std::optional<clans::ClanActionMessages> answer;
        App::ClansInteractor().CreateClan("Night Owls", "CA", clans::ClanEmblem::Emblem7, clans::ClanColor::Blue,
                                          "We shoot at dawn", autoJoin, true,
                                          [&](clans::ClanActionMessages message, auto) { answer = message; });
        EXPECT_TRUE(game.RunUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer, clans::ClanActionMessages::Success);
        const std::string clanId = App::ClansInteractor().ClanPlayer().Clan().Id();
        EXPECT_FALSE(clanId.empty());
        EXPECT_TRUE(game.RunUntil([&] {
            const Chat* room = App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Clan);
            return room && room->IsSubscribed() && room->RoomName() == clanId;
        }));
        return clanId;
    }

    /// A player of the world says something in a room, on the stand-in's own connection to the broker.
    /// As a player of that name, at that step of the league ladder.
    void SayAs(const std::string& name, const std::string& room, const std::string& text, int league = 0) {
        drive::Driver& game = Game();
        backend::ChatRelay* relay = nullptr;
        std::string payload;
        game.Server().RunScript(
            JsonValue::Array({JsonValue::Object({{"addPlayer", JsonValue::Object({{"name", name}})}})}));
        game.Server().WithWorld([&](backend::World& world) {
            const std::vector<std::string> found = world.players.SearchByName(name, 0, 1);
            backend::Player* author = found.empty() ? nullptr : world.FindPlayer(found.front());
            if (author) author->features["pvp"] = JsonValue::Object({{"league", league}});
            relay = world.chat.Relay();
            payload = backend::ChatMessageOf(world, author, text, backend::ChatMessageType::Normal).Dump();
        });
        // The broker lives in wall time. The stand-in may still be finding it again after it came back, and what it
        // publishes has reached every room's listener, the game's too, once its own listener hears it back.
        ASSERT_TRUE(relay && AwaitBroker([&] { return relay->IsConnected(); }));
        const std::string topic = std::string(backend::ChatRooms::TopicPrefix) + room;
        ASSERT_TRUE(relay->Publish(topic, payload));
        ASSERT_TRUE(AwaitBroker([&] { return relay->History(topic, 1) == std::vector{payload}; }));
    }

    /// Whether a room's keyboard is up.
    static bool Typing() {
        return ScreenKeyboard::Showing() &&
               std::ranges::any_of(FindObjectsOfType<PopKeyboard>(), [](const Ref<PopKeyboard>& each) {
                   return each->Keyboard() == ScreenKeyboard::Showing();
               });
    }

    /// Waits as long as the machine takes, without moving the game's clock.
    static bool AwaitBroker(FunctionRef<bool()> condition) {
        for (int attempt = 0; attempt < 60'000 && !condition(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    LocalBroker broker{Scratch().Path()};
};

TEST_F(ChatWindow, TheTopBarButtonOpensTheRoomsAndWhatThePlayerWritesReachesTheBrokerAndOthers) {
    drive::Driver& game = BootIntoHub();
    game.Screenshot("/tmp/chat_topbar.png");
    game.Tap("Right/Chat");
    game.Wait("Tab Global", 10);
    ASSERT_TRUE(game.RunUntil([] {
        const ChatService* service = App::GetOrCreateChatService();
        const Chat* room = service ? service->GetChat(ChatsData::ChatId::Region) : nullptr;
        return room && room->IsSubscribed();
    }));
    game.Seconds(1);
    game.Screenshot("/tmp/chat_window_region.png");

    game.Tap("Tab Global");
    ASSERT_TRUE(game.RunUntil(
        [] { return App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Global)->IsSubscribed(); }));
    game.Wait("Input/Write", 10);
    // The keyboard comes up only once the player asks to write; what is typed shows on it, and Done sends it.
    game.Seconds(1);
    EXPECT_FALSE(Typing());
    game.Tap("Input/Write");
    game.Wait("ScreenKeyboard/Band/Done", 5);
    EXPECT_TRUE(Typing());
    // Typed past the room's limit, the text stops at it on the keyboard.
    Ref<PopKeyboard> typing;
    for (const Ref<PopKeyboard>& each : FindObjectsOfType<PopKeyboard>()) {
        if (each->Keyboard() == ScreenKeyboard::Showing()) typing = each;
    }
    ASSERT_TRUE(typing);
    const int limit = typing->CharacterLimit;
    ASSERT_GT(limit, 0);
    std::string longText;
    while (std::ssize(longText) <= limit) longText += "Meet me by the old lighthouse at dawn. ";
    game.Type(longText);
    game.Seconds(0.5);
    EXPECT_EQ(ScreenKeyboard::Showing()->Text(), longText.substr(0, static_cast<std::size_t>(limit)));
    game.Screenshot("/tmp/chat_keyboard_limit.png");
    ScreenKeyboard::Showing()->SetText("");
    game.Type("Anyone on the harbour map?");
    game.Seconds(0.5);
    EXPECT_TRUE(game.ShowsText("Anyone on the harbour map?"));
    game.Screenshot("/tmp/chat_keyboard.png");
    game.Tap("ScreenKeyboard/Band/Done");
    EXPECT_FALSE(Typing());
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Anyone on the harbour map?"); }, 20));

    // The stand-in heard it on the broker and keeps it for the room's history.
    ASSERT_TRUE(game.RunUntil([&] {
        bool kept = false;
        game.Server().WithWorld([&](backend::World& world) {
            for (const std::string& payload : world.chat.Relay()->History("chat/karvex/room/global", 50)) {
                kept = kept || payload.find("Anyone on the harbour map?") != std::string::npos;
            }
        });
        return kept;
    }));

    // Another player answers through the broker, and the answer shows with the author's name and, beside it, his
    // league's emblem and his division's symbol in the league's colour (Gold III).
    SayAs("Dockhand", "global", "Yes, meet at the docks", 17);
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Yes, meet at the docks"); }, 20));
    game.Seconds(0.5);
    game.Screenshot("/tmp/chat_window_global.png");
    Ref<Image> division;
    Ref<Image> emblem;
    for (const Ref<ChatItemView>& item : FindObjectsOfType<ChatItemView>()) {
        for (const Ref<Label>& label : item->GetComponentsInChildren<Label>()) {
            if (label->Text() != "Yes, meet at the docks") continue;
            division = item->GetTransform().FindDescendant("Division")->GetComponent<Image>();
            emblem = item->GetTransform().Find("Name/League")->GetComponent<Image>();
        }
    }
    ASSERT_TRUE(division);
    ASSERT_TRUE(emblem);

    // The line tells how long ago it was written: nothing in its first minute, then minutes, hours, days, a date.
    Ref<RelativeTimeLabel> age;
    for (const Ref<ChatItemView>& item : FindObjectsOfType<ChatItemView>()) {
        if (item->GetTransform().FindDescendant("Division")->GetComponent<Image>() == division)
            age = item->GetComponentInChildren<RelativeTimeLabel>();
    }
    ASSERT_TRUE(age);
    const DateTime now = core::DeviceLocalNow();
    EXPECT_LT((now - age->TimeStamp()).TotalMinutes(), 1.0);
    const struct {
        TimeSpan ago;
        std::string text;
    } ages[] = {
        {TimeSpan::FromSeconds(30), ""},
        {TimeSpan::FromMinutes(5.5), Localization::Format("ChatTimeMinutesAgo", 5)},
        {TimeSpan::FromHours(2.5), Localization::Format("ChatTimeHoursAgo", 2)},
        {TimeSpan::FromHours(36), Localization::Get("ChatTimeYesterday")},
        {TimeSpan::FromHours(84), Localization::Format("ChatTimeDaysAgo", 3)},
        {TimeSpan::FromHours(276), (now - TimeSpan::FromHours(276)).ToString("HH:mm  MM/dd/yy")},
    };
    for (const auto& [ago, text] : ages) EXPECT_EQ(age->RelativeDescriptiveTime(now - ago), text) << ago.TotalHours();
    EXPECT_TRUE(division->GetSceneObject().ActiveSelf());
    EXPECT_EQ(division->GetSprite(), Sprite(pvp::LeagueUtils::GetPvpLeagueDivisionSymbol(pvp::PvpLeague::Gold_III)));
    const Ref<pvp::LeagueData> gold = pvp::LeagueDataFactory::GetLeagueData(pvp::PvpLeague::Gold_III);
    ASSERT_TRUE(gold);
    EXPECT_EQ(division->GetColor(), gold->leagueColor);
    EXPECT_TRUE(emblem->GetSceneObject().ActiveSelf());
    EXPECT_EQ(emblem->GetSprite(), gold->EmblemTexture());

    // A line in Arabic travels in reading order and is drawn as the language files' Arabic is: shaped, in display
    // order.
    const std::string arabic = "مرحبا يا أصدقاء";
    SayAs("Dockhand", "global", arabic, 17);
    const std::string shown = localization::ShapeArabic(arabic);
    ASSERT_NE(shown, arabic);
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText(shown); }, 20));
    EXPECT_FALSE(game.ShowsText(arabic));
    EXPECT_EQ(App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Global)->History().back().message, arabic);

    // His name opens his card, whose report goes through both steps to the game server, which keeps the report.
    std::string row;
    for (const Ref<ChatItemView>& item : FindObjectsOfType<ChatItemView>()) {
        if (item->GetTransform().FindDescendant("Division")->GetComponent<Image>() == division)
            row = item->GetSceneObject().Name();
    }
    auto report = [&](const std::string& motivation, bool openCard) {
        if (openCard) game.Tap(row + "/Name/Author");
        game.Seconds(1);
        if (game.ShowsText(Localization::Get("TutorialPlayerProfilePublicId")))
            game.Tap("TutorialTooltipView/Background");
        game.Wait("Actions/Report", 10);
        game.Tap("Actions/Report");
        game.Wait("ReportPlayerStep1Popup/Buttons/Send", 10);
        // The reason chosen before stays chosen, and a second tap would clear it.
        if (openCard) game.Tap("ReportReasonSpam");
        game.Tap("ReportPlayerStep1Popup/Buttons/Send");
        game.Wait("ReportPlayerStep2Popup/Body/Motivation", 10);
        game.Tap("ReportPlayerStep2Popup/Body/Motivation");
        game.Type(motivation);
        game.Tap("ReportPlayerStep2Popup/Body/Confirm");
        game.Screenshot("/tmp/chat_report_step2.png");
        game.Tap("ReportPlayerStep2Popup/Buttons/Send");
        game.ExpectGone("ReportPlayerStep2Popup/Buttons/Send");
    };
    auto kept = [&] {
        std::vector<JsonValue> reports;
        game.Server().WithWorld([&](backend::World& world) {
            for (const auto& [id, each] : world.records["chatReports"]) reports.push_back(each);
        });
        return reports;
    };
    report("He keeps posting the same link", true);
    ASSERT_TRUE(game.RunUntil([&] { return kept().size() == 1; }, 20));
    EXPECT_EQ(kept()[0]["reason"].AsString(), "Spam");
    EXPECT_EQ(kept()[0]["reportMotivation"].AsString(), "He keeps posting the same link");
    EXPECT_EQ(kept()[0]["message"].AsString(), "Yes, meet at the docks");
    // Each step's popup let go of the room once it closed: a second report from the card, still open, is sent once,
    // not twice.
    report("And he does it again and again", false);
    ASSERT_TRUE(game.RunUntil([&] { return kept().size() >= 2; }, 20));
    game.Seconds(2);
    EXPECT_EQ(kept().size(), 2U);
}

TEST_F(ChatWindow, TheHomePreviewShowsTheRoomsLatestLinesAndOpensTheWindowThere) {
    Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address()});
    GotoMenus(menus::MenusScreen::Home);
    drive::Driver& game = Game();
    game.Wait("ChatPreview", 30);
    // The home screen has its preview; the top bar's button is for the other screens.
    const Ref<SceneObject> button = game.Find("Right/Chat");
    EXPECT_TRUE(!button || !button->ActiveInHierarchy());
    ASSERT_TRUE(game.RunUntil([] {
        const ChatService* service = App::GetOrCreateChatService();
        const Chat* room = service ? service->GetChat(ChatsData::ChatId::Region) : nullptr;
        return room && room->IsSubscribed();
    }));
    const std::string region = App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Region)->RoomName();
    EXPECT_TRUE(region.starts_with("region-") && region.size() > 7) << region;
    SayAs("Dockhand", region, "First line of the ticker");
    SayAs("Harbourmaster", region, "Second line");
    SayAs("Dockhand", region, "Third line pushes the first out");
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Third line pushes the first out"); }, 20));
    game.Seconds(1);
    EXPECT_FALSE(game.ShowsText("First line of the ticker"));
    EXPECT_TRUE(game.ShowsText("[Harbourmaster]"));
    game.Screenshot("/tmp/chat_home_preview.png");

    game.Tap("ChatPreview");
    // The tab of the room shown is the one that cannot be tapped.
    game.Wait("Tab Global", 10);
    game.Seconds(1);
    EXPECT_TRUE(game.ShowsText("Regional chat"));
    EXPECT_TRUE(game.ShowsText("Second line"));
    game.Screenshot("/tmp/chat_from_preview.png");
    game.Tap("Panel/Header/Close");
    game.ExpectGone("Tab Global", 5);
}

// With only the squad's room on, a player without a squad has no room for the home's strip, which is hidden; it stays
// hidden for as long as the home screen's bar lives, even once he has founded a squad and the home screen shows again.
TEST_F(ChatWindow, TheHomeStripHiddenForWantOfARoomStaysHiddenWhileItsBarLives) {
    Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address()});
    GotoMenus(menus::MenusScreen::Home);
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue chat = world.clientConfig["Chat"];
        for (const char* room : {"Global", "Region", "League"})
            chat.Set(room, JsonValue::Object({{"IsEnabled", false}}));
        world.clientConfig.Set("Chat", chat);
    });
    Relaunch();
    drive::Driver& game = Game();
    const auto stripShown = [&] {
        const Ref<SceneObject> strip = game.Find("ChatPreview");
        return strip && strip->ActiveInHierarchy();
    };
    ASSERT_TRUE(game.RunUntil([] {
        const ChatService* service = App::GetOrCreateChatService();
        return service && service->IsConnected();
    }));
    game.Seconds(2);
    ASSERT_FALSE(App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Global)) << "only the squad's room is on";
    EXPECT_FALSE(stripShown()) << "no squad, no room to show";

    FoundASquadAndEnterItsRoom(true);
    ASSERT_FALSE(HasFailure());
    // To the store and back: the home screen and its bar are shown again, not made again.
    game.Tap("Store");
    game.Seconds(2);
    game.PressKey(Key::Escape);
    ASSERT_TRUE(game.RunUntil([&] { return game.Find("QuickPlay"); }, 20)) << "the home screen is back";
    game.Seconds(3);
    EXPECT_FALSE(stripShown()) << "the strip hidden for want of a room is not brought back by a squad";
}

// With its broker unreachable the home's strip goes on loading while the chat keeps trying, and it shows the room once
// the broker is back.
TEST_F(ChatWindow, ThePreviewLoadsWhileItsBrokerIsUnreachableAndShowsTheRoomOnceItIsBack) {
    broker.Stop();
    Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address()});
    GotoMenus(menus::MenusScreen::Home);
    drive::Driver& game = Game();
    game.Wait("ChatPreview", 30);
    const std::string loading = ToUpper(Localization::Get("Loading"));
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText(loading); }, 30));
    game.Seconds(5);
    EXPECT_TRUE(game.ShowsText(loading)) << "it stays so while the broker is away";
    const Ref<SceneObject> spinner = game.Find("ChatPreview/Spinner");
    EXPECT_TRUE(spinner && spinner->ActiveInHierarchy()) << "with its spinner";
    game.Screenshot("chat_preview_unreachable.png");

    ASSERT_TRUE(broker.Start());
    const auto region = [] {
        const ChatService* service = App::GetOrCreateChatService();
        const Chat* room = service ? service->GetChat(ChatsData::ChatId::Region) : nullptr;
        return room && room->IsSubscribed();
    };
    ASSERT_TRUE(game.RunUntil(region, 90));
    game.Seconds(1);
    EXPECT_FALSE(game.ShowsText(loading));
    const std::string room = App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Region)->RoomName();
    SayAs("Dockhand", room, "Back on the air");
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Back on the air"); }, 20));
    game.Screenshot("chat_preview_back.png");
}

// A wait for the broker runs at once while connected; made while the broker is away, it runs once, at the next
// connection, and not again at a later one. Each connection subscribes the rooms again.
TEST_F(ChatWindow, AWaitForTheBrokerRunsOnceAtTheNextConnectionAndEachConnectionSubscribesTheRoomsAgain) {
    Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address()});
    GotoMenus(menus::MenusScreen::Home);
    drive::Driver& game = Game();
    const auto subscribed = [] {
        const ChatService* service = App::GetOrCreateChatService();
        const Chat* room = service ? service->GetChat(ChatsData::ChatId::Region) : nullptr;
        return service && service->IsConnected() && room && room->IsSubscribed();
    };
    ASSERT_TRUE(game.RunUntil(subscribed, 30));
    ChatService& service = *App::GetOrCreateChatService();
    int atOnce = 0;
    service.ExecuteOnConnect([&] { ++atOnce; });
    EXPECT_EQ(atOnce, 1);

    int atTheNext = 0;
    const auto dropTheBroker = [&] {
        broker.Stop();
        ASSERT_TRUE(game.RunUntil([&] { return !service.IsConnected(); }, 60));
        EXPECT_FALSE(service.GetChat(ChatsData::ChatId::Region)->IsSubscribed());
    };
    dropTheBroker();
    service.ExecuteOnConnect([&] { ++atTheNext; });
    EXPECT_EQ(atTheNext, 0);
    // The same wait through the event itself, and one withdrawn before the connection comes back.
    int heardDirectly = 0;
    int withdrawn = 0;
    service.ConnectionSuccess.Subscribe([&] { ++heardDirectly; });
    const Subscription withdrawnWait = service.ConnectionSuccess.Subscribe([&] { ++withdrawn; });
    service.ConnectionSuccess.Unsubscribe(withdrawnWait);
    ASSERT_TRUE(broker.Start());
    ASSERT_TRUE(game.RunUntil(subscribed, 90));
    EXPECT_EQ(atTheNext, 1);
    EXPECT_EQ(heardDirectly, 1);
    EXPECT_EQ(withdrawn, 0);

    dropTheBroker();
    ASSERT_TRUE(broker.Start());
    ASSERT_TRUE(game.RunUntil(subscribed, 90)) << "the rooms subscribe again after the second connection too";
    EXPECT_EQ(atTheNext, 1) << "a wait runs at one connection only";
    EXPECT_EQ(heardDirectly, 1);
    EXPECT_EQ(atOnce, 1);
}

// The server's moderation as the room's screen shows it. A banned player's room is covered by the ban's countdown and
// comes back once the trusted clock passes the ban's end; he is muted still, so the room shows its messages with a bar
// in place of the input, whose countdown goes on past the hour (not "2 hours" to the last minute) until he may write.
TEST_F(ChatWindow, ABannedRoomComesBackWhenTheBanEndsAndTheMuteBarCountsDownToItsEnd) {
    Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address()});
    GotoMenus(menus::MenusScreen::Home);
    const std::string user = App::PvpManager().Player().userId;
    std::int64_t now = 0;
    Game().Server().WithWorld([&](backend::World& world) {
        now = world.UnixNow();
        world.records["chatModeration"].insert_or_assign(
            user, JsonValue::Object({{"bannedUntil", now + 90}, {"mutedUntil", now + 65 * 60}}));
    });
    Relaunch();
    drive::Driver& game = Game();
    const auto region = [] {
        const ChatService* service = App::GetOrCreateChatService();
        return service ? service->GetChat(ChatsData::ChatId::Region) : nullptr;
    };
    ASSERT_TRUE(game.RunUntil([&] { return region() && region()->IsBanned(); }));
    EXPECT_FALSE(region()->IsSubscribed());
    game.Wait("ChatPreview", 30);
    game.Tap("ChatPreview");
    game.Wait("Tab Global", 10);
    game.Seconds(1);
    EXPECT_TRUE(game.ShowsText("The ban ends in"));
    EXPECT_FALSE(game.Find("Input/Write"));
    game.Screenshot("/tmp/chat_banned.png");

    ASSERT_TRUE(game.RunUntil([&] { return region()->IsSubscribed(); }, 120));
    EXPECT_FALSE(region()->IsBanned());
    EXPECT_TRUE(region()->IsMuted());
    game.Seconds(1);
    EXPECT_TRUE(game.ShowsText(Localization::Get("ChatFirstMessageTitle")));
    const Ref<SceneObject> mute = game.Find("Mute/Label");
    ASSERT_TRUE(mute);
    const Ref<Label> countdown = mute->GetComponent<Label>();
    const auto expected = [&] {
        const TimeSpan left = DateTime::FromUnixSeconds(now + 65 * 60) - core::TrustedClock::UtcNow();
        return Localization::Format("ChatMutedMessage", ui::WidgetUtils::FormatTimeSpanByBiggestUnit(left, false));
    };
    EXPECT_EQ(countdown->Text(), expected());
    EXPECT_FALSE(game.Find("Input/Write"));
    game.Screenshot("/tmp/chat_muted.png");

    game.Clock().Advance(10 * 60);
    game.Frames(3);
    EXPECT_EQ(countdown->Text(), expected());
    EXPECT_EQ(countdown->Text().find(ui::WidgetUtils::FormatTimeSpanByBiggestUnit(TimeSpan::FromHours(2), false)),
              std::string::npos);

    game.Clock().Advance(55 * 60);
    ASSERT_TRUE(game.RunUntil([&] { return !region()->IsMuted(); }, 10));
    game.Wait("Input/Write", 5);
    EXPECT_FALSE(game.Find("Mute/Label"));
}

// Requests to join the player's squad, as its room shows them to the squad's leader: each offers Accept and Deny;
// Accept lets the applicant in, so his request reads "Approved" and the room tells that he joined; a request that
// another officer answered meanwhile reads "Denied" when the leader's Accept comes too late.
TEST_F(ChatWindow, TheSquadsLeaderAnswersRequestsToJoinFromTheSquadsRoom) {
    drive::Driver& game = BootIntoHub();
    const std::string clanId = FoundASquadAndEnterItsRoom(false);
    ASSERT_FALSE(HasFailure());
    std::map<std::string, std::string> userIds;
    const auto apply = [&](const std::string& name) {
        game.Server().RunScript(
            JsonValue::Array({JsonValue::Object({{"addPlayer", JsonValue::Object({{"name", name}})}})}));
        game.Server().WithWorld([&](backend::World& world) {
            const std::vector<std::string> found = world.players.SearchByName(name, 0, 1);
            const backend::Player* applicant = found.empty() ? nullptr : world.FindPlayer(found.front());
            if (!applicant) return;
            userIds[name] = applicant->info.userId;
            world.clans.SetMembership(clanId, applicant->info.userId, backend::MembershipStatus::Applicant,
                                      backend::ClanRole::None, world.UnixNow());
            backend::PostClanSystemMessage(world, clanId, backend::ChatMessageType::MembershipCreated,
                                           applicant->info.userId);
        });
    };
    apply("Dockhand");
    apply("Harbourmaster");
    ASSERT_EQ(userIds.size(), 2U);

    // The window opens on the squad's room, the player's own.
    game.Tap("Right/Chat");
    game.ExpectShown("Tab Clan", 10);
    const auto requestOf = [](const std::string& name) -> Ref<ChatItemView> {
        for (const Ref<ChatItemView>& item : FindObjectsOfType<ChatItemView>()) {
            const Ref<Transform> author = item->GetTransform().Find("Name/Author/Label");
            if (!item->MessageItemId().empty() && author && author->GetComponent<Label>()->Text() == name) return item;
        }
        return {};
    };
    const auto answerOf = [&](const std::string& name) {
        const Ref<ChatItemView> item = requestOf(name);
        const Ref<Transform> label = item ? item->GetTransform().Find("Content/Request/Answer") : Ref<Transform>();
        return label && label->GetSceneObject().ActiveSelf() ? label->GetComponent<Label>()->Text() : std::string();
    };
    ASSERT_TRUE(game.RunUntil([&] { return requestOf("Dockhand") && requestOf("Harbourmaster"); }, 20));
    game.Seconds(1);
    game.Screenshot("/tmp/chat_squad_requests.png");
    EXPECT_FALSE(Typing()) << "the room the window opens on waits for the player to ask to write, too";

    const auto accept = [&](const std::string& name) {
        const std::string button = requestOf(name)->GetSceneObject().Name() + "/Content/Request/Buttons/Accept";
        game.Wait(button, 20);
        game.Tap(button);
    };
    accept("Dockhand");
    ASSERT_TRUE(game.RunUntil([&] { return answerOf("Dockhand") == Localization::Get("Approved"); }, 20));
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText(Localization::Get("ChatJoinMessage")); }, 20));
    // The notice of the new member is his name line alone, with no message line under it.
    {
        int notices = 0;
        for (const Ref<ChatItemView>& item : FindObjectsOfType<ChatItemView>()) {
            const Ref<Transform> notice = item->GetTransform().Find("Name/Clan/Label");
            if (!notice || notice->GetSceneObject().GetComponent<Label>()->Text().find(
                               Localization::Get("ChatJoinMessage")) == std::string::npos)
                continue;
            ++notices;
            EXPECT_FALSE(item->GetTransform().Find("Content")->GetSceneObject().ActiveSelf());
        }
        EXPECT_GE(notices, 1);
    }
    game.Server().WithWorld([&](backend::World& world) {
        const auto standing = world.clans.Find(clanId, userIds["Dockhand"]);
        EXPECT_TRUE(standing && standing->status == backend::MembershipStatus::Member);
        // Another officer turns the second applicant away first.
        world.clans.SetMembership(clanId, userIds["Harbourmaster"], backend::MembershipStatus::Denied,
                                  backend::ClanRole::None, world.UnixNow());
    });
    accept("Harbourmaster");
    ASSERT_TRUE(game.RunUntil([&] { return answerOf("Harbourmaster") == Localization::Get("Denied"); }, 20));
    EXPECT_EQ(answerOf("Dockhand"), Localization::Get("Approved"));
    game.Seconds(1);
    game.Screenshot("/tmp/chat_squad_answered.png");
}

// Another player's name keeps its colours, bold and italics and nothing else of a tag, as the leaderboards show it;
// the player's own name shows in his colour, without its codes.
TEST_F(ChatWindow, AnAuthorsNameShowsItsColourCodesAndNoOtherTag) {
    drive::Driver& game = BootIntoHub();
    game.Tap("Right/Chat");
    game.Wait("Tab Global", 10);
    game.Tap("Tab Global");
    ASSERT_TRUE(game.RunUntil(
        [] { return App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Global)->IsSubscribed(); }));
    SayAs("[ff0000]Red[-] [b]Baron[/b]", "global", "Coloured hello");
    SayAs("<size=90>Loud", "global", "Tagged hello");
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Tagged hello"); }, 20));
    game.Seconds(0.5);
    const auto authorOf = [](const std::string& text) -> Ref<Label> {
        for (const Ref<ChatItemView>& item : FindObjectsOfType<ChatItemView>()) {
            const Ref<Transform> body = item->GetTransform().Find("Content/Text");
            if (body && body->GetComponent<Label>()->Text() == text)
                return item->GetTransform().Find("Name/Author/Label")->GetComponent<Label>();
        }
        return {};
    };
    const Ref<Label> coloured = authorOf("Coloured hello");
    ASSERT_TRUE(coloured);
    EXPECT_EQ(coloured->Text(), "<color=#ff0000>Red</color> <b>Baron</b>");
    EXPECT_EQ(coloured->CharacterBoxes().size(), std::string("Red Baron").size());
    const Ref<Label> tagged = authorOf("Tagged hello");
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->Text(), "\u2039size=90\u203aLoud");
    game.Screenshot("/tmp/chat_author_names.png");
}

// The room's cooldown between two messages, as its screen keeps it: a text sent before it has passed is dropped while
// the countdown shows, and the cooldown outlasts a restart of the game, which keeps the time of the last message.
TEST_F(ChatWindow, ATextWithinTheCooldownIsDroppedAndTheCooldownOutlastsARestart) {
    Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address()});
    GotoMenus(menus::MenusScreen::Home);
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue chat = world.clientConfig["Chat"];
        JsonValue region = chat["Region"];
        region.Set("MessageCooldownInSeconds", 60);
        chat.Set("Region", region);
        world.clientConfig.Set("Chat", chat);
    });
    const auto openRegion = [this] {
        drive::Driver& game = Game();
        game.Wait("ChatPreview", 30);
        ASSERT_TRUE(game.RunUntil([] {
            const ChatService* service = App::GetOrCreateChatService();
            const Chat* room = service ? service->GetChat(ChatsData::ChatId::Region) : nullptr;
            return room && room->IsSubscribed();
        }));
        game.Tap("ChatPreview");
        game.ExpectShown("Tab Region", 10);
        game.Seconds(1);
    };
    const auto send = [this](const std::string& text) {
        drive::Driver& game = Game();
        game.Tap("Input/Write");
        game.Wait("ScreenKeyboard/Band/Done", 5);
        game.Type(text);
        game.Tap("ScreenKeyboard/Band/Done");
        game.Seconds(2);
    };
    const auto kept = [this](const std::string& text) {
        bool found = false;
        const std::string topic =
            "chat/karvex/room/" + App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Region)->RoomName();
        Game().Server().WithWorld([&](backend::World& world) {
            for (const std::string& payload : world.chat.Relay()->History(topic, 50)) {
                found = found || payload.find(text) != std::string::npos;
            }
        });
        return found;
    };
    const auto cooldownShown = [this] {
        const Ref<SceneObject> cooldown = Game().Find("Input/Cooldown");
        return cooldown && cooldown->ActiveInHierarchy();
    };
    Relaunch();
    openRegion();
    drive::Driver& game = Game();
    send("First of the morning");
    ASSERT_TRUE(game.RunUntil([&] { return kept("First of the morning"); }, 20));
    EXPECT_TRUE(cooldownShown());
    // The write button is off through the countdown, so the keyboard cannot come up; a text that reaches the room's
    // screen all the same, as the keyboard's Done would hand it on, is dropped.
    const Ref<SceneObject> writeNow = game.Find("Input/Write");
    ASSERT_TRUE(writeNow);
    EXPECT_FALSE(writeNow->GetComponent<Button>()->Interactable());
    const Ref<ChatView> room = writeNow->GetComponentInParent<ChatView>();
    ASSERT_TRUE(room);
    room->SendChatMessage("Too soon");
    game.Seconds(2);
    game.Screenshot("/tmp/chat_cooldown.png");
    game.Seconds(3);
    EXPECT_FALSE(kept("Too soon"));

    game.Tap("Panel/Header/Close");
    game.ExpectGone("Tab Region", 5);
    Relaunch();
    openRegion();
    EXPECT_TRUE(cooldownShown());
    const Ref<SceneObject> write = game.Find("Input/Write");
    ASSERT_TRUE(write);
    EXPECT_FALSE(write->GetComponent<Button>()->Interactable());

    // A minute after the first, and a second more, the room screen takes a text again when it is shown.
    game.Tap("Panel/Header/Close");
    game.ExpectGone("Tab Region", 5);
    game.Clock().Advance(60);
    openRegion();
    EXPECT_FALSE(cooldownShown());
    send("Second of the morning");
    ASSERT_TRUE(game.RunUntil([&] { return kept("Second of the morning"); }, 20));
}

// A league without division symbols (Master) shows its emblem alone: the symbol's place stays, its image is off.
TEST_F(ChatWindow, AnAuthorOfALeagueWithoutDivisionsShowsHisEmblemAlone) {
    drive::Driver& game = BootIntoHub();
    game.Tap("Right/Chat");
    game.Wait("Tab Global", 10);
    game.Tap("Tab Global");
    ASSERT_TRUE(game.RunUntil(
        [] { return App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Global)->IsSubscribed(); }));
    SayAs("Marksman", "global", "Top of the ladder", static_cast<int>(pvp::PvpLeague::Master));
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Top of the ladder"); }, 20));
    Ref<ChatItemView> line;
    for (const Ref<ChatItemView>& item : FindObjectsOfType<ChatItemView>()) {
        for (const Ref<Label>& label : item->GetComponentsInChildren<Label>()) {
            if (label->Text() == "Top of the ladder") line = item;
        }
    }
    ASSERT_TRUE(line);
    const Ref<Image> division = line->GetTransform().FindDescendant("Division")->GetComponent<Image>();
    const Ref<Image> emblem = line->GetTransform().Find("Name/League")->GetComponent<Image>();
    ASSERT_TRUE(division && emblem);
    EXPECT_TRUE(division->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(division->Enabled());
    const Ref<pvp::LeagueData> master = pvp::LeagueDataFactory::GetLeagueData(pvp::PvpLeague::Master);
    ASSERT_TRUE(master);
    EXPECT_TRUE(emblem->GetSceneObject().ActiveSelf());
    EXPECT_EQ(emblem->GetSprite(), master->EmblemTexture());
}

// A warning about one of the player's own blocked lines covers the room's list: its appeal and code-of-conduct
// buttons show, the author's card stays shut while it is up, and its close button, bound in the room's layout, gives
// the list and the input bar back. The same line warns once per view.
TEST_F(ChatWindow, ABlockedLinesWarningShowsOnceAndItsCloseButtonGivesTheRoomBack) {
    drive::Driver& game = BootIntoHub();
    game.Tap("Right/Chat");
    game.Wait("Tab Global", 10);
    game.Tap("Tab Global");
    ASSERT_TRUE(game.RunUntil(
        [] { return App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Global)->IsSubscribed(); }));
    SayAs("Dockhand", "global", "Anyone on the harbour map?");
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Anyone on the harbour map?"); }, 20));
    Ref<ChatView> global;
    for (const Ref<ChatView>& view : FindObjectsOfType<ChatView>()) {
        if (view->GetSceneObject().ActiveInHierarchy()) global = view;
    }
    ASSERT_TRUE(global);

    global->ShowMessageBlockedByModerationServicesWarning("line-1", "Insults are not allowed");
    game.Seconds(0.5);
    EXPECT_TRUE(global->IsShowingWarning());
    EXPECT_TRUE(game.ShowsText("Insults are not allowed.\n" + Localization::Get("ChatFollowCodeOfConduct")));
    for (const char* button : {"Appeal", "CodeOfConduct"}) {
        const Ref<Transform> shown = global->GetTransform().Find(std::string("Blocking/Column/Buttons/") + button);
        ASSERT_TRUE(shown) << button;
        EXPECT_TRUE(shown->GetSceneObject().ActiveInHierarchy()) << button;
    }
    EXPECT_FALSE(global->GetTransform().Find("Input")->GetSceneObject().ActiveSelf());
    game.Screenshot("/tmp/chat_blocked_warning.png");

    // An author's name opens no card while the warning is up.
    ASSERT_FALSE(global->ChatItemsList().empty());
    global->ChatItemsList().back()->GetTransform().Find("Name/Author")->GetComponent<Button>()->Click();
    game.Seconds(1);
    const Ref<SceneObject> report = game.Find("Actions/Report");
    EXPECT_FALSE(report && report->ActiveInHierarchy());

    game.Tap("Blocking/Column/Buttons/Close");
    ASSERT_TRUE(game.RunUntil([&] { return !global->IsShowingWarning(); }, 5));
    EXPECT_FALSE(global->GetTransform().Find("Blocking")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(global->GetTransform().Find("Input")->GetSceneObject().ActiveSelf());

    // The same line again (a list rebuilt from the history) warns no more; another line does.
    global->ShowMessageBlockedByModerationServicesWarning("line-1", "Insults are not allowed");
    EXPECT_FALSE(global->IsShowingWarning());
    global->ShowMessageBlockedByModerationServicesWarning("line-2", "Spam is not allowed");
    EXPECT_TRUE(global->IsShowingWarning());
}

// The chats window closes with the screen that opened it, also when the player leaves while it still slides open.
TEST_F(ChatWindow, TheChatsWindowClosesWithItsScreenAlsoWhileItSlidesOpen) {
    drive::Driver& game = BootIntoHub();
    game.Tap("Right/Chat");
    game.Frames(6);
    ASSERT_TRUE(game.Find("ChatsView(Clone)"));
    game.PressKey(Key::Escape);
    game.Seconds(2);
    EXPECT_FALSE(game.Find("ChatsView(Clone)"));
    game.Screenshot("/tmp/chat_left_while_opening.png");
}

// A server without a broker offers no chat: the home shows no preview stuck on "Loading" and the hub no chat button.
class ChatWithoutABroker : public GameTest {};

TEST_F(ChatWithoutABroker, TheServerSwitchesTheChatOffAndNeitherThePreviewNorTheButtonShows) {
    drive::Driver& game = Boot(ArenaOpen);
    GotoMenus(menus::MenusScreen::Home);
    game.Seconds(3);
    EXPECT_EQ(App::GetOrCreateChatService(), nullptr);
    EXPECT_EQ(App::ChatService(), nullptr) << "nothing made, nothing held";
    EXPECT_FALSE(game.ShowsText(Localization::Get("Loading")));
    const Ref<SceneObject> preview = game.Find("ChatPreview");
    EXPECT_TRUE(!preview || !preview->ActiveInHierarchy()) << "no chat, no strip";
    game.Screenshot(testing::TempDir() + "home_without_chat.png");
    GotoMenus(menus::MenusScreen::Hub);
    game.Seconds(2);
    const Ref<SceneObject> button = game.Find("Right/Chat");
    EXPECT_TRUE(!button || !button->ActiveInHierarchy());
}

// A room's list holds at most the room's history: the item past it destroys the oldest, and the list keeps the same
// items as the scene. Each clear starts the backgrounds over, the first item taking the second colour. Every item
// added while the room shows marks the room read.
TEST_F(ChatWithoutABroker, TheRoomsListKeepsItsNewestItemsUpToItsLimitAndAlternatesTheirBackgrounds) {
    CreateApp({.offline = true});
    const Ref<SceneObject> shown = Game().Show("chat/ChatView");
    const Ref<ChatView> view = shown->GetComponent<ChatView>();
    ASSERT_TRUE(view);
    int read = 0;
    view->Setup({.MarkMessageAsRead = [&] { ++read; }, .MaxChatHistory = 3}, "ChatWarName", {});
    const auto add = [&](const char* text) {
        view->AddNormalMessage(text, "Dockhand", false, core::DeviceUtcNow(), 0, false, "", "", false, {});
    };
    const auto texts = [&] {
        std::vector<std::string> shownTexts;
        for (const Ref<ChatItemView>& item : view->ChatItemsList()) {
            shownTexts.push_back(item->GetTransform().Find("Content/Text")->GetComponent<Label>()->Text());
        }
        return shownTexts;
    };
    for (const char* text : {"one", "two", "three"}) add(text);
    const Ref<ChatItemView> oldest = view->ChatItemsList().front();
    add("four");
    Game().Frames(1);
    EXPECT_THAT(texts(), testing::ElementsAre("two", "three", "four"));
    EXPECT_FALSE(oldest) << "the first item is destroyed";
    EXPECT_EQ(read, 4);

    view->ClearChat();
    Game().Frames(1);
    EXPECT_TRUE(view->ChatItemsList().empty());
    for (const char* text : {"five", "six", "seven"}) add(text);
    std::vector<Color> backgrounds;
    for (const Ref<ChatItemView>& item : view->ChatItemsList())
        backgrounds.push_back(item->GetComponent<Image>()->GetColor());
    EXPECT_THAT(backgrounds,
                testing::ElementsAre(ChatItemView::chatItemBackgroundColor[1], ChatItemView::chatItemBackgroundColor[0],
                                     ChatItemView::chatItemBackgroundColor[1]));
}

// The war chat's panel raises its canvas while it is out and lowers it once it is in again, also when the player turns
// a slide round before its end.
TEST_F(ChatWithoutABroker, TheWarChatPanelTurnedRoundMidSlideLeavesItsCanvasWhereItWas) {
    CreateApp({.offline = true});
    const Ref<SceneObject> shown = Game().Show("chat/SquadWarsLiveEventChatView");
    const Ref<SquadWarsLiveEventChatWindow> window = shown->GetComponent<SquadWarsLiveEventChatWindow>();
    const Ref<Panel> canvas = shown->GetComponent<Panel>();
    ASSERT_TRUE(window && canvas);
    const int depth = canvas->Depth();
    window->ToggleShowChat();
    Game().Seconds(0.7);
    EXPECT_EQ(canvas->Depth(), depth + SquadWarsLiveEventChatWindow::sortingDelta);
    window->ToggleShowChat();
    Game().Seconds(0.2);
    window->ToggleShowChat();
    Game().Seconds(0.7);
    EXPECT_EQ(canvas->Depth(), depth + SquadWarsLiveEventChatWindow::sortingDelta) << "out again, raised once";
    window->ToggleShowChat();
    Game().Seconds(0.7);
    EXPECT_EQ(canvas->Depth(), depth);
}

// The panel's slide takes half a second; its end is told at the frame after the panel reached its place, not in the
// frame that put it there.
TEST_F(ChatWithoutABroker, TheWarChatPanelTellsTheEndOfItsSlideAtTheFrameAfterItsLastMove) {
    CreateApp({.offline = true});
    const Ref<SceneObject> shown = Game().Show("chat/SquadWarsLiveEventChatView");
    const Ref<SquadWarsLiveEventChatWindow> window = shown->GetComponent<SquadWarsLiveEventChatWindow>();
    const Ref<RectTransform> panel = shown->GetTransform().Find("Panel")->GetComponent<RectTransform>();
    ASSERT_TRUE(window && panel);
    const float startX = panel->AnchoredPosition().x;
    const float endX = startX + panel->Size().x;
    int opened = 0;
    int closed = 0;
    const Subscription onOpen = window->ChatOpen.Subscribe([&opened] { ++opened; });
    const Subscription onClose = window->ChatClose.Subscribe([&closed] { ++closed; });
    const auto slide = [&](float target, const int& told) {
        int frames = 0;
        while (panel->AnchoredPosition().x != target && frames < 120) {
            Game().Frames(1);
            ++frames;
        }
        ASSERT_EQ(panel->AnchoredPosition().x, target);
        EXPECT_EQ(told, 0) << "told in the frame of the last move";
        Game().Frames(1);
        EXPECT_EQ(told, 1);
    };
    window->ToggleShowChat();
    slide(endX, opened);
    window->ToggleShowChat();
    slide(startX, closed);
    EXPECT_EQ(opened, 1);
    window->ChatOpen.Unsubscribe(onOpen);
    window->ChatClose.Unsubscribe(onClose);
}

// The chats window's slide takes 0.4 s each way; its end (and on closing the window's dismissal) comes at the frame
// after the panel reached its place, not in the frame that put it there.
TEST_F(ChatWithoutABroker, TheChatsWindowTellsTheEndOfItsSlideAtTheFrameAfterItsLastMove) {
    CreateApp({.offline = true});
    const Ref<SceneObject> shown = Game().Show("chat/ChatsView");
    const Ref<ChatsView> window = shown->GetComponent<ChatsView>();
    const Ref<RectTransform> panel = shown->GetTransform().Find("Panel")->GetComponent<RectTransform>();
    ASSERT_TRUE(window && panel);
    const float closedX = panel->AnchoredPosition().x;
    ASSERT_NE(closedX, 0) << "the layout keeps the panel aside until it opens";
    int finished = 0;
    const auto slide = [&](bool open, float target) {
        window->ToggleShowChat(open, [&finished] { ++finished; });
        int frames = 0;
        while (panel->AnchoredPosition().x != target && frames < 120) {
            Game().Frames(1);
            ++frames;
        }
        ASSERT_EQ(panel->AnchoredPosition().x, target);
        EXPECT_EQ(finished, 0) << "told in the frame of the last move";
        EXPECT_TRUE(window->IsAnimating());
        Game().Frames(1);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(window->IsAnimating());
        finished = 0;
    };
    slide(true, 0);
    slide(false, closedX);
}

// The window's and the room's events as the analytics platform gets them: the room's opening and a profile opened
// from it name the room by its name (the squad's id), the core's events by its kind ("clan"), and a subscription's
// result says nothing of a permanent ban.
TEST_F(ChatWindow, TheRoomsScreenEventsNameTheRoomAndTheCoresEventsItsKind) {
    drive::Driver& game = BootIntoHub();
    const std::string clanId = FoundASquadAndEnterItsRoom(true);
    ASSERT_FALSE(HasFailure());
    SayAs("Dockhand", clanId, "Morning, owls");
    game.Tap("Right/Chat");
    game.ExpectShown("Tab Clan", 10);
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Morning, owls"); }, 20));
    const auto last = [](std::string_view id) {
        const std::vector<JsonValue> events = analytics::LoggedEvents(id);
        return events.empty() ? JsonValue() : events.back()["parameters"];
    };
    EXPECT_EQ(analytics::LoggedEvents("ChatsWindowOpen").size(), 1U);
    EXPECT_EQ(last("ChatsRoomOpen")["room"].AsString(), clanId);
    EXPECT_EQ(last("ChatHistoryReceived")["room"].AsString(), "clan");
    const JsonValue subscribed = last("ChatRoomSubscriptionResult");
    EXPECT_EQ(subscribed["room"].AsString(), "clan");
    EXPECT_EQ(subscribed["success"].AsString(), "True");
    EXPECT_FALSE(subscribed.Contains("permanentBanned"));

    game.Seconds(1);
    std::string row;
    for (const Ref<ChatItemView>& item : FindObjectsOfType<ChatItemView>()) {
        const Transform* author = item->GetTransform().Find("Name/Author/Label");
        if (!item->GetSceneObject().ActiveInHierarchy()) continue;
        if (author && author->GetComponent<Label>()->Text() == "Dockhand") row = item->GetSceneObject().Name();
    }
    ASSERT_FALSE(row.empty());
    game.Tap(row + "/Name/Author");
    ASSERT_TRUE(game.RunUntil([] { return !analytics::LoggedEvents("ChatOpenProfilePopup").empty(); }, 10));
    EXPECT_EQ(last("ChatOpenProfilePopup")["room"].AsString(), clanId);
    game.PressKey(Key::Escape);
    game.Seconds(1);

    EXPECT_TRUE(analytics::LoggedEvents("ChatsWindowClose").empty());
    game.Tap("Panel/Header/Close");
    ASSERT_TRUE(game.RunUntil([] { return !analytics::LoggedEvents("ChatsWindowClose").empty(); }, 10));
    game.Seconds(1);
    EXPECT_FALSE(game.Find("ChatsView(Clone)") && game.Find("ChatsView(Clone)")->ActiveInHierarchy());
}

// Any member of a squad's room can publish that the player left it. Such a notice alone keeps him in the squad and
// its room; once the game server no longer counts him a member, the same notice takes him out of both.
TEST_F(ChatWindow, ANoticeThatThePlayerLeftHisSquadTakesHimOutOnlyOnTheServersWord) {
    drive::Driver& game = BootIntoHub();
    const std::string clanId = FoundASquadAndEnterItsRoom(true);
    ASSERT_FALSE(HasFailure());
    const std::string userId = App::PvpManager().Player().userId;
    const Chat& room = *App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Clan);
    const auto noticeOfLeaving = [&](bool removed) {
        game.Server().WithWorld([&](backend::World& world) {
            if (removed) world.clans.RemoveMembership(clanId, userId);
            EXPECT_TRUE(backend::PostClanSystemMessage(world, clanId, backend::ChatMessageType::MemberLeft, userId));
        });
    };
    const auto noticesOfLeaving = [&] {
        return std::ranges::count_if(room.History(), [](const ChatMessage& message) {
            return message.Type() == ChatMessage::ChatMessageType::MemberLeft;
        });
    };
    // The room's history comes first, so that the notice comes live rather than with it.
    ASSERT_TRUE(game.RunUntil(
        [] {
            return std::ranges::any_of(analytics::LoggedEvents("ChatHistoryReceived"), [](const JsonValue& event) {
                return event["parameters"]["room"].AsString() == "clan";
            });
        },
        20));
    noticeOfLeaving(false);
    ASSERT_TRUE(game.RunUntil([&] { return noticesOfLeaving() == 1; }, 20)) << "the notice reaches the room";
    // Not left even for a moment: a room left and entered again would lose its messages meanwhile.
    EXPECT_FALSE(game.RunUntil([&] { return room.RoomName() != clanId || !room.IsSubscribed(); }, 3));
    EXPECT_EQ(App::ClansInteractor().ClanPlayer().Clan().Id(), clanId);
    EXPECT_TRUE(room.IsSubscribed());
    EXPECT_EQ(room.RoomName(), clanId);

    noticeOfLeaving(true);
    ASSERT_TRUE(game.RunUntil([&] { return room.RoomName().empty() && !room.IsSubscribed(); }, 20));
    EXPECT_FALSE(App::ClansInteractor().ClanPlayer().HasMembershipInClan());
}

// The squad room's bar counts the members anew when its notices tell of one who came or went.
TEST_F(ChatWindow, TheSquadRoomsBarCountsAMemberWhoJoinsOrLeaves) {
    drive::Driver& game = BootIntoHub();
    const std::string clanId = FoundASquadAndEnterItsRoom(true);
    ASSERT_FALSE(HasFailure());
    game.Tap("Right/Chat");
    game.ExpectShown("Tab Clan", 10);
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("1/50"); }, 10));

    std::string userId;
    game.Server().RunScript(JsonValue::Parse(R"([{"addPlayer": {"name": "Dockhand"}}])"));
    const auto post = [&](backend::ChatMessageType type, bool member) {
        game.Server().WithWorld([&](backend::World& world) {
            if (userId.empty()) userId = world.players.SearchByName("Dockhand", 0, 1).at(0);
            if (member) {
                world.clans.SetMembership(clanId, userId, backend::MembershipStatus::Member, backend::ClanRole::Member,
                                          world.UnixNow());
            } else {
                world.clans.RemoveMembership(clanId, userId);
            }
            backend::PostClanSystemMessage(world, clanId, type, userId);
        });
    };
    post(backend::ChatMessageType::MembershipCreated, true);
    EXPECT_TRUE(game.RunUntil([&] { return game.ShowsText("2/50"); }, 20));
    game.Seconds(1);
    game.Screenshot("/tmp/chat_squad_two_members.png");
    post(backend::ChatMessageType::MemberLeft, false);
    EXPECT_TRUE(game.RunUntil([&] { return game.ShowsText("1/50"); }, 20));
}

// A launch that opens on the home screen makes the chat after the menus were set up; a squad founded before the menus
// load again still gets its room.
TEST_F(ChatWindow, ASquadFoundedWithoutLeavingTheMenusGetsItsRoom) {
    Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address()});
    GotoMenus(menus::MenusScreen::Home);
    Relaunch();
    drive::Driver& game = Game();
    ASSERT_TRUE(game.RunUntil([] {
        const ChatService* service = App::GetOrCreateChatService();
        const Chat* room = service ? service->GetChat(ChatsData::ChatId::Region) : nullptr;
        return room && room->IsSubscribed();
    }));
    FoundASquadAndEnterItsRoom(true);
}

// A squad member who starts the game again is in his squad's room once the chat is up, whether the squad's record
// came before the chat was made or after.
TEST_F(ChatWindow, ASquadMemberIsInHisSquadsRoomAfterARestart) {
    Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address()});
    GotoMenus(menus::MenusScreen::Home);
    Relaunch();
    ASSERT_TRUE(Game().RunUntil([] {
        const ChatService* service = App::GetOrCreateChatService();
        const Chat* room = service ? service->GetChat(ChatsData::ChatId::Region) : nullptr;
        return room && room->IsSubscribed();
    }));
    const std::string clanId = FoundASquadAndEnterItsRoom(true);
    ASSERT_FALSE(HasFailure());
    Relaunch();
    drive::Driver& game = Game();
    EXPECT_TRUE(game.RunUntil([&] {
        const ChatService* service = App::GetOrCreateChatService();
        const Chat* room = service ? service->GetChat(ChatsData::ChatId::Clan) : nullptr;
        return room && room->IsSubscribed() && room->RoomName() == clanId;
    }));
}

// The league room is the player's league's as the league service tells it once the game server is connected. When
// the league service sees his league change (the hub asks it again when it shows a promotion), he leaves that room
// for the new league's, where its players are heard, and his own lines carry the new league.
TEST_F(ChatWindow, TheLeagueRoomIsThePlayersLeaguesAndAPromotionMovesHimToTheNextOne) {
    const auto setTrophies = [this](int trophies) {
        const std::string user = App::PvpManager().Player().userId;
        Game().Server().WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players) {
                if (player.info.userId != user) continue;
                JsonValue& pvp = player.features["pvp"];
                pvp.Set("trophies", trophies);
                pvp.Set("allTimeHigh", trophies);
            }
        });
    };
    const auto leagueRoom = [](const std::string& name) {
        const ChatService* service = App::GetOrCreateChatService();
        const Chat* room = service ? service->GetChat(ChatsData::ChatId::League) : nullptr;
        return room && room->IsSubscribed() && room->RoomName() == name;
    };
    Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address()});
    GotoMenus(menus::MenusScreen::Home);
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue chat = world.clientConfig["Chat"];
        chat.Set("League", JsonValue::Object({{"IsEnabled", true}}));
        world.clientConfig.Set("Chat", chat);
    });
    // Gold II: step 18 of a ladder of 100 trophies a step.
    setTrophies(1850);
    Relaunch();
    drive::Driver& game = Game();
    ASSERT_TRUE(game.RunUntil([&] { return leagueRoom("league-18"); }, 30));

    Chat& room = *App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::League);
    ASSERT_TRUE(App::GetOrCreateChatService()->LeagueChatInfo());
    EXPECT_EQ(App::GetOrCreateChatService()->LeagueChatInfo()->Chat(), &room);
    Tracked listener;
    int left = 0;
    room.Unsubscribed.Subscribe(&listener, [&left] { ++left; });
    setTrophies(1950);
    App::LeagueInteractor().UpdatePlayerInfoAsync();
    // The old league's room is left, and the new one's entered.
    ASSERT_TRUE(game.RunUntil([&] { return left == 1 && leagueRoom("league-19"); }, 30));

    SayAs("Goldsmith", "league-19", "Welcome to Gold I", 19);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return std::ranges::any_of(
                room.History(), [](const ChatMessage& message) { return message.message == "Welcome to Gold I"; });
        },
        20));
    room.SendChatMessage("Glad to be here");
    ASSERT_TRUE(game.RunUntil(
        [&] {
            bool kept = false;
            game.Server().WithWorld([&](backend::World& world) {
                for (const std::string& payload : world.chat.Relay()->History("chat/karvex/room/league-19", 50)) {
                    const std::optional<JsonValue> message = JsonValue::TryParse(payload);
                    kept = kept || (message && (*message)["message"].AsString() == "Glad to be here" &&
                                    (*message)["player"]["metadata"]["league"].AsInt() == 19);
                }
            });
            return kept;
        },
        20));
}

struct RegionCase {
    std::string locale;
    std::string room;
};

class RegionalRoom : public ChatWindow, public ::testing::WithParamInterface<RegionCase> {};

// The regional room is the country's; the players whose devices name no country share the room of no country.
TEST_P(RegionalRoom, IsTheRoomOfThePlayersCountryOrOfNoCountry) {
    const RegionCase& region = GetParam();
    Boot(ArenaOpen, {.dataFolder = Scratch().Path(), .chatBroker = broker.Address(), .prepare = [&] {
                         Settings::OverrideWith("device", JsonValue::Object({{"locale", region.locale}}));
                     }});
    GotoMenus(menus::MenusScreen::Hub);
    drive::Driver& game = Game();
    game.Wait("DialogPopup", 30);
    game.PressKey(Key::Escape);
    game.ExpectGone("DialogPopup", 10);
    game.Wait("Right/Chat", 30);
    ASSERT_TRUE(game.RunUntil([] {
        const ChatService* service = App::GetOrCreateChatService();
        const Chat* room = service ? service->GetChat(ChatsData::ChatId::Global) : nullptr;
        return room && room->IsSubscribed();
    }));
    const Chat* regional = App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Region);
    game.Tap("Right/Chat");
    game.ExpectShown("Tab Global", 10);
    game.Seconds(1);
    ASSERT_NE(regional, nullptr);
    EXPECT_EQ(regional->RoomName(), region.room);
    ASSERT_TRUE(game.RunUntil([&] { return regional->IsSubscribed(); }));
    EXPECT_TRUE(game.Find("Tab Region"));
    if (region.room == "region-") {
        game.Screenshot("/tmp/chat_no_country.png");
        return;
    }
    // The stand-in's players of that country talk there.
    SayAs("Dockhand", region.room, "Morning from the docks");
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Morning from the docks"); }, 20));
    game.Screenshot("/tmp/chat_country_room.png");

    // The player's own words carry the country that the game server was given for them, though no flag was chosen.
    App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Region)->SendChatMessage("Morning to you");
    std::string sentCountry, serverCountry;
    ASSERT_TRUE(game.RunUntil(
        [&] {
            game.Server().WithWorld([&](backend::World& world) {
                for (const std::string& payload : world.chat.Relay()->History("chat/karvex/room/" + region.room, 50)) {
                    const std::optional<JsonValue> message = JsonValue::TryParse(payload);
                    if (message && (*message)["message"].AsString() == "Morning to you") {
                        sentCountry = (*message)["player"]["metadata"]["country_code"].AsString();
                    }
                }
                serverCountry = world.players.at(App::UserIdWithDashes()).info.countryCode;
            });
            return !sentCountry.empty();
        },
        20));
    EXPECT_EQ(sentCountry, "CA");
    EXPECT_EQ(serverCountry, "CA");
}

// The window's tabs and room screens are made once, on its first opening. A player who changes the phone's language
// while the game waits in the background comes back to the window in the new language: tabs, room title and the
// room's welcome notice alike.
TEST_F(ChatWindow, TheTabsAndTheRoomsTitleFollowTheDevicesLanguageAfterAResume) {
    drive::Driver& game = BootIntoHub();
    game.Tap("Right/Chat");
    game.ExpectShown("Tab Global", 10);
    game.Tap("Tab Global");
    const auto tabLabel = [&] {
        const Ref<SceneObject> tab = game.Find("Tab Global");
        const Ref<Label> label = tab ? tab->GetComponentInChildren<Label>() : nullptr;
        return label ? label->Text() : std::string();
    };
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Global chat"); }, 10));
    EXPECT_EQ(tabLabel(), "Global");

    game.Pause();
    Settings::OverrideWith("device", JsonValue::Object({{"locale", "fr-FR"}}));
    game.Resume();
    EXPECT_TRUE(game.RunUntil([&] { return game.ShowsText("Chat mondial"); }, 10));
    EXPECT_EQ(tabLabel(), "Monde");
    EXPECT_FALSE(game.ShowsText("Global chat"));
    // The room's welcome notice, written when the list was built, reads in French too.
    EXPECT_TRUE(game.ShowsText("Bienvenue dans le chat !"));
    EXPECT_FALSE(game.ShowsText("Welcome to the chat!"));
    game.Seconds(1);
    game.Screenshot("/tmp/chat_tabs_french.png");
    Settings::OverrideWith("device", JsonValue::Object({{"locale", "en-US"}}));
}

// Whatever another client writes into a message, its item stays within the room's list: a name or a squad's name of
// any length, a word that never breaks, an emblem and a league that name nothing, and a text of line breaks only,
// which reads on one line as the game's own messages do.
TEST_F(ChatWindow, AMessageOfAnyShapeStaysWithinItsItem) {
    drive::Driver& game = BootIntoHub();
    game.Tap("Right/Chat");
    game.Wait("Tab Global", 10);
    game.Tap("Tab Global");
    ASSERT_TRUE(game.RunUntil(
        [] { return App::GetOrCreateChatService()->GetChat(ChatsData::ChatId::Global)->IsSubscribed(); }));
    backend::ChatRelay* relay = nullptr;
    std::string payload;
    game.Server().WithWorld([&](backend::World& world) {
        relay = world.chat.Relay();
        JsonValue message =
            backend::ChatMessageOf(world, nullptr, std::string(400, 'W'), backend::ChatMessageType::Normal);
        message.Set("player", JsonValue::Object({{"name", std::string(300, 'M')},
                                                 {"publicID", "intruder"},
                                                 {"role", 7},
                                                 {"metadata", JsonValue::Object({{"league", 900}})}}));
        message.Set("clan", JsonValue::Object({{"publicID", "nowhere"},
                                               {"name", std::string(300, 'C')},
                                               {"metadata", JsonValue::Object({{"emblem", "Emblem9999"}})}}));
        payload = message.Dump();
    });
    ASSERT_TRUE(relay && AwaitBroker([&] { return relay->IsConnected(); }));
    ASSERT_TRUE(relay->Publish("chat/karvex/room/global", payload));
    std::string breaks;
    for (int line = 0; line < 40; ++line) breaks += "line\r\n";
    SayAs("Newline Ned", "global", breaks);
    ASSERT_TRUE(game.RunUntil([&] { return game.ShowsText("Newline Ned"); }, 20));
    game.Seconds(1);

    const auto itemOf = [](const std::string& author) -> Ref<ChatItemView> {
        for (const Ref<ChatItemView>& item : FindObjectsOfType<ChatItemView>()) {
            const Ref<Transform> name = item->GetTransform().Find("Name/Author/Label");
            if (name && name->GetComponent<Label>()->Text().find(author) != std::string::npos) return item;
        }
        return {};
    };
    const auto textOf = [](const Ref<ChatItemView>& item) {
        return item->GetTransform().Find("Content/Text")->GetComponent<Label>()->Text();
    };
    const Ref<ChatItemView> ned = itemOf("Newline Ned");
    ASSERT_TRUE(ned);
    std::string oneLine;
    for (int line = 0; line < 40; ++line) oneLine += "line ";
    EXPECT_EQ(textOf(ned), oneLine);
    Rect room;
    for (const Ref<ChatView>& view : FindObjectsOfType<ChatView>()) {
        if (view->GetSceneObject().ActiveInHierarchy()) room = view->GetComponent<RectTransform>()->ScreenRect();
    }
    ASSERT_GT(room.height, 0);
    EXPECT_LT(ned->GetComponent<RectTransform>()->ScreenRect().height, room.height / 4);

    const Ref<ChatItemView> intruder = itemOf("MMMM");
    ASSERT_TRUE(intruder);
    EXPECT_EQ(textOf(intruder), std::string(280, 'W'));
    const Rect item = intruder->GetComponent<RectTransform>()->ScreenRect();
    for (const char* part : {"Name/Author/Label", "Name/Clan/Label", "Content/Text"}) {
        const Rect shown = intruder->GetTransform().Find(part)->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(shown.Left(), item.Left()) << part;
        EXPECT_LE(shown.Right(), item.Right() + 0.5F) << part;
    }
    game.Screenshot("/tmp/chat_any_shape.png");
}

INSTANTIATE_TEST_SUITE_P(Locales, RegionalRoom,
                         ::testing::Values(RegionCase{"en-CA", "region-CA"}, RegionCase{"en", "region-"}),
                         [](const auto& info) { return info.param.room == "region-" ? "NoCountry" : "Canada"; });

}  // namespace
}  // namespace karvex::chat
