#pragma once

#include <functional>
#include <memory>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "game/economy/performancerewards/performance_reward_metrics.h"
#include "game/economy/performancerewards/performance_reward_offer_client.h"

namespace karvex::menus {
class MenusUiControl;
class TutorialPopups;
}  // namespace karvex::menus

namespace karvex::weapons {
class Arsenal;
}

namespace karvex::economy {

class PerformanceRewardBuyConfirmation;
class PerformanceRewardsUiElements;

using PerformanceRewardBuyStarted = Signal<std::function<void()>, Ref<PerformanceRewardBuyConfirmation>>;

/// Decides when and where the performance-reward presentation shows: on the missions screen once no popup runs, the
/// boss's dialogs, the ceremony and its offer popup. It keeps the arsenal's speech bubble in step with the offer,
/// turns the buttons into events for the controller, and after a purchase shows the arsenal and the prize.
/// The arsenal is found when it is created rather than set on the scene: it is a window that the window factory makes,
/// not an object of the menus scene. The menus' popup stack stands for the window manager whose windows block the
/// presentation: the menus keep their popups on that stack, with no window manager over the popups' container.
class PerformanceRewardPresenter : public Component {
public:
    /// Each with what to run after a successful purchase, and the confirmation to ask with.
    PerformanceRewardBuyStarted OfferAcceptedFromPopup;
    PerformanceRewardBuyStarted OfferAcceptedFromSpeechBubble;
    Signal<> GoToArsenalFromPopup;
    Signal<> ShowSpeechBubble;
    Signal<> FinishedRewarding;
    Signal<> CeremonialFinish;

    void Describe(Fields& fields) override;

    void SetOffer(PerformanceRewardOfferPtr offer, bool showSpeechBubbleSpecialOfferSticker);
    void StartPresentation(PlayerPerformances playerPerformances);
    void StartTutorialPresentation();

    /// What the presentation's tests look at; nothing in the game reads these three.
    const PerformanceRewardOfferPtr& CurrentOffer() const { return _currentOffer; }
    bool IsTopBarRaised() const;
    PerformanceRewardsUiElements& UiElements() const { return *_uiElements; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    Routine PlayOnMissionsScreen(std::function<void()> action);
    Routine PlayTutorialPresentation();
    Routine WaitRunningPopupsDismiss();
    void StartBossPresentation();
    void StartCeremonial();
    void OnCeremonialEnded();
    void OnOfferEnded();
    void OnPopupOfferAccepted(std::function<void()> buyFinished);
    void OnPopupGoToArsenal();
    void OnSpeechBubbleShow();
    void OnSpeechBubbleSoftCurrencyClicked();
    void OnSpeechBubbleHardCurrencyClicked(std::function<void()> buyFinished);
    void OnPurchaseSucceeded();
    /// What a purchase from the popup or the speech bubble runs once it is done: its own end, then ours.
    std::function<void()> AfterPurchase(std::function<void()> buyFinished);
    void OnFinishedRewarding();
    void SetArsenalSpeechBubbleEnabled(bool enabled);
    void SetCurrencyButtonsEnabled(bool enabled);
    void ChangeTopBarPanelSortingOrderToForeground();
    void ChangeTopBarPanelSortingOrderToDefault();

    Ref<PerformanceRewardSpecialCardSetupData> _specialCardSetupData;
    Ref<menus::MenusUiControl> _menuControl;
    Ref<menus::TutorialPopups> _tutorialPopups;
    Ref<weapons::Arsenal> _arsenal;
    bool _isPlayingTutorial = false;
    int _topBarSortingLayer = 0;
    bool _isTopBarSortingLayerInitialized = false;
    PerformanceRewardOfferPtr _currentOffer;
    PlayerPerformances _playerPerformances;
    Ref<PerformanceRewardsUiElements> _uiElements;
    RoutineHandle _presentation;
};

}  // namespace karvex::economy
