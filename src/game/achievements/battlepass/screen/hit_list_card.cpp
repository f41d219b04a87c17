#include "game/achievements/battlepass/screen/hit_list_card.h"

#include "base/errors.h"
#include "engine/routines/waits.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/text/widget_utils.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/achievements/battlepass/screen/milestone_views.h"
#include "game/app/app.h"

namespace karvex::achievements {

KARVEX_COMPONENT(HitListCardMilestoneView);
KARVEX_COMPONENT(HitListCardView);

void HitListCardMilestoneView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("milestone", _milestone);
    fields.Required("progressSlider", _progressSlider);
    fields("progressSliderSkin", _progressSliderSkin);
}

void HitListCardMilestoneView::Setup(const BattlePassData& battlePass) {
    const float progress = battlePass.GetProgressWithinNextMilestone();
    const auto next = battlePass.GetNextMilestone();
    // A pass of instant rewards only has no milestone ahead to draw; the card keeps its authored look.
    if (!next) return;
    _milestone->Setup(*next);
    _progressSlider->SetValue(progress);
    // The slider's skin is optional on the card's template: without it the bar keeps one look.
    if (!_progressSliderSkin) return;
    if (battlePass.PaidForPremium) {
        _progressSliderSkin->SetPremiumSkin();
    } else {
        _progressSliderSkin->SetCommonSkin();
    }
}

void HitListCardView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("timerText", _timerText);
    fields("border", _border);
    fields("premiumBorder", _premiumBorder);
    fields.Required("milestoneView", _milestoneView);
}

void HitListCardView::Setup(std::shared_ptr<BattlePassData> battlePass) {
    _battlePass = std::move(battlePass);
    _milestoneView->Setup(*_battlePass);
    if (_border) _border->GetSceneObject().SetActive(!_battlePass->PaidForPremium);
    if (_premiumBorder) _premiumBorder->GetSceneObject().SetActive(_battlePass->PaidForPremium);
}

void HitListCardView::SetupMilestone() {
    // Before its Setup the card has no pass to follow.
    if (_battlePass) _milestoneView->Setup(*_battlePass);
}

void HitListCardView::StartTimer() {
    // Each presentation starts the countdown: one left from an earlier presentation gives way, so one ticks at a time.
    _timer.Stop();
    _timer = StartRoutine(Countdown());
}

Routine HitListCardView::Countdown() {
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

HitListCardViewController::HitListCardViewController(std::shared_ptr<BattlePassData> battlePass,
                                                     const Ref<HitListCardView>& view)
    : BaseViewController(view), _battlePass(battlePass ? std::move(battlePass) : throw ArgumentError("battlePass")) {
    _view->Setup(_battlePass);
}

void HitListCardViewController::OnPresent() {
    _view->StartTimer();
    _battlePass->CurrentExperienceChanged.Subscribe(this, [this] { _view->SetupMilestone(); });
    _battlePass->PremiumActivated.Subscribe(this, [this] { _view->SetupMilestone(); });
}

void HitListCardViewController::OnDismiss() {
    _battlePass->CurrentExperienceChanged.UnsubscribeAll(this);
    _battlePass->PremiumActivated.UnsubscribeAll(this);
}

HitListCardRemoteViewController::HitListCardRemoteViewController(const Ref<ui::IRemoteView>& remoteView,
                                                                 std::shared_ptr<BattlePassData> battlePass)
    // The base, which binds the load report and keeps the remote view on dismissal, is made before any member, as
    // for any derived class; the pass is checked next, and the do-nothing controller stands in until the load.
    : RemoteViewController(remoteView, false),
      _battlePass(battlePass ? std::move(battlePass) : throw ArgumentError("battlePass")),
      _hitListCardViewController(std::make_unique<ui::DummyViewController>()) {}

void HitListCardRemoteViewController::OnLoad(SceneObject& loaded) {
    const Ref<HitListCardView> card = loaded.GetComponent<HitListCardView>();
    if (!card) throw ArgumentError("HitListCardView");
    _hitListCardViewController = std::make_unique<HitListCardViewController>(_battlePass, card);
    _hitListCardViewController->Present();
}

void HitListCardRemoteViewController::OnPresent() {
    _hitListCardViewController->Present();
}

void HitListCardRemoteViewController::OnDismiss() {
    _hitListCardViewController->Dismiss();
}

}  // namespace karvex::achievements
