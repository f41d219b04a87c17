#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/device/screen.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/analytics/analytics_module.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/ads/ads_wrapper.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/bundles/bundle_state.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/map/map.h"
#include "game/campaign/map/map_mission_pin.h"
#include "game/campaign/map/map_mission_pin_pvp_locked.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/map/region.h"
#include "game/campaign/map/region_image_locked_downloader.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/popups/daily_time_gate_display.h"
#include "game/challenges/events/map_time_limited_event_pin.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/menu_hints.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/remoteconfig/backend_configs.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/remoteconfig/eligibility_tool.h"
#include "game/weapons/model/recommended_upgrades.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::campaign {
namespace {

using app::App;
using menus::MenusScreen;

TEST(CampaignMap, APageIsTheSafeAreaWithHalfAsMuchAgainOfEachInsetButNeverNarrowerThanTheMinimum) {
    EXPECT_EQ(Map::ContainerWidth(44, -44, 1000), 1138);
    EXPECT_EQ(Map::ContainerWidth(100, -100, 1000), 1300);
    EXPECT_EQ(Map::ContainerWidth(0, 0, 1280), 1280);
}

class CampaignMapScreen : public menus::MenusTest {
protected:
    static Map& TheMap() { return *FindObjectOfType<Map>(); }
    static RegionData& City(int number) { return App::User().Regions()[number]; }

    /// Answers the introductions and reminders that the map opens with ("Later" or "Ok"), a few at most.
    void CloseStartPopups() {
        for (int popups = 0; popups < 5; ++popups) {
            const Ref<SceneObject> later = Game().Find("ButtonDialogPopup/Cancel");
            const Ref<SceneObject> ok = Game().Find("DialogPopup/Frame/Buttons/Ok");
            if (later && later->ActiveInHierarchy()) {
                Tap("ButtonDialogPopup/Cancel");
            } else if (ok && ok->ActiveInHierarchy()) {
                Tap("DialogPopup/Frame/Buttons/Ok");
            } else {
                return;
            }
        }
    }
};

TEST_F(CampaignMapScreen, BuildsTheSelectedCityAndItsNeighboursSideBySideAndRelaysOnlyTheSelectedPvpPin) {
    Boot({.region = 1, .primaryMissions = 3});
    Open(MenusScreen::Missions);
    Map& map = TheMap();
    EXPECT_TRUE(map.GetRegion(City(0)) && map.GetRegion(City(1)) && map.GetRegion(City(2)));

    int pvpTaps = 0;
    map.SelectedRegionPvpPinClick.Subscribe(&map, [&pvpTaps] { ++pvpTaps; });
    map.GetRegion(City(0))->PvpPinClick();
    map.GetRegion(City(1))->PvpPinClick();
    EXPECT_EQ(pvpTaps, 1);

    // Pages lie one page width apart, in the cities' order.
    const float first = map.GetRegion(City(0))->GetComponent<RectTransform>()->ScreenRect().x;
    const float second = map.GetRegion(City(1))->GetComponent<RectTransform>()->ScreenRect().x;
    EXPECT_FLOAT_EQ(second - first,
                    std::max(map.GetComponent<RectTransform>()->LocalRect().width, Map::minContainerWidth));
    EXPECT_LT(map.GetRegion(City(0))->GetTransform().SiblingIndex(),
              map.GetRegion(City(1))->GetTransform().SiblingIndex());

    App::User().Regions().SetSelected(&City(0));
    Settle();
    map.GetRegion(City(0))->PvpPinClick();
    map.GetRegion(City(1))->PvpPinClick();
    EXPECT_EQ(pvpTaps, 2);
}

TEST_F(CampaignMapScreen, ThePvpPinShowsOnlyWhileTheGameServerSendsItsFlag) {
    Boot({.primaryMissions = 9, .specOpsMissions = 5});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    const auto shown = [this] {
        const Ref<SceneObject> pin = Game().Find("City1/PvpPin/Pin");
        return pin && pin->ActiveInHierarchy();
    };
    ASSERT_TRUE(shown()) << "the stand-in sends the flag as true";

    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("forcePinDisableRemoteConfig", JsonValue::Parse(R"({"forceDisablePvpPin": false,
            "forceDisableEventsPin": true, "forceDisableZivazAruPin": true})"));
    });
    App::BackendRemoteConfig().FetchConfig();
    ASSERT_TRUE(Game().RunUntil([] { return !remoteconfig::ForcePinDisableRemoteConfig::Get().PvpPinOverride; }));
    Open(MenusScreen::Home);
    Open(MenusScreen::Missions);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(App::PvpManager().CanShow()) << "the arena itself stays open";
}

