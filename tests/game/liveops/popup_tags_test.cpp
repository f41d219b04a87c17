/*
 * Drives a tag manager with hand-raised download and show events and checks which callbacks
 * answer, in what order and with what counts. The fixture builds the store, then the scheduler on
 * it, then the tag manager on both, around a view and a service that do nothing. A test registers
 * its requests through the manager's own maps and then raises events: downloads go through the
 * scripted worker and need a frame to arrive, while show results go through the scheduler and are
 * answered within the call.
 */
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/log.h"
#include "game/liveops/popup_api.h"
#include "game/liveops/popup_scheduler.h"
#include "game/liveops/popup_store.h"
#include "game/liveops/popup_tags.h"
#include "game/liveops/popup_view.h"
#include "popup_fakes.h"
#include "support/game/game_test.h"

namespace karvex::liveops {
namespace {

// Reports itself initialized, idle and not visible whatever is asked of it, so nothing in these
// tests has to wait for a page.
class NoView final : public TestViewEvents {
public:
    void Load(const std::string&, const std::shared_ptr<IPopupData>&) override {}
    void Show() override {}
    void Hide() override {}
    bool IsVisible() const override { return false; }
    bool IsInitialized() const override { return true; }
    bool IsLoading() const override { return false; }
    bool InsertOfferAction(int) override { return true; }
    void Dispose() override {}
    bool EnableOffer(int, int) override { return true; }
    std::string Name() const override { return "NoView"; }
};

// Calls neither the success nor the failure function, so downloads are reported only when a test
// raises the worker's events.
class NoService final : public IApiClient {
public:
    void GetPopupsById(const std::vector<std::string>&, const std::string&, Success, Failure) override {}
    void Resume() override {}
};

/// A tag manager whose requests a test registers, as the game would if it asked for popups by tag.
class RegisteredTags final : public TagManager {
public:
    using TagManager::TagManager;

    // Writes the ids and the callbacks under the same tag. Asking again for a tag replaces both,
    // so an earlier request that is still waiting loses its callbacks.
    void RequestTag(const std::string& tag, std::vector<std::string> ids, DownloadPopupsWithTagCallbacks callbacks) {
        _popupsTagRequestDownload[tag] = std::move(ids);
        _downloadTagCallbacks.insert_or_assign(tag, std::move(callbacks));
    }
    void RequestAllTags(DownloadPopupsWithTagCallbacks callbacks) { _downloadAllTagsCallbacks.push_back(callbacks); }
    // Keyed by popup id and not by tag: a second request for the same popup takes the place of the
    // first.
    void RequestShow(const std::string& popupId, ShowPopupByTagCallbacks callbacks) {
        _showPopupCallbacks[popupId] = std::move(callbacks);
    }
    const std::map<std::string, std::vector<PopupTagOptions>>& Queues() const { return _popupQueueByTag; }
};

class PopupTags : public GameTest {
protected:
    void SetUp() override {
        CreateApp();
        auto scripted = std::make_unique<ScriptedWorker>();
        // Taken before the move below hands the worker to the store. The store owns it from then
        // on, so the pointer is good only until TearDown resets the store.
        worker = scripted.get();
        resources =
            std::make_unique<ResourceManager>(nullptr, std::function<std::string()>(), Game().DataPath() / "tags",
                                              std::make_shared<NoService>(), nullptr, std::move(scripted), false);
        scheduler = std::make_unique<Scheduler>(std::vector<std::string>{}, &view, *resources, nullptr, nullptr,
                                                nullptr, logger, 0, 0);
        tags = std::make_unique<RegisteredTags>(logger, api, *resources, *scheduler);
    }
    void TearDown() override {
        // Reverse order of SetUp: the manager was given references to the scheduler and the store,
        // and the scheduler one to the store, so each goes before what it refers to.
        tags.reset();
        scheduler.reset();
        resources.reset();
    }

    /// The store tells the others of the worker's events at the next frame.
    void Downloaded(const std::string& id) {
        worker->OnResourceDownloaded()({id, nullptr, {}, 0});
        Game().Frames(1);
    }
    void Failed(const std::string& id) {
        worker->OnResourceErrorDownload()({id, "status 500", 0});
        Game().Frames(1);
    }

