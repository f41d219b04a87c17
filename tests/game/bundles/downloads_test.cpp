/*
 * Drives the bundle manager through its life cycle: reading the manifest, queueing, downloading,
 * checking, caching, loading, evicting and deleting, with failures at each stage. Most tests put
 * files on the test's own host, Start the game, call Request to load or Cache to only store, and
 * step frames before looking at states, cached files and the requests the host received. Bodies
 * can be swapped, stalled or sent in pieces, and time is skipped to reach timeouts and retry
 * intervals. Tests of shipped bundles rewrite the manifest while the application is being
 * prepared, since it is read after that. The manifest tests at the end need no application for
 * parsing and dependency order.
 */
#include <algorithm>

#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "bundles_fixture.h"
#include "engine/content/bundle_cache.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "game/app/holdings.h"
#include "game/app/user_identity.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/manager/addresses.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/economy/lootboxes/loot_box_bundles.h"
#include "game/gear/gear_manager.h"
#include "game/level/scene/scenery_data.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"

namespace karvex::bundles {
namespace {

using Downloads = BundlesTest;
using Status = BundlesDownloadState::Status;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Gives the oldest record of that name, so after several attempts it describes the first one. With
// no record it throws, which reports the missing download by name instead of reading past the end.
// The reference points into the manager's own list.
const Bundles::DebugRequest& FirstRecordOf(std::string_view name) {
    const auto& records = App::Bundles().DebugRequests();
    const auto record = std::ranges::find(records, name, &Bundles::DebugRequest::bundleName);
    if (record == records.end()) throw std::out_of_range("no download was recorded for " + std::string(name));
    return *record;
}

TEST_F(Downloads, ARequestedBundleIsAnnouncedReadAndKeptForOfflineUse) {
    host.Add("A");
    Start();
    std::vector<std::string> events;
    Manager().BundleDownloadStarted.Subscribe([&] { events.push_back("started"); });
    Manager().BundleCached.Subscribe([&] { events.push_back("cached"); });
    Manager().BundleDownloaded.Subscribe([&] { events.push_back("downloaded"); });
    Manager().BundleReady.Subscribe([&](const std::string& name) { events.push_back(name); });

    // Nothing is loaded yet, so the call returns no asset, but it also starts the download that
    // the events below follow.
    EXPECT_FALSE(Manager().LoadAsset<TextAsset>("Note"));
    Drain();
    EXPECT_THAT(events, ElementsAre("started", "cached", "downloaded", "A"));
    // The dot after the name stands for the question mark of the query, which would need escaping
    // in a regular expression.
    EXPECT_THAT(host.LastTarget(), testing::MatchesRegex("/bundles/android/1/A.platform=android&build=1&.*userid=.+"));

    Relaunch();
    SetReachability(Reachability::NotReachable);
    Load({"A"});
    EXPECT_EQ(Manager().LoadAsset<TextAsset>("Note")->Text(), "Hello");
    // One request over both runs: the second run had no network and read the file that the first
    // had stored.
    EXPECT_THAT(host.Requests(), SizeIs(1));
}

TEST_F(Downloads, TheQueryFollowsAChangeOfUserId) {
    host.Add("A");
    host.Add("B");
    Start();
    Manager().Request(*Manager().GetBundle("A"));
    Drain();
    EXPECT_THAT(host.LastTarget(), testing::Not(testing::HasSubstr("userid=after-change")));

    // The id changes between two downloads of one run, so a query string worked out once at the
    // start would still carry the old one.
    app::Holdings::Get<app::UserIdentity>().SetUserId("after-change");
    Manager().Request(*Manager().GetBundle("B"));
    Drain();
    EXPECT_THAT(host.LastTarget(),
                testing::MatchesRegex("/bundles/android/1/B.platform=android&build=1&.*userid=after-change"));
}

TEST_F(Downloads, BadBytesNeverEnterTheCacheAndCanBeRetried) {
    const std::string good = host.Add("A");
    std::string flipped = good;
    // Flipping one bit keeps the length right, so only a check of the content can catch it.
    flipped[20] ^= 1;
    // A well-formed bundle of the same name with other content: it opens as a bundle but is not
    // the file that the manifest describes.
    const std::string otherVersion = AssetBundle::Pack("A", MemorySource({{"Note.txt", "Stale"}}));
    Start();
    // Covers a body cut in half, a damaged one, a wrong version and an empty one. Each must fail
    // and leave no file in the cache.
    for (const std::string& bad : {good.substr(0, good.size() / 2), flipped, otherVersion, std::string()}) {
        host.Serve("A", bad);
        Manager().Request(Set({"A"}));
        Drain();
        EXPECT_EQ(Manager().GetDownloadState(Set({"A"})).CurrentStatus, Status::ErrorDownloadFailed);
        EXPECT_THAT(CachedFiles(), IsEmpty());
        // A bundle is not tried again within two seconds of its last attempt; passing them here
        // lets the next body be fetched without that wait.
        Skip(2);
    }
    // The first record belongs to the half file, the first body served.
    EXPECT_EQ(FirstRecordOf("A").error, "The bundle's checksum is wrong");
    host.Serve("A", good);
    Load({"A"});
    EXPECT_EQ(Manager().GetDownloadState(Set({"A"})).CurrentStatus, Status::Cached);
}

TEST_F(Downloads, ABodyLargerThanItsManifestSaysIsStoppedThereAndSaidSoInTheLog) {
    const std::string good = host.Add("A");
    std::vector<std::string> warned;
    // Keeps only warnings about this bundle, so other log lines cannot disturb the exact
    // comparison at the end.
    const LogListener listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning && line.starts_with("The bundle A")) warned.emplace_back(line);
    });
    Start();
    // Eight megabytes where the manifest names a few hundred bytes: the transfer ends long before all of it is read.
    host.Serve("A", good + std::string(std::size_t{8} << 20, 'x'));
    Manager().Request(Set({"A"}));
    Drain();
    EXPECT_EQ(Manager().GetDownloadState(Set({"A"})).CurrentStatus, Status::ErrorDownloadFailed);
    EXPECT_THAT(CachedFiles(), IsEmpty());
    // The limit named in the message is the size of the good file, which is what the manifest
    // holds. The log line is the same text with a suffix.
    const std::string expected =
        "The bundle A brings more than the " + std::to_string(good.size()) + " bytes of its manifest";
    EXPECT_EQ(FirstRecordOf("A").error, expected);
    EXPECT_THAT(warned, ElementsAre(expected + "; its download is stopped"));
}

