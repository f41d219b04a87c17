/*
 * Drives the live event screens of a booted game against a scripted server. The fixture's helpers
 * find the hub among the open screens and read its cards anew on each call, so tests can poll them
 * while screens open and close. A test uses the server's usual eight events, or scripts another
 * reply to the fetch, refetches and waits for the client's list to change before it looks at the
 * screens. The last two tests play campaign missions and inspect the reports that the game sends.
 */
#include <cstdlib>

#include "backend/backend.h"
#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/region_data.h"
#include "game/home/home_screen.h"
#include "game/home/slots/home_screen_slot_container.h"
#include "game/home/topbar/hamburger_menu.h"
#include "game/level/controller/event_manager.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/hub/entry_points.h"
#include "game/liveevents/hub/event_card_view.h"
#include "game/liveevents/hub/event_timer.h"
#include "game/liveevents/hub/events_hub.h"
#include "game/liveevents/hub/events_slot.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "support/game/menus_test.h"

namespace karvex::liveevents {
namespace {

using menus::MenusScreen;

/// A veteran on the home screen, whose live events the stand-in serves.
class EventsHub : public menus::MenusTest {
protected:
    void BootToHome() {
        BootVeteranToLiveEvents();
        Game().Seconds(2);
    }

    static LiveEventsService& Service() { return App::ServicesProvider().GetLiveEventsService(); }

    // Searches the open screens by type. Null means that no hub is open, which the test of the
    // failed fetch uses to show that the back button closed it.
    static std::shared_ptr<EventsHubScreenViewController> Hub() {
        for (const auto& screen : Shell().AllOpenScreens()) {
            if (auto hub = std::dynamic_pointer_cast<EventsHubScreenViewController>(screen)) return hub;
        }
        return nullptr;
    }

    // Gives an empty list while the hub, its controller or its view does not exist, so it can be
    // polled from the moment the screen is asked for. An empty list alone therefore does not show
    // that the hub is open without events; a test has to establish that separately.
    static std::vector<Ref<EventCardView>> Cards() {
        const auto hub = Hub();
        if (!hub || !hub->HubViewController() || !hub->HubViewController()->View()) return {};
        return hub->HubViewController()->View()->Cards();
    }

    // Null when no card has the id. Tests use the result without a check, so they wait for the
    // expected number of cards first.
    static Ref<EventCardView> Card(std::string_view id) {
        for (const Ref<EventCardView>& card : Cards()) {
            if (card->Id() == id) return card;
        }
        return nullptr;
    }

    static std::string Text(const Ref<EventCardView>& card, std::string_view path) {
        const Ref<Transform> node = card->GetTransform().Find(path);
        return node ? node->GetSceneObject().GetComponent<Label>()->Text() : std::string("<none>");
    }

    // Relies on the card's template having an Art/Picture node with an Image. The texture itself
    // is returned, so tests can compare the pictures of two cards or hold one against the
    // template's.
    static Ref<Texture> Picture(const Ref<EventCardView>& card) {
        return card->GetTransform().Find("Art/Picture")->GetSceneObject().GetComponent<Image>()->GetTexture();
    }

    // Reads the badge's own switch, not whether its parents are shown. A card without a badge node
    // counts as showing none.
    static bool BadgeShown(const Ref<EventCardView>& card) {
        const Ref<Transform> badge = card->GetTransform().Find("Badge");
        return badge && badge->GetSceneObject().ActiveSelf();
    }