TEST_F(CampaignMapScreen, ThePvpPinShowsAsSoonAsARemoteActionOpensTheArena) {
    Boot({.primaryMissions = 9});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("VornRemoteActions",
                                JsonValue::Parse(R"({"enabled": true, "apiToken": "rules-token"})"));
        world.records["remoteActions"].insert_or_assign("rules", JsonValue::Parse(R"({
            "triggers": [{"id": 1, "event_name": "eligibility_check", "rules": [{"id": 10, "action": {"id": 5}}]}],
            "actions": [{"id": 5, "type": "UnlockPVP"}]
        })"));
    });
    App::BackendRemoteConfig().FetchConfig();
    liveops::EligibilityToolManager& manager = App::EligibilityToolManager();
    ASSERT_TRUE(
        Game().RunUntil([&] { return manager.RemoteActions() && !manager.RemoteActions()->Triggers().empty(); }));
    const auto shown = [this] {
        const Ref<SceneObject> pin = Game().Find("City1/PvpPin/Pin");
        return pin && pin->ActiveInHierarchy();
    };
    ASSERT_FALSE(shown()) << "the campaign alone does not open the arena yet";

    analytics::modules::Analytics::SendEvent("eligibility_check");
    ASSERT_TRUE(Game().RunUntil([&] { return manager.PvpUnlocked(); }));
    Settle();
    EXPECT_TRUE(shown()) << "the page that is on screen shows the pin without being opened again";
}

TEST_F(CampaignMapScreen, EachMissionPinOfASecondCitysPageTakesItsOwnTap) {
    // The second city's primary pin lies where an idle onboarding frame stood, in the middle of the map.
    Boot({.region = 1, .primaryMissions = 1});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    const Ref<SceneObject> frame = Game().Find("PinOnboarding/Holder");
    EXPECT_TRUE(!frame || !frame->ActiveInHierarchy());

    // The map's introductions and reminders come first.
    CloseStartPopups();
    Tap("City2/Pins/BountiesPin");
    EXPECT_EQ(City(1).SelectedLevelType(), LevelType::Repetition);
    Tap("City2/Pins/PrimaryPin");
    EXPECT_EQ(City(1).SelectedLevelType(), LevelType::Normal);
    Tap("City2/Pins/SpecOpsPin");
    EXPECT_EQ(City(1).SelectedLevelType(), LevelType::Special);
    // The breakout is the city's second repetition: a generated mission of its own.
    Tap("City2/Pins/BreakoutPin");
    EXPECT_EQ(City(1).SelectedLevelType(), LevelType::Repetition);
    EXPECT_EQ(City(1).SelectedLevel()->UniqueId(), "PortSorrelBreakout");
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/city2_breakout_pin.png");
}

// The page's repetition toggles stand for the city's repetition list in its order: each selects its own index, the one
// selected stays on when tapped again, and the others of the page follow the city's selection.
TEST_F(CampaignMapScreen, EachRepetitionToggleSelectsItsOwnIndexAndTheSelectedOneStaysOn) {
    Boot({.region = 1, .primaryMissions = 1});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    CloseStartPopups();
    Region& page = *TheMap().GetRegion(City(1));
    ASSERT_EQ(page.RepetitionMissionToggles().size(), 2U);
    EXPECT_EQ(page.RegionNumber(), 1);
    const Toggle& bounties = *page.RepetitionMissionToggles()[0];
    const Toggle& breakout = *page.RepetitionMissionToggles()[1];
    EXPECT_EQ(breakout.GetSceneObject().Name(), "BreakoutPin");

    Tap("City2/Pins/BreakoutPin");
    EXPECT_EQ(City(1).SelectedRepetitionIndex(), 1);
    EXPECT_TRUE(breakout.IsOn());
    EXPECT_FALSE(bounties.IsOn() || page.MissionPinNormal()->Toggle().IsOn());

    int changes = 0;
    const Subscription counting = App::User().Regions().RegionSelectedLevelTypeChanged.Subscribe(
        &page, [&changes](auto&, auto, auto) { ++changes; });
    Tap("City2/Pins/BreakoutPin");
    EXPECT_TRUE(breakout.IsOn());
    EXPECT_EQ(City(1).SelectedRepetitionIndex(), 1);
    EXPECT_EQ(changes, 0);

    Tap("City2/Pins/BountiesPin");
    EXPECT_EQ(City(1).SelectedLevelType(), LevelType::Repetition);
    EXPECT_EQ(City(1).SelectedRepetitionIndex(), 0);
    EXPECT_TRUE(bounties.IsOn());
    EXPECT_FALSE(breakout.IsOn());

    // Selecting the primary missions from outside the page moves its toggles too.
    City(1).SetSelectedLevelType(LevelType::Normal);
    Settle();
    EXPECT_TRUE(page.MissionPinNormal()->Toggle().IsOn());
    EXPECT_FALSE(bounties.IsOn() || breakout.IsOn() || page.MissionPinSpecial()->Toggle().IsOn());
    App::User().Regions().RegionSelectedLevelTypeChanged.Unsubscribe(counting);
}

