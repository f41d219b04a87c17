#pragma once

#include <vector>

#include "base/tracked.h"
#include "engine/scene/component.h"
#include "engine/scene/global.h"
#include "game/achievements/core/achievement.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex {
class Label;
class Tweener;
}  // namespace karvex

namespace karvex::ui {
class TweenSequencer;
}

namespace karvex::achievements {

class AchievementInformationRepository;
class IPendingAchievementRewards;

/// The name of the equipped badge on the top bar, shown and hidden by its animation. It and its controller live with
/// the achievements' views, whose repository and badges they read; the top bar finds the view among its window's
/// children and its factory makes the controller.
class TopBarEquippedBadgeView final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetLabel(AchievementType achievementType);
    void SetEquipped(AchievementType type);
    void RemoveEquipped();
    void SetEquippedInstantly(AchievementType type);
    void RemoveEquippedInstantly();
    /// Whether the display was last asked to show (its animation may still be playing).
    bool IsShown() const { return _shown; }

private:
    Ref<Label> _badgeNameLabel;
    Ref<ui::TweenSequencer> _displayBadgeSequencer;
    Ref<AchievementInformationRepository> _achievementInformation;
    bool _shown = false;
};

/// Shows the equipped badge on the top bar while its screen is presented: at once, as it stands, at each presentation;
/// with the animation when the player equips or takes off a badge meanwhile.
class TopBarEquippedBadgeViewController final : public Tracked {
public:
    TopBarEquippedBadgeViewController(Ref<TopBarEquippedBadgeView> view, AchievementBadgesAggregate& badgesAggregate);
    ~TopBarEquippedBadgeViewController() override;

    void OnPresent();
    void OnDismiss();

private:
    /// The aggregate's event carries the badge equipped now (its `Current`), none when the last one was taken off.
    void EquippedBadgeChanged(const AchievementBadgesAggregate::EquippedBadgeChangedData& badgeChanged);
    void ChangeCurrentlyEquippedBadge(AchievementBadge* newBadge, bool instantly);
    void Equip(AchievementType achievementType, bool instantly);
    void Remove(bool instantly);

    // The top bar's view, gone with its scene; a badge equipped while it is gone shows nothing until the next
    // presentation, so each step checks it.
    Ref<TopBarEquippedBadgeView> _view;
    Ref<AchievementBadgesAggregate> _badgesAggregate;
};

/// A marker that shows while some achievement reward waits.
class IAchievementAvailableRewardsView {
public:
    virtual ~IAchievementAvailableRewardsView() = default;

    virtual void Show() = 0;
    virtual void Dismiss() = 0;
};

/// One marker on a menu view; it takes the state of all markers when it starts.
class AchievementAvailableRewardsView final : public Component, public IAchievementAvailableRewardsView {
public:
    void Describe(Fields& fields) override;

    void Show() override;
    void Dismiss() override;

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<ui::TweenSequencer> _sequencer;
};

/// Every marker of the menus at once.
class AchievementAvailableRewardsViews final : public IAchievementAvailableRewardsView {
public:
    static void RegisterView(IAchievementAvailableRewardsView& view);
    static void DeregisterView(IAchievementAvailableRewardsView& view);
    static bool IsShowing();

    void Show() override;
    void Dismiss() override;

private:
    /// The registered markers, as a list that RegisterView keeps free of repeats; class-wide, fresh for each
    /// application, as is the state they were last given.
    static Global<std::vector<IAchievementAvailableRewardsView*>> _availableRewardViews;
    static Global<bool> _isShowing;
};

/// Lights the markers while rewards wait; made with each top bar.
class TopBarAvailableRewardsViewController final : public Tracked {
public:
    TopBarAvailableRewardsViewController(IAchievementAvailableRewardsView& view,
                                         IPendingAchievementRewards& pendingRewards);
    ~TopBarAvailableRewardsViewController() override;

    void OnPresent() { UpdateView(); }
    void OnDismiss();

    void RewardAvailabilityChanged(StepIdentifier stepId);
    /// For a notice of the number of waiting rewards. Nothing here calls it: every change of that number comes as one
    /// of the two events of the pending rewards, which `RewardAvailabilityChanged` hears.
    void OnAvailableRewardsCountChanged() { UpdateView(); }

private:
    void UpdateView();

    IAchievementAvailableRewardsView& _view;
    IPendingAchievementRewards& _pendingRewards;
};

}  // namespace karvex::achievements
