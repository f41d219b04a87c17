// What the missions panel shows, and moving between missions and cities.
#include "game/campaign/map/missions.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/ads/ads_service.h"
#include "game/ads/ads_wrapper.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/model/banned_levels.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/home/topbar/top_bar_video_currency.h"
#include "game/leaderboards/invite/invite_friend.h"
#include "game/menus/menu_music.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/handlers/ads_handler.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/upgrades.h"

namespace karvex::campaign {
namespace {

using localization::Localization;

profile::RegionList& Regions() {
    return App::User().Regions();
}

/// The playable mission that many places from the selected one, if there is one.
Ref<LevelData> MissionBeside(int step) {
    // The list is the one for the selected kind of mission, so a step never crosses from one kind
    // to another.
    const LevelList* list = Regions().SelectedLevelList();
    if (list == nullptr) return nullptr;
    LevelList::Levels playable;
    // Copied out so that positions count playable missions alone: one step passes over locked
    // missions instead of stopping at them.
    std::ranges::copy(list->UnlockedAndCompleted(), std::back_inserter(playable));
    const auto selected = std::ranges::find(playable, Regions().SelectedLevel());
    // A selected mission that is not itself playable has no position to step from, so it has no
    // neighbours.
    if (selected == playable.end()) return nullptr;
    const auto index = selected - playable.begin() + step;
    // The index is signed, so a step back from the first mission gives -1 and is turned down here.
    // With four playable missions and the last selected, a step of 1 gives 4, which is out of
    // range, and a step of -1 gives 2.
    return index >= 0 && index < std::ssize(playable) ? playable[index] : nullptr;
}

Ref<RegionData> RegionBeside(int step) {
    // Locked cities are not passed over, unlike locked missions in MissionBeside: the player may
    // look ahead at them until OnDisable returns the selection to the top city. Stepping past
    // either end gives null.
    const int index = Regions().IndexOf(*Regions().Selected()) + step;
    return index >= 0 && index < Regions().Count() ? &Regions()[index] : nullptr;
}

Ref<weapons::WeaponData> WeaponFor(const LevelData& level) {
    // A daily mission's generated weapon goes before the app's mission weapon. The result can
    // still be null, which PrepareContent allows for.
    const Ref<weapons::WeaponData> daily = level.IsDaily() ? App::DailyMission().GenerateDailyMissionWeapon() : nullptr;
    return daily ? daily : App::MissionWeapon();
}

}  // namespace

KARVEX_COMPONENT(Missions);

Missions::Missions()
    : _skipPrimaryMissionAdConfig(std::make_unique<metagame::SkipSpecificMissionTypeAd>()),
      _skipRepetitionMissionAdConfig(std::make_unique<metagame::SkipSpecificMissionTypeAd>()) {}
// Every subscription of the panel, to the region list, the profile, the bundles and the spec-ops presentation, is
// made with the panel as its owner, so the signals drop it when the panel goes.
Missions::~Missions() = default;

void Missions::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_missionTitleLabel", _missionTitleLabel);
    fields.Required("_missionDescriptionLabel", _missionDescriptionLabel);
    fields.Required("_missionTypeLabelNumbers", _missionTypeLabelNumbers);
    fields.Required("_missionRepetitionLabelNumbers", _missionRepetitionLabelNumbers);
    fields("_missionTypeNumberText", _missionTypeNumberText);
    fields("_missionRepetitionNumberFormat", _missionRepetitionNumberFormat);
    fields.Required("_missionCompletedWidget", _missionCompletedWidget);
    fields.Required("_missionNextButton", _missionNextButton);
    fields.Required("_missionPreviousButton", _missionPreviousButton);
    fields.Required("_missionEnergyCostLabel", _missionEnergyCostLabel);
    fields.Required("_missionTypeInfo", _missionTypeInfo);
    fields.Required("_missionEmptyInfo", _missionEmptyInfo);
    fields.Required("_regionLockedInfo", _regionLockedInfo);
    fields.Required("_dailyLockedInfo", _dailyLockedInfo);
    fields.Required("_dailyLockedLabelNumbers", _dailyLockedLabelNumbers);
    fields.Required("_dailyLockedTimer", _dailyLockedTimer);
    fields.Required("_softCurrencyRewardLabel", _softCurrencyRewardLabel);
    fields("_xpRewardText", _xpRewardText);
    fields.Required("_xpRewardLabel", _xpRewardLabel);
    fields.Required("_regionNameLabel", _regionNameLabel);
    fields.Required("_regionNextButton", _regionNextButton);
    fields.Required("_regionPreviousButton", _regionPreviousButton);
    fields.Required("_missionStartButton", _missionStartButton);
    fields.Required("_startButtonLabel", _startButtonLabel);
    fields.Required("_startButtonLabelShort", _startButtonLabelShort);
    fields.Required("_missionDownloadStatus", _missionDownloadStatus);
    fields.Required("_watchVideoButton", _watchVideoButton);
    fields.Required("_playButtonDistribute", _playButtonDistribute);
    fields.Required("_skipLevelWithVideoButton", _skipLevelWithVideoButton);
    fields("_startMissionHint", _startMissionHint);
    fields.Required("_regionPreviewPortrait", _regionPreviewPortrait);
    fields("_topText", _topText);
    fields("_labelTopText", _labelTopText);
    fields.Required("_inviteFriendButton", _inviteFriendButton);
    fields.Required("_missionInfoPanel", _missionInfoPanel);
    fields.Required("_watchVideoView", _watchVideoView);
    // The strings are the names by which the content refers to these handlers, so they must stay
    // as the content has them even if a method is renamed.
    fields.Method("TryStartMission", &Missions::TryStartMission);
    fields.Method("PlayVideoAndSkipMission", &Missions::PlayVideoAndSkipMission);
    fields.Method("NextMission", &Missions::NextMission);
    fields.Method("PreviousMission", &Missions::PreviousMission);
    fields.Method("NextRegion", &Missions::NextRegion);
    fields.Method("PreviousRegion", &Missions::PreviousRegion);
}

