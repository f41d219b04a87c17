#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/math/color.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/achievements/core/achievement_types.h"
#include "game/metagame/records/rewards.h"

namespace karvex {
class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class Texture;
}  // namespace karvex

namespace karvex::achievements {

class AchievementCardCentralizer;
struct AchievementData;
class AchievementInformationRepository;
class AchievementRewards;
class AchievementRewardsCollector;
class IAchievement;

/// One step's column of the road map: its number, goal, reward and state, and a collect button once completed.
class RoadMapStepInformationView final : public Component {
public:
    struct Data {
        /// None for a step that pays nothing, which its column shows without a prize icon.
        KARVEX_ENUM(Reward, None = -1, Gold = 0, Gems = 1, Tokens = 2);

        /// The step shown. Named `Step` rather than after its type: a member named `StepIdentifier` would hide the
        /// type inside the record.
        StepIdentifier Step;
        std::string DisplayStepNumber;
        std::string Description;
        std::string CurrencyAmount;
        Reward RewardsType = Reward::None;
        bool IsInProgress = false;
        bool IsCollected = false;
        bool IsComplete = false;
    };

    void Describe(Fields& fields) override;

    Signal<StepIdentifier> ClaimRewardClick;

    void UpdateView(const Data& data);
    void SetStep(const std::string& step);
    void SetDescription(const std::string& description);
    void SetRewards(const std::string& rewards);
    void DisableAllStepIcons();
    void SetComplete();
    void SetCollected();
    void SetInProgress();
    StepIdentifier Identifier() const { return _stepIdentifier; }

private:
    void OnStart() override;
    void FireClaimReward();
    void SetRewardsIcon(Data::Reward reward);

    Ref<SceneObject> _completeStep;
    Ref<SceneObject> _collectedStep;
    Ref<SceneObject> _inProgressStep;
    Ref<Button> _collectRewardsButton;
    Ref<SceneObject> _futureRewardsContainer;
    std::vector<Ref<Label>> _stepLabels;
    std::vector<Ref<Label>> _rewardLabels;
    Ref<Label> _descriptionLabel;
    /// The large picture of the prize to come, and the small one beside the amount.
    Ref<Image> _inProgressStepRewards;
    Ref<Image> _completeStepRewards;
    Sprite _bigTokensIcon;
    Sprite _bigGemsIcon;
    Sprite _bigGoldIcon;
    Sprite _smallTokensIcon;
    Sprite _smallGemsIcon;
    Sprite _smallGoldIcon;
    StepIdentifier _stepIdentifier;
};

/// The overall progress of an achievement: the mean of its steps' progress.
class ProgressCalculator {
public:
    float GetProgress(const std::vector<AchievementStepReport>& report) const;
};

/// An achievement's road map: its badge, tier and progress, and a column for each step; arrows page through every
/// achievement. "RoadMapPopupView".
class RoadMapPopupView final : public ui::PopupView {
public:
    struct Data {
        std::string Title;
        float Progress = 0;
        Ref<Texture> Badge;
        Color TierLighterTone;
        Color TierDarkerTone;
        std::string RarityTitle;
        std::vector<RoadMapStepInformationView::Data> Steps;
    };

    void Describe(Fields& fields) override;

    Signal<StepIdentifier> ClaimReward;
    Signal<> PreviousAchievement;
    Signal<> NextAchievement;

    void UpdateView(const Data& data);
    void SetHeaderColor(Color color);
    const std::vector<Ref<RoadMapStepInformationView>>& Steps() const { return _spawnedStepInfo; }
    float Alpha() const;

protected:
    void OnWillDismiss() override;

private:
    void OnStart() override;
    void OnDestroy() override;
    void FirePreviousAchievement();
    void FireNextAchievement();
    void FireClaimReward(StepIdentifier stepIdentifier);
    Routine FadePopupOutAndIn(std::function<void()> runWhenFaded);
    void ReSpawnStepsIfNecessary(const Data& data);
    void SpawnSteps(int count);
    void ClearSteps();
    void UpdateStepsInformation(const Data& data);

    Ref<Label> _titleLabel;
    Ref<Image> _badge;
    Ref<RectTransform> _progressContainer;
    Ref<RectTransform> _progressFill;
    Ref<RectTransform> _stepInformationContainer;
    Ref<SceneObject> _stepTemplate;
    Ref<Button> _previousButton;
    Ref<Button> _nextButton;
    Ref<Image> _header;
    Ref<Image> _border;
    Ref<Image> _rarityTag;
    Ref<Label> _rarityTitle;
    Ref<CanvasGroup> _canvasGroup;
    std::vector<Ref<RoadMapStepInformationView>> _spawnedStepInfo;
};

/// Drives the road map of the tab.
class RoadMapPopupViewController final : public Tracked {
public:
    RoadMapPopupViewController(ui::LazyViewReference<RoadMapPopupView> view,
                               const AchievementInformationRepository& achievementInformation,
                               AchievementRewardsCollector& rewardsCollector,
                               AchievementCardCentralizer& cardCentralizer, std::vector<IAchievement*> allAchievements,
                               AchievementRewards& achievementRewards);
    ~RoadMapPopupViewController() override;

    Signal<StepIdentifier>& ClaimReward() { return _view->ClaimReward; }

    void Show(IAchievement& targetAchievement);
    void Update(IAchievement& targetAchievement);
    void UnsubscribeFromAchievementCollectedEvent();
    /// Whether the popup is up with this achievement's road map.
    bool IsShowing(AchievementType type) const;
    static std::string MaxRewardedCurrency(const metagame::CurrencyReward& rewards);
    /// None for a step that gives nothing: it shows no prize.
    static RoadMapStepInformationView::Data::Reward GetRewardType(const metagame::CurrencyReward& rewards);

private:
    void ChangeTargetAchievement(IAchievement& newAchievement);
    void DisplaceCurrentAchievement(int displace);
    void OnNextAchievement();
    void OnPreviousAchievement();
    void UpdateView();
    std::vector<RoadMapStepInformationView::Data> GetStepData(const IAchievement& targetAchievement,
                                                              const AchievementData& achievementInfo) const;
    void OnCollected(StepIdentifier stepId);

    IAchievement* _achievement = nullptr;
    ui::LazyViewReference<RoadMapPopupView> _view;
    const AchievementInformationRepository& _achievementInformation;
    AchievementRewardsCollector& _rewardsCollector;
    std::vector<IAchievement*> _allAchievements;
    AchievementCardCentralizer& _cardCentralizer;
    ProgressCalculator _progressCalculator;
    AchievementRewards& _achievementRewards;
};

}  // namespace karvex::achievements
