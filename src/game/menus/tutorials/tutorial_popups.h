#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/campaign/model/level_type.h"
#include "game/menus/menus_screen.h"
#include "game/menus/tutorials/map_tutorial_access.h"
#include "game/menus/tutorials/menu_hints.h"

namespace karvex::campaign {
class RegionData;
}

namespace karvex::compliance {
class IChinaAgeVerifier;
class GDPRPresenter;
}  // namespace karvex::compliance

namespace karvex::core {
class ItemData;
}

namespace karvex::gear {
class GearStoreMain;
}

namespace karvex::home {
class TopBarView;
}

namespace karvex::level {
class HintDisplay;
}

namespace karvex::offers {
class StartupBannersPopup;
}

namespace karvex::profile {
class Profile;
}

namespace karvex::store {
class SilencerReminders;
}

namespace karvex::subscriptions {
class TimeGateDisplay;
}

namespace karvex::ui {
class PopupFactory;
class PopupView;
}  // namespace karvex::ui

namespace karvex::menus {

class BottomBarView;
class MenusUiControl;
struct MenuFlowConfig;

/// Everything that the menus show by themselves to guide the player: the popups on entering, and each screen's hints
/// and first-time tutorials.
///
/// A hint is a `Hint` that `MenuHints` holds up or down, shown by whichever view carries its marker, rather than a
/// field per hint that points at that view. The views that carry the markers (the top and bottom bars, the home
/// screen's cards, the arsenal, the upgrades and the mission panel) are made by the window factory on first use, and
/// the cards are made again with their screen, so at creation there is no marker to keep; and a tutorial may raise a
/// hint before its view is made, which then shows it as it appears. The map's four hints are the exception: the map
/// hands their anchors over, and they are kept below.
///
/// In the same way the dialogs, the popups and the windows that the tutorials wait on (the weapon thanks, the mod
/// store's thanks and information, the tournament's reward and loading popups, the spec-ops presentation) are not
/// kept from creation: the popup factory makes each on first use, and the menu scene holds none of them, so each is
/// asked for, or looked up, where it is shown or awaited. The video-bonus offer has no popup object to hand out at all:
/// it is shown through the popup factory, offer, video and thanks in turn, so there is no accessor of it.
class TutorialPopups : public Component {
public:
    TutorialPopups();
    ~TutorialPopups() override;

    /// Empty outside the menus.
    static Ref<TutorialPopups> Instance();
    /// The next menus count as the start of a session.
    static void ResetFirstTimeSession();
    /// The "MenuFlow" record, or its defaults.
    static const MenuFlowConfig& GetConfig();

    /// Raised once a new city has been announced.
    Signal<campaign::RegionData&> RegionUnlockedNotified;
    /// What a feature would play when the buy-weapon tutorial begins; the menus keep it and do not run it.
    std::function<Routine()> PlayOnBeginTutorialBuyWeapon;

    void Describe(Fields& fields) override;

    /// True while the entry sequence runs; features with popups of their own wait for it. A new session can start a
    /// second entry while one runs: the runs are counted, so that the first to end does not report the menus free
    /// while the other may still be showing its popups.
    bool IsShowingPopup() const { return _runningEntries > 0; }
    /// The start-up banners popup of the entry sequence; the popup factory makes it on first use.
    Ref<offers::StartupBannersPopup> StartupBanners() const;
    store::SilencerReminders& SilencerReminders() const;
    /// While a spec op is being staged, no popup opens by itself.
    bool IsSpecOpsPresentationRunning() const;
    // The consent request, which the popups manager holds other popups back for, and shows once it was put off.
    bool IsShowingGDPRPopup() const;
    bool IsGDPRPending() const;
    void ShowGDPRPopup();
    /// Explains upgrades beyond the campaign's levels, once on each device.
    void CheckOverloadUpgradesTutorial();
    /// The gear store's first dialog; closing it moves the gear tutorial on and has that store update its tutorial
    /// objects.
    void ShowGearsIntroTutorial(const Ref<gear::GearStoreMain>& gearStoreMain);
    /// After the first gear purchase; closing it ends the gear tutorial. The equip screen asks at each of its updates,
    /// so while the dialog is on its way or open, a further call shows no second one.
    void ShowGearsOnBuyTutorial();
    /// The back guard while the mod store's tour runs: the back key ends the tour, with a free mod for a player who
    /// has none.
    bool SkipTutorial();

