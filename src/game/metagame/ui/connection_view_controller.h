#pragma once

#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/lazy_view.h"

namespace karvex {
class Label;
}

namespace karvex::ui {
class IosAndroidLoadingCircle;
}

namespace karvex::metagame {

class IMetagameStatus;

/// A spinner and a line about the connection, which the player cannot close.
class MetagameConnectionPopupView : public ui::PopupView {
public:
    static constexpr const char* syncKey = "MetagameResync";
    static constexpr const char* connectingKey = "MetagameConnecting";
    static constexpr const char* resyncSuccess = "MetagameResyncSuccess";
    static constexpr const char* resyncFail = "MetagameResyncFail";

    void Describe(Fields& fields) override;

    void ShowDataMismatch();
    void ShowConnecting();
    void ShowReconnectResult(bool success);

private:
    /// Up, the spinner turns and the player cannot close it.
    void OnLateEnable() override;
    void SetMessage(const char* key);

    Ref<ui::IosAndroidLoadingCircle> _loadingCircle;
    Ref<Label> _msgLabel;
};

/// Covers the menus while the game reconnects after a critical route has failed, and tells how that ended.
class MetagameConnectionViewController : public Tracked {
public:
    explicit MetagameConnectionViewController(ui::LazyViewReference<MetagameConnectionPopupView> popupView);

    /// Takes its two subscriptions off the status, when there still is one.
    void Dispose();

    /// Made on first use.
    Ref<MetagameConnectionPopupView> PopupView() const { return _lazyPopupView.Value(); }

private:
    void OnDataMismatch();
    void OnConnected();
    void OnGiveUp();
    void ShowResult(bool success);
    void StopTimeoutRoutine();

    ui::LazyViewReference<MetagameConnectionPopupView> _lazyPopupView;
    Ref<IMetagameStatus> _metagameStatus;
    bool _isDisplayingCriticalRouteFailMessage = false;
    RoutineHandle _timeoutRoutine;  // gives up, or dismisses the result
    /// Seconds between a result and the popup's dismissal.
    static constexpr float timeBeforeDismissingView = 2;
};

}  // namespace karvex::metagame
