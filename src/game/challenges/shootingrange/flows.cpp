#include "game/challenges/shootingrange/flows.h"

#include <functional>
#include <memory>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/preferences.h"
#include "engine/math/random.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/ads/ads_wrapper.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/shootingrange/config.h"

namespace karvex::shootingrange {

using localization::Localization;

void RestoreLastSelectedLevelData::CacheSelectedLevel() {
    if (!_lastSelectedLevelData) _lastSelectedLevelData = App::SelectedLevel();
}

void RestoreLastSelectedLevelData::Restore() {
    if (!_lastSelectedLevelData) return;
    App::SetSelectedLevel(_lastSelectedLevelData);
    _lastSelectedLevelData = nullptr;
}

// The entry flows.

FlowStartChallengePopups::FlowStartChallengePopups(ClientFlow& clientFlow, BroadcastMain& broadcastMain,
                                                   IAnalytics& analytics, IPinPressNotifier& pinPressNotifier,
                                                   IPopupStartChallengeNotifier& popupStartChallengeNotifier,
                                                   IMainPopupShower& mainPopupShower, IInfoPopupShower& infoPopupShower)
    : _clientFlow(clientFlow),
      _broadcastMain(broadcastMain),
      _analytics(analytics),
      _pinPressNotifier(pinPressNotifier),
      _popupStartChallengeNotifier(popupStartChallengeNotifier),
      _mainPopupShower(mainPopupShower),
      _infoPopupShower(infoPopupShower),
      _firstViewFlow(broadcastMain, mainPopupShower, infoPopupShower),
      _startChallengeFlow(broadcastMain, mainPopupShower, infoPopupShower),
      _continueChallengeFlow(broadcastMain, mainPopupShower, infoPopupShower) {}

void FlowStartChallengePopups::OnRun() {
    On(_pinPressNotifier.PinPressed, [this] { OnPinPressed(); });
    On(_broadcastMain.ShowedAlertNoServerConnection, [this] { ClosePopups(); });
    On(_popupStartChallengeNotifier.StartChallengePressed, [this](bool useAds) { StartChallenge(useAds); });
}

void FlowStartChallengePopups::OnPinPressed() {
    _clientFlow.GetRounds(true, Guard(this, [this](const ChallengePtr&, const RoundListPtr& rounds) {
                              _clientFlow.GetChallenge(
                                  true, Guard(this, [this, rounds](const ChallengePtr& challenge) {
                                      challenge->RoundCount = static_cast<int>(rounds->Rounds.size());
                                      if (challenge->IsOnLoseChallenge) {
                                          _broadcastMain.NotifyErrorIsOnLosePrizes(challenge);
                                      } else if (challenge->IsOnCollectPrizes) {
                                          _broadcastMain.NotifyErrorIsOnCollectPrizes(challenge);
                                      } else if (challenge->CurrentChallengeNumber == 0) {
                                          _firstView = true;
                                          ShowSequence(_firstViewFlow, challenge);
                                      } else if (challenge->IsOnChallenge && challenge->CurrentRoundNumber >= 1 &&
                                                 challenge->CurrentRoundNumber <= challenge->RoundCount) {
                                          ShowSequence(_continueChallengeFlow, challenge);
                                      } else {
                                          ShowSequence(_startChallengeFlow, challenge);
                                      }
                                  }));
                          }));
}

void FlowStartChallengePopups::ShowSequence(PopupFlow& flow, const ChallengePtr& challenge) {
    // A sequence left by the back key still listens: a new one takes over the closed popups.
    if (!_mainPopupShower.IsShowing() && !_infoPopupShower.IsShowing()) {
        _firstViewFlow.RemoveCallbacks();
        _startChallengeFlow.RemoveCallbacks();
        _continueChallengeFlow.RemoveCallbacks();
    }
    flow.Show(challenge);
}

void FlowStartChallengePopups::ClosePopups() {
    _firstViewFlow.RemoveCallbacks();
    _startChallengeFlow.RemoveCallbacks();
    _continueChallengeFlow.RemoveCallbacks();
    _mainPopupShower.Dismiss();
    _infoPopupShower.Dismiss();
}

// The popup sequences.

void FlowStartChallengePopups::PopupFlow::Show(const ChallengePtr& challenge) {
    _challenge = challenge;
    ShowMain();
}

void FlowStartChallengePopups::PopupFlow::RemoveCallbacks() {
    // Every sequence drops all of its handlers, the first view's close handlers too: left behind, a closed sequence
    // would answer the close button of whichever popup opens next.
    _mainPopupShower.InfoPressed.UnsubscribeAll(&_mainHandlers);
    _mainPopupShower.ClosePressed.UnsubscribeAll(&_mainHandlers);
    _mainPopupShower.TapToContinuePressed.UnsubscribeAll(&_mainHandlers);
    _infoPopupShower.ClosePressed.UnsubscribeAll(&_infoHandlers);
}

void FlowStartChallengePopups::PopupFlow::CloseMain() {
    _mainPopupShower.InfoPressed.UnsubscribeAll(&_mainHandlers);
    _mainPopupShower.ClosePressed.UnsubscribeAll(&_mainHandlers);
    _mainPopupShower.TapToContinuePressed.UnsubscribeAll(&_mainHandlers);
    _mainPopupShower.Dismiss();
}

void FlowStartChallengePopups::PopupFlow::CloseInfo() {
    _infoPopupShower.ClosePressed.UnsubscribeAll(&_infoHandlers);
    _infoPopupShower.Dismiss();
}

void FlowStartChallengePopups::FirstViewFlow::ShowMain() {
    if (_mainPopupShower.IsShowing()) return;
    // A sequence shown again (a second press of the pin) listens once, not once per showing.
    RemoveCallbacks();
    _mainPopupShower.ClosePressed.Subscribe(&_mainHandlers, [this] {
        CloseMain();
        _broadcastMain.NotifyChallengePopupClosed();
    });
    _mainPopupShower.TapToContinuePressed.Subscribe(&_mainHandlers, [this] { OnTapToContinue(); });
    _mainPopupShower.ShowAtFirstView(_challenge);
}

void FlowStartChallengePopups::FirstViewFlow::OnTapToContinue() {
    CloseMain();
    _broadcastMain.NotifyChallengePopupClosed();
    if (_infoPopupShower.IsShowing()) return;
    _infoPopupShower.ClosePressed.Subscribe(&_infoHandlers, [this] {
        CloseInfo();
        _broadcastMain.NotifyChallengePopupClosed();
    });
    _infoPopupShower.ShowAtFirstView(_challenge);
}

void FlowStartChallengePopups::StartChallengeFlow::ShowMain() {
    if (_mainPopupShower.IsShowing()) return;
    // A sequence shown again (a second press of the pin, or back from the info popup) listens once.
    RemoveCallbacks();
    _mainPopupShower.InfoPressed.Subscribe(&_mainHandlers, [this] { OnInfo(); });
    _mainPopupShower.ClosePressed.Subscribe(&_mainHandlers, [this] {
        CloseMain();
        _broadcastMain.NotifyChallengePopupClosed();
    });
    ShowAtMain();
}

void FlowStartChallengePopups::StartChallengeFlow::ShowAtMain() {
    _mainPopupShower.ShowAtStartChallenge(_challenge);
}

void FlowStartChallengePopups::StartChallengeFlow::OnInfo() {
    CloseMain();
    // One listener on the info popup's close, however often the info button was pressed.
    _infoPopupShower.ClosePressed.UnsubscribeAll(&_infoHandlers);
    _infoPopupShower.ClosePressed.Subscribe(&_infoHandlers, [this] {
        CloseInfo();
        ShowMain();
    });
    _infoPopupShower.ShowDefault(_challenge);
}

void FlowStartChallengePopups::ContinueChallengeFlow::ShowAtMain() {
    _mainPopupShower.ShowAtContinueChallenge(_challenge);
}

void FlowStartChallengePopups::StartChallenge(bool useAds) {
    // The first view's start is the free one, without a video.
    if (_firstView) return OnStartChallenge(true);
    if (CanShowAds(useAds)) return ShowAds();
    OnStartChallenge(useAds);
}

bool FlowStartChallengePopups::CanShowAds(bool useAds) const {
    return useAds && App::Ads().HasAvailableIncentivized() && App::RewardedVideoLimiter().CanWatch();
}

void FlowStartChallengePopups::ShowAds() {
    analytics::AdsAnalytics::AdViewOpportunity("rewardedVideo", "ShootRangeEnter");
    App::Ads().ShowIncentivizedVideo(ads::VideoLocation::ShootRangeEnter, Guard(this, [this](bool completed) {
                                         if (completed) {
                                             App::RewardedVideoLimiter().WatchedStartShootChallenge();
                                         } else {
                                             analytics::Analytics::LogAdsError("fail_show_video");
                                         }
                                         // The server decides whether a failed video still starts the run.
                                         OnStartChallenge(true);
                                     }));
}

void FlowStartChallengePopups::OnStartChallenge(bool useAds) {
    _clientFlow.StartChallenge(true, useAds, Guard(this, [this](const ChallengePtr& challenge, const CostData& cost) {
                                   // The price leaves the wallet as the start is told, and the start's economy
                                   // transaction reads the balances as it is logged: logged first, it would tell
                                   // the balance that the price has not yet left. The telling also leaves the
                                   // menus, so what the log needs is held here rather than read from this flow.
                                   IAnalytics& analytics = _analytics;
                                   const ChallengePtr started = challenge;
                                   const CostData paid = cost;
                                   _broadcastMain.NotifyStartChallenge(started, paid);
                                   analytics.LogMissionStart(*started, paid);
                               }));
}

void FirstPlayPresentationFlowStoredData::Load() {
    _alreadyShowed = Preferences::GetInt(keyAlreadyShowed, FALSE) == TRUE;
}

void FirstPlayPresentationFlowStoredData::Save() const {
    Preferences::SetInt(keyAlreadyShowed, _alreadyShowed ? TRUE : FALSE);
    Preferences::Save();
}

void FirstPlayPresentationFlowStoredData::SetAlreadyShowed(bool showed) {
    _alreadyShowed = showed;
    Save();
}

FlowFirstPlayPresentation::FlowFirstPlayPresentation(ClientFlow& clientFlow, IPinHeaderShower& pinHeaderShower,
                                                     IPinPressNotifier& pinPressNotifier,
                                                     IFeelingLuckPopupShower& feelingLuckPopupShower,
                                                     IScreenChangeNotifier& screenChangeNotifier)
    : _clientFlow(clientFlow),
      _pinHeaderShower(pinHeaderShower),
      _pinPressNotifier(pinPressNotifier),
      _feelingLuckPopupShower(feelingLuckPopupShower),
      _screenChangeNotifier(screenChangeNotifier) {}

void FlowFirstPlayPresentation::OnRun() {
    On(_screenChangeNotifier.EnterIntoFirstPlayPresentationScreen, [this] { StartPresentation(); });
}

void FlowFirstPlayPresentation::StartPresentation() {
    _clientFlow.GetChallenge(false, Guard(this, [this](const ChallengePtr& challenge) {
                                 if (challenge->CurrentChallengeNumber != 0 || _storedData.AlreadyShowed()) return;
                                 // Kept before anything shows, so that a game ended during the dialog shows it no more.
                                 _storedData.SetAlreadyShowed(true);
                                 _feelingLuckPopupShower.Dismissed.Subscribe(this, [this] {
                                     _feelingLuckPopupShower.Dismissed.UnsubscribeAll(this);
                                     _pinHeaderShower.Show();
                                     _pinPressNotifier.PinPressed.Subscribe(this, [this] {
                                         _pinPressNotifier.PinPressed.UnsubscribeAll(this);
                                         HidePinHeader();
                                     });
                                 });
                                 _feelingLuckPopupShower.Show();
                             }));
}

FlowLoadBundles::FlowLoadBundles(BroadcastMain& broadcastMain, IPinPressNotifier& pinPressNotifier,
                                 IBundleDownloadShower& bundleDownloadShower,
                                 IBundleDownloadCreator& bundleDownloadCreator,
                                 IRestoreLastSelectedLevelData& restoreLastSelectedLevelData)
    : _broadcastMain(broadcastMain),
      _pinPressNotifier(pinPressNotifier),
      _bundleDownloadShower(bundleDownloadShower),
      _bundleDownloadCreator(bundleDownloadCreator),
      _restoreLastSelectedLevelData(restoreLastSelectedLevelData) {}

void FlowLoadBundles::OnRun() {
    On(_pinPressNotifier.PinPressed, [this] { LoadBundles(); });
    On(_broadcastMain.ChallengePopupClosed, [this] { RestoreSelectedLevelData(); });
}

void FlowLoadBundles::RestoreSelectedLevelData() {
    _restoreLastSelectedLevelData.Restore();
}

void FlowLoadBundles::LoadBundles() {
    _restoreLastSelectedLevelData.CacheSelectedLevel();
    _bundleDownloadShower.Show(_bundleDownloadCreator.Create());
}

FlowCostApply::FlowCostApply(BroadcastMain& broadcastMain, ICostApplyer& costApplyer,
                             IRoundScrollPositionSetter& roundScrollPositionSetter)
    : _broadcastMain(broadcastMain), _costApplyer(costApplyer), _roundScrollPositionSetter(roundScrollPositionSetter) {}

void FlowCostApply::OnRun() {
    const auto onContinue = [this](const ChallengePtr& challenge, const CostData& cost) {
        OnContinueChallenge(challenge, cost);
    };
    On(_broadcastMain.StartChallenge,
       [this](const ChallengePtr& challenge, const CostData& cost) { OnStartChallenge(challenge, cost); });
    On(_broadcastMain.ContinueChallenge, onContinue);
    On(_broadcastMain.ContinueChallengeAfterLosed, onContinue);
}

void FlowCostApply::OnStartChallenge(const ChallengePtr& challenge, const CostData& cost) {
    // A free start and the resumption of an interrupted run cost nothing here.
    if (!challenge->StartedWithFreeChallenge && !challenge->StartedWithRestoreFromInterruption) Apply(cost);
}

void FlowCostApply::OnContinueChallenge(const ChallengePtr&, const CostData& cost) {
    // A continue paid with a video comes with a cost of 0 and still moves the ladder.
    Apply(cost);
}

void FlowCostApply::Apply(const CostData& cost) {
    _roundScrollPositionSetter.SetToBottom();
    _costApplyer.Apply(cost, Guard(this, [this] { _roundScrollPositionSetter.SetToTop(); }));
}

FlowStartMission::FlowStartMission(ClientFlow& clientFlow, BroadcastMain& broadcastMain,
                                   INotifyMissionStart& notifyMissionStart)
    : _clientFlow(clientFlow), _broadcastMain(broadcastMain), _notifyMissionStart(notifyMissionStart) {}

void FlowStartMission::OnRun() {
    // The wait cannot be withdrawn: `Finish` only clears the flag, and the guard drops a start that comes after
    // the flow is gone.
    _notifyMissionStart.ExecuteWhenMissionStart(Guard(this, [this] { OnMissionStart(); }));
}

void FlowStartMission::OnMissionStart() {
    // The client flow hands the action on to the root's connection gate.
    _clientFlow.ExecuteOnConnect(Guard(this, [this] {
        _clientFlow.GetChallenge(
            true, Guard(this, [this](const ChallengePtr& challenge) { _broadcastMain.NotifyRoundStarted(challenge); }));
    }));
}

FlowNotEnoughCurrency::FlowNotEnoughCurrency(BroadcastMain& broadcastMain,
                                             INotEnoughCurrencyPopupShower& notEnoughCurrencyPopupShower)
    : _broadcastMain(broadcastMain), _notEnoughCurrencyPopupShower(notEnoughCurrencyPopupShower) {}

void FlowNotEnoughCurrency::OnRun() {
    On(_broadcastMain.NotEnoughHardCurrency,
       [this](const ChallengePtr& challenge) { ShowNotEnoughCurrencyPopupShower(challenge); });
    // A popup still open when the root finishes no longer reaches the finished flow.
    OnFinish([this] { _notEnoughCurrencyPopupShower.Dismissed.UnsubscribeAll(this); });
}

void FlowNotEnoughCurrency::ShowNotEnoughCurrencyPopupShower(const ChallengePtr& challenge) {
    if (_notEnoughCurrencyPopupShower.IsShowing()) return;
    // Only a continue can be refused while a loss waits; a start is asked for its own price. The prizes won tell
    // neither: a loss before the first prize has none, and a start's price is not the continue's.
    const bool isContinue = challenge->IsOnLoseChallenge;
    // Nothing is retried when it closes: the player presses the start or the continue again. A popup that could
    // not open never tells its dismissal, so a handler it left is dropped before a new one listens.
    _notEnoughCurrencyPopupShower.Dismissed.UnsubscribeAll(this);
    _notEnoughCurrencyPopupShower.Dismissed.Subscribe(
        this, [this] { _notEnoughCurrencyPopupShower.Dismissed.UnsubscribeAll(this); });
    _notEnoughCurrencyPopupShower.Show(isContinue,
                                       isContinue ? challenge->ContinueCost : challenge->StartChallengeCost);
}

FlowNoServerConnection::FlowNoServerConnection(BroadcastMain& broadcastMain,
                                               INoServerConnectionPopupShower& noServerConnectionPopupShower)
    : _broadcastMain(broadcastMain), _noServerConnectionPopupShower(noServerConnectionPopupShower) {}

void FlowNoServerConnection::OnRun() {
    On(_broadcastMain.NoServerConnection, [this] { ShowNoServerConnectionPopup(); });
    // A popup still open when the root finishes must not tell its close on the finished root's bus.
    OnFinish([this] { _noServerConnectionPopupShower.Dismissed.UnsubscribeAll(this); });
}

void FlowNoServerConnection::ShowNoServerConnectionPopup() {
    if (_noServerConnectionPopupShower.IsShowing()) return;
    // A popup that could not open never tells its dismissal: its handler is dropped so that one close tells once.
    _noServerConnectionPopupShower.Dismissed.UnsubscribeAll(this);
    _noServerConnectionPopupShower.Dismissed.Subscribe(this, [this] {
        _noServerConnectionPopupShower.Dismissed.UnsubscribeAll(this);
        _broadcastMain.NotifyShowedAlertNoServerConnection();
    });
    _noServerConnectionPopupShower.Show();
}

// The round cycle.

FlowSetupTargets::FlowSetupTargets(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IAnalytics& analytics,
                                   ITargetStateSetter& targetStateSetter)
    : _clientFlow(clientFlow),
      _broadcastMain(broadcastMain),
      _analytics(analytics),
      _targetStateSetter(targetStateSetter) {}

void FlowSetupTargets::OnRun() {
    On(_targetStateSetter.TargetReceivedShot, [this](const TargetInfo& info) { OnTargetReceivedShot(info); });
    On(_targetStateSetter.WonPrizeShowed, [this] { OnWonPrizeShowed(); });
    On(_targetStateSetter.NotWonPrizesShowed, [this] { _targetStateSetter.HideTargets(hideTargetsTime); });
    On(_targetStateSetter.TargetsHidden, [this] { _broadcastMain.NotifyRoundTargetsHidden(_challenge); });
    On(_broadcastMain.RoundStarted, [this](const ChallengePtr& challenge) { OnRoundStarted(challenge); });
    On(_broadcastMain.GiveUpChallenge, [this](const ChallengePtr&) { _targetsCanReceiveShot = false; });
    On(_broadcastMain.RoundWonPrizeReceived, [this](const ChallengePtr& challenge) { OnPrizeReceived(challenge); });
    On(_broadcastMain.ContinueChallengeAfterLosed,
       [this](const ChallengePtr&, const CostData&) { _targetStateSetter.HideTargets(hideTargetsTime); });
    _targetStateSetter.SetCanReceiveShot(false);
}

void FlowSetupTargets::OnRoundStarted(const ChallengePtr& started) {
    _targetsCanReceiveShot = true;
    // Until the round's first answer the round's own state stands in, so that targets hidden before any shot (a
    // continue that comes first) never hand on an empty state.
    _challenge = started;
    _clientFlow.GetNumberOfTargetsOnCurrentRound(
        true,
        Guard(this,
              [this, started](const NumberOfTargetsData& data) {
                  _targetStateSetter.SetNumberOfTargets(data.NumberOfTargets);
                  _targetStateSetter.SetCanReceiveShot(true);
                  _clientFlow.GetRounds(
                      true, Guard(this, [this, started](const ChallengePtr&, const RoundListPtr& list) {
                          const Round* round = list->At(started->CurrentRoundNumber);
                          // A ladder without this round (an empty or stale list) has no targets to stand up: the run
                          // goes back to the menus as after a failed count.
                          if (!round) {
                              Log::Warning("[SRC] Round {} is not on the ladder", started->CurrentRoundNumber);
                              _broadcastMain.NotifyNoServerConnection();
                              return;
                          }
                          _targetStateSetter.StandUp(*round);
                      }));
              }),
        Guard(this, [this] { _broadcastMain.NotifyNoServerConnection(); }));
}

void FlowSetupTargets::OnTargetReceivedShot(const TargetInfo& info) {
    if (!_targetsCanReceiveShot) return;
    _targetsCanReceiveShot = false;
    _lastShot = info;
    _targetStateSetter.SpinTarget(info.Index);
    _targetStateSetter.SetCanReceiveShot(false);
    _clientFlow.ChooseTarget(true, Guard(this, &FlowSetupTargets::OnChosen));
}

void FlowSetupTargets::OnChosen(const ChallengePtr& challenge, const ChooseTargetData& data) {
    _challenge = challenge;
    const Target* chosen = data.Chosen();
    // An index outside the answer's own list names no prize to show, so the round cannot go on: the run takes the
    // no-connection road back to the menus, where the server's state is read afresh.
    if (!chosen) {
        Log::Warning("[SRC] The chosen target {} is not among the {} targets", data.ChosenTargetIndex,
                     data.Targets.size());
        _broadcastMain.NotifyNoServerConnection();
        return;
    }
    const int hit = _lastShot.Index;
    _targetStateSetter.SetTargetPrize(hit, *chosen);
    std::vector<int> others;
    for (int i = 0; i < static_cast<int>(data.Targets.size()); ++i) {
        if (i != data.ChosenTargetIndex) others.push_back(i);
    }
    std::deque<int> queue;
    while (!others.empty()) {
        const auto at = static_cast<std::size_t>(Random::Range(0, static_cast<int>(others.size())));
        queue.push_back(others[at]);
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(at));
    }
    for (int p = 0; p < _targetStateSetter.NumberOfTargets() && !queue.empty(); ++p) {
        if (p == hit) continue;
        _targetStateSetter.SetTargetPrize(p, data.Targets[static_cast<std::size_t>(queue.front())]);
        queue.pop_front();
    }
    if (chosen->Type == TargetType::Loss) {
        _analytics.LogHitBomb(*challenge, data.Targets);
    } else {
        _analytics.LogRoundAdvance(*challenge, *chosen, data.Targets);
    }
    _analytics.LogRoundComplete(*challenge, *chosen, data.Targets, _lastShot.WasAutoShoot);
    _lastChosenTarget = *chosen;
    _lastChosenTargetIndex = hit;
    _targetStateSetter.ShowWonPrize(
        hit, chosen->Type == TargetType::Weapon ? specialWonPrizeShowedTime : normalWonPrizeShowedTime);
}