TEST_F(Downloads, TheRightFileThatIsNoBundleIsInvalid) {
    // The manifest describes this very file, so its size and checksum are right and only opening
    // it as a bundle fails. That gives InvalidBundle and not DownloadFailed.
    host.AddFile("A", "not a bundle");
    Start();
    Manager().Request(Set({"A"}));
    Drain();
    EXPECT_EQ(State("A").LastError(), BundleState::Error::InvalidBundle);
    EXPECT_THAT(CachedFiles(), IsEmpty());
}

TEST_F(Downloads, TheRightFileThatIsNoBundleIsNotCachedByACacheOnlyDownloadEither) {
    host.AddFile("A", "not a bundle");
    Start();
    // Cache does not load the bundle, so the check of its format has to happen before the file is
    // stored; otherwise the error would first show up at a later load.
    Manager().Cache(Set({"A"}));
    Drain();
    EXPECT_EQ(State("A").LastError(), BundleState::Error::InvalidBundle);
    EXPECT_FALSE(Manager().IsCached(Set({"A"})));
    EXPECT_EQ(Manager().GetDownloadState(Set({"A"})).CurrentStatus, Status::ErrorDownloadFailed);
    EXPECT_THAT(CachedFiles(), IsEmpty());
}

TEST_F(Downloads, AHostThatSendsNoLengthIsMeasuredByTheManifestAndNotTimedOutWhileBytesCome) {
    const std::string file = host.Add("A");
    const auto half = static_cast<std::int64_t>(file.size() / 2);
    // Holds the body back completely at first, so that the first fifteen seconds pass without a
    // byte.
    host.Trickle("A", 0);
    Start();
    Manager().Cache(Set({"A"}));
    Skip(15);
    host.Trickle("A", file.size() / 2);
    ASSERT_TRUE(Game().RunUntil([] { return State("A").AvailableSize() > 0; }));
    // With no length from the host, progress has to be the count of bytes received; the tolerance
    // of one byte allows for the rounding of the half.
    EXPECT_NEAR(Manager().GetDownloadState(Set({"A"})).AvailableSize, half, 1);

    // Thirty seconds since the request, fifteen since its last bytes.
    Skip(15);
    // A limit of twenty seconds counted from the request would have ended this download at thirty;
    // counted from the last bytes, only fifteen have passed.
    EXPECT_TRUE(State("A").IsDownloading());
    host.Trickle("A", file.size());
    Drain();
    EXPECT_EQ(State("A").LastError(), BundleState::Error::None);
    EXPECT_TRUE(Manager().IsCached(Set({"A"})));
}

TEST_F(Downloads, HousekeepingLeavesTheFileOfABundleThatIsBeingLoaded) {
    host.Add("A");
    Start();
    Manager().Cache(Set({"A"}));
    Drain();
    ASSERT_THAT(CachedFiles(), SizeIs(1));

    Manager().Request(Set({"A"}));
    // The uncaching has to fall into the time between the start of the load and its end, so the
    // test waits for exactly that state.
    ASSERT_TRUE(Game().RunUntil([] { return State("A").IsLoading(); }));
    Manager().UncacheBundles(Set({"A"}));
    ASSERT_TRUE(Game().RunUntil([] { return Manager().IsReady(Set({"A"})); }));
    // The file survives and the load completes from it. Had the file been deleted, the bundle
    // would have had to be fetched a second time.
    EXPECT_THAT(CachedFiles(), SizeIs(1));
    EXPECT_THAT(host.Requests(), SizeIs(1)) << "it was not fetched again";
}

TEST_F(Downloads, AtMostThreeRunAndAStalledOneCanBeAskedForAgain) {
    const std::vector<std::string> names{"A", "B", "C", "D", "E"};
    for (const std::string& name : names) {
        host.Add(name);
        host.Stall(name);
    }
    Start();
    // Five are asked for and three connections are open, so A, B and C reach the host while D and
    // E wait in the queue.
    Manager().Cache(Set(names));
    Game().Frames(5);
    EXPECT_THAT(host.Requests(), testing::UnorderedElementsAre("A", "B", "C"));

    // D and E are free to finish, but they have no connection until the stalled ones time out and
    // give theirs up.
    host.Stall("D", false);
    host.Stall("E", false);
    // After 19 seconds without a byte the download still runs; one more second brings it to 20 and
    // ends it with a timeout.
    Skip(19);
    EXPECT_TRUE(State("A").IsDownloading());
    Skip(1);
    EXPECT_EQ(State("A").LastError(), BundleState::Error::DownloadFailed);
    EXPECT_EQ(FirstRecordOf("A").error, "Timeout");
    EXPECT_GE(FirstRecordOf("A").timeoutTime, 19);
    Drain();
    EXPECT_TRUE(Manager().IsCached(Set({"D", "E"})));
    // Cache was asked for, not Request, so D is on the device but not in memory.
    EXPECT_FALSE(State("D").IsReady());

    // A timeout is not final: once the host answers, asking for the same bundle again loads it.
    host.Stall("A", false);
    Load({"A"});
}

TEST_F(Downloads, WithoutANetworkItFailsAndIsRetriedAfterTwoSeconds) {
    host.Add("A");
    Start();
    SetReachability(Reachability::NotReachable);
    Manager().Request(Set({"A"}));
    Drain();
    // The lack of a network has a status of its own, apart from a failed transfer, so that the two
    // can be told apart.
    EXPECT_EQ(Manager().GetDownloadState(Set({"A"})).CurrentStatus, Status::ErrorNoInternetConnection);
    EXPECT_EQ(FirstRecordOf("A").error, "NoInternet");

    SetReachability(Reachability::ReachableViaCarrierDataNetwork);
    Manager().Request(Set({"A"}));
    // After 1.9 seconds the retry interval of two seconds is not over, so the new request is
    // queued but nothing reaches the host. Drain then runs past the limit.
    Skip(1.9);
    EXPECT_THAT(host.Requests(), IsEmpty());
    Drain();
    EXPECT_TRUE(State("A").IsReady());
}

