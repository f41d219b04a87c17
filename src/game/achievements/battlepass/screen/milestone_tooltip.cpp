#include "game/achievements/battlepass/screen/milestone_tooltip.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "engine/routines/waits.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/localization/localization.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/achievements/battlepass/screen/milestone_views.h"

namespace karvex::achievements {

using localization::Localization;

KARVEX_COMPONENT(MilestoneTooltip);

void MilestoneTooltip::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("canvasGroup", _canvasGroup);
    fields.Required("text", _text);
    fields.Required("background", _background);
    fields("green", _green);
    fields("orange", _orange);
    fields("gold", _gold);
}

std::string MilestoneTooltip::GetLockedLocalizedText(const std::string& title) {
    return "<color=#30B673>" + title + "</color>\n<color=#C5FFE2>" + Localization::Get("HitListPassActivateToCollect") +
           "</color>";
}

std::string MilestoneTooltip::GetGoldReachPointsLocalizedText(const std::string& title, int remaining) {
    return "<color=#FFC100>" + title + "</color>\n<color=#EEEEEE>" +
           Localization::Format("XMorePointsTillMilestone", remaining) + "</color>";
}

std::string MilestoneTooltip::GetOrangeReachPointsLocalizedText(const std::string& title, int remaining) {
    return "<color=#FF7A00>" + title + "</color>\n<color=#FFD3AA>" +
           Localization::Format("XMorePointsTillMilestone", remaining) + "</color>";
}

bool MilestoneTooltip::Setup(const MilestoneData& milestone, int currentExperience, bool expandTooltipToTheRight,
                             bool paidForPremium) {
    const std::string title = milestone.Reward.GetTitle();
    const int remaining = milestone.PointsToReach - currentExperience;
    using Type = MilestoneData::MilestoneType;
    // A look whose sprite the template leaves empty keeps the authored background rather than drawing none.
    const auto background = [this](const Sprite& sprite) {
        if (sprite) _background->SetSprite(sprite);
    };
    if (milestone.Reached) {
        _text->SetText(GetLockedLocalizedText(title));
        background(_green);
    } else if (milestone.Type == Type::GrandReward || paidForPremium) {
        _text->SetText(GetGoldReachPointsLocalizedText(title, remaining));
        background(_gold);
    } else if (milestone.Type == Type::Free || (milestone.Type == Type::Premium && !milestone.Unlocked)) {
        _text->SetText(GetOrangeReachPointsLocalizedText(title, remaining));
        background(_orange);
    } else {
        return false;
    }
    AdjustTooltipSide(expandTooltipToTheRight);
    return true;
}

void MilestoneTooltip::AdjustTooltipSide(bool expandTooltipToTheRight) {
    if (!expandTooltipToTheRight) return;
    for (Transform* part : {&_background->GetTransform(), &_text->GetTransform()}) {
        Vector3 angles = part->LocalEulerAngles();
        angles.y += 180;
        part->SetLocalEulerAngles(angles);
    }
}

bool MilestoneTooltip::IsTurned() const {
    const float turn = std::fmod(std::abs(_background->GetTransform().LocalEulerAngles().y), 360.0F);
    return std::abs(turn - 180) < 1;
}

void MilestoneTooltip::OnShow() {
    ComponentView::OnShow();
    // The bubble's template places its text by anchors: there is no row to lay out before it scales in.
    Transform& background = _background->GetTransform();
    // The template draws the background at full size, so that it can be laid out; it grows in from nothing.
    background.SetLocalScale(Vector3{0, 0, 1});
    _scale = tween::FromTo(this, 0.0F, 1.0F, 0.25F, [&background](float scale) {
                 background.SetLocalScale(Vector3{scale, scale, 1});
             }).SetDelay(0.1F);
    _scheduledDismissal = tween::After(this, 2, [this] { DismissWithAnimation(); });
}

void MilestoneTooltip::DismissWithAnimation() {
    Transform& background = _background->GetTransform();
    const float from = background.LocalScale().x;
    // A bubble closed early may still be scaling in: it shrinks from where it stands, and the growth stops.
    _scale.Kill();
    _scale = tween::FromTo(this, from, 0.0F, 0.25F, [&background](float scale) {
                 background.SetLocalScale(Vector3{scale, scale, 1});
             }).OnComplete([this] { Dismiss(); });
}

