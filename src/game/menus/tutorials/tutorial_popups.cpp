#include "game/menus/tutorials/tutorial_popups.h"

#include <memory>
#include <utility>

#include "engine/scene/global.h"
#include "framework/core/app/runtime_info.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popups_manager.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/ads/ads_wrapper.h"
#include "game/ads/video_bonus.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/app/boot/game_initializer.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/specops/spec_ops_presentation.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/compliance/age_verification.h"
#include "game/compliance/gdpr.h"
#include "game/compliance/real_name_popups.h"
#include "game/compliance/regional_rules.h"
#include "game/economy/energy/popups/energy_buy_popup.h"
#include "game/gear/gear_manager.h"
#include "game/home/home_screen.h"
#include "game/home/startup/startup_popup_queue.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/level/hud/hint_display.h"
#include "game/menus/bottom_bar.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/legal_popups.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/campaign_progress.h"
#include "game/menus/tutorials/menu_hints.h"
#include "game/offers/offers.h"
#include "game/profile/profile.h"
#include "game/profile/tutorial.h"
#include "game/profilehub/nest/nest_frame.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/subscriptions/perks/account_hold.h"
#include "game/support/cross_reward.h"

namespace karvex::menus {
namespace {

using progress::FirstCity;

/// Until the primary mission of this number, the hints only lead to the map.
constexpr int LastGuidedMission = 6;

Global<Ref<TutorialPopups>> instance;
/// The next menus to be made are the session's first: true when the program starts and after a restart.
Global<bool> isFirstTime{true};

void PlayNextPrimaryMission() {
    App::PlayLevel(*FirstCity().NormalLevels().Top());
}

}  // namespace

KARVEX_COMPONENT(TutorialPopups);

TutorialPopups::TutorialPopups() = default;
TutorialPopups::~TutorialPopups() = default;

Ref<TutorialPopups> TutorialPopups::Instance() {
    return *instance;
}

void TutorialPopups::ResetFirstTimeSession() {
    *isFirstTime = true;
}

const MenuFlowConfig& TutorialPopups::GetConfig() {
    return MenuFlowConfig::Get();
}

namespace {

/// A popup of the factory, made the first time it is asked for, through the interface that the compliance rules use.
template <class View, class Interface>
std::function<Interface*()> LazyPopup(ui::PopupFactory& popups) {
    return Guard(&popups, [&popups]() -> Interface* { return popups.Get<View>().Get(); });
}

}  // namespace

void TutorialPopups::Describe(Fields& fields) {
    fields.Required("_control", _control);
    fields("_missionsDialogText", _missionsDialogText);
    fields("_repetitionDialogText", _repetitionDialogText);
    fields("_specialDialogText", _specialDialogText);
    fields("_goArsenalText", _goArsenalText);
    fields("_multiKillDialogText", _multiKillDialogText);
    fields("_dailyDialogText", _dailyDialogText);
    fields("_specOpsDialogText", _specOpsDialogText);
    fields("_mapStarterPackText", _mapStarterPackText);
}

void TutorialPopups::OnCreate() {
    ui::WindowFactory& windows = _control->ViewPresenter().WindowFactory();
    _topBarView = windows.GetLazy<home::TopBarView>();
    _bottomBarView = windows.GetLazy<BottomBarView>();
    *instance = this;
    SetUpPopupGates();
    _control->ScreenChanged.Subscribe(this, &TutorialPopups::OnScreenChanged);
    MapTutorialState::Changed().Subscribe(this, &TutorialPopups::ApplyMapPins);
    // The mission panel is made when a screen first needs it; every start goes through it, whichever screen asks.
    if (const Ref<campaign::Missions> missions = windows.FindPreloaded<campaign::Missions>()) {
        missions->WillStartMission.Subscribe(this, &TutorialPopups::OnWillStartMission);
    }
    windows.WindowCreated.Subscribe(this, [this](SceneObject& window) {
        if (const Ref<campaign::Missions> missions = window.GetComponent<campaign::Missions>()) {
            missions->WillStartMission.Subscribe(this, &TutorialPopups::OnWillStartMission);
        }
    });
    App::User().Inventory().ItemUpgradeChanged.Subscribe(this, &TutorialPopups::OnItemUpgradeChanged);
    App::SessionStarted().Subscribe(this, &TutorialPopups::OnStartSession);
    using namespace compliance;
    _ageVerifier =
        AgeVerifierFactory(
            core::RuntimeImpl(),
            std::make_unique<LazyRealNameReviewPopupViewWrapper>(
                LazyPopup<RealNameReviewPopupView, IRealNameReviewPopupView>(Popups())),
            std::make_unique<LazyRealNameVerificationPopupViewWrapper>(
                LazyPopup<RealNameVerificationPopupView, IRealNameVerificationPopupView>(Popups())),
            std::make_unique<LazyNotAdultPopupViewWrapper>(LazyPopup<NotAdultPopupView, INotAdultPopupView>(Popups())),
            AgeTierDataAccess())
            .GetAgeVerifier();
    App::CrossRewardAdvertiserAndroidCallbackReceiver().SetEnergyPopup(
        Popups().GetPreloaded<economy::EnergyBuyPopupRevamped>());
    StartRoutine(OnEnteredMenus(std::exchange(*isFirstTime, false)));
}

void TutorialPopups::OnDestroy() {
    // The shell and the mission panel go with the menus as well, and may have gone first.
    if (_control) _control->ScreenChanged.Unsubscribe(this, &TutorialPopups::OnScreenChanged);
    if (const Ref<campaign::Missions> missions = FindObjectOfType<campaign::Missions>(true)) {
        missions->WillStartMission.Unsubscribe(this, &TutorialPopups::OnWillStartMission);
    }
    *instance = nullptr;
    _interstitialRoutine.Stop();
    if (App::IsValid()) {
        App::User().Inventory().ItemUpgradeChanged.Unsubscribe(this, &TutorialPopups::OnItemUpgradeChanged);
        App::SessionStarted().Unsubscribe(this, &TutorialPopups::OnStartSession);
    }
    // A mission's screens carry the top bar too.
    MenuHints::Get().DismissAll();
}

ui::PopupFactory& TutorialPopups::Popups() const {
    return _control->ViewPresenter().PopupFactory();
}

Ref<ui::PopupView> TutorialPopups::ShowDialog(const std::string& key) const {
    const Ref<DialogPopup> dialog = Popups().Get<DialogPopup>();
    dialog->SetInfo(key, true).Show();
    return dialog;
}

Routine TutorialPopups::UntilClosed(Ref<ui::PopupView> popup) {
    while (popup && popup->GetSceneObject().ActiveSelf()) co_await NextFrame();
}

// The popups manager is the UI framework's and knows nothing of the menus' controller, so rather than asking it
// whether the consent or the spec-ops presentation is showing, it is handed those questions here, as gates.
bool TutorialPopups::IsShowingGDPRPopup() const {
    return _gdprPresenter->IsShowing();
}

bool TutorialPopups::IsGDPRPending() const {
    return _gdprPresenter->IsPending();
}

void TutorialPopups::ShowGDPRPopup() {
    _gdprPresenter->Show();
}

void TutorialPopups::SetUpPopupGates() {
    using Gate = ui::PopupsManager::Gate;
    _gdprPresenter = std::make_unique<compliance::GDPRPresenter>(Popups().GetLazy<EULAEUPopup>());
    App::PopupsManager().SetGate(Gate::PrivacyConsent,
                                 {.isPending = Guard(this, [this] { return IsGDPRPending(); }),
                                  .isShowing = Guard(this, [this] { return IsShowingGDPRPopup(); }),
                                  .showPending = Guard(this, [this] { ShowGDPRPopup(); })});
    App::PopupsManager().SetGate(Gate::SpecOpsPresentation,
                                 {.isShowing = Guard(this, [this] { return IsSpecOpsPresentationRunning(); })});
    App::PopupsManager().SetGate(Gate::MenusEntry,
                                 {.isShowing = Guard(this, [this] { return _entryShowing && _entryShowing(); })});
}

Routine TutorialPopups::ShowInTurn(Ref<ui::PopupView> popup, std::function<void()> show) {
    return ShowInTurn(std::move(show), [popup] { return popup && popup->GetSceneObject().ActiveSelf(); });
}

// The login rewards, the new-player bundle and the popup tool's popups are shown by the popups manager as the menus
// open, not as steps of the entry; an entry step that opened at once would open over them, or they over it. So each of
// the entry's own popups waits until the manager lets a popup show, and holds the others back while it is up.
Routine TutorialPopups::ShowInTurn(std::function<void()> show, std::function<bool()> isShowing) {
    const Ref<TutorialPopups> self(this);
    while (!App::PopupsManager().MayShowPopup(true)) co_await NextFrame();
    // Cleared however the turn ends, a routine stopped with its scene included.
    const struct Turn {
        Ref<TutorialPopups> self;
        ~Turn() {
            if (self) self->_entryShowing = nullptr;
        }
    } turn{self};
    show();
    _entryShowing = isShowing;
    while (self && isShowing()) co_await NextFrame();
    if (!self) co_return;
    _entryShowing = nullptr;
    App::PopupsManager().ShowPendingPopups();
}

Routine TutorialPopups::Interstitial() {
    if (App::Ads().ShowOneTimeAd()) co_return;
    co_await ShowVideoBonus();
}

Routine TutorialPopups::ShowVideoBonus() {
    if (!App::Offers().VideoBonus().GetGift()) co_return;
    const auto showing = std::make_shared<std::function<bool()>>();
    co_await ShowInTurn(
        [this, showing] {
            // Asked for again when its turn comes: the video may have gone meanwhile.
            if (const auto gift = App::Offers().VideoBonus().GetGift()) {
                *showing = ads::VideoBonusPopup::Show(Popups(), *gift);
            }
        },
        [showing] { return *showing && (*showing)(); });
}

Routine TutorialPopups::ShowAccountHold() {
    const auto hold = Popups().GetPreloaded<subscriptions::SubscriptionAccountHoldUI>();
    // Asked before the turn, so that the entry does not wait on the other popups when there is no warning to show.
    if (!hold || !hold->IsWarningDue()) co_return;
    co_await ShowInTurn([hold] { hold->TryShowAccountHoldPopup(); }, [hold] { return hold && hold->IsShowing(); });
}

bool TutorialPopups::IsSpecOpsPresentationRunning() const {
    return Popups().GetPreloaded<campaign::SpecOpsPresentation>()->Running();
}

void TutorialPopups::OnItemUpgradeChanged(core::ItemData&, const std::string&, int, int) {
    _hasUpgraded = true;
}

void TutorialPopups::OnStartSession() {
    StartRoutine(OnEnteredMenus(true));
}

Routine TutorialPopups::OnEnteredMenus(bool isSessionStart) {
    co_await NextFrame();
    ++_runningEntries;
    compliance::IChinaAgeVerifier& verifier = *_ageVerifier;
    if (verifier.NeedsVerification()) verifier.RequestVerification(false);
    while (verifier.NeedsVerification()) co_await NextFrame();
    // The notice cannot be closed; the rest of the entry goes on behind it.
    if (CheckForceUpdate()) co_await NextFrame();
    _gdprPresenter->Show();
    while (_gdprPresenter->IsShowing()) co_await NextFrame();
    co_await CheckSpecialMissionFinished();
    co_await CheckHubPopups();
    co_await UntilClosed(FindObjectOfType<store::BuyWeaponThanks>());
    // The rewards are asked for as the menus open; one that comes after this step is shown at the next entry.
    support::CrossRewardAdvertiserView& crossReward = App::CrossRewardAdvertiserAndroidCallbackReceiver();
    if (crossReward.HasPendentReward()) crossReward.ShowRewardPopup();
    while (crossReward.IsShowingPopup()) co_await NextFrame();
    // The cross-promotion reward may have been a weapon.
    co_await UntilClosed(FindObjectOfType<store::BuyWeaponThanks>());
    co_await ShowStartupBanner();
    co_await ShowSilencerReminderProcess();
    if (!isSessionStart && !_interstitialRoutine) {
        _interstitialRoutine = StartRoutine(Interstitial());
        while (_interstitialRoutine.IsRunning()) co_await NextFrame();
    }
    co_await ShowAccountHold();
    co_await App::StartupPopupQueue().ShowStartupPopups(isSessionStart);
    --_runningEntries;
}

bool TutorialPopups::CheckForceUpdate() const {
    if (!app::ForceUpdate::Get().UpdateEnabled) return false;
    const Ref<ForceUpdatePopup> popup = Popups().GetPreloaded<ForceUpdatePopup>();
    popup->Show();
    popup->SetInfo("UpdateRequired", true);
    return true;
}

Routine TutorialPopups::CheckSpecialMissionFinished() {
    const Ref<campaign::LevelData> level = App::User().SpecialFinished;
    if (!level) co_return;
    const auto presentation = Popups().GetPreloaded<campaign::SpecOpsPresentation>();
    presentation->ShowFinish(*level.As<campaign::SpecialLevelData>());
    App::User().SpecialFinished = nullptr;
    co_await While([presentation] { return presentation && presentation->IsShowing(); });
}

Routine TutorialPopups::CheckHubPopups() {
    if (_control->StartupScreen == MenusScreen::Hub && progress::CanNotifyArsenal()) co_await ShowArsenalDialog();
}

Routine TutorialPopups::ShowArsenalDialog() {
    co_await UntilClosed(ShowDialog(_goArsenalText));
}

void TutorialPopups::OnWillStartMission() {
    if (progress::CanNotifyArsenal()) App::User().SetArsenalNotify(true);
}

void TutorialPopups::OnScreenChanged(MenusScreen screen) {
    // A screen's tutorial ends with its screen, and starts again on the next visit that still calls for it. Left
    // running, the map's loops would go on setting the start button's hint after the map has gone, and one started on
    // a later visit would set it the other way in the same frame.
    _screenTutorial.Stop();
    DismissHints();
    DismissModHints();
    HoldPopupsForTheModTour(_modTutorialRoutine && screen == MenusScreen::ModStore);
    profile::Profile& user = App::User();
    switch (screen) {
        case MenusScreen::Home: GuideOnHomeScreen(); break;
        case MenusScreen::Hub: GuideOnHub(); break;
        case MenusScreen::Missions: GuideOnMissions(); break;
        case MenusScreen::Upgrades:
            // Not a screen's tutorial: it waits for the first upgrade wherever that is made, and then points at the
            // way back. Another visit before it starts a second one, which does the same work.
            if (!user.HasMadeAnyUpgrade()) StartRoutine(BuyUpgrades());
            break;
        case MenusScreen::Arsenal:
            // It keeps the top bar's way back under its control beyond the arsenal, until the home screen.
            if (!user.SelectedWeapon()) StartRoutine(BuyWeapon());
            break;
        case MenusScreen::DezivesNest:
            if (!user.HasSeenDezivesNestTutorial()) {
                user.SetHasSeenDezivesNestTutorial(true);
                analytics::Analytics::FTUE().AdvancedTutorialStepEvent(
                    analytics::FTUEAnalytics::AdvancedTutorialStep::FirstTimeDezivesNest);
            }
            break;
        case MenusScreen::ModStore:
            // A tour under way goes on when the store comes back (its own steps leave the store and wait to return to
            // it), rather than a second one starting beside it.
            if (App::AllowMods() && !user.HasSeenModsTutorial() && !_modTutorialRoutine) {
                _modTutorialRoutine = StartRoutine(TutorialModsModStore());
                HoldPopupsForTheModTour(true);
            }
            break;
        case MenusScreen::Tournament:
            // A screen's tutorial: left running once the player has gone on, its dialog would open over another
            // screen and its hint point at a button that is not there.
            if (App::AllowMods() && App::TournamentManager().TotalPlayCount() > 3 && !user.HasSeenModsTutorial())
                _screenTutorial = StartRoutine(TutorialModsTournamentScreen());
            break;
        default: break;
    }
}

void TutorialPopups::DismissHints() {
    // The energy hint of the missions' introduction goes on its own way, and the bottom bar's play hint stays up
    // until the home screen's rules are evaluated again.
    MenuHints::Get().DismissAllBut({Hint::EnergyView, Hint::Play});
    _shownMapHints.clear();
    for (const Ref<level::HintDisplay>& hint :
         {_normalMissionsHint, _repetitionMissionsHint, _specialMissionsHint, _dailyMissionsHint}) {
        if (hint) hint->DismissHint();
    }
}

void TutorialPopups::GuideOnHomeScreen() {
    const bool skipsHomeScreen = profile::TutorialConfig::Get().SkipHomeScreen();
    if (skipsHomeScreen && App::Tutorial().IsBlockingHubAccess()) {
        if (app::GameInitializer::IsRunning()) {
            app::GameInitializer::OnDispose().Subscribe(this, &TutorialPopups::HandleFTUE);
        } else {
            HandleFTUE();
        }
    } else if (skipsHomeScreen && !App::User().SelectedWeapon()) {
        _control->ShowScreen(MenusScreen::Arsenal);
    } else if (App::Tutorial().IsBlockingMenuAccess()) {
        if (const Ref<BottomBarView> bottomBar = _bottomBarView.Value()) {
            if (const Ref<level::HintDisplay>& playHint = bottomBar->PlayHint()) playHint->ShowHint();
        }
    } else {
        LoadHomeScreenHints();
    }
}

void TutorialPopups::HandleFTUE() {
    if (FirstCity().NormalLevels()[0].NumberOfStarts() > 0) {
        LoadHomeScreenHints();
    } else {
        PlayNextPrimaryMission();
    }
}

void TutorialPopups::LoadHomeScreenHints() {
    home::NewHomeScreenHints& hints =
        _control->ViewPresenter().WindowFactory().Get<home::NewHomeScreenView>()->NewHomeScreenHints();
    if (hints.IsAllHintsLoaded()) {
        OnHomeScreenHintsLoaded();
        return;
    }
    // Once for each wait, however often the home screen comes back before its cards are in.
    hints.OnAllHintsLoaded.Unsubscribe(this, &TutorialPopups::OnHomeScreenHintsLoaded);
    hints.OnAllHintsLoaded.Subscribe(this, &TutorialPopups::OnHomeScreenHintsLoaded);
}

void TutorialPopups::OnHomeScreenHintsLoaded() {
    using Type = home::NewHomeScreenHints::HintType;
    const home::NewHomeScreenHints& hints =
        _control->ViewPresenter().WindowFactory().Get<home::NewHomeScreenView>()->NewHomeScreenHints();
    const auto isPresent = [&hints](Hint hint) {
        switch (hint) {
            case Hint::GoMissions: return static_cast<bool>(hints.GetHint(Type::GoMissions));
            case Hint::GoArsenal: return static_cast<bool>(hints.GetHint(Type::Arsenal));
            case Hint::GoUpgrades: return static_cast<bool>(hints.GetHint(Type::Upgrade));
            case Hint::Gear: return static_cast<bool>(hints.GetHint(Type::Gear));
            default: return true;
        }
    };
    ShowNextStepHint(!_control->IsRunningStartRoutine(), isPresent);
}

void TutorialPopups::GuideOnHub() {
    const bool hasWeapon = static_cast<bool>(App::User().SelectedWeapon());
    if (App::Tutorial().IsBlockingHubAccess()) {
        _control->GoBack();
        if (App::Tutorial().IsBlockingMenuAccess()) {
            PlayNextPrimaryMission();
        } else {
            _control->ShowScreen(hasWeapon ? MenusScreen::Missions : MenusScreen::Arsenal);
        }
    } else if (!hasWeapon) {
        _control->ShowScreen(MenusScreen::Arsenal);
    } else {
        // The hub's markers are its own.
        ShowNextStepHint(true, [](Hint) { return true; });
    }
}

void TutorialPopups::ShowNextStepHint(bool isScreenSettled, const std::function<bool(Hint)>& isPresent) {
    MenuHints& menuHints = MenuHints::Get();
    const auto showWhenPresent = [&menuHints, &isPresent](Hint hint) {
        if (isPresent(hint)) menuHints.Show(hint);
    };
    profile::Profile& user = App::User();
    if (user.FirstRegionTopLevel() <= LastGuidedMission || !progress::HasWonFirstRepetition()) {
        showWhenPresent(Hint::GoMissions);
    } else if (progress::UpgradeRecommended() && user.Regions().SelectedLevel()->NumberOfRecentFails() > 0) {
        showWhenPresent(Hint::GoUpgrades);
        showWhenPresent(Hint::MoreCurrencies);
    } else if (!progress::HasCompletedFirstSpecOps() && progress::CanPlayFirstSpecOps()) {
        showWhenPresent(Hint::GoMissions);
    } else if (isScreenSettled && progress::CanNotifyArsenal()) {
        showWhenPresent(Hint::GoArsenal);
        user.SetArsenalNotify(true);
    } else if (isScreenSettled && App::GearManager().CurrentTutorialStep() == gear::GearTutorialSteps::menuHint) {
        showWhenPresent(Hint::Gear);
    } else if (isScreenSettled && !user.HasSeenDezivesNestTutorial() && profilehub::DezivesNestConfig::Get().Enabled) {
        Popups().Get<DialogPopup>()->SetInfo("CheckYourProgressHint", "DezivesNestIntro").Show();
        const Ref<home::TopBarView> topBar = _topBarView.Value();
        if (const Ref<level::HintDisplay> hint = topBar ? topBar->DezivesNestHint() : nullptr) hint->ShowHint();
    }
}

}  // namespace karvex::menus
