#include "game/achievements/battlepass/screen/screen_controllers.h"

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/ui/layout/rect_transform_extensions.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/text/widget_utils.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/achievements/battlepass/screen/milestone_views.h"
#include "game/app/app.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/menu_music.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::achievements {

KARVEX_COMPONENT(GrandRewardToastView);

void BattlePassScreenMilestonesInput::Describe(Fields& fields) {
    fields.Required("milestoneTemplate", milestoneTemplate);
    fields.Required("milestoneTemplateGrandReward", milestoneTemplateGrandReward);
    fields.Required("instantRewardsContainer", instantRewardsContainer);
    fields.Required("rewardsContainer", rewardsContainer);
}

Ref<MilestoneSkinBehaviour> BattlePassScreenMilestonesController::AddCard(const Ref<MilestoneSkinBehaviour>& original,
                                                                          const Ref<Transform>& parent,
                                                                          std::shared_ptr<MilestoneData> milestone,
                                                                          std::shared_ptr<BattlePassData> battlePass) {
    const Ref<MilestoneSkinBehaviour> card = Instantiate(original, parent);
    // The templates wait hidden on the screen's template; each card made from them shows.
    card->GetSceneObject().SetActive(true);
    card->Setup(std::move(milestone), std::move(battlePass));
    card->Clicked.Subscribe(&_life, [this](MilestoneSkinBehaviour& tapped) { OnMilestoneClick(tapped); });
    card->InfoClicked.Subscribe(&_life, [this](MilestoneSkinBehaviour& tapped) { OnMilestoneInfoClick(tapped); });
    return card;
}

Ref<RectTransform> BattlePassScreenMilestonesController::Setup(const BattlePassScreenMilestonesInput& input,
                                                               std::shared_ptr<BattlePassData> battlePass) {
    _input = input;
    SetupInstantRewards(input, battlePass);
    SetupMilestones(input, battlePass);
    return SetupGrandReward(input, battlePass);
}

void BattlePassScreenMilestonesController::SetupInstantRewards(const BattlePassScreenMilestonesInput& input,
                                                               std::shared_ptr<BattlePassData> battlePass) {
    for (const auto& milestone : battlePass->GetInstantRewards())
        AddCard(input.milestoneTemplate, input.instantRewardsContainer, milestone, battlePass);
}

void BattlePassScreenMilestonesController::SetupMilestones(const BattlePassScreenMilestonesInput& input,
                                                           std::shared_ptr<BattlePassData> battlePass) {
    const auto milestones = battlePass->GetMilestones();
    for (std::size_t index = 0; index + 1 < milestones.size(); ++index)
        AddCard(input.milestoneTemplate, input.rewardsContainer, milestones[index], battlePass);
}

Ref<RectTransform> BattlePassScreenMilestonesController::SetupGrandReward(const BattlePassScreenMilestonesInput& input,
                                                                          std::shared_ptr<BattlePassData> battlePass) {
    // The card shows the last milestone of the list, which the server sends last as the grand reward; a pass of
    // instant rewards only has no grand reward, and no card for one.
    if (!battlePass->GrandReward()) return {};
    const std::shared_ptr<MilestoneData> grand = battlePass->Milestones.back();
    const Ref<MilestoneSkinBehaviour> card =
        AddCard(input.milestoneTemplateGrandReward, input.rewardsContainer, grand, battlePass);
    return card->VisibilityRectTransform();
}

void BattlePassScreenMilestonesController::OnMilestoneClick(MilestoneSkinBehaviour& card) {
    OnMilestoneClicked(card);
}

void BattlePassScreenMilestonesController::OnMilestoneInfoClick(MilestoneSkinBehaviour& card) {
    OnMilestoneInfoClicked(card);
}

std::vector<Ref<MilestoneSkinBehaviour>> BattlePassScreenMilestonesController::Cards(
    const Ref<Transform>& container) const {
    std::vector<Ref<MilestoneSkinBehaviour>> cards;
    // The lists go with the screen's scene; a change of the pass heard as it goes finds none.
    if (!container) return cards;
    for (int index = 0; index < container->ChildCount(); ++index) {
        Transform& child = container->GetChild(index);
        if (!child.GetSceneObject().ActiveInHierarchy()) continue;
        if (const auto card = child.GetComponent<MilestoneSkinBehaviour>()) cards.push_back(card);
    }
    return cards;
}