void FlowSetupTargets::OnWonPrizeShowed() {
    if (_lastChosenTarget.Type == TargetType::Loss) {
        _broadcastMain.NotifyRoundLosed(_challenge);
    } else {
        _broadcastMain.NotifyRoundWonPrizeShowed(_challenge, _lastChosenTarget.Prize);
    }
}

void FlowSetupTargets::OnPrizeReceived(const ChallengePtr& challenge) {
    _clientFlow.GetRounds(true, Guard(this, [this, challenge](const ChallengePtr&, const RoundListPtr& list) {
                              // The answer has moved the state on: the round just won is the one before.
                              const Round* won = list->At(challenge->CurrentRoundNumber - 1);
                              // A round missing from the ladder shows the other prizes for the normal time.
                              const bool special = won && (won->IsBonus || won->IsJackpot);
                              _targetStateSetter.ShowNotWonPrizes(
                                  _lastChosenTargetIndex,
                                  special ? specialNotWonPrizeShowedTime : normalNotWonPrizeShowedTime);
                          }));
}

void FlowCheckChallengeWon::OnRun() {
    On(_broadcastMain.RoundTargetsHidden, [this](const ChallengePtr& challenge) {
        if (challenge->WonChallenge) {
            _broadcastMain.NotifyWonChallenge(challenge);
        } else {
            _broadcastMain.NotifyRoundStarted(challenge);
        }
    });
}

