/*
 * Runs the battle pass's screen from its download to its dismissal. The remote controller waits
 * for the loaded object, builds the screen's controller around the view found on it and presents
 * it. Presenting fills the view, subscribes to the pass, the hit list and the milestones, and
 * starts an entry routine. Entry, experience and premium changes run as coroutines on the view,
 * which wait for popups to close before they redraw the bar and the milestones. A tap goes through
 * the click controller, and a successful claim comes back as a callback that marks the card once
 * the reward popups are gone.
 */
#include "game/achievements/battlepass/screen/battle_pass_screen.h"

#include "base/errors.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/routines/waits.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/analytics/analytics_wrapper.h"
#include "framework/ui/controls/buttons.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popup_info_view.h"
#include "game/achievements/battlepass/battle_pass_data.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/achievements/battlepass/screen/milestone_views.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/hit_list_service.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/economy/lootboxes/loot_box_info_popup.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"

namespace karvex::achievements {

using challenges::hitlist::HitListResponse;

KARVEX_COMPONENT(UnlockedGrandRewardView);
KARVEX_COMPONENT(BattlePassScreenView);

// The grand reward's popup.

void UnlockedGrandRewardView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("milestoneView", _milestoneView);
}

void UnlockedGrandRewardView::Setup(const MilestoneData& milestone) {
    // A milestone whose reward lists nothing has no entry to draw; the card keeps its authored look.
    if (const auto entry = milestone.GetHitListRewardEntry()) _milestoneView->Init(*entry);
}

// The view.

void GrandRewardUnlockIntroInput::Describe(Fields& fields) {
    fields("popup", popup);
}

// The strings are the names used in the downloaded template and must match it as written, uneven
// capitals included. An entry without Required may be absent, as the activation popup can be, so
// its users have to test it first.
void BattlePassScreenView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("freeTitle", _freeTitle);
    fields.Required("premiumTitle", _premiumTitle);
    fields("progressBarInput", _progressBarInput);
    fields("milestonesInput", _milestonesInput);
    fields("grandRewardToastInput", _grandRewardToastInput);
    fields("grandRewardUnlockIntroInput", _grandRewardUnlockIntroInput);
    fields("activationPopupTemplate", _activationPopupTemplate);
    fields.Required("DailyMissionsListing", _dailyMissionsParent);
    fields.Required("WeeklyMissionsListing", _weeklyMissionsParent);
    fields.Required("MissionTemplate", _missionTemplate);
    fields.Required("infoButton", _infoButton);
    fields.Required("tooltipTemplate", _tooltipTemplate);
    fields.Required("milestoneScroller", _milestoneScroller);
}

// Both listings share one entry template and differ only in their parent. They must be filled here
// before UpdateHitListChallenges generates entries from them. A null popups root is accepted, and
// popups then go under the view; a null pass leaves both titles as they were authored.
void BattlePassScreenView::Setup(std::shared_ptr<BattlePassData> pass, Ref<Transform> popupsRoot) {
    _battlePass = std::move(pass);
    _popupsRoot = std::move(popupsRoot);
    _dailyMissionsListing.Template = _missionTemplate;
    _dailyMissionsListing.Parent = _dailyMissionsParent;
    _weeklyMissionsListing.Template = _missionTemplate;
    _weeklyMissionsListing.Parent = _weeklyMissionsParent;
    if (_battlePass) SetupTitle(*_battlePass);
}

// Exactly one of the two titles is active afterwards, whichever was active before.
void BattlePassScreenView::SetupTitle(const BattlePassData& pass) {
    _freeTitle->SetActive(!pass.PaidForPremium);
    _premiumTitle->SetActive(pass.PaidForPremium);
}

// Does not look at the pass, so it belongs after a check that premium is paid for, or after its
// activation.
void BattlePassScreenView::ShowPremiumTitle() {
    _freeTitle->SetActive(false);
    _premiumTitle->SetActive(true);
}

void BattlePassScreenView::UpdateHitListChallenges(const HitListResponse* response) {
    // Before the hit list's first answer the missions stay as they are; its answer fills them later.
    if (!response) return;
    _dailyMissionsListing.GenerateList(response->DailyChallenges());
    _weeklyMissionsListing.GenerateList(response->WeeklyChallenges());
}

