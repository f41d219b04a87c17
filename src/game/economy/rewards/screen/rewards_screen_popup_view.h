#pragma once

#include "base/signal.h"

#include <functional>
#include <string_view>

#include "engine/tween/tween.h"
#include "engine/widgets/sprite.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/ui_control.h"
#include "game/economy/rewards/screen/reward_visual_selector.h"

namespace karvex {
class AudioSource;
class Button;
class CanvasGroup;
class Image;
class Label;
class Transform;
}  // namespace karvex

namespace karvex::bundles {
class BundleDownloadUtilView;
}

namespace karvex::economy {

class RewardView;

/// Every reward of one receipt at once, in rows, over a picture; its claim button wakes when the last one has landed.
/// Other popups wait while it is up. It is filled by `ApplyAndDeliverClaimableReceiptRewards`.
class RewardsScreenPopupView : public ui::PopupView, public ui::IBackButtonController {
public:
    static constexpr std::string_view TemplateName = "RewardsScreenPopup";

    struct ViewInfo {
        float DelayTapToContinueAnimation = 0;
        RewardVisualSelector::RewardAnimation RewardAnimation;
    };

    /// Raised by the claim button once it is enabled, and by the back key at any time. No one listens at first.
    Signal<> OnDismiss;

    void Describe(Fields& fields) override;

    void SetupUiAndShow(const ViewInfo& viewInfo);
    void EnablePopupDismiss();
    RewardVisualSelector::RewardAnimation GetRewardAnimation(RewardVisualType type) const;
    void SetBackgroundImage(const Sprite& sprite);
    /// The screen answers the back key itself, also while the claim button is still inert: the rewards are the
    /// player's already, so leaving early loses nothing.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override;

    const Ref<bundles::BundleDownloadUtilView>& BundleDownloadUtilView() const { return _bundleDownloadUtilView; }
    const Ref<Transform>& RewardsContainer() const { return _rewardsContainer; }
    const Ref<RewardView>& RewardViewTemplate() const { return _rewardViewTemplate; }
    const Ref<SceneObject>& RewardsRowTemplate() const { return _rewardsRowTemplate; }
    bool ClaimButtonInteractable() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Ref<Label> _title;
    Ref<Transform> _rewardsContainer;
    Ref<RewardView> _rewardViewTemplate;
    Ref<SceneObject> _rewardsRowTemplate;
    Ref<Button> _claimButton;
    Ref<CanvasGroup> _claimButtonCanvasGroup;
    Ref<CanvasGroup> _titleCanvasGroup;
    Ref<Image> _backgroundImage;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    Ref<RewardVisualSelector> _rewardVisualSelector;
    core::AudioClipInfo _openPopupSound;
    Ref<AudioSource> _audioSource;
    Tween _opening;
};

}  // namespace karvex::economy