FlowChangeSceneOnJackpotRounds::FlowChangeSceneOnJackpotRounds(ClientFlow& clientFlow, BroadcastMain& broadcastMain,
                                                               IGamePlaySceneChanger& gamePlaySceneChanger)
    : _clientFlow(clientFlow), _broadcastMain(broadcastMain), _gamePlaySceneChanger(gamePlaySceneChanger) {}

void FlowChangeSceneOnJackpotRounds::OnRun() {
    On(_broadcastMain.RoundStarted, [this](const ChallengePtr&) {
        _clientFlow.GetRounds(false, Guard(this, [this](const ChallengePtr& challenge, const RoundListPtr& list) {
                                  const Round* round = list->At(challenge->CurrentRoundNumber);
                                  // With no such round on the ladder the scene keeps the mood it has.
                                  if (!round) return;
                                  if (round->IsJackpot) {
                                      _gamePlaySceneChanger.SetupToJackpotRound();
                                  } else if (round->IsBonus) {
                                      _gamePlaySceneChanger.SetupToBonusRound();
                                  } else {
                                      _gamePlaySceneChanger.SetupToNormalRound();
                                  }
                              }));
    });
}

FlowSetupPin::FlowSetupPin(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IPinSetter& pinSetter)
    : _clientFlow(clientFlow), _broadcastMain(broadcastMain), _pinSetter(pinSetter) {}