// A bundle never tried counts as tried when the game started, so it waits out the same two seconds as a failed one.
TEST_F(Downloads, NoneStartsInTheFirstTwoSecondsOfRealTime) {
    host.Add("A");
    // Start normally waits out the first interval; here that wait is the very thing being tested.
    Start(false);
    ASSERT_LT(Time::RealtimeSinceStartup(), 1.5F);
    Manager().Request(Set({"A"}));
    // Stops just short of the two seconds, where a download that ignored the interval would
    // already have reached the host.
    ASSERT_TRUE(Game().RunUntil([] { return Time::RealtimeSinceStartup() >= 1.95F; }));
    EXPECT_THAT(host.Requests(), IsEmpty());
    EXPECT_FALSE(State("A").HasRequest());
    Drain();
    EXPECT_TRUE(State("A").IsReady());
    EXPECT_THAT(host.Requests(), ElementsAre("A"));
}

TEST_F(Downloads, ADeletedOrDamagedCopyIsDownloadedAgain) {
    host.Add("A");
    Start();
    Load({"A"});
    Manager().UncacheBundles(Set({"A"}));
    // Cache returns false because the deleted copy is no longer there, and the same call starts
    // the new download.
    EXPECT_FALSE(Manager().Cache(Set({"A"})));
    Drain();

    // The file keeps its place and name, so only reading it can reveal the damage; the bundle is
    // then fetched again.
    WriteFileAtomically(CachedFiles().at(0), "damaged");
    Load({"A"});
    // Three requests: the first load, the one after the deletion and the one after the damage.
    EXPECT_THAT(host.Requests(), SizeIs(3));
}

TEST_F(Downloads, ALaunchDropsOlderVersionsAndHalfWrittenFiles) {
    host.Add("A");
    host.Add("B");
    Start();
    Load({"A", "B"});
    // Placed beside B's good file and named after its hash with a .tmp ending, it stands for a
    // write that was interrupted.
    WriteFileAtomically(Game().DataPath() / "bundles/B" / (State("B").Bundle.hashString + ".tmp"), "half");
    // Replacing A changes what the next launch expects, so the copy cached before becomes an older
    // version.
    host.Add("A", {{"Note.txt", "Newer"}});
    Relaunch();
    EXPECT_FALSE(State("A").IsCached());
    EXPECT_TRUE(State("B").IsCached());
    // Of three files one is left: the old A and the half-written file are gone, and B's current
    // version stays.
    EXPECT_THAT(CachedFiles(), SizeIs(1));
}

TEST_F(Downloads, NamesCannotLeaveTheirFolders) {
    host.Add("../A");
    CreateApp({.offline = true, .prepare = [this] { host.PointGameAtIt(); }});
    // One name that climbs out of its folder is enough for the manifest not to be installed.
    EXPECT_FALSE(Manager().ManifestReady());
    EXPECT_FALSE(App::ExtraLoading());
    EXPECT_EQ(Manager().GetDownloadState({}).CurrentStatus, Status::ErrorNoBundles);
    // The cache makes the same check for itself, so a name that comes by another way than the
    // manifest is refused too.
    EXPECT_THROW(BundleCache::Default().Store("../A", {}, "bytes"), IoError);
}

