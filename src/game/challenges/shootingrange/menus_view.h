#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"
#include "game/bundles/views/downloader_handle.h"
#include "game/campaign/model/level_type.h"
#include "game/challenges/shootingrange/flows.h"
#include "game/challenges/shootingrange/prize_views.h"
#include "game/menus/onboarding/map_pin_onboarding.h"

namespace karvex {
class Button;
class Image;
class Label;
class TweenAlpha;
}  // namespace karvex
namespace karvex::ui {
class PopupFactory;
class TweenSequencer;
}  // namespace karvex::ui
namespace karvex::bundles {
class BundleDownloadStatusView;
}
namespace karvex::campaign {
class LevelData;
class Map;
class RegionData;
}  // namespace karvex::campaign
namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::shootingrange {

class MetagameExecuteOnConnect;
class ShootingRangeChallengeAnalytics;

/// The time left to a moment, every second while it shows, and a message once the moment has passed.
class Timer : public Component {
public:
    struct Data {
        /// UTC.
        DateTime TimerFinishAt;
        std::string TimerFinishMessage;
    };

    void Describe(Fields& fields) override;
    const Data& TimerData() const { return _timerData; }
    void SetTimerData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);

private:
    void OnEnable() override;
    Routine UpdateEverySecond();
    void UpdateLabel();

    Ref<Label> _timerLabel;
    Data _timerData;
};

/// The range's pin on a city's page: hidden until the challenge runs, with the time to the next free start.
class ShootingRangeChallengePin : public Component {
public:
    struct Data {
        /// Given to every timer of the pin.
        Timer::Data TimerData;
        /// The dark panel's look in place of the normal one.
        bool ShowDarkPanel = false;
        bool ShowHeaderMessage = false;
        /// A tap on any of the pin's buttons.
        Signal<ShootingRangeChallengePin&> Pressed;

        void NotifyPressed(ShootingRangeChallengePin& pin) const { Pressed(pin); }
    };

    void Describe(Fields& fields) override;
    const Data& PinData() const { return _pinData; }
    void SetPinData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    void NotifyPinPressed() { _pinData.NotifyPressed(*this); }

private:
    Ref<SceneObject> _pinObject;
    Ref<SceneObject> _darkPanelObject;
    Ref<TweenAlpha> _darkPanelTweenAlpha;
    std::vector<Ref<Timer>> _timers;
    std::vector<Ref<Button>> _pinButtons;
    std::vector<Ref<SceneObject>> _headerMessageObjects;
    /// Both looks start as authored: neither flag is set.
    Data _pinData;
};

/// The pin of the city page the player looks at. Actions that need a pin wait, in order, until there is one.
class CurrentPinGetter : public Tracked {
public:
    using Action = std::function<void(ShootingRangeChallengePin&)>;

    /// Finds the menu shell and the map itself rather than being handed them: the menus view names neither in its
    /// scene, and the map is made only when the missions screen first opens, so it is looked up at its first use.
    CurrentPinGetter();

    Signal<ShootingRangeChallengePin&> CurrentPinChanged;

    const Ref<ShootingRangeChallengePin>& CurrentPin() const { return _currentPin; }
    /// Runs the action now when there is a current pin, otherwise once there is.
    void ExecuteOnHasCurrentPin(Action action);
    void SetCurrentPin(Ref<ShootingRangeChallengePin> pin);

private:
    /// Empty while the map has no page for the city.
    Ref<ShootingRangeChallengePin> PinOf(const campaign::RegionData& region);
    Ref<campaign::Map> Map();

    Ref<campaign::Map> _map;
    Ref<menus::MenusUiControl> _menuControl;
    Ref<ShootingRangeChallengePin> _currentPin;
    std::deque<Action> _actionQueue;
};

/// Shows the current pin and its countdown; a page shown later gets them too.
class PinSetter final : public IPinSetter, public Tracked {
public:
    explicit PinSetter(CurrentPinGetter& currentPinGetter);
    ~PinSetter() override;

    void SetActive(bool isActive) override;
    void SetTimerFinishAt(DateTime timerFinishAt, const std::string& timerFinishMessage) override;
    void NotifyPinChanged() { PinChanged(); }

private:
    bool _pinIsActive = false;
    DateTime _timerFinishAt;
    std::string _timerFinishMessage;
    CurrentPinGetter& _currentPinGetter;
};

