#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ordered_map.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "framework/ui/views/listings.h"
#include "game/achievements/core/achievement.h"
#include "game/achievements/core/achievement_types.h"
#include "game/metagame/records/rewards.h"
#include "game/profilehub/nest/nest_frame.h"

namespace karvex {
class Button;
class Image;
class Label;
class Material;
class RectTransform;
class ScrollView;
class Texture;
}  // namespace karvex

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::ui {
class TweenSequencer;
class UIDistributeEven;
}  // namespace karvex::ui

namespace karvex::bundles {
class BundleDownloadStatusView;
class IBundleDownloader;
}  // namespace karvex::bundles

namespace karvex::ui {
class PopupFactory;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::app {
class RoutineRunner;
}

namespace karvex::achievements {

class AchievementsAppDelegate;
class AchievementRewards;
class AchievementInformationRepository;
struct AchievementData;
class IAchievement;
struct AchievementStepReport;

/// The sprite of a step reward's main currency: gems, then gold, then tokens.
struct StepRewardsCurrencyIconChooser {
    static std::string IconNameFromRewards(const metagame::CurrencyReward& rewards);
    /// The amount of the currency that the icon names, as displayed (diamonds ten times what is stored), so that a
    /// step that pays in several currencies never shows one currency's amount beside another's icon.
    static std::string AmountOfIconCurrency(const metagame::CurrencyReward& rewards);
    /// The step's other currencies, each with its sprite and displayed amount, in the same order as the main one's.
    static std::vector<std::pair<std::string, std::string>> OtherPrizes(const metagame::CurrencyReward& rewards);
};

/// Plays a step's currencies, or a badge, in the collect-rewards popup.
class AchievementRewardsCollector {
public:
    explicit AchievementRewardsCollector(economy::CollectRewardsPopupPlayer& collectRewardsPlayer)
        : _collectRewardsPlayer(collectRewardsPlayer) {}

    void Collect(const std::string& title, const metagame::CurrencyReward& rewards);
    void CollectBadge(const std::string& title, const Ref<Texture>& texture, const std::string& text);

private:
    economy::CollectRewardsPopupPlayer& _collectRewardsPlayer;
};

class AchievementCardView;
class RoadMapPopupViewController;
class AvailableRewardsIndicatorViewController;
class RewardsIndicatorView;

/// Scrolls the card list until a card is centred: the list centres on a child while it springs there, and stops
/// once it has settled.
class AchievementCardCentralizer final : public Tracked {
public:
    AchievementCardCentralizer(Ref<ScrollView> centerOnChild,
                               const OrderedMap<AchievementType, Ref<AchievementCardView>>& cards)
        : _centerOnChild(std::move(centerOnChild)), _typeToControllerMap(cards) {}
    ~AchievementCardCentralizer() override;

    void FocusOnAchievement(AchievementType type);
    void FireCentered();

private:
    // The tab's scroll list, gone with the tab's scene before its last notices: each use checks it.
    Ref<ScrollView> _centerOnChild;
    const OrderedMap<AchievementType, Ref<AchievementCardView>>& _typeToControllerMap;
};

/// The one action that a card offers now: collect a step, claim the badge, or equip it.
class CardContextualButton final : public Component {
public:
    void Describe(Fields& fields) override;

    Signal<> ActionButtonClick;

    /// Each puts the display sequence back to its start, which shows no button.
    void DisableAll();
    void SetEquipBadgeContext(bool equipped);
    void SetClaimRewardsContext(const std::string& rewardsAmount, const std::string& rewardsSprite);
    void SetUnlockAchievementContext();
    void PlaySequencer();
    void FireActionButtonClick() { ActionButtonClick(); }

private:
    void OnStart() override;

    Ref<Button> _button;
    Ref<SceneObject> _equipContext;
    Ref<SceneObject> _equipIcon;
    Ref<SceneObject> _claimRewardsContext;
    Ref<Image> _rewardsIconSprite;
    Ref<Label> _rewardsLabel;
    Ref<SceneObject> _unlockAchievementContext;
    Ref<ui::TweenSequencer> _contextButtonDisplaySequencer;
};

/// A card's face before its badge is claimed.
class IncompleteAchievementView final : public Component {
public:
    struct Data {
        Ref<Texture> Badge;
        std::string LocalizedTitle;
        std::string LocalizedGoalDescription;
        std::string PrizeIconName;
        std::string PrizeAmount;
        /// What else the step pays beside the main prize: sprite and amount of each other currency.
        std::vector<std::pair<std::string, std::string>> OtherPrizes;
        Color RarityLighterTone;
        Color RarityDarkerTone;
        std::string RarityTitle;
    };

