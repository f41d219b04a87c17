#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/view_controller.h"
#include "game/subscriptions/popup/offer_impression.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex
namespace karvex::store {
class BuyPanel;
class StoreItemPackData;
}  // namespace karvex::store
namespace karvex::ui {
struct ScreenViewControllerInput;
class TweenOrchestrator;
class BulletPointBoxAnimator;
}  // namespace karvex::ui

namespace karvex::challenges {

class HeadshotChallenge;
class HeadshotChallengeCardUi;
class HeadshotChallengeIconAndBarAnimator;
class HeadshotSkullIconAnimatorController;

/// What a level with headshots added: the count, a line on how far it is, and the skull and bar filling.
class HeadshotChallengePopupUi : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    void InitUi();
    void UpdateAmountLabel(float progress);
    void SetAmountLabelToFinalValue();

private:
    void OnCreate() override;
    void OnWillShow() override;
    void OnLateEnable() override;
    void OnWillDismiss() override;
    void InitializeLabels();
    void OnTweensEnded(bool isPlayingForward);

    Ref<ui::TweenOrchestrator> _orchestrator;
    Ref<HeadshotChallengeIconAndBarAnimator> _iconAndBarAnimator;
    Ref<Label> _popupSubtitleTop;
    Ref<Label> _popupSubtitleBot;
    Ref<Label> _buttonLabel;
    Ref<Label> _amountLabel;
    int _headshotsCount = 0;
    int _headshotsRequired = 0;
    float _headshotsRatio = 0;
};

/// The challenge done: the free trial of the premium subscription, to start or to close.
class HeadshotChallengeCompletePopupUi : public ui::PopupView {
public:
    using PopupView::Show;

    Signal<> PressedClose;
    Signal<> PressedStartFreeTrial;

    void Describe(Fields& fields) override;

    void OnPressedStartFreeTrial();
    void OnPressedClose();
    void UpdateAmountLabel(float progress);
    void SetAmountLabelToFinalValue();

private:
    void OnCreate() override;
    void OnWillShow() override;
    void OnLateEnable() override;
    void OnIntroAnimationEnded(bool playingForward);

    /// The popup's buy component, bound to the free trial.
    Ref<store::BuyPanel> _buyPanel;
    Ref<store::StoreItemPackData> _freeTrialItemData;
    Ref<Label> _headshotsAmountLabel;
    Ref<ui::TweenOrchestrator> _showOrchestrator;
    Ref<ui::TweenOrchestrator> _titleOrchestrator;
    Ref<ui::TweenOrchestrator> _subtitleOrchestrator;
    Ref<ui::BulletPointBoxAnimator> _bulletPointBoxAnimator;
    Ref<HeadshotChallengeIconAndBarAnimator> _iconAndBarAnimator;
    int _headShotsCount = 0;
    int _headShotsRequired = 0;
    bool _hasPlayedIntro = false;
    bool _buying = false;
    std::optional<subscriptions::OfferImpression> _impressionData;
};

/// Asks whether to give up the earned free trial; giving it up starts the challenge over after a wait.
class HeadshotChallengeLastChancePopup : public ui::PopupView {
public:
    using PopupView::Show;

    Signal<> PressedLoseFreeTrial;
    Signal<> BackPressed;

    void Describe(Fields& fields) override;

    void InitUi();
    void OnPressedBack();
    void OnPressedLoseFreeTrial();

private:
    void OnWillShow() override;

    Ref<ui::TweenOrchestrator> _orchestrator;
    Ref<HeadshotSkullIconAnimatorController> _skullIcon;
    Ref<Label> _amountLabel;
    Ref<Image> _progressBarFill;
    int _headShotsCount = 0;
    int _headShotsRequired = 0;
    float _headShotsRatio = 0;
    bool _hasPlayedIntro = false;
};

/// At a level's end: the progress popup and then the mini card, the mini card alone, or the free-trial offer and, when
/// it is closed, the last chance.
/// Its handlers on the preloaded popups are owned by it, so they go with it; its screens still call Dispose when they
/// are dismissed, since the controller itself lives on until the screen is let go.
class HeadshotChallengeEndLevelViewController : public ui::WindowViewController {
public:
    explicit HeadshotChallengeEndLevelViewController(const ui::ScreenViewControllerInput& input);

    void Show();
    void ShowPopupThenCard();
    void OnPopupDismissed(ui::WindowView& popup);
    void ShowAreYouSure(ui::WindowView& popup);
    void Dispose();

private:
    HeadshotChallenge& Challenge();
    /// What `Show` decides: a popup, the card or nothing.
    void ChooseWhatShows();

    Ref<HeadshotChallengeCardUi> _card;
    Ref<HeadshotChallengePopupUi> _headshotChallengePopup;
    Ref<ui::PopupView> _headshotChallengeCompletePopup;
    Ref<HeadshotChallengeLastChancePopup> _headshotChallengeLastChancePopup;
    /// The model, taken on first use.
    HeadshotChallenge* _hdChallenge = nullptr;
};

}  // namespace karvex::challenges