void FlowSetupPin::OnRun() {
    On(_pinSetter.PinChanged, [this] { UpdatePin(); });
    On(_broadcastMain.LoseChallenge, [this](const ChallengePtr&) { UpdatePin(); });
}

void FlowSetupPin::UpdatePin() {
    SetPinActive();
    SetPinTimer();
}

void FlowSetupPin::SetPinActive() {
    _clientFlow.GetChallenge(false, Guard(this, [this](const ChallengePtr&) { _pinSetter.SetActive(true); }));
}

void FlowSetupPin::SetPinTimer() {
    _clientFlow.GetChallenge(false,
                             Guard(this,
                                   [this](const ChallengePtr& challenge) {
                                       const bool running = challenge->IsOnChallenge || challenge->IsOnLoseChallenge;
                                       const char* key = running ? keyContinueChallengeTimerFinishMessage
                                                                 : keyNewChallengeTimerFinishMessage;
                                       DateTime finish = running ? DateTime::MinValue() : challenge->FreeChallengeAt;
                                       if (challenge->HasFreeChallenge) finish = DateTime::MinValue();
                                       if (App::DateTime().Validated()) {
                                           _pinSetter.SetTimerFinishAt(finish, Localization::Get(key));
                                       } else {
                                           _pinSetter.SetTimerFinishAt(
                                               DateTime::MinValue(), ToUpper(Localization::Get(keyInvalidTimeMessage)));
                                       }
                                   }),
                             Guard(this, [this] { _pinSetter.SetTimerFinishAt(DateTime::MinValue(), ""); }));
}

