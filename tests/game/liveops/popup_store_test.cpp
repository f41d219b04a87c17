/*
 * Checks the popup store, the making of popups from records, and the tool's facade, without a
 * service or real downloads. In the store's tests the test plays the worker: the ids the store
 * asks for land in a list, and the test raises the worker's success or failure signal by hand,
 * then looks at the store's answers and at the files under its root. The facade's tests replace
 * the store with a fake one and read the list requests it receives, together with the events sent
 * to the configured receiver. What the store and the tool announce arrives on later frames, so the
 * tests run a few before they look.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/files.h"
#include "engine/device/data_folder.h"
#include "engine/scene/scene_object.h"
#include "game/liveops/native_view_controller.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_api.h"
#include "game/liveops/popup_controller.h"
#include "game/liveops/popup_scheduler.h"
#include "game/liveops/popup_store.h"
#include "game/liveops/popup_tool.h"
#include "popup_fakes.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::liveops {
namespace {

namespace fs = std::filesystem;

/// A worker that only remembers what it was asked to fetch.
class ListedWorker final : public IDownloadPopupsWorker {
public:
    // The list belongs to the fixture and is held by reference, so it has to outlive the worker,
    // which the store owns.
    explicit ListedWorker(std::vector<std::string>& queued) : _queued(queued) {}
    // The worker raises neither of its signals itself. The tests do it through these accessors, in
    // place of a finished or failed download.
    AtomicSignal<const OnResourceDownloadedEventArgs&>& OnResourceDownloaded() override {
        return _onResourceDownloaded;
    }
    AtomicSignal<const OnResourceErrorDownloadEventArgs&>& OnResourceErrorDownload() override {
        return _onResourceErrorDownload;
    }
    void EnqueuePopupToProcess(const std::string& popupId) override { _queued.push_back(popupId); }
    void Dispose() override {}

private:
    AtomicSignal<const OnResourceDownloadedEventArgs&> _onResourceDownloaded;
    AtomicSignal<const OnResourceErrorDownloadEventArgs&> _onResourceErrorDownload;
    std::vector<std::string>& _queued;
};

// A service that does not answer: neither callback is called, so a request made through it stays
// without a result.
class NoService final : public IApiClient {
public:
    void GetPopupsById(const std::vector<std::string>&, const std::string&, Success, Failure) override {}
    void Resume() override {}
};

// A real store over the two fakes above, in an offline app. Its root is named here but not
// created, so a test starts without a folder on disk.
class PopupStore : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        root = Game().DataPath() / "store";
        auto worker = std::make_unique<ListedWorker>(queued);
        // Taken before the move, because the store owns the worker afterwards. The pointer must
        // not be used once the store is gone.
        workerEvents = worker.get();
        store = std::make_unique<ResourceManager>(logger, nullptr, root, std::make_shared<NoService>(), nullptr,
                                                  std::move(worker), false);
        store->OnResourceDownloaded().Subscribe(
            &owner, [this](const OnResourceDownloadedEventArgs& args) { heard.push_back(args.Id); });
    }
    // heard and owner are declared after the store and would be destroyed before it, so the store,
    // whose signal writes to heard, goes first here.
    void TearDown() override { store.reset(); }

    /// The worker's success for a popup with a placeholder of two pictures, one an offer position.
    std::shared_ptr<IPopupData> Downloaded(const std::string& id) {
        PopupJsonData record;
        record.id = id;
        record.category = PopupCategories::PersonalOffer;
        // The two placeholders are filled from different places: the panel from the table sent
        // with the signal, the price from the values handed to TransformPopup.
        record.html = "<img src=\"{{panel}}\">\r\n<p>{{offer-price-1}}</p>";
        // An empty background picture is enough. With none at all, CreatePopupDataObject makes no
        // popup.
        record.image = ImageData{};
        auto popup = PopupExtensions::CreatePopupDataObject(record);
        Transformation table;
        table["{{panel}}"] = {"first.png", "second.png"};
        // The store has taken the popup in by the time this call returns, so a test can ask for it
        // with no frame in between.
        workerEvents->OnResourceDownloaded()({id, popup, table, 0});
        return popup;
    }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    fs::path root;
    std::vector<std::string> queued;
    IDownloadPopupsWorker* workerEvents = nullptr;
    std::unique_ptr<ResourceManager> store;
    std::vector<std::string> heard;
    Tracked owner;
};

// The cases share one store, so each builds on the requests before it. Ids are remembered per
// source: p2 is not sent again for unknown, but it is sent once more for rules. Blank and repeated
// ids within a request are skipped.
TEST_F(PopupStore, AnIdIsRequestedOncePerSourceAndAnEmptyRequestOnlyLogged) {
    const struct {
        PopupListUpdate request;
        std::vector<std::string> sent;
    } cases[] = {
        {{"unknown", {"p1", "", "p1", "p2"}}, {"p1", "p2"}},
        {{"unknown", {"p2", "p3"}}, {"p3"}},
        {{"rules", {"p1", "p2"}}, {"p1", "p2"}},
        {{"", {"p4"}}, {}},
        {{"unknown", {}}, {}},
    };
    for (const auto& test : cases) {
        queued.clear();
        store->UpdatePopupsToDownload(test.request);
        EXPECT_EQ(queued, test.sent) << test.request.Source();
    }
    // The two empty requests are the one without a source and the one without ids. Both send
    // nothing and log the same line, so p4 is not fetched although the id itself is usable.
    int empty = 0;
    for (const std::string& line : logger->Lines())
        empty += line == "[PopupTool] ResourceManager:UpdatePopupList - No popup id were received by PopupTool-SDK";
    EXPECT_EQ(empty, 2);

    // A failed download leaves the requests as they were: the same source does not ask for it again, another does.
    workerEvents->OnResourceErrorDownload()({"p3", "status 500", 0});
    queued.clear();
    store->UpdatePopupsToDownload({"unknown", {"p2", "p3"}});
    EXPECT_TRUE(queued.empty());
    store->UpdatePopupsToDownload({"offers", {"p3"}});
    EXPECT_EQ(queued, std::vector<std::string>{"p3"});
    Game().Frames(2);
    const auto failed = analytics::LoggedEvents("popuptool:download-requested-failed");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]["parameters"]["reason"].AsString(), "status 500");
}

TEST_F(PopupStore, AReadyPopupIsToldAFrameLaterAndItsPageRewrittenForAnOfferPosition) {
    const auto popup = Downloaded("deal");
    EXPECT_TRUE(store->IsResourcesAvailable("deal"));
    EXPECT_TRUE(heard.empty()) << "the others hear of it one dispatch later";
    Game().Frames(2);
    EXPECT_EQ(heard, std::vector<std::string>{"deal"});

    const fs::path page = root / "deal" / "index.html";
    EXPECT_EQ(store->GetPopupHtmlPath("deal"), page);
    EXPECT_EQ(store->GetPopupMetadataPath("deal"), root / "deal" / "deal.metadata");
    // The store's full path comes back unchanged, while a relative path is placed under the data
    // folder and given the file scheme.
    EXPECT_EQ(PersistentDataURLForPath(page), page.string()) << "the controllers hand the view the path as it is";
    EXPECT_EQ(PersistentDataURLForPath("_popupTool/deal/index.html"),
              "file://" + (DataFolder::Path() / "_popupTool" / "deal" / "index.html").string());
    // An id becomes a folder name under the root, so an empty id, one with a separator and a bare
    // parent reference get no path. Otherwise "../save" would name a folder outside the store.
    for (const char* id : {"", "../save", "a/b", ".."}) {
        EXPECT_FALSE(store->GetPopupFolderPath(id)) << id;
        EXPECT_FALSE(store->GetPopupHtmlPath(id)) << id;
    }
    EXPECT_FALSE(store->IsResourcesAvailable(""));
    EXPECT_FALSE(store->GetPopupDataById("gone"));
    EXPECT_TRUE(logger->Has("[PopupTool] ResourceManager:GetPopupDataById - popup Id: gone not found on popup data"));

    // The fake worker writes no files, so the popup's folder is made by hand before a page is
    // written into it.
    fs::create_directories(page.parent_path());
    const struct {
        int order;
        const char* picture;
    } cases[] = {{0, "first.png"}, {1, "second.png"}, {5, "first.png"}};
    // The order picks from the table's pictures: 0 gives the first and 1 the second, while 5 lies
    // past the end of the two and falls back to the first. The second round still finds a
    // placeholder to fill, although the page on disk has lost it, so the page is built from the
    // popup's html and not from the previous result.
    for (const auto& test : cases) {
        ASSERT_TRUE(store->TransformPopup(*popup, {{"{{offer-price-1}}", "$0.99"}}, test.order));
        // The carriage return and line feed in the html come out as one space, and the page ends
        // with a line feed.
        EXPECT_EQ(ReadFile(page), std::string("<img src=\"") + test.picture + "\"> <p>$0.99</p>\n") << test.order;
    }

    // A popup that never came has no table: its page is left as it is.
    PopupJsonData other;
    other.id = "other";
    other.image = ImageData{};
    const auto stranger = PopupExtensions::CreatePopupDataObject(other);
    EXPECT_FALSE(store->TransformPopup(*stranger, {}, 0));
    EXPECT_FALSE(FileExists(root / "other" / "index.html"));
}

// A root that does not exist counts as 0 and is not an error. After the writes the sum is 100 +
// 200 + 50 = 350 bytes, all of it in folders below the root.
TEST_F(PopupStore, TheCacheSizeCountsEveryFileUnderTheRoot) {
    EXPECT_EQ(store->CalculateCacheSize(), 0) << "no root yet";
    WriteFileAtomically(root / "a" / "index.html", std::string(100, 'x'));
    WriteFileAtomically(root / "b" / "one.png", std::string(200, 'x'));
    WriteFileAtomically(root / "b" / "two.png", std::string(50, 'x'));
    EXPECT_EQ(store->CalculateCacheSize(), 350);
}

// The category decides whether a record becomes an announcement, an offer or nothing. Names must
// match exactly, letter case included, and an empty category counts as an announcement. A category
// that is not known gives a null popup and an event that names it.
TEST_F(PopupStore, ARecordBecomesThePopupOfItsCategory) {
    PageView view;
    PopupJsonData record;
    record.id = "spring";
    record.configVersionZeroId = "v7";
    record.image = ImageData{"resources/back.png", "http://127.0.0.1/back.png", ""};
    record.images = std::vector<ImageData>{{"resources/a.png", "http://127.0.0.1/a.png", "a"},
                                           {"b.png", "http://127.0.0.1/b.png", "b"}};
    const struct {
        std::string category;
        bool made;
        bool announcement;
    } cases[] = {
        {"CATEGORY_ANNOUNCEMENTS", true, true},   {"", true, true},
        {"category_announcements", false, false}, {"CATEGORY_PERSONAL_OFFER", true, false},
        {"CATEGORY_DECOY_OFFER", true, false},    {"CATEGORY_ROLLING_OFFER", false, false},
    };
    for (const auto& test : cases) {
        record.category = test.category;
        const auto popup = PopupExtensions::CreatePopupDataObject(record);
        ASSERT_EQ(popup != nullptr, test.made) << test.category;
        if (!popup) continue;
        EXPECT_EQ(popup->IsAnnouncement(), test.announcement) << test.category;
        EXPECT_EQ(popup->ConfigId(), "v7");
        ASSERT_TRUE(popup->Images());
        ASSERT_EQ(popup->Images()->size(), 2u);
        // The picture's name keeps its folder, just as the record gives it.
        EXPECT_EQ(popup->Images()->at(0)->ImageName(), "resources/a.png");
        EXPECT_EQ(popup->Images()->at(0)->ImageKey(), "a");
        EXPECT_EQ(popup->Images()->at(1)->ImageUrl(), "http://127.0.0.1/b.png");
    }
    record.category = "";
    // The popup reports the category it was resolved to, not the empty text of the record.
    EXPECT_EQ(PopupExtensions::CreatePopupDataObject(record)->Category(), "CATEGORY_ANNOUNCEMENTS");
    record.images.reset();
    EXPECT_FALSE(PopupExtensions::CreatePopupDataObject(record)->Images()) << "absent stays absent";
    // The missing background is a refusal of another kind: no popup is made, yet the events read
    // below still name just the two unknown categories.
    record.image.reset();
    EXPECT_FALSE(PopupExtensions::CreatePopupDataObject(record)) << "no background picture";

    Game().Frames(2);
    std::vector<std::string> unknown;
    for (const JsonValue& line : analytics::LoggedEvents("popuptool:unknown-popup-type-failed"))
        unknown.push_back(line["parameters"]["popup_category"].AsString());
    EXPECT_EQ(unknown, (std::vector<std::string>{"category_announcements", "CATEGORY_ROLLING_OFFER"}));

    // The popup keeps one controller until it is reset.
    record.image = ImageData{};
    const auto popup = PopupExtensions::CreatePopupDataObject(record);
    // Keeping this pointer holds the old controller alive past the reset, so the new one cannot be
    // given the same address and the last comparison means something.
    const auto first = popup->CreateController(view, *store, true, nullptr);
    EXPECT_EQ(popup->CreateController(view, *store, true, nullptr), first);
    popup->ResetController();
    EXPECT_NE(popup->CreateController(view, *store, true, nullptr), first);
}

/// The facade over a view and a store of the test's own.
class PopupToolFacade : public GameTest {
protected:
    // Keeps an event as its name, a space and its renderer. An event without a renderer ends in
    // the space, so a test that needs the bare name can cut at the first space.
    class Heard final : public IAnalyticsController {
    public:
        void SendEvent(const std::string& eventName, const analytics::TextParameters& parameters) override {
            events.push_back(eventName + " " + (parameters.contains("renderer") ? parameters.at("renderer") : ""));
        }
        std::vector<std::string> events;
    };

    void SetUp() override { CreateApp({.offline = true}); }

    PTConfig Config() {
        // a and b are the list that the tool requests when it is built. The language is a function
        // and not a value, so a test can switch it under a running tool. The lambdas point into
        // the fixture, which outlives the tools made inside the tests.
        PTConfig config(
            5, "player", {}, nullptr, nullptr, nullptr, nullptr, [this] { return language; }, {"a", "b"}, "", nullptr,
            -1, -1);
        config.SetWebViewController(view);
        config.resourcesManager = store;
        config.analyticsController = heard;
        config.resourcesFolder = Game().DataPath() / "facade";
        config.onReady = [this] { ++ready; };
        return config;
    }

    std::string language = "en";
    int ready = 0;
    // The view, the store and the receiver are shared with the configuration, so a test can look
    // at them while the tool uses them.
    std::shared_ptr<PageView> view = std::make_shared<PageView>();
    std::shared_ptr<ReadyPopups> store = std::make_shared<ReadyPopups>();
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(PopupToolFacade, AMissingConfigurationIsToldBeforeTheToolFails) {
    EXPECT_THROW(PopupTool(static_cast<const PTConfig*>(nullptr)), MissingReferenceError);
    Game().Frames(2);
    // Without a configuration there is no receiver either, so the event is looked for in the
    // common analytics log and not in heard.
    const auto events = analytics::LoggedEvents("popuptool:not-initialized");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["parameters"]["reason"].AsString(), "null-config");
}

// Unlike a missing configuration, this failure does not throw. It leaves a tool with no scheduler
// and no success signal, whose questions are answered with false. ShowPopup still reports the
// requested impression, which is why a second event follows the one about the folder.
TEST_F(PopupToolFacade, WithoutAStoreFolderTheToolStaysUnbuiltAndEveryCallIsHarmless) {
    PTConfig config = Config();
    // A file where the store's folder would go.
    std::filesystem::create_directories(Game().DataPath());
    WriteFileAtomically(Game().DataPath() / "blocker", "x");
    // A folder cannot be made below a regular file, so creating this root is bound to fail.
    config.resourcesFolder = Game().DataPath() / "blocker" / "store";
    PopupTool tool(&config);
    EXPECT_FALSE(tool.GetScheduler());
    EXPECT_FALSE(tool.OnPopupShowSuccess());
    tool.ShowPopup("a", {});
    tool.HidePopup();
    tool.RetryPopups();
    tool.UpdatePopupList({"a"});
    EXPECT_FALSE(tool.HasPendingPopups());
    EXPECT_FALSE(tool.PopupVisible());
    EXPECT_TRUE(store->requested.empty()) << "nothing is asked of a store the tool did not take";
    tool.Dispose();
    Game().Frames(2);
    std::vector<std::string> events;
    // Cuts off the renderer, since just the names and their order matter here.
    for (const std::string& event : heard->events) events.push_back(event.substr(0, event.find(' ')));
    EXPECT_EQ(events,
              (std::vector<std::string>{"popuptool:create-root-directory-failed", "popuptool:impression-requested"}));
}

TEST_F(PopupToolFacade, WithoutAViewTheToolShowsPagesOnItsHostObject) {
    PTConfig config = Config();
    // With the view taken out of the configuration, the host object is what the tool has to put
    // its pages on. The renderer in the events then reads WebViewController, where the fixture's
    // view would give PageView.
    config.webViewController = nullptr;
    config.hostObject = &SceneObject::Create("popup host");
    PopupTool tool(&config);
    ASSERT_TRUE(tool.GetScheduler()) << "the tool is built with a page view of its own";
    Game().Frames(2);
    ASSERT_FALSE(heard->events.empty());
    EXPECT_EQ(heard->events[0], "popuptool:sdk-initialized WebViewController");
    EXPECT_EQ(store->requested.size(), 1u);

    // A native view that was not handed to the tool leaves the renderer that the tool's events carry as it is.
    const NativeViewController unused(nullptr, {}, 0);
    tool.ShowPopup("a", {});
    Game().Frames(2);
    EXPECT_THAT(heard->events, testing::Contains("popuptool:impression-requested WebViewController"));
}

// The language is looked at when a popup is asked for. On a change the popup is queued and the
// list is requested from the store again. The first change sends a and b once more, and the second
// sends an empty list.
TEST_F(PopupToolFacade, ALanguageSwitchQueuesThePopupAndRequestsTheListAgainOnce) {
    const PTConfig config = Config();
    PopupTool tool(&config);
    ASSERT_TRUE(tool.GetScheduler());
    ASSERT_EQ(store->requested.size(), 1u);
    EXPECT_EQ(store->requested[0].Source(), "unknown");
    EXPECT_EQ(store->requested[0].PopupIds(), (std::vector<std::string>{"a", "b"}));
    Game().Frames(2);
    ASSERT_FALSE(heard->events.empty()) << "the configured receiver hears the tool's events";
    EXPECT_EQ(heard->events[0], "popuptool:sdk-initialized PageView");

    language = "fr";
    tool.ShowPopup("a", {});
    EXPECT_TRUE(tool.HasPendingPopups()) << "queued while the popups come again in French";
    ASSERT_EQ(store->requested.size(), 2u);
    EXPECT_EQ(store->requested[1].PopupIds(), (std::vector<std::string>{"a", "b"}));
    language = "de";
    tool.ShowPopup("b", {});
    ASSERT_EQ(store->requested.size(), 3u);
    EXPECT_TRUE(store->requested[2].PopupIds().empty()) << "after one reload the tool's own list is empty";

    // The download's end retries the waiting popups a second later, and the queue's running dry makes the tool ready.
    store->Ready("a");
    // Three seconds cover the one-second delay before the retry and the page load after it. a can
    // show although b has not been made ready.
    EXPECT_TRUE(Game().RunUntil([&] { return tool.PopupVisible(); }, 3));
    EXPECT_EQ(ready, 1);
    Game().Frames(2);
    // Three list requests have gone out by now, yet the cache size is reported once, just as
    // onReady was called once.
    EXPECT_EQ(std::ranges::count(heard->events, "popuptool:cache-size PageView"), 1);
}

}  // namespace
}  // namespace karvex::liveops
