#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "framework/core/logging/tag_logger.h"

namespace karvex {
class CanvasGroup;
class Label;
class RectTransform;
class Slider;
}  // namespace karvex
namespace karvex::economy {
class ApplyAndDeliverClaimableReceipt;
struct ClaimableReceipt;
}  // namespace karvex::economy
namespace karvex::ui {
class PopupFactory;
}

namespace karvex::achievements {

class BattlePassData;
class BattlePassService;
class MilestoneRewardView;
class MilestoneSkinBehaviour;
class SliderSkinBehaviour;

struct BattlePassScreenMilestonesInput {
    Ref<MilestoneSkinBehaviour> milestoneTemplate;
    Ref<MilestoneSkinBehaviour> milestoneTemplateGrandReward;
    Ref<Transform> instantRewardsContainer;
    Ref<Transform> rewardsContainer;

    void Describe(Fields& fields);
};

/// The strip of milestone cards: instant rewards, the milestones, the grand reward; their taps, and the state
/// changes that all cards take at once.
class BattlePassScreenMilestonesController {
public:
    Signal<MilestoneSkinBehaviour&> OnMilestoneClicked;
    Signal<MilestoneSkinBehaviour&> OnMilestoneInfoClicked;

    /// The whole strip in one call: the input, then the three steps below. The screen runs the three steps itself,
    /// having given the input first, so it does not call this.
    Ref<RectTransform> Setup(const BattlePassScreenMilestonesInput& input, std::shared_ptr<BattlePassData> battlePass);
    void SetupInstantRewards(const BattlePassScreenMilestonesInput& input, std::shared_ptr<BattlePassData> battlePass);
    void SetupMilestones(const BattlePassScreenMilestonesInput& input, std::shared_ptr<BattlePassData> battlePass);
    /// The grand reward card's rectangle; none for a pass without milestones with points.
    Ref<RectTransform> SetupGrandReward(const BattlePassScreenMilestonesInput& input,
                                        std::shared_ptr<BattlePassData> battlePass);
    void OnMilestoneClick(MilestoneSkinBehaviour& card);
    void OnMilestoneInfoClick(MilestoneSkinBehaviour& card);
    void UpdateAfterPremiumActivated();
    void UpdateAfterCurrentExperienceChanged();
    void SetMilestonesAsReady();

    void SetInput(const BattlePassScreenMilestonesInput& input) { _input = input; }
    std::vector<Ref<MilestoneSkinBehaviour>> Cards(const Ref<Transform>& container) const;

private:
    Ref<MilestoneSkinBehaviour> AddCard(const Ref<MilestoneSkinBehaviour>& original, const Ref<Transform>& parent,
                                        std::shared_ptr<class MilestoneData> milestone,
                                        std::shared_ptr<BattlePassData> battlePass);

    BattlePassScreenMilestonesInput _input;
    Tracked _life;
};

struct BattlePassScreenProgressBarInput {
    Ref<Slider> progressSlider;
    Ref<Label> progressSliderProgressText;
    Ref<SliderSkinBehaviour> progressSliderSkin;

    void Describe(Fields& fields);
};

/// The experience bar and its label of current and next points.
class BattlePassScreenProgressBarController {
public:
    void SetupSlider(const BattlePassScreenProgressBarInput& input, const BattlePassData& battlePass);
    void UpdateAfterCurrentExperienceChanged(const BattlePassData& battlePass);
    void UpdateAfterPremiumActivated();

private:
    BattlePassScreenProgressBarInput _input;
};

/// The floating reminder of the grand reward with the time left; hidden while the grand reward's card shows.
class GrandRewardToastView : public Component {
public:
    Signal<> OnClick;

    void Describe(Fields& fields) override;

    void Present(std::shared_ptr<BattlePassData> battlePass, Ref<RectTransform> grandRewardRectTransform);
    void Click();
    void Dismiss();
    float Alpha() const;

private:
    Routine Countdown();
    Routine Visibility();

    Ref<Label> _timerText;
    Ref<MilestoneRewardView> _rewardView;
    Ref<CanvasGroup> _canvasGroup;
    std::shared_ptr<BattlePassData> _battlePass;
    Ref<RectTransform> _grandReward;
    RoutineHandle _countdown;
    RoutineHandle _visibility;
};

struct BattlePassScreenGrandRewardToastInput {
    Ref<GrandRewardToastView> grandRewardToast;
    Ref<RectTransform> content;

    void Describe(Fields& fields);
};

class BattlePassScreenGrandRewardToastController : public Tracked {
public:
    void Setup(const BattlePassScreenGrandRewardToastInput& input, std::shared_ptr<BattlePassData> battlePass,
               Ref<RectTransform> grandRewardRectTransform);
    void MoveScreenToGrandReward();

private:
    BattlePassScreenGrandRewardToastInput _input;
    Tween _move;
};

/// Claims one milestone behind the loading popup, and presents what it granted. The reward is applied whatever
/// happens to the popup or to the screen, for the server has granted it.
class BattlePassRewardClaimerViewController : public Tracked {
public:
    using ClaimedCallback = std::function<void(bool success, const economy::ClaimableReceipt* receipt)>;

    BattlePassRewardClaimerViewController(core::TagLogger logger, ui::PopupFactory& popupFactory,
                                          BattlePassService& service);
    ~BattlePassRewardClaimerViewController() override;

    /// The outcome of the claim under way; each claim's callback takes the place of whatever it held, and it is
    /// emptied once the answer has been told.
    Signal<bool, const economy::ClaimableReceipt*> Claimed;

    void ClaimMilestone(int index, ClaimedCallback callback);

private:
    core::TagLogger _logger;
    ui::PopupFactory& _popupFactory;
    BattlePassService& _service;
    /// Shared with the claims under way, which outlive the claimer when the screen closes before their answer.
    std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> _applyAndDeliverClaimableReceipt;
};

}  // namespace karvex::achievements
