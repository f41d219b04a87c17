/*
 * Decides when a requested popup may load and show, so that one popup at a time uses the web view.
 * A request passes the network, permission and download checks, then gets a controller whose load
 * notice leads back into `ShowPopup`, where it is finally shown. Requests that cannot go on yet
 * wait in a queue, and a popup that closes, fails or halts makes room for the next one.
 * `_currentPopupController` is the popup being driven, `_currentLoadedPopupController` the one
 * whose page has loaded, and `_lastPopupIdToBeShown` the id whose load was scheduled. Queued
 * popups start through the main thread dispatcher after `NextPopupDelay`.
 */
#include "game/liveops/popup_scheduler.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/errors.h"
#include "base/guard.h"
#include "engine/scene/time.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_controller.h"
#include "game/liveops/popup_data.h"

namespace karvex::liveops {
namespace {

// Runs in the constructor's initialiser list, so a null view throws before the constructor's body
// subscribes to the downloads.
IWebViewController& Required(IWebViewController* webViewController) {
    if (!webViewController)
        throw ArgumentError("[PopupTool] PopupScheduler:Constructor - Web view controller cannot be null");
    return *webViewController;
}

// Read once when a popup is queued and again when it is taken out; only the difference between the
// two is reported.
float QueueClock() {
    return static_cast<float>(Time::NowAsDouble());
}

}  // namespace

Scheduler::Scheduler(std::vector<std::string> popupIds, IWebViewController* webViewController,
                     IResourcesManager& resourcesManager, ILiveopsCallToAction* callToAction,
                     ILiveopsPopupOfferExecutor* offersExecutor, std::function<bool()> mayShowPopups,
                     std::shared_ptr<core::ILogger> logger, float delayToClose, float delayToCloseAfterCTA)
    : _logger(logger ? std::move(logger) : std::make_shared<core::NullLogger>()),
      _popupIds(std::move(popupIds)),
      // The view is held by reference, so its absence is refused here, before the close delays are resolved from
      // it; a scheduler without a view is never made, so nothing else sees the difference.
      _webViewController(Required(webViewController)),
      _resourcesManager(resourcesManager),
      _callToAction(callToAction),
      _offersExecutor(offersExecutor),
      _mayShowPopups(std::move(mayShowPopups)) {
    // A negative delay asks for the default, which depends on the view: -1 becomes 1 for the web
    // view and 0 for others, while an explicit 0 is kept as 0. The delay after a call to action
    // works alike, with 15 as the web view's default.
    const bool isWebView = _webViewController.Name() == "WebViewController";
    _delayToClose = delayToClose < 0 ? (isWebView ? 1.0f : 0.0f) : delayToClose;
    _delayToCloseAfterCta = delayToCloseAfterCTA < 0 ? (isWebView ? 15.0f : 0.0f) : delayToCloseAfterCTA;
    resourcesManager.OnResourceDownloaded().Subscribe(this, &Scheduler::OnDownloaded);
}

// A scheduler dropped with a popup still loading or on show closes that popup's controller, so that nothing of it
// is left listening to the view.
Scheduler::~Scheduler() {
    if (_currentPopupController) _currentPopupController->Dispose();
}

bool Scheduler::HasPendingPopups() const {
    // Changes to the waiting queue take the same lock, so this answer and the copy made by
    // `Waiting` never see a half-made change.
    const std::lock_guard lock(_waitingLock);
    return !_waitingPopupIds.empty();
}

std::deque<std::string> Scheduler::Waiting() const {
    const std::lock_guard lock(_waitingLock);
    return _waitingPopupIds;
}

// A view that is still loading counts as busy too, since starting another popup then would disturb
// the one being loaded.
bool Scheduler::ViewBusy() const {
    return _webViewController.IsLoading() || _webViewController.IsVisible();
}

// Covers the time in which a controller exists but its page has not loaded, which the view alone
// need not reveal: a rolling offer, for instance, waits for the executor's validation before it
// writes its page.
bool Scheduler::PopupOnItsWay() const {
    return _currentPopupController && !_currentPopupController->IsLoaded();
}

const std::string& Scheduler::VisiblePopupId() const {
    // The method returns a reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    return _currentPopupController && _webViewController.IsVisible() ? _currentPopupController->Id() : none;
}

bool Scheduler::IsPopupVisible() const {
    return _webViewController.IsVisible();
}

void Scheduler::RaiseError(const std::string& popupId, const std::string& error) {
    // The event below records that a callback was really invoked, so without subscribers neither
    // the call nor the event happens.
    if (!_onPopupShowError.HasSubscribers()) return;
    _onPopupShowError(popupId, error);
    AnalyticsEvents::SendEvent("popuptool:show-popups-failed-callback-invoked",
                               {{"reason", error}, {"popup_id", popupId}});
}

// Ends a request for good: the popup is not queued. Analytics and subscribers may get different
// words: an unknown id is reported as "unknown-popup-id" but raised as "invalid-popupid". When
// `error` is empty, `reason` serves both.
void Scheduler::Refuse(const std::string& popupId, const std::string& reason, const std::string& error) {
    AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"reason", reason},
                                                                {"popup_id", popupId},
                                                                {"reload_triggered", "false"},
                                                                {"added_to_waiting_queue", "false"}});
    RaiseError(popupId, error.empty() ? reason : error);
}

