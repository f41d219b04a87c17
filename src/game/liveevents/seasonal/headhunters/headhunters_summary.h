#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/model/rewards.h"

namespace karvex {
class Button;
class Image;
class Label;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class IViewController;
}

namespace karvex::pvp {
class PvpAudioMatchRewardsController;
}

namespace karvex::liveevents {

struct LiveEvent;
class RewardThumbnailView;

namespace headhunters {

/// A row of reward pictures with their names, and the special background when an item is among them.
class HeadHunterSummaryRewardView : public Component {
public:
    using RewardViewInfo = EventHubRewardsViewDataBuilder::RewardViewInfo;

    void Describe(Fields& fields) override;

    void Setup(const std::vector<RewardViewInfo>& infos);
    /// A gear, weapon or special bullet gets its picture from its bundle.
    bool SetupSpecialItem(const RewardViewInfo& info, RewardThumbnailView& view);

private:
    std::vector<Ref<RewardThumbnailView>> _views;
    std::vector<Ref<Label>> _labels;
    Ref<Image> _specialBackground;
    /// The items' picture downloads, which must live while they run; a new setup ends those of the last one.
    std::vector<std::unique_ptr<ui::IViewController>> _thumbnails;
};

/// The next milestone's reward, in the row that fits its number of items.
class HeadHuntersRewardCard : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup(const std::optional<Reward>& reward);
    void SetupRewards(HeadHunterSummaryRewardView& view,
                      const std::vector<HeadHunterSummaryRewardView::RewardViewInfo>& infos);

private:
    Ref<HeadHunterSummaryRewardView> _threeRewardsSetup;
    Ref<HeadHunterSummaryRewardView> _twoRewardsSetup;
    Ref<HeadHunterSummaryRewardView> _oneRewardSetup;
};

/// The figures of the last head-hunters match as the summary shows them.
struct HeadHunterMissionData {
    int headshotPoints = 0;
    int headshotKillBonus = 0;
    int weaponBonus = 0;
    int gearBonus = 0;
    float maxMultiplier = 0;
    int total = 0;
    int currentMilestoneNumber = 0;
    std::int64_t currentMilestoneProgress = 0;
    std::int64_t maxMilestoneProgress = 0;
    std::optional<Reward> reward;
    bool hasMilestones = false;

    HeadHunterMissionData() = default;
    /// The event's points before the match plus `total` place it on its track.
    HeadHunterMissionData(const LiveEvent& liveEvent, int headshotPoints, int headshotKillBonus, int weaponBonus,
                          int gearBonus, float maxMultiplier, int total);
};

/// What the summary's exit does and says, and the sounds of its cards.
struct HeadHunterViewData {
    std::string exitButtonLabel;
    std::function<void()> exitButtonPressed;
    /// Owned by the end of the match; none plays no sounds.
    const pvp::PvpAudioMatchRewardsController* audioController = nullptr;
};

/// The summary's cards sliding in one after another, the header popping up, the exit button rising and the milestone
/// bar filling.
class HeadHuntersSummaryEffects : public Component {
public:
    void Describe(Fields& fields) override;

    void PlayAnimations(const HeadHunterMissionData& data, const pvp::PvpAudioMatchRewardsController* audioController);
    void SetAudioController(const pvp::PvpAudioMatchRewardsController* audioController) {
        _audioController = audioController;
    }
    void AnimateCards();
    void AnimateHeader();
    void AnimateExitButton();
    void AnimateInnerCards(const HeadHunterMissionData& data);
    void ResetAnchors(const std::vector<Ref<Transform>>& cards);
    void PlayFirstCardSound();
    void PlayCardSound(float delay);

protected:
    void OnDestroy() override;

private:
    std::vector<Ref<Transform>> ActiveCards() const;

    Ref<Transform> _cardsRoot;
    Ref<Button> _exitButton;
    Ref<Label> _headerText;
    Ref<Image> _milestoneProgressBar;
    float _spacing = 0;
    float _cardAnimDuration = 0.5F;
    float _cardAnimDelay = 0.3F;
    float _cardAnimStartingPositionDelta = 0.2F;
    float _initialDelay = 0.5F;
    const pvp::PvpAudioMatchRewardsController* _audioController = nullptr;
};

/// The head-hunters card after a PvP match: the match's points line by line, the highest multiplier, the total, the
/// event's progress towards its next milestone and that milestone's reward.
class HeadHuntersEndMatchSummaryView : public Component {
public:
    /// Declared beside the view, so that the PvP end screen that fills them can name them without this header.
    using HeadHunterMissionData = headhunters::HeadHunterMissionData;
    using HeadHunterViewData = headhunters::HeadHunterViewData;

    void Describe(Fields& fields) override;

    void SetupData(const HeadHunterMissionData& data, std::shared_ptr<HeadHunterViewData> viewData,
                   const std::string& localizationKey);
    void UpdateTexts();
    /// "+value"; a 0 turns the label red.
    static void SetPointsText(Label& label, int value);
    Routine SynchronizeTextSizes();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnExitClicked();

    Ref<Label> _headshotPoints;
    Ref<Label> _headerText;
    Ref<Label> _headshotKillBonus;
    Ref<Label> _weaponBonus;
    Ref<Label> _gearBonus;
    Ref<Label> _maxMultiplier;
    Ref<Label> _total;
    Ref<Label> _currentMilestone;
    Ref<Label> _currentMilestoneProgress;
    Ref<Label> _maxMilestoneProgress;
    Ref<Label> _nextMilestoneHeader;
    std::vector<Ref<Label>> _labelTexts;
    Ref<Button> _exitButton;
    Ref<Label> _exitButtonLabel;
    Ref<HeadHuntersSummaryEffects> _effects;
    Ref<HeadHuntersRewardCard> _rewardCard;
    Ref<SceneObject> _milestoneContainer;
    HeadHunterMissionData _data;
    std::shared_ptr<HeadHunterViewData> _viewData;
    std::string _localizationKey;
    std::vector<std::function<void()>> _exitButtonPressed;
};

/// What the end of a PvP match shows of the running head-hunters event: the last match's figures with the event's
/// weapon and gear bonuses, and their report to analytics, which the end screen sends once it has built its view.
class HeadHuntersEndMatchSummary {
public:
    /// Empty without a running event.
    static std::optional<HeadHuntersEndMatchSummary> Build();

    const HeadHunterMissionData& MissionData() const { return _missionData; }
    /// The points scored, to the mode's individual event when one runs, else to the head-hunters event.
    void LogPointsScored() const { _logPointsScored(); }

private:
    HeadHunterMissionData _missionData;
    std::function<void()> _logPointsScored;
};

}  // namespace headhunters
}  // namespace karvex::liveevents