    // Without KARVEX_SHOTS no picture is taken, so an ordinary run writes no files here.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
};

TEST_F(EventsHub, TheHomeCardLeadsToTheHubWhichListsTheEventsInTheServersOrder) {
    BootToHome();
    Shot("home");
    Tap("EventsSlot");
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 8; }, 10));
    Settle();
    Shot("hub");
    std::vector<std::string> ids;
    for (const Ref<EventCardView>& card : Cards()) ids.push_back(card->Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"marksman-week", "halloween-night", "christmas-eve", "head-hunters",
                                             "zivaz-aru-cup", "squad-showdown", "salt-marsh", "winter-rush"}));
    EXPECT_EQ(Text(Card("marksman-week"), "Name"), "MARKSMAN WEEK");
    EXPECT_EQ(Text(Card("marksman-week"), "Description"), "SCOPED RIFLE, ASSAULT RIFLE");
    EXPECT_TRUE(BadgeShown(Card("marksman-week"))) << "running and never entered";
    EXPECT_FALSE(BadgeShown(Card("halloween-night")));
    // The time in a countdown changes from moment to moment, so only its fixed words are looked
    // for. The text of an ended event holds no time and can be compared whole.
    EXPECT_NE(Text(Card("marksman-week"), "Timer/Label").find("LEFT"), std::string::npos);
    EXPECT_NE(Text(Card("halloween-night"), "Timer/Label").find("STARTS IN"), std::string::npos);
    EXPECT_EQ(Text(Card("winter-rush"), "Timer/Label"), "EVENT ENDED");
    // Every event configures a picture of its own, so no card keeps the template's.
    const Ref<Texture> placeholder = Resources::Load<Texture>("liveevents/EventCardDefault");
    ASSERT_TRUE(placeholder);
    for (const Ref<EventCardView>& card : Cards()) {
        SCOPED_TRACE(card->Id());
        EXPECT_TRUE(Picture(card));
        EXPECT_NE(Picture(card), placeholder);
    }
    EXPECT_NE(Picture(Card("squad-showdown")), Picture(Card("zivaz-aru-cup")));
    EXPECT_NE(Picture(Card("head-hunters")), Picture(Card("marksman-week")));
    // Further along the row: the cup's and the squad showdown's cards.
    Game().Drag("EventsHubView/Cards", {-500, 0});
    Settle();
    Shot("hub-further");
}

// The percentage is cut off, not rounded: by the cast below a progress of 0.999 reads 99%, and
// 100% appears only when the bar is full. The first half checks the bars that the cards show by
// themselves, the second sets chosen values on one bar.
TEST_F(EventsHub, ACardsMilestoneBarFillsItsShareOfTheBarAndWritesItsWholePercent) {
    BootToHome();
    Tap("EventsSlot");
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 8; }, 10));
    Settle();
    const auto fillOf = [](const EventProgressionBar& bar) {
        return bar.GetTransform().Find("Bar/Fill")->GetSceneObject().GetComponent<Image>()->FillAmount();
    };
    const auto percentOf = [](const EventProgressionBar& bar) {
        return bar.GetTransform().Find("Percent")->GetSceneObject().GetComponent<Label>()->Text();
    };
    int shown = 0;
    for (const Ref<EventCardView>& card : Cards()) {
        SCOPED_TRACE(card->Id());
        const Ref<EventProgressionBar> bar = card->GetComponentInChildren<EventProgressionBar>();
        // Not each card shows a bar, so those without one are passed over and the rest are
        // counted.
        if (!bar) continue;
        ++shown;
        EXPECT_FLOAT_EQ(fillOf(*bar), bar->GetProgress());
        EXPECT_EQ(percentOf(*bar), Format("{0}%", static_cast<int>(bar->GetProgress() * 100)));
    }
    // Without this check the loop would also pass if no card showed a bar at all.
    EXPECT_GT(shown, 0);
    // Under the handle's threshold, half-way, and past the end.
    const Ref<EventProgressionBar> bar = Cards().front()->GetComponentInChildren<EventProgressionBar>(true);
    ASSERT_TRUE(bar);
    const struct {
        float progress, fill;
        const char* percent;
    } cases[] = {{0.04f, 0.04f, "4%"}, {0.5f, 0.5f, "50%"}, {1.7f, 1, "100%"}};
    // 1.7 is held at 1 in the fill, the stored progress and the text alike, so GetProgress gives
    // back the limited value and not the one passed in. 0.04 keeps its small fill and is not
    // raised to a minimum.
    for (const auto& each : cases) {
        bar->SetProgress(each.progress, "");
        EXPECT_FLOAT_EQ(fillOf(*bar), each.fill) << each.progress;
        EXPECT_FLOAT_EQ(bar->GetProgress(), each.fill);
        EXPECT_EQ(percentOf(*bar), each.percent);
    }
}

