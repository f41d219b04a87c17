/*
 * Draws the hub's battle button and decides which of its faces is on screen. The views pass raw
 * clicks to presenters, which raise signals of their own, while BattleButtonOptionUpdater chooses
 * between the plain face and the challenge faces from the challenge state, the fetch status and
 * the tab. It changes nothing until DownloadedBundles has been raised, so it must exist before the
 * download starts: content already on the device reports back at once. AsyncPresenterTrigger works
 * apart from these and turns a fetch report into a loading or a loaded signal. Classes with a
 * Dispose also call it from their destructor, so it has to bear a second run.
 */
#include "game/pvp/hub/screens/battle_area.h"

#include <string>

#include "base/format.h"
#include "base/guard.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/services/service_locator.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/bundles/views/download_util.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/pvp_view_state.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/store/multipliers.h"
#include "game/store/refund_service.h"

namespace karvex::pvp {

namespace {

/// The feature that the content download's telemetry names.
constexpr const char* BattleButtonBundleFeature = "battlebuttonpvp";

// Looked up at each use and not kept. Callers test the result and treat a missing service as a
// player who is not blocked.
Ref<store::IRefundService> RefundService() {
    return core::ServiceLocator::GetService<store::IRefundService>();
}

}  // namespace

KARVEX_COMPONENT(BattleButtonView);
KARVEX_COMPONENT(BundleDownloadBattleButtonView);
KARVEX_COMPONENT(ArenaChallengeCommonBattleButtonView);
KARVEX_COMPONENT(ArenaChallengeStartFreeButtonView);
KARVEX_COMPONENT(ArenaChallengeStartWithCostButtonView);

void BattleButtonView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("button", _button);
    fields.Required("playerBlockedButton", _playerBlockedButton);
    fields.Required("uiText", _uiText);
    // The three controls above are used without a test in this class, hence Required; these two
    // anchors are only handed out by their getters.
    fields("tutorialTooltipArrowReference", _tutorialTooltipArrowReference);
    fields("tutorialTooltipReference", _tutorialTooltipReference);
}

void BattleButtonView::OnCreate() {
    Component::OnCreate();
    // Both buttons share one handler, so a click does not tell which twin was pressed; the
    // presenter asks the refund service itself.
    _button->Clicked.Subscribe(this, &BattleButtonView::OnClick);
    _playerBlockedButton->Clicked.Subscribe(this, &BattleButtonView::OnClick);
}

void BattleButtonView::Setup(const std::string& buttonText, bool playerIsBlocked) {
    _uiText->SetText(buttonText);
    // The twins get opposite values, so one of them is active at a time: with playerIsBlocked
    // true, _button is hidden and _playerBlockedButton shown.
    _button->GetSceneObject().SetActive(!playerIsBlocked);
    _playerBlockedButton->GetSceneObject().SetActive(playerIsBlocked);
}

void BattleButtonView::UpdateButtonInteraction(bool isEnabled) {
    // The blocked twin is left out, so locking the battle area does not keep a blocked player from
    // pressing it and being told why.
    _button->SetInteractable(isEnabled);
}

BattleButtonPresenter::BattleButtonPresenter(BattleButtonView& view, IOnboardingStep& battleButtonOnboarding)
    : _view(&view), _battleButtonOnboarding(&battleButtonOnboarding) {
    SetupButton();
    _view->Click.Subscribe(this, &BattleButtonPresenter::TriggerButtonClicked);
}

BattleButtonPresenter::~BattleButtonPresenter() {
    Dispose();
}

// The view is the scene's: once the hub's window has gone with its screen there is no button left to set.
void BattleButtonPresenter::SetupButton() {
    if (!_view) return;
    const Ref<store::IRefundService> refunds = RefundService();
    // The block is read at this moment only; a change made later shows at the next SetupButton,
    // which also runs each time the button is presented.
    _view->Setup(PvpRevampLocalization::BattleBottomButton(), refunds && refunds->IsPlayerBlocked());
}