TEST_F(Downloads, TheCacheDropsWhatWasUsedLongestAgoToStayInItsBudget) {
    Start();
    BundleCache cache(Game().DataPath() / "small");
    // A and B take 8 of the 10 bytes. C would make it 12, so one of the two has to go.
    cache.SetMaximumSize(10);
    cache.Store("A", {}, "1234");
    cache.Store("B", {}, "1234");
    // The file's write time tells when it was last used. B was stored after A, so without setting
    // it back an hour A would be the one dropped.
    std::filesystem::last_write_time(Game().DataPath() / "small/B" / Hash128().ToString(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    cache.Store("C", {}, "1234");
    EXPECT_TRUE(cache.IsVersionCached("A", {}));
    EXPECT_FALSE(cache.IsVersionCached("B", {}));
    EXPECT_TRUE(cache.IsVersionCached("C", {}));

    // One larger than the whole budget is refused, and makes no room for itself.
    EXPECT_THROW(cache.Store("D", {}, "12345678901"), IoError);
    EXPECT_FALSE(cache.IsVersionCached("D", {}));
    // A is still there, so the refusal of D's 11 bytes came before anything was deleted to make
    // room.
    EXPECT_TRUE(cache.IsVersionCached("A", {}));
}

// A full device: what cannot be stored is a failed download, never one reported as done.
TEST_F(Downloads, OneThatDoesNotFitTheCacheFails) {
    host.Add("A");
    Start();
    // Eight bytes are less than the bundle needs, so the transfer succeeds and storing it is what
    // fails.
    BundleCache::Default().SetMaximumSize(8);
    Manager().Request(Set({"A"}));
    Drain();
    EXPECT_EQ(Manager().GetDownloadState(Set({"A"})).CurrentStatus, Status::ErrorDownloadFailed);
    EXPECT_EQ(FirstRecordOf("A").error, "A is larger than the bundle cache");
    EXPECT_FALSE(State("A").IsReady());
    EXPECT_THAT(CachedFiles(), IsEmpty());
}

// The loading routine announces the composite once it is ready, also when another way got its member loaded first.
TEST_F(Downloads, ALoadThatFindsItsBundleAlreadyLoadedStillAnnouncesIt) {
    const std::string file = host.Add("A");
    Start();
    Manager().Cache(Set({"A"}));
    Drain();
    // Request returns false because the bundle is cached but not yet loaded; the load it begins is
    // still under way when the next line sets the member ready.
    EXPECT_FALSE(Manager().Request(Set({"A"})));
    State("A").SetReady(AssetBundle::LoadFromMemory(file));
    std::vector<std::string> ready;
    Manager().BundleReady.Subscribe([&](const std::string& name) { ready.push_back(name); });
    // Waits for the composite and not for the member, which is ready already; the composite is
    // listed only when the loading routine gets to it.
    ASSERT_TRUE(Game().RunUntil([] { return !Manager().LoadedBundles().empty(); }));
    EXPECT_THAT(ready, ElementsAre("A"));
}

TEST_F(Downloads, ReadingSynchronouslyAnnouncesNothingThatIsNotReady) {
    host.Add("A");
    Start();
    Manager().Cache(Set({"A"}));
    Drain();
    Manager().BundleReady.Subscribe([] { ADD_FAILURE() << "nothing was loaded"; });
    // The bundle is on the device but was not loaded. The synchronous read returns nothing, and it
    // must not announce the bundle as ready.
    EXPECT_FALSE(Manager().LoadAssetSync<TextAsset>("Note", Manager().GetBundle("A")));
}

TEST_F(Downloads, TheThirtyFirstLoadedBundleEvictsTheLeastRecentlyUsed) {
    // Makes 31 bundles, B0 to B30, one more than the manager keeps loaded.
    for (int index = 0; index <= 30; ++index) host.Add("B" + std::to_string(index));
    Start();
    for (int index = 0; index < 30; ++index) Load({"B" + std::to_string(index)});
    // Using B0 again makes it the newest, so B1 is now the oldest and is the one to go when B30
    // arrives.
    Load({"B0"});
    Load({"B30"});
    EXPECT_EQ(State("B0").ToString(), "B0 is Ready");
    EXPECT_EQ(State("B1").ToString(), "B1 is Cached");
    // Ordered from the least to the most recently used: B2 to B29, then B0, then B30, thirty in
    // all.
    const Bundles::Composites& loaded = Manager().LoadedBundles();
    ASSERT_THAT(loaded, SizeIs(Bundles::MaxLoadedBundles));
    EXPECT_EQ(loaded.front()->GetName(), "B2");
    EXPECT_EQ(loaded.end()[-2]->GetName(), "B0");
    EXPECT_EQ(loaded.back()->GetName(), "B30");
    // Only the first downloads of a run are recorded.
    ASSERT_THAT(Manager().DebugRequests(), SizeIs(Bundles::MaxDebugRequests));
    // The downloads ran one after another from B0 on, so a last record of B7 means that eight were
    // kept and the later ones dropped.
    EXPECT_EQ(Manager().DebugRequests().back().bundleName, "B7");
}

// Every fiftieth unload of a loaded bundle starts the cleanup of what nothing holds and starts the count again; a
// state that holds no bundle counts nothing.
TEST_F(Downloads, UnloadsAreCountedTowardTheAssetCleanupOnlyWhenABundleWasLoaded) {
    const std::string file = host.Add("A");
    Start();
    // The counter is shared by the whole class and not tied to one manager, so what earlier tests
    // left in it has to be cleared.
    Bundles::ResetCounter();
    BundleState& state = State("A");
    // The state holds no bundle yet, so this call must not move the count. If it did, the loop
    // would reset one unload early and the final value would be 2.
    state.Unload();
    for (int unload = 0; unload < Bundles::NumberOfBundlesUnloadedForAssetCleanup; ++unload) {
        state.SetReady(AssetBundle::LoadFromMemory(file));
        state.Unload();
        ASSERT_FALSE(state.IsReady());
    }
    // Set back to 0 at the fiftieth, not before nor after, and the unload of nothing not counted: this is the first.
    EXPECT_EQ(Bundles::IncreaseCounter(), 1);
    EXPECT_TRUE(state.IsCached()) << "an unloaded bundle stays cached";
}

// A composite whose bundle a loaded composite already holds is recorded as the newest without evicting another: it
// brought nothing new into memory.
TEST_F(Downloads, ABundleThatALoadedCompositeHoldsIsRecordedWithoutEvictingAnother) {
    for (int index = 0; index < 29; ++index) host.Add("B" + std::to_string(index));
    host.Add("A");
    host.Add("C");
    Start();
    // Puts A into the gear composite as well as its own, so that loading the gear brings A into
    // memory before A's own composite is asked for.
    Manager().FindState(gear::GearManager::BundleName)->AddBundleState(State("A"));
    for (int index = 0; index < 29; ++index) Load({"B" + std::to_string(index)});
    Manager().RequestGear();
    ASSERT_TRUE(Game().RunUntil([] { return Manager().IsGearReady(); }));
    // The 29 numbered bundles and the gear composite fill the list exactly to its limit of thirty.
    ASSERT_THAT(Manager().LoadedBundles(), SizeIs(Bundles::MaxLoadedBundles));

    // Returns true at once, as the only member is already ready through the gear composite.
    EXPECT_TRUE(Manager().Request(Set({"A"})));
    const Bundles::Composites& loaded = Manager().LoadedBundles();
    ASSERT_THAT(loaded, SizeIs(Bundles::MaxLoadedBundles + 1));
    EXPECT_EQ(loaded.back()->GetName(), "A");
    // The list now has 31 entries, yet B0, the oldest, keeps its bundle.
    EXPECT_EQ(State("B0").ToString(), "B0 is Ready");

    // A composite that brings its own bundle evicts the least recently used again.
    Load({"C"});
    EXPECT_EQ(State("B0").ToString(), "B0 is Cached");
}

TEST_F(Downloads, TheGearCompositeSpreadsOverThreeConnections) {
    for (const char* name : {"gears-shared", "A", "B", "C"}) {
        host.Add(name);
        host.Stall(name);
    }
    Start();
    CompositeBundleState& gear = *Manager().FindState(gear::GearManager::BundleName);
    // The manifest has no gear beyond the shared bundle, so the test adds members by hand to have
    // four files for three connections.
    for (const char* name : {"A", "B", "C"}) gear.AddBundleState(State(name));
    Manager().RequestGear();
    Game().Frames(6);
    // C waits although it belongs to the same composite: the limit of three holds for the files
    // and not for the composites.
    EXPECT_THAT(host.Requests(), testing::UnorderedElementsAre("gears-shared", "A", "B"));

    for (const char* name : {"gears-shared", "A", "B", "C"}) host.Stall(name, false);
    // With the stalls just lifted and no frame stepped, nothing can have been stored yet.
    EXPECT_FALSE(Manager().IsGearCached());
    EXPECT_TRUE(Game().RunUntil([] { return Manager().IsGearReady(); }));
    EXPECT_TRUE(Manager().IsGearCached());
    EXPECT_THAT(host.Requests(), SizeIs(4));
}

TEST_F(Downloads, ADroppedDownloaderStillReportsItsRequestAndItsEnd) {
    host.Add("A");
    host.Add("B");
    Start();
    // The null entry in the middle must be skipped; the reported id is made of A and B alone.
    auto downloader = std::make_shared<CompositeBundleDownloader>(
        Manager(), BundleSet{&State("A").Bundle, nullptr, &State("B").Bundle});
    downloader->Cache();
    downloader->Cache();
    // Gives up the only reference the test has while the download runs, and keeps a weak one to
    // see when the object goes.
    const std::weak_ptr<CompositeBundleDownloader> dropped = std::exchange(downloader, nullptr);
    Drain();
    // Expired after the download has ended: whatever kept the downloader for its report has let go
    // of it.
    EXPECT_TRUE(dropped.expired());
    // Cache was called twice, but the second call falls into the same download and reports no
    // second request.
    EXPECT_THAT(analytics::LoggedEvents("CompositeBundleDownloadRequested"), SizeIs(1));
    EXPECT_EQ(analytics::LoggedEvents("CompositeBundleDownloaded").at(0)["parameters"]["CompositeBundleId"].AsString(),
              "A;B;");
}

// Members that are on the device when the download is asked for are not fetched again, so the end is the arrival of
// the others; the gear composite arrives as its own members.
TEST_F(Downloads, ADownloaderOverContentPartlyOnTheDeviceReportsItsEndAndIsLetGo) {
    for (const char* name : {"A", "B", "gears-shared", "PatternsAndDecalsBundle"}) host.Add(name);
    Start();
    // A is stored beforehand, so the downloader over A and B sees just one arrival and must not
    // wait for A's.
    Manager().Cache(Set({"A"}));
    Drain();
    const BundleDownloaderFactory factory(Manager());
    std::vector<std::shared_ptr<CompositeBundleDownloader>> downloaders{
        std::make_shared<CompositeBundleDownloader>(Manager(), BundleSet{&State("A").Bundle, &State("B").Bundle}),
        factory.CreateGearsDownloader()};
    std::vector<std::weak_ptr<CompositeBundleDownloader>> dropped;
    for (auto& downloader : downloaders) {
        // Each downloader is dropped right after its request, so the reports below can only come
        // from downloads that outlived the test's own reference.
        downloader->Cache();
        dropped.push_back(std::exchange(downloader, nullptr));
    }
    Drain();
    ASSERT_TRUE(Manager().IsCached(Set({"B", std::string(gear::GearManager::BundleName)})));
    EXPECT_TRUE(std::ranges::all_of(dropped, &std::weak_ptr<CompositeBundleDownloader>::expired));
    std::vector<std::string> reported;
    for (const JsonValue& event : analytics::LoggedEvents("CompositeBundleDownloaded")) {
        reported.push_back(event["parameters"]["CompositeBundleId"].AsString());
    }
    // The id names the whole set, including the members that were already there. The order of the
    // two reports depends on which download ends first, so it is not checked.
    EXPECT_THAT(reported, testing::UnorderedElementsAre("A;B;", "GearsBundle;PatternsAndDecalsBundle;"));
}

// The loot boxes renew a container's downloader at every request, while the one it replaces may still be waiting.
TEST_F(Downloads, ADownloadUnderWayIsReportedOnceHoweverOftenItsContainerIsRenewed) {
    host.Add("A");
    host.Add("B");
    // The stall keeps one download running across all three renewals below.
    host.Stall("A");
    Start();
    economy::CompositeBundleContainer container("key");
    container.AddBundle(&State("A").Bundle);
    for (int request = 0; request < 3; ++request) {
        // Init replaces the container's downloader each time; the new one has to see that the
        // request for the same content was already reported.
        container.Init(Manager());
        container.Cache();
        Game().Frames(2);
    }
    host.Stall("A", false);
    Drain();
    EXPECT_TRUE(container.IsCached());
    EXPECT_THAT(analytics::LoggedEvents("CompositeBundleDownloadRequested"), SizeIs(1));
    EXPECT_THAT(analytics::LoggedEvents("CompositeBundleDownloaded"), SizeIs(1));

    // Once that download has ended, a renewal that has more to fetch reports its own request.
    container.AddBundle(&State("B").Bundle);
    container.Init(Manager());
    container.Cache();
    Drain();
    EXPECT_TRUE(container.IsCached());
    EXPECT_THAT(analytics::LoggedEvents("CompositeBundleDownloadRequested"), SizeIs(2));
}

TEST_F(Downloads, TheAvailableSizeCountsCachedBundlesWholeAndRunningOnesByTheirBytesOncePerEntry) {
    const std::string a = host.Add("A");
    const std::string b = host.Add("B", {{"Note.txt", std::string(4000, 'b')}});
    host.Trickle("B", 0);
    Start();
    Manager().Cache(Set({"A"}));
    Drain();
    // A is listed twice on purpose: the size is summed over the entries, so a repeated bundle
    // counts twice.
    CompositeBundleDownloader downloader(Manager(),
                                         BundleSet{&State("A").Bundle, &State("B").Bundle, &State("A").Bundle});
    // B has sent nothing yet, so the sum is just A's full size for each of its two entries.
    EXPECT_EQ(downloader.GetAvailableSize(), 2 * static_cast<std::int64_t>(a.size()));

    downloader.Cache();
    host.Trickle("B", b.size() / 2);
    ASSERT_TRUE(Game().RunUntil([] { return State("B").AvailableSize() > 0; }));
    // B adds the bytes it has received so far, about half of its file, to the two full sizes of A.
    EXPECT_EQ(downloader.GetAvailableSize(), 2 * static_cast<std::int64_t>(a.size()) + State("B").AvailableSize());
    EXPECT_NEAR(static_cast<double>(downloader.GetAvailableSize() - 2 * static_cast<std::int64_t>(a.size())),
                static_cast<double>(b.size()) / 2, 1);
    // Lets B finish so that no transfer is left running when the test ends.
    host.Trickle("B", b.size());
    Drain();
}

TEST_F(Downloads, ATextureDownloaderKeepsItsNameAsOneEntryAndAnUnknownNameMakesAnEmptySet) {
    host.Add("RegionPicturesCity3");
    Start();
    const BundleDownloaderFactory factory(Manager());
    const auto known = factory.CreateTextureDownloader("RegionPicturesCity3");
    EXPECT_EQ(known->BundleNames(), std::vector<std::string>{"RegionPicturesCity3"});
    EXPECT_TRUE(known->IsValid());
    EXPECT_TRUE(known->ContainsBundle("RegionPicturesCity3"));
    // Bundle names are compared with their exact case.
    EXPECT_FALSE(known->ContainsBundle("regionpicturescity3"));
    // A name that the manifest does not have still gives a usable downloader: it has no first
    // bundle and a size of 0, but counts as valid.
    const auto unknown = factory.CreateTextureDownloader("NoSuchBundle");
    EXPECT_EQ(unknown->FirstBundle(), nullptr);
    EXPECT_TRUE(unknown->IsValid());
    EXPECT_EQ(unknown->GetAvailableSize(), 0);
}

TEST_F(Downloads, AWeaponTakesTheLightVariantOffWiFiAndLosesOnlyItsMainBundleWhenUnused) {
    for (const char* name : {"WeaponWren", "WeaponVariantWren.high", "WeaponVariantWren.low"}) host.Add(name);
    Start();
    SetReachability(Reachability::ReachableViaCarrierDataNetwork);
    const auto wren = Resources::Load<weapons::WeaponData>("weapons/Wren");
    wren->Cache();
    Drain();
    // Over a carrier network the main bundle comes with the low variant; the high one is on the
    // host but is not asked for.
    EXPECT_THAT(host.Requests(), testing::UnorderedElementsAre("WeaponWren", "WeaponVariantWren.low"));

    // Selecting three other weapons leaves Wren, which was only cached and not selected or viewed,
    // as the unused one.
    for (const char* name : {"Kestrel", "Harrier", "Osprey"}) Resources::Load<weapons::WeaponData>(name)->WasSelected();
    Manager().DeleteUnusedBundles();
    EXPECT_FALSE(State("WeaponWren").IsCached());
    EXPECT_TRUE(State("WeaponVariantWren.low").IsCached());

    // Unlike Cache, Request counts as viewing the weapon, so the same cleanup now leaves its main
    // bundle alone.
    wren->Request();
    Drain();
    Manager().DeleteUnusedBundles();
    EXPECT_TRUE(wren->IsReady()) << "it was viewed recently";
}

TEST_F(Downloads, APastEventLosesItsScenesButNotTheSceneryThatACityStillUses) {
    const std::vector<std::string> scenery{"SceneryGreywater", "SceneryScenesGreywater",
                                           "SceneryCommonScenesGreywater"};
    for (const std::string& name : scenery) host.Add(name);
    host.Add("SaltMarshScenes");
    Start();
    const auto& events = App::TimeLimitedEventInteractor();
    // The list may hold empty entries; they are compared as an empty name, so the search passes
    // over them instead of reading through null.
    const auto saltMarsh = std::ranges::find(events.AllEvents(), "SaltMarsh",
                                             [](const auto& event) { return event ? event->Name() : ""; });
    ASSERT_NE(saltMarsh, events.AllEvents().end());
    ASSERT_NE(*saltMarsh, events.CurrentEvent()) << "no event is switched on offline";
    // The test needs an event whose scenery is also the first city's; with another scenery the
    // last check would not show the sharing.
    ASSERT_EQ((*saltMarsh)->Scenery()->SceneName(), "Greywater");
    Manager().Cache(Set({"SaltMarshScenes"}));
    Manager().Cache(Set(scenery));
    Drain();
    ASSERT_TRUE(State("SaltMarshScenes").IsCached());

    Manager().DeleteUnusedBundles();
    EXPECT_FALSE(State("SaltMarshScenes").IsCached());
    // The first city, shipped with the game, is always kept, and its scenery with it.
    for (const std::string& name : scenery) EXPECT_TRUE(State(name).IsCached()) << name;
}

TEST(Manifest, CollectsEachDependencyOnceAfterItsOwn) {
    // A needs B and C, and both need D. The walk goes A, B, D and notes a bundle after its own
    // needs: D, then B, then C, whose need for D is already met. A itself is left out as the root.
    Manifest manifest = Manifest::Parse(R"({"Bundles": [
        {"Name": "A", "Dependencies": ["B", "C"]}, {"Name": "B", "Dependencies": ["D"]},
        {"Name": "C", "Dependencies": ["D"]}, {"Name": "D"}]})");
    EXPECT_THAT(manifest.CollectDependencies({manifest.Get("A")}),
                ElementsAre(manifest.Get("D"), manifest.Get("B"), manifest.Get("C")));
    EXPECT_THAT(manifest.CollectDependencies(*manifest.Get("A")),
                ElementsAre(manifest.Get("D"), manifest.Get("B"), manifest.Get("C")));
    EXPECT_THAT(manifest.CollectDependencies(*manifest.Get("D")), IsEmpty());
    // Roots come only as what another root needs.
    EXPECT_THAT(manifest.CollectDependencies({manifest.Get("B"), manifest.Get("C")}), ElementsAre(manifest.Get("D")));
    // A text without a list of bundles is an error and not an empty manifest.
    EXPECT_THROW(Manifest::Parse("{}"), FormatError);

    // A cycle ends where it began, each once.
    Manifest cycle = Manifest::Parse(R"({"Bundles": [
        {"Name": "A", "Dependencies": ["B"]}, {"Name": "B", "Dependencies": ["A"]}, {"Name": "C", "Dependencies": ["C"]}]})");
    // From A the walk reaches B, which needs A again. A is then noted as B's need, before B
    // itself, and the walk does not go round a second time.
    EXPECT_THAT(cycle.CollectDependencies({cycle.Get("A")}), ElementsAre(cycle.Get("A"), cycle.Get("B")));
    EXPECT_THAT(cycle.CollectDependencies({cycle.Get("C")}), ElementsAre(cycle.Get("C")));
}

