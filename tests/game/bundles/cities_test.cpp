/*
 * Checks how cities, sceneries, weapons and the arena map to bundles, and how their downloads are
 * asked for, shown and measured. Tests that look at what the host was asked for register bundles
 * first and then call Start; the others create the application directly and use its own content.
 * Downloads advance as frames are stepped, so a test requests, steps or drains, and then looks at
 * the state. Background downloads need idle time in the menus, which the tests supply by skipping
 * seconds in several passes.
 */
#include "backend/backend.h"
#include "bundles_fixture.h"
#include "engine/content/resources.h"
#include "engine/math/geometry.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/orlenta_platform.h"
#include "framework/platform/platform_sdk.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/feature_bundle_telemetry.h"
#include "game/bundles/required_bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/level/scene/scenery_data.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/profilehub/nest/missions_tab.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/weapons/model/weapon_background_downloader_scheduler.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::bundles {
namespace {

using Cities = BundlesTest;
using testing::ElementsAre;

// Index 0 is the city that is cached from the start, and index 1 is the one whose content has to
// be downloaded.
campaign::RegionData& City(int index) {
    return App::User().Regions()[index];
}

/// Notes when its content is asked for.
class Source : public Tracked, public IBackgroundDownloadScheduler {
public:
    // The subscription keeps a reference to `asked` and the manager is given `this`, so the vector
    // has to be declared before the sources that write to it. Two sources sharing one vector give
    // a single order across both.
    Source(const std::string& name, int priority, std::vector<std::string>& asked)
        : _downloader(App::Bundles(), App::Bundles().GetBundlesByName({name})), _priority(priority) {
        _downloader.OnCompositeBundleCacheRequest.Subscribe([&asked](const std::string& id) { asked.push_back(id); });
        App::Bundles().AddBackgroundDownloadScheduler(this);
    }