// The tournament's pin opens its screen over the map, so that the way back leads to the map; a page that is centred
// while the map is hidden selects nothing, and once the map shows again a swipe selects the city it lands on.
TEST_F(CampaignMapScreen, TheTournamentPinOpensItsScreenOverTheMapAndOnlyTheShownMapSelectsTheCentredCity) {
    Boot({.region = 1, .primaryMissions = 9, .specOpsMissions = 5});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    CloseStartPopups();
    Settle();
    const Ref<menus::MenusUiControl> control = FindObjectOfType<menus::MenusUiControl>();
    ASSERT_TRUE(Game().RunUntil([this] {
        const Ref<SceneObject> pin = Game().Find("City1/Pins/ZivazAruPin/Pin");
        return pin && pin->ActiveInHierarchy();
    }));
    App::User().Regions().SetSelected(&City(0));
    Settle();
    Map& map = TheMap();
    ASSERT_TRUE(map.GetRegion(City(0))->TournamentMapPin()) << "the first city's page names its tournament pin";
    Tap("City1/Pins/ZivazAruPin/Pin");
    ASSERT_TRUE(Game().RunUntil([&control] { return control->CurrentScreenType() == MenusScreen::Tournament; }));
    EXPECT_EQ(control->CurrentScreenType(), MenusScreen::Tournament);

    // Hidden, the map hears no centring of its pager.
    map.GetComponentInChildren<ScrollView>(true)->Centered(*map.GetRegion(City(1))->GetComponent<RectTransform>());
    EXPECT_EQ(App::User().Regions().Selected(), &City(0));

    Back();
    ASSERT_TRUE(Game().RunUntil([&control] { return control->CurrentScreenType() == MenusScreen::Missions; }));
    Settle();
    map.GetComponentInChildren<ScrollView>()->Centered(*map.GetRegion(City(1))->GetComponent<RectTransform>());
    EXPECT_EQ(App::User().Regions().Selected(), &City(1));
    EXPECT_TRUE(map.GetRegion(City(2))) << "the new selection's neighbour is built";
}