TEST(Manifest, AnEmptyTextIsNoManifestAndAnUnreadableOneIsAnError) {
    // An empty text yields no manifest, while a text that cannot be parsed throws, so a caller has
    // to handle both.
    EXPECT_FALSE(Bundles::CreateManifest(""));
    std::optional<Manifest> manifest = Bundles::CreateManifest(R"({"Bundles": [{"Name": "A"}, {"Name": "B"}]})");
    ASSERT_TRUE(manifest);
    EXPECT_TRUE(manifest->BundleExists("B"));
    // Get returns a pointer to the record inside the Bundles vector, so it holds only as long as
    // the vector is not changed.
    EXPECT_EQ(manifest->Get("A"), &manifest->Bundles.front()) << "the index is built";
    EXPECT_THROW(Bundles::CreateManifest("{"), FormatError);
}

TEST(Manifest, TwoRecordsOfOneNameBothStayListedAndTheLaterIsFound) {
    Manifest manifest;
    manifest.Add(Manifest::Bundle("A", 1, Hash128(), 10, false, false, false, {}));
    manifest.Add(Manifest::Bundle("A", 2, Hash128(), 20, false, false, false, {}));
    EXPECT_THAT(manifest.Bundles, SizeIs(2));
    // The list keeps both records, but the index by name points to the one added last, with
    // checksum 2.
    EXPECT_EQ(manifest.Get("A")->Crc, 2U);
    EXPECT_TRUE(manifest.BundleExists("A"));
    EXPECT_FALSE(manifest.BundleExists("a")) << "names are matched exactly";
}