/// The home card shows the running events that have a card picture, the first of each kind, at most three, in the
/// list's order: each in turn for five seconds with the time left to its end.
TEST_F(EventsHub, TheHomeCardShowsTheRunningEventsInTurnEachWithTheTimeLeft) {
    BootToHome();
    // Goes from the open screens to the home screen and on to its slots, anew on each call. It
    // gives null while there is no such slot, so it can be polled during the boot.
    const auto card = []() -> std::shared_ptr<EventsSlotController> {
        for (const auto& screen : Shell().AllOpenScreens()) {
            const auto home = std::dynamic_pointer_cast<home::NewHomeScreenViewController>(screen);
            if (!home) continue;
            for (const auto& slot : home->SlotContainer().SlotControllers()) {
                if (auto events = std::dynamic_pointer_cast<EventsSlotController>(slot)) return events;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(Game().RunUntil([&] { return card() && card()->SelectedEventData(); }, 10));
    // Running with a picture: marksman week, head hunters, the squad showdown and the salt marsh, of which the first
    // three are listed; the winter rush has ended, and the other three have not begun.
    std::vector<std::string> shown;
    for (const auto& event : card()->ShownEvents()) {
        shown.push_back(event.LiveEvent().id);
        // The picture is checked on two levels: the event has to return something, and what it
        // returns has to hold a sprite.
        EXPECT_TRUE(event.EventSprite() && *event.EventSprite())
            << event.LiveEvent().id << " has a picture of its kind";
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"marksman-week", "head-hunters", "squad-showdown"}));
    const auto timer = [this] {
        const Ref<SceneObject> label = Game().Find("EventsSlot/Info/Timer/Label");
        return label ? label->GetComponent<Label>()->Text() : std::string("<none>");
    };
    // Moves the samples to about the middle of a five-second turn, so a small delay does not push
    // a check into the next one. They fall near 2.5, 7.5, 12.5 and 17.5 seconds; with three events
    // of five seconds each, the fourth sample finds the first event again and shows that the turn
    // starts over.
    Game().Seconds(2.5F);
    for (const char* id : {"marksman-week", "head-hunters", "squad-showdown", "marksman-week"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(card()->SelectedEventData());
        EXPECT_EQ(card()->SelectedEventData()->LiveEvent().id, id);
        // The text is raised to upper case first, so the check does not depend on how the home
        // card writes the word.
        EXPECT_NE(ToUpper(timer()).find("LEFT"), std::string::npos) << timer();
        Shot(std::string("home-card-") + id);
        Game().Seconds(5);
    }
}

TEST_F(EventsHub, WhileTheEventsCannotBeHadTheHubShowsTheCodeAndItsBackButtonLeaves) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    // The refusal has to be scripted before the relaunch, so that the new start meets it on its
    // first fetch. The high count keeps repeated attempts refused as well.
    Game().Server().Script("metagame.liveEventsHandler.fetchEvents", backend::Reply::Refuse("KVX-503").Times(1000));
    Relaunch();
    GotoMenus(MenusScreen::Home);
    Game().Seconds(3);
    ASSERT_FALSE(Service().GetLiveEventsDataFetcher().IsDataFetched());
    // The hub opens even though no events were fetched. It then holds no cards and shows the code
    // of the refusal as text.
    Open(MenusScreen::EventsHub);
    Game().Seconds(2);
    EXPECT_TRUE(Cards().empty());
    Game().ExpectText("KVX-503");
    Shot("hub-failed");
    Game().Tap("TopBarView/Left/Back");
    Game().Seconds(1);
    EXPECT_EQ(Hub(), nullptr) << Stack();
}

TEST_F(EventsHub, AComingEventTurnsIntoARunningOneByItselfWhileTheHubIsOpen) {
    BootToHome();
    Open(MenusScreen::EventsHub);
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 8; }, 10));
    // The card and its timer are taken before the event starts and kept. The later checks read
    // these same objects, so they show that an open card changes by itself, without the hub being
    // left and opened again.
    const Ref<EventCardView> halloween = Card("halloween-night");
    const Ref<EventTimer> timer = halloween->GetTransform().Find("Timer")->GetSceneObject().GetComponent<EventTimer>();
    EXPECT_EQ(timer->EventState(), LiveEventState::ComingSoon);
    EXPECT_FALSE(halloween->GetTransform().Find("Enter")->GetSceneObject().GetComponent<Button>()->Interactable());
    ASSERT_TRUE(Game().RunUntil([&] { return timer->EventState() == LiveEventState::InProgress; }, 90));
    EXPECT_NE(Text(halloween, "Timer/Label").find("LEFT"), std::string::npos);
    Shot("hub-started");
}