void BattleButtonPresenter::TriggerButtonClicked() {
    // A blocked player is only told why; the service shows its popup.
    if (const Ref<store::IRefundService> refunds = RefundService();
        refunds && refunds->ShowPlayerBlockedPopupIfPlayerIsBlocked(store::RefundPopupShowOrigin::PvpBattle))
        return;
    // A blocked press has returned above and leaves the step open. Otherwise the step is completed
    // first, so the listeners of ButtonClicked find it already closed.
    if (_battleButtonOnboarding) _battleButtonOnboarding->Complete();
    ButtonClicked();
}

void BattleButtonPresenter::PresentBattleButtonOnboarding() {
    SetupButton();
    if (_battleButtonOnboarding) _battleButtonOnboarding->Execute();
}

void BattleButtonPresenter::UpdateBattleButtonState(bool enabled) {
    // As in SetupButton.
    if (!_view) return;
    _view->GetSceneObject().SetActive(enabled);
    // Runs at every call with true, not just when a hidden button appears, so the step's Execute
    // is called again at each update that keeps the plain face.
    if (enabled) PresentBattleButtonOnboarding();
}

void BattleButtonPresenter::BlockButton() {
    if (_view) _view->UpdateButtonInteraction(false);
}

void BattleButtonPresenter::UnlockButton() {
    if (_view) _view->UpdateButtonInteraction(true);
}

void BattleButtonPresenter::Dispose() {
    if (_view) _view->Click.UnsubscribeAll(this);
    // Dismissed before the pointer is cleared; a second Dispose then finds null and does not
    // dismiss the step again.
    if (_battleButtonOnboarding) _battleButtonOnboarding->Dismiss();
    _battleButtonOnboarding = nullptr;
}

void BundleDownloadBattleButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("battleButtonText", _battleButtonText);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
}

void BundleDownloadBattleButtonView::Setup(const std::string& battleButtonText) {
    _battleButtonText->SetText(battleButtonText);
}

BundleDownloadPresenterAndFetcher::BundleDownloadPresenterAndFetcher(
    BundleDownloadBattleButtonView& bundleDownloadBattleButtonView, bundles::DownloaderHandle pvpBundleDownloader)
    : _bundleDownloadBattleButtonView(&bundleDownloadBattleButtonView),
      _pvpBundleDownloader(std::move(pvpBundleDownloader)),
      _bundleViewController(std::make_unique<bundles::BundleDownloadUtilViewController>()) {
    // Only the label is written here; the face comes up in ShowDownloadingBundles.
    _bundleDownloadBattleButtonView->Setup(PvpRevampLocalization::BattleBottomButton());
}

BundleDownloadPresenterAndFetcher::~BundleDownloadPresenterAndFetcher() {
    _bundleViewController->Dispose();
}

void BundleDownloadPresenterAndFetcher::ShowDownloadingBundles() {
    // The view is the scene's; once the hub's window has gone there is nothing to show the download in.
    if (_isDownloadingBundles || !_bundleDownloadBattleButtonView) return;
    // Set before Init, which may call back at once, and not reset when the download ends, so a
    // listener of DownloadedBundles that calls again is turned away above. A call refused because
    // the view has gone leaves it false.
    _isDownloadingBundles = true;
    // Shown before the controller looks: content already on the device calls back at once, which dismisses it.
    _bundleDownloadBattleButtonView->Show();
    _bundleViewController->Init(_bundleDownloadBattleButtonView->BundleDownloadUtilView(), _pvpBundleDownloader,
                                Guard(this, &BundleDownloadPresenterAndFetcher::BundlesWereDownloaded), {},
                                BattleButtonBundleFeature);
}

void BundleDownloadPresenterAndFetcher::BundlesWereDownloaded() {
    if (_bundleDownloadBattleButtonView) _bundleDownloadBattleButtonView->Dismiss();
    // Raised even when the view has gone, as the updater still has to learn that the content is
    // there. The download's face is dismissed first, so it has left before the updater brings up
    // another.
    DownloadedBundles();
}