// Either appends the popup and returns quietly, or refuses it with an event and an error to the
// subscribers. An id is held at most once, and the queue never grows beyond `MaxWaiting`. Callers
// must therefore not queue the same popup twice on one path, as the second call would raise an
// error for a popup that is waiting properly.
void Scheduler::EnqueueRequestToShowPopup(const std::string& popupId, const std::string& impression) {
    std::string reason;
    if (std::ranges::find(_waitingPopupIds, popupId) != _waitingPopupIds.end()) {
        _logger->LogWarning("[PopupTool] popup already in the waiting queue: {0}", popupId);
        reason = "popup-already-visible-and-duplicated-id-in-queue";
    } else if (_waitingPopupIds.size() < MaxWaiting) {
        {
            const std::lock_guard lock(_waitingLock);
            _waitingPopupIds.push_back(popupId);
        }
        // Kept apart from the queue so that `DequeueNextPopup` can report how long the popup
        // waited.
        _queueTimeByPopupId[popupId] = QueueClock();
        _logger->LogDebug("[PopupTool] enqueue popupid {0}", popupId);
        AnalyticsEvents::SendEvent("popuptool:show-popups-enqueued",
                                   {{"popup_id", popupId}, {"impression", impression}});
        return;
    } else {
        _logger->LogWarning("[PopupTool] reached max number of waiting popups! Popup will not be displayed: {0}",
                            popupId);
        reason = "popup-already-visible-and-max-queue";
    }
    AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"reason", reason},
                                                                {"popup_id", popupId},
                                                                {"reload_triggered", "false"},
                                                                {"added_to_waiting_queue", "false"},
                                                                {"impression", impression}});
    RaiseError(popupId, reason);
}

// A veto does more than answer false: it also disposes the view and puts the popup in the waiting
// queue. Callers must simply stop then, without queueing it again.
bool Scheduler::VerifyPermissionToShowPopups(const std::string& popupId, bool onShowRequest,
                                             const std::string& impression) {
    // Without a veto every popup may show, as with the tool's own always-yes callback.
    if (!_mayShowPopups || _mayShowPopups()) return true;
    _logger->LogWarning("[PopupTool] popup blocked by the game!");
    // Without this the popup would count as already scheduled, and its next turn from the queue
    // would be refused as the same popup requested twice.
    _lastPopupIdToBeShown.clear();
    _webViewController.Dispose();
    EnqueueRequestToShowPopup(popupId);
    // Only a direct request tells the subscribers about the veto; `LoadPopup` passes false and
    // sends a load failure event of its own.
    if (onShowRequest) {
        _logger->LogError("[PopupTool] Popup not shown: disabled by the game!");
        AnalyticsEvents::SendEvent("popuptool:show-popups-disabled", {{"reason", "disabled-popup-by-game"},
                                                                      {"popup_id", popupId},
                                                                      {"added_to_waiting_queue", "true"},
                                                                      {"impression", impression}});
        RaiseError(popupId, "disabled-popup-by-game");
    }
    return false;
}

