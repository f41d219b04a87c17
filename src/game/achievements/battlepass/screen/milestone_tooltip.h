#pragma once

#include <string>
#include <vector>

#include "base/tracked.h"
#include "engine/tween/tween.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class CanvasGroup;
class Image;
class Label;
class ScrollView;
}  // namespace karvex

namespace karvex::achievements {

class MilestoneData;
class MilestoneSkinBehaviour;

/// A short-lived bubble on a milestone card: what it gives and the points still missing, or that the premium lane
/// must be opened. It closes itself two seconds after it shows.
class MilestoneTooltip : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;

    /// False when this milestone gets no bubble.
    bool Setup(const MilestoneData& milestone, int currentExperience, bool expandTooltipToTheRight,
               bool paidForPremium);
    void AdjustTooltipSide(bool expandTooltipToTheRight);
    static std::string GetLockedLocalizedText(const std::string& title);
    static std::string GetGoldReachPointsLocalizedText(const std::string& title, int remainingPointsToReach);
    static std::string GetOrangeReachPointsLocalizedText(const std::string& title, int remainingPointsToReach);
    void DismissWithAnimation();
    void EarlyDismiss();

    const Ref<Label>& Text() const { return _text; }
    /// Whether the bubble opens towards the right: its background stands half a turn about the vertical axis.
    bool IsTurned() const;

protected:
    void OnShow() override;
    void OnDismiss() override;

private:
    void OnDestroy() override;

    Ref<CanvasGroup> _canvasGroup;
    Ref<Label> _text;
    Ref<Image> _background;
    Sprite _green;
    Sprite _orange;
    Sprite _gold;

public:
    Signal<> OnDismissEv;

private:
    Tween _scale;
    Tween _scheduledDismissal;
};

/// Centres the tapped card in the strip, closes the open bubble and shows one new one.
class MilestoneTooltipViewController : public Tracked {
public:
    MilestoneTooltipViewController(Ref<MilestoneTooltip> tooltipTemplate, Ref<ScrollView> milestoneScroller);

    void ShowTooltip(MilestoneSkinBehaviour& milestoneView, bool paidForPremium, int currentExperience);
    /// Runs on the card, so that the request dies with it.
    Routine ShowRoutine(Ref<MilestoneSkinBehaviour> milestoneView, bool paidForPremium, int currentExperience);

private:
    Ref<MilestoneTooltip> _tooltipTemplate;
    Ref<ScrollView> _milestoneScroller;
    std::vector<Ref<MilestoneTooltip>> _tooltipsBeingShown;
    Tween _currentShowPreparation;
};

}  // namespace karvex::achievements
