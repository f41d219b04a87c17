#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/core/logging/logger.h"
#include "game/liveops/popup_contracts.h"
#include "game/liveops/popup_view.h"

namespace karvex::liveops {

class ILiveopsPopupOfferExecutor;

/// The game's executor of what popups ask for.
class ILiveopsCallToAction {
public:
    virtual ~ILiveopsCallToAction() = default;
    virtual void ExecutePopupAction(const PopupAction& action) = 0;
};

/// What others hear of the scheduler: a popup is on screen, or a request failed with its reason. Either may be
/// subscribed to on any thread.
class IScheduler {
public:
    virtual ~IScheduler() = default;

    [[nodiscard]] virtual PopupShowSuccess& OnPopupShowSuccess() = 0;
    [[nodiscard]] virtual PopupShowError& OnPopupShowError() = 0;
};

/// Decides when a popup is loaded and shown: one at a time, under the game's veto, the others waiting in turn.
/// Popups queued by tag come before the waiting ones.
class Scheduler : public Tracked, public IScheduler {
public:
    static constexpr std::size_t MaxWaiting = 100;
    static constexpr float NextPopupDelay = 0.5f;

    /// A negative delay takes the view's default: 1 s and 15 s for the web view, 0 s for the native one.
    /// Without an offer executor, offer popups are refused. Without a view it throws. It logs through the tool's
    /// logger, and without one not at all.
    Scheduler(std::vector<std::string> popupIds, IWebViewController* webViewController,
              IResourcesManager& resourcesManager, ILiveopsCallToAction* callToAction,
              ILiveopsPopupOfferExecutor* offersExecutor, std::function<bool()> mayShowPopups,
              std::shared_ptr<core::ILogger> logger, float delayToClose, float delayToCloseAfterCTA);
    ~Scheduler() override;

    [[nodiscard]] PopupShowSuccess& OnPopupShowSuccess() override { return _onPopupShowSuccess; }
    [[nodiscard]] PopupShowError& OnPopupShowError() override { return _onPopupShowError; }

    /// May be asked from any thread.
    virtual bool HasPendingPopups() const;
    virtual void RetryPopups();
    virtual void ShowPopup(const std::string& popupId, const std::string& impression = {});
    /// Loads a popup of the tag queue now, past the game's veto and the request's checks.
    virtual void ForceShowPopup(const std::string& popupId);
    virtual void Dispose();
    virtual void TryHidePopup();
    virtual bool CheckPopupDownload(const std::string& popupId);
    virtual void EnqueueRequestToShowPopup(const std::string& popupId, const std::string& impression = {});

    // The queue of popups requested by tag, which comes before the waiting one. Nothing in the game requests popups
    // by tag yet; the queue behaves as it will once something does.

    void EnqueuePopupWithTag(const std::string& popupId);
    /// The first of the tag queue, or an empty id.
    std::string DequeuePopupWithTag();

    // The game asks the tool; these let the tests see what the scheduler holds.

    /// The popup on show, or none.
    const std::string& VisiblePopupId() const;
    bool IsPopupVisible() const;
    /// A copy of the waiting queue; may be asked from any thread.
    std::deque<std::string> Waiting() const;
    // Read by the tests.
    const std::deque<std::string>& WithTag() const { return _queuePopupsWithTag; }

private:
    bool VerifyPermissionToShowPopups(const std::string& popupId, bool onShowRequest, const std::string& impression);
    bool IsValidRequestToShowPopup(const std::string& popupId);
    void ScheduleRequestToShowPopup(const std::string& popupId);
    void LoadPopup(const std::string& popupId);
    void LoadPopupController(const std::string& popupId);
    void SubscribeTo(const std::shared_ptr<IPopupController>& controller, const std::string& popupId);
    void OnPopupWasClosed(const std::shared_ptr<IPopupController>& controller);
    void DequeueNextPopup(const std::string& lastPopupId);
    void DisposeViewUnlessBusy();
    void OnDownloaded(const OnResourceDownloadedEventArgs& args);
    void Refuse(const std::string& popupId, const std::string& reason, const std::string& error = {});
    void RaiseError(const std::string& popupId, const std::string& error);
    bool ViewBusy() const;
    bool PopupOnItsWay() const;

    /// Only the main thread changes the waiting queue, and it does so under this lock, so that other threads may read
    /// it; the main thread's own reads need no lock.
    PopupShowSuccess _onPopupShowSuccess;
    PopupShowError _onPopupShowError;
    mutable std::mutex _waitingLock;
    std::deque<std::string> _waitingPopupIds;
    std::deque<std::string> _queuePopupsWithTag;
    std::map<std::string, float> _queueTimeByPopupId;
    std::shared_ptr<core::ILogger> _logger;
    std::vector<std::string> _popupIds;
    IWebViewController& _webViewController;
    IResourcesManager& _resourcesManager;
    ILiveopsCallToAction* _callToAction;
    ILiveopsPopupOfferExecutor* _offersExecutor;
    std::function<bool()> _mayShowPopups;
    std::string _lastPopupIdToBeShown;
    std::shared_ptr<IPopupController> _currentPopupController;
    std::shared_ptr<IPopupController> _currentLoadedPopupController;
    float _delayToClose = 0;
    float _delayToCloseAfterCta = 0;
    /// Nothing turns it off; while off, requests would wait in the queue and nothing would load.
    bool _isNetworkEnabled = true;
};

}  // namespace karvex::liveops
