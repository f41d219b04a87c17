/*
 * Plays bundle downloads through the running game and checks what download views, thumbnails, a
 * weapon viewer and a second bundle loader make of them. The tests share one fixture under two
 * names: its host serves the bundles, Start brings up the game against it, and Game moves time on
 * by frames, by seconds or until a condition holds. Bundles are added before the game starts,
 * while the body served for one may be swapped later to turn a failure into a success. Answers
 * arrive through callbacks that write to a test's locals, so a test lets time pass before it reads
 * them.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "base/strings.h"
#include "bundles_fixture.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/assets/local_asset_bundle.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/ui/views/widget_download_status.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/dummy_bundle_downloader.h"
#include "game/bundles/manager/addresses.h"
#include "game/bundles/manifest.h"
#include "game/bundles/remote/asset_bundle_asset_helper.h"
#include "game/bundles/remote/remote_view.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/rifle_view.h"

namespace karvex::bundles {
namespace {

using DownloadViews = BundlesTest;
using SecondLoader = BundlesTest;
using testing::ElementsAre;
using testing::SizeIs;

/// Notes where its object stands when it is created.
class PoseWitness : public Component {
public:
    // Taken once, on creation, so moving the object afterwards does not change it. That tells an
    // object created in place from one created elsewhere and then moved.
    Vector3 createdAt;

private:
    void OnCreate() override { createdAt = GetTransform().Position(); }
};
// The Mark template further down names this component as a JSON key, by the name given here.
KARVEX_COMPONENT(PoseWitness);

// The callback writes through the reference when the load ends, so the handle must outlive the
// load. Until then its AssetObject stays empty, which is what callers poll.
void LoadNote(AssetHandler& handle, const std::string& bundleName = "A") {
    AssetBundleSystem::LoadAssetAsync({"Note", CreateAsset<AssetBundleConfig>(bundleName)}, ObjectType::Of<TextAsset>(),
                                      [&handle](const AssetHandler& loaded) { handle = loaded; });
}

TEST_F(DownloadViews, AFailureAndALaterSuccessAreEachReportedOnce) {
    // Add hands back the proper body. It is kept here because Serve replaces it with junk, and the
    // second half of the test needs it again.
    const std::string good = host.Add("A");
    host.Serve("A", "junk");
    Start();
    const auto view = Game().Show("bundles/DownloadUtilView")->GetComponent<BundleDownloadUtilView>();
    const auto downloader = App::BundleDownloaderFactory().CreateTextureDownloader("A");
    std::vector<std::string> calls;
    BundleDownloadUtilViewController controller;
    controller.Init(view, downloader, [&] { calls.push_back("ready"); }, [&] { calls.push_back("failed"); });
    // The failure has to arrive before the good body is served, or there would be nothing to
    // recover from.
    Game().Seconds(1);
    Game().ExpectText("Not available");
    // The failure takes the fill and the byte count away and leaves the bar's frame with the sign to tap.
    const Transform& widget = view->GetTransform();
    EXPECT_FALSE(widget.FindDescendant("Fill")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(widget.FindDescendant("Bytes")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(widget.FindDescendant("Bar")->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(widget.FindDescendant("Failed")->GetSceneObject().ActiveInHierarchy());
    Game().Screenshot("download_util_failed.png");

    host.Serve("A", good);
    // The same downloader is asked again and the controller is not initialised a second time, so
    // the one pair of callbacks has to report both outcomes.
    downloader->Request();
    Game().Seconds(3);
    EXPECT_THAT(calls, ElementsAre("failed", "ready"));
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
}

TEST_F(DownloadViews, BothCallbacksMayBeLeftOut) {
    host.Add("A");
    Start();
    const auto view = Game().Show("bundles/DownloadUtilView")->GetComponent<BundleDownloadUtilView>();
    const auto downloader = App::BundleDownloaderFactory().CreateTextureDownloader("A");
    BundleDownloadUtilViewController controller;
    // With neither callback given, the controller still has to hide the view at the end without
    // calling an empty function.
    controller.Init(view, downloader);
    Game().Seconds(2);
    EXPECT_TRUE(downloader->IsReady());
    EXPECT_FALSE(view->GetSceneObject().ActiveSelf());
}

// A download is measured from its start to its end. Content already in the cache starts no measurement, so its ready
// call finds none to finish, which leaves one breadcrumb in the run's crash record.
TEST_F(DownloadViews, OnlyADownloadIsMeasuredAndContentFromTheCacheLeavesABreadcrumb) {
    host.Add("A");
    Start();
    sdk::Get<sdk::Monitoring>().Start(false);
    const auto metrics = std::make_shared<RecordedMetrics>();
    // The recorder is installed before the first controller exists, so that the measurement of the
    // first download ends up in its lines.
    platform::Metrics::Install(metrics);
    const auto view = Game().Show("bundles/DownloadUtilView")->GetComponent<BundleDownloadUtilView>();
    int ready = 0;
    // The first pass downloads A and thereby fills the cache, so the second pass finds it there.
    // Both report ready, but one measurement is made: ready ends at 2 and measured at 1.
    for (const bool cached : {false, true}) {
        const auto downloader = App::BundleDownloaderFactory().CreateTextureDownloader("A");
        ASSERT_EQ(downloader->IsCached(), cached);
        BundleDownloadUtilViewController controller;
        controller.Init(view, downloader, [&] { ++ready; });
        Game().Seconds(2);
    }
    EXPECT_EQ(ready, 2);
    const auto measured = std::ranges::count_if(
        metrics->lines, [](const std::string& line) { return line.find(" ms ") != std::string::npos; });
    EXPECT_EQ(measured, 1) << testing::PrintToString(metrics->lines);

    // The path is asked for while the game still runs, and the report is read after Finish has
    // ended the run.
    const std::filesystem::path folder = Game().DataPath();
    Game().Finish();
    std::vector<std::string> breadcrumbs;
    for (const std::string& line : Split(ReadFile(folder / "reports/monitoring.jsonl"), '\n')) {
        // A line that does not parse becomes an empty value, which fails the test on its kind
        // below and is passed over.
        const JsonValue record = JsonValue::TryParse(line).value_or(JsonValue());
        const std::string text = record["text"].AsString();
        if (record["kind"].AsString() == "breadcrumb" && text.starts_with("[FeatureBundleTelemetry]"))
            breadcrumbs.push_back(text);
    }
    EXPECT_THAT(breadcrumbs,
                ElementsAre("[FeatureBundleTelemetry][] Failed to finish measurement because it is not measuring"));
}

TEST_F(DownloadViews, AWeaponsPicturesAppearOnceTheirBundlesAreThere) {
    host.Add("WeaponTexturesPerspWren");
    host.Add("WeaponTexturesFlatWren");
    Start();
    const auto wren = Resources::Load<weapons::WeaponData>("weapons/Wren");
    // Reads the texture anew at each call, so the same check serves before and after the bundles
    // arrive.
    const auto shown = [](const Ref<SceneObject>& view) {
        return view->GetTransform().Find("Picture")->GetComponent<Image>()->GetTexture();
    };
    const Ref<SceneObject> picture = Game().Show("bundles/WeaponPicture");
    const Ref<SceneObject> item = Game().Show("bundles/ItemPicture");
    const Ref<SceneObject> thumbnail = Game().Show("bundles/Thumbnail");
    picture->GetComponent<DownloadableTexture>()->SetWeaponData(wren);
    item->GetComponent<BundleTextureSetter>()->Setup(wren);
    WeaponThumbnailFromBundleViewController controller(core::TagLogger(),
                                                       thumbnail->GetComponent<ThumbnailFromBundleView>(), "Wren");
    controller.Present();
    // No frame has run since the three were set up, so their pictures must still be empty. Without
    // this check, a texture that was there from the outset would pass the comparisons below.
    for (const auto& view : {picture, item, thumbnail}) EXPECT_FALSE(shown(view));

    Game().Seconds(0.5);
    // Stops here when the thumbnail is missing, as two empty references would compare equal and
    // let the next two checks pass with nothing shown.
    ASSERT_TRUE(wren->Thumbnail());
    EXPECT_EQ(shown(picture), wren->Thumbnail());
    EXPECT_EQ(shown(item), wren->Thumbnail());
    EXPECT_EQ(shown(thumbnail), wren->StandardizedThumbnail());
}

TEST_F(DownloadViews, ABoostsPictureWaitsForAViewGivenLaterAndADismissedControllerLeavesItsViewEmpty) {
    host.Add(std::string(BundleNames::PatternsAndDecals));
    Start();
    const Ref<gear::PatternData> pattern = App::GearManager().AllPatterns().front();
    // The pattern's texture lies in the skins' bundle, which this host does not serve: the picture shows, untextured.
    const auto shown = [](const Ref<ThumbnailFromBundleView>& view) {
        return view->GetTransform().Find("Picture")->GetSceneObject().ActiveSelf();
    };
    const auto later = Game().Show("bundles/Thumbnail")->GetComponent<ThumbnailFromBundleView>();
    const auto dismissed = Game().Show("bundles/Thumbnail")->GetComponent<ThumbnailFromBundleView>();
    // This controller is presented with no view at first, which it must bear. The view comes
    // afterwards, and the second Present puts it to use.
    TemporaryBoostThumbnailFromBundleViewController waiting(core::TagLogger(), pattern);
    waiting.Present();
    waiting.SetBundleView(later);
    waiting.Present();
    // This one has its view from the start but is dismissed before a frame has run. The bundle
    // arrives later, and its picture must not turn up in that view.
    TemporaryBoostThumbnailFromBundleViewController gone(core::TagLogger(), dismissed, pattern);
    gone.Present();
    gone.Dismiss();

    EXPECT_FALSE(shown(later));
    Game().Seconds(0.5);
    EXPECT_TRUE(shown(later));
    EXPECT_FALSE(shown(dismissed));
}

// A picture in a widget-toolkit view, such as a pattern's in the collect-rewards popup, shows how much of its bundle
// has come as a bar and a percentage, and hides that once the bundle is there.
TEST_F(DownloadViews, APatternsPictureInAWidgetViewShowsTheDownloadsPercentageUntilItIsReady) {
    const std::string name(BundleNames::PatternsAndDecals);
    const std::string file = host.Add(name);
    // The host lets through half of the file and holds back the rest, so the download stands still
    // at a known place while the percentage is read.
    host.Trickle(name, file.size() / 2);
    Start();
    const Ref<SceneObject> thumbnail = Game().Show("bundles/WidgetThumbnail");
    const auto view = thumbnail->GetComponent<ThumbnailFromBundleView>();
    // The cast gives null when the view's download display is of another type, which the next line
    // turns into a failure before anything is read through it.
    const auto* status = dynamic_cast<ui::WidgetDownloadStatus*>(view->GetBundleDownloadView().Get());
    ASSERT_TRUE(status);
    const auto& percentage = *thumbnail->GetTransform().Find("Download/Progress/Percentage")->GetComponent<Label>();
    WidgetTemporaryBoostThumbnailFromBundleViewController controller(
        core::TagLogger(), view, App::GearManager().AllPatterns().front()->UniqueId());
    controller.Present();
    // Once the half that the host lets through has come, and a frame more for the view to show it.
    const auto half = static_cast<std::int64_t>(file.size() / 2);
    // One byte less than the half is accepted, so a count that falls short by a single byte does
    // not keep the test waiting.
    ASSERT_TRUE(
        Game().RunUntil([&name, half] { return Manager().GetDownloadState(Set({name})).AvailableSize >= half - 1; }));
    Game().Seconds(0.1);
    // What has come of the bundle, to two decimals, with at least two digits before the point.
    const BundlesDownloadState state = Manager().GetDownloadState(Set({name}));
    // The width of 5 counts the point and both decimals: 512 of 1024 bytes gives 50.00%, and 51.2
    // of 1024 would give 05.00%. The state is read again after the wait, so the expected text is
    // worked out from the current sizes.
    EXPECT_EQ(percentage.Text(), fmt::format("{:05.2f}%", 100.0 * static_cast<double>(state.AvailableSize) /
                                                              static_cast<double>(state.TotalSize)));
    EXPECT_TRUE(status->GetSceneObject().ActiveSelf());

    // Raising the limit to the whole file lets the rest through, after which the display has to
    // switch itself off.
    host.Trickle(name, file.size());
    ASSERT_TRUE(Game().RunUntil([status] { return !status->GetSceneObject().ActiveSelf(); }));

    // The collect-rewards popup shows its gear and its patterns and decals so.
    const Ref<SceneObject> popup = Game().Show("economy/CollectRewardsPopup");
    const auto thumbnails = popup->GetComponentsInChildren<ThumbnailFromBundleView>(true);
    ASSERT_THAT(thumbnails, SizeIs(2));
    for (const Ref<ThumbnailFromBundleView>& shown : thumbnails) {
        EXPECT_TRUE(dynamic_cast<ui::WidgetDownloadStatus*>(shown->GetBundleDownloadView().Get()))
            << shown->GetSceneObject().Name();
    }
}

TEST_F(DownloadViews, AViewerToldToShowNothingForgetsTheWeaponWhoseContentItAwaited) {
    for (const char* name : {"WeaponWren", "WeaponVariantWren.high", "WeaponVariantWren.low"}) host.Add(name);
    Start();
    const auto wren = Resources::Load<weapons::WeaponData>("weapons/Wren");
    // The weapon must still lack its content, otherwise ShowWeapon would have nothing to wait for
    // and the pending weapon below would prove nothing.
    ASSERT_FALSE(wren->IsReady());
    weapons::RifleView& viewer = weapons::RifleView::OfScene();
    viewer.GetSceneObject().SetActive(true);
    viewer.ShowWeapon(wren);
    EXPECT_EQ(viewer.PendingWeapon(), wren);
    viewer.ShowWeapon(nullptr);
    EXPECT_FALSE(viewer.PendingWeapon());
    // Time for the awaited content to come in after all. The viewer must stay empty even then,
    // since showing nothing has replaced the earlier wish.
    Drain();
    Game().Frames(2);
    EXPECT_FALSE(viewer.StoreWeapon());
}

TEST_F(DownloadViews, ADummyDownloadTakesItsTimeAndIsRemembered) {
    Start();
    // The third argument is the length of the pretended download in seconds, so after 0.5 of 1
    // second the progress is about 0.5.
    DummyBundleDownloader dummy("skins", true, 1, false);
    dummy.Request();
    Game().Seconds(0.5);
    EXPECT_NEAR(dummy.DownloadState().Progress(), 0.5, 0.03);
    // Together with the half second above this makes 1.1 seconds, just past the end of the
    // download.
    Game().Seconds(0.6);
    // A new object under the same name is ready without a request, so the outcome is kept outside
    // the single downloader.
    DummyBundleDownloader remembered("skins", true, 1, false);
    EXPECT_TRUE(remembered.IsReady());
    // Ready is also cached once it is asked to cache, with no second download.
    remembered.Cache();
    EXPECT_TRUE(remembered.IsCached());
    // A second download would stand at about half by now. An available size of 0 shows that none
    // was begun.
    Game().Seconds(0.5);
    EXPECT_EQ(remembered.DownloadState().AvailableSize, 0);

    // One that is told it has come to its end stops there: to its failure, when it is to fail.
    DummyBundleDownloader failing("", false, 10, true);
    failing.Request();
    Game().Frames(2);
    failing.SetDownloadState({BundlesDownloadState::Status::Cached, 0, 0});
    Game().Frames(2);
    EXPECT_EQ(failing.DownloadState().CurrentStatus, BundlesDownloadState::Status::ErrorDownloadFailed);
    // The state passed in had a total of 0, so the 30000 read back is the dummy's own figure and
    // not the one it was told.
    EXPECT_EQ(failing.DownloadState().TotalSize, 30000);
    EXPECT_FALSE(failing.IsReady());
}

TEST_F(SecondLoader, SharesOneDownloadAndUnloadsTenSecondsAfterTheLastRelease) {
    host.Add("A");
    Start();
    AssetHandler first;
    AssetHandler second;
    LoadNote(first);
    // Asked for before a frame has run, while the first load is still under way. The second must
    // join it, which the single request at the host confirms.
    LoadNote(second);
    ASSERT_TRUE(Game().RunUntil([&] { return first.AssetObject && second.AssetObject; }));
    EXPECT_THAT(host.Requests(), SizeIs(1));

    // The wait of 11 seconds is longer than the delay before unloading. The bundle has to live
    // through it, because the second handle still holds it.
    AssetBundleSystem::Release(first);
    Game().Seconds(11);
    AssetBundleSystem::Release(second);
    // The delay is closed in from both sides: after 9 seconds the asset can still be read, and
    // after 9 + 2 = 11 it is gone.
    Game().Seconds(9);
    EXPECT_EQ(second.Asset<TextAsset>()->Text(), "Hello");
    Game().Seconds(2);
    // Releasing does not clear the caller's handle. Its reference goes empty when the bundle is
    // unloaded.
    EXPECT_FALSE(second.AssetObject);
    EXPECT_FALSE(second.Handler->LoadedBundle());
    EXPECT_FALSE(second.Handler->PreventUnload());

    // Unloaded, the bundle is fetched again for the next load, from the cache.
    AssetHandler third;
    LoadNote(third);
    ASSERT_TRUE(Game().RunUntil([&] { return static_cast<bool>(third.AssetObject); }));
    EXPECT_EQ(third.Asset<TextAsset>()->Text(), "Hello");
}

TEST_F(SecondLoader, TheCacheQueryAnswersFromItsIndexAndTheEnginesCache) {
    host.Add("A");
    host.Add("B");
    Start();
    // The bundle manager brings A into the cache that both loaders share.
    Load({"A"});
    // The optional keeps a name without an answer apart from one answered with false.
    std::map<std::string, std::optional<bool>> answers;
    for (const std::string name : {"A", "B", "Missing"}) {
        // The name is captured by value, since the loop's variable is gone by the time a later
        // answer arrives. The map is captured by reference and outlives the wait below.
        AssetBundleSystem::IsCachedOrLoaded(CreateAsset<AssetBundleConfig>(name),
                                            [&answers, name](bool cached) { answers[name] = cached; });
    }
    // A name that is not in the manifest must be answered too, or the count would never reach 3.
    ASSERT_TRUE(Game().RunUntil([&] { return answers.size() == 3; }));
    EXPECT_TRUE(AssetBundleSystem::IsInitialized());
    EXPECT_TRUE(AssetBundleSystem::BundleNames().contains("A"));
    EXPECT_FALSE(AssetBundleSystem::BundleNames().contains("Missing"));
    // Cached before this loader has any handler of its own for it; one not yet fetched, or not in the manifest, is not.
    EXPECT_TRUE(AssetBundleSystem::AssetBundleHandlers().empty());
    EXPECT_EQ(answers["A"], true);
    EXPECT_EQ(answers["B"], false);
    EXPECT_EQ(answers["Missing"], false);
}

/// Rewrites the shipped manifest before the game starts, which both loaders then read.
void RewriteShippedManifest(const std::function<std::string(const std::string&)>& change) {
    // The change receives the whole text and returns the whole new text. The file is read to its
    // end before the writing starts, because the new content is worked out first as an argument.
    const std::filesystem::path path = ShippedFolder() / "Bundles" / std::string(Manifest::FileName);
    WriteFileAtomically(path, change(ReadFile(path)), {.durable = false});
}

/// The loader's own lines, each after its level.
struct LoaderLines {
    // Declared before the listener, which writes into it: members are built in this order and
    // destroyed in reverse, so the list is there for as long as the listener is. The listener
    // holds a pointer to this object, so a copied or moved one would still write to the first.
    std::vector<std::string> lines;
    LogListener listener{[this](LogLevel level, std::string_view line) {
        if (!line.starts_with("[AssetBundleSystem:")) return;
        // A level other than Info and Warning counts as Error.
        const char* name = level == LogLevel::Info ? "Info" : level == LogLevel::Warning ? "Warning" : "Error";
        lines.push_back(fmt::format("{} {}", name, line));
    }};

    // Compares whole lines, level included, so a line with anything added at its end is not
    // counted.
    long Count(std::string_view line) const { return std::ranges::count(lines, line); }
};

TEST_F(SecondLoader, OfTwoRecordsOfOneNameTheFirstIsKeptAndTheOtherNamed) {
    host.Add("A");
    std::uint32_t firstCrc = 0;
    const LoaderLines log;
    CreateApp({.offline = true, .prepare = [&] {
                   host.PointGameAtIt();
                   RewriteShippedManifest([&](const std::string& text) {
                       JsonValue document = JsonValue::Parse(text);
                       JsonValue bundles;
                       // The records are gathered into a new list, to which the twin can be added
                       // last. The order matters, because the first of the two is the one expected
                       // to win.
                       for (const JsonValue& bundle : document["Bundles"].Items()) bundles.Append(bundle);
                       firstCrc = static_cast<std::uint32_t>(bundles.At(0)["Crc"].AsInt64());
                       // Writing the record out and parsing it again gives a twin that shares
                       // nothing with the first, so setting its Crc leaves the first alone.
                       JsonValue twin = JsonValue::Parse(bundles.At(0).Dump());
                       // The sum is made in 64 bits, so the twin's number is different even for a
                       // Crc of 4294967295, which would wrap to 0 in 32 bits.
                       twin.Set("Crc", JsonValue(static_cast<std::int64_t>(firstCrc) + 1));
                       bundles.Append(twin);
                       document.Set("Bundles", bundles);
                       return document.Dump();
                   });
               }});
    std::optional<bool> initialized;
    AssetBundleSystem::Initialize([&](bool answer) { initialized = answer; });
    ASSERT_TRUE(Game().RunUntil([&] { return initialized.has_value(); }));
    EXPECT_TRUE(*initialized);
    // The two records differ in nothing but their Crc, so this value tells which of them was kept.
    EXPECT_EQ(AssetBundleSystem::BundleNames().at("A").Crc, firstCrc);
    EXPECT_EQ(log.Count("Warning [AssetBundleSystem:LoadManifest()] BundleNames already contains key A"), 1);
}

TEST_F(SecondLoader, AFailedInitializationIsRunWholeAgainAndTwoCallersThenShareOne) {
    host.Add("A");
    std::string shipped;
    const LoaderLines log;
    CreateApp({.offline = true, .prepare = [&] {
                   host.PointGameAtIt();
                   RewriteShippedManifest([&](const std::string& text) {
                       // The text is kept before it is emptied, so the same manifest can be put
                       // back for the second attempt.
                       shipped = text;
                       // Empty, so that it is refused before it is parsed.
                       return std::string();
                   });
               }});
    std::optional<bool> cached;
    const auto config = CreateAsset<AssetBundleConfig>("A");
    AssetBundleSystem::IsCachedOrLoaded(config, [&](bool answer) { cached = answer; });
    ASSERT_TRUE(Game().RunUntil([&] { return cached.has_value(); }));
    // The failed start is answered with false. A caller is not left waiting for a callback that
    // never comes.
    EXPECT_FALSE(*cached);
    EXPECT_FALSE(AssetBundleSystem::IsInitialized());
    EXPECT_TRUE(std::ranges::any_of(log.lines, [](const std::string& line) {
        return line == "Error [AssetBundleSystem:LoadManifest()] Failed to load manifest, ";
    }));

    RewriteShippedManifest([&](const std::string&) { return shipped; });
    // Marks where the second attempt begins, so the counts below leave out the lines of the failed
    // one.
    const std::size_t before = log.lines.size();
    std::vector<bool> answers;
    AssetBundleSystem::Initialize([&](bool answer) { answers.push_back(answer); });
    // This callback ignores its own answer, which would speak of the cache, and notes whether the
    // loader is initialised by then. Both entries are therefore true when the shared attempt
    // succeeds.
    AssetBundleSystem::IsCachedOrLoaded(config, [&](bool) { answers.push_back(AssetBundleSystem::IsInitialized()); });
    ASSERT_TRUE(Game().RunUntil([&] { return answers.size() == 2; }));
    EXPECT_THAT(answers, ElementsAre(true, true));
    EXPECT_TRUE(AssetBundleSystem::BundleNames().contains("A"));
    // One initialization, the configuration's load included, for both; the second caller waits for it.
    const std::vector<std::string> after(log.lines.begin() + static_cast<std::ptrdiff_t>(before), log.lines.end());
    EXPECT_EQ(std::ranges::count(after, "Info [AssetBundleSystem:Initialize()] Initializing ..."), 1);
    // The waiting line may be logged more than once while the second caller waits, so at least one
    // is asked for, unlike the single start above.
    EXPECT_GE(std::ranges::count(after,
                                 "Info [AssetBundleSystem:Initialize()] AssetBundleSystem still Initializing, "
                                 "waiting for it !"),
              1);
}

TEST_F(SecondLoader, ABodyLargerThanItsManifestSaysIsStoppedThere) {
    const std::string good = host.Add("A");
    std::vector<std::string> warned;
    const LogListener listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning && line.starts_with("The bundle A")) warned.emplace_back(line);
    });
    Start();
    // The manifest keeps the size of the good body, while the host now sends 8 << 20 = 8388608
    // bytes more.
    host.Serve("A", good + std::string(std::size_t{8} << 20, 'x'));
    // The load is expected to fail and leave the asset empty, so the asset cannot signal the end
    // and a flag has to.
    bool isAnswered = false;
    AssetHandler handle;
    AssetBundleSystem::LoadAssetAsync({"Note", CreateAsset<AssetBundleConfig>("A")}, ObjectType::Of<TextAsset>(),
                                      [&](const AssetHandler& loaded) {
                                          handle = loaded;
                                          isAnswered = true;
                                      });
    ASSERT_TRUE(Game().RunUntil([&] { return isAnswered; }));
    EXPECT_FALSE(handle.AssetObject);
    EXPECT_THAT(warned, ElementsAre("The bundle A brings more than the " + std::to_string(good.size()) +
                                    " bytes of its manifest; its download is stopped"));
}

TEST_F(SecondLoader, AHelperReleasedTwiceGivesItsHandleBackOnce) {
    host.Add("A");
    Start();
    AssetBundleAssetHelper helper;
    helper.HitListAssetBundleConfig = CreateAsset<AssetBundleConfig>("A");
    helper.AssetName = "Note";
    Ref<TextAsset> note;
    // A coroutine's parameters live in its own frame, while captures would live in the lambda
    // object. So the lambda captures nothing, and the helper and the note, passed by reference,
    // must outlive the routine.
    const auto load = [](AssetBundleAssetHelper& helper, Ref<TextAsset>& note) -> Routine {
        note = co_await helper.Load<TextAsset>();
    };
    core::RoutineHelper::Shared().StartRoutine(load(helper, note));
    ASSERT_TRUE(Game().RunUntil([&] { return static_cast<bool>(note); }));

    helper.Release();
    helper.Release();
    // The note is a reference that does not keep the asset loaded, so it goes empty once the delay
    // after the release has run out.
    Game().Seconds(11);
    EXPECT_FALSE(note) << "the bundle is unloaded once nothing uses it";
}

TEST_F(SecondLoader, AHelperWhoseBundleLacksTheAssetGivesItsHandleBackAndIsWarnedOfIt) {
    host.Add("A");
    Start();
    std::vector<std::string> warned;
    // Keeps warnings from any source, so an unexpected one from elsewhere would also fail the
    // exact match at the end.
    const LogListener listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warned.emplace_back(line);
    });
    AssetBundleAssetHelper helper;
    helper.HitListAssetBundleConfig = CreateAsset<AssetBundleConfig>("A");
    helper.AssetName = "NoSuchNote";
    bool isLoaded = false;
    const auto load = [](AssetBundleAssetHelper& helper, bool& isLoaded) -> Routine {
        co_await helper.Load<TextAsset>();
        isLoaded = true;
    };
    core::RoutineHelper::Shared().StartRoutine(load(helper, isLoaded));
    ASSERT_TRUE(Game().RunUntil([&] { return isLoaded; }));
    // Tells the two kinds of failure apart: the handler is there because the bundle was found,
    // while the asset stays empty because the bundle has none of that name.
    ASSERT_TRUE(helper.AssetHandler.Handler) << "the bundle was found";
    EXPECT_FALSE(helper.AssetHandler.AssetObject);

    // The first release gives the handle back and warns of the empty asset. The second has nothing
    // left to give, so one warning is expected and not two.
    helper.Release();
    helper.Release();
    EXPECT_THAT(warned, ElementsAre("[AssetBundleSystem:ReleaseAsset()] Cant release, because asset is null"));
}

// An instance made at a place is created there, and one made under a parent keeps the template's own placement; each
// gives its template back when it is destroyed.
TEST_F(SecondLoader, AnInstanceIsCreatedWhereItIsPlacedAndDestroyingItReleasesItsTemplate) {
    host.Add("Marks", {{"Mark.json", R"({"position": [0, 1, 0], "PoseWitness": {}})"}});
    Start();
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    const AssetLoad load{"Mark", CreateAsset<AssetBundleConfig>("Marks")};
    Ref<SceneObject> placed;
    Ref<SceneObject> underParent;
    AssetBundleSystem::Instantiate(load, {1, 2, 3}, Quaternion::Identity, &parent.GetTransform(),
                                   [&](Ref<SceneObject> instance) { placed = instance; });
    AssetBundleSystem::Instantiate(load, &parent.GetTransform(),
                                   [&](Ref<SceneObject> instance) { underParent = instance; });
    ASSERT_TRUE(Game().RunUntil([&] { return placed && underParent; }));

    // The place is given in world space: the parent stands at 10 on the first axis, yet the
    // instance is created at 1, 2, 3.
    EXPECT_EQ(placed->GetComponent<PoseWitness>()->createdAt, Vector3(1, 2, 3));
    EXPECT_EQ(&placed->GetTransform().Parent()->GetSceneObject(), &parent);
    // Here the template's own 0, 1, 0 is taken relative to the parent at 10, 0, 0, which makes 10,
    // 1, 0.
    EXPECT_EQ(underParent->GetComponent<PoseWitness>()->createdAt, Vector3(10, 1, 0));
    // The template is reached through the component that releases it, and this has to happen
    // before the instance carrying that component is destroyed.
    const Ref<Object> original = placed->GetComponent<AssetBundleAssetAutoRelease>()->AssetHandler.AssetObject;
    ASSERT_TRUE(original);

    Destroy(placed);
    Game().Seconds(11);
    EXPECT_TRUE(original) << "still used by the other instance";
    Destroy(underParent);
    Game().Seconds(11);
    EXPECT_FALSE(original) << "the bundle is unloaded once both instances are gone";
}

TEST_F(SecondLoader, BorrowsTheManagersBundleAndNeverUnloadsIt) {
    host.Add("A");
    Start();
    Manager().Request(Set({"A"}));
    // One frame lets the manager begin its own download, so the load that follows meets a bundle
    // already under way.
    Game().Frames(1);
    AssetHandler handle;
    LoadNote(handle);
    ASSERT_TRUE(Game().RunUntil([&] { return static_cast<bool>(handle.AssetObject); }));
    AssetBundleSystem::Release(handle);
    Game().Seconds(11);
    EXPECT_EQ(handle.AssetObject, Manager().LoadAsset<TextAsset>("Note"));
    EXPECT_THAT(host.Requests(), SizeIs(1));
    EXPECT_TRUE(handle.Handler->PreventUnload());
    EXPECT_EQ(handle.Handler->LoadedBundle(), Manager()["A"].BundleStates().front()->LoadedBundle());
    // Nothing counts on the asset any more and the delay is over, yet it is still loaded. The
    // bundle is the manager's, and this loader's PreventUnload keeps it from being unloaded.
    EXPECT_EQ(handle.Handler->AssetReferenceCount().at(handle.AssetObject), 0);
}

TEST_F(SecondLoader, ARemoteViewGoesOfflineAndTriesAgainWhenShownAgain) {
    const std::string good = host.Add("Pass", {{"Page.json", R"({"Label": {"text": "Season one"}})"}});
    host.Serve("Pass", "junk");
    Start();
    // PassView builds on the shipped remote view and fills in which bundle and which asset its
    // helper is to load.
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::map<std::string, std::string>{
        {"PassView.json", R"({"base": "bundles/RemoteView", "RemoteView": {"AssetBundleAssetHelper": {
            "HitListAssetBundleConfig": {"Name": "Pass"}, "AssetName": "Page"}}})"}}));
    const auto view = Game().Show("PassView")->GetComponent<RemoteView>();
    Game().ExpectText("No connection");

    host.Serve("Pass", good);
    int loads = 0;
    view->SetOnLoad([&](SceneObject&) { ++loads; });
    // The first round loads the page that failed before, and the second shows the page it already
    // has. Both display the text, but the load callback runs once.
    for (int time = 0; time < 2; ++time) {
        view->Dismiss();
        view->Show();
        Game().Seconds(0.5);
        Game().ExpectText("Season one");
    }
    EXPECT_EQ(loads, 1);
}

TEST_F(SecondLoader, LocalSourcesAnswerFromTheShippedResourcesAndFromTheirOwnList) {
    Start();
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::map<std::string, std::string>{
        {"views/Leagues/Note.json", R"({"type": "LocalAssetBundle"})"},
        {"one/Same.json", R"({"type": "LocalAssetBundle", "assetBasePath": "one"})"},
        {"two/Same.json", R"({"type": "LocalAssetBundle", "assetBasePath": "two"})"},
        {"local/Views.json", R"({"type": "LocalAssetBundle", "assetBasePath": "views"})"},
        {"local/Preloaded.json", R"({"type": "PreloadedLocalAssetBundle", "objects": ["@one/Same", "@two/Same"]})"},
        {"local/Empty.json", R"({"type": "PreloadedLocalAssetBundle"})"}}));

    const Ref<core::LocalAssetBundle> views = Resources::Load<core::LocalAssetBundle>("local/Views");
    ASSERT_TRUE(views);
    // The base path is put in front of the name: views and Leagues/Note give views/Leagues/Note.
    EXPECT_EQ(views->LoadAsset("Leagues/Note"), Resources::Load<Object>("views/Leagues/Note"));
    EXPECT_TRUE(views->Contains("Leagues/Note"));
    EXPECT_FALSE(views->Contains("Leagues/Missing"));
    // The name has to be the path below the base, so the last part alone does not find the asset.
    EXPECT_FALSE(views->Contains("Note"));

    // Of two objects of one name, the later one answers.
    const Ref<core::PreloadedLocalAssetBundle> preloaded =
        Resources::Load<core::PreloadedLocalAssetBundle>("local/Preloaded");
    ASSERT_TRUE(preloaded);
    EXPECT_EQ(preloaded->LoadAsset("Same"), Resources::Load<Object>("two/Same"));
    EXPECT_TRUE(preloaded->Contains("Same"));
    EXPECT_FALSE(preloaded->Contains("Other"));
    // A bundle without a list of objects loads all the same and holds nothing.
    EXPECT_FALSE(Resources::Load<core::PreloadedLocalAssetBundle>("local/Empty")->Contains("Same"));
}

}  // namespace
}  // namespace karvex::bundles