// Only reports. The event says that the popup was added to a queue, so a caller that gets false
// must queue it, as `LoadPopup` and `IsValidRequestToShowPopup` do with the waiting queue and
// `ForceShowPopup` with the tagged one.
bool Scheduler::CheckPopupDownload(const std::string& popupId) {
    if (_resourcesManager.IsResourcesAvailable(popupId)) return true;
    _logger->LogWarning("[PopupTool] Popup data not downloaded yet!");
    AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"reason", "popup-not-initialized"},
                                                                {"popup_id", popupId},
                                                                {"reload_triggered", "false"},
                                                                {"added_to_waiting_queue", "true"}});
    return false;
}

// False has two meanings: an empty or unknown id is refused and forgotten, while a known popup
// without its resources is queued. In both cases everything has been reported, and the caller only
// has to return.
bool Scheduler::IsValidRequestToShowPopup(const std::string& popupId) {
    if (popupId.empty()) {
        _logger->LogError("[PopupTool] Invalid popupId: {0}", popupId);
        Refuse(popupId, "null-popupid");
        return false;
    }
    if (!_resourcesManager.IsPopupIdOnList(popupId)) {
        _logger->LogError("[PopupTool] Incorrect popupId: {0}, it should be requested in UpdatePopupList.", popupId);
        Refuse(popupId, "unknown-popup-id", "invalid-popupid");
        return false;
    }
    if (CheckPopupDownload(popupId)) {
        if (_resourcesManager.IsResourcesAvailable(popupId)) return true;
        _logger->LogError("[PopupTool] Cache not found! Popup data not downloaded yet!");
        AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"reason", "popup-not-downloaded"},
                                                                    {"popup_id", popupId},
                                                                    {"reload_triggered", "false"},
                                                                    {"added_to_waiting_queue", "true"}});
    }
    // The id is valid and merely early, so it waits here until `OnDownloaded` or another dequeue
    // gives it a turn.
    EnqueueRequestToShowPopup(popupId);
    return false;
}