void ArenaChallengeBattleButtonFaceView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    // The names of the two labels come from the concrete face through pure virtual calls:
    // battleButtonText and battleButtonRoundText for a running round, startText and costText for
    // both start faces. Renaming one breaks its binding in the scene.
    fields.Required(FirstTextField(), _firstText);
    fields.Required(SecondTextField(), _secondText);
    fields.Required("button", _button);
}

void ArenaChallengeBattleButtonFaceView::OnCreate() {
    ComponentView::OnCreate();
    // The Click signal belongs to the interface side of each concrete face, out of this base's
    // reach, so OnClick goes through the virtual RaiseClick.
    _button->Clicked.Subscribe(this, &ArenaChallengeBattleButtonFaceView::OnClick);
}

void ArenaChallengeBattleButtonFaceView::SetTexts(const std::string& first, const std::string& second) {
    _firstText->SetText(first);
    _secondText->SetText(second);
}

void ArenaChallengeBattleButtonFaceView::SetInteractable(bool isEnabled) {
    _button->SetInteractable(isEnabled);
}

ArenaChallengeBattleButtonPresenter::ArenaChallengeBattleButtonPresenter(
    IArenaChallengeCommonBattleButtonView& commonView, IArenaChallengeStartFreeButtonView& freeView,
    IArenaChallengeStartWithCostButtonView& costView, const IArenaChallengeStateProvider& arenaChallengeStateProvider)
    : _commonView(&commonView),
      _freeView(&freeView),
      _costView(&costView),
      _arenaChallengeStateProvider(arenaChallengeStateProvider) {
    // The casts give the braced list one element type, which the three separate interfaces lack.
    // Any face's click ends in the same BattleButtonClicked, so a listener cannot tell from it
    // which face was pressed.
    for (IArenaChallengeBattleButtonFace* face : {static_cast<IArenaChallengeBattleButtonFace*>(_commonView),
                                                  static_cast<IArenaChallengeBattleButtonFace*>(_freeView),
                                                  static_cast<IArenaChallengeBattleButtonFace*>(_costView)})
        face->Click.Subscribe(this, &ArenaChallengeBattleButtonPresenter::OnBattleButtonClicked);
}

ArenaChallengeBattleButtonPresenter::~ArenaChallengeBattleButtonPresenter() {
    Dispose();
}

void ArenaChallengeBattleButtonPresenter::ShowOnly(ui::pvp::IView& shown) {
    for (ui::pvp::IView* view : {static_cast<ui::pvp::IView*>(_commonView), static_cast<ui::pvp::IView*>(_freeView),
                                 static_cast<ui::pvp::IView*>(_costView)}) {
        // The others leave before the chosen one is shown. Faces are compared by address, so
        // `shown` must be one of the three; another view would appear with all of them dismissed.
        if (view != &shown) view->Dismiss();
    }
    shown.Show();
}

void ArenaChallengeBattleButtonPresenter::PresentCommonButton() {
    if (!_arenaChallengeStateProvider.IsChallengeActive()) return;
    ShowOnly(*_commonView);
    // The index counts from zero and the label from one: index 0 reads as round 1, index 2 as
    // round 3.
    _commonView->Setup({PvpRevampLocalization::BattleArenaChallengeBottomButtonBattle(),
                        PvpRevampLocalization::BattleArenaChallengeBottomButtonRound(
                            _arenaChallengeStateProvider.CurrentRoundIndex() + 1)});
}