    // The map's anchors, handed over by the map: its stand-by hint until the first city's page is built, then that
    // page's hints and pins. A pin takes at once what the tutorials have decided for it.
    void SetNormalMissionsHint(Ref<level::HintDisplay> hint) { SetMapHint(Hint::NormalMissions, std::move(hint)); }
    void SetSpecialMissionsHint(Ref<level::HintDisplay> hint) { SetMapHint(Hint::SpecialMissions, std::move(hint)); }
    void SetRepetitionMissionsHint(Ref<level::HintDisplay> hint) {
        SetMapHint(Hint::RepetitionMissions, std::move(hint));
    }
    void SetDailyMissionsHint(Ref<level::HintDisplay> hint) { SetMapHint(Hint::DailyMissions, std::move(hint)); }
    void SetNormalMissionsLocked(Ref<SceneObject> pin);
    void SetStarterPackPin(Ref<SceneObject> pin);
    void SetStarterPackTimeGate(Ref<subscriptions::TimeGateDisplay> timeGate);
    void SetDailyMissionsPin(Ref<SceneObject> pin);
    void SetSpecialMissionsPin(Ref<SceneObject> pin);
    void SetRepetitionMissionsPin(Ref<SceneObject> pin);
    void SetMultiKillMissionsPin(Ref<SceneObject> pin);

private:
    void OnCreate() override;
    void OnDestroy() override;
    /// The dialog, the button dialog and the other popups the tutorials open: the presenter's factory already keeps one
    /// of each per menus scene, so they are taken from it when needed rather than held here as fields.
    ui::PopupFactory& Popups() const;
    /// The key's text is "title|message".
    Ref<ui::PopupView> ShowDialog(const std::string& key) const;
    static Routine UntilClosed(Ref<ui::PopupView> popup);

    // Entering the menus.
    void SetUpPopupGates();
    void OnItemUpgradeChanged(core::ItemData& item, const std::string& part, int oldValue, int newValue);
    void OnStartSession();
    Routine OnEnteredMenus(bool isSessionStart);
    /// True when the notice is up.
    bool CheckForceUpdate() const;
    Routine CheckSpecialMissionFinished();
    /// Back on the hub from a mission: the arsenal's reminder, once.
    Routine CheckHubPopups();
    Routine ShowArsenalDialog();

    // The home screen and the hub.
    void OnScreenChanged(MenusScreen screen);
    /// All hints but the energy's, which the missions' introduction leaves up until the map is left.
    void DismissHints();
    /// A mission is about to start from the mission panel.
    void OnWillStartMission();
    void GuideOnHomeScreen();
    void GuideOnHub();
    void HandleFTUE();
    /// The home screen's cards carry its markers: its hints wait until every card that has one has registered it.
    void LoadHomeScreenHints();
    void OnHomeScreenHintsLoaded();
    /// `isPresent` tells whether the screen carries the marker of a hint; one it does not is not shown.
    void ShowNextStepHint(bool isScreenSettled, const std::function<bool(Hint)>& isPresent);

    // The gear store's dialogs, in gear_tutorials.cpp.
    Routine GearsIntroTutorial(Ref<gear::GearStoreMain> gearStore);
    Routine GearsOnBuyTutorial();

    // The mods' introduction on the tournament screen and the mod store's tour, in mods_tutorials.cpp.
    Routine TutorialModsTournamentScreen();
    Routine TutorialModsModStore();
    /// Every dialog of the mods' tutorials has the same title.
    Ref<ui::PopupView> ShowModDialog(const std::string& contentKey) const;
    void EndModsTutorial();
    /// Each of the mod hints that shows goes away, the way it does.
    void DismissModHints();
    /// The tour speaks only in the mod store: a player who has gone elsewhere, by the top bar or the bottom bar rather
    /// than the back key that skips it, meets its next step on coming back. Elsewhere its dialogs and hints would
    /// point at buttons that are not there.
    Routine UntilInTheModStore();
    /// While the tour runs in the mod store, the popups that wait for a clear stack wait for the tour too: one of them
    /// opening over a step would hide the button that the step points at, and the tour would wait on it unseen.
    void HoldPopupsForTheModTour(bool hold);

    // The missions screen, in missions_tutorials.cpp.
    /// Shows or hides the map's pins as the tutorials have decided; a pin not handed over yet is skipped.
    void ApplyMapPins();
    /// The map's anchor of one of its four hints.
    Ref<level::HintDisplay>& MapHint(Hint hint);
    void SetMapHint(Hint hint, Ref<level::HintDisplay> anchor);
    /// Through the map's anchor when it is one of the map's hints.
    void ShowHint(Hint hint, bool shown = true);
    void DismissHint(Hint hint) { ShowHint(hint, false); }
    /// Points at the start button while that kind of mission is selected, and perhaps at its pin while it is not.
    Routine LeadTo(campaign::LevelType type, std::optional<Hint> pin = {});
    void GuideOnMissions();
    Routine ChooseMissionsTutorial(MapTutorialState& map);
    Routine ChooseMissionsNotice(MapTutorialState& map);
    Routine UntilMissionPanelShown();
    /// Shows the dialog of that key over the mission panel unless `shown`, which it sets once the dialog is closed.
    Routine IntroduceOnce(bool& shown, const std::string& key);
    Routine NormalMission();
    /// The energy hint goes with the first screen other than the map's.
    void DisableEnergyViewHint(MenusScreen screen);
    Routine StartRepetitionMissionTutorialProcess();
    Routine DailyMission();
    Routine SpecialMission();
    Routine GivePrizeToPlaySpecialMission();
    Routine NotifyRegionUnlocks();
    Routine Announce(std::string key, void (profile::Profile::*setAnnounced)(bool));