TEST_F(EventsHub, AHomeCardThatGoesOfflineWhileItUnlocksStaysOfflineUntilTheNextConnection) {
    BootToHome();
    // Seen locked before: the next visit plays its unlock.
    home::LockedAnimState::Set("events-slot", home::LockedAnimState::SeenLocked);
    // Leaving the home screen and coming back makes the visit on which the unlock plays.
    Open(MenusScreen::Missions);
    Back();
    // False also while there is no home screen view, so the wait below covers the time until the
    // screen is back.
    const auto unlocking = [] {
        const Ref<home::NewHomeScreenView> view = FindObjectOfType<home::NewHomeScreenView>();
        return view && view->IsUnlocking();
    };
    ASSERT_TRUE(Game().RunUntil(unlocking, 20));
    // The connection has to drop while the animation is still running. The test then waits for the
    // animation to end and one second more, because the end of the unlock is the moment at which
    // the card could wrongly switch to its online look.
    App::MetagameStatus().Disconnected();
    ASSERT_TRUE(Game().RunUntil([&] { return !unlocking(); }, 15));
    Game().Seconds(1);
    // An object counts as shown only if it exists and it and its parents are active, so a missing
    // node and a hidden one both give false.
    const auto shown = [this](std::string_view path) {
        const Ref<SceneObject> node = Game().Find(path);
        return node && node->ActiveInHierarchy();
    };
    EXPECT_FALSE(shown("EventsSlot/Info/Timer/Label")) << "a countdown over the offline card";
    EXPECT_TRUE(shown("EventsSlot/Art/Offline"));
    App::MetagameStatus().Connected();
    EXPECT_TRUE(Game().RunUntil([&] { return shown("EventsSlot/Info/Timer/Label"); }, 20));
    EXPECT_FALSE(shown("EventsSlot/Art/Offline"));
}

TEST_F(EventsHub, EnteringARunningEventClearsItsBadgeOnTheCardAndOnTheHomeCard) {
    BootToHome();
    // Counted before the visit, since entering one event has to take exactly one notification
    // away. The check that it is above 0 makes sure there is something to clear.
    const int before = Service().LiveEvents()->GetNumberOfEventNotifications();
    EXPECT_GT(before, 0);
    Open(MenusScreen::EventsHub);
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 8; }, 10));
    Settle();
    Tap("marksman-week/Enter");
    Settle();
    EXPECT_EQ(Shell().ViewPresenter().GetCurrentScreenViewController()->Type(), MenusScreen::Missions)
        << "its enter link names the campaign's missions";
    EXPECT_EQ(Service().LiveEvents()->GetNumberOfEventNotifications(), before - 1);
    Back();
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 8; }, 10));
    EXPECT_FALSE(BadgeShown(Card("marksman-week")));
}

