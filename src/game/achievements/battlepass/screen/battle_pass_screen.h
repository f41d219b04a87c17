#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/views/base_view_controller.h"
#include "framework/ui/views/component_view.h"
#include "game/achievements/battlepass/screen/milestone_tooltip.h"
#include "game/achievements/battlepass/screen/screen_controllers.h"
#include "game/challenges/hitlist/hit_list_entries.h"

namespace karvex {
class ScrollView;
}
namespace karvex::challenges {
class IHitListService;
}
namespace karvex::economy {
class CollectRewardsPopupPlayer;
class LootBoxPopupInfoViewController;
}  // namespace karvex::economy
namespace karvex::ui {
class AnimatedInfoButtonView;
}

namespace karvex::achievements {

class MilestoneRewardView;

/// The popup that tells that the grand reward can be collected.
class UnlockedGrandRewardView : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;
    void Setup(const MilestoneData& milestone);

private:
    Ref<MilestoneRewardView> _milestoneView;
};

/// What the screen needs to tell of the grand reward's unlock.
struct GrandRewardUnlockIntroInput {
    /// The template of the popup.
    Ref<UnlockedGrandRewardView> popup;

    void Describe(Fields& fields);
};

/// The battle pass's screen as downloaded: titles, the bar, the strip, the toast, the hit list's missions beside
/// them, the info control and the templates of the screen's popups.
class BattlePassScreenView : public ui::ComponentView {
public:
    static constexpr std::string_view HaveAlreadySeenBattlePassInfoKey = "haveAlreadySeenBattlePassInfo";

    void Describe(Fields& fields) override;

    void Setup(std::shared_ptr<BattlePassData> pass, Ref<Transform> popupsRoot);
    void SetupTitle(const BattlePassData& pass);
    void ShowPremiumTitle();
    void UpdateHitListChallenges(const challenges::hitlist::HitListResponse* response);
    void FixMilestonesContainerPosition();
    void ShowActivationPopupThen(std::function<void()> action);
    /// `then` runs once the popup has closed, when one is given.
    void ShowUnlockGrandRewardPopupThen(std::shared_ptr<BattlePassData> pass, std::function<void()> then = {});
    void CheckAndShowBattlePassInfoOnce();

    const BattlePassScreenProgressBarInput& ProgressBarInput() const { return _progressBarInput; }
    const BattlePassScreenMilestonesInput& MilestonesInput() const { return _milestonesInput; }
    const BattlePassScreenGrandRewardToastInput& GrandRewardToastInput() const { return _grandRewardToastInput; }
    const Ref<MilestoneTooltip>& TooltipTemplate() const { return _tooltipTemplate; }
    const Ref<ScrollView>& MilestoneScroller() const { return _milestoneScroller; }
    const challenges::hitlist::HomeScreenMissionListing& DailyMissions() const { return _dailyMissionsListing; }
    const challenges::hitlist::HomeScreenMissionListing& WeeklyMissions() const { return _weeklyMissionsListing; }

private:
    Routine ActivationPopup(std::function<void()> action);
    Routine UnlockGrandRewardPopup(std::shared_ptr<BattlePassData> pass, std::function<void()> then);

    Ref<SceneObject> _freeTitle;
    Ref<SceneObject> _premiumTitle;
    BattlePassScreenProgressBarInput _progressBarInput;
    BattlePassScreenMilestonesInput _milestonesInput;
    BattlePassScreenGrandRewardToastInput _grandRewardToastInput;
    GrandRewardUnlockIntroInput _grandRewardUnlockIntroInput;
    Ref<ui::PopupView> _activationPopupTemplate;
    // The two listings are the home screen's listing records, which are plain data here rather than components: the
    // template names their parents and their one entry template, and `Setup` fills the records from them.
    Ref<Transform> _dailyMissionsParent;
    Ref<Transform> _weeklyMissionsParent;
    Ref<challenges::hitlist::HitListHomeScreenMissionEntryView> _missionTemplate;
    Ref<ui::AnimatedInfoButtonView> _infoButton;
    Ref<MilestoneTooltip> _tooltipTemplate;
    Ref<ScrollView> _milestoneScroller;
    Ref<Transform> _popupsRoot;
    std::shared_ptr<BattlePassData> _battlePass;
    challenges::hitlist::HomeScreenMissionListing _dailyMissionsListing;
    challenges::hitlist::HomeScreenMissionListing _weeklyMissionsListing;
};

/// What a tap on a milestone does: claim it, explain it, or open its loot box's information.
class MilestoneClickController : public Tracked {
public:
    /// Takes over the tooltip and the reward claimer, which serve its taps alone.
    MilestoneClickController(ui::PopupFactory& popupFactory, std::unique_ptr<MilestoneTooltipViewController> tooltip,
                             std::unique_ptr<BattlePassRewardClaimerViewController> rewardClaimer,
                             std::function<void(MilestoneSkinBehaviour&)> onMilestoneCollected);
    ~MilestoneClickController() override;