    IBundleDownloader& Downloader() override { return _downloader; }
    int Priority() const override { return _priority; }
    // A source is willing at any time, so when nothing is asked for, it is the manager that holds
    // the download back.
    bool ShouldScheduleDownload() const override { return true; }

private:
    CompositeBundleDownloader _downloader;
    int _priority;
};

TEST_F(Cities, OnlyTheSecondIsDownloadedAndNoNameIsMissing) {
    CreateApp({.offline = true});
    // The loop guards the list of required names against the manifest: a name that no composite
    // carries would fail here, with the name in the message.
    for (const std::string& name : RequiredBundleNames()) EXPECT_TRUE(Manager().FindState(name)) << name;
    EXPECT_TRUE(City(0).IsCached());
    EXPECT_FALSE(City(1).IsCached());
    // A city that is not cached still has its locked image, so the menus can show it without a
    // download; the background picture is what stays absent.
    EXPECT_TRUE(Game().RunUntil([] { return City(0).BackgroundPicture() && City(1).ImageLocked(); }));
    EXPECT_FALSE(City(1).BackgroundPicture());
    EXPECT_THAT(Manager().DownloadQueue(), testing::IsEmpty());
}

TEST_F(Cities, TheSecondShowsItsDownloadAndLoadsOfflineAfterARelaunch) {
    CreateApp();
    const auto view = Game().Show("bundles/DownloadStatus")->GetComponent<BundleDownloadStatusView>();
    view->SetSelectedBundle(&City(1));
    view->SetShowDownloadButton(true);
    // Counts finished downloads over both attempts below. The first one fails and must not count,
    // which is why 1 is expected at the end and not 2.
    int done = 0;
    view->OnDownloadDone.Subscribe([&] { ++done; });
    Game().Frames(1);
    Game().ExpectText("Not downloaded yet");

    // Cutting the server off before the tap makes the first attempt fail while the view is
    // watching, so that the error text can be checked.
    Game().Server().SetReachable(false);
    Game().Tap("Download");
    ASSERT_TRUE(Game().RunUntil([&] { return view->ErrorShowing(); }));
    Drain();
    Game().ExpectText("The download failed");

    Game().Server().SetReachable(true);
    // The second attempt is started on the city and not through the button: the view has to follow
    // a download that it did not start itself.
    City(1).Cache();
    ASSERT_TRUE(Game().RunUntil([&] { return view->IsDownloading(); }));
    Game().ExpectText(" / ");
    Drain();
    // The queue is empty before the view has necessarily noticed; a few frames let it update and
    // announce the end.
    Game().Frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(view->IsDownloading());

    SkipTo({.region = 1});
    // The progress made by SkipTo has to be saved before the relaunch, or the new run would not
    // start from it.
    App::ForceSaveGame();
    Game().Server().SetReachable(false);
    Relaunch();
    SetReachability(Reachability::NotReachable);
    EXPECT_TRUE(City(1).IsCached());
    Play(City(1).NormalLevels()[0]);
    // The active scene shows that the mission really opened from the cached content with both the
    // server and the network gone.
    EXPECT_EQ(Scenes::Active().Name(), "PortSorrel");
}

TEST_F(Cities, ASceneryIsCachedOnlyOnceEveryBundleOfItIs) {
    CreateApp();
    const Ref<level::SceneryData> scenery = City(1).NormalLevels()[0].Scenery();
    ASSERT_TRUE(scenery);
    EXPECT_FALSE(scenery->IsCached());
    // Asks for one of the scenery's three bundles. The scene bundles stay out, so the scenery as a
    // whole must still report that it is not cached.
    Manager().Request(Set({"Scenery" + scenery->SceneName()}));
    Drain();
    ASSERT_TRUE(Manager().IsCached(Set({"Scenery" + scenery->SceneName()})));
    EXPECT_FALSE(scenery->IsCached()) << "the scenes of the scenery are not there yet";
    City(1).Cache();
    Drain();
    EXPECT_TRUE(scenery->IsCached());
}

// Each kind of content names its bundles after its scenery's scene and its own name, in a fixed order.
TEST_F(Cities, EachKindOfContentNamesItsBundles) {
    CreateApp({.offline = true});
    const campaign::RegionData& city = City(1);
    const std::string scene = city.SceneName();
    const Ref<level::SceneryData> scenery = city.NormalLevels()[0].Scenery();
    ASSERT_FALSE(scene.empty());
    // The expectations below build the names of the city and of its scenery from one string, which
    // holds only while the two share a scene name.
    ASSERT_EQ(scenery->SceneName(), scene);
    const std::vector<std::string> sceneryNames{"Scenery" + scene, "SceneryScenes" + scene,
                                                "SceneryCommonScenes" + scene};

    std::vector<std::string> repetition;
    // Each repetition mission adds one name made of its own scene and the scenery's, in mission
    // order, between the scenery's three names and the two named after the region.
    for (const auto* mission : city.RepetitionLevels()[0].GetMissionInfos()) {
        repetition.push_back("SharedScene" + mission->SceneName() + "Scenery" + scene);
    }
    ASSERT_FALSE(repetition.empty());
    std::vector<std::string> region = sceneryNames;
    region.insert(region.end(), repetition.begin(), repetition.end());
    region.push_back("RegionPictures" + city.Name());
    region.push_back("RegionScenes" + city.Name());
    EXPECT_EQ(Bundles::GetRegionBundlesNames(city, nullptr), region);
    EXPECT_EQ(Bundles::GetRegionBundlesNames(city, &city.NormalLevels()[0]), region) << "the level changes nothing";

    // Appends the one name that differs between the kinds to the three scenery names, so each
    // expectation below shows just its own part.
    const auto with = [&](std::string last) {
        std::vector<std::string> names = sceneryNames;
        names.push_back(std::move(last));
        return names;
    };
    EXPECT_EQ(Bundles::GetTournamentBundleNames(*scenery), with("Tournament" + scene + "Scenes"));
    EXPECT_EQ(Bundles::GetPvpBundleNames(*scenery), with("PvpScenes"));
    EXPECT_EQ(Bundles::GetTimeLimitedBundleNames(scenery.Get(), "Halloween"), with("HalloweenScenes"));
    // Without a scenery, the event's own scenes are all that remains; the scenery names are left
    // out and not built from an empty scene name.
    EXPECT_THAT(Bundles::GetTimeLimitedBundleNames(nullptr, "Halloween"), ElementsAre("HalloweenScenes"));
    EXPECT_THAT(Bundles::GetSceneryBundlesNames(""), testing::IsEmpty());
    EXPECT_THAT(Bundles::GetScenerySharedScenesBundleNames(), ElementsAre("ScenerySharedScenes"));

    // A stored set is worked out once; the shared scenes' set too.
    EXPECT_EQ(&Manager().GetScenerySharedScenesBundles(), &Manager().GetScenerySharedScenesBundles());
    // Comparing addresses in the check above shows that the set is stored; this one shows that it
    // also holds the right bundle.
    EXPECT_THAT(Manager().GetScenerySharedScenesBundles(), ElementsAre(Manager().GetBundle("ScenerySharedScenes")));
    EXPECT_EQ(Manager().GetRegionBundles(city, &city.NormalLevels()[0]), Manager().GetRegionBundles(city));
}

TEST_F(Cities, OneThatWasNotPlayedForThreeDaysIsDeleted) {
    CreateApp();
    City(1).UserCache();
    Drain();
    Manager().DeleteUnusedBundles();
    // Cleaning up straight after the download must delete nothing, which shows that the later
    // deletion comes from the time that has passed.
    EXPECT_TRUE(City(1).IsCached());

    // Three days are 259200 seconds; the extra 60 put the clock clearly past the limit instead of
    // on it.
    Skip(3 * 24 * 3600 + 60);
    Manager().DeleteUnusedBundles();
    EXPECT_FALSE(City(1).IsCached());
    // Only the hit list's bundle stays, which the game loads at each start.
    EXPECT_THAT(CachedFiles(), testing::Each(testing::HasSubstr("/hit-list-remote/")));
}

TEST_F(Cities, BackgroundDownloadsGoByPriorityAndStayOutOfMissions) {
    Boot(Veteran);
    Play(City(0).NormalLevels()[0]);
    std::vector<std::string> asked;
    // The source of lower priority is registered first, so an order by registration would give the
    // opposite result to the one expected.
    const Source low("RegionPicturesCity2", 200, asked);
    const Source high("RegionScenesCity2", 300, asked);
    Skip(6);
    Game().Frames(2);
    EXPECT_TRUE(Manager().IsDownloadIdle());
    // Both sources are willing and the manager is idle, yet nothing is asked for while a mission
    // is being played.
    EXPECT_THAT(asked, testing::IsEmpty());

    GotoMenus(menus::MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([&] { return !asked.empty(); }));
    // An id is made of the bundle names with a semicolon after each, so a set of one name still
    // ends with one.
    EXPECT_THAT(asked, ElementsAre("RegionScenesCity2;", "RegionPicturesCity2;"));
}

// A city's card in the profile shows its picture's download inside itself and clear of the marks at its end, while it
// runs and once it has failed.
TEST_F(Cities, ACardShowsItsPicturesDownloadWithinItself) {
    host.Add("RegionPicturesCity2");
    // Stalling the transfer keeps the card in its downloading state for as long as the layout is
    // being checked.
    host.Stall("RegionPicturesCity2");
    Start();
    const Ref<SceneObject> card = Game().Show("profilehub/nest/RegionCard");
    City(1).Unlock();
    card->GetComponent<profilehub::RegionView>()->SetRegion(&City(1));
    const auto rectOf = [&card](const char* path) {
        return card->GetTransform().Find(path)->GetComponent<RectTransform>()->ScreenRect();
    };
    const auto expectWithin = [&] {
        const Rect plate = rectOf("Card/Download/Plate");
        const Rect frame = rectOf("Card");
        EXPECT_GE(plate.Left(), frame.Left());
        EXPECT_GE(plate.Bottom(), frame.Bottom());
        EXPECT_LE(plate.Top(), frame.Top());
        // The right edge is compared with the left edge of the progress mark and not with the
        // card's edge, since the plate must not cover the mark.
        EXPECT_LE(plate.Right(), rectOf("Card/InProgress").Left());
    };
    Game().Seconds(3);
    Game().ExpectText("Downloading");
    Game().ExpectText(" / ");
    expectWithin();

    // The bad body is put in place before the stall is lifted. The other way round, the good file
    // could arrive and the error line would not appear.
    host.Serve("RegionPicturesCity2", "junk");
    host.Stall("RegionPicturesCity2", false);
    Drain();
    Game().Frames(2);
    Game().ExpectText("The download failed");
    // A failure changes the error line alone: the title keeps what the download had written there.
    EXPECT_EQ(card->GetTransform().Find("Card/Download/Plate/Title")->GetComponent<Label>()->Text(), "Downloading");
    expectWithin();
}

// While the player idles in the menus, the arena's content comes once his campaign is near PvP, and not before.
TEST_F(Cities, TheArenaIsFetchedInTheBackgroundOnceTheCampaignNearsPvp) {
    host.Add("PvpScenes");
    Start();
    SkipTo({.primaryMissions = 3});
    // Six passes of six seconds give the background download 36 seconds of idle time, so an empty
    // request list is not just a matter of looking too early.
    for (int pass = 0; pass < 6; ++pass) Skip(6);
    EXPECT_THAT(host.Requests(), testing::IsEmpty());

    SkipTo({.primaryMissions = 5});
    // Stops at the first request, so that no further long skip falls into the running download.
    for (int pass = 0; pass < 6 && host.Requests().empty(); ++pass) Skip(6);
    EXPECT_THAT(host.Requests(), ElementsAre("PvpScenes"));
    Drain();
    EXPECT_TRUE(App::PvpManager().Downloader().IsCached());
    // A background download only puts the content on the device; it does not load it into memory.
    EXPECT_FALSE(State("PvpScenes").IsReady());
}

// The player's weapons that matter come while he idles in the menus, the selected one first and each once.
TEST_F(Cities, TheSelectedWeaponIsFetchedInTheBackgroundBeforeTheOneSelectedBefore) {
    for (const char* weapon : {"Wren", "Kestrel"}) {
        for (const std::string& name : {std::string("Weapon") + weapon, std::string("WeaponVariant") + weapon + ".high",
                                        std::string("WeaponVariant") + weapon + ".low"})
            host.Add(name);
    }
    Start();
    SkipTo({.primaryMissions = 3});
    const auto weapon = [](const char* name) {
        const Ref<weapons::WeaponData> found = Resources::Load<weapons::WeaponData>(std::string("weapons/") + name);
        found->SetAmount(1);
        return found;
    };
    const Ref<weapons::WeaponData> wren = weapon("Wren");
    const Ref<weapons::WeaponData> kestrel = weapon("Kestrel");
    // If either weapon mattered for another reason, its fetch could start before the selection and
    // the order below would prove nothing.
    for (const Ref<weapons::WeaponData>& important :
         weapons::WeaponBackgroundDownloaderScheduler::GetImportantWeapons()) {
        ASSERT_TRUE(important != wren && important != kestrel) << "only the selection makes them matter here";
    }
    for (int pass = 0; pass < 3; ++pass) Skip(6);
    EXPECT_THAT(host.Requests(), testing::IsEmpty());

    // Each is registered in the frame in which it is selected; the one selected before drops back, and the queue,
    // held still here, shows the order in which they were asked for.
    const std::vector<std::string> names = {"WeaponKestrel", "WeaponVariantKestrel.high", "WeaponWren",
                                            "WeaponVariantWren.high"};
    for (const std::string& name : names) host.Stall(name);
    // The sequence reads each weapon as the walk reaches it: one taken before the selection names the weapon selected.
    const auto important = weapons::WeaponBackgroundDownloaderScheduler::GetImportantWeapons();
    App::User().SetSelectedWeapon(wren);
    EXPECT_EQ(*important.begin(), wren);
    Game().Frames(1);
    App::User().SetSelectedWeapon(kestrel);
    Game().Frames(1);
    // Waits for four queued composites, two for each weapon, with a bound of six passes so that a
    // missing one fails the comparison below instead of hanging the test.
    for (int pass = 0; pass < 6 && Manager().DownloadQueue().size() < 4; ++pass) Skip(6);
    std::vector<std::string> queued;
    for (const CompositeBundleState* composite : Manager().DownloadQueue()) queued.push_back(composite->GetName());
    EXPECT_EQ(queued, names);
    for (const std::string& name : names) host.Stall(name, false);
    Drain();
    // The low variants were on the host as well; that they are not in this list shows that the
    // high ones are chosen on a local network.
    EXPECT_THAT(host.Requests(), testing::UnorderedElementsAreArray(names));
    EXPECT_TRUE(wren->IsCached() && kestrel->IsCached());

    // Selected again once cached, neither is fetched a second time.
    App::User().SetSelectedWeapon(wren);
    for (int pass = 0; pass < 3; ++pass) Skip(6);
    // Four requests in total, as before: a weapon that is cached is skipped even when it becomes
    // the selected one again.
    EXPECT_EQ(host.Requests().size(), 4u);
}

TEST_F(Cities, TelemetryMeasuresTimeAndSizeOnlyAfterAStart) {
    CreateApp({.offline = true});
    const auto metrics = std::make_shared<RecordedMetrics>();
    platform::Metrics::Install(metrics);
    FeatureBundleTelemetry telemetry("Region-City");
    // Finishing without a start must leave no line, so the first measurement in the list is the
    // one that follows StartMeasure.
    telemetry.FinishMeasureWithSuccess(1);
    telemetry.StartMeasure();
    // The 75 frames make 1250 ms, a sixtieth of a second each. The size is given in bytes and
    // recorded in units of 1024: 1536000 / 1024 = 1500.
    Game().Frames(75);
    telemetry.FinishMeasureWithSuccess(1'536'000);
    // No frame passes between the two ends, so both report 1250 ms. The failure adds no size line,
    // and without a reason it is recorded as unknown.
    telemetry.FinishMeasurementWithFail();
    EXPECT_THAT(metrics->lines, ElementsAre("karvex.client.feature_bundle_loading_time regioncity", "1250 ms true ",
                                            "1500 kb", "1250 ms false unknown"));
}

// A measurer made before the application has named the player leaves the platform unbuilt, so that its account is
// never made under another id; its measurements go nowhere until the platform installs its telemetry.
TEST_F(Cities, TelemetryMadeBeforeTheApplicationBuildsNoPlatform) {
    FeatureBundleTelemetry early("pvp");
    early.StartMeasure();
    early.FinishMeasurementWithFail("timeout");
    // Checked before the application exists: neither constructing the measurer nor finishing a
    // measurement may build the platform.
    EXPECT_FALSE(platform::PlatformSDK::IsBuilt());

    CreateApp({.offline = true});
    EXPECT_TRUE(platform::PlatformSDK::IsBuilt());
    // The cast to a reference throws if another platform was built, so a wrong type fails the test
    // as well as a wrong account id.
    EXPECT_EQ(dynamic_cast<platform::OrlentaPlatform&>(platform::PlatformSDK::Instance()).Player().AccountId(),
              App::UserIdWithDashes());
}

}  // namespace
}  // namespace karvex::bundles
