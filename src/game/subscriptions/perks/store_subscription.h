#pragma once

#include <string>

#include "base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/global.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex {
class Button;
class LayoutGroup;
}  // namespace karvex
namespace karvex::ui {
class ButtonSelectionAnimator;
class WindowView;
}  // namespace karvex::ui
namespace karvex::store {
class BuyThanks;
}

namespace karvex::subscriptions {

class SubscriptionAnalyticsEventTrigger;
class SubscriptionAnalyticsHelper;
class SubscriptionBuyPanel;
class SubscriptionButton;
class SubscriptionPopup;

/// Which variant the store's Premium section shows.
struct SingleplayerStoreSubscriptionAbTestConfig
    : remoteconfig::ClientConfig<SingleplayerStoreSubscriptionAbTestConfig,
                                 "SingleplayerStoreSubscriptionAbTestConfig"> {
    bool ControlEnabled = false;
    bool StoreWithPopupEnabled = true;

    void Describe(Fields& fields);
};

/// Enables one of the two variants of the store's Premium section. Our section is laid out under the headshot
/// challenge's selector, which makes this same choice by `EnabledPopup` while the challenge is off, so no template of
/// ours places this component itself: placed in that window as well, it would enable a variant on every showing,
/// also while the challenge is on, and show that variant over the challenge's own panel.
class SingleplayerStoreSubscriptionAbTestSelector final : public Component {
public:
    KARVEX_ENUM(SingleplayerStoreSubscription, Control, StoreWithPopup);

    void Describe(Fields& fields) override;
    static SingleplayerStoreSubscription EnabledPopup();

private:
    void OnEnable() override;

    Ref<SceneObject> _control;
    Ref<SceneObject> _storeWithPopup;
};

/// The store-with-popup variant: the first visit in a run opens the subscription popup over the store, and once it
/// closes the section offers the periods itself.
class SingleplayerStoreSubscription final : public Component {
public:
    void Describe(Fields& fields) override;

    /// The section's continue button: buys the option chosen last.
    void TryGetSelectedSubscription();
    void HideContainer();
    /// Whether this run has opened the popup from the store.
    static bool PopupShowed();

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override { HideContainer(); }
    void ShowContainer();
    void ShowPopup();
    void OnPopupClose(ui::WindowView& window);
    void OnOptionChanged(Button& button);

    Ref<store::BuyThanks> _buyThanks;
    Ref<SubscriptionPopup> _subscriptionPopup;
    Ref<SceneObject> _container;
    Ref<SubscriptionAnalyticsHelper> _analyticsHelper;
    Ref<SubscriptionAnalyticsEventTrigger> _analyticsEventTrigger;
    Ref<SubscriptionBuyPanel> _selectedBuyPanel;
    /// One per run of the application, never saved: it starts false again with every engine.
    static Global<bool> _popupShowed;
};

/// Keeps the store section's continue text and first-days-free line in step with the chosen option.
class SingleplayerStoreSubscriptionTextsUpdater final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnSelectedButtonChanged(Button& button);

    Ref<SceneObject> _firstDaysFree;
    Ref<Button> _freeTrialButton;
    Ref<SubscriptionButton> _continueButton;
    Ref<ui::ButtonSelectionAnimator> _buttonAnimator;
    Ref<LayoutGroup> _subtitleGrid;
};

}  // namespace karvex::subscriptions
