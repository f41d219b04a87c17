#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/scene/component.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex
namespace karvex::economy {
class ApplyAndDeliverClaimableReceiptRewards;
struct ClaimableReceipt;
}  // namespace karvex::economy
namespace karvex::ui {
class ILoadingAndErrorPopup;
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::subscriptions {

class SubscriptionService;

/// The perks box's claim button: "Unlocked", a countdown to the next box, or a wait for the next check-in.
class ButtonClaimView final : public Component {
public:
    struct ViewInfo {
        std::function<void()> OnButtonClicked;
        bool IsReadyToClaim = false;
        DateTime TimeToClaim;
    };

    /// The countdown is over: a new check-in is due.
    Signal<> TimeOver;

    void Describe(Fields& fields) override;

    void SetupUi(const ViewInfo& viewInfo);
    /// Counts `timeSpan` down on the button once a second, then shows the loading state and raises `TimeOver`.
    Routine RunCardTimer(TimeSpan timeSpan);

private:
    /// Waits for the next check-in, which is asked for after `delay` seconds.
    Routine AskAgainAfter(float delay);
    /// Hides the button state, shows the loading one and asks for the next check-in.
    void ShowLoadingState();

    Ref<Label> _buttonText;
    Ref<Button> _button;
    Ref<Label> _loadingText;
    Ref<SceneObject> _container;
    Ref<SceneObject> _containerLoading;
    std::function<void()> _onClick;
    /// Grows while the check-ins give no time to count down to, so that they are not sent back to back.
    float _retryDelay = 0;
};

/// From the tap to the rewards screen: the loading popup, the server's two steps, and the receipt shown.
class SubscriptionPerksLootBoxApplyClaim : public Tracked {
public:
    static constexpr std::string_view Background = "lootbox-background-1";
    static constexpr std::string_view BundleName = "loot-box";

    SubscriptionPerksLootBoxApplyClaim(SubscriptionService& service, ui::WindowFactory& windows,
                                       ui::PopupFactory& popups);
    ~SubscriptionPerksLootBoxApplyClaim() override;

    void OnClaimLootBox();
    void OnClaimSuccessful(const economy::ClaimableReceipt& receipt);

private:
    Ref<SubscriptionService> _subscriptionService;
    /// The claim's answer may come after the popup has gone with its scene, so the steps that follow the answer check
    /// it.
    Ref<ui::ILoadingAndErrorPopup> _loadingAndErrorPopup;
    std::unique_ptr<economy::ApplyAndDeliverClaimableReceiptRewards> _applyAndDeliverClaimableReceiptRewards;
};

/// Sets the claim button up from the held check-in, and asks again when its countdown is over.
class SubscriptionPerksLootBoxViewController : public Tracked {
public:
    SubscriptionPerksLootBoxViewController(SubscriptionService& service, Ref<ButtonClaimView> button,
                                           ui::WindowFactory& windows, ui::PopupFactory& popups);
    ~SubscriptionPerksLootBoxViewController() override;

    void OnPresent();
    ButtonClaimView::ViewInfo ParseButtonViewInfo();
    /// Asks for a new check-in once the button's countdown is over.
    void OnTimeRunOver();

private:
    Ref<SubscriptionService> _subscriptionService;
    Ref<ButtonClaimView> _buttonClaimView;
    std::unique_ptr<SubscriptionPerksLootBoxApplyClaim> _subscriptionPerksLootBoxApplyClaim;
};

}  // namespace karvex::subscriptions