// The prizes.

FlowLosePrizes::FlowLosePrizes(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IAnalytics& analytics,
                               IGamePausedStateChanger& gamePausedStateChanger,
                               ILosePrizesPopupShower& losePrizesPopupShower,
                               ILosePrizesFeedbackShower& losePrizesFeedbackShower)
    : _clientFlow(clientFlow),
      _broadcastMain(broadcastMain),
      _analytics(analytics),
      _gamePausedStateChanger(gamePausedStateChanger),
      _losePrizesPopupShower(losePrizesPopupShower),
      _losePrizesFeedbackShower(losePrizesFeedbackShower) {}

void FlowLosePrizes::OnRun() {
    On(_broadcastMain.RoundLosed, [this](const ChallengePtr& challenge) { ShowLosePrizesFeedback(challenge); });
    On(_broadcastMain.ErrorIsOnLosePrizes, [this](const ChallengePtr& challenge) { ShowLosePrizesPopup(challenge); });
}

void FlowLosePrizes::ShowLosePrizesFeedback(const ChallengePtr& challenge) {
    if (_losePrizesFeedbackShower.IsShowing()) return;
    _challengeFromLosePrizesFeedback = challenge;
    _losePrizesFeedbackShower.Finished.Subscribe(this, [this] {
        _losePrizesFeedbackShower.Finished.UnsubscribeAll(this);
        ShowLosePrizesPopup(_challengeFromLosePrizesFeedback);
    });
    _losePrizesFeedbackShower.Show();
}