void BattlePassScreenView::FixMilestonesContainerPosition() {
    // Laying out is one pass over every widget: one row asked to lay out now places all the rows below the view.
    const std::vector<Ref<Row>> rows = GetComponentsInChildren<Row>(true);
    if (!rows.empty()) rows.front()->Reposition();
}

void BattlePassScreenView::ShowActivationPopupThen(std::function<void()> action) {
    StartRoutine(ActivationPopup(std::move(action)));
}

// The action is taken by value because the coroutine outlives the call that starts it: a reference
// to the caller's function could dangle after the first wait.
Routine BattlePassScreenView::ActivationPopup(std::function<void()> action) {
    // This delay applies even when the template has no popup, so the action never runs sooner than
    // two seconds after the request.
    co_await Seconds(2);
    Ref<ui::PopupView> popup;
    // A template without the activation popup (an older bundle) goes straight on; without the popups root the
    // popup goes under the view itself.
    if (_activationPopupTemplate) {
        popup = Instantiate(_activationPopupTemplate, _popupsRoot ? _popupsRoot : Ref<Transform>(&GetTransform()));
        popup->Show();
    }
    // The local is captured by reference, which holds because it lives in the coroutine's frame
    // for as long as the wait lasts. With no popup made, the first check already ends the wait.
    co_await Until([&popup] { return !popup || !popup->IsShowing(); });
    // Each moment instantiates a popup of its own, which is never shown again once closed: kept, each would stay
    // under the popups root, which outlives the screen, for the rest of the run.
    if (popup) Destroy(popup->GetSceneObject());
    if (action) action();
}

void BattlePassScreenView::ShowUnlockGrandRewardPopupThen(std::shared_ptr<BattlePassData> pass,
                                                          std::function<void()> then) {
    StartRoutine(UnlockGrandRewardPopup(std::move(pass), std::move(then)));
}

Routine BattlePassScreenView::UnlockGrandRewardPopup(std::shared_ptr<BattlePassData> pass, std::function<void()> then) {
    Ref<UnlockedGrandRewardView> popup;
    const auto grand = pass ? pass->GrandReward() : nullptr;
    // As for the activation popup, a template without this popup goes straight on; so does a pass without a grand
    // reward, which the intro's check never lets through anyway.
    if (_grandRewardUnlockIntroInput.popup && grand) {
        popup = Instantiate(_grandRewardUnlockIntroInput.popup,
                            _popupsRoot ? _popupsRoot : Ref<Transform>(&GetTransform()));
        // The card gets its reward before the popup is shown, so it does not appear with its
        // authored look first.
        popup->Setup(*grand);
        popup->Show();
    }
    co_await Until([&popup] { return !popup || !popup->IsShowing(); });
    // As the activation popup: a closed one would stay under the popups root for the rest of the run.
    if (popup) Destroy(popup->GetSceneObject());
    // Callers may leave the continuation out, and calling an empty std::function throws.
    if (then) then();
}

// Shows the info by itself on the first visit only. The mark is written and saved right after
// showing, not when the info is closed, so leaving the screen early still counts as having seen
// it.
void BattlePassScreenView::CheckAndShowBattlePassInfoOnce() {
    if (Preferences::GetInt(HaveAlreadySeenBattlePassInfoKey) == 1) return;
    _infoButton->Show();
    Preferences::SetInt(HaveAlreadySeenBattlePassInfoKey, 1);
    Preferences::Save();
}

// Taps.

MilestoneClickController::MilestoneClickController(ui::PopupFactory& popupFactory,
                                                   std::unique_ptr<MilestoneTooltipViewController> tooltip,
                                                   std::unique_ptr<BattlePassRewardClaimerViewController> rewardClaimer,
                                                   std::function<void(MilestoneSkinBehaviour&)> onMilestoneCollected)
    : _milestoneTooltipViewController(std::move(tooltip)),
      _rewardClaimerViewController(std::move(rewardClaimer)),
      _onMilestoneCollected(std::move(onMilestoneCollected)),
      _lootBoxPopupInfoViewController(std::make_unique<economy::LootBoxPopupInfoViewController>(
          ui::PopupInfoViewController(popupFactory.Get<ui::PopupInfoView>()))) {}