// Usually runs twice for one popup. With an idle view and empty queues, the first call for "a"
// ends in `ScheduleRequestToShowPopup`, which creates and loads a controller. Its load notice
// calls this again, and now the loaded controller matches and is shown. The network and the game's
// permission are checked on both passes, so either can still stop a popup whose page has loaded in
// the meantime.
void Scheduler::ShowPopup(const std::string& popupId, const std::string& impression) {
    _logger->LogDebug("[PopupTool] PopupScheduler:ShowPopup - popupId: {0}", popupId);
    if (!_isNetworkEnabled) {
        _logger->LogError("[PopupTool] Popup won't load, there is no network available!");
        AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"reason", "network-not-available"},
                                                                    {"popup_id", popupId},
                                                                    {"reload_triggered", "false"},
                                                                    {"added_to_waiting_queue", "true"},
                                                                    {"impression", impression}});
        return EnqueueRequestToShowPopup(popupId, impression);
    }
    if (!VerifyPermissionToShowPopups(popupId, true, impression)) return;
    if (!IsValidRequestToShowPopup(popupId)) {
        _logger->LogDebug("[PopupTool] PopupScheduler:ShowPopup - popupId not valid to be shown now: {0}", popupId);
        return;
    }
    // Tested before `ViewBusy`, because the view may already be occupied by this very popup when
    // its load notice arrives; the busy branches would then treat it as a duplicate request.
    if (_currentLoadedPopupController && _currentLoadedPopupController->Id() == popupId &&
        _currentLoadedPopupController->IsLoaded()) {
        _currentPopupController = _currentLoadedPopupController;
    } else if (!ViewBusy()) {
        if (_currentPopupController && _currentPopupController->Id() == popupId &&
            _currentPopupController->IsLoaded()) {
            _logger->LogDebug("[PopupTool] PopupScheduler:ShowPopup - call mayShowPopups - popupId: {0}", popupId);
        } else if (_currentPopupController) {
            // Another popup is on its way to the view: showing its controller would show that popup under this
            // one's name, so this one waits its turn.
            _logger->LogDebug(
                "[PopupTool] PopupScheduler:ShowPopup - there is a popup visible - Let's enqueue popupId: {0}",
                popupId);
            return EnqueueRequestToShowPopup(popupId, impression);
        } else if (!_waitingPopupIds.empty()) {
            _logger->LogDebug(
                "[PopupTool] PopupScheduler:ShowPopup - let's prioritize waiting popups and enqueue current request");
            // Keeps the order of requests: with "b" waiting and "c" requested, the queue becomes
            // b, c and "b" is taken first.
            EnqueueRequestToShowPopup(popupId, impression);
            return DequeueNextPopup({});
        } else {
            _logger->LogDebug(
                "[PopupTool] PopupScheduler:ShowPopup - no popup is loaded so, let's scheduled request to load and "
                "show popup: {0}",
                popupId);
            return ScheduleRequestToShowPopup(popupId);
        }
    } else if (_currentPopupController && _currentPopupController->Id() == popupId) {
        _logger->LogDebug("[PopupTool] PopupScheduler:ShowPopup - popup already visible");
        AnalyticsEvents::SendEvent(
            "popuptool:show-popups-failed",
            {{"reason", "popup-already-visible"}, {"popup_id", popupId}, {"impression", impression}});
        return;
    } else {
        _logger->LogDebug(
            "[PopupTool] PopupScheduler:ShowPopup - there is a popup visible - Let's enqueue popupId: {0}", popupId);
        return EnqueueRequestToShowPopup(popupId, impression);
    }
    _logger->LogDebug("[PopupTool] PopupScheduler:ShowPopup - show popupId: {0}", popupId);
    // The branches that reach this point have a current controller with the requested id and a
    // loaded page, so no null check is needed.
    _currentPopupController->Show();
    // The schedule has been fulfilled; clearing the id lets the same popup be requested again
    // later.
    _lastPopupIdToBeShown.clear();
    AnalyticsEvents::SendEvent("popuptool:show-popups-success", {{"popup_id", popupId}, {"impression", impression}});
}

// Entry point for new requests, for queued popups whose delay has passed and for popups that ask
// to be processed again. The view may have been taken since the caller looked, so its state is
// tested here again.
void Scheduler::ScheduleRequestToShowPopup(const std::string& popupId) {
    _logger->LogDebug("[PopupTool] PopupScheduler:ScheduleRequestToShowPopup - popup id: {0}", popupId);
    _logger->LogDebug("[PopupTool] PopupScheduler:ScheduleRequestToShowPopup - last popup id: {0}",
                      _lastPopupIdToBeShown);
    // The id stays set from scheduling until the popup is shown, requeued, vetoed or halted. A
    // second request in between is refused, so that its page is not loaded twice.
    if (popupId == _lastPopupIdToBeShown) {
        _logger->LogWarning("[PopupTool] Same popup requested!");
        return Refuse(popupId, "same-popup-requested");
    }
    // A popup whose controller has yet to load its page holds the view as one on show does: a second one loaded
    // beside it would be shown under the first one's name, and never seen.
    if (ViewBusy() || PopupOnItsWay()) return EnqueueRequestToShowPopup(popupId);
    _logger->LogDebug("[PopupTool] scheduled popup to be loaded: {0}", popupId);
    // Set before the load, because `LoadPopup` may requeue the popup at once and clear the id;
    // setting it afterwards would leave the mark on a popup that is only waiting.
    _lastPopupIdToBeShown = popupId;
    LoadPopup(popupId);
}