// The events pin is one of a page's pins: an open city shows it, and the page of the city still to come, which has
// none, does not.
TEST_F(CampaignMapScreen, TheEventsPinShowsOnAnOpenCityAndNotOnTheComingOne) {
    Boot({.region = 1, .primaryMissions = 9, .specOpsMissions = 5});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    CloseStartPopups();
    Settle();
    Map& map = TheMap();
    ASSERT_TRUE(map.GetRegion(City(2))) << "the coming city is the open one's neighbour";
    ASSERT_FALSE(City(2).IsUnlocked());
    const Ref<challenges::MapTimeLimitedEventPin> open = map.GetRegion(City(1))->EventPin();
    const Ref<challenges::MapTimeLimitedEventPin> coming = map.GetRegion(City(2))->EventPin();
    ASSERT_TRUE(open && coming);
    EXPECT_TRUE(open->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(coming->GetSceneObject().ActiveSelf()) << "the pin itself may show";
    EXPECT_FALSE(coming->GetSceneObject().ActiveInHierarchy()) << "but not on a page without pins";
    Game().Screenshot(testing::TempDir() + "coming_city_page.png");
}

/// The events pin's hint on Port Sorrel's page, at a window of that width: it must stand whole on the screen, inside
/// its safe area and clear of the top bar, which would otherwise cover the words.
class EventsPinHint : public CampaignMapScreen {
protected:
    void ExpectTheHintInSightAt(int width) {
        Boot({.region = 1, .primaryMissions = 9, .specOpsMissions = 5}, {.width = width, .height = 720});
        menus::SkipMenuTutorials();
        Open(MenusScreen::Missions);
        CloseStartPopups();
        Settle();
        const Ref<challenges::MapTimeLimitedEventPin> pin = TheMap().GetRegion(City(1))->EventPin();
        ASSERT_TRUE(pin && pin->GetSceneObject().ActiveInHierarchy());
        pin->UpdateHint(
            localization::Localization::Get(challenges::MapTimeLimitedEventPin::localizationKeyHintCollectRewards));
        Settle();
        Transform* found = pin->GetTransform().Find("Hint");
        ASSERT_TRUE(found);
        const Ref<SceneObject> hint = &found->GetSceneObject();
        ASSERT_TRUE(hint->ActiveInHierarchy());
        Game().ExpectText("Prizes are waiting");
        const Rect shown = hint->GetComponent<RectTransform>()->ScreenRect();
        const Rect safe = Screen::SafeArea();
        EXPECT_GE(shown.Left(), safe.Left());
        EXPECT_LE(shown.Right(), safe.Right());
        EXPECT_GE(shown.Bottom(), safe.Bottom());
        EXPECT_LE(shown.Top(), safe.Top());
        for (const char* side : {"TopBarView/Left", "TopBarView/Right"}) {
            const Ref<SceneObject> bar = Game().Find(side);
            ASSERT_TRUE(bar) << side;
            EXPECT_LE(shown.Top(), bar->GetComponent<RectTransform>()->ScreenRect().Bottom()) << side;
        }
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/events_pin_hint_" + std::to_string(width) + ".png");
    }
};

TEST_F(EventsPinHint, StandsClearOfTheTopBarOnAWideScreen) {
    ExpectTheHintInSightAt(1600);
}

TEST_F(EventsPinHint, StandsClearOfTheTopBarOnTheReferenceScreen) {
    ExpectTheHintInSightAt(1280);
}

// A locked city's page shows its locked picture from the city's content. Each refresh hands the picture's download
// over again, and the component keeps a single subscription to the bundle manager however often it is handed over.
TEST_F(CampaignMapScreen, TheLockedPictureOfACityFollowsTheBundleManagerOnceHoweverOftenItIsSet) {
    Boot({.primaryMissions = 9});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    CloseStartPopups();
    Settle();
    Region& page = *TheMap().GetRegion(City(1));
    ASSERT_FALSE(City(1).IsUnlocked());
    const Ref<RegionImageLockedDownloader> picture = page.GetComponentInChildren<RegionImageLockedDownloader>();
    ASSERT_TRUE(picture);
    const std::size_t followers = App::Bundles().BundleReady.SubscriberCount();
    page.UpdateUI();
    page.UpdateUI();
    EXPECT_EQ(App::Bundles().BundleReady.SubscriberCount(), followers);
    // The test's cities are on the device, so the picture shows at once.
    EXPECT_TRUE(picture->GetComponent<Image>()->GetTexture());

    picture->GetSceneObject().SetActive(false);
    EXPECT_EQ(App::Bundles().BundleReady.SubscriberCount(), followers - 1) << "a hidden picture stops following";
    picture->GetSceneObject().SetActive(true);
    EXPECT_EQ(App::Bundles().BundleReady.SubscriberCount(), followers);
}

// The boxes of everything a pin, card or note of a city's page draws but a tutorial hint and the shooting range's first
// presentation, which dims the page around the pin and stands its header over it.
std::vector<Rect> Footprint(const SceneObject& pin) {
    std::vector<Rect> parts;
    const std::function<void(const Transform&)> walk = [&](const Transform& part) {
        const SceneObject& object = part.GetSceneObject();
        if (!object.ActiveInHierarchy() || object.GetComponent<menus::MenuHint>() || object.Name() == "Dim" ||
            object.Name() == "Header")
            return;
        if (object.GetComponent<Image>() || object.GetComponent<Label>())
            parts.push_back(object.GetComponent<RectTransform>()->ScreenRect());
        for (const Ref<Transform>& child : part.Children()) walk(*child);
    };
    walk(pin.GetTransform());
    return parts;
}

bool Overlap(const std::vector<Rect>& one, const std::vector<Rect>& other) {
    return std::ranges::any_of(one, [&other](const Rect& part) {
        return std::ranges::any_of(other, [&part](const Rect& another) { return part.Overlaps(another); });
    });
}

// A player far into the first city finds every pin and card of its page in a place of its own: no caption, time tag or
// spec-op mark runs into another's, none goes under the top bar, the missions panel or the notes under the map, and
// each pin takes its own tap.
TEST_F(CampaignMapScreen, EachPinAndCardOfTheFirstCitysPageHasAPlaceOfItsOwnAndTakesItsOwnTap) {
    Boot({.primaryMissions = 9, .specOpsMissions = 5});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    CloseStartPopups();
    Settle();
    Game().Screenshot(testing::TempDir() + "first_city_page.png");

    const std::string page = "City1/";
    std::map<std::string, std::vector<Rect>> shown;
    for (const char* pin : {"PrimaryPin", "SpecOpsPin", "BountiesPin", "Pins/WantedPin", "Pins/DailyPin",
                            "Pins/StarterPackPin", "Pins/ZivazAruPin", "PvpPin", "ShootingRangePin", "EventsPin"}) {
        const Ref<SceneObject> object = Game().Find(page + pin);
        if (!object || !object->ActiveInHierarchy()) continue;
        const std::vector<Rect> parts = Footprint(*object);
        if (!parts.empty()) shown[pin] = parts;
    }
    for (const char* expected : {"PrimaryPin", "SpecOpsPin", "BountiesPin", "Pins/WantedPin", "Pins/DailyPin",
                                 "Pins/ZivazAruPin", "PvpPin", "ShootingRangePin", "EventsPin"}) {
        EXPECT_TRUE(shown.contains(expected)) << expected << " is not on the page";
    }
    const auto screenRect = [](const Ref<SceneObject>& object) {
        return object->GetComponent<RectTransform>()->ScreenRect();
    };
    ASSERT_TRUE(Game().Find("Left/Home") && Game().Find("Right/Energy") && Game().Find("City/CityName"));
    const float topBar =
        std::min(screenRect(Game().Find("Left/Home")).Bottom(), screenRect(Game().Find("Right/Energy")).Bottom());
    const Rect panel = screenRect(&Game().Find("City/CityName")->GetTransform().Parent()->GetSceneObject());
    // The range's presentation, when it shows, puts its header over the page, but not under the top bar.
    if (const Ref<SceneObject> header = Game().Find(page + "ShootingRangePin/Header")) {
        EXPECT_LE(screenRect(header).Top(), topBar);
        EXPECT_GE(screenRect(header).Left(), 0);
    }
    for (auto one = shown.begin(); one != shown.end(); ++one) {
        for (const Rect& part : one->second) {
            EXPECT_LE(part.Top(), topBar) << one->first;
            EXPECT_LE(part.Right(), panel.Left()) << one->first;
            EXPECT_GE(part.Left(), 0) << one->first;
        }
        for (const Ref<Transform>& note : Game().Find("Notes")->GetTransform().Children()) {
            EXPECT_FALSE(Overlap(one->second, Footprint(note->GetSceneObject())))
                << one->first << " and the note " << note->GetSceneObject().Name();
        }
        for (auto other = std::next(one); other != shown.end(); ++other) {
            EXPECT_FALSE(Overlap(one->second, other->second)) << one->first << " and " << other->first;
        }
    }

    Tap(page + "BountiesPin");
    EXPECT_EQ(City(0).SelectedLevelType(), LevelType::Repetition);
    Tap(page + "PrimaryPin");
    EXPECT_EQ(City(0).SelectedLevelType(), LevelType::Normal);
    Tap(page + "SpecOpsPin");
    EXPECT_EQ(City(0).SelectedLevelType(), LevelType::Special);
    Tap(page + "Pins/DailyPin");
    EXPECT_EQ(City(0).SelectedLevelType(), LevelType::Daily);
    Tap(page + "Pins/WantedPin");
    EXPECT_EQ(City(0).SelectedLevelType(), LevelType::Repetition);
}

// The second city's page keeps its content's download plate, at its tallest with the download button, clear of every
// pin and of the notes under the map, under the top bar and left of the missions panel.
TEST_F(CampaignMapScreen, TheSecondCitysDownloadPlateCoversNoPin) {
    Boot({.region = 1, .primaryMissions = 1});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    CloseStartPopups();
    const std::string page = "City2/";
    const Ref<SceneObject> pins = Game().Find(page + "Pins");
    ASSERT_TRUE(pins);
    const Ref<SceneObject> city = &pins->GetTransform().Parent()->GetSceneObject();
    const auto part = [&city](std::string_view path) {
        const Ref<Transform> found = city->GetTransform().Find(path);
        EXPECT_TRUE(found) << path;
        return found ? &found->GetSceneObject() : nullptr;
    };
    const Ref<SceneObject> download = part("CityDownload");
    ASSERT_TRUE(download);
    // The plate in its tallest look, with the download button, as a city that need not stay on the device shows it.
    Settle();
    // The view would hide it again at once: the test's city is on the device.
    download->GetComponent<bundles::BundleDownloadStatusView>()->SetEnabled(false);
    for (const char* shown :
         {"CityDownload", "CityDownload/Plate", "CityDownload/Plate/Title", "CityDownload/Plate/Download"})
        part(shown)->SetActive(true);
    for (const char* hidden : {"CityDownload/Plate/Progress", "CityDownload/Plate/Error"})
        part(hidden)->SetActive(false);
    Game().Frames(1);
    const std::vector<Rect> plate = Footprint(*download);
    ASSERT_FALSE(plate.empty());

    const auto screenRect = [](const Ref<SceneObject>& object) {
        return object->GetComponent<RectTransform>()->ScreenRect();
    };
    const float topBar =
        std::min(screenRect(Game().Find("Left/Home")).Bottom(), screenRect(Game().Find("Right/Energy")).Bottom());
    const Rect panel = screenRect(&Game().Find("City/CityName")->GetTransform().Parent()->GetSceneObject());
    for (const Rect& box : plate) {
        EXPECT_LE(box.Top(), topBar);
        EXPECT_LE(box.Right(), panel.Left());
        EXPECT_GE(box.Left(), 0);
    }
    for (const char* pin :
         {"PrimaryPin", "SpecOpsPin", "BountiesPin", "Pins/BreakoutPin", "PvpPin", "ShootingRangePin", "EventsPin"}) {
        const Ref<SceneObject> object = Game().Find(page + pin);
        if (object && object->ActiveInHierarchy()) EXPECT_FALSE(Overlap(plate, Footprint(*object))) << pin;
    }
    for (const Ref<Transform>& note : Game().Find("Notes")->GetTransform().Children())
        EXPECT_FALSE(Overlap(plate, Footprint(note->GetSceneObject()))) << note->GetSceneObject().Name();
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/city2_download_plate.png");
}

TEST_F(CampaignMapScreen, TheLockedArenaPinAdvertisesTheArenaToAFirstCityPlayerWhileTheExperimentIsOn) {
    // One spec op of five done, and the arena not open yet.
    Boot({.primaryMissions = 4, .specOpsMissions = 1});
    menus::SkipMenuTutorials();
    EXPECT_FALSE(MapMissionPinPvPLocked::ShouldShowPin()) << "the experiment is off unless the server says so";
    Game().Server().WithWorld(
        [](backend::World& world) { world.clientConfig.Set("PinPvPLock", JsonValue::Object({{"IsEnabled", true}})); });
    remoteconfig::RemoteConfig::ForceUpdate();
    ASSERT_TRUE(Game().RunUntil([] { return PinPvPLockAbTestConfig::Get().IsEnabled; }, 10));
    GotoMenus(MenusScreen::Missions);
    Settle();

    // At first sight the pin explains itself, once for the player.
    Game().ExpectText("Complete the city's five spec ops to open the arena");
    Tap("DialogPopup/Ok");
    EXPECT_TRUE(App::User().HasSeenPvPLockedDialog());
    const Ref<MapMissionPinPvPLocked> pin = FindObjectOfType<MapMissionPinPvPLocked>();
    ASSERT_TRUE(pin);
    const auto fill = [&pin](std::string_view ring) {
        return pin->GetTransform().Find(ring)->GetSceneObject().GetComponent<Image>()->FillAmount();
    };
    EXPECT_FLOAT_EQ(fill("ArenaPin/Reached"), 0.2F);
    EXPECT_FLOAT_EQ(fill("ArenaPin/Remaining"), 0.8F);

    // Selected, it takes the mission info's place and every mission pin goes off; a mission pin brings both back.
    Tap("ArenaPin");
    Game().Screenshot("/tmp/read12a_shots/pvp_locked_selected.png");
    EXPECT_TRUE(pin->SelectState());
    const Ref<SceneObject> arenaInfo = &pin->GetTransform().Find("ArenaInfo")->GetSceneObject();
    EXPECT_TRUE(arenaInfo->ActiveInHierarchy());
    // It covers the mission's info, as the missions panel lays that out.
    const Rect info = TheMap()
                          .GetComponentInParent<ui::WindowFactory>(true)
                          ->Get<Missions>()
                          ->MissionInfoPanel()
                          .GetComponent<RectTransform>()
                          ->ScreenRect();
    EXPECT_EQ(arenaInfo->GetComponent<RectTransform>()->ScreenRect(), info);
    EXPECT_FALSE(TheMap().GetRegion(City(0))->GetComponentInChildren<MapMissionPinNormal>()->Toggle().IsOn());
    Tap("City1/Pins/PrimaryPin");
    EXPECT_FALSE(pin->SelectState());
    EXPECT_FALSE(arenaInfo->ActiveInHierarchy());
    Game().ExpectText("Mission 5 of 9");

    GotoMenus(MenusScreen::Missions);
    Settle();
    EXPECT_FALSE(Game().ShowsText("Complete the city's five spec ops to open the arena"));
}

// The pin goes with the making of its page, before anything has set it up, while the experiment is off.
TEST_F(CampaignMapScreen, TheLockedArenaPinThatShouldNotShowIsGoneOnceItsPageIsMade) {
    Boot({.primaryMissions = 4, .specOpsMissions = 1});
    menus::SkipMenuTutorials();
    GotoMenus(MenusScreen::Missions);
    Settle();
    const auto pageHasPin = [] {
        const Ref<SceneObject> page = Instantiate(City(0).MapPinsTemplate(), TheMap().GetTransform());
        const bool hasPin = static_cast<bool>(page->GetComponentInChildren<MapMissionPinPvPLocked>(true));
        DestroyImmediate(page);
        return hasPin;
    };
    EXPECT_FALSE(pageHasPin());

    Game().Server().WithWorld(
        [](backend::World& world) { world.clientConfig.Set("PinPvPLock", JsonValue::Object({{"IsEnabled", true}})); });
    remoteconfig::RemoteConfig::ForceUpdate();
    ASSERT_TRUE(Game().RunUntil([] { return PinPvPLockAbTestConfig::Get().IsEnabled; }, 10));
    EXPECT_TRUE(pageHasPin());
}

TEST_F(CampaignMapScreen, ARequirementPopupsStartAnywayLeavesTheStartToTheScreenThatTakesItOver) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    Tap("PrimaryPin");
    Missions& missions = *TheMap().GetComponentInParent<ui::WindowFactory>(true)->Get<Missions>();
    // As the tournament does while its popups show: the start is its own.
    int takenOver = 0;
    missions.MissionStartCall.Subscribe(&missions, [&takenOver] { ++takenOver; });
    Tap("StartMission");
    Tap("StartAnyway");
    EXPECT_EQ(takenOver, 1);
    EXPECT_EQ(Stack(), "Home Missions");

    missions.MissionStartCall.UnsubscribeAll(&missions);
    Tap("StartMission");
    Tap("StartAnyway");
    Game().Wait("Briefing/Start");
}