TEST_F(Downloads, ACompositeFindsAnAssetInTheLastMemberThatHoldsIt) {
    Start();
    Manifest::Bundle first("First", 0, Hash128(), 1, false, false, false, {"Shared", "OnlyFirst"});
    Manifest::Bundle second("Second", 0, Hash128(), 1, false, false, false, {"Shared"});
    BundleState firstState(first);
    BundleState secondState(second);

    CompositeBundleState both("Both", false, true, Bundles::Logger(), {&firstState, &secondState});
    // Both members list the asset. A search that stopped at the first match would return the other
    // state.
    EXPECT_EQ(both.FindBundleStateByAsset("Shared"), &secondState) << "a later member's asset of the same name wins";
    EXPECT_EQ(both.FindBundleStateByAsset("OnlyFirst"), &firstState);
    EXPECT_EQ(both.FindBundleStateByAsset("Elsewhere"), nullptr);
    EXPECT_THROW(both.AddBundleState(firstState), InvalidOperationError) << "a bundle is a member once";
    EXPECT_THAT(both.BundleStates(), ElementsAre(&firstState, &secondState));

    CompositeBundleState alone("First", false, false, Bundles::Logger());
    // With a single member the asset list is not consulted, so even a name it does not list leads
    // to that member.
    alone.AddBundleState(firstState);
    EXPECT_EQ(alone.FindBundleStateByAsset("Elsewhere"), &firstState) << "an only member holds everything";
}

