#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "base/signal.h"
#include "game/challenges/shootingrange/analytics.h"
#include "game/challenges/shootingrange/appliers.h"
#include "game/challenges/shootingrange/broadcast.h"
#include "game/challenges/shootingrange/client_flow.h"

namespace karvex::campaign {
class LevelData;
}

namespace karvex::bundles {
class IBundleDownloader;
}

namespace karvex::shootingrange {

// What the flows need of the views. Each shower ignores a show while it is showing. An interface's events are
// signals declared on the interface itself, which its class raises: the language has no event members that a class
// of pure operations could leave to its implementer, and a listener holding only the interface subscribes to them.

class IPinPressNotifier {
public:
    virtual ~IPinPressNotifier() = default;
    Signal<> PinPressed;
};

class IPopupStartChallengeNotifier {
public:
    virtual ~IPopupStartChallengeNotifier() = default;
    Signal<bool> StartChallengePressed;
};

class IMainPopupShower {
public:
    virtual ~IMainPopupShower() = default;
    Signal<> InfoPressed;
    Signal<> ClosePressed;
    Signal<> TapToContinuePressed;
    Signal<> Dismissed;
    virtual bool IsShowing() const = 0;
    virtual void ShowAtFirstView(const ChallengePtr& challenge) = 0;
    virtual void ShowAtStartChallenge(const ChallengePtr& challenge) = 0;
    virtual void ShowAtContinueChallenge(const ChallengePtr& challenge) = 0;
    virtual void Dismiss() = 0;
};

class IInfoPopupShower {
public:
    virtual ~IInfoPopupShower() = default;
    Signal<> ClosePressed;
    Signal<bool> StartChallengePressed;
    /// The shower's window has gone, by any of its ways out; raised by the shower, which declares it here so that
    /// what holds only the interface can hear it.
    Signal<> Dismissed;
    /// The way to the practice range.
    Signal<> PracticePressed;
    virtual bool IsShowing() const = 0;
    virtual void ShowDefault(const ChallengePtr& challenge) = 0;
    virtual void ShowAtFirstView(const ChallengePtr& challenge) = 0;
    virtual void Dismiss() = 0;
};

class INotEnoughCurrencyPopupShower {
public:
    virtual ~INotEnoughCurrencyPopupShower() = default;
    Signal<> Dismissed;
    virtual bool IsShowing() const = 0;
    virtual void Show(bool isContinue, std::int64_t amountNeeded) = 0;
};

class INoServerConnectionPopupShower {
public:
    virtual ~INoServerConnectionPopupShower() = default;
    Signal<> Dismissed;
    virtual bool IsShowing() const = 0;
    virtual void Show() = 0;
};

class ILosePrizesPopupShower {
public:
    virtual ~ILosePrizesPopupShower() = default;
    Signal<> Dismissed;
    Signal<> ContinuePressed;
    Signal<> ContinueAdsPressed;
    Signal<> LosePrizesPressed;
    virtual bool IsShowing() const = 0;
    virtual void Show(const ChallengePtr& challenge) = 0;
    virtual void Dismiss() = 0;
};

class ILosePrizesFeedbackShower {
public:
    virtual ~ILosePrizesFeedbackShower() = default;
    Signal<> Finished;
    virtual bool IsShowing() const = 0;
    virtual void Show() = 0;
};

/// The menus' feedback, which finishes at once.
class NullObjectLosePrizesFeedbackShower final : public ILosePrizesFeedbackShower {
public:
    bool IsShowing() const override { return false; }
    void Show() override { Finished(); }
};

/// The parts of the ordinary HUD the challenge does not use.
class INotUsedHudShower {
public:
    virtual ~INotUsedHudShower() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

/// The challenge's own HUD.
class IChallengeHudShower {
public:
    virtual ~IChallengeHudShower() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class IGamePausedStateChanger {
public:
    virtual ~IGamePausedStateChanger() = default;
    Signal<> Paused;
    Signal<> Resumed;
    virtual bool IsPaused() const = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

/// The menus' pause, where nothing pauses: a pause and a resume are told of at once.
class NullObjectGamePausedStateChanger final : public IGamePausedStateChanger {
public:
    bool IsPaused() const override { return false; }
    void Pause() override { Paused(); }
    void Resume() override { Resumed(); }
};

class IGiveUpPopupShower {
public:
    virtual ~IGiveUpPopupShower() = default;
    Signal<> Dismissed;
    Signal<> CollectPrizesPressed;
    Signal<> ContinuePlayingPressed;
    virtual bool IsShowing() const = 0;
    virtual void Show(const ChallengePtr& challenge) = 0;
    virtual void Dismiss() = 0;
};

class IGiveUpButtonPressedNotifier {
public:
    virtual ~IGiveUpButtonPressedNotifier() = default;
    Signal<> GiveUpButtonPressed;
};

class IRewardsPopupShower {
public:
    virtual ~IRewardsPopupShower() = default;
    Signal<> Dismissed;
    virtual bool IsShowing() const = 0;
    virtual void Show(const Reward& reward) = 0;
};

class IWonChallengePopupShower {
public:
    virtual ~IWonChallengePopupShower() = default;
    Signal<> Dismissed;
    virtual bool IsShowing() const = 0;
    virtual void Show() = 0;
};

class IRoundScrollPositionSetter {
public:
    virtual ~IRoundScrollPositionSetter() = default;
    virtual void SetToTop() = 0;
    virtual void SetToBottom() = 0;
};

class NullObjectRoundScrollPositionSetter final : public IRoundScrollPositionSetter {
public:
    void SetToTop() override {}
    void SetToBottom() override {}
};

class INotifyMissionStart {
public:
    virtual ~INotifyMissionStart() = default;
    /// Runs the action at the mission's start, or at once once it has started.
    virtual void ExecuteWhenMissionStart(std::function<void()> action) = 0;
};

class IPinSetter {
public:
    virtual ~IPinSetter() = default;
    Signal<> PinChanged;
    virtual void SetActive(bool isActive) = 0;
    virtual void SetTimerFinishAt(DateTime timerFinishAt, const std::string& timerFinishMessage) = 0;
};

/// The row of targets as the round cycle moves it.
class ITargetStateSetter {
public:
    virtual ~ITargetStateSetter() = default;
    Signal<const TargetInfo&> TargetReceivedShot;
    Signal<> WonPrizeShowed;
    Signal<> NotWonPrizesShowed;
    Signal<> TargetsHidden;
    virtual int NumberOfTargets() const = 0;
    virtual void StandUp(const Round& currentRound) = 0;
    virtual void SetCanReceiveShot(bool canRaceiveShot) = 0;
    virtual void SetNumberOfTargets(int numberOfTargets) = 0;
    virtual void SpinTarget(int targetIndex) = 0;
    virtual void SetTargetPrize(int targetIndex, const Target& modelTarget) = 0;
    virtual void ClearTargetPrize(int targetIndex) = 0;
    virtual void ShowWonPrize(int chosenTargetIndex, float time) = 0;
    virtual void ShowNotWonPrizes(int chosenTargetIndex, float time) = 0;
    virtual void HideTargets(float time) = 0;
};

/// The card of a weapon just won, for three seconds; `onFinish` runs once it has gone.
class IReceivedWeaponShower {
public:
    virtual ~IReceivedWeaponShower() = default;
    virtual void Show(const WeaponPrize& weaponPrize, std::function<void()> onFinish) = 0;
};

/// The line that says a weapon just won was owned already.
class IAlreadyWonWeaponAlertShower {
public:
    virtual ~IAlreadyWonWeaponAlertShower() = default;
    Signal<> Dismissed;
    virtual void Show() = 0;
};

/// The quit button's look.
class IAccumulatedPrizesLayoutSetup {
public:
    virtual ~IAccumulatedPrizesLayoutSetup() = default;
    virtual void Setup() = 0;
};

class IAccumulatedPrizesSetter {
public:
    virtual ~IAccumulatedPrizesSetter() = default;
    Signal<> PrizesUpdated;
    virtual void Set(const AccumulatedPrizes& accumulatedPrizes, bool changeValuesWithAnimation) = 0;
};

class IAccumulatedContinueGemsSetter {
public:
    virtual ~IAccumulatedContinueGemsSetter() = default;
    virtual void SetVisible(bool isVisible) = 0;
    virtual void Set(const ShootingRangeChallenge& challenge, int lastRoundNumber) = 0;
};

class IRoundScrollSetter {
public:
    virtual ~IRoundScrollSetter() = default;
    virtual void Initialize(const ShootingRangeChallenge& challenge, const RoundList& roundList) = 0;
    virtual void SetupRoundsToNextRound(const ShootingRangeChallenge& challenge, const RoundList& roundList) = 0;
};

class IJackpotAlertSetter {
public:
    virtual ~IJackpotAlertSetter() = default;
    virtual void Update(const ShootingRangeChallenge& challenge, const RoundList& roundList) = 0;
};

class IGamePlaySceneChanger {
public:
    virtual ~IGamePlaySceneChanger() = default;
    virtual void SetupToNormalRound() = 0;
    virtual void SetupToBonusRound() = 0;
    virtual void SetupToJackpotRound() = 0;
};

/// The download of the challenge level's content, started when it is not on the device yet.
class IBundleDownloadCreator {
public:
    virtual ~IBundleDownloadCreator() = default;
    virtual std::shared_ptr<bundles::IBundleDownloader> Create() = 0;
};

/// Puts a download's state on the main and info popups, now or when they are next shown.
class IBundleDownloadShower {
public:
    virtual ~IBundleDownloadShower() = default;
    virtual void Show(const std::shared_ptr<bundles::IBundleDownloader>& bundleDownloader) = 0;
};

class IRestoreLastSelectedLevelData {
public:
    virtual ~IRestoreLastSelectedLevelData() = default;
    virtual void CacheSelectedLevel() = 0;
    virtual void Restore() = 0;
};

/// The mission selected on the map before the pin was pressed, put back when the popups close without a start.
class RestoreLastSelectedLevelData final : public IRestoreLastSelectedLevelData {
public:
    void CacheSelectedLevel() override;
    void Restore() override;

private:
    Ref<campaign::LevelData> _lastSelectedLevelData;
};

class IPinHeaderShower {
public:
    virtual ~IPinHeaderShower() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class IFeelingLuckPopupShower {
public:
    virtual ~IFeelingLuckPopupShower() = default;
    Signal<> Dismissed;
    virtual void Show() = 0;
};

class IScreenChangeNotifier {
public:
    virtual ~IScreenChangeNotifier() = default;
    Signal<> EnterIntoFirstPlayPresentationScreen;
};

/// Whether this device has presented the range already, kept in the preferences.
class FirstPlayPresentationFlowStoredData {
public:
    static constexpr const char* keyAlreadyShowed = "FirstPlayPresentationData-Key-001";
    static constexpr int TRUE = 1;
    static constexpr int FALSE = 0;

    FirstPlayPresentationFlowStoredData() { Load(); }
    void Load();
    void Save() const;
    bool AlreadyShowed() const { return _alreadyShowed; }
    /// Stored and written at once.
    void SetAlreadyShowed(bool showed);

private:
    bool _alreadyShowed = false;
};

/// A flow's shape: `Run` subscribes once, `Finish` takes back every subscription.
class Flow : public Tracked {
public:
    void Run() {
        if (_running) return;
        _running = true;
        OnRun();
    }
    void Finish() {
        if (!_running) return;
        _running = false;
        for (auto& off : _subscriptions) off();
        _subscriptions.clear();
    }
    bool Running() const { return _running; }

protected:
    virtual void OnRun() = 0;
    /// Subscribes a handler of this flow until `Finish`.
    template <class... Args, class Handler>
    void On(Signal<Args...>& event, Handler handler) {
        event.Subscribe(this, std::move(handler));
        _subscriptions.push_back([&event, this] { event.UnsubscribeAll(this); });
    }
    /// Runs `undo` at `Finish`, with the subscriptions' removal.
    void OnFinish(std::function<void()> undo) { _subscriptions.push_back(std::move(undo)); }

private:
    bool _running = false;
    std::vector<std::function<void()>> _subscriptions;
};

class FlowStartChallengePopups final : public Flow {
public:
    FlowStartChallengePopups(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IAnalytics& analytics,
                             IPinPressNotifier& pinPressNotifier,
                             IPopupStartChallengeNotifier& popupStartChallengeNotifier,
                             IMainPopupShower& mainPopupShower, IInfoPopupShower& infoPopupShower);

    void StartChallenge(bool useAds);

private:
    /// One sequence of the main and info popups. It listens to the popups only between its `Show` and their close.
    class PopupFlow : public Tracked {
    public:
        PopupFlow(BroadcastMain& broadcastMain, IMainPopupShower& mainPopupShower, IInfoPopupShower& infoPopupShower)
            : _broadcastMain(broadcastMain), _mainPopupShower(mainPopupShower), _infoPopupShower(infoPopupShower) {}
        virtual ~PopupFlow() = default;

        /// Keeps the challenge and shows the main popup.
        void Show(const ChallengePtr& challenge);
        void RemoveCallbacks();

    protected:
        virtual void ShowMain() = 0;
        void CloseMain();
        void CloseInfo();

        ChallengePtr _challenge;
        BroadcastMain& _broadcastMain;
        IMainPopupShower& _mainPopupShower;
        IInfoPopupShower& _infoPopupShower;
        Tracked _mainHandlers;
        Tracked _infoHandlers;
    };

    /// A player who never played: a tap to continue leads to the rules with their free start.
    class FirstViewFlow final : public PopupFlow {
    public:
        using PopupFlow::PopupFlow;

    private:
        void ShowMain() override;
        void OnTapToContinue();
    };

    /// A new run: the offer with its price, and the rules behind the info button.
    class StartChallengeFlow : public PopupFlow {
    public:
        using PopupFlow::PopupFlow;

    protected:
        void ShowMain() override;
        /// The main popup as this sequence shows it.
        virtual void ShowAtMain();

    private:
        void OnInfo();
    };

    /// An interrupted run: as a new one, with the continue offer.
    class ContinueChallengeFlow final : public StartChallengeFlow {
    public:
        using StartChallengeFlow::StartChallengeFlow;

    private:
        void ShowAtMain() override;
    };

    void OnRun() override;
    void OnPinPressed();
    void ShowSequence(PopupFlow& flow, const ChallengePtr& challenge);
    void ClosePopups();
    bool CanShowAds(bool useAds) const;
    void ShowAds();
    void OnStartChallenge(bool useAds);

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    IAnalytics& _analytics;
    IPinPressNotifier& _pinPressNotifier;
    IPopupStartChallengeNotifier& _popupStartChallengeNotifier;
    IMainPopupShower& _mainPopupShower;
    IInfoPopupShower& _infoPopupShower;
    FirstViewFlow _firstViewFlow;
    StartChallengeFlow _startChallengeFlow;
    ContinueChallengeFlow _continueChallengeFlow;
    bool _firstView = false;
};

/// Once a device, for a player who never played the range: a dialog, then the pin's header until it is pressed.
class FlowFirstPlayPresentation final : public Flow {
public:
    FlowFirstPlayPresentation(ClientFlow& clientFlow, IPinHeaderShower& pinHeaderShower,
                              IPinPressNotifier& pinPressNotifier, IFeelingLuckPopupShower& feelingLuckPopupShower,
                              IScreenChangeNotifier& screenChangeNotifier);

    void HidePinHeader() { _pinHeaderShower.Hide(); }

private:
    void OnRun() override;
    void StartPresentation();

    ClientFlow& _clientFlow;
    IPinHeaderShower& _pinHeaderShower;
    IPinPressNotifier& _pinPressNotifier;
    IFeelingLuckPopupShower& _feelingLuckPopupShower;
    IScreenChangeNotifier& _screenChangeNotifier;
    FirstPlayPresentationFlowStoredData _storedData;
};

class FlowLoadBundles final : public Flow {
public:
    FlowLoadBundles(BroadcastMain& broadcastMain, IPinPressNotifier& pinPressNotifier,
                    IBundleDownloadShower& bundleDownloadShower, IBundleDownloadCreator& bundleDownloadCreator,
                    IRestoreLastSelectedLevelData& restoreLastSelectedLevelData);

private:
    void OnRun() override;
    void LoadBundles();
    void RestoreSelectedLevelData();

    BroadcastMain& _broadcastMain;
    IPinPressNotifier& _pinPressNotifier;
    IBundleDownloadShower& _bundleDownloadShower;
    IBundleDownloadCreator& _bundleDownloadCreator;
    IRestoreLastSelectedLevelData& _restoreLastSelectedLevelData;
};

class FlowCostApply final : public Flow {
public:
    FlowCostApply(BroadcastMain& broadcastMain, ICostApplyer& costApplyer,
                  IRoundScrollPositionSetter& roundScrollPositionSetter);

private:
    void OnRun() override;
    void OnStartChallenge(const ChallengePtr& challenge, const CostData& cost);
    void OnContinueChallenge(const ChallengePtr& challenge, const CostData& cost);
    void Apply(const CostData& cost);

    BroadcastMain& _broadcastMain;
    ICostApplyer& _costApplyer;
    IRoundScrollPositionSetter& _roundScrollPositionSetter;
};

class FlowStartMission final : public Flow {
public:
    FlowStartMission(ClientFlow& clientFlow, BroadcastMain& broadcastMain, INotifyMissionStart& notifyMissionStart);

private:
    void OnRun() override;
    /// Hands the first round's start to the connection gate, so that it waits for the game server.
    void OnMissionStart();

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    INotifyMissionStart& _notifyMissionStart;
};

class FlowNotEnoughCurrency final : public Flow {
public:
    FlowNotEnoughCurrency(BroadcastMain& broadcastMain, INotEnoughCurrencyPopupShower& notEnoughCurrencyPopupShower);

private:
    void OnRun() override;
    void ShowNotEnoughCurrencyPopupShower(const ChallengePtr& challenge);

    BroadcastMain& _broadcastMain;
    INotEnoughCurrencyPopupShower& _notEnoughCurrencyPopupShower;
};

class FlowNoServerConnection final : public Flow {
public:
    FlowNoServerConnection(BroadcastMain& broadcastMain, INoServerConnectionPopupShower& noServerConnectionPopupShower);

private:
    void OnRun() override;
    void ShowNoServerConnectionPopup();

    BroadcastMain& _broadcastMain;
    INoServerConnectionPopupShower& _noServerConnectionPopupShower;
};

class FlowSetupTargets final : public Flow {
public:
    static constexpr float normalWonPrizeShowedTime = 0.5F;
    static constexpr float specialWonPrizeShowedTime = 1.0F;
    static constexpr float normalNotWonPrizeShowedTime = 0.5F;
    static constexpr float specialNotWonPrizeShowedTime = 1.0F;
    static constexpr float hideTargetsTime = 0.35F;

    FlowSetupTargets(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IAnalytics& analytics,
                     ITargetStateSetter& targetStateSetter);

private:
    void OnRun() override;
    void OnRoundStarted(const ChallengePtr& challenge);
    void OnTargetReceivedShot(const TargetInfo& info);
    void OnChosen(const ChallengePtr& challenge, const ChooseTargetData& data);
    void OnWonPrizeShowed();
    void OnPrizeReceived(const ChallengePtr& challenge);

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    IAnalytics& _analytics;
    ITargetStateSetter& _targetStateSetter;
    int _lastChosenTargetIndex = 0;
    Target _lastChosenTarget;
    ChallengePtr _challenge;
    /// The hit, kept while the server chooses: its answer does not name the target that was shot.
    TargetInfo _lastShot;
    bool _targetsCanReceiveShot = false;
};

class FlowCheckChallengeWon final : public Flow {
public:
    explicit FlowCheckChallengeWon(BroadcastMain& broadcastMain) : _broadcastMain(broadcastMain) {}

private:
    void OnRun() override;

    BroadcastMain& _broadcastMain;
};

class FlowChangeSceneOnJackpotRounds final : public Flow {
public:
    FlowChangeSceneOnJackpotRounds(ClientFlow& clientFlow, BroadcastMain& broadcastMain,
                                   IGamePlaySceneChanger& gamePlaySceneChanger);

private:
    void OnRun() override;

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    IGamePlaySceneChanger& _gamePlaySceneChanger;
};

class FlowSetupPin final : public Flow {
public:
    static constexpr const char* keyInvalidTimeMessage = "ac_challenge";
    static constexpr const char* keyNewChallengeTimerFinishMessage = "ShootingRangeChallengeFreeRound";
    static constexpr const char* keyContinueChallengeTimerFinishMessage = "ShootingRangeChallengeContinueChallenge";

    FlowSetupPin(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IPinSetter& pinSetter);
    void AfterRun(const ChallengePtr&) { UpdatePin(); }

private:
    void OnRun() override;
    void UpdatePin();
    void SetPinActive();
    void SetPinTimer();

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    IPinSetter& _pinSetter;
};

class FlowLosePrizes final : public Flow {
public:
    FlowLosePrizes(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IAnalytics& analytics,
                   IGamePausedStateChanger& gamePausedStateChanger, ILosePrizesPopupShower& losePrizesPopupShower,
                   ILosePrizesFeedbackShower& losePrizesFeedbackShower);

private:
    void OnRun() override;
    void ShowLosePrizesFeedback(const ChallengePtr& challenge);
    void ShowLosePrizesPopup(const ChallengePtr& challenge);
    void OpenPopup(const ChallengePtr& challenge);
    void RemovePopupHandlers();
    void LogPressContinue();
    void Continue(bool useAds);
    void OnContinued(const ChallengePtr& challenge, CostData cost, float multiplier);
    void LosePrizes();

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    IAnalytics& _analytics;
    IGamePausedStateChanger& _gamePausedStateChanger;
    ILosePrizesPopupShower& _losePrizesPopupShower;
    ILosePrizesFeedbackShower& _losePrizesFeedbackShower;
    bool _playingAd = false;
    /// The ladder is being fetched for the popup.
    bool _openingPopup = false;
    ChallengePtr _challengeFromLosePrizesFeedback;
};

class FlowGiveUp final : public Flow {
public:
    FlowGiveUp(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IGiveUpPopupShower& giveUpPopupShower,
               IGamePausedStateChanger& gamePausedStateChanger,
               IGiveUpButtonPressedNotifier& giveUpButtonPressedNotifier);

private:
    void OnRun() override;
    void OnGiveUpButtonPressed();
    void OnPaused();
    void RemovePopupHandlers();

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    IGiveUpPopupShower& _giveUpPopupShower;
    IGamePausedStateChanger& _gamePausedStateChanger;
    IGiveUpButtonPressedNotifier& _giveUpButtonPressedNotifier;
    /// One of the popup's two choices was pressed before it closed.
    bool _choiceMade = false;
};

class FlowCollectPrizes final : public Flow {
public:
    FlowCollectPrizes(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IAnalytics& analytics,
                      IRewardCreator& rewardCreator, IRewardApplyer& rewardApplyer,
                      IRewardsPopupShower& rewardsPopupShower, IWonChallengePopupShower& wonChallengePopupShower);

    void AfterRun(const ChallengePtr& challenge);
    void TryCollectPrizes(bool showErrorPopup);

private:
    void OnRun() override;
    void ShowRewards();
    void Confirm();

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    IAnalytics& _analytics;
    IRewardCreator& _rewardCreator;
    IRewardApplyer& _rewardApplyer;
    IRewardsPopupShower& _rewardsPopupShower;
    IWonChallengePopupShower& _wonChallengePopupShower;
    Reward _currentReward;
    bool _collecting = false;
};

class FlowSetupAccumulatedPrizes final : public Flow {
public:
    FlowSetupAccumulatedPrizes(BroadcastMain& broadcastMain, IReceivedWeaponShower& receivedWeaponShower,
                               IAccumulatedPrizesSetter& accumulatedPrizesSetter,
                               IAlreadyWonWeaponAlertShower& alreadyWonWeaponAlertShower,
                               IAccumulatedPrizesLayoutSetup& accumulatedPrizesLayoutSetup);
    void AfterRun(const ChallengePtr& challenge);

private:
    void OnRun() override;
    void OnWonPrizesShowed(const ChallengePtr& challenge, const std::optional<Prize>& prize);
    void UpdatePrizes();
    void OnPrizesUpdated();

    BroadcastMain& _broadcastMain;
    IReceivedWeaponShower& _receivedWeaponShower;
    IAccumulatedPrizesSetter& _accumulatedPrizesSetter;
    IAlreadyWonWeaponAlertShower& _alreadyWonWeaponAlertShower;
    IAccumulatedPrizesLayoutSetup& _accumulatedPrizesLayoutSetup;
    ChallengePtr _wonChallenge;
};

class FlowSetupRoundScroll final : public Flow {
public:
    FlowSetupRoundScroll(ClientFlow& clientFlow, BroadcastMain& broadcastMain, IRoundScrollSetter& roundScrollSetter);
    /// With the first round list known: the ladder at the current round.
    void AfterRun(const ChallengePtr& challenge, const RoundListPtr& roundList) {
        InitializeRoundScroll(challenge, roundList);
    }
    void InitializeRoundScroll(const ChallengePtr& challenge, const RoundListPtr& roundList);

private:
    void OnRun() override;
    void SetupRoundsToNextRound(const ChallengePtr& challenge);

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    IRoundScrollSetter& _roundScrollSetter;
};

class FlowSetupJackpotAlert final : public Flow {
public:
    FlowSetupJackpotAlert(ClientFlow& clientFlow, BroadcastMain& broadcastMain,
                          IJackpotAlertSetter& jackpotAlertSetter);

private:
    void OnRun() override;

    ClientFlow& _clientFlow;
    BroadcastMain& _broadcastMain;
    IJackpotAlertSetter& _jackpotAlertSetter;
};

}  // namespace karvex::shootingrange