void ArenaChallengeBattleButtonPresenter::PresentStartButton() {
    if (_arenaChallengeStateProvider.IsChallengeActive()) return;
    // The free case returns before the price is read, so ChallengeStartCost matters only for a
    // challenge that is paid for.
    if (_arenaChallengeStateProvider.IsNextChallengeFree()) {
        ShowOnly(*_freeView);
        _freeView->Setup({PvpRevampLocalization::BattleArenaChallengeBottomButtonStart(),
                          PvpRevampLocalization::BattleArenaChallengeBottomButtonFree()});
        return;
    }
    ShowOnly(*_costView);
    // Grouped by the language's rule rather than in plain digits: the game groups every quantity on screen.
    const std::int64_t cost = App::UiHardCurrencyMultiplier().GetDisplayValue(
        static_cast<std::int64_t>(_arenaChallengeStateProvider.ChallengeStartCost()));
    _costView->Setup({PvpRevampLocalization::BattleArenaChallengeBottomButtonStart(), localization::Number(cost)});
}

void ArenaChallengeBattleButtonPresenter::HideButton() {
    _commonView->Dismiss();
    _freeView->Dismiss();
    _costView->Dismiss();
}

void ArenaChallengeBattleButtonPresenter::BlockButton() {
    // All three faces are set, not just the visible one, so the lock still holds if another face
    // is presented meanwhile.
    _commonView->UpdateButtonInteraction(false);
    _freeView->UpdateButtonInteraction(false);
    _costView->UpdateButtonInteraction(false);
}

void ArenaChallengeBattleButtonPresenter::UnlockButton() {
    _commonView->UpdateButtonInteraction(true);
    _freeView->UpdateButtonInteraction(true);
    _costView->UpdateButtonInteraction(true);
}

void ArenaChallengeBattleButtonPresenter::Dispose() {
    // The bar disposes it and its destructor does again; the views may be gone by the second time.
    if (_disposed) return;
    _disposed = true;
    _commonView->Click.UnsubscribeAll(this);
    _freeView->Click.UnsubscribeAll(this);
    _costView->Click.UnsubscribeAll(this);
}

BattleButtonOptionUpdater::BattleButtonOptionUpdater(
    PvpViewState& pvpViewState, BundleDownloadPresenterAndFetcher& bundleDownloadPresenterAndFetcher,
    const IArenaChallengeStateProvider& arenaChallengeStateProvider,
    const app::IDataFetchStatusReport& arenaChallengeDataFetcher, BattleButtonPresenter& battleButtonPresenter,
    ArenaChallengeBattleButtonPresenter& arenaChallengeBattleButtonPresenter)
    : _pvpViewState(pvpViewState),
      _bundleDownloadPresenterAndFetcher(&bundleDownloadPresenterAndFetcher),
      _arenaChallengeStateProvider(arenaChallengeStateProvider),
      _arenaChallengeDataFetcher(arenaChallengeDataFetcher),
      _battleButtonPresenter(battleButtonPresenter),
      _arenaChallengeBattleButtonPresenter(arenaChallengeBattleButtonPresenter) {
    _bundleDownloadPresenterAndFetcher->DownloadedBundles.Subscribe(this,
                                                                    &BattleButtonOptionUpdater::OnDownloadedBundles);
}

BattleButtonOptionUpdater::~BattleButtonOptionUpdater() {
    Dispose();
}

void BattleButtonOptionUpdater::UpdateBattleButton() {
    // Neither the challenge state nor the fetch report is subscribed to here, so whoever learns of
    // a change in them has to call this for the button to follow.
    InternalUpdateBattleButton(_lastPvpViewOption);
}

void BattleButtonOptionUpdater::UpdateBattleButton(const PvpViewOptionChangedInfo& info) {
    CacheViewOptionAndUpdateButton(info.NewPvpViewOption);
}

void BattleButtonOptionUpdater::CacheViewOptionAndUpdateButton(PvpViewOption option) {
    // Stored even if the update below returns early, so a later call without an option works with
    // the newest tab.
    _lastPvpViewOption = option;
    InternalUpdateBattleButton(option);
}

void BattleButtonOptionUpdater::OnDownloadedBundles() {
    _hasDownloadedBundles = true;
    // Taken from the view state, as the cached option may still be its initial ArenaStatus if no
    // tab change has been passed in.
    _lastPvpViewOption = _pvpViewState.CurrentPvpView();
    InternalUpdateBattleButton(_lastPvpViewOption);
}