MilestoneClickController::~MilestoneClickController() = default;

// Chooses between claiming and explaining. A milestone that is both unlocked and reached is
// claimed; any other uncollected one gets the tooltip. One with Reached true but Unlocked false,
// for example, is explained, and the tooltip is given the premium state and the current experience
// to work from.
void MilestoneClickController::OnClick(const BattlePassData& pass, MilestoneSkinBehaviour& milestoneView) {
    const std::shared_ptr<MilestoneData> milestone = milestoneView.Milestone();
    // A view not yet given its milestone has nothing to claim or explain; a collected one, whatever its state, neither.
    if (!milestone || milestone->Collected) return;
    if (milestone->Unlocked && milestone->Reached) {
        // The claim answers later, when the card may already be destroyed. Guard ties the callback
        // to this controller, and the tracked reference is tested before the card is handed on. A
        // failed claim reports nothing here, so the card stays as it was.
        const Ref<MilestoneSkinBehaviour> view = &milestoneView;
        _rewardClaimerViewController->ClaimMilestone(
            milestone->Index, Guard(this, [this, view](bool success, const economy::ClaimableReceipt*) {
                if (success && view && _onMilestoneCollected) _onMilestoneCollected(*view);
            }));
        return;
    }
    // The routine is started on the tapped card, not on the screen's view, so the card is what
    // runs it.
    milestoneView.StartRoutine(
        _milestoneTooltipViewController->ShowRoutine(&milestoneView, pass.PaidForPremium, pass.CurrentExperience));
}

// Opens the details of a loot box and does nothing for other kinds of reward. The entry's Id
// serves as the loot box's id; one that the service does not know is logged and opens nothing.
void MilestoneClickController::OnInfoClick(const BattlePassData&, MilestoneSkinBehaviour& milestoneView) {
    // As for a tap: a view without its milestone has no reward to tell of.
    if (!milestoneView.Milestone()) return;
    const auto entry = milestoneView.Milestone()->GetHitListRewardEntry();
    // Without the application (the screen shown on its own) there is no loot-box service to ask.
    if (!entry || entry->Type != GlobalIconProviderType::Lootbox || !app::App::IsValid()) return;
    const economy::LootBox* box = app::App::ServicesProvider().GetLootBoxService().GetLootBoxById(entry->Id);
    if (!box) {
        Log::Error("Could not find lootbox of id " + entry->Id);
        return;
    }
    _lootBoxPopupInfoViewController->OpenPopupInfo(box);
}

// The grand reward's intro.

void GrandRewardUnlockIntro::CheckAndShowThen(std::shared_ptr<BattlePassData> pass, BattlePassScreenView& screen,
                                              std::function<void()> then) const {
    // The continuation is handed on or called on both paths: at once when there is nothing to
    // show, otherwise after the popup has closed. Callers can therefore wait for it without
    // knowing which path was taken.
    const auto grand = pass ? pass->GrandReward() : nullptr;
    // A pass without a grand reward has no intro to show.
    if (grand && grand->Unlocked && grand->Reached && !grand->Collected &&
        Preferences::GetInt(HasSawGrandRewardUnlockIntroKey) != 1) {
        screen.ShowUnlockGrandRewardPopupThen(pass, std::move(then));
        // Written while the popup is still up, not when it closes. If the experience changes
        // meanwhile, the next check reads 1 here and goes straight on, so no second popup opens
        // over the first.
        Preferences::SetInt(HasSawGrandRewardUnlockIntroKey, 1);
        Preferences::Save();
        return;
    }
    if (then) then();
}

// The screen's controller.