void FlowLosePrizes::ShowLosePrizesPopup(const ChallengePtr& challenge) {
    if (_losePrizesPopupShower.IsShowing() || _openingPopup) return;
    if (challenge->RoundCount > 0) return OpenPopup(challenge);
    // The popup names the ladder's last round, which the server's state does not carry.
    _openingPopup = true;
    const auto open = [this, challenge] {
        _openingPopup = false;
        OpenPopup(challenge);
    };
    _clientFlow.GetRounds(false,
                          Guard(this,
                                [challenge, open](const ChallengePtr&, const RoundListPtr& list) {
                                    challenge->RoundCount = static_cast<int>(list->Rounds.size());
                                    open();
                                }),
                          Guard(this, open));
}

void FlowLosePrizes::OpenPopup(const ChallengePtr& challenge) {
    if (_losePrizesPopupShower.IsShowing()) return;
    _losePrizesPopupShower.Dismissed.Subscribe(this, [this] {
        if (_gamePausedStateChanger.IsPaused()) _gamePausedStateChanger.Resume();
        RemovePopupHandlers();
    });
    _losePrizesPopupShower.ContinuePressed.Subscribe(this, [this] { Continue(false); });
    _losePrizesPopupShower.ContinueAdsPressed.Subscribe(this, [this] {
        if (_playingAd) return;
        _playingAd = true;
        analytics::AdsAnalytics::AdViewOpportunity("rewardedVideo", "ShootRangeRetry");
        // The ads service answers nothing when it has no video to show; that press would be lost, and the popup's
        // button with it, for the flag would never clear. It goes on as a video that failed to show, and the server
        // decides, as a start does.
        if (!App::Ads().HasAvailableIncentivized()) {
            analytics::Analytics::LogAdsError("fail_show_video");
            _playingAd = false;
            return Continue(true);
        }
        App::Ads().ShowIncentivizedVideo(ads::VideoLocation::ShootRangeRetry, Guard(this, [this](bool completed) {
                                             if (!completed) analytics::Analytics::LogAdsError("fail_show_video");
                                             _playingAd = false;
                                             Continue(true);
                                         }));
    });
    _losePrizesPopupShower.LosePrizesPressed.Subscribe(this, [this] { LosePrizes(); });
    _losePrizesPopupShower.Show(challenge);
}

void FlowLosePrizes::RemovePopupHandlers() {
    _losePrizesPopupShower.Dismissed.UnsubscribeAll(this);
    _losePrizesPopupShower.ContinuePressed.UnsubscribeAll(this);
    _losePrizesPopupShower.ContinueAdsPressed.UnsubscribeAll(this);
    _losePrizesPopupShower.LosePrizesPressed.UnsubscribeAll(this);
}

void FlowLosePrizes::LogPressContinue() {
    _clientFlow.GetRounds(true, Guard(this, [this](const ChallengePtr& state, const RoundListPtr& list) {
                              // A round missing from the ladder has no targets to report, and the press goes
                              // unlogged rather than logged with a made-up row.
                              if (const Round* round = list->At(state->CurrentRoundNumber)) {
                                  _analytics.LogPressContinue(*state, round->Targets);
                              }
                          }));
}

void FlowLosePrizes::Continue(bool useAds) {
    LogPressContinue();
    _clientFlow.ContinueChallengeAfterLose(
        useAds, true, Guard(this, [this, useAds](const ChallengePtr& challenge, CostData cost, float multiplier) {
            // A continue paid by a video costs the device nothing, whatever the answer names.
            if (useAds) cost.HardCurrencyCost = 0;
            OnContinued(challenge, cost, multiplier);
        }));
}

void FlowLosePrizes::OnContinued(const ChallengePtr& challenge, CostData cost, float multiplier) {
    // The price leaves the wallet as the continue is told, and the continue's economy transaction reads the balances
    // as it is logged. A fresh copy of the rounds answers at once, before the telling, so a log that is ready then
    // waits until the continue has been told; logged at once it would tell the balance that the price has not yet
    // left. An answer that comes later is logged as it comes.
    const auto told = std::make_shared<bool>(false);
    const auto ready = std::make_shared<std::function<void()>>();
    _clientFlow.GetRounds(true, Guard(this, [this, challenge, cost, multiplier, told, ready](const ChallengePtr&,
                                                                                             const RoundListPtr& list) {
                              const Round* round = list->At(challenge->CurrentRoundNumber);
                              // As for the press: a round missing from the ladder leaves the continue unlogged.
                              if (!round) return;
                              *ready = [this, challenge, cost, multiplier, targets = round->Targets] {
                                  _analytics.LogUseContinue(*challenge, cost, targets, multiplier);
                              };
                              if (*told) (*ready)();
                          }));
    _losePrizesPopupShower.Dismiss();
    _broadcastMain.NotifyContinueChallengeAfterLosed(challenge, cost);
    *told = true;
    if (*ready) (*ready)();
}

void FlowLosePrizes::LosePrizes() {
    if (_gamePausedStateChanger.IsPaused()) _gamePausedStateChanger.Resume();
    _losePrizesPopupShower.Dismiss();
    _clientFlow.ConfirmLosePrizes(
        true,
        Guard(this,
              [this](const ChallengePtr& challenge) {
                  _clientFlow.GetRounds(
                      true, Guard(this, [this, challenge](const ChallengePtr&, const RoundListPtr& list) {
                          const Round* round = list->At(challenge->CurrentRoundNumber);
                          // The end of the run is logged even when the ladder lacks the round, with no targets.
                          _analytics.LogGiveUp(*challenge, round ? round->Targets : std::vector<Target>());
                      }));
                  _broadcastMain.NotifyLoseChallenge(challenge);
              }),
        // Any refusal of the confirmation would leave the level stuck: the no-connection popup leads back out.
        Guard(this, [this] { _broadcastMain.NotifyNoServerConnection(); }));
}

FlowGiveUp::FlowGiveUp(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IGiveUpPopupShower& giveUpPopupShower,
                       IGamePausedStateChanger& gamePausedStateChanger,
                       IGiveUpButtonPressedNotifier& giveUpButtonPressedNotifier)
    : _clientFlow(clientFlow),
      _broadcastMain(broadcastMain),
      _giveUpPopupShower(giveUpPopupShower),
      _gamePausedStateChanger(gamePausedStateChanger),
      _giveUpButtonPressedNotifier(giveUpButtonPressedNotifier) {}