void Missions::OnCreate() {
    WindowView::OnCreate();
    // A change of city has a handler of its own because it also plays a sound; the level signals
    // go straight to UpdateUI. Signals that come while the panel is disabled change nothing on it,
    // as UpdateUI returns at once then, and OnEnable makes up for them with a full refresh.
    Regions().SelectedRegionChanged.Subscribe(this, &Missions::OnSelectedRegionChanged);
    Regions().RegionSelectedLevelChanged.Subscribe(this, &Missions::UpdateUI);
    Regions().RegionLevelWon.Subscribe(this, &Missions::UpdateUI);
    Regions().RegionUnlocked.Subscribe(this, &Missions::UpdateUI);
    App::User().EnergyChanged.Subscribe(this, &Missions::OnEnergyChanged);
    App::Bundles().BundleCached.Subscribe(this, &Missions::OnBundleCached);
    App::Bundles().BundleDownloadFailed.Subscribe(this, &Missions::OnBundleDownloadFailed);
    _missionDownloadStatus->OnDownloadDone.Subscribe(this, &Missions::UpdateUI);
    // Start stays off until PrepareContent finds the selected mission's content cached.
    _missionStartButton->SetInteractable(false);
    _buyEnergyPopup = Popups().GetPreloaded<economy::BuyEnergy>();
    _energyBuyPopupController = std::make_unique<economy::EnergyBuyPopupController>(Popups());
    StartMissionLabel(false).GetSceneObject().SetActive(true);
    StartMissionLabel(true).GetSceneObject().SetActive(false);
    ui::ScreenViewPresenter& presenter = ViewPresenter();
    // The controller is told not to listen for videos, so OnUpdate watches for a change in their
    // availability and refreshes it through UpdateWatchVideoButton.
    _watchVideoController = std::make_unique<home::TopBarVideoCurrencyViewController>(
        ui::ScreenViewControllerInput(presenter, {presenter.PopupFactory(), presenter.WindowFactory()},
                                      presenter.SceneObjectsReferences()),
        _watchVideoView,
        home::TopBarVideoCurrencyViewController::Placement{.location = ads::VideoLocation::FreeDiamondsMap,
                                                           .screen = menus::MenusScreen::Missions,
                                                           .listensForVideos = false});
}