BattlePassScreenViewController::BattlePassScreenViewController(const ui::ScreenViewControllerInput& input,
                                                               BattlePassService* battlePassService,
                                                               Ref<challenges::IHitListService> hitListService,
                                                               const Ref<BattlePassScreenView>& view,
                                                               std::function<void()> onMilestoneCollected)
    : BaseViewController(Checked(battlePassService, hitListService, view, onMilestoneCollected)),
      _screenViewControllerInput(input),
      _battlePassService(*battlePassService),
      _currentBattlePass(_battlePassService.CurrentBattlePass()),
      _hitListService(std::move(hitListService)),
      _onMilestoneCollected(std::move(onMilestoneCollected)) {
    ui::PopupFactory& popups = *input.PopupRepository();
    // Kept only to ask, after a claim, whether reward popups are still showing; the claim itself
    // goes through the reward claimer below.
    _collectRewardsPopupPlayer = &economy::CollectRewardsPopupPlayer::Of(popups);
    auto tooltip = std::make_unique<MilestoneTooltipViewController>(view->TooltipTemplate(), view->MilestoneScroller());
    auto rewardClaimer = std::make_unique<BattlePassRewardClaimerViewController>(core::TagLogger({"battle-pass"}),
                                                                                 popups, _battlePassService);
    _milestonesClickController = std::make_unique<MilestoneClickController>(
        popups, std::move(tooltip), std::move(rewardClaimer),
        Guard(this, [this](MilestoneSkinBehaviour& card) { OnMilestoneCollected(card); }));
    _grandRewardToastController = std::make_unique<BattlePassScreenGrandRewardToastController>();
}

// Called from the base class's initializer, which runs before those of the members. A null service
// therefore throws before a member initializer dereferences it, and the hit-list service and the
// callback are tested before they are moved from. A service without a current pass is refused too,
// since the handlers and routines use the pass without testing it.
const Ref<BattlePassScreenView>& BattlePassScreenViewController::Checked(
    BattlePassService* battlePassService, const Ref<challenges::IHitListService>& hitListService,
    const Ref<BattlePassScreenView>& view, const std::function<void()>& onMilestoneCollected) {
    if (!battlePassService) throw ArgumentError("battlePassService");
    if (!battlePassService->CurrentBattlePass()) throw ArgumentError("CurrentBattlePass");
    if (!hitListService) throw ArgumentError("hitListService");
    if (!onMilestoneCollected) throw ArgumentError("onMilestoneCollected");
    return view;
}

// A controller dropped while presented (its window destroyed with the scene) still takes its handlers off the pass and
// the hit-list service, which outlive it.
BattlePassScreenViewController::~BattlePassScreenViewController() {
    // In a destructor this call reaches this class's own OnDismiss, whatever a subclass might
    // override. The flag skips the work for a controller that is not presented.
    if (_isPresenting) OnDismiss();
}

// The order of these steps matters. Setup gives the mission listings their template and parent
// before entries are generated from them. The grand reward is set up before the toast, which needs
// the transform it returns. The rows are placed after the milestones are set up, and the entry
// routine comes last because it updates the bar and the milestones made here.
void BattlePassScreenViewController::OnPresent() {
    analytics::Analytics::Screens::LogScreenShow("BattlePass");
    _view->Setup(_currentBattlePass, Ref<Transform>(&_screenViewControllerInput.PopupRepository()->GetCanvasRoot()));
    _view->UpdateHitListChallenges(_hitListService->HitList());
    _currentBattlePass->CurrentExperienceChanged.Subscribe(this,
                                                           &BattlePassScreenViewController::OnCurrentExperienceChanged);
    _currentBattlePass->PremiumActivated.Subscribe(this, &BattlePassScreenViewController::OnPremiumActivated);
    _hitListService->OnHitListUpdate.Subscribe(this, &BattlePassScreenViewController::HitListServiceOnOnHitListUpdate);
    _progressBarController.SetupSlider(_view->ProgressBarInput(), *_currentBattlePass);
    _milestonesController.SetInput(_view->MilestonesInput());
    _milestonesController.SetupInstantRewards(_view->MilestonesInput(), _currentBattlePass);
    _milestonesController.SetupMilestones(_view->MilestonesInput(), _currentBattlePass);
    const Ref<RectTransform> grandReward =
        _milestonesController.SetupGrandReward(_view->MilestonesInput(), _currentBattlePass);
    _milestonesController.OnMilestoneClicked.Subscribe(
        this, &BattlePassScreenViewController::MilestonesControllerOnOnMilestoneClicked);
    _milestonesController.OnMilestoneInfoClicked.Subscribe(
        this, &BattlePassScreenViewController::MilestonesControllerOnOnMilestoneInfoClicked);
    _grandRewardToastController->Setup(_view->GrandRewardToastInput(), _currentBattlePass, grandReward);
    _view->FixMilestonesContainerPosition();
    _view->StartRoutine(EntryRoutine());
}