// The upgrade offer's start anyway starts the mission through the panel, which lets go of the offer's controller with
// the weapon popups as the mission starts: the controller's own dismissal after it must still find itself there.
TEST_F(CampaignMapScreen, TheUpgradeOffersStartAnywayStartsTheMissionThatLetsGoOfTheOffer) {
    weapons::RecommendedUpgradesConfig offer;
    offer.Enabled = true;
    offer.MinRegion = offer.MinPrimaryMission = 0;
    weapons::RecommendedUpgradesConfig::DefaultFactory().Override = offer;
    Boot(Veteran);
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    Tap("PrimaryPin");
    Tap("StartMission");
    Game().Wait("RecommendedUpgradesPopup/Frame/Body/Current/Actions/StartAnyway");
    Tap("RecommendedUpgradesPopup/Frame/Body/Current/Actions/StartAnyway");
    Game().Wait("Briefing/Start");
    EXPECT_EQ(analytics::LoggedEvents("RecommendedUpgradesPressedStartAnyway").size(), 1);
    weapons::RecommendedUpgradesConfig::DefaultFactory().Override.reset();
}

// The panel looks again at the shown mission's content whenever a bundle has been cached: a start that waited for
// the content comes back.
TEST_F(CampaignMapScreen, TheStartComesBackOnceABundleIsCached) {
    Boot({.primaryMissions = 4});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    Tap("PrimaryPin");
    const Ref<Button> start = Game().Find("StartMission")->GetComponent<Button>();
    ASSERT_TRUE(start);
    ASSERT_TRUE(start->Interactable());

    // As while the content was still coming.
    start->SetInteractable(false);
    Game().Frames(2);
    EXPECT_FALSE(start->Interactable()) << "nothing has come";
    bundles::ManifestBundle cached;
    bundles::BundleState state(cached);
    App::Bundles().BundleCached(state);
    EXPECT_TRUE(start->Interactable());
}

