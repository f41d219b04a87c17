#include "game/liveops/popup_scheduler.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/guard.h"
#include "base/log.h"
#include "engine/scene/time.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_controller.h"
#include "game/liveops/popup_data.h"
#include "game/liveops/popup_store.h"

namespace karvex::liveops {

Scheduler::Scheduler(std::vector<std::string> popupIds, IWebViewController& webViewController,
                     ResourceManager& resources, ILiveopsCallToAction* callToAction,
                     ILiveopsPopupOfferExecutor* offersExecutor, std::function<bool()> mayShowPopups,
                     float delayToClose, float delayToCloseAfterCta)
    : _popupIds(std::move(popupIds)),
      _webView(webViewController),
      _resources(resources),
      _callToAction(callToAction),
      _offersExecutor(offersExecutor),
      _mayShowPopups(std::move(mayShowPopups)) {
    const bool isWebView = webViewController.Name() == "WebViewController";
    _delayToClose = delayToClose < 0 ? (isWebView ? 1.0f : 0.0f) : delayToClose;
    _delayToCloseAfterCta = delayToCloseAfterCta < 0 ? (isWebView ? 15.0f : 0.0f) : delayToCloseAfterCta;
    resources.OnResourceDownloaded.Subscribe(this, &Scheduler::OnDownloaded);
}

Scheduler::~Scheduler() {
    if (_current) _current->Dispose();
}

bool Scheduler::ViewBusy() const {
    return _webView.IsLoading() || _webView.IsVisible();
}

const std::string& Scheduler::VisiblePopupId() const {
    static const std::string none;
    return _current && _webView.IsVisible() ? _current->Id() : none;
}

bool Scheduler::IsPopupVisible() const {
    return _webView.IsVisible();
}

void Scheduler::RaiseError(const std::string& popupId, const std::string& error) {
    if (!OnPopupShowError.HasSubscribers()) return;
    OnPopupShowError(popupId, error);
    AnalyticsEvents::SendEvent("popuptool:show-popups-failed-callback-invoked",
                               {{"reason", error}, {"popup_id", popupId}});
}

void Scheduler::Refuse(const std::string& popupId, const std::string& reason, const std::string& error) {
    AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"reason", reason},
                                                                {"popup_id", popupId},
                                                                {"reload_triggered", "false"},
                                                                {"added_to_waiting_queue", "false"}});
    RaiseError(popupId, error.empty() ? reason : error);
}

void Scheduler::EnqueueRequestToShowPopup(const std::string& popupId, const std::string& impression) {
    std::string reason;
    if (std::ranges::find(_waiting, popupId) != _waiting.end()) {
        Log::Warning("[PopupTool] popup already in the waiting queue: {}", popupId);
        reason = "popup-already-visible-and-duplicated-id-in-queue";
    } else if (_waiting.size() < MaxWaiting) {
        _waiting.push_back(popupId);
        _queueTimeByPopupId[popupId] = Time::NowAsDouble() > 0 ? static_cast<float>(Time::NowAsDouble()) : 0;
        AnalyticsEvents::SendEvent("popuptool:show-popups-enqueued",
                                   {{"popup_id", popupId}, {"impression", impression}});
        return;
    } else {
        Log::Warning("[PopupTool] reached max number of waiting popups! Popup will not be displayed: {}", popupId);
        reason = "popup-already-visible-and-max-queue";
    }
    AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"reason", reason},
                                                                {"popup_id", popupId},
                                                                {"reload_triggered", "false"},
                                                                {"added_to_waiting_queue", "false"},
                                                                {"impression", impression}});
    RaiseError(popupId, reason);
}

bool Scheduler::VerifyPermissionToShowPopups(const std::string& popupId, bool onShowRequest,
                                             const std::string& impression) {
    if (!_mayShowPopups || _mayShowPopups()) return true;
    Log::Warning("[PopupTool] popup blocked by the game!");
    _lastPopupIdToBeShown.clear();
    _webView.Dispose();
    EnqueueRequestToShowPopup(popupId);
    if (onShowRequest) {
        AnalyticsEvents::SendEvent("popuptool:show-popups-disabled", {{"reason", "disabled-popup-by-game"},
                                                                      {"popup_id", popupId},
                                                                      {"added_to_waiting_queue", "true"},
                                                                      {"impression", impression}});
        RaiseError(popupId, "disabled-popup-by-game");
    }
    return false;
}

bool Scheduler::CheckPopupDownload(const std::string& popupId) {
    if (_resources.IsResourcesAvailable(popupId)) return true;
    Log::Warning("[PopupTool] Popup data not downloaded yet!");
    AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"reason", "popup-not-initialized"},
                                                                {"popup_id", popupId},
                                                                {"reload_triggered", "false"},
                                                                {"added_to_waiting_queue", "true"}});
    return false;
}