void Missions::Init(std::function<void()> onInviteFriendButtonPressed) {
    // The panel is the owner of this subscription, which is what lets OnDispose drop it without
    // keeping the callback.
    _inviteFriendButton->Clicked.Subscribe(this, std::move(onInviteFriendButtonPressed));
}

void Missions::OnDispose() {
    _inviteFriendButton->Clicked.UnsubscribeAll(this);
}

void Missions::OnEnable() {
    WindowView::OnEnable();
    // The app's selected level is put back to the region list's before the refresh below. UpdateUI
    // leaves the panel as it is while the app's level belongs to no region, so one left over from
    // elsewhere would keep old contents on screen.
    App::SetSelectedLevel(Regions().SelectedLevel());
    // Must be set before UpdateUI is called below, which otherwise returns without doing anything.
    _allowUpdateUI = true;
    _watchVideoController->OnPresent();
    RequestSkipMissionConfig();
    UpdateUI();
    _inviteFriendButton->GetSceneObject().SetActive(
        leaderboards::InviteFriend::CanInviteFriend(&leaderboards::InviteFriendConfig::Get(), &App::User().Regions()));
    UpgradesWindow().SetShowMissionRecommended(true);
}

void Missions::OnDisable() {
    // Cleared first, so that moving the selection back to the top city below does not refresh a
    // panel that is going away.
    _allowUpdateUI = false;
    _watchVideoController->OnDismiss();
    // Looking ahead at locked cities does not outlast the screen.
    if (App::IsValid() && Regions().Selected()->Number() > Regions().Top()->Number()) {
        // With city 2 as the top one, a selection of 4 goes back to 2, while a selection of 1 is
        // kept for the next visit.
        Regions().SetSelected(Regions().Top());
    }
    WindowView::OnDisable();
}

void Missions::OnUpdate() {
    // The lock block's own visibility serves as the state: UpdateUI shows it just for a daily
    // mission that cannot be played yet, so the countdown is rewritten each frame only then.
    if (_dailyLockedInfo->ActiveSelf()) {
        ShowDailyTimer();
        // At midnight the lock lifts while the panel is on screen; nothing else would refresh it then.
        if (App::DailyMission().CanPlayDailyMission()) UpdateUI();
    }
    // Watches the download that PrepareContent left pending, next to the status view's own signal.
    // It is cleared after the refresh so that a finished download is handled once, even when
    // UpdateUI returns early and never reaches PrepareContent.
    if (_pendingResource && _pendingResource->IsReady()) {
        UpdateUI();
        _pendingResource = nullptr;
    }
    // The top bar's button is the one the ads tell when a video comes ready.
    if (const bool ready = App::Ads().HasAvailableIncentivized(); ready != std::exchange(_wasVideoReady, ready)) {
        // The exchange above stores the new state and yields the old one, so this runs in the
        // frame where availability changes, in either direction, and not in every frame.
        UpdateWatchVideoButton();
    }
}

void Missions::SetRegionPreviewPortrait(const Ref<Texture>& preview) {
    _regionPreviewPortrait->SetTexture(preview);
}

Ref<weapons::WeaponData> Missions::MissionWeapon() {
    return App::MissionWeapon();
}

void Missions::SetAllowRegionChange(bool allow) {
    // Setting the value it already has costs no refresh.
    if (std::exchange(_allowRegionChange, allow) != allow) UpdateUI();
}

void Missions::SetMissionDownloader(std::shared_ptr<bundles::CompositeBundleDownloader> missionDownloader) {
    _currentMissionDownloader = std::move(missionDownloader);
}