// The build writes each name once; a manifest that names one twice is refused whole, and the game plays without it.
TEST_F(Downloads, AManifestThatNamesABundleTwiceIsNotInstalled) {
    host.Add("A");
    host.Add("B");
    CreateApp({.offline = true, .prepare = [this] {
                   host.PointGameAtIt();
                   const std::filesystem::path path = IncludedBundlesPath() / Manifest::FileName;
                   Manifest manifest = Manifest::Parse(ReadFile(path));
                   // Adds a copy of the first record, which makes one name appear twice while
                   // everything else stays valid.
                   manifest.Add(manifest.Bundles.front());
                   WriteFileAtomically(path, ToJsonText(manifest));
               }});
    EXPECT_FALSE(Manager().ManifestReady());
    // No loading is left either, so the manifest was refused and is not merely still on its way.
    EXPECT_FALSE(App::ExtraLoading());
    EXPECT_FALSE(Manager().GetBundle("B"));
    EXPECT_EQ(Manager().GetDownloadState({}).CurrentStatus, Status::ErrorNoBundles);
}

// A set asked for while the manifest is still being installed is empty, and is not kept: kept, it would read as
// cached and ready for the rest of the run, and its content would never be fetched. Asked again once the manifest is
// there, it names its bundle.
TEST_F(Downloads, ASetAskedForBeforeTheManifestIsWorkedOutAgainOnceItIsThere) {
    const std::string shipped = host.Add("A");
    host.Add(BundleNames::ScenerySharedScenes);
    CreateApp({.offline = true, .prepare = [&] {
                   host.PointGameAtIt();
                   const std::filesystem::path path = IncludedBundlesPath() / Manifest::FileName;
                   Manifest manifest = Manifest::Parse(ReadFile(path));
                   for (ManifestBundle& record : manifest.Bundles) {
                       if (record.Name != "A") continue;
                       // A shipped bundle to preload holds the manifest back for a frame or more.
                       record.Included = true;
                       record.Preload = true;
                       WriteFileAtomically(IncludedBundlesPath() / "A", shipped);
                   }
                   WriteFileAtomically(path, ToJsonText(manifest));
               }});
    // The rest depends on catching this moment; had the manifest been ready already, the early
    // request below would prove nothing.
    ASSERT_FALSE(Manager().ManifestReady());
    EXPECT_THAT(Manager().GetScenerySharedScenesBundles(), IsEmpty());
    // An empty set has no member that is missing, so a plain check of its members would call it
    // ready; the manager must say no while there is no manifest.
    EXPECT_FALSE(Manager().IsScenerySharedScenesReady());

    ASSERT_TRUE(Game().RunUntil([] { return Manager().ManifestReady(); }));
    const BundleSet& set = Manager().GetScenerySharedScenesBundles();
    ASSERT_THAT(set, SizeIs(1));
    EXPECT_EQ(set.front()->GetName(), BundleNames::ScenerySharedScenes);
    EXPECT_FALSE(Manager().IsScenerySharedScenesReady()) << "nothing was fetched yet";
}