/// The first presentation's header on the current pin.
class PinHeaderShower final : public IPinHeaderShower {
public:
    explicit PinHeaderShower(CurrentPinGetter& currentPinGetter) : _currentPinGetter(currentPinGetter) {}
    void Show() override;
    void Hide() override;

private:
    CurrentPinGetter& _currentPinGetter;
};

/// The header with a dark panel around the current pin, for a first play that must go through the pin.
class PinHeaderWithDarkPanelShower final : public IPinHeaderShower {
public:
    explicit PinHeaderWithDarkPanelShower(CurrentPinGetter& currentPinGetter) : _currentPinGetter(currentPinGetter) {}
    void Show() override;
    void Hide() override;

private:
    CurrentPinGetter& _currentPinGetter;
};

/// Presses of the current pin, whichever page it is on, as one event.
class PinPressNotifier final : public IPinPressNotifier, public Tracked {
public:
    explicit PinPressNotifier(CurrentPinGetter& currentPinGetter);
    ~PinPressNotifier() override;

    /// As if the pin had been pressed.
    void InvokePinPress() { PinPressed(); }

private:
    void OnCurrentPinChange(ShootingRangeChallengePin& pin);
    void StopListening(ShootingRangeChallengePin& pin) const;

    Ref<ShootingRangeChallengePin> _currentPin;
    CurrentPinGetter& _currentPinGetter;
};

/// The range's pin as the map's onboarding copies it: the copy shows the pin's countdown and header, and its press is
/// the pin's.
class ShootingRangeChallengePinOnboarding : public menus::MapPinOnboarding {
public:
    void Describe(Fields& fields) override;
    void SetupClone(menus::MapPinOnboarding& clonePin) override;

private:
    Ref<ShootingRangeChallengePin> _shootingRangeChallengePin;
};

/// The main popup's contents: shows its record and reports its buttons through the record's events.
class MainPopup : public Component {
public:
    struct Data {
        enum class ButtonType { TapToContinue, StartChallenge, ContinueChallenge };

        int LastRoundNumber = 0;
        bool ShowButtonInfo = false;
        bool ShowButtonClose = false;
        bool ShowDiamondsBackMessages = false;
        bool HasFreeRun = false;
        std::string StartChallengeCost;
        TimeSpan AdsAvailableTimer;
        ButtonType ShowedButtonType = ButtonType::TapToContinue;
        /// The download of the challenge level's content.
        bundles::DownloaderHandle BundleDownloader;
        bool showStartWithAdButton = false;
        Signal<MainPopup&> ButtonInfoPressed;
        Signal<MainPopup&> ButtonClosePressed;
        Signal<MainPopup&> ButtonTapToContinuePressed;
        Signal<MainPopup&, bool> ButtonStartChallengePressed;
        Signal<MainPopup&> ButtonContinueChallengePressed;

        bool ShowStartWithAdButton() const;
        void NotifyButtonInfoPressed(MainPopup& mainPopup) const { ButtonInfoPressed(mainPopup); }
        void NotifyButtonClosePressed(MainPopup& mainPopup) const { ButtonClosePressed(mainPopup); }
        void NotifyButtonTapToContinuePressed(MainPopup& mainPopup) const { ButtonTapToContinuePressed(mainPopup); }
        void NotifyButtonStartChallengePressed(MainPopup& mainPopup, bool useAds) const {
            ButtonStartChallengePressed(mainPopup, useAds);
        }
        void NotifyButtonContinueChallengePressed(MainPopup& mainPopup) const {
            ButtonContinueChallengePressed(mainPopup);
        }
    };

    using ButtonType = Data::ButtonType;

    static constexpr const char* keyAvailableInTimer = "ShootingRangeChallengeAvailableIn";
    /// The explanation's text, which its label carries as authored.
    static constexpr const char* keyDiamondsBackExplanation =
        "ShootingRangeChallengeBeatAllRoundsAndGetDiamondsBackByDouble";