bool Missions::CacheCurrentMission() {
    // False means that there is nothing to wait for, either because no downloader is set or
    // because its content is cached. True means that a fetch was asked for, and PrepareContent
    // then holds the start back.
    if (!_currentMissionDownloader || _currentMissionDownloader->IsCached()) return false;
    _currentMissionDownloader->Cache();
    return true;
}

void Missions::UpdateUI() {
    // This is the app's level, not the region list's: a null one lets the refresh go on, while one
    // outside the regions stops it.
    const Ref<LevelData> chosen = App::SelectedLevel();
    if (!_allowUpdateUI || (chosen && !chosen->BelongsToRegion())) return;

    UpdateWatchVideoButton();
    const RegionData& region = *Regions().Selected();
    ShowRegion(region);
    MissionsUpdated();

    // Each info block is set once, to what it ends as, rather than hidden and then shown again: a block switched off
    // and on would run its children's enabling, and replay their appearing tweens, on every refresh.
    const Ref<LevelData> level = region.IsUnlocked() ? Regions().SelectedLevel() : nullptr;
    // The level is null for a locked city, so the blocks below exclude one another. A locked city
    // shows the region lock, or nothing if it is empty; an unlocked one shows the empty notice
    // without a level, the daily lock for a daily that cannot be played yet, and the mission's
    // info otherwise.
    const bool isDailyLocked = level && level->IsDaily() && !App::DailyMission().CanPlayDailyMission();
    _regionLockedInfo->SetActive(!region.IsUnlocked() && !region.IsEmpty());
    _missionEmptyInfo->SetActive(region.IsUnlocked() && !level);
    _dailyLockedInfo->SetActive(isDailyLocked);
    _missionTypeInfo->SetActive(level && !isDailyLocked);

    if (isDailyLocked) {
        // A locked daily has no content fetched for it. The refresh that OnUpdate makes when the
        // lock lifts takes the other branch and prepares it.
        ShowDailyLocked(*level);
    } else if (level) {
        PrepareContent(*level);
        ShowPosition(*level);
        ShowTexts(*level);
        ShowNumbers(*level);
        ShowKind(*level);
        // Must follow PrepareContent, which may have just enabled the button: the mission's own
        // bundles can be cached while the city's are not, and the start needs both.
        if (!region.IsCached()) _missionStartButton->SetInteractable(false);
    }
    // Also for a locked or empty city, so that a skip button shown for the city before does not stay.
    StartRoutine(
        core::KarvexUtils::WaitForFramesAndExecutAction(1, Guard(this, &Missions::UpdateSkipMissionVideoButton)));
}

void Missions::UpdateWatchVideoButton() {
    const ads::OfferWallConfig& offerWall = ads::OfferWallConfig::Get();
    const bool offerWallOnMap =
        offerWall.Enabled && offerWall.MapScreen && App::GetNumberOfLevelsWon() >= offerWall.MinLevelsWonForAds;
    // The offer wall takes the place of the video button on the map, but only from its minimum of
    // wins on. With the wall enabled for the map and a minimum of 3, a player with 2 wins still
    // gets the video button and one with 3 does not.
    _watchVideoButton->SetActive(App::ShowVideoBonusOnMenu() && Regions().Selected()->IsUnlocked() && !offerWallOnMap);
    _watchVideoController->UpdateUI();
}

void Missions::ShowRegion(const RegionData& region) {
    // Upper case depends on the language, as with the dotted capital of the Turkish i, so the
    // current culture is passed along.
    _regionNameLabel->SetText(ToUpper(region.Title(), Localization::CurrentCulture()));
    // The arrows use the same lookup as StepRegion, so an arrow is live exactly when a press would
    // lead to a city.
    _regionNextButton->SetInteractable(static_cast<bool>(RegionBeside(1)));
    _regionPreviousButton->SetInteractable(static_cast<bool>(RegionBeside(-1)));
}

void Missions::ShowDailyLocked(const LevelData& level) {
    _dailyLockedLabelNumbers->SetText(RepetitionCounter(level));
    ShowDailyTimer();
}