// Short of energy, the skip opens the panel's own energy popup, whichever refill popup the server prefers for a plain
// purchase, and energy that comes while it is up sends the skip on rather than a start.
TEST_F(CampaignMapScreen, ASkipShortOfEnergyWaitsInTheCampaignsEnergyPopupAndGoesOnWithTheRefill) {
    ui::PopupRevampConfig::DefaultFactory().Override.emplace().EnableRevampedEnergyRefillPopup = true;
    Boot({.primaryMissions = 4});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    Tap("PrimaryPin");
    Missions& missions = *TheMap().GetComponentInParent<ui::WindowFactory>(true)->Get<Missions>();
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/missions_start.png");
    const Ref<economy::BuyEnergy> popup = Popup<economy::BuyEnergy>();
    App::User().SetEnergy(0);
    missions.PlayVideoAndSkipMission();
    Settle();
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_TRUE(popup->ShouldAutoStartMission());

    int starts = 0;
    missions.WillStartMission.Subscribe(&missions, [&starts] { ++starts; });
    App::User().SetEnergy(10);
    Settle();
    EXPECT_FALSE(popup->IsShowing()) << "the skip went on and put the popup away";
    EXPECT_EQ(starts, 0) << "no start was made in its place";
    missions.WillStartMission.UnsubscribeAll(&missions);
    ui::PopupRevampConfig::DefaultFactory().Override.reset();
}