    void Describe(Fields& fields) override;
    void SetView(const Data& inputViewData);
    /// The glow behind the badge: the colour at alpha 0.8.
    void SetBadgeHeaderColor(Color color);
    /// A vertical gradient from the top colour to the bottom one.
    static void SetGradient(const Ref<Image>& target, Color top, Color bottom);

private:
    Ref<Image> _emblem;
    Ref<Label> _title;
    Ref<Label> _nextGoal;
    Ref<Image> _prizeIcon;
    Ref<Label> _prizeAmount;
    /// The places of the other currencies' prizes, beside the main one.
    std::array<Ref<Image>, 2> _otherPrizeIcons;
    std::array<Ref<Label>, 2> _otherPrizeAmounts;
    Ref<Image> _rarityTag;
    Ref<Label> _rarityLabel;
    Ref<Image> _border;
    Ref<Image> _badgeRadialGradient;
};

/// A card's face once its badge is claimed.
class CompletedAchievementView final : public Component {
public:
    struct Data {
        Ref<Texture> Badge;
        std::string LocalizedTitle;
        std::string RarityTitle;
        Color RarityLightTone;
        Color RarityDarkTone;
    };

    void Describe(Fields& fields) override;
    void SetView(const Data& viewData);
    /// The header behind the badge: the colour at alpha 0.8.
    void SetBadgeHeaderColor(Color color);
    /// A vertical gradient from the top colour to the bottom one.
    static void SetGradient(const Ref<Image>& target, Color top, Color bottom);

private:
    Ref<Image> _emblem;
    Ref<Label> _title;
    Ref<Label> _rarityTitle;
    Ref<Image> _rarityTag;
    Ref<Image> _border;
    Ref<Image> _header;
};

/// The mark of one step on the progression bar; each look is a sequence that plays from the mark's first look.
class AchievementStepIconView final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetStepNumber(int step);
    void SetAvailableRewards();
    void SetComplete();
    void ResetAllToBeginning();

private:
    Ref<ui::TweenSequencer> _completedSequencer;
    Ref<ui::TweenSequencer> _claimAvailableSequencer;
    Ref<Label> _stepNumberLabel;
};

/// The bar of a card's steps, a mark for each but the last, and the badge at its end.
class AchievementProgressionView final : public Component {
public:
    struct StepProgress {
        bool IsCompleted = false;
        bool HasRewardsToCollect = false;
    };
    struct Data {
        float OverallProgress = 0;
        bool IsPendingBadgeClaim = false;
        std::vector<StepProgress> Steps;
    };

    void Describe(Fields& fields) override;
    void SetViewData(const Data& data);
    /// A mark at i / totalSteps along the bar for each i from 1 to iconsToCreate.
    void CreateStepIcons(int iconsToCreate, int totalSteps);
    void SetOverallProgress(float progress);
    /// None before the first data.
    const std::optional<std::vector<Ref<AchievementStepIconView>>>& Icons() const { return _iconViews; }

private:
    Ref<RectTransform> _stepIconsParent;
    Ref<SceneObject> _stepIconTemplate;
    Ref<Image> _progressBar;
    Ref<SceneObject> _claimBadgeLocked;
    Ref<SceneObject> _claimBadgeUnlocked;
    std::optional<std::vector<Ref<AchievementStepIconView>>> _iconViews;
};

/// One achievement's card.
class AchievementCardView final : public Component {
public:
    void Describe(Fields& fields) override;

    Signal<StepIdentifier> CollectRewardsClick;
    Signal<> EquipBadgeClick;
    Signal<> UnlockAchievementClick;
    Signal<> CardBodyClick;

    void SetComplete(const CompletedAchievementView::Data& viewData, bool equipped);
    void SetProgression(const IncompleteAchievementView::Data& incompleteAchievementViewData,
                        const AchievementProgressionView::Data& data, StepIdentifier stepInProgress,
                        bool hasRewardsToCollect, bool hasAchievementBadgeToCollect);
    Vector3 MainContainerCenter() const;
    RectTransform& Rect() const;
    AchievementProgressionView& Progression() const { return *_progressionView; }
    /// The badge's download on the completed face.
    bundles::BundleDownloadStatusView& LowerDownloadWidget() const { return *_lowerDownloadWidget; }
    /// The badge's download while it waits to be claimed.
    bundles::BundleDownloadStatusView& UpperDownloadWidget() const { return *_upperDownloadWidget; }

    void TriggerCardClick() { CardBodyClick(); }
    /// Runs what the present face gives the contextual button, if any.
    void ActionButtonClick();
    void FireCollectRewards() { CollectRewardsClick(_stepIdentifier); }
    void FireEquipBadge() { EquipBadgeClick(); }
    void FireUnlockAchievement() { UnlockAchievementClick(); }

private:
    void OnStart() override;
    void OnDestroy() override;

