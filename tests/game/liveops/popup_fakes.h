#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/guard.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "framework/core/logging/logger.h"
#include "game/liveops/popup_contracts.h"
#include "game/liveops/popup_data.h"

namespace karvex::liveops {

/// The events of a test's view, which the test or the view raises itself.
class TestViewEvents : public IWebViewController {
public:
    AtomicSignal<const WebViewMessage&>& OnMessageReceived() override { return _onMessageReceived; }
    AtomicSignal<>& OnExternalCloseCalled() override { return _onExternalCloseCalled; }
    AtomicSignal<const std::string&>& OnPageFailedToLoad() override { return _onPageFailedToLoad; }
    AtomicSignal<>& OnPageLoaded() override { return _onPageLoaded; }

private:
    AtomicSignal<const WebViewMessage&> _onMessageReceived;
    AtomicSignal<> _onExternalCloseCalled;
    AtomicSignal<const std::string&> _onPageFailedToLoad;
    AtomicSignal<> _onPageLoaded;
};

/// A view whose pages load on the next frame, and which remembers what it loaded and showed.
class PageView final : public Tracked, public TestViewEvents {
public:
    void Load(const std::string& url, const std::shared_ptr<IPopupData>& popupData) override {
        // A popup is noted by its id and a bare page by its url, so one list covers both kinds of
        // load in the order they were asked for.
        loaded.push_back(popupData ? popupData->Id() : url);
        _initialized = true;
        _loading = true;
        // The flag is read again when the queued call runs: a Dispose in between has cleared it,
        // and then no loaded event is raised. Two loads before that frame normally raise one
        // event, since the first call clears the flag for the second. Guard ties the call to this
        // view's lifetime.
        core::MainThreadDispatcher::Dispatch(Guard(this, [this] {
            if (!_loading) return;
            _loading = false;
            OnPageLoaded()();
        }));
    }
    void Show() override { _visible = true; }
    void Hide() override { _visible = false; }
    bool IsVisible() const override { return _visible; }
    bool IsInitialized() const override { return _initialized; }
    bool IsLoading() const override { return _loading; }
    bool InsertOfferAction(int) override { return true; }
    void Dispose() override {
        ++disposed;
        // Clearing _loading also silences a load that is still queued. The loaded list and the
        // disposed count stay, so a test can read them afterwards.
        _visible = _loading = _initialized = false;
    }
    bool EnableOffer(int, int) override { return true; }
    std::string Name() const override { return name; }

    // Sends the link of a page's close button through the message signal, so listeners handle it
    // as they would a message from the page. It does not hide the view itself.
    void Close() { OnMessageReceived()(WebViewMessage::FromLink("popuptool://close")); }

    std::string name = "PageView";
    std::vector<std::string> loaded;
    int disposed = 0;

private:
    bool _visible = false;
    bool _loading = false;
    bool _initialized = false;
};

/// The popups a test makes ready, without a download.
class ReadyPopups final : public IResourcesManager {
public:
    AtomicSignal<const OnResourceDownloadedEventArgs&>& OnResourceDownloaded() override {
        return _onResourceDownloaded;
    }
    AtomicSignal<const OnResourceErrorDownloadEventArgs&>& OnResourceErrorDownload() override {
        return _onResourceErrorDownload;
    }
    void UpdatePopupsToDownload(const PopupListUpdate& popups) override { requested.push_back(popups); }
    bool TransformPopup(const IPopupData&, const std::map<std::string, std::string>&, int) override { return false; }
    // There is no state between listed and downloaded here: a popup is available as soon as Ready
    // has put it in the map.
    bool IsResourcesAvailable(const std::string& popupId) const override { return IsPopupIdOnList(popupId); }
    std::int64_t CalculateCacheSize() const override { return 0; }
    std::optional<std::filesystem::path> GetPopupFolderPath(const std::string& popupId) const override {
        return "/popups/" + popupId;
    }
    bool IsPopupIdOnList(const std::string& popupId) const override { return popups.contains(popupId); }
    std::shared_ptr<IPopupData> GetPopupDataById(const std::string& id) const override {
        const auto found = popups.find(id);
        return found == popups.end() ? nullptr : found->second;
    }
    std::optional<std::filesystem::path> GetPopupHtmlPath(const std::string& popupId) const override {
        // The folder path above is built for whatever id is given, listed or not, so the optional
        // has a value and can be read without a check.
        return *GetPopupFolderPath(popupId) / "index.html";
    }
    std::optional<std::filesystem::path> GetPopupMetadataPath(const std::string& popupId) const override {
        return *GetPopupFolderPath(popupId) / (popupId + ".metadata");
    }
    void Dispose() override {}

    void Ready(const std::string& id) {
        PopupJsonData record;
        record.id = id;
        record.category = PopupCategories::Announcements;
        record.image = ImageData{};
        popups[id] = std::make_shared<SimplePopupData>(record);
        // The map is filled before the event is raised, so a listener that looks the popup up by
        // its id already finds it. A second call with the same id replaces the entry and raises
        // the event again.
        OnResourceDownloaded()({id, popups[id], {}, 0});
    }

    std::map<std::string, std::shared_ptr<IPopupData>> popups;
    std::vector<PopupListUpdate> requested;

private:
    AtomicSignal<const OnResourceDownloadedEventArgs&> _onResourceDownloaded;
    AtomicSignal<const OnResourceErrorDownloadEventArgs&> _onResourceErrorDownload;
};

/// A download worker whose events the test raises; it keeps the ids it is given.
class ScriptedWorker final : public IDownloadPopupsWorker {
public:
    AtomicSignal<const OnResourceDownloadedEventArgs&>& OnResourceDownloaded() override {
        return _onResourceDownloaded;
    }
    AtomicSignal<const OnResourceErrorDownloadEventArgs&>& OnResourceErrorDownload() override {
        return _onResourceErrorDownload;
    }
    // Ids are kept in order and with duplicates; nothing is processed until the test raises one of
    // the two events.
    void EnqueuePopupToProcess(const std::string& popupId) override { queued.push_back(popupId); }
    void Dispose() override {}

    std::vector<std::string> queued;

private:
    AtomicSignal<const OnResourceDownloadedEventArgs&> _onResourceDownloaded;
    AtomicSignal<const OnResourceErrorDownloadEventArgs&> _onResourceErrorDownload;
};

/// Keeps every line, from any thread.
class RecordingLogger final : public core::ILogger {
public:
    std::shared_ptr<ILogger> WithFields(const JsonValue&) const override { return nullptr; }
    void Write(Level, std::string_view message, const Values& values, const std::exception*) const override {
        // Write is const in the interface, so the mutex and the list are mutable.
        const std::scoped_lock lock(_lock);
        _lines.push_back(core::EngineLogger::Format(message, values));
    }
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // writing.
    std::vector<std::string> Lines() const {
        const std::scoped_lock lock(_lock);
        return _lines;
    }
    bool Has(std::string_view text) const {
        // Searches a snapshot for a part of a line; lines written after the loop starts are not
        // seen.
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    mutable std::mutex _lock;
    mutable std::vector<std::string> _lines;
};

}  // namespace karvex::liveops