    NoView view;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    PopupTagApi api{"http://127.0.0.1/", "player", 5, std::make_shared<core::NullLogger>()};
    ScriptedWorker* worker = nullptr;
    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<Scheduler> scheduler;
    std::unique_ptr<RegisteredTags> tags;
};

// The failure of "a" leaves "b" awaited, so nobody is told yet. The failure of "b" ends the tag
// with nothing downloaded, and that makes it an error.
TEST_F(PopupTags, ATagWhosePopupsAllFailEndsInAnErrorToBothKindsOfCallbacks) {
    std::vector<std::string> heard;
    const auto record = [&](const std::string& who) {
        // The name is copied into both functions because the parameter may refer to a temporary
        // that is gone when they run; the list is shared by reference.
        return DownloadPopupsWithTagCallbacks{
            [&heard, who](const OnDownloadPopupTagSuccessEventArgs& args) {
                heard.push_back(who + " success " + args.Tag + " " + std::to_string(args.QueueCount));
            },
            [&heard, who](const OnDownloadPopupTagErrorEventArgs& args) {
                heard.push_back(who + " error " + args.Tag + ": " + args.Message);
            }};
    };
    tags->RequestAllTags(record("all"));
    tags->RequestTag("spring", {"a", "b"}, record("spring"));
    Failed("a");
    EXPECT_TRUE(heard.empty()) << "one of its popups is still coming";
    Failed("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"all error spring: No popups were downloaded",
                                               "spring error spring: No popups were downloaded"}));

    // The finished tag was still listed when the all-tags callbacks were checked, so they stay for the next tag.
    heard.clear();
    tags->RequestTag("summer", {"c", "d"}, record("summer"));
    // One success out of two is enough: the tag ends as a success with a count of 1, and the
    // failure of "d" gets no callback of its own.
    Downloaded("c");
    Failed("d");
    EXPECT_EQ(heard, (std::vector<std::string>{"all success summer 1", "summer success summer 1"}));
}

TEST_F(PopupTags, APopupIsListedOnceAndCountsAsPendingUntilItsShowSucceeds) {
    tags->RequestTag("spring", {"a", "b", "a"}, {nullptr, nullptr});
    Downloaded("a");
    Downloaded("a");
    EXPECT_EQ(tags->Queues().at("spring").size(), 1u) << "downloaded twice, listed once";
    Downloaded("b");
    EXPECT_EQ(tags->GetPendingPopupsByTag("spring"), 2);

    std::vector<int> counts;
    // Errors are recorded with a negative count, so that one list shows the kind, the count and
    // the order of the answers.
    const ShowPopupByTagCallbacks show{
        "spring", [&](const OnShowPopupByTagSuccessEventArgs& args) { counts.push_back(args.QueueCount); },
        [&](const OnShowPopupByTagErrorEventArgs& args) { counts.push_back(-args.QueueCount); }};
    tags->RequestShow("a", show);
    tags->RequestShow("b", show);
    scheduler->OnPopupShowError()("b", "page-failed-to-load");
    EXPECT_EQ(tags->GetPendingPopupsByTag("spring"), 2) << "a failed show changes nothing";
    scheduler->OnPopupShowSuccess()("a");
    EXPECT_EQ(tags->GetPendingPopupsByTag("spring"), 1);
    // "b" fails while two popups are pending, giving -2. The success of "a" is counted before its
    // callback runs, giving 1 and not 2.
    EXPECT_EQ(counts, (std::vector<int>{-2, 1}));
    scheduler->OnPopupShowSuccess()("a");
    EXPECT_EQ(counts.size(), 2u) << "each request is answered once";
}

TEST(PopupTagOptions, AreOneEntryPerIdInAHashedSetWhetherShownOrNot) {
    std::unordered_set<PopupTagOptions> options{{"a", false}, {"a", true}, {"b", false}};
    // Only the id decides equality: the two entries for "a" fall together whatever their flag,
    // which leaves "a" and "b".
    EXPECT_EQ(options.size(), 2u);
    EXPECT_TRUE(options.contains({"a", true}));
    // Equal entries must hash alike, or a lookup could search the wrong bucket and miss the entry.
    EXPECT_EQ(std::hash<PopupTagOptions>{}({"a", true}), std::hash<PopupTagOptions>{}({"a", false}));
}

/// Through the tool's logger, and nothing in the engine's log.
TEST_F(PopupTags, WithoutRequestsEveryEventOnlyLogs) {
    std::vector<std::string> engineLines;
    const LogListener listener([&](LogLevel, std::string_view line) {
        if (line.find("TagManager") != std::string_view::npos) engineLines.emplace_back(line);
    });
    scheduler->OnPopupShowSuccess()("welcome");
    // Adds no line to the expected list below: a download that no tag asked for passes in silence.
    Downloaded("welcome");
    EXPECT_EQ(tags->GetPendingPopupsByTag(""), 0);
    EXPECT_EQ(tags->GetPendingPopupsByTag("spring"), 0);
    std::vector<std::string> lines;
    for (const std::string& line : logger->Lines())
        if (line.find("TagManager") != std::string::npos) lines.push_back(line);
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(engineLines.empty()) << engineLines.front();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[PopupTool] TagManager:OnPopupShowSuccess - The popup id: welcome was not found on "
                         "callbacks list",
                         "[PopupTool] TagManager:GetPendingPopupsByTag - tag is null or empty",
                         "[PopupTool] TagManager:GetPendingPopupsByTag - The tag: spring not found on list of tags"}));
    // Asking for an unknown tag must not create an empty queue for it.
    EXPECT_TRUE(tags->Queues().empty());
}

}  // namespace
}  // namespace karvex::liveops