    Ref<CardContextualButton> _contextualButton;
    Ref<IncompleteAchievementView> _incompleteAchievement;
    Ref<CompletedAchievementView> _completeAchievementView;
    Ref<AchievementProgressionView> _progressionView;
    Ref<Button> _cardButton;
    Ref<RectTransform> _mainContainer;
    Ref<bundles::BundleDownloadStatusView> _lowerDownloadWidget;
    Ref<bundles::BundleDownloadStatusView> _upperDownloadWidget;
    /// Kept until the next face sets another.
    void (AchievementCardView::*_contextEventTrigger)() = nullptr;
    StepIdentifier _stepIdentifier;
};

/// Fills one card from its achievement and passes its buttons on.
class AchievementCardViewController final : public Tracked {
public:
    AchievementCardViewController(Ref<AchievementCardView> view, const AchievementData& achievementInfo,
                                  IAchievement* targetedAchievement,
                                  RoadMapPopupViewController* roadMapPopupViewController,
                                  AchievementRewardsCollector& rewardsCollector,
                                  AchievementBadgesAggregate& badgesAggregate, AchievementRewards& achievementRewards);
    ~AchievementCardViewController() override;

    Signal<AchievementCardViewController&> EquipBadge;
    Signal<AchievementCardViewController&> ClaimBadge;
    Signal<StepIdentifier>& ClaimRewards();

    void OnPresent();
    void OnDismiss();
    void Update();
    AchievementType Type() const;
    /// A new downloader of the achievement's badge bundle.
    std::shared_ptr<bundles::IBundleDownloader> SetBadgeBundleDownloader() const;
    /// While the badge bundle is not on the device: asks for it and shows its download on the widget.
    void CheckAndTriggerDownloadBundle(bundles::BundleDownloadStatusView& status) const;

private:
    IncompleteAchievementView::Data GetIncompleteAchievementViewFromStaticInfo(StepIdentifier stepId,
                                                                               const std::string& description) const;
    static AchievementProgressionView::Data GetProgressionDataFromAchievement(
        const std::vector<AchievementStepReport>& achievementStateReport);
    bool IsBadgeBundleReady() const;
    void OnRewardsCollected(StepIdentifier stepId);
    void OnBadgeStatusChanged(AchievementBadge& sender, BadgeState previous);
    void OnBadgeUnlocked(const AchievementBadgesAggregate::BadgeUnlockedData& data);
    void OnBundleReady(const std::string& bundleName);
    void OnClaimBadge();
    void OnEquipBadge();
    void AchievementRoadMapClick();

    Ref<AchievementCardView> _view;
    const AchievementData& _achievementInfo;
    IAchievement* _targetedAchievement;
    // The tab's own, made before its cards' controllers.
    RoadMapPopupViewController* _roadMapPopupViewController;
    AchievementRewardsCollector& _rewardsCollector;
    // The achievements' root holds it; whether the root can end before the tab as the game shuts down is not settled,
    // so each use checks.
    Ref<AchievementBadgesAggregate> _badgesAggregate;
    AchievementRewards& _achievementRewards;
};

/// One badge of the strip.
class TopBarBadgeView final : public Component {
public:
    struct Data {
        AchievementType IdentifierType = AchievementType::None;
        Ref<Texture> Badge;
        bool HasBeenConquered = false;
    };

    void Describe(Fields& fields) override;

    Signal<AchievementType> OnClick;

    void UpdateView(const Data& data);
    void FireOnClick() { OnClick(_identifier); }
    // Read by the tests.
    const Ref<Image>& BadgeTexture() const { return _badgeTexture; }

private:
    void OnStart() override;

    Ref<Button> _button;
    /// Gives a badge not conquered yet its locked look.
    Ref<Material> _lockedBadgeMaterial;
    Ref<Image> _badgeTexture;
    AchievementType _identifier = AchievementType::None;
};

/// Every achievement's badge above the cards, with the count of those conquered.
class BadgeContainerView final : public Component {
public:
    struct Data {
        float ConquerProgress = 0;
        std::string ConqueredAchievementsCount;
        std::vector<TopBarBadgeView::Data> Badges;
    };

    void Describe(Fields& fields) override;

    Signal<AchievementType> OnBadgeClick;

    void UpdateView(const Data& data);
    void UpdateViewFor(AchievementType type, const TopBarBadgeView::Data& badgeData);
    /// Replaces the type's entry, if it has one.
    void AddToTypeToBadgeMap(AchievementType type, const Ref<TopBarBadgeView>& badgeView);
    void FireOnClick(AchievementType type) { OnBadgeClick(type); }
    const std::map<AchievementType, Ref<TopBarBadgeView>>& Badges() const { return _typeToBadgeMap; }

private:
    Ref<ui::UIDistributeEven> _distribute;
    Ref<RectTransform> _badgeParent;
    Ref<Label> _badgesConqueredLabel;
    Ref<Image> _badgesConqueredFill;
    Ref<SceneObject> _badgeTemplate;
    std::map<AchievementType, Ref<TopBarBadgeView>> _typeToBadgeMap;
    /// The badge views made from the template under the parent, made on the first refresh.
    std::optional<ui::TemplateInstanceContainer<TopBarBadgeView>> _badgeViews;
};

class BadgeContainerViewController final : public Tracked {
public:
    static constexpr std::string_view completedAchievementsFormat = "{0:D2}/{1:D2}";