void BattlePassScreenMilestonesController::UpdateAfterPremiumActivated() {
    for (const auto& container : {_input.instantRewardsContainer, _input.rewardsContainer}) {
        for (const auto& card : Cards(container)) card->SetPremiumLayout();
    }
}

void BattlePassScreenMilestonesController::SetMilestonesAsReady() {
    for (const auto& container : {_input.instantRewardsContainer, _input.rewardsContainer}) {
        for (const auto& card : Cards(container)) card->SetAsReady();
    }
}

void BattlePassScreenMilestonesController::UpdateAfterCurrentExperienceChanged() {
    for (const auto& card : Cards(_input.rewardsContainer)) card->CheckAndSetAsReached();
}

// The bar.

void BattlePassScreenProgressBarInput::Describe(Fields& fields) {
    fields.Required("progressSlider", progressSlider);
    fields.Required("progressSliderProgressText", progressSliderProgressText);
    fields.Required("progressSliderSkin", progressSliderSkin);
}

void BattlePassScreenProgressBarController::SetupSlider(const BattlePassScreenProgressBarInput& input,
                                                        const BattlePassData& battlePass) {
    _input = input;
    _input.progressSlider->SetValue(battlePass.GetProgress());
    const auto next = battlePass.GetNextMilestone();
    // A pass without milestones with points has no next one to count towards: the label reads 0 for it.
    _input.progressSliderProgressText->SetText(core::FormattedString(battlePass.CurrentExperienceCapped()) + "/" +
                                               core::FormattedString(next ? next->PointsToReach : 0));
    if (battlePass.PaidForPremium) {
        _input.progressSliderSkin->SetPremiumSkin();
    } else {
        _input.progressSliderSkin->SetCommonSkin();
    }
}

void BattlePassScreenProgressBarController::UpdateAfterCurrentExperienceChanged(const BattlePassData& battlePass) {
    // Before the bar's first set-up there is no input to set it up again with.
    if (_input.progressSlider) SetupSlider(_input, battlePass);
}

void BattlePassScreenProgressBarController::UpdateAfterPremiumActivated() {
    // As above: a bar never set up has no skin to switch yet.
    if (_input.progressSliderSkin) _input.progressSliderSkin->SetPremiumSkin();
}

// The grand reward's toast.

void GrandRewardToastView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("timerText", _timerText);
    fields.Required("rewardView", _rewardView);
    fields.Required("canvasGroup", _canvasGroup);
    fields.Method("Click", &GrandRewardToastView::Click);
}

void GrandRewardToastView::Present(std::shared_ptr<BattlePassData> battlePass,
                                   Ref<RectTransform> grandRewardRectTransform) {
    _battlePass = std::move(battlePass);
    _grandReward = std::move(grandRewardRectTransform);
    GetSceneObject().SetActive(true);
    if (const auto grand = _battlePass ? _battlePass->GrandReward() : nullptr) {
        if (const auto entry = grand->GetHitListRewardEntry()) _rewardView->Init(*entry);
    }
    _countdown = StartRoutine(Countdown());
    _visibility = StartRoutine(Visibility());
}

Routine GrandRewardToastView::Countdown() {
    while (_battlePass) {
        const TimeSpan remaining = _battlePass->EndDate - app::App::DateTime().UtcNow();
        if (remaining < TimeSpan()) {
            _timerText->SetText(ui::WidgetUtils::FormatTimeSpan({}));
            co_return;
        }
        _timerText->SetText(ui::WidgetUtils::FormatTimeSpan(remaining));
        co_await RealSeconds(1);
    }
}

Routine GrandRewardToastView::Visibility() {
    while (true) {
        // Our widgets are drawn straight onto the screen, with no camera of their own: the screen's form of the test
        // is the one that the interface's camera would answer.
        const bool cardShows = _grandReward && ui::RectTransformExtensions::IsFullyVisible(*_grandReward);
        _canvasGroup->SetAlpha(cardShows ? 0 : 1);
        co_await RealSeconds(0.5F);
    }
}

float GrandRewardToastView::Alpha() const {
    return _canvasGroup->Alpha();
}

// As on the cards: with no application running there is no menu music to play the press on.
void GrandRewardToastView::Click() {
    if (app::App::IsValid()) app::App::MenuMusic().PlayButtonPressClip();
    OnClick();
}