TEST_F(EventsHub, TheHubSaysWhenNoEventIsOnAndSubtitlesEachEventWithTheWeaponsItAllowsInTheServersOrder) {
    BootToHome();
    Game().Server().Script("metagame.liveEventsHandler.fetchEvents",
                           backend::Reply::Answer(JsonValue::Parse(R"({"events": {"events": []}})")));
    // The new reply arrives later, so the test waits until the client's list has changed and opens
    // the hub only then.
    Service().Refetch();
    ASSERT_TRUE(Game().RunUntil([] { return Service().LiveEvents()->events.empty(); }, 10));
    Open(MenusScreen::EventsHub);
    // The list of cards is also empty before the hub exists, so its controller is awaited before
    // the cards are checked.
    ASSERT_TRUE(Game().RunUntil([] { return Hub() && Hub()->HubViewController(); }, 10));
    Settle();
    EXPECT_TRUE(Cards().empty());
    Game().ExpectText("NO EVENT IS ON RIGHT NOW. COME BACK SOON!");
    Back();
    Settle();

    // The ids are not in alphabetical order, so b, a, c shows that the server's order is kept. The
    // events differ in their filter: two categories, no filter at all, and a filter with an empty
    // list. The end 4000000000 lies above 2147483647, the largest signed 32-bit number, so dates
    // need a wider type.
    Game().Server().Script("metagame.liveEventsHandler.fetchEvents",
                           backend::Reply::Answer(JsonValue::Parse(R"({"events": {"events": [
        {"id": "b", "localizationKey": "Marksman", "startDate": 0, "endDate": 4000000000,
         "pointProcessorFilter": {"weaponCategories": ["DeziveRifle", "AssaultRifle"]}},
        {"id": "a", "localizationKey": "Marksman", "startDate": 0, "endDate": 4000000000},
        {"id": "c", "localizationKey": "Marksman", "startDate": 0, "endDate": 4000000000,
         "pointProcessorFilter": {"weaponCategories": []}}]}})")));
    Service().Refetch();
    ASSERT_TRUE(Game().RunUntil([] { return Service().LiveEvents()->events.size() == 3; }, 10));
    Open(MenusScreen::EventsHub);
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 3; }, 10));
    EXPECT_FALSE(Game().ShowsText("NO EVENT IS ON RIGHT NOW. COME BACK SOON!"));
    std::vector<std::string> order;
    for (const Ref<EventCardView>& card : Cards()) order.push_back(card->Id());
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
    const std::vector<EventCardView::EventCardData> data = Hub()->HubViewController()->ParseCardData();
    ASSERT_EQ(data.size(), 3U);
    // The names follow the order of the filter's categories. Sorted by name, ASSAULT RIFLE would
    // come first.
    EXPECT_EQ(data[0].subtitle, "SCOPED RIFLE, ASSAULT RIFLE");
    EXPECT_EQ(data[1].subtitle, "");
    EXPECT_EQ(data[2].subtitle, "") << "a filter that allows no category names none";
    EXPECT_FALSE(data[1].HasMilestoneProgress);
    EXPECT_EQ(data[1].Progress, 0);
}