    BadgeContainerViewController(Ref<BadgeContainerView> view, const AchievementInformationRepository& repository,
                                 AchievementCardCentralizer& cardCentralizer,
                                 AchievementBadgesAggregate& badgesAggregate);
    ~BadgeContainerViewController() override;

    void Update(const std::vector<std::unique_ptr<IAchievement>>& achievements);
    void Dispose();

private:
    void OnBadgeUnlocked(const AchievementBadgesAggregate::BadgeUnlockedData& badgeData);
    /// A pressed badge centres its card.
    void OnClick(AchievementType type);

    Ref<BadgeContainerView> _view;
    const AchievementInformationRepository& _repository;
    AchievementCardCentralizer& _cardCentralizer;
    // Tracked, as the cards' controllers hold it.
    Ref<AchievementBadgesAggregate> _badgesAggregate;
};

/// The achievements tab of the profile hub: a card for each achievement and the badge strip, built once the server's
/// tiers and rewards are known, and wired to the achievements.
class AchievementsTabViewComposer final : public profilehub::DezivesNestTabView {
public:
    void Describe(Fields& fields) override;

    void OnWillShow() override;
    void OnShown() override;
    /// At once when the tab is up (none while it first loads), else half a second after its data next arrive.
    void FocusOnAchievementCard(AchievementType type);

    const OrderedMap<AchievementType, Ref<AchievementCardView>>& Cards() const { return _typeToViewDictionary; }
    bool IsInitialized() const { return _initialized; }
    ~AchievementsTabViewComposer() override;

    /// The achievements' composition root that the application holds.
    static AchievementsAppDelegate& AchievementApplication();
    /// Its tiers and step rewards, from the server.
    static AchievementRewards& RewardsRepository();

private:
    void OnDisable() override;
    void OnDestroy() override;
    void SubscribeToInfoFetchingEvents();
    void UnsubscribeFromInfoFetchingEvents();
    void OnRewardsInformationAvailable();
    void OnRewardsInformationFetchFailed();
    void OnNoConnectionPopupDismissed();
    void OnDragScroll();
    void OnClaimRewards(StepIdentifier stepId);
    void ClaimBadge(AchievementCardViewController& sender);
    void EquipBadge(AchievementCardViewController& sender);
    void Initialize();
    void SpawnViews();
    void CreateAchievementRoadMapViewController();
    void SpawnControllers();
    void UpdateTopBarBadges();
    void SubscribeControllerEvents();
    void UnsubscribeControllerEvents();
    void InvokeAndResetRewardsInfoAvailableAction();
    Routine RepositionTable();
    Routine FocusLater(AchievementType type);

    Ref<SceneObject> _achievementCardViewTemplate;
    Ref<RectTransform> _achievementsCardParent;
    Ref<BadgeContainerView> _badgeView;
    Ref<AchievementInformationRepository> _achievementRepository;
    Ref<RewardsIndicatorView> _leftwardsRewardsIndicator;
    Ref<RewardsIndicatorView> _rightwardsRewardsIndicator;
    Ref<ScrollView> _scrollView;
    Ref<SceneObject> _loadingContainer;
    std::unique_ptr<AchievementCardCentralizer> _centralizer;
    std::unique_ptr<AchievementRewardsCollector> _rewardsCollector;
    std::unique_ptr<RoadMapPopupViewController> _roadMapPopupViewController;
    std::unique_ptr<AvailableRewardsIndicatorViewController> _availableRewardsIndicator;
    std::unique_ptr<BadgeContainerViewController> _badgeContainerViewController;
    /// The tab's delayed work, on an object of its own: the tab may be shown inside a hub that is not up yet.
    std::unique_ptr<app::RoutineRunner> _routineRunner;
    /// Each card's controller with its achievement's type, in the order the cards were spawned. The standard maps
    /// order their keys, which here would be the controllers' addresses; the list keeps the spawning order, in which
    /// the controllers are presented and dismissed, as a map that keeps its entries in insertion order would.
    std::vector<std::pair<std::unique_ptr<AchievementCardViewController>, AchievementType>> _controllers;
    /// In the order the cards were spawned.
    OrderedMap<AchievementType, Ref<AchievementCardView>> _typeToViewDictionary;
    std::function<void()> _runWhenRewardsInfoAreAvailable;
    bool _initialized = false;
};

}  // namespace karvex::achievements
