#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/atomic_signal.h"
#include "game/liveops/popup_data.h"
#include "game/liveops/popup_view.h"

namespace karvex::liveops {

/// What the tool tells the game: a popup is on screen, a request failed (with its reason), a popup was dismissed.
using PopupShowSuccess = AtomicSignal<const std::string&>;
using PopupShowError = AtomicSignal<const std::string& /*popupId*/, const std::string& /*error*/>;
using PopupDismissed = AtomicSignal<const std::string&>;

struct OnResourceDownloadedEventArgs {
    std::string Id;
    std::shared_ptr<IPopupData> Data;
    Transformation Transformation;
    int DownloadQueueCount = 0;
};

struct OnResourceErrorDownloadEventArgs {
    std::string Id;
    std::string ErrorMessage;
    int DownloadQueueCount = 0;
};

/// Which popups are requested, and by which source. Both are given when it is made and only read afterwards.
class PopupListUpdate {
public:
    PopupListUpdate(std::string source, std::vector<std::string> popupIds)
        : _source(std::move(source)), _popupIds(std::move(popupIds)) {}

    /// The requester's name; the tool's own requests are "unknown".
    const std::string& Source() const { return _source; }
    const std::vector<std::string>& PopupIds() const { return _popupIds; }

private:
    std::string _source;
    std::vector<std::string> _popupIds;
};

/// The life of one popup on the view, as the scheduler drives it.
class IPopupController {
public:
    virtual ~IPopupController() = default;

    /// The popup keeps its controller, so the controller does not keep the popup. Named `Data`, as `PopupData` is the
    /// name of the popups' own class, which a member of that name would hide in every controller.
    virtual std::shared_ptr<IPopupData> Data() const = 0;
    /// The popup's id, copied at construction: the scheduler still matches and logs a controller by it once the popup
    /// it holds only weakly is gone.
    virtual const std::string& Id() const = 0;
    /// True once `Load` has run, so that the scheduler subscribes only once.
    virtual bool IsAlreadyInitialized() const = 0;
    /// The page is ready to show.
    virtual bool IsLoaded() const = 0;
    virtual void SetDelayToClose(float seconds) = 0;
    virtual void SetDelayToCloseAfterCTA(float seconds) = 0;

    /// The popup is on screen.
    [[nodiscard]] virtual AtomicSignal<>& OnShow() = 0;
    /// The popup has closed, after the applicable delay.
    [[nodiscard]] virtual AtomicSignal<>& OnHide() = 0;
    /// The page is ready and may be shown.
    [[nodiscard]] virtual AtomicSignal<>& OnLoad() = 0;
    [[nodiscard]] virtual AtomicSignal<const std::string&>& OnError() = 0;
    /// The controller asks to be scheduled again.
    [[nodiscard]] virtual AtomicSignal<>& OnRequestedToBeProcessed() = 0;
    /// The controller gave up before showing anything; the next popup may come.
    [[nodiscard]] virtual AtomicSignal<>& OnProcessHalted() = 0;
    [[nodiscard]] virtual AtomicSignal<const PopupAction&>& OnExecuteAction() = 0;

    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide(bool runCallback) = 0;
    virtual void Dispose() = 0;
};

/// The popups fetched and ready, and where their files lie.
class IResourcesManager {
public:
    virtual ~IResourcesManager() = default;

    /// Raised on the main thread; subscribing and unsubscribing are safe on any thread.
    [[nodiscard]] virtual AtomicSignal<const OnResourceDownloadedEventArgs&>& OnResourceDownloaded() = 0;
    [[nodiscard]] virtual AtomicSignal<const OnResourceErrorDownloadEventArgs&>& OnResourceErrorDownload() = 0;

    /// Requests the ids that this source has not requested before.
    virtual void UpdatePopupsToDownload(const PopupListUpdate& popups) = 0;
    /// Rewrites the popup's page with these values in place of their placeholders, and the images of that position.
    virtual bool TransformPopup(const IPopupData& popupData,
                                const std::map<std::string, std::string>& additionalTransformation, int order) = 0;
    /// The popup is ready in memory; the disk is not looked at.
    virtual bool IsResourcesAvailable(const std::string& popupId) const = 0;
    virtual std::int64_t CalculateCacheSize() const = 0;
    /// None for an id that is empty or not one path component.
    virtual std::optional<std::filesystem::path> GetPopupFolderPath(const std::string& popupId) const = 0;
    virtual bool IsPopupIdOnList(const std::string& popupId) const = 0;
    virtual std::shared_ptr<IPopupData> GetPopupDataById(const std::string& id) const = 0;
    virtual std::optional<std::filesystem::path> GetPopupHtmlPath(const std::string& popupId) const = 0;
    virtual std::optional<std::filesystem::path> GetPopupMetadataPath(const std::string& popupId) const = 0;
    virtual void Dispose() = 0;
};

/// The background downloader that the resource manager owns.
class IDownloadPopupsWorker {
public:
    virtual ~IDownloadPopupsWorker() = default;

    [[nodiscard]] virtual AtomicSignal<const OnResourceDownloadedEventArgs&>& OnResourceDownloaded() = 0;
    [[nodiscard]] virtual AtomicSignal<const OnResourceErrorDownloadEventArgs&>& OnResourceErrorDownload() = 0;

    virtual void EnqueuePopupToProcess(const std::string& popupId) = 0;
    virtual void Dispose() = 0;
};

/// The "file://" address of a path of the data folder; an absolute path stays as it is.
std::string PersistentDataURLForPath(const std::filesystem::path& path);

}  // namespace karvex::liveops