void MilestoneTooltip::EarlyDismiss() {
    _scheduledDismissal.Kill();
    DismissWithAnimation();
}

void MilestoneTooltip::OnDismiss() {
    ComponentView::OnDismiss();
    OnDismissEv();
}

void MilestoneTooltip::OnDestroy() {
    _scale.Kill();
    _scheduledDismissal.Kill();
}

MilestoneTooltipViewController::MilestoneTooltipViewController(Ref<MilestoneTooltip> tooltipTemplate,
                                                               Ref<ScrollView> milestoneScroller)
    : _tooltipTemplate(std::move(tooltipTemplate)), _milestoneScroller(std::move(milestoneScroller)) {}

void MilestoneTooltipViewController::ShowTooltip(MilestoneSkinBehaviour& milestoneView, bool paidForPremium,
                                                 int currentExperience) {
    // A card without its milestone has nothing to explain, and a collected one nothing missing.
    if (!milestoneView.Milestone() || milestoneView.Milestone()->Collected) return;
    milestoneView.StartRoutine(ShowRoutine(&milestoneView, paidForPremium, currentExperience));
}

Routine MilestoneTooltipViewController::ShowRoutine(Ref<MilestoneSkinBehaviour> milestoneView, bool paidForPremium,
                                                    int currentExperience) {
    const Ref<MilestoneTooltipViewController> self = this;
    _currentShowPreparation.Kill();
    // The card may have gone with its screen, or never had its milestone.
    if (!milestoneView || !milestoneView->Milestone()) co_return;
    const Ref<MilestoneTooltip> tooltip = Instantiate(_tooltipTemplate, milestoneView->GetTransform());
    const std::shared_ptr<MilestoneData> milestone = milestoneView->Milestone();
    const bool toTheRight = milestone->Index == 0;
    for (const Ref<MilestoneTooltip>& open : std::vector(_tooltipsBeingShown)) {
        // One destroyed with its card stays on the list until the wait below takes it off.
        if (open) open->EarlyDismiss();
    }
    co_await Until([this, self] {
        // The controller went with its screen while the earlier bubbles closed: stop waiting.
        if (!self) return true;
        // A bubble destroyed with its card never reports its dismissal, so it leaves the list here.
        std::erase_if(_tooltipsBeingShown, [](const Ref<MilestoneTooltip>& open) { return !open; });
        return _tooltipsBeingShown.empty();
    });
    if (!tooltip || !self) co_return;
    if (!tooltip->Setup(*milestone, currentExperience, toTheRight, paidForPremium)) {
        Destroy(tooltip->GetSceneObject());
        co_return;
    }
    // The strip's content moves so that the card's centre comes to the middle of the viewport, across only; the
    // bubble shows once the move is done. The move runs on the bubble, which stands on a card of the strip, so the
    // strip outlives it.
    ScrollView& scroller = *_milestoneScroller;
    RectTransform& card = *milestoneView->GetComponent<RectTransform>();
    const Vector2 from = scroller.Position();
    WidgetSystem::UpdateNow();
    const float target =
        from.x + scroller.GetRect().LocalRect().Center().x - card.RectIn(scroller.GetTransform()).Center().x;
    _currentShowPreparation =
        tween::FromTo(tooltip.Get(), from.x, target, 0.25F, [scroller = _milestoneScroller, y = from.y](float x) {
            scroller->SetPosition({x, y});
        }).OnComplete([this, self, tooltip] {
            if (!tooltip || !self) return;
            tooltip->Show();
            _tooltipsBeingShown.push_back(tooltip);
            tooltip->OnDismissEv.Subscribe(tooltip.Get(), [this, self, tooltip] {
                if (self) std::erase(_tooltipsBeingShown, tooltip);
                // Every tap makes a bubble of its own and a dismissed one is never shown again: kept, they would pile
                // up under the cards, one more for each tap, for as long as the screen is open.
                if (tooltip) Destroy(tooltip->GetSceneObject());
            });
        });
}

}  // namespace karvex::achievements