    void OnClick(const BattlePassData& pass, MilestoneSkinBehaviour& milestoneView);
    void OnInfoClick(const BattlePassData& pass, MilestoneSkinBehaviour& milestoneView);

private:
    std::unique_ptr<MilestoneTooltipViewController> _milestoneTooltipViewController;
    std::unique_ptr<BattlePassRewardClaimerViewController> _rewardClaimerViewController;
    std::function<void(MilestoneSkinBehaviour&)> _onMilestoneCollected;
    std::unique_ptr<economy::LootBoxPopupInfoViewController> _lootBoxPopupInfoViewController;
};

/// The grand reward's popup, once a device. It keeps nothing of its own: the device's preference says whether it was
/// shown.
class GrandRewardUnlockIntro {
public:
    static constexpr std::string_view HasSawGrandRewardUnlockIntroKey = "BattlePass-HasSawGrandRewardUnlockIntro";

    void CheckAndShowThen(std::shared_ptr<BattlePassData> pass, BattlePassScreenView& screen,
                          std::function<void()> then) const;
    void CheckAndShow(std::shared_ptr<BattlePassData> pass, BattlePassScreenView& screen) const {
        CheckAndShowThen(std::move(pass), screen, {});
    }
};

/// The battle pass's screen: it sets the view up from the pass, follows its experience and its premium lane and the
/// hit list, and handles the taps on its milestones.
class BattlePassScreenViewController : public ui::BaseViewController<BattlePassScreenView> {
public:
    BattlePassScreenViewController(const ui::ScreenViewControllerInput& input, BattlePassService* battlePassService,
                                   Ref<challenges::IHitListService> hitListService,
                                   const Ref<BattlePassScreenView>& view, std::function<void()> onMilestoneCollected);
    ~BattlePassScreenViewController() override;

    void OnCurrentExperienceChanged();
    void OnPremiumActivated();
    void HitListServiceOnOnHitListUpdate(const challenges::hitlist::HitListResponse* response);
    void MilestonesControllerOnOnMilestoneClicked(MilestoneSkinBehaviour& card);
    void MilestonesControllerOnOnMilestoneInfoClicked(MilestoneSkinBehaviour& card);
    void OnMilestoneCollected(MilestoneSkinBehaviour& card);

    const std::shared_ptr<BattlePassData>& CurrentBattlePass() const { return _currentBattlePass; }
    BattlePassScreenMilestonesController& Milestones() { return _milestonesController; }

protected:
    void OnPresent() override;
    void OnDismiss() override;

private:
    /// Checks the arguments, in the order they are named, before any part of the screen is made; hands the view on.
    static const Ref<BattlePassScreenView>& Checked(BattlePassService* battlePassService,
                                                    const Ref<challenges::IHitListService>& hitListService,
                                                    const Ref<BattlePassScreenView>& view,
                                                    const std::function<void()>& onMilestoneCollected);
    Routine EntryRoutine();
    Routine ExperienceRoutine();
    Routine PremiumRoutine();
    void ShowPremiumVisuals();

    ui::ScreenViewControllerInput _screenViewControllerInput;
    BattlePassService& _battlePassService;
    std::shared_ptr<BattlePassData> _currentBattlePass;
    BattlePassScreenProgressBarController _progressBarController;
    BattlePassScreenMilestonesController _milestonesController;
    std::unique_ptr<MilestoneClickController> _milestonesClickController;
    // Made after the click controller, as the screen's parts are made in that order, hence held by pointer too.
    std::unique_ptr<BattlePassScreenGrandRewardToastController> _grandRewardToastController;
    GrandRewardUnlockIntro _grandRewardUnlockIntro;
    Ref<challenges::IHitListService> _hitListService;
    std::function<void()> _onMilestoneCollected;
    Ref<economy::CollectRewardsPopupPlayer> _collectRewardsPopupPlayer;
};

/// The battle-pass tab's content: it waits for the screen's download and then hands the view to its controller.
class BattlePassScreenRemoteViewController : public ui::RemoteViewController {
public:
    /// The remote view that the window factory places for the tab.
    static constexpr std::string_view TemplateName = "BattlePassScreenViewDownloader";

    BattlePassScreenRemoteViewController(const Ref<ui::IRemoteView>& remoteView,
                                         Ref<challenges::IHitListService> hitListService,
                                         const ui::ScreenViewControllerInput& input,
                                         BattlePassService* battlePassService,
                                         std::function<void()> currentBattlePassOnCollectedMilestone);

    void OnMilestoneCollected();

protected:
    void OnLoad(SceneObject& loaded) override;
    void OnDismiss() override;

private:
    Ref<challenges::IHitListService> _hitListService;
    ui::ScreenViewControllerInput _input;
    BattlePassService& _battlePassService;
    std::function<void()> _parentOnMilestoneCollectedCallback;
    /// The screen's controller once the view is loaded; until then one that does nothing.
    std::unique_ptr<ui::IViewController> _battlePassScreenViewController = std::make_unique<ui::DummyViewController>();
};

}  // namespace karvex::achievements