void Missions::ShowDailyTimer() {
    // Time left means something only against a validated clock; without one, the offline text
    // stands in for the countdown.
    _dailyLockedTimer->SetText(
        App::DateTime().Validated()
            ? Localization::Format("MissionTypeDailyInfo", App::DailyMission().FormatedTimeLeft())
            : Localization::Get("OfflineNoEnergy"));
}

void Missions::PrepareContent(const LevelData& level) {
    // Taken by value, because the weapon's bundles are appended to it below.
    bundles::BundleSet content = level.GetBundles();
    // The mission cannot start without its weapon, so both sets go into one downloader and the
    // start waits for them together. A bundle listed in both is added twice here.
    if (const Ref<weapons::WeaponData> weapon = WeaponFor(level)) {
        const bundles::BundleSet& weaponContent = App::Bundles().GetWeaponBundles(*weapon);
        content.insert(content.end(), weaponContent.begin(), weaponContent.end());
    }
    // The name is the first letter of the level's type and its number: a normal level numbered 4
    // gives "N_4_CompositeBundle".
    const std::string name =
        Format("{0}_{1}_CompositeBundle", EnumName(level.LevelType()).substr(0, 1), level.Number());
    SetMissionDownloader(
        std::make_shared<bundles::CompositeBundleDownloader>(name, App::Bundles(), std::move(content)));
    // Cached already, it can start; else it is fetched, and the start waits for it.
    if (CacheCurrentMission()) {
        // Kept for OnUpdate, which checks it each frame and refreshes the panel once it is ready.
        // That refresh comes back through here, finds the content cached and enables the start.
        _pendingResource = _currentMissionDownloader;
        _missionStartButton->SetInteractable(false);
        // The status view lets its listeners go each time it tells them that its download is done, so the panel
        // listens again for each download that it waits for.
        _missionDownloadStatus->OnDownloadDone.Unsubscribe(this, &Missions::UpdateUI);
        // The unsubscribe just before covers a listener that the view has not let go yet, as when
        // the player moves on during a download; without it the panel would be listening twice.
        _missionDownloadStatus->OnDownloadDone.Subscribe(this, &Missions::UpdateUI);
    } else {
        _pendingResource = nullptr;
        _missionStartButton->SetInteractable(true);
    }
    // Handed over whether or not a fetch was needed, so that the view does not go on following the
    // mission selected before.
    _missionDownloadStatus->SetSelectedBundle(_currentMissionDownloader);
}

void Missions::ShowPosition(const LevelData& level) {
    // StepMission uses the same lookup, so an arrow is greyed out at either end of the playable
    // missions, where a step would do nothing.
    _missionNextButton->SetInteractable(static_cast<bool>(MissionBeside(1)));
    _missionPreviousButton->SetInteractable(static_cast<bool>(MissionBeside(-1)));
    // The counter is written by the wider kind; which counter and arrows show goes by repetition or daily alone
    // (`ShowKind`).
    if (level.IsSequential()) {
        _missionRepetitionLabelNumbers->SetText(RepetitionCounter(level));
    } else {
        // Numbers count from zero, so the level numbered 4 in a list of ten is shown as 5 of 10.
        // The total is the whole list's, not just the playable missions that the arrows walk
        // through.
        _missionTypeLabelNumbers->SetText(
            Localization::Format(_missionTypeNumberText, level.Number() + 1, Regions().SelectedLevelList()->Count()));
    }
}

void Missions::ShowKind(const LevelData& level) {
    // Each object is set either way rather than only hidden, because the same panel shows one kind
    // of mission after another and would otherwise keep the look of the last.
    const bool repeats = level.IsRepetition() || level.IsDaily();
    _missionNextButton->GetSceneObject().SetActive(!repeats);
    _missionPreviousButton->GetSceneObject().SetActive(!repeats);
    _missionTypeLabelNumbers->GetSceneObject().SetActive(!repeats);
    _missionRepetitionLabelNumbers->GetSceneObject().SetActive(repeats);
    _missionCompletedWidget->SetActive(level.IsCompleted());
}