bool Scheduler::IsValidRequestToShowPopup(const std::string& popupId) {
    if (popupId.empty()) {
        Log::Error("[PopupTool] Invalid popupId: {}", popupId);
        Refuse(popupId, "null-popupid");
        return false;
    }
    if (!_resources.IsPopupIdOnList(popupId)) {
        Log::Error("[PopupTool] Incorrect popupId: {}, it should be requested in UpdatePopupList.", popupId);
        Refuse(popupId, "unknown-popup-id", "invalid-popupid");
        return false;
    }
    if (CheckPopupDownload(popupId)) return true;
    EnqueueRequestToShowPopup(popupId);
    return false;
}

void Scheduler::ShowPopup(const std::string& popupId, const std::string& impression) {
    if (!_isNetworkEnabled) {
        EnqueueRequestToShowPopup(popupId, impression);
        return;
    }
    if (!VerifyPermissionToShowPopups(popupId, true, impression)) return;
    if (!IsValidRequestToShowPopup(popupId)) return;
    bool pass = false;
    if (_currentLoaded && _currentLoaded->Id() == popupId && _currentLoaded->IsLoaded()) {
        _current = _currentLoaded;
        pass = true;
    } else if (!ViewBusy()) {
        if (_current && _current->Id() == popupId && _current->IsLoaded()) {
            pass = true;
        } else if (_current) {
            // Another popup is on its way to the view: this one waits its turn rather than being lost.
            EnqueueRequestToShowPopup(popupId, impression);
            return;
        } else if (!_waiting.empty()) {
            EnqueueRequestToShowPopup(popupId, impression);
            DequeueNextPopup({});
            return;
        } else {
            ScheduleRequestToShowPopup(popupId);
            return;
        }
    } else {
        if (_current && _current->Id() == popupId) {
            AnalyticsEvents::SendEvent(
                "popuptool:show-popups-failed",
                {{"reason", "popup-already-visible"}, {"popup_id", popupId}, {"impression", impression}});
        } else {
            EnqueueRequestToShowPopup(popupId, impression);
        }
        return;
    }
    if (!pass) return;
    _current->Show();
    _lastPopupIdToBeShown.clear();
    AnalyticsEvents::SendEvent("popuptool:show-popups-success", {{"popup_id", popupId}, {"impression", impression}});
}

void Scheduler::ScheduleRequestToShowPopup(const std::string& popupId) {
    if (popupId == _lastPopupIdToBeShown) {
        Log::Warning("[PopupTool] Same popup requested!");
        return Refuse(popupId, "same-popup-requested");
    }
    if (ViewBusy()) return EnqueueRequestToShowPopup(popupId);
    _lastPopupIdToBeShown = popupId;
    LoadPopup(popupId);
}

void Scheduler::LoadPopup(const std::string& popupId) {
    const auto failed = [&](const char* reason, bool queued) {
        AnalyticsEvents::SendEvent(
            "popuptool:load-popup-failed",
            {{"reason", reason}, {"popup_id", popupId}, {"added_to_waiting_queue", queued ? "true" : "false"}});
    };
    if (_webView.IsVisible()) {
        Log::Error("[PopupTool] PopupScheduler:LoadPopup - there is already a popup visible!");
        failed("popup-already-visible", true);
        return EnqueueRequestToShowPopup(popupId);
    }
    if (!VerifyPermissionToShowPopups(popupId, false, {})) return failed("disabled-popup-by-game", true);
    if (!CheckPopupDownload(popupId)) return EnqueueRequestToShowPopup(popupId);
    LoadPopupController(popupId);
}

void Scheduler::LoadPopupController(const std::string& popupId) {
    const std::shared_ptr<PopupData> data = _resources.GetPopupDataById(popupId);
    const auto failed = [&](const char* reason) {
        AnalyticsEvents::SendEvent("popuptool:load-popup-failed",
                                   {{"reason", reason}, {"popup_id", popupId}, {"added_to_waiting_queue", "false"}});
    };
    if (!data) {
        Log::Error("[PopupTool] PopupScheduler:LoadPopup - popup data not found: {} !", popupId);
        return failed("invalid-popupid");
    }
    if (!data->IsAnnouncement() && !_offersExecutor) {
        Log::Error(
            "[PopupTool] configuration error: you should pass an offer executor to PTConfig if the popup is an "
            "offer and not a simple announcement.");
        return failed("null-offer-executor");
    }
    if (!data->Controller()) Log::Debug("[PopupTool] Creating controller for popup {}", popupId);
    const std::shared_ptr<PopupController> controller = data->CreateController(_webView, _resources, _offersExecutor);
    controller->SetDelayToClose(_delayToClose);
    controller->SetDelayToCloseAfterCTA(_delayToCloseAfterCta);
    if (!controller->IsAlreadyInitialized()) {
        const std::weak_ptr<PopupController> weak = controller;
        controller->OnShow.Subscribe(this, [this, popupId] {
            if (OnPopupShowSuccess.HasSubscribers()) {
                OnPopupShowSuccess(popupId);
                AnalyticsEvents::SendEvent("popuptool:show-popups-success-callback-invoked", {{"popup_id", popupId}});
            }
        });
        controller->OnHide.Subscribe(this, [this, weak] {
            const auto closed = weak.lock();
            if (!closed) return;
            if (_currentLoaded == closed) _currentLoaded.reset();
            OnPopupWasClosed(closed);
        });
        controller->OnError.Subscribe(this, [this, weak, popupId](const std::string& error) {
            const auto failing = weak.lock();
            if (!failing) return;
            Log::Error("[PopupTool] Error when showing popup {}", popupId);
            AnalyticsEvents::SendEvent("popuptool:show-popups-failed", {{"reason", error},
                                                                        {"popup_id", popupId},
                                                                        {"reload_triggered", "false"},
                                                                        {"added_to_waiting_queue", "false"}});
            if (_currentLoaded == failing) _currentLoaded.reset();
            OnPopupWasClosed(failing);
            RaiseError(popupId, error);
        });
        controller->OnLoad.Subscribe(this, [this, weak, popupId] {
            _currentLoaded = weak.lock();
            AnalyticsEvents::SendEvent("popuptool:load-popup-success", {{"popup_id", popupId}});
            ShowPopup(popupId);
        });
        if (_callToAction) {
            controller->OnExecuteAction.Subscribe(
                this, [this](const PopupAction& action) { _callToAction->ExecutePopupAction(action); });
        }
    }
    _current = controller;
    if (controller->IsLoaded() && _webView.IsVisible()) {
        _currentLoaded = controller;
        ShowPopup(popupId);
    } else {
        controller->Load();
    }
}

