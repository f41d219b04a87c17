#pragma once

#include "engine/scene/component.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/ui/windows/lazy_view.h"

namespace karvex {
class Button;
class RectTransform;
}  // namespace karvex

namespace karvex::menus {
class ButtonDialogPopup;
}

namespace karvex::store {
enum class Currency;
}

namespace karvex::ui {
class GeneralProcessingView;
}

namespace karvex::metagame {

class IMetagameConnection;
class IMetagameStatus;

/// The steps of the reconnection flow that a purchase refused for want of a connection starts.
class MetagameOperationBlockedUiAnalytics : public analytics::AnalyticsSender {
public:
    static constexpr const char* eventBossDialogPopupShow = "BossDialogPopupShow";
    static constexpr const char* eventRetryConnectionClicked = "RetryConnectionClicked";
    static constexpr const char* eventPlayOfflineClicked = "PlayOfflineClicked";
    static constexpr const char* eventConnectedFeedbackShow = "ConnectedFeedbackShow";
    static constexpr const char* eventConnectingFeedbackShow = "ConnectingFeedbackShow";

    /// Starts the interaction that every later event of this sender carries.
    void LogBossDialogPopupShow();
    void LogRetryConnectionClicked() { LogEvent(eventRetryConnectionClicked); }
    void LogPlayOfflineClicked() { LogEvent(eventPlayOfflineClicked); }
    void LogConnectedFeedbackShow() { LogEvent(eventConnectedFeedbackShow); }
    void LogConnectingFeedbackShow() { LogEvent(eventConnectingFeedbackShow); }
};

/// Tries to reconnect in front of the player when a purchase with gems or tokens is refused for want of a connection;
/// after a few seconds it asks whether to retry or to play on offline. Every step is reported.
class MetagameOperationBlockedViewController : public Tracked {
public:
    static constexpr const char* titleKey = "BlockMetagameOfflineTitle";
    static constexpr const char* contentKey = "BlockMetagameContent";
    static constexpr const char* retryConnectionKey = "BlockMetagameRetryConnection";
    static constexpr const char* playerOfflineKey = "BlockMetagamePlayOffline";
    static constexpr const char* reconnectingKey = "BlockMetagameReconnecting";
    static constexpr const char* connectedKey = "BlockMetagameConnected";
    /// Seconds that the reconnecting overlay stays up before the dialog replaces it. The overlay counts them, and its
    /// connected message's, in real time rather than game time: a game paused behind it would otherwise keep the player
    /// under an overlay that cannot be closed.
    static constexpr float retryConnectionScreenMaxDuration = 4;

    MetagameOperationBlockedViewController(ui::LazyViewReference<ui::GeneralProcessingView> generalProcessingView,
                                           Ref<menus::ButtonDialogPopup> buttonDialogPopup);

    /// Does nothing while connected.
    void Show();
    /// Takes its subscriptions off the store and the status, when they are still there.
    void Dispose();

private:
    void OnPurchaseFailedMetagameIsOffline(store::Currency purchaseCurrency);
    void ShowConnectingFeedback();
    void ShowDialog();
    void OnDialogPopupRetryClicked();
    void OnDialogPopupPlayOfflineClick();
    void OnDialogDismissed();
    void OnSyncSuccess();
    void UnwireDialog();

    Ref<menus::ButtonDialogPopup> _buttonDialogPopup;
    ui::LazyViewReference<ui::GeneralProcessingView> _generalProcessingView;
    Ref<IMetagameConnection> _metagameConnection;
    Ref<IMetagameStatus> _metagameStatus;
    MetagameOperationBlockedUiAnalytics _analytics;
    bool _isShowingReconnectingFeedback = false;
    bool _isShowingDialogPopup = false;
};

/// Covers a part of a screen that needs the game server. A tap on its overlay button while offline tries to reconnect
/// in front of the player, as the purchases' controller does, without reporting.
class BlockMetagameOperationUi : public Component {
public:
    static constexpr const char* titleKey = MetagameOperationBlockedViewController::titleKey;
    static constexpr const char* contentKey = MetagameOperationBlockedViewController::contentKey;
    static constexpr const char* retryConnectionKey = MetagameOperationBlockedViewController::retryConnectionKey;
    static constexpr const char* playerOfflineKey = MetagameOperationBlockedViewController::playerOfflineKey;
    static constexpr const char* reconnectingKey = MetagameOperationBlockedViewController::reconnectingKey;
    static constexpr const char* connectedKey = MetagameOperationBlockedViewController::connectedKey;
    static constexpr float retryConnectionScreenMaxDuration =
        MetagameOperationBlockedViewController::retryConnectionScreenMaxDuration;

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateUi();
    void OnBlockButtonClicked();
    void ShowConnectingFeedback();
    void ShowDialog();
    void OnDialogPopupRetryClicked();
    void OnDialogPopupPlayOfflineClick();
    void OnDialogDismissed();
    void OnSyncSuccess();
    void UnwireDialog();

    Ref<RectTransform> _thisWidget;
    Ref<Button> _overlayButton;
    Ref<menus::ButtonDialogPopup> _buttonDialogPopup;
    /// Both groups are optional (the blocker's template has no connected group), so updating checks each.
    Ref<SceneObject> _showWhenConnectedGroup;
    Ref<SceneObject> _showWhenDisconnectedGroup;
    Ref<IMetagameConnection> _metagameConnection;
    Ref<IMetagameStatus> _metagameStatus;
    bool _isShowingReconnectingFeedback = false;
    bool _isShowingDialogPopup = false;
};

}  // namespace karvex::metagame