// Repeats the visibility, network, permission and download checks just before a controller is
// made. A popup stopped here returns to the waiting queue and is not lost.
void Scheduler::LoadPopup(const std::string& popupId) {
    _logger->LogDebug("[PopupTool] Try Loading popup {0}", popupId);
    const auto failed = [&](const char* reason) {
        AnalyticsEvents::SendEvent("popuptool:load-popup-failed",
                                   {{"reason", reason}, {"popup_id", popupId}, {"added_to_waiting_queue", "true"}});
    };
    // Back in the queue, it is no longer the one scheduled to load: when its turn comes again it must not be
    // refused as the same popup requested twice.
    const auto requeue = [&] {
        if (_lastPopupIdToBeShown == popupId) _lastPopupIdToBeShown.clear();
        EnqueueRequestToShowPopup(popupId);
    };
    if (_webViewController.IsVisible()) {
        _logger->LogError("[PopupTool] PopupScheduler:LoadPopup - there is already a popup visible!");
        failed("popup-already-visible");
        return requeue();
    }
    if (!_isNetworkEnabled) {
        failed("network-not-available");
        _logger->LogError("[PopupTool] PopupScheduler:LoadPopup - popup blocked to be shown to netword disabled: {0} !",
                          popupId);
        return requeue();
    }
    // The veto has already queued the popup and cleared the scheduled id, so this path must not
    // call `requeue`: the id would be found in the queue and an error raised for the duplicate.
    if (!VerifyPermissionToShowPopups(popupId, false, {})) {
        _logger->LogError("[PopupTool] Popup not loaded: disabled by the game!");
        return failed("disabled-popup-by-game");
    }
    if (!CheckPopupDownload(popupId)) return requeue();
    LoadPopupController(popupId);
}

// Creates the controller and starts it. Failures here concern the popup's data or the setup, not
// the moment, so the popup does not go back to a queue.
void Scheduler::LoadPopupController(const std::string& popupId) {
    _logger->LogDebug("[PopupTool] Loading popup {0}", popupId);
    const std::shared_ptr<IPopupData> data = _resourcesManager.GetPopupDataById(popupId);
    const auto failed = [&](const char* reason) {
        AnalyticsEvents::SendEvent("popuptool:load-popup-failed",
                                   {{"reason", reason}, {"popup_id", popupId}, {"added_to_waiting_queue", "false"}});
    };
    if (!data) {
        _logger->LogError("[PopupTool] PopupScheduler:LoadPopup - popup data not found: {0} !", popupId);
        return failed("invalid-popupid");
    }
    // Offer data dereferences the executor while making its controller, so a missing one has to be
    // caught before `CreateController`.
    if (!data->IsAnnouncement() && !_offersExecutor) {
        _logger->LogError(
            "[PopupTool] configuration error: you should pass an offer executor to PTConfig if the popup is an "
            "offer and not a simple announcement.");
        return failed("null-offer-executor");
    }
    _logger->LogDebug("[PopupTool] Creating controller for popup {0}", popupId);
    const std::shared_ptr<IPopupController> controller =
        data->CreateController(_webViewController, _resourcesManager, true, _offersExecutor, _logger);
    if (!controller) {
        failed("failed-to-create-popup-controller");
        return RaiseError(popupId, "failed-to-create-popup-controller");
    }
    controller->SetDelayToClose(_delayToClose);
    controller->SetDelayToCloseAfterCTA(_delayToCloseAfterCta);
    // A controller that is already initialised is not subscribed to again, since second handlers
    // would process each of its notices twice.
    if (!controller->IsAlreadyInitialized()) SubscribeTo(controller, popupId);
    // Must precede `Load`: a notice raised during the load may release the current controller, and
    // assigning it afterwards would bring back one that has already ended.
    _currentPopupController = controller;
    if (controller->IsLoaded() && _webViewController.IsVisible()) {
        // Makes the loaded match in `ShowPopup` succeed, so that a page which is already there is
        // shown without loading it again.
        _currentLoadedPopupController = controller;
        ShowPopup(popupId);
    } else {
        controller->Load();
    }
}