void Scheduler::OnPopupWasClosed(const std::shared_ptr<PopupController>& controller) {
    controller->Dispose();
    if (_current == controller) _current.reset();
    const std::string id = controller->Id();
    if (const std::shared_ptr<PopupData> data = controller->Data()) data->ResetController();
    DequeueNextPopup(id);
}

void Scheduler::DequeueNextPopup(const std::string& lastPopupId) {
    if (ViewBusy()) {
        Log::Warning(
            "[PopupTool] PopupScheduler:DequeueNextPopup - can't dequeue popups because there is a popup "
            "visible");
        return;
    }
    if (!_withTag.empty()) {
        if (_mayShowPopups && !_mayShowPopups()) {
            AnalyticsEvents::SendEvent("popuptool:load-popup-failed", {{"reason", "disabled-popup-by-game"},
                                                                       {"popup_id", _withTag.front()},
                                                                       {"added_to_waiting_queue", "true"}});
            return;
        }
        const std::string tagged = _withTag.front();
        _withTag.pop_front();
        return ForceShowPopup(tagged);
    }
    while (true) {
        if (_waiting.empty()) {
            if (!ViewBusy()) _webView.Dispose();
            return;
        }
        const std::string id = _waiting.front();
        _waiting.pop_front();
        if (id.empty() || id == lastPopupId) {
            Log::Error("[PopupTool] PopupScheduler:DequeueNextPopup - popup id not valid: {}", id);
            _queueTimeByPopupId.erase(id);
            continue;
        }
        if (const auto queued = _queueTimeByPopupId.find(id); queued != _queueTimeByPopupId.end()) {
            AnalyticsEvents::SendEvent(
                "popuptool:show-popups-dequeued",
                {{"popup_id", id},
                 {"queue_time", fmt::format("{:.5f}", static_cast<float>(Time::NowAsDouble()) - queued->second)}});
            _queueTimeByPopupId.erase(queued);
        }
        core::MainThreadDispatcher::DispatchAfter(NextPopupDelay,
                                                  Guard(this, [this, id] { ScheduleRequestToShowPopup(id); }));
        return;
    }
}

void Scheduler::EnqueuePopupWithTag(const std::string& popupId) {
    if (popupId.empty() || std::ranges::find(_withTag, popupId) != _withTag.end()) return;
    _withTag.push_back(popupId);
}

void Scheduler::ForceShowPopup(const std::string& popupId) {
    if (ViewBusy()) {
        AnalyticsEvents::SendEvent(
            "popuptool:load-popup-failed",
            {{"reason", "popup-already-visible"}, {"popup_id", popupId}, {"added_to_waiting_queue", "true"}});
        return EnqueuePopupWithTag(popupId);
    }
    if (CheckPopupDownload(popupId)) return LoadPopupController(popupId);
    EnqueuePopupWithTag(popupId);
}

void Scheduler::RetryPopups() {
    DequeueNextPopup({});
}

void Scheduler::TryHidePopup() {
    if (_current) _current->Hide(true);
    _current.reset();
}

void Scheduler::Dispose() {
    _webView.Dispose();
}

void Scheduler::OnDownloaded(const OnResourceDownloadedEventArgs& args) {
    if (!args.Data) return Log::Error("[PopupTool] null popup received after resources downloading");
    if (!_waiting.empty() && _waiting.front() == args.Data->Id()) DequeueNextPopup({});
}

}  // namespace karvex::liveops