void GrandRewardToastView::Dismiss() {
    GetSceneObject().SetActive(false);
}

void BattlePassScreenGrandRewardToastInput::Describe(Fields& fields) {
    fields("grandRewardToast", grandRewardToast);
    fields("content", content);
}

void BattlePassScreenGrandRewardToastController::Setup(const BattlePassScreenGrandRewardToastInput& input,
                                                       std::shared_ptr<BattlePassData> battlePass,
                                                       Ref<RectTransform> grandRewardRectTransform) {
    _input = input;
    // The toast is optional on the screen's template.
    if (!_input.grandRewardToast) return;
    _input.grandRewardToast->Present(std::move(battlePass), std::move(grandRewardRectTransform));
    _input.grandRewardToast->OnClick.Subscribe(this,
                                               &BattlePassScreenGrandRewardToastController::MoveScreenToGrandReward);
}

void BattlePassScreenGrandRewardToastController::MoveScreenToGrandReward() {
    // Without the milestones' content there is nothing to move.
    if (!_input.content) return;
    const Ref<RectTransform> content = _input.content;
    _move.Kill();
    // The engine's scroll view keeps its content within the strip's ends only while it moves it itself: moved by the
    // content's whole width from outside, the strip would leave the view empty. The move goes there through the scroll
    // view, which stops it at the strip's end, where the grand reward sits. The screen may close during the move,
    // taking the strip with it: each step checks that it is still there.
    if (const Ref<ScrollView> scroller = content->GetComponentInParent<ScrollView>()) {
        const Vector2 from = scroller->Position();
        const Vector2 to = scroller->Limited({from.x - content->Size().x, from.y});
        _move = tween::FromTo(content.Get(), from, to, 1, [scroller](Vector2 position) {
            if (scroller) scroller->SetPosition(position);
        });
        return;
    }
    const Vector2 from = content->AnchoredPosition();
    const Vector2 to{-content->Size().x, from.y};
    _move = tween::FromTo(content.Get(), from, to, 1, [content](Vector2 position) {
        if (content) content->SetAnchoredPosition(position);
    });
}

// The claimer.

BattlePassRewardClaimerViewController::BattlePassRewardClaimerViewController(core::TagLogger logger,
                                                                             ui::PopupFactory& popupFactory,
                                                                             BattlePassService& service)
    : _logger(logger.WithTags({"battle-pass-reward-claimer"})),
      _popupFactory(popupFactory),
      _service(service),
      _applyAndDeliverClaimableReceipt(std::make_shared<economy::ApplyAndDeliverClaimableReceipt>(
          economy::CollectRewardsPopupPlayer::Of(popupFactory), store::ProfileRewardApplier())) {}

BattlePassRewardClaimerViewController::~BattlePassRewardClaimerViewController() = default;

// The answer may come after the loading popup has gone with the menus, and the caller's callback may close the screen
// that holds this claimer: both are checked again after each step.
void BattlePassRewardClaimerViewController::ClaimMilestone(int index, ClaimedCallback callback) {
    // One claim at a time: a second one takes the first one's callback.
    Claimed.Clear();
    if (callback) Claimed.Subscribe(this, std::move(callback));
    Ref<ui::ILoadingAndErrorPopup> loading = ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory);
    if (loading) loading->ShowLoading(true);
    const Ref<BattlePassRewardClaimerViewController> self = this;
    const std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> deliver = _applyAndDeliverClaimableReceipt;
    _service.ClaimMilestone(index, [self, deliver, loading](bool success, const std::string& errorCode,
                                                            const economy::ClaimableReceipt& receipt) {
        if (success) {
            if (loading) loading->Dismiss(true);
            // The server has granted it: the reward is applied with or without the popup, and also when the
            // player has left the screen that asked for it, whose claimer then is gone.
            deliver->ApplyAndPresentReward(receipt);
        }
        if (!self) return;
        // The caller hears the outcome even when the loading popup is gone by the answer: the milestone is granted or
        // refused all the same, and the card that asked must follow it.
        if (success) {
            self->Claimed(true, &receipt);
            if (self) self->Claimed.Clear();
            return;
        }
        self->_logger.LogWarning("Claiming the milestone failed: " + errorCode);
        if (loading) loading->ShowError(errorCode);
        self->Claimed(false, nullptr);
        if (self) self->Claimed.Clear();
    });
}

}  // namespace karvex::achievements