// With a video ready and the server's skip switched on, the skip stands beside a shortened start, and a watched video
// counts the mission as won.
TEST_F(CampaignMapScreen, AWatchedVideoSkipsThePrimaryMissionBesideAShortenedStart) {
    Boot({.primaryMissions = 6, .specOpsMissions = 1},
         {.prepare = [] { Settings::Override("ads", R"({"localNetwork": true, "seconds": 1})"); }});
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue ads = world.Content("backend/ads.json");
        JsonValue skip = ads["skipMission"];
        JsonValue primary = skip["primary"];
        primary.Set("ProbabilityArray", JsonValue::Array({1.0}));
        skip.Set("primary", primary);
        ads.Set("skipMission", skip);
        world.backendConfig.Set("ads", ads);
    });
    menus::SkipMenuTutorials();
    ASSERT_TRUE(Game().RunUntil(
        [] { return App::Ads().HasAvailableIncentivized() && App::RewardedVideoLimiter().CanWatch(); }, 20));
    Open(MenusScreen::Missions);
    const auto shown = [this](std::string_view name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    };
    // The menus may open with an offer of their own; the player declines each.
    for (int popups = 0; popups < 5 && (shown("ButtonDialogPopup") || shown("DialogPopup")); ++popups) {
        Back();
        Settle();
    }
    Tap("PrimaryPin");
    ASSERT_TRUE(Game().RunUntil([&] { return shown("SkipMission"); }, 10));
    EXPECT_TRUE(shown("StartMission/LabelShort"));
    EXPECT_FALSE(shown("StartMission/Label"));
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/missions_skip.png");

    const Ref<LevelData> mission = App::User().Regions().SelectedLevel();
    ASSERT_TRUE(mission && !mission->IsCompleted());
    Tap("SkipMission");
    Game().WaitForText("Reward earned", 10);
    Game().Tap("Close");
    Game().WaitForText("Thanks for watching", 10);
    // One card per currency of the reward.
    for (int taps = 0; taps < 5 && !mission->IsCompleted() && shown("GetIt"); ++taps) {
        Tap("GetIt");
        Settle();
    }
    EXPECT_TRUE(mission->IsCompleted());
    EXPECT_TRUE(Missions::HasSkippedMission(mission->UniqueId()));
}