void FlowGiveUp::OnRun() {
    On(_gamePausedStateChanger.Paused, [this] { OnPaused(); });
    On(_giveUpButtonPressedNotifier.GiveUpButtonPressed, [this] { OnGiveUpButtonPressed(); });
}

void FlowGiveUp::OnGiveUpButtonPressed() {
    _clientFlow.GetChallenge(true, Guard(this, [this](const ChallengePtr& challenge) {
                                 if (challenge->IsOnChallenge) _gamePausedStateChanger.Pause();
                             }));
}

void FlowGiveUp::OnPaused() {
    if (_broadcastMain.IsOnRoundLosed() || _giveUpPopupShower.IsShowing()) return;
    _clientFlow.GetChallenge(true, Guard(this, [this](const ChallengePtr& challenge) {
                                 // A second pause while the state was on its way may have opened the popup already.
                                 if (challenge->IsOnLoseChallenge || _giveUpPopupShower.IsShowing()) return;
                                 _choiceMade = false;
                                 _giveUpPopupShower.Dismissed.Subscribe(this, [this] {
                                     RemovePopupHandlers();
                                     // Closed by the back key, with neither choice: the player goes on shooting,
                                     // as keeping on playing would. Left paused, the level would stand still with
                                     // its HUD hidden and no way back to it.
                                     if (!_choiceMade) _gamePausedStateChanger.Resume();
                                 });
                                 _giveUpPopupShower.CollectPrizesPressed.Subscribe(this, [this] {
                                     _choiceMade = true;
                                     _giveUpPopupShower.Dismiss();
                                     _clientFlow.GiveUp(
                                         true,
                                         Guard(this,
                                               [this](const ChallengePtr& gaveUp) {
                                                   _gamePausedStateChanger.Resume();
                                                   _broadcastMain.NotifyGiveUpChallenge(gaveUp);
                                               }),
                                         // A refused give-up must not leave the level standing still.
                                         Guard(this, [this] { _broadcastMain.NotifyNoServerConnection(); }));
                                 });
                                 _giveUpPopupShower.ContinuePlayingPressed.Subscribe(this, [this] {
                                     _choiceMade = true;
                                     _giveUpPopupShower.Dismiss();
                                     _gamePausedStateChanger.Resume();
                                 });
                                 _giveUpPopupShower.Show(challenge);
                             }));
}

void FlowGiveUp::RemovePopupHandlers() {
    _giveUpPopupShower.Dismissed.UnsubscribeAll(this);
    _giveUpPopupShower.CollectPrizesPressed.UnsubscribeAll(this);
    _giveUpPopupShower.ContinuePlayingPressed.UnsubscribeAll(this);
}

FlowCollectPrizes::FlowCollectPrizes(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IAnalytics& analytics,
                                     IRewardCreator& rewardCreator, IRewardApplyer& rewardApplyer,
                                     IRewardsPopupShower& rewardsPopupShower,
                                     IWonChallengePopupShower& wonChallengePopupShower)
    : _clientFlow(clientFlow),
      _broadcastMain(broadcastMain),
      _analytics(analytics),
      _rewardCreator(rewardCreator),
      _rewardApplyer(rewardApplyer),
      _rewardsPopupShower(rewardsPopupShower),
      _wonChallengePopupShower(wonChallengePopupShower) {}

void FlowCollectPrizes::OnRun() {
    On(_broadcastMain.GiveUpChallenge, [this](const ChallengePtr&) { TryCollectPrizes(true); });
    On(_broadcastMain.WonChallenge, [this](const ChallengePtr&) { TryCollectPrizes(true); });
    On(_broadcastMain.ErrorIsOnCollectPrizes, [this](const ChallengePtr&) { TryCollectPrizes(true); });
}

void FlowCollectPrizes::AfterRun(const ChallengePtr& challenge) {
    if (challenge->IsOnCollectPrizes) TryCollectPrizes(false);
}

void FlowCollectPrizes::TryCollectPrizes(bool showErrorPopup) {
    if (_collecting) return;
    // A second tap, or a second way here, while the first is under way does nothing.
    _collecting = true;
    // The look before the collection stands in front of it, and shows its errors as the collection would: a run that
    // ended with the server out of reach still leads out through the connection alert.
    _clientFlow.GetChallenge(
        showErrorPopup,
        Guard(this,
              [this, showErrorPopup](const ChallengePtr& before) {
                  // A collection that the server has already paid (the game ended before it was
                  // confirmed) was granted on the device then: it is only confirmed. The server
                  // refuses to pay it twice.
                  if (before->IsOnCollectPrizes && before->PrizesToCollect.Collected) return Confirm();
                  _clientFlow.CollectPrizes(
                      showErrorPopup,
                      Guard(this,
                            [this](const ChallengePtr& challenge) {
                                _currentReward = _rewardCreator.CreateReward(*challenge);
                                // Paid on the device as the server pays, not when the rewards
                                // popup opens: the server pays once, and a game that ended
                                // during the congratulations, or a rewards popup already up,
                                // would otherwise leave the prizes unpaid here for good.
                                _rewardApplyer.ApplyReward(_currentReward);
                                // Heard before the showing, so that a popup that closes
                                // as it opens still leads on; one already up (another way
                                // in) does not hold back the rewards.
                                if (challenge->WonChallenge && !_wonChallengePopupShower.IsShowing()) {
                                    _wonChallengePopupShower.Dismissed.Subscribe(this, [this] {
                                        _wonChallengePopupShower.Dismissed.UnsubscribeAll(this);
                                        ShowRewards();
                                    });
                                    _wonChallengePopupShower.Show();
                                } else {
                                    ShowRewards();
                                }
                            }),
                      Guard(this, [this] { _collecting = false; }));
              }),
        Guard(this, [this] { _collecting = false; }));
}