void Scheduler::SubscribeTo(const std::shared_ptr<IPopupController>& controller, const std::string& popupId) {
    // The handlers are stored in the controller's own signals. Capturing a `shared_ptr` there
    // would make the controller own itself, and it would never be destroyed.
    const std::weak_ptr<IPopupController> weak = controller;
    controller->OnShow().Subscribe(this, [this, popupId] {
        if (_onPopupShowSuccess.HasSubscribers()) {
            _onPopupShowSuccess(popupId);
            AnalyticsEvents::SendEvent("popuptool:show-popups-success-callback-invoked", {{"popup_id", popupId}});
        }
        _logger->LogDebug("[PopupTool] PopupScheduler:OnPopupWasShown - {0}", popupId);
    });
    // The scheduler holds the controller it drives; one it has already dropped (closed, halted or replaced) has
    // nothing left to close when a late notice of its arrives.
    controller->OnHide().Subscribe(this, [this, weak] {
        // The locked pointer also keeps the controller alive while the code below drops the
        // scheduler's references to it.
        const auto closed = weak.lock();
        if (!closed) return;
        OnPopupWasClosed(closed);
        if (_currentLoadedPopupController == closed) _currentLoadedPopupController.reset();
    });
    controller->OnError().Subscribe(this, [this, weak, popupId](const std::string& error) {
        const auto failing = weak.lock();
        if (!failing) return;
        _logger->LogError("[PopupTool] Error when showing popup {0}", popupId);
        AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"reason", error},
                                                                    {"popup_id", popupId},
                                                                    {"reload_triggered", "false"},
                                                                    {"added_to_waiting_queue", "false"}});
        if (_currentLoadedPopupController == failing) _currentLoadedPopupController.reset();
        // Closing comes before the error callback, so a subscriber that requests another popup
        // from within it no longer finds the failed one as the current popup.
        OnPopupWasClosed(failing);
        RaiseError(popupId, error);
    });
    controller->OnLoad().Subscribe(this, [this, weak, popupId] {
        _logger->LogDebug("[PopupTool] popup loaded: {0}", popupId);
        // Set before `ShowPopup`, which recognises by it that this is the loaded popup to show and
        // not a new request.
        _currentLoadedPopupController = weak.lock();
        AnalyticsEvents::SendEvent("popuptool:load-popup-success", {{"popup_id", popupId}});
        ShowPopup(popupId);
    });
    controller->OnRequestedToBeProcessed().Subscribe(this, [this, popupId] {
        core::MainThreadDispatcher::DispatchAfter(NextPopupDelay, Guard(this, [this, popupId] {
                                                      _logger->LogDebug("[PopupTool] request popup again: {0}",
                                                                        popupId);
                                                      // The popup is normally still marked as scheduled,
                                                      // and `ScheduleRequestToShowPopup` would refuse it
                                                      // as a repeat. The comparison leaves the mark alone
                                                      // when another popup has been scheduled during the
                                                      // delay.
                                                      if (_lastPopupIdToBeShown == popupId)
                                                          _lastPopupIdToBeShown.clear();
                                                      ScheduleRequestToShowPopup(popupId);
                                                  }));
    });
    controller->OnProcessHalted().Subscribe(this, [this, weak, popupId] {
        _logger->LogDebug("[PopupTool] popup process halted: {0}", popupId);
        _lastPopupIdToBeShown.clear();
        // As for the notices above, a controller already dropped has nothing left to dispose; the halt goes on.
        const auto halted = weak.lock();
        if (halted) halted->Dispose();
        // A halted controller that stayed current without a loaded page would count as on its way,
        // and each later popup would be sent back to the queue.
        _currentPopupController.reset();
        if (halted && _currentLoadedPopupController == halted) _currentLoadedPopupController.reset();
        DequeueNextPopup({});
    });
    // Without a call to action handler the popup's actions are simply not forwarded.
    if (_callToAction) {
        controller->OnExecuteAction().Subscribe(
            this, [this](const PopupAction& action) { _callToAction->ExecutePopupAction(action); });
    }
}