TEST_F(CampaignMapScreen, TheDailyPinTellsHowLongUntilTheNextDailyMissionOnceTodaysIsWon) {
    Boot({.primaryMissions = 9});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    const Ref<SceneObject> gate =
        &FindObjectOfType<DailyTimeGateDisplay>(true)->GetTransform().Find("TimeGate")->GetSceneObject();
    ASSERT_TRUE(gate);
    EXPECT_FALSE(gate->ActiveSelf());

    LevelData& daily = City(0).DailyLevels()[0];
    daily.Start();
    daily.Win();
    Settle();
    EXPECT_TRUE(gate->ActiveSelf());
    EXPECT_EQ(gate->GetComponentInChildren<Label>()->Text(), App::DailyMission().FormatedTimeLeft());
}

TEST_F(CampaignMapScreen, TheSpecOpsPinLightsAMarkPerCompletedMissionAndTheFurthestCityAsksForThoseLeft) {
    Boot({.primaryMissions = 6, .specOpsMissions = 2});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    CloseStartPopups();
    Region& page = *TheMap().GetRegion(City(0));
    const auto shown = [&page](const std::string& path) {
        const Ref<Transform> found = page.GetTransform().Find("Pins/" + path);
        EXPECT_TRUE(found) << path;
        return found && found->GetSceneObject().ActiveSelf();
    };
    const auto lit = [&shown] {
        std::string marks;
        for (const char* mark : {"Mark1/Lit", "Mark2/Lit", "Mark3/Lit", "Mark4/Lit", "Mark5/Lit"})
            marks += shown(std::string("SpecOpsPin/Marks/") + mark) ? '1' : '0';
        return marks;
    };
    const Ref<SceneObject> nextCity = Game().Find("Notes/NextCity");
    ASSERT_TRUE(nextCity);

    LevelList& specOps = City(0).SpecialLevels();
    ASSERT_EQ(specOps.Count(), 5);
    EXPECT_EQ(lit(), "11000");
    EXPECT_FALSE(shown("SpecOpsPin/Done"));
    const Ref<Image> ring = page.GetTransform().Find("Pins/PrimaryPin/Progress")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(ring->FillAmount(), 6.0F / static_cast<float>(City(0).NormalLevels().Count()));
    // The first city is the furthest, and spec ops are left in it.
    EXPECT_TRUE(nextCity->ActiveSelf());

    // The marks count the missions completed, whichever they are.
    specOps[0].SetIsCompleted(false);
    specOps[3].SetIsCompleted(true);
    page.UpdateUI();
    EXPECT_EQ(lit(), "11000");

    for (int index = 0; index < specOps.Count(); ++index) specOps[index].SetIsCompleted(true);
    page.UpdateUI();
    EXPECT_EQ(lit(), "00000");
    EXPECT_TRUE(shown("SpecOpsPin/Done"));
    App::User().Regions().SetSelected(&City(1));
    App::User().Regions().SetSelected(&City(0));
    EXPECT_FALSE(nextCity->ActiveSelf());
}

}  // namespace
}  // namespace karvex::campaign
