/*
 * Runs the popup around the rewards: it fades in the title and the claim button, and wakes the
 * button once the given delay is over. SetupUiAndShow puts everything in its hidden state and
 * builds the timeline, at whose end EnablePopupDismiss allows the dismissal. The claim button and
 * the back key both raise OnDismiss, so whoever listens there decides what closing means.
 */
#include "game/economy/rewards/screen/rewards_screen_popup_view.h"

#include "engine/audio/audio_source.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/ui/popups/popups_manager.h"
#include "game/app/app.h"
#include "game/bundles/views/download_util.h"
#include "game/economy/rewards/screen/reward_view.h"

namespace karvex::economy {

KARVEX_COMPONENT(RewardsScreenPopupView);

void RewardsScreenPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("title", _title);
    // Our labels fade through a canvas group of their own.
    fields.Required("titleCanvasGroup", _titleCanvasGroup);
    fields.Required("rewardsContainer", _rewardsContainer);
    fields.Required("rewardViewTemplate", _rewardViewTemplate);
    fields.Required("rewardsRowTemplate", _rewardsRowTemplate);
    fields.Required("claimButton", _claimButton);
    fields.Required("claimButtonCanvasGroup", _claimButtonCanvasGroup);
    fields.Required("backgroundImage", _backgroundImage);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields.Required("rewardVisualSelector", _rewardVisualSelector);
    fields("openPopupSound", _openPopupSound);
    fields.Required("audioSource", _audioSource);
    fields.Method("OnGoBackClicked", &RewardsScreenPopupView::OnGoBackClicked);
}

void RewardsScreenPopupView::OnCreate() {
    PopupView::OnCreate();
    // Makes this popup known to the manager as soon as it is created, before OnStart has connected
    // the button.
    App::PopupsManager().SetRewardsScreenPopupView(this);
}

void RewardsScreenPopupView::OnStart() {
    PopupView::OnStart();
    // The signal is raised at the click, so listeners that join OnDismiss after this point are
    // reached too.
    _claimButton->Clicked.Subscribe(this, [this] { OnDismiss(); });
}

void RewardsScreenPopupView::OnEnable() {
    PopupView::OnEnable();
    if (App::AudioEnabled()) core::AudioSourceExtensions::PlayOneShot(*_audioSource, _openPopupSound);
}

void RewardsScreenPopupView::OnDestroy() {
    // Drops the listeners before the base class does its own cleanup, so that nothing raised there
    // can still reach them.
    OnDismiss.Clear();
    PopupView::OnDestroy();
}

// The view info is only read during the call and need not outlive it. Calling this again starts
// over from the hidden state.
void RewardsScreenPopupView::SetupUiAndShow(const ViewInfo& viewInfo) {
    // A timeline from an earlier call could otherwise enable the button too soon.
    _opening.Kill();
    _titleCanvasGroup->SetAlpha(0);
    _claimButtonCanvasGroup->SetAlpha(0);
    _claimButton->SetInteractable(false);
    const RewardVisualSelector::RewardAnimation& animation = viewInfo.RewardAnimation;
    CanvasGroup* title = _titleCanvasGroup.Get();
    CanvasGroup* claim = _claimButtonCanvasGroup.Get();
    // With a title delay of 0.5, a title duration of 0.3 and a tap delay of 2, the title fades in
    // from 0.5 to 0.8 seconds, the button from 0 to 2, and the button starts to react at 2.
    _opening =
        Sequence(this)
            .Insert(animation.titleAnimationDelay, tween::FromTo(this, 0.0F, 1.0F, animation.titleAnimationDuration,
                                                                 [title](float alpha) { title->SetAlpha(alpha); }))
            .Insert(0, tween::FromTo(this, 0.0F, 1.0F, viewInfo.DelayTapToContinueAnimation,
                                     [claim](float alpha) { claim->SetAlpha(alpha); }))
            .InsertCallback(viewInfo.DelayTapToContinueAnimation, [this] { EnablePopupDismiss(); })
            .SetRealTime();
}

// Opens both ways of closing together: the button itself and the popup's own permission to be
// dismissed.
void RewardsScreenPopupView::EnablePopupDismiss() {
    _claimButton->SetInteractable(true);
    SetCanDismiss(true);
}

bool RewardsScreenPopupView::ClaimButtonInteractable() const {
    return _claimButton->Interactable();
}

RewardVisualSelector::RewardAnimation RewardsScreenPopupView::GetRewardAnimation(RewardVisualType type) const {
    return _rewardVisualSelector->SelectRewardVisual(type);
}

void RewardsScreenPopupView::SetBackgroundImage(const Sprite& sprite) {
    // White leaves the sprite's colours as they are, where a tint left on the image would change
    // them.
    _backgroundImage->SetColor(Color::White);
    _backgroundImage->SetSprite(sprite);
}

// Does not ask whether the claim button is enabled.
void RewardsScreenPopupView::OnGoBackClicked() {
    OnDismiss();
}

}  // namespace karvex::economy