// Shipped bundles marked for preloading are loaded from the shipped folder, a frame each, while the manifest is
// installed, and never fetched; each is announced while the manifest is not yet installed, when its composite exists
// but is not handed out. One that is shipped only is loaded when asked for.
TEST_F(Downloads, ShippedBundlesMarkedForPreloadingAreReadyWithTheManifest) {
    const std::map<std::string, std::string> shipped{{"A", host.Add("A")}, {"B", host.Add("B")}, {"C", host.Add("C")}};
    CreateApp({.offline = true, .prepare = [&] {
                   host.PointGameAtIt();
                   const std::filesystem::path path = IncludedBundlesPath() / Manifest::FileName;
                   Manifest manifest = Manifest::Parse(ReadFile(path));
                   for (ManifestBundle& record : manifest.Bundles) {
                       if (!shipped.contains(record.Name)) continue;
                       record.Included = true;
                       // A and B are preloaded. C is shipped as well but not marked, to show the
                       // difference between the two.
                       record.Preload = record.Name != "C";
                       WriteFileAtomically(IncludedBundlesPath() / record.Name, shipped.at(record.Name));
                   }
                   WriteFileAtomically(path, ToJsonText(manifest));
               }});
    // What each announcement finds of A: whether the manifest is installed, whether A's composite exists (it is made
    // after A is loaded), and whether it is handed out.
    std::vector<std::string> announced;
    Manager().BundleReady.Subscribe([&](const std::string& name) {
        // The record is built by hand because GetBundle gives none out before the manifest is
        // installed, while HasBundle can already be asked about the name A.
        const ManifestBundle a("A", 0, Hash128(), 0, true, true, false, {});
        announced.push_back(fmt::format("{} {} {} {}", name, Manager().ManifestReady(), Manager().HasBundle(&a),
                                        Manager().GetBundle("A") != nullptr));
    });
    ASSERT_TRUE(Game().RunUntil([] { return Manager().ManifestReady(); }));
    // Read in order: B was announced, the manifest was not yet installed, A's composite existed,
    // and A was not handed out.
    EXPECT_THAT(announced, testing::Contains("B false true false"));
    EXPECT_EQ(State("A").ToString(), "A is Ready");
    EXPECT_EQ(State("B").ToString(), "B is Ready");
    EXPECT_EQ(State("C").ToString(), "C is Cached");
    // For a shipped bundle the synchronous read loads the file itself, so C, which was only
    // cached, gives its asset at once.
    EXPECT_EQ(Manager().LoadAssetSync<TextAsset>("Note", Manager().GetBundle("C"))->Text(), "Hello");
    EXPECT_THAT(Manager().LoadedBundles(), IsEmpty()) << "shipped bundles are not listed";
    EXPECT_THAT(host.Requests(), IsEmpty());
}

// A shipped bundle that is not preloaded is loaded from its file, a frame after it is asked for, and announced; one
// whose file is missing is not ready and is fetched instead.
TEST_F(Downloads, AShippedBundleAskedForIsLoadedFromItsFileOrFetchedWhenTheFileIsMissing) {
    const std::map<std::string, std::string> shipped{{"A", host.Add("A")}, {"B", host.Add("B")}};
    CreateApp({.offline = true, .prepare = [&] {
                   host.PointGameAtIt();
                   const std::filesystem::path path = IncludedBundlesPath() / Manifest::FileName;
                   Manifest manifest = Manifest::Parse(ReadFile(path));
                   for (ManifestBundle& record : manifest.Bundles) {
                       record.Included = true;
                       // B is marked as shipped too, but its file is not written, which makes the
                       // manifest promise something that the folder does not hold.
                       if (record.Name == "A") WriteFileAtomically(IncludedBundlesPath() / "A", shipped.at("A"));
                   }
                   WriteFileAtomically(path, ToJsonText(manifest));
               }});
    SetReachability(Reachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(Game().RunUntil([] { return Manager().ManifestReady(); }));
    std::vector<std::string> announced;
    Manager().BundleReady.Subscribe([&](const std::string& name) { announced.push_back(name); });

    // Returns false since the bundle is not ready yet; the call has started the load.
    EXPECT_FALSE(Manager().Request(Set({"A"})));
    EXPECT_FALSE(State("A").IsReady()) << "the file is read in the first step, the bundle handed over a frame later";
    Game().Frames(2);
    EXPECT_TRUE(State("A").IsReady());
    EXPECT_EQ(Manager().LoadAsset<TextAsset>("Note", Manager().GetBundle("A"))->Text(), "Hello");
    EXPECT_THAT(announced, ElementsAre("A"));

    Manager().Request(Set({"B"}));
    Game().Frames(2);
    // The missing file leads to no announcement and no ready state. B moves to the download queue,
    // and in these few frames nothing has reached the host.
    EXPECT_FALSE(State("B").IsReady());
    EXPECT_THAT(announced, ElementsAre("A"));
    EXPECT_THAT(Manager().DownloadQueue(), SizeIs(1));
    EXPECT_THAT(host.Requests(), IsEmpty());
}

// Past thirty ready composites, the one whose member was used longest ago is unloaded, and no more; the cache keeps
// its files. Ready composites are more than the thirty of the loaded list: here the gear composite, which has no gear
// in this manifest and so no member to unload, counts as the thirty-first.
TEST_F(Downloads, TheReadyCompositesAreCutToThirtyByTheLeastRecentlyUsed) {
    std::vector<std::string> names;
    for (int i = 0; i < 31; ++i) names.push_back(fmt::format("B{:02}", i));
    for (const std::string& name : names) host.Add(name);
    Start();
    for (const std::string& name : names) {
        Load({name});
        // A second between the loads gives each bundle its own time of use, so the oldest is never
        // in doubt.
        Skip(1);
    }
    const auto readyCount = [&] {
        return std::ranges::count_if(names, [](const std::string& name) { return State(name).IsReady(); });
    };
    // Loading the thirty-first, B30, has already pushed B00 out through the list of loaded
    // composites, before any cleanup.
    ASSERT_EQ(readyCount(), 30) << "the loaded list keeps thirty";
    ASSERT_FALSE(State("B00").IsReady());
    // Asked for again, the oldest of the thirty becomes the newest.
    Load({"B01"});

    Manager().CleanupBundles();
    // Thirty numbered composites and the gear one make 31, so one is unloaded. B01 was just used
    // again, which leaves B02 as the oldest.
    EXPECT_EQ(readyCount(), 29);
    EXPECT_TRUE(State("B01").IsReady());
    EXPECT_FALSE(State("B02").IsReady());
    EXPECT_TRUE(State("B03").IsReady());
    EXPECT_TRUE(State("B02").IsCached());

    Manager().CleanupBundles();
    // With 29 numbered composites and the gear one the count is exactly thirty, so the second
    // cleanup unloads nothing.
    EXPECT_EQ(readyCount(), 29) << "thirty ready composites are not too many";
}

}  // namespace
}  // namespace karvex::bundles
