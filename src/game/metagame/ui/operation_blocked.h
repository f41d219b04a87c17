#pragma once

#include <optional>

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

/// Tries to reconnect in front of the player; after a few seconds it asks whether to retry or to play on offline.
/// The view controller and the blocking component run this one flow rather than a copy each: the component's differs
/// only in logging nothing, which a missing sender gives. It takes the connection and the status from the App when it
/// is made. As a tracked owner its subscriptions end with it, which stands for the controller's disposal.
class ReconnectionFlow : public Tracked {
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

    /// Each step is logged if there is a sender.
    ReconnectionFlow(ui::LazyViewReference<ui::GeneralProcessingView> processingView,
                     Ref<menus::ButtonDialogPopup> dialog,
                     std::optional<MetagameOperationBlockedUiAnalytics> analytics);

    /// Does nothing while connected.
    void Show();

private:
    void ShowConnectingFeedback();
    void ShowDialog();
    void OnDialogPopupRetryClicked();
    void OnDialogPopupPlayOfflineClick();
    void OnDialogDismissed();
    void OnSyncSuccess();
    void UnwireDialog();

    ui::LazyViewReference<ui::GeneralProcessingView> _generalProcessingView;
    Ref<menus::ButtonDialogPopup> _buttonDialogPopup;
    Ref<IMetagameConnection> _metagameConnection;
    Ref<IMetagameStatus> _metagameStatus;
    /// Only the purchase's flow reports; the blocking overlay's flow is made without one, so each report checks.
    std::optional<MetagameOperationBlockedUiAnalytics> _analytics;
    bool _isShowingReconnectingFeedback = false;
    bool _isShowingDialogPopup = false;
};

/// Runs the flow when a purchase with gems or tokens is refused for want of a connection.
class MetagameOperationBlockedViewController : public ReconnectionFlow {
public:
    MetagameOperationBlockedViewController(ui::LazyViewReference<ui::GeneralProcessingView> generalProcessingView,
                                           Ref<menus::ButtonDialogPopup> buttonDialogPopup);

private:
    void OnPurchaseFailedMetagameIsOffline(store::Currency purchaseCurrency);
};

/// Covers a part of a screen that needs the game server. A tap on its overlay button while offline runs the flow.
class BlockMetagameOperationUi : public Component {
public:
    static constexpr const char* titleKey = ReconnectionFlow::titleKey;
    static constexpr const char* contentKey = ReconnectionFlow::contentKey;
    static constexpr const char* retryConnectionKey = ReconnectionFlow::retryConnectionKey;
    static constexpr const char* playerOfflineKey = ReconnectionFlow::playerOfflineKey;
    static constexpr const char* reconnectingKey = ReconnectionFlow::reconnectingKey;
    static constexpr const char* connectedKey = ReconnectionFlow::connectedKey;
    static constexpr float retryConnectionScreenMaxDuration = ReconnectionFlow::retryConnectionScreenMaxDuration;

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateUi();
    void OnBlockButtonClicked();
    void OnSyncSuccess();

    Ref<RectTransform> _thisWidget;
    Ref<Button> _overlayButton;
    Ref<menus::ButtonDialogPopup> _buttonDialogPopup;
    /// Both groups are optional (the blocker's template has no connected group), so updating checks each.
    Ref<SceneObject> _showWhenConnectedGroup;
    Ref<SceneObject> _showWhenDisconnectedGroup;
    Ref<IMetagameConnection> _metagameConnection;
    Ref<IMetagameStatus> _metagameStatus;
    std::optional<ReconnectionFlow> _flow;
};

}  // namespace karvex::metagame