void BattleButtonOptionUpdater::InternalUpdateBattleButton(PvpViewOption option) {
    // An early return leaves the faces as they are; it hides nothing.
    if (!_hasDownloadedBundles || !_arenaChallengeStateProvider.IsInitialized()) return;
    const bool active = _arenaChallengeStateProvider.IsChallengeActive();
    const bool fetched = _arenaChallengeDataFetcher.IsDataFetched();
    // A running challenge with its data in wins on any tab. While the data is missing, even a
    // running challenge on the ArenaChallenge tab falls through to the plain button.
    if (active && fetched) {
        _arenaChallengeBattleButtonPresenter.PresentCommonButton();
        _battleButtonPresenter.UpdateBattleButtonState(false);
    } else if (fetched && option == PvpViewOption::ArenaChallenge) {
        // PresentStartButton returns if a challenge runs, which cannot be so here: with the data
        // fetched, an active one took the branch above.
        _arenaChallengeBattleButtonPresenter.PresentStartButton();
        _battleButtonPresenter.UpdateBattleButtonState(false);
    } else {
        _battleButtonPresenter.UpdateBattleButtonState(true);
        _arenaChallengeBattleButtonPresenter.HideButton();
    }
}

void BattleButtonOptionUpdater::Dispose() {
    if (_bundleDownloadPresenterAndFetcher) _bundleDownloadPresenterAndFetcher->DownloadedBundles.UnsubscribeAll(this);
    _bundleDownloadPresenterAndFetcher = nullptr;
}

AsyncPresenterTrigger::AsyncPresenterTrigger(app::IDataFetchStatusReport& report) : _dataFetcher(&report) {
    // A cross-cast: the report interface need not derive from Tracked, and the cast gives null if
    // this object does not. _tracked records that there was an owner, since an empty _reportOwner
    // alone could mean either an untracked report or one that has gone.
    if (auto* tracked = dynamic_cast<Tracked*>(&report)) {
        _reportOwner = tracked;
        _tracked = true;
    }
}

// A report that is a tracked object may go before the trigger (a tab's own fetcher disposed with its tab); one that
// is not is taken to outlive it.
bool AsyncPresenterTrigger::ReportAlive() const {
    // _dataFetcher keeps its address after a tracked report has gone, so a test of that pointer
    // alone would not do. Untracked gives true, tracked and present true, tracked and gone false.
    return _dataFetcher && (!_tracked || _reportOwner);
}

AsyncPresenterTrigger::~AsyncPresenterTrigger() {
    Dispose();
}

void AsyncPresenterTrigger::TriggerPresentEvents() {
    if (!ReportAlive()) return;
    if (!_dataFetcher->IsDataFetched()) {
        TriggerPresentLoadingState();
        // One wait at a time: a second call while the data is missing would otherwise present the loaded state twice
        // at the next success, filling a tab twice over.
        _dataFetcher->FetchSucceeded.UnsubscribeAll(this);
        // Stays after the first success, so a repeated fetch presents the loaded state again until
        // CancelPending or Dispose.
        _dataFetcher->FetchSucceeded.Subscribe(this, &AsyncPresenterTrigger::OnFetchSucceeded);
        return;
    }
    // Nothing is subscribed on this path; later successes are heard only if an earlier call was
    // left waiting.
    TriggerPresentLoadedState();
}

void AsyncPresenterTrigger::CancelPending() {
    if (ReportAlive()) _dataFetcher->FetchSucceeded.UnsubscribeAll(this);
}

void AsyncPresenterTrigger::Dispose() {
    if (ReportAlive()) _dataFetcher->FetchSucceeded.UnsubscribeAll(this);
    // Cleared whether or not the report is alive; a trigger call after this reaches no earlier
    // handler.
    PresentLoadedState.Clear();
    PresentLoadingState.Clear();
}

}  // namespace karvex::pvp