    void Describe(Fields& fields) override;
    const Data& MainPopupData() const { return _data; }
    void SetMainPopupData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    /// The free start goes through a video of its own button.
    bool IsUseAdsEnabled() const { return _data.ShowStartWithAdButton(); }
    /// What the paid start asks for: the free run when one is there and no video button offers it.
    bool UseAdsOnStartWithHardCurrency() const { return _data.HasFreeRun && !IsUseAdsEnabled(); }
    void PlayPresentationTween();

private:
    void OnCreate() override;

    Ref<Label> _costText;
    Ref<Label> _availableAdTimer;
    Ref<Label> _diamondsBackExplanationText;
    Ref<Image> _costIcon;
    Ref<Button> _buttonInfo;
    Ref<Button> _buttonClose;
    Ref<Button> _buttonTapToContinue;
    Ref<Button> _buttonPaidStartChallenge;
    Ref<Button> _buttonAdStartChallenge;
    Ref<Button> _buttonContinueChallenge;
    Ref<SceneObject> _tapToContinueContainerObject;
    Ref<SceneObject> _startChallengeContainerObject;
    Ref<SceneObject> _continueContinueContainerObject;
    std::vector<Ref<SceneObject>> _diamondsBackMessages;
    std::vector<Ref<bundles::BundleDownloadStatusView>> _bundleDownloadStatusViews;
    Ref<ui::TweenSequencer> _presentationTween;
    Data _data;
};

/// The challenge's front door: a first presentation, the start offer with its price and free start, or the continue
/// offer of a run under way.
class ShootingRangeChallengeMainPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;
    shootingrange::MainPopup& MainPopup() const { return *_mainPopup; }

protected:
    /// The presentation plays each time the window shows.
    void OnLateEnable() override;

private:
    Ref<shootingrange::MainPopup> _mainPopup;
};

/// The rules of the range: shows its record and reports the presses of its buttons to the record's listeners.
class InfoPopup : public Component {
public:
    static constexpr const char* EveryTwentyFiveExplanation = "ShootingRangeChallengeEveryTwentyFiveExplanation";
    static constexpr const char* AtTwentyFiveExplanation = "ShootingRangeChallengeAtTwentyFiveWithConfigExplanation";

    struct Data {
        bool ShowCloseButton = false;
        bool ShowStartChallengeButton = false;
        /// The rounds of the ladder; 0 while unknown.
        int Rounds = 0;
        /// The download of the challenge level's content.
        bundles::DownloaderHandle BundleDownloader;
        Signal<InfoPopup&> CloseButtonPressed;
        Signal<InfoPopup&, bool> StartChallengeButtonPressed;

        void NotifyClosePressed(InfoPopup& infoPopup) const { CloseButtonPressed(infoPopup); }
        /// Raises the start; a start that someone hears is the range's first tutorial step.
        void NotifyStartChallengePressed(InfoPopup& infoPopup, bool useAds) const;
    };

    void Describe(Fields& fields) override;
    const Data& InfoPopupData() const { return _data; }
    void SetInfoPopupData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);

private:
    Ref<Button> _closeButton;
    Ref<Button> _startChallengeButton;
    Ref<Label> _twentyFiveExplanationLabel;
    std::vector<Ref<bundles::BundleDownloadStatusView>> _bundleDownloadStatusViews;
    Data _data;
};

// The rules' texts that one translation spreads over several labels use the shared `ui::SplitTranslationIntoLabels`,
// which splits, upper-cases and capitalizes as the challenge's templates need; the challenge keeps no copy of it.

/// The window of the range's rules, with a start button at the first view and the way to the practice range. The
/// practice range has no other door: it is a level of its own that no map pin or slot leads to, and the rules are where
/// a player looking at the challenge would look for a way to try the shooting first.
class ShootingRangeChallengeInfoPopup : public ui::PopupView {
public:
    Signal<> PracticePressed;

    void Describe(Fields& fields) override;
    shootingrange::InfoPopup& InfoPopup() const { return *_infoPopup; }
    void OnPracticePressed() { PracticePressed(); }

private:
    Ref<shootingrange::InfoPopup> _infoPopup;
};