// Finishes the presentation once the grand reward's intro, if one is due, is over, so that the
// info popup does not open on top of it.
Routine BattlePassScreenViewController::EntryRoutine() {
    // The coroutine may resume after this controller or its view is destroyed. These tracked
    // references live in its frame and are tested after the wait, before a member is touched.
    const Ref<BattlePassScreenViewController> self = this;
    const Ref<BattlePassScreenView> view = _view;
    // The flag is shared with the callback because the popup's routine may still call it after
    // this coroutine has ended; a plain local would be gone by then. Without an intro it is
    // already true when the wait begins, which then ends at its first check.
    auto done = std::make_shared<bool>(false);
    _grandRewardUnlockIntro.CheckAndShowThen(_currentBattlePass, *view, [done] { *done = true; });
    co_await Until([done] { return *done; });
    // The window may have closed the tab, and with it this controller or its view, while the intro was up; the same
    // holds for the two routines below.
    if (!self || !view) co_return;
    view->CheckAndShowBattlePassInfoOnce();
    // OnPresent has drawn the bar already; this second pass picks up experience gained while the
    // intro was up.
    _progressBarController.SetupSlider(view->ProgressBarInput(), *_currentBattlePass);
    _milestonesController.SetMilestonesAsReady();
    // Covers a pass paid for by the time the entry wait ends. An activation while the screen is
    // open also comes through PremiumRoutine.
    if (_currentBattlePass->PaidForPremium) ShowPremiumVisuals();
}

// Uses the view without a test, so a routine that calls this after a wait has to make sure first
// that the controller and the view are still there.
void BattlePassScreenViewController::ShowPremiumVisuals() {
    _view->ShowPremiumTitle();
    _progressBarController.UpdateAfterPremiumActivated();
    _milestonesController.UpdateAfterPremiumActivated();
}

void BattlePassScreenViewController::OnCurrentExperienceChanged() {
    _view->StartRoutine(ExperienceRoutine());
}

// Each change starts a routine of its own, and several may overlap. Suppose a first change opens
// the intro and a second arrives before it closes: the second finds the preference set and redraws
// at once, and the first redraws when the popup is gone. Both read the pass as it is at that
// moment, so the late one does not bring back old values.
Routine BattlePassScreenViewController::ExperienceRoutine() {
    const Ref<BattlePassScreenViewController> self = this;
    auto done = std::make_shared<bool>(false);
    _grandRewardUnlockIntro.CheckAndShowThen(_currentBattlePass, *_view, [done] { *done = true; });
    co_await Until([done] { return *done; });
    if (!self || !_view) co_return;
    _progressBarController.SetupSlider(_view->ProgressBarInput(), *_currentBattlePass);
    _milestonesController.UpdateAfterCurrentExperienceChanged();
}

void BattlePassScreenViewController::OnPremiumActivated() {
    _view->StartRoutine(PremiumRoutine());
}

// Shows up to two popups in turn, the activation first and the grand reward's intro after it, and
// changes the look to premium only when both are done. The controller and the view may go during
// either wait, hence a test after each.
Routine BattlePassScreenViewController::PremiumRoutine() {
    const Ref<BattlePassScreenViewController> self = this;
    auto activated = std::make_shared<bool>(false);
    _view->ShowActivationPopupThen([activated] { *activated = true; });
    co_await Until([activated] { return *activated; });
    if (!self || !_view) co_return;
    // The second wait needs a flag of its own: the first is true by now and would end the wait
    // before the intro had closed.
    auto done = std::make_shared<bool>(false);
    _grandRewardUnlockIntro.CheckAndShowThen(_currentBattlePass, *_view, [done] { *done = true; });
    co_await Until([done] { return *done; });
    if (!self || !_view) co_return;
    ShowPremiumVisuals();
}

void BattlePassScreenViewController::HitListServiceOnOnHitListUpdate(const HitListResponse* response) {
    // An update without a response keeps the missions already on display.
    if (response) _view->UpdateHitListChallenges(response);
}