TEST_F(EventsHub, ACardLeadsWhereItsLinksAndLayoutSayAndTheRowComesBackWhereItWasLeft) {
    BootToHome();
    // The table of destinations, in its order: a link opens only from the default layout, the preview link before
    // the enter link, and the enter link only while the event runs.
    const auto event = [](std::string_view layout, std::string_view hub, std::int64_t end) {
        // Doubled braces in the format text stand for single ones, and {2} takes a whole JSON
        // object. Layout Default, hub {} and end 1 give {"id": "e", "startDate": 0, "endDate": 1,
        // "layout": "Default", "eventsHub": {}}.
        return FromJsonText<LiveEvent>(Format(R"({{"id": "e", "startDate": 0, "endDate": {0}, "layout": "{1}",
                                                  "eventsHub": {2}}})",
                                              end, layout, hub));
    };
    constexpr std::string_view both =
        R"({"enterButtonDeepLink": {"id": "Missions"}, "previewButtonDeepLink": {"id": "Arsenal"}})";
    constexpr std::string_view enter = R"({"enterButtonDeepLink": {"id": "Missions"}})";
    constexpr std::string_view none = "{}";
    struct Case {
        std::string_view layout, hub;
        std::int64_t end;
        MenusScreen screen;
    };
    // End 1 lies in the past and 4000000000 in the future. With both links the preview link wins
    // even for an ended event. With the enter link alone the running event leads to Missions and
    // the ended one to the event's own screen. The Generic layout uses neither link.
    for (const Case& c :
         {Case{"Default", both, 4000000000, MenusScreen::Arsenal}, Case{"Default", both, 1, MenusScreen::Arsenal},
          Case{"Default", enter, 4000000000, MenusScreen::Missions}, Case{"Default", enter, 1, MenusScreen::LiveEvent},
          Case{"Generic", both, 4000000000, MenusScreen::LiveEvent},
          Case{"Default", none, 4000000000, MenusScreen::LiveEvent}}) {
        // The link comes back as a pointer, so the event is kept in a local while the link is
        // read. Null means that no link applies, which the table writes as the LiveEvent screen.
        const LiveEvent entered = event(c.layout, c.hub, c.end);
        const ViewDeepLink* link = EventsHubViewController::LinkOnEnter(entered);
        EXPECT_EQ(link ? link->GetMenuScreen() : MenusScreen::LiveEvent, c.screen)
            << c.layout << " " << c.hub << " " << c.end;
    }

    Open(MenusScreen::EventsHub);
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 8; }, 10));
    Settle();
    const Ref<ScrollView> row =
        Hub()->HubViewController()->View()->GetSceneObject().GetComponentInChildren<ScrollView>();
    ASSERT_TRUE(row);
    // Puts the row at a known place before an event is entered. Coming back from the event has to
    // restore -350, while going back out of the hub itself gives the position up, so the next
    // opening starts at 0.
    row->SetPosition({-350, row->Position().y});
    Tap("marksman-week/Enter");
    Settle();
    ASSERT_EQ(Shell().ViewPresenter().GetCurrentScreenViewController()->Type(), MenusScreen::Missions);
    Back();
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 8; }, 10));
    EXPECT_FLOAT_EQ(Hub()->HubViewController()->View()->ScrollPosition(), -350);
    Back();
    Settle();
    // Opened anew, the hub starts where its template puts the row.
    Open(MenusScreen::EventsHub);
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 8; }, 10));
    EXPECT_FLOAT_EQ(Hub()->HubViewController()->View()->ScrollPosition(), 0);
}

TEST_F(EventsHub, TheHubsEventsButtonCountsWhatWaitsAndOpensTheEventsHub) {
    BootToHome();
    Open(MenusScreen::Hub);
    Settle();
    Shot("menus-hub");
    const Ref<SceneObject> dot = Game().Find("GoEvents/Dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->GetComponentInChildren<Label>()->Text(),
              std::to_string(Service().LiveEvents()->GetNumberOfEventNotifications()));
    // The count is grouped as English writes numbers, and 0 is written too, though its dot then hides.
    EventsHomeButtonView& button = *Game().Find("GoEvents")->GetComponent<EventsHomeButtonView>();
    button.Setup(1234);
    EXPECT_EQ(dot->GetComponentInChildren<Label>()->Text(), "1,234");
    EXPECT_TRUE(dot->ActiveSelf());
    // At 0 the dot is switched off together with the label inside it, so the label is then looked
    // up with the argument that includes inactive objects.
    button.Setup(0);
    EXPECT_EQ(dot->GetComponentInChildren<Label>(true)->Text(), "0");
    EXPECT_FALSE(dot->ActiveSelf());
    // Puts the real count back in place of the numbers set by hand above.
    button.Setup(Service().LiveEvents()->GetNumberOfEventNotifications());
    Tap("GoEvents");
    EXPECT_TRUE(Game().RunUntil([] { return Cards().size() == 8; }, 10));
}