/// A losing target: what is at stake, and three ways out: continue for gems, continue by a video, or lose the prizes.
class ShootingRangeChallengeLosePrizesPopup : public ui::PopupView {
public:
    static constexpr const char* keyAccumulatedWeapons = "ShootingRangeChallengeAccumulatedWeapons";
    static constexpr const char* keyContinueExplanationText =
        "ShootingRangeChallengeBeatAllRoundsAndGetDiamondsBackByDouble";
    static constexpr const char* keyAvailableInTimer = "ShootingRangeChallengeAvailableIn";

    struct Data {
        int LastRoundNumber = 0;
        int NumberOfAccumulatedWeapons = 0;
        bool ShowDiamondsBackExplanation = false;
        std::string ContinueGemCost;
        int ContinueCount = 0;
        bool ShowFreeContinue = false;
        bool HasAdsAvailable = false;
        TimeSpan AdsAvailableTimer;
        TimeSpan FreeContinueDelay;
        ShootingRangeChallengePrizeCard::Data GoldPrizeCardData;
        ShootingRangeChallengePrizeCard::Data GemsPrizeCardData;
        ShootingRangeChallengePrizeCard::Data PvpTokenPrizeCardData;
        ShootingRangeChallengeGemSpeechBubble::Data GemSpeechBubbleData;
        ShootingRangeChallengeWeaponPrizeCardCreator::Data WeaponPrizeCardCreatorData;
        Signal<> ContinuePressed;
        Signal<> ContinueAdsPressed;
        Signal<> LosePrizesPressed;

        void NotifyContinuePressed() const { ContinuePressed(); }
        void NotifyContinueAdsPressed() const { ContinueAdsPressed(); }
        void NotifyLosePrizesPressed() const { LosePrizesPressed(); }
    };

    void Describe(Fields& fields) override;
    /// Read from the authored content the first time.
    const Data& LosePrizesPopupData();
    void SetLosePrizesPopupData(const Data& data) { SetInfo(data); }
    void SetInfo(const Data& data);
    void HideContinueWithAdsButton();
    void ShowContinueWithAdsButton();

private:
    void OnCreate() override;
    void OnEnable() override;
    void InitializeData();
    void SetupAdsButtonAvailable();
    void SetupAdsButtonUnavailable();

    Ref<Transform> _scrollView;
    std::vector<Ref<Label>> _continueCostLabels;
    std::vector<Ref<Button>> _continueButtons;
    std::vector<Ref<Button>> _losePrizesButtons;
    Ref<Button> _continueAdsButton;
    Ref<Label> _accumulatedWeaponsLabel;
    std::vector<Ref<Label>> _continueExplanationLabels;
    Ref<Label> _adsRemainingTimerLabel;
    Ref<ShootingRangeChallengePrizeCard> _goldPrizeCard;
    Ref<ShootingRangeChallengePrizeCard> _gemsPrizeCard;
    Ref<ShootingRangeChallengePrizeCard> _pvpTokenPrizeCard;
    Ref<ShootingRangeChallengeGemSpeechBubble> _gemSpeechBubble;
    Ref<ShootingRangeChallengeWeaponPrizeCardCreator> _weaponPrizeCardCreator;
    Ref<SceneObject> _bottomContainer;
    Ref<SceneObject> _noFreeContinueBottomContainer;
    Ref<Button> _gemInfoButton;
    Data _data;
    bool _initialized = false;
};

/// The quit button's question: take the prizes so far, or keep playing.
class ShootingRangeChallengeGiveUpPopup : public ui::PopupView {
public:
    struct Data {
        Signal<> CollectPrizesPressed;
        Signal<> ContinuePlayingPressed;

        void NotifyCollectPrizesPressed() const { CollectPrizesPressed(); }
        void NotifyContinuePlayingPressed() const { ContinuePlayingPressed(); }
    };

    void Describe(Fields& fields) override;
    const Data& GiveUpPopupData() const { return _data; }
    void SetGiveUpPopupData(const Data& data) { SetInfo(data); }
    /// Binds the two buttons to the record's events, in place of whatever they called before.
    void SetInfo(const Data& data);

private:
    Ref<Button> _giveUpButton;
    Ref<Button> _continueButton;
    Data _data;
};

/// The last round is won: fireworks, until its own button closes it.
class ShootingRangeChallengeCongratulationsPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;
    /// Closes it at once; the back key and the popup layer's dismissals do not.
    void DismissInstant() { Dismiss(true); }