// Common end of hidden and failed popups: disposes the controller, resets it in the popup's data
// and turns to the next popup. The caller must hold its own `shared_ptr`, as the scheduler's
// reference may be dropped here.
void Scheduler::OnPopupWasClosed(const std::shared_ptr<IPopupController>& controller) {
    // Taken before the dispose, because the id is still needed at the end to keep the closed popup
    // from following itself.
    const std::string id = controller->Id();
    _logger->LogDebug("[PopupTool] PopupScheduler:OnPopupWasClosed - {0}", id);
    controller->Dispose();
    if (const std::shared_ptr<IPopupData> data = controller->Data()) data->ResetController();
    // A hidden popup is no longer the current one (hiding lets go of it at once), and its close arrives only after
    // its delay: that late close must not let go of a popup that has become current since.
    if (_currentPopupController == controller) _currentPopupController.reset();
    DequeueNextPopup(id);
}

void Scheduler::DisposeViewUnlessBusy() {
    // Called when the queues have run dry; a view that is loading or showing a popup is left to
    // that popup.
    if (!ViewBusy()) _webViewController.Dispose();
}

// Starts at most one popup per call; its close or failure leads here again for the next. Tagged
// popups go before waiting ones. `lastPopupId` names a popup that must not come directly again:
// after "a" closes with a, b waiting, "a" is dropped and "b" scheduled. An empty `lastPopupId`
// excludes no valid id.
void Scheduler::DequeueNextPopup(const std::string& lastPopupId) {
    _logger->LogDebug("[PopupTool] PopupScheduler:DequeueNextPopup");
    // Returns before anything is taken out, so both queues stay intact until a later call.
    if (ViewBusy()) {
        _logger->LogWarning(
            "[PopupTool] PopupScheduler:DequeueNextPopup - can't dequeue popups because there is a popup "
            "visible");
        return;
    }
    if (!_queuePopupsWithTag.empty()) {
        // Without a veto every popup may show, as in the permission check.
        if (_mayShowPopups && !_mayShowPopups()) {
            _logger->LogError("[PopupTool] Popup not loaded: disabled by the game!");
            AnalyticsEvents::SendEvent("popuptool:load-popup-failed", {{"reason", "disabled-popup-by-game"},
                                                                       {"popup_id", _queuePopupsWithTag.front()},
                                                                       {"added_to_waiting_queue", "true"}});
            // The tagged popup is still in its queue, as only its front was read. The waiting
            // popups are not tried either, since the same veto would apply to them.
            return;
        }
        _logger->LogInfo(
            "[PopupTool] PopupScheduler:DequeueNextPopup - popup with tag queue contains popups, dequeuing popups "
            "with tag first");
        return ForceShowPopup(DequeuePopupWithTag());
    }
    while (true) {
        if (_waitingPopupIds.empty()) {
            _logger->LogDebug("[PopupTool] PopupScheduler:DequeueNextPopup - no enqueued popups");
            return DisposeViewUnlessBusy();
        }
        // Only the main thread takes from the queue, so taking its first id after the check above cannot fail.
        std::string id;
        {
            const std::lock_guard lock(_waitingLock);
            id = _waitingPopupIds.front();
            _waitingPopupIds.pop_front();
        }
        if (id.empty() || id == lastPopupId) {
            _logger->LogError("[PopupTool] PopupScheduler:DequeueNextPopup - popup id not valid: {0}", id);
            continue;
        }
        // Reports the waiting time and forgets the entry, so the map does not keep the times of
        // popups that have left the queue.
        if (const auto queued = _queueTimeByPopupId.find(id); queued != _queueTimeByPopupId.end()) {
            AnalyticsEvents::SendEvent(
                "popuptool:show-popups-dequeued",
                {{"popup_id", id}, {"queue_time", fmt::format("{:.5f}", QueueClock() - queued->second)}});
            _queueTimeByPopupId.erase(queued);
        }
        _logger->LogDebug("[PopupTool] PopupScheduler:DequeueNextPopup - let's schedule popup: {0}", id);
        // During the delay the popup is in no queue and the view is not reserved for it. If
        // another popup takes the view meanwhile, `ScheduleRequestToShowPopup` puts this one at
        // the back of the queue.
        core::MainThreadDispatcher::DispatchAfter(NextPopupDelay,
                                                  Guard(this, [this, id] { ScheduleRequestToShowPopup(id); }));
        return;
    }
}