void Missions::ShowTexts(const LevelData& level) {
    std::string title = StripMarkup(level.Title());
    // Japanese is written without spaces between words, so the title's line breaks can go with
    // nothing in their place. In other languages that would join two words. The briefing keeps its
    // breaks.
    if (EqualsIgnoreCase(Localization::Language(), Localization::Japanese)) std::erase(title, '\n');
    std::string briefing = StripMarkup(level.BriefMenus());
    // The check looks at the app's selected level, not at the parameter. For a banned level the
    // same notice replaces both the title and the briefing.
    if (const Ref<LevelData> chosen = App::SelectedLevel(); chosen && BannedLevels::CheckSkipLevel(*chosen)) {
        title = briefing = Localization::Get("DisabledLevelDescription");
    }
    _missionTitleLabel->SetText(std::move(title));
    _missionDescriptionLabel->SetText(std::move(briefing));
}

void Missions::ShowNumbers(const LevelData& level) {
    const economy::RewardInfo reward = level.MissionReward();
    _missionEnergyCostLabel->SetText(Format("{0}", level.EnergyCost()));
    _softCurrencyRewardLabel->SetText(core::FormattedString(reward.softCurrency));
    // A reward of zero hides its label instead of showing a 0, as with the experience below; the
    // energy cost is shown whatever it is.
    _softCurrencyRewardLabel->GetSceneObject().SetActive(reward.softCurrency > 0);
    // The localized format groups the experience, as the game writes every quantity on screen.
    _xpRewardLabel->SetText(Localization::Format(_xpRewardText, reward.xp));
    _xpRewardLabel->GetSceneObject().SetActive(reward.xp > 0);
}

// The coming win can pass 999: the localized format groups it, as the game writes every quantity on screen.
std::string Missions::RepetitionCounter(const LevelData& level) const {
    // With no wins yet the counter shows 1, and after 12 wins it shows 13. The panel uses it for
    // sequential missions and for a locked daily, each with its own label.
    return Localization::Format(_missionRepetitionNumberFormat, level.MapTitle(), level.NumberOfWins() + 1);
}

void Missions::StepMission(int step) {
    // ShowKind already hides the arrows for a repetition mission; this keeps a step that comes
    // some other way from changing it.
    if (Regions().SelectedLevelType() == LevelType::Repetition) return;
    if (const Ref<LevelData> mission = MissionBeside(step)) ChangeMission(mission);
}

void Missions::ChangeMission(const Ref<LevelData>& mission) {
    App::MenuMusic().PlayChangeLevelClip();
    // No refresh is asked for here: the panel listens to the region list's change of level and
    // updates itself from that signal.
    Regions().SetSelectedLevel(mission);
}

void Missions::StepRegion(int step) {
    // At the first or last city nothing is selected and so no sound is played, since the clip
    // belongs to OnSelectedRegionChanged.
    if (const Ref<RegionData> region = RegionBeside(step)) Regions().SetSelected(region);
}

void Missions::OnSelectedRegionChanged() {
    // Played on the signal rather than in StepRegion, so a change of city made elsewhere is heard
    // as well. The clip for a change of mission, by contrast, is played in ChangeMission.
    App::MenuMusic().PlayChangeRegionClip();
    UpdateUI();
}

void Missions::OnBundleCached(bundles::BundleState& /*state*/) {
    // Any bundle counts, not just the current mission's, because the start also depends on whether
    // the city's content is cached.
    UpdateUI();
}

void Missions::OnBundleDownloadFailed(bundles::BundleState& state) {
    // Asks for the fetch again if the failed bundle is one that the current mission needs, and
    // ignores the others. The result can be dropped: PrepareContent has already switched the start
    // off and left the download pending.
    if (_currentMissionDownloader && _currentMissionDownloader->ContainsBundle(state.Name())) CacheCurrentMission();
}

}  // namespace karvex::campaign