void FlowCollectPrizes::ShowRewards() {
    if (_rewardsPopupShower.IsShowing()) return;
    _rewardsPopupShower.Dismissed.Subscribe(this, [this] {
        _rewardsPopupShower.Dismissed.UnsubscribeAll(this);
        Confirm();
    });
    _rewardsPopupShower.Show(_currentReward);
}

void FlowCollectPrizes::Confirm() {
    _clientFlow.GetChallenge(true, Guard(this, [this](const ChallengePtr& held) {
                                 _clientFlow.ConfirmCollectPrizes(
                                     true,
                                     Guard(this,
                                           [this, held](const ChallengePtr& confirmed) {
                                               _collecting = false;
                                               _analytics.LogCollectPrizes(*held);
                                               _broadcastMain.NotifyPrizesCollected(confirmed);
                                           }),
                                     // Any refusal, not only a lost connection: with the rewards popup closed
                                     // and the run over, the level would otherwise stand still with no way out.
                                     Guard(this, [this] {
                                         _collecting = false;
                                         _broadcastMain.NotifyNoServerConnection();
                                     }));
                             }));
}

FlowSetupAccumulatedPrizes::FlowSetupAccumulatedPrizes(BroadcastMain& broadcastMain,
                                                       IReceivedWeaponShower& receivedWeaponShower,
                                                       IAccumulatedPrizesSetter& accumulatedPrizesSetter,
                                                       IAlreadyWonWeaponAlertShower& alreadyWonWeaponAlertShower,
                                                       IAccumulatedPrizesLayoutSetup& accumulatedPrizesLayoutSetup)
    : _broadcastMain(broadcastMain),
      _receivedWeaponShower(receivedWeaponShower),
      _accumulatedPrizesSetter(accumulatedPrizesSetter),
      _alreadyWonWeaponAlertShower(alreadyWonWeaponAlertShower),
      _accumulatedPrizesLayoutSetup(accumulatedPrizesLayoutSetup) {}

void FlowSetupAccumulatedPrizes::OnRun() {
    On(_broadcastMain.RoundWonPrizeShowed, [this](const ChallengePtr& challenge, const std::optional<Prize>& prize) {
        OnWonPrizesShowed(challenge, prize);
    });
    _accumulatedPrizesLayoutSetup.Setup();
}

void FlowSetupAccumulatedPrizes::AfterRun(const ChallengePtr& challenge) {
    _accumulatedPrizesSetter.Set(challenge->AccumulatedPrizes, false);
}

void FlowSetupAccumulatedPrizes::OnWonPrizesShowed(const ChallengePtr& challenge, const std::optional<Prize>& prize) {
    _wonChallenge = challenge;
    if (!prize || !prize->Weapon) return UpdatePrizes();
    const bool alreadyOwned = prize->Weapon->AlreadyHasThisWeapon;
    // A won prize is counted whole, notice and alert included, before the round goes on.
    _receivedWeaponShower.Show(*prize->Weapon, Guard(this, [this, alreadyOwned] {
        // A notice that ends after the level's view has finished its flows counts nothing more.
        if (!Running()) return;
        if (!alreadyOwned) return UpdatePrizes();
        _alreadyWonWeaponAlertShower.Dismissed.Subscribe(this, [this] {
            _alreadyWonWeaponAlertShower.Dismissed.UnsubscribeAll(this);
            if (Running()) UpdatePrizes();
        });
        _alreadyWonWeaponAlertShower.Show();
    }));
}

void FlowSetupAccumulatedPrizes::UpdatePrizes() {
    // Nothing to count before a prize has been won.
    if (!_wonChallenge) return;
    _accumulatedPrizesSetter.PrizesUpdated.Subscribe(this, &FlowSetupAccumulatedPrizes::OnPrizesUpdated);
    _accumulatedPrizesSetter.Set(_wonChallenge->AccumulatedPrizes, true);
}

void FlowSetupAccumulatedPrizes::OnPrizesUpdated() {
    _accumulatedPrizesSetter.PrizesUpdated.UnsubscribeAll(this);
    // As for the notice: counters that end after the view has finished its flows move no round on.
    if (_wonChallenge && Running()) _broadcastMain.NotifyRoundWonPrizeReceived(_wonChallenge);
}

FlowSetupRoundScroll::FlowSetupRoundScroll(ClientFlow& clientFlow, BroadcastMain& broadcastMain,
                                           IRoundScrollSetter& roundScrollSetter)
    : _clientFlow(clientFlow), _broadcastMain(broadcastMain), _roundScrollSetter(roundScrollSetter) {}

void FlowSetupRoundScroll::OnRun() {
    On(_broadcastMain.RoundStarted, [this](const ChallengePtr& challenge) { SetupRoundsToNextRound(challenge); });
}

void FlowSetupRoundScroll::SetupRoundsToNextRound(const ChallengePtr& challenge) {
    _clientFlow.GetRounds(true, Guard(this, [this, challenge](const ChallengePtr&, const RoundListPtr& list) {
                              _roundScrollSetter.SetupRoundsToNextRound(*challenge, *list);
                          }));
}

void FlowSetupRoundScroll::InitializeRoundScroll(const ChallengePtr& challenge, const RoundListPtr& roundList) {
    _roundScrollSetter.Initialize(*challenge, *roundList);
}

FlowSetupJackpotAlert::FlowSetupJackpotAlert(ClientFlow& clientFlow, BroadcastMain& broadcastMain,
                                             IJackpotAlertSetter& jackpotAlertSetter)
    : _clientFlow(clientFlow), _broadcastMain(broadcastMain), _jackpotAlertSetter(jackpotAlertSetter) {}

void FlowSetupJackpotAlert::OnRun() {
    On(_broadcastMain.RoundStarted, [this](const ChallengePtr&) {
        _clientFlow.GetRounds(true, Guard(this, [this](const ChallengePtr& challenge, const RoundListPtr& list) {
                                  _jackpotAlertSetter.Update(*challenge, *list);
                              }));
    });
}

}  // namespace karvex::shootingrange
