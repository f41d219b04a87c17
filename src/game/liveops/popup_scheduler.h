#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "game/liveops/popup_view.h"

namespace karvex::liveops {

class ILiveopsPopupOfferExecutor;
class PopupController;
class ResourceManager;
struct OnResourceDownloadedEventArgs;

/// The game's executor of what popups ask for.
class ILiveopsCallToAction {
public:
    virtual ~ILiveopsCallToAction() = default;
    virtual void ExecutePopupAction(const PopupAction& action) = 0;
};

/// Decides when a popup is loaded and shown: one at a time, under the game's veto, the others waiting in turn.
class Scheduler : public Tracked {
public:
    static constexpr std::size_t MaxWaiting = 100;
    static constexpr float NextPopupDelay = 0.5f;

    /// A negative delay takes the view's default: 1 s and 15 s for the web view, 0 s for the native one.
    /// Without an offer executor, offer popups are refused.
    Scheduler(std::vector<std::string> popupIds, IWebViewController& webViewController, ResourceManager& resources,
              ILiveopsCallToAction* callToAction, ILiveopsPopupOfferExecutor* offersExecutor,
              std::function<bool()> mayShowPopups, float delayToClose, float delayToCloseAfterCta);
    ~Scheduler() override;

    Signal<const std::string&> OnPopupShowSuccess;
    Signal<const std::string&, const std::string&> OnPopupShowError;

    bool HasPendingPopups() const { return !_waiting.empty(); }
    void RetryPopups();
    void ShowPopup(const std::string& popupId, const std::string& impression = {});
    void ForceShowPopup(const std::string& popupId);
    void EnqueuePopupWithTag(const std::string& popupId);
    void Dispose();
    void TryHidePopup();
    bool CheckPopupDownload(const std::string& popupId);
    void EnqueueRequestToShowPopup(const std::string& popupId, const std::string& impression = {});

    /// The popup on show, or none.
    const std::string& VisiblePopupId() const;
    bool IsPopupVisible() const;
    const std::deque<std::string>& Waiting() const { return _waiting; }

private:
    bool VerifyPermissionToShowPopups(const std::string& popupId, bool onShowRequest, const std::string& impression);
    bool IsValidRequestToShowPopup(const std::string& popupId);
    void ScheduleRequestToShowPopup(const std::string& popupId);
    void LoadPopup(const std::string& popupId);
    void LoadPopupController(const std::string& popupId);
    void OnPopupWasClosed(const std::shared_ptr<PopupController>& controller);
    void DequeueNextPopup(const std::string& lastPopupId);
    void OnDownloaded(const OnResourceDownloadedEventArgs& args);
    void Refuse(const std::string& popupId, const std::string& reason, const std::string& error = {});
    void RaiseError(const std::string& popupId, const std::string& error);
    bool ViewBusy() const;

    std::deque<std::string> _waiting;
    std::deque<std::string> _withTag;
    std::map<std::string, float> _queueTimeByPopupId;
    std::vector<std::string> _popupIds;
    IWebViewController& _webView;
    ResourceManager& _resources;
    ILiveopsCallToAction* _callToAction;
    ILiveopsPopupOfferExecutor* _offersExecutor;
    std::function<bool()> _mayShowPopups;
    std::string _lastPopupIdToBeShown;
    std::shared_ptr<PopupController> _current;
    std::shared_ptr<PopupController> _currentLoaded;
    float _delayToClose = 0;
    float _delayToCloseAfterCta = 0;
    bool _isNetworkEnabled = true;
};

}  // namespace karvex::liveops