TEST_F(EventsHub, TheHubsEventsButtonFollowsEachNewFetchWhileItIsShown) {
    BootToHome();
    Open(MenusScreen::Hub);
    Settle();
    const Ref<SceneObject> dot = Game().Find("GoEvents/Dot");
    ASSERT_TRUE(dot);
    // If the button already read 2, the check after the fetch would prove nothing.
    ASSERT_NE(dot->GetComponentInChildren<Label>(true)->Text(), "2");
    // Two running events that the player has not seen on the hub, and one still to come.
    Game().Server().Script("metagame.liveEventsHandler.fetchEvents",
                           backend::Reply::Answer(JsonValue::Parse(R"({"events": {"events": [
        {"id": "a", "localizationKey": "Marksman", "startDate": 0, "endDate": 4000000000},
        {"id": "b", "localizationKey": "Marksman", "startDate": 0, "endDate": 4000000000},
        {"id": "c", "localizationKey": "Marksman", "startDate": 3900000000, "endDate": 4000000000}]}})")));
    // The menus hub stays open during the fetch, so the button has to take up the new count
    // without being opened again. Of the three events the one that starts at 3900000000 has not
    // begun and is not counted, which leaves 2.
    Service().Refetch();
    ASSERT_TRUE(Game().RunUntil([] { return Service().LiveEvents()->events.size() == 3; }, 10));
    Settle();
    EXPECT_EQ(dot->GetComponentInChildren<Label>(true)->Text(), "2");
    EXPECT_TRUE(dot->ActiveSelf());

    // None waits any more: the dot hides and the count reads 0.
    Game().Server().Script("metagame.liveEventsHandler.fetchEvents",
                           backend::Reply::Answer(JsonValue::Parse(R"({"events": {"events": [
        {"id": "c", "localizationKey": "Marksman", "startDate": 3900000000, "endDate": 4000000000}]}})")));
    Service().Refetch();
    ASSERT_TRUE(Game().RunUntil([] { return Service().LiveEvents()->events.size() == 1; }, 10));
    Settle();
    EXPECT_EQ(dot->GetComponentInChildren<Label>(true)->Text(), "0");
    EXPECT_FALSE(dot->ActiveSelf());
}

TEST_F(EventsHub, TheMenusEventsCardShowsWhileEventsAreOpenDotsAWaitingPrizeAndOpensTheHub) {
    BootToHome();
    Tap("TopBarView/Left/Hamburger");
    Game().Wait("EventsHubMiniCard", 10);
    Settle();
    Shot("menu-events-card");
    Game().ExpectText("Live events");
    // The winter rush has ended with prizes to collect.
    ASSERT_TRUE(Service().LiveEvents()->HasAnyEventHasUnclaimedPrizes());
    EXPECT_TRUE(Game().Find("EventsHubMiniCard/Card/Dot")->ActiveInHierarchy());
    Tap("EventsHubMiniCard");
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 8; }, 10));
    EXPECT_EQ(Shell().ViewPresenter().GetCurrentScreenViewController()->Type(), MenusScreen::EventsHub);
    Settle();
    EXPECT_FALSE(Popup<home::HamburgerMenuPopupView>()->IsShowing()) << "the menu closes behind the hub";

    // Events closed to the player: the menu holds no card for them.
    Back();
    Settle();
    // Changes a copy of the configuration and saves it before the menu is opened again, since the
    // menu has to find the events locked when it is shown.
    LiveEventsConfig locked = LiveEventsConfig::Get();
    locked.isUnlocked = false;
    LiveEventsConfig::SaveConfig(locked);
    Tap("TopBarView/Left/Hamburger");
    // Waits for another entry of the menu first. Otherwise the card could seem to be missing only
    // because the menu had not appeared yet.
    Game().Wait("ConfigButton", 10);
    EXPECT_FALSE(Game().Find("EventsHubMiniCard"));
    EXPECT_TRUE(Game().ShowsText("Inbox"));
}

TEST_F(EventsHub, BundlesThatTheServerNamesAreOnlyLookedUpInTheManifest) {
    BootToHome();
    // The event names its bundle with a relative path. The bundle requests that the server
    // recorded are then searched for the last part of that path, so a request built from the name
    // would be found.
    Game().Server().Script("metagame.liveEventsHandler.fetchEvents",
                           backend::Reply::Answer(JsonValue::Parse(R"({"events": {
        "events": [{"id": "odd", "localizationKey": "Marksman", "startDate": 0, "endDate": 4000000000,
                    "eventsHub": {"cardImage": {"bundleName": "../../../config", "resourceName": "settings"}}}]}})")));
    Service().Refetch();
    ASSERT_TRUE(Game().RunUntil([] { return Service().LiveEvents()->events.size() == 1; }, 10));
    Open(MenusScreen::EventsHub);
    ASSERT_TRUE(Game().RunUntil([] { return Cards().size() == 1; }, 10));
    for (const backend::Request& request : Game().Server().Requests("bundles")) {
        EXPECT_EQ(request.route.find("config"), std::string::npos) << request.route;
    }
    EXPECT_EQ(Text(Card("odd"), "Name"), "MARKSMAN WEEK") << "the card stands, with its template's picture";
}