void BattlePassScreenViewController::MilestonesControllerOnOnMilestoneClicked(MilestoneSkinBehaviour& card) {
    _milestonesClickController->OnClick(*_currentBattlePass, card);
}

void BattlePassScreenViewController::MilestonesControllerOnOnMilestoneInfoClicked(MilestoneSkinBehaviour& card) {
    _milestonesClickController->OnInfoClick(*_currentBattlePass, card);
}

// Tells the owner of the claim at once, but lets the card keep its uncollected look until the
// player has closed the reward popups.
void BattlePassScreenViewController::OnMilestoneCollected(MilestoneSkinBehaviour& card) {
    if (_onMilestoneCollected) _onMilestoneCollected();
    const Ref<MilestoneSkinBehaviour> collected = &card;
    const Ref<economy::CollectRewardsPopupPlayer> player = _collectRewardsPopupPlayer;
    // Run by the screen's view; the card may go meanwhile.
    _view->StartRoutine(
        [](Ref<MilestoneSkinBehaviour> milestone, Ref<economy::CollectRewardsPopupPlayer> popups) -> Routine {
            // A popup player that has gone counts as showing nothing, so the wait cannot hang on
            // it and the card is still marked.
            co_await Until([popups] { return !popups || !popups->IsShowingPopup(); });
            if (milestone) milestone->SetAsCollected();
        }(collected, player));
}

// Takes back the five subscriptions made in OnPresent, so a handler added there needs its
// counterpart here. The view is left alone, as it may already be gone when the destructor calls
// this.
void BattlePassScreenViewController::OnDismiss() {
    _currentBattlePass->CurrentExperienceChanged.UnsubscribeAll(this);
    _currentBattlePass->PremiumActivated.UnsubscribeAll(this);
    _milestonesController.OnMilestoneClicked.UnsubscribeAll(this);
    _milestonesController.OnMilestoneInfoClicked.UnsubscribeAll(this);
    // Given at construction; kept checked here, as whether the service can end first when the game shuts down is not
    // settled.
    if (_hitListService) _hitListService->OnHitListUpdate.UnsubscribeAll(this);
}

// The tab's remote view.

BattlePassScreenRemoteViewController::BattlePassScreenRemoteViewController(
    const Ref<ui::IRemoteView>& remoteView, Ref<challenges::IHitListService> hitListService,
    const ui::ScreenViewControllerInput& input, BattlePassService* battlePassService,
    std::function<void()> currentBattlePassOnCollectedMilestone)
    : RemoteViewController(remoteView, true),
      _hitListService(hitListService ? std::move(hitListService) : throw ArgumentError("hitListService")),
      _input(input),
      _battlePassService(battlePassService ? *battlePassService : throw ArgumentError("battlePassService")),
      _parentOnMilestoneCollectedCallback(currentBattlePassOnCollectedMilestone
                                              ? std::move(currentBattlePassOnCollectedMilestone)
                                              : throw ArgumentError("currentBattlePassOnCollectedMilestone")) {}

// Turns the downloaded object into a running screen. An object without the expected component
// throws, and no controller is made for it. The new controller takes the place of the placeholder,
// so a later dismissal reaches the real screen.
void BattlePassScreenRemoteViewController::OnLoad(SceneObject& loaded) {
    const Ref<BattlePassScreenView> view = loaded.GetComponent<BattlePassScreenView>();
    if (!view) throw ArgumentError("BattlePassScreenView");
    _battlePassScreenViewController = std::make_unique<BattlePassScreenViewController>(
        _input, &_battlePassService, _hitListService, view,
        Guard(this, &BattlePassScreenRemoteViewController::OnMilestoneCollected));
    _battlePassScreenViewController->Present();
}

// Last hop of a claim's way out: from the click controller to the screen's controller, then here,
// then to the callback given by the tab's owner.
void BattlePassScreenRemoteViewController::OnMilestoneCollected() {
    if (_parentOnMilestoneCollectedCallback) _parentOnMilestoneCollectedCallback();
}

void BattlePassScreenRemoteViewController::OnDismiss() {
    RemoteViewController::OnDismiss();
    // Needs no null test even if the tab closes before the download ends: the pointer starts with
    // a controller in it and is only replaced by another.
    _battlePassScreenViewController->Dismiss();
}

}  // namespace karvex::achievements