    // The offers of the entry, in offer_tutorials.cpp.
    Routine ShowStartupBanner();
    /// Waits until no other popup that opens by itself is on the screen, shows the entry's own popup and waits until
    /// it has closed; meanwhile the others wait for it, and are told when it has closed.
    Routine ShowInTurn(Ref<ui::PopupView> popup, std::function<void()> show);
    /// The same for a popup that may lead to others: its turn lasts while `isShowing` answers true.
    Routine ShowInTurn(std::function<void()> show, std::function<bool()> isShowing);
    /// On a return to the menus from a mission: the one-time ad, or else the gift for a video.
    Routine Interstitial();
    /// The gift for a video, on a return to the menus, and what it leads to: the video and its thanks.
    Routine ShowVideoBonus();
    /// The warning of a lapsed subscription, and the subscription's popup that it may open.
    Routine ShowAccountHold();
    Routine ShowSilencerReminderProcess();
    Routine HandleNewPlayerBundle();
    Routine ShowStarterPackDialog();

    // Weapons, in weapon_tutorials.cpp.
    Routine BuyWeapon();
    Routine BuyUpgrades();
    Routine OverloadWeaponTutorial();

    Ref<MenusUiControl> _control;
    // Taken from the window factory when the controller is made, each made on first use.
    ui::LazyViewReference<home::TopBarView> _topBarView;
    ui::LazyViewReference<BottomBarView> _bottomBarView;
    std::unique_ptr<compliance::GDPRPresenter> _gdprPresenter;
    /// Real-name age verification. Only the China-compliant edition asks for it, and it has no real-name service
    /// here, so the regional rules have one verifier, which never asks, rather than one built from the review and
    /// verification popups.
    std::unique_ptr<compliance::IChinaAgeVerifier> _ageVerifier;
    /// The map's hints and pins, here and below, are handed in by the map and its first city's page: none before the
    /// map is made, and gone with it, so each use checks.
    Ref<level::HintDisplay> _dailyMissionsHint;
    Ref<level::HintDisplay> _repetitionMissionsHint;
    Ref<level::HintDisplay> _normalMissionsHint;
    Ref<level::HintDisplay> _specialMissionsHint;
    Ref<SceneObject> _normalMissionsLocked;
    Ref<SceneObject> _starterPackPin;
    Ref<subscriptions::TimeGateDisplay> _starterPackTimeGate;
    // The tutorials' dialogs: each key's text is a title and a message, split at '|'.
    std::string _missionsDialogText = "DialogPrimaryMissions";
    std::string _repetitionDialogText = "DialogRepetitionMissions";
    std::string _specialDialogText = "DialogSpecialMissions";
    std::string _goArsenalText = "DialogGoArsenal";
    std::string _multiKillDialogText = "DialogMultiKillMissions";
    std::string _dailyDialogText = "DialogDailyMissions";
    std::string _specOpsDialogText = "DialogSpecOpsReady";
    /// The starter pack's question: title, confirm label, optional cancel label and message, split at '|'.
    std::string _mapStarterPackText = "DialogStarterPack";
    // The missions screen's tip and its label are not kept here: they are on the map's window, which the window
    // factory makes on first use and may make after the decision. The decision writes the tip's key into
    // `MapTutorialState`, and the map's `MissionsScreenTip` shows it, or hides the tip when there is none.
    Ref<SceneObject> _dailyMissionsPin;
    Ref<SceneObject> _specialMissionsPin;
    Ref<SceneObject> _repetitionMissionsPin;
    Ref<SceneObject> _multiKillMissionsPin;
    /// The map's hints that the tutorials hold up. The map is made with its screen, which may come after a tutorial
    /// has begun pointing at a pin; the anchor that the map hands over then takes the hint up.
    std::set<Hint> _shownMapHints;
    /// It ends with its screen.
    RoutineHandle _screenTutorial;
    RoutineHandle _modTutorialRoutine;
    /// Started at most once in the controller's life, and never cleared.
    RoutineHandle _interstitialRoutine;
    std::shared_ptr<void> _modTourHold;
    // Each mission type's introduction has been closed once, for the controller's life.
    bool _shownNormalMissionDialog = false;
    bool _shownRepetitionMissionDialog = false;
    bool _shownDailyMissionDialog = false;
    bool _shownSpecialMissionDialog = false;
    /// The entry sequences under way. A count rather than a flag: a session start during a running sequence starts a
    /// second one, and the first to end would otherwise say that none runs while the second still shows its popups.
    int _runningEntries = 0;
    /// Whether the entry's own popup, or one it led to, is on the screen; none between turns.
    std::function<bool()> _entryShowing;
    RoutineHandle _gearsIntro;
    bool _gearsOnBuyShown = false;
    /// An item's upgrade has changed since the first upgrade's tutorial began.
    bool _hasUpgraded = false;
};

}  // namespace karvex::menus