// Unlike the waiting queue, this one has no upper limit and raises no error: an empty id or a
// duplicate is only logged, so putting a popup back again does no harm.
void Scheduler::EnqueuePopupWithTag(const std::string& popupId) {
    if (popupId.empty()) {
        return _logger->LogError("[PopupTool] PopupScheduler:EnqueuePopupWithTag - popup id is null or empty");
    }
    if (std::ranges::find(_queuePopupsWithTag, popupId) != _queuePopupsWithTag.end()) {
        return _logger->LogInfo("[PopupTool] PopupScheduler:EnqueuePopupWithTag - popup id already on queue");
    }
    _queuePopupsWithTag.push_back(popupId);
}

// An empty string means that the queue had nothing to give.
std::string Scheduler::DequeuePopupWithTag() {
    if (_queuePopupsWithTag.empty()) {
        _logger->LogInfo("[PopupTool] PopupScheduler:DequeuePopupWithTag - Popups with tag queue is empty");
        return {};
    }
    std::string id = std::move(_queuePopupsWithTag.front());
    _queuePopupsWithTag.pop_front();
    return id;
}

// Goes straight to the controller without the checks of `ShowPopup` and `LoadPopup` for network
// and permission. These are made once the page has loaded, when the load notice calls `ShowPopup`.
// A popup that cannot start yet returns to the back of the tagged queue.
void Scheduler::ForceShowPopup(const std::string& popupId) {
    if (ViewBusy()) {
        _logger->LogError("[PopupTool] PopupScheduler:LoadPopup - there is already a popup visible!");
        AnalyticsEvents::SendEvent(
            "popuptool:load-popup-failed",
            {{"reason", "popup-already-visible"}, {"popup_id", popupId}, {"added_to_waiting_queue", "true"}});
        return EnqueuePopupWithTag(popupId);
    }
    if (CheckPopupDownload(popupId)) return LoadPopupController(popupId);
    EnqueuePopupWithTag(popupId);
}

void Scheduler::RetryPopups() {
    _logger->LogDebug("[PopupTool] PopupScheduler:RetryPopups");
    // The empty id means that no popup has just closed, so the first valid one waiting may be
    // taken whichever it is.
    DequeueNextPopup({});
}

void Scheduler::TryHidePopup() {
    // Hiding comes first, as the reset may drop the reference needed for the call. A loaded popup
    // is still held by `_currentLoadedPopupController`, so its later hide notice can lock the weak
    // pointer and finish the close.
    if (_currentPopupController) _currentPopupController->Hide(true);
    _currentPopupController.reset();
}

void Scheduler::Dispose() {
    // Only the view is disposed; the queues and the controllers stay as they are.
    _webViewController.Dispose();
}

void Scheduler::OnDownloaded(const OnResourceDownloadedEventArgs& args) {
    if (!args.Data) return _logger->LogError("[PopupTool] null popup received after resources downloading");
    // Only the front of the queue is compared, which keeps the order of requests: with a, b
    // waiting, a download of "b" starts nothing, while one of "a" takes "a" out if the view is
    // free and no tagged popup goes first.
    if (!_waitingPopupIds.empty() && _waitingPopupIds.front() == args.Data->Id()) DequeueNextPopup({});
}

}  // namespace karvex::liveops