protected:
    void OnEnable() override;

private:
    void OnStart() override;

    Ref<Transform> _fireworksContainer;
    Ref<SceneObject> _fireworksTemplate;
};

/// The start and continue buttons of the main and info popups as one start event. Its relays sit on every instance
/// of the two popups that the factory has made or makes later, so that whichever instance shows reaches it. It makes
/// no window itself: the factory makes a second instance whenever one is asked for while the first shows, so relays on
/// one window made at construction would miss the others, and the hook on every made window covers the first as well.
class PopupStartChallengeNotifier final : public IPopupStartChallengeNotifier, public Tracked {
public:
    explicit PopupStartChallengeNotifier(ui::PopupFactory& popupFactory);
    ~PopupStartChallengeNotifier() override;

    void NotifyStartChallengePressed(bool useAds) { StartChallengePressed(useAds); }

private:
    void AddRelays(ui::PopupView& popup);

    Ref<ui::PopupFactory> _popupFactory;
    std::vector<Ref<ShootingRangeChallengeMainPopup>> _mainPopups;
    std::vector<Ref<ShootingRangeChallengeInfoPopup>> _infoPopups;
};

/// The popups and notices that both roots show, over one popup factory. Each shower is made when its root asks for
/// it, so that each root makes its own, in its own order, and none that it does not use. `host` runs their waits.
class ChallengePopups {
public:
    /// `onGameplay`: in the level rather than the menus.
    ChallengePopups(Component& host, ui::PopupFactory& popups, bool onGameplay);
    ~ChallengePopups();

    IMainPopupShower& CreateMainPopupShower();
    IInfoPopupShower& CreateInfoPopupShower(ClientFlow& clientFlow);
    /// Over the main and the info popups' showers, made before it.
    IBundleDownloadShower& CreateBundleDownloadShower();
    ILosePrizesPopupShower& CreateLosePrizesPopupShower();
    IGiveUpPopupShower& CreateGiveUpPopupShower();
    IRewardsPopupShower& CreateRewardsPopupShower();
    IWonChallengePopupShower& CreateWonChallengePopupShower();
    INoServerConnectionPopupShower& CreateNoServerConnectionPopupShower();
    INotEnoughCurrencyPopupShower& CreateNotEnoughCurrencyPopupShower();

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

/// The challenge in the menus: it runs while the configuration switches it on and the player has reached it, shows
/// the pin, opens the popups from it, and loads the challenge's level when a run starts or goes on.
class ShootingRangeChallengeMenusUiView : public Component {
public:
    ShootingRangeChallengeMenusUiView();
    ~ShootingRangeChallengeMenusUiView() override;

    static Ref<ShootingRangeChallengeMenusUiView> Instance();

    void Describe(Fields& fields) override;
    shootingrange::PinPressNotifier& PinPressNotifier();

private:
    struct Interfaces;
    struct Flows;
    struct Root;

    void OnStart() override;
    void OnDestroy() override;
    void DefineIfViewIsEnabled();
    void RunMenusUiView();
    void CreateInterfaces(ui::PopupFactory& popupFactory);
    void CreateFlows();
    void RunFlows();
    void AddRegionListeners();
    void AddBroadcastListeners();
    void OnClientFlowConnect();
    Routine AfterRunFlowsWhenTutorialPopupsFinish();
    void AfterRunFlows(const ChallengePtr& challenge);
    void GoToGameplayScene(const ChallengePtr& challenge, const CostData& costData);
    void GoToPracticeRange();
    void RestoreMapMissionAfterPlayChallenge(campaign::RegionData& regionData,
                                             std::optional<campaign::LevelType> levelType,
                                             Ref<campaign::LevelData> oldLevelData,
                                             Ref<campaign::LevelData> newLevelData);
    void FinishMenusUiView();
    void FinishFlows();
    void RemoveRegionListeners();
    void RemoveBroadcastListeners();

    /// What one run builds (the connection gate, the bus, the client and its flow, the collaborators and the flows),
    /// held together rather than as fields of their own because a run makes them all at its start and drops them all
    /// at its end, the flows first; each collaborator is handed to the flows through its interface.
    std::unique_ptr<Root> _root;
    bool _running = false;
};

}  // namespace karvex::shootingrange