TEST_F(EventsHub, AWonCampaignMissionScoresPointsForTheEventThatCountsThem) {
    // The events have to be fetched before the mission is played, and the progress of 0 is the
    // starting point for the 100 expected afterwards.
    Boot(Veteran);
    ASSERT_TRUE(Game().RunUntil([] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 10));
    EXPECT_EQ(Service().LiveEvents()->GetEvent("marksman-week")->progress, 0);
    Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
    Game().Wait("Briefing/Start");
    Game().Seconds(1);
    Game().Tap("Briefing/Start");
    Game().Seconds(1);
    // Throws the win event instead of playing the mission through, so no target is killed and the
    // victory alone scores: 0 + 100 = 100.
    level::EventManager::ThrowEvent(level::EventType::WinMission);
    Game().Wait("WinChooser");
    Game().Seconds(3);
    Game().Tap("Next");
    ASSERT_TRUE(Game().RunUntil(
        [] {
            const LiveEvents* events = Service().LiveEvents();
            return events && events->GetEvent("marksman-week")->progress > 0;
        },
        20));
    const LiveEvent& marksman = *Service().LiveEvents()->GetEvent("marksman-week");
    EXPECT_EQ(marksman.progress, 100) << "a victory without kills";
    EXPECT_EQ(marksman.GetNumberOfUnclaimedMilestonePrizes(), 1);
    EXPECT_EQ(Service().LiveEvents()->GetEvent("halloween-night")->progress, 0);
    const auto reports = Game().Server().Requests("reportSinglePlayerGameplayData");
    // Shows that one win is reported once, and guards the index used below.
    ASSERT_EQ(reports.size(), 1U);
    // With position 0, rfind can match only at the very start, so a result of 0 means that the
    // level's id begins with "City".
    EXPECT_EQ(reports[0].body["gameplayData"].At(0)["levelID"].AsString().rfind("City", 0), 0U);
    EXPECT_TRUE(reports[0].body["gameplayData"].At(0)["victory"].AsBool());
}

// Leaving through the pause screen still sends one report. It marks the run as neither finished
// nor won and counts no target killed, but it holds the one shot that missed, with the weapon it
// was fired from.
TEST_F(EventsHub, ARunLeftFromThePauseScreenIsReportedUnfinishedWithItsShots) {
    Boot(Veteran);
    ASSERT_TRUE(Game().RunUntil([] { return Service().GetLiveEventsDataFetcher().IsDataFetched(); }, 10));
    Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
    StartFromTheBriefing();
    MissAndLeaveThroughThePause("Accountant");
    // The report reaches the server some time after the run is left, so the test waits for the
    // first one and then checks that it is the only one.
    ASSERT_TRUE(
        Game().RunUntil([this] { return !Game().Server().Requests("reportSinglePlayerGameplayData").empty(); }, 20));
    const auto reports = Game().Server().Requests("reportSinglePlayerGameplayData");
    ASSERT_EQ(reports.size(), 1U);
    const JsonValue& run = reports[0].body["gameplayData"].At(0);
    EXPECT_EQ(run["levelID"].AsString().rfind("City", 0), 0U);
    EXPECT_FALSE(run["finished"].AsBool());
    EXPECT_FALSE(run["victory"].AsBool());
    EXPECT_EQ(run["targetsKilled"].AsInt(), 0);
    ASSERT_EQ(run["shots"].Size(), 1U);
    EXPECT_FALSE(run["shots"].At(0)["weaponId"].AsString().empty());
}

}  // namespace
}  // namespace karvex::liveevents
