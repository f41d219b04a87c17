#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/windows/window_view.h"
#include "game/weapons/screens/recommended/weapon_recommended_popup.h"

namespace karvex {
class Button;
class Image;
class Label;
class Texture;
}  // namespace karvex
namespace karvex::bundles {
class BundleDownloadStatusView;
class BundleState;
class CompositeBundleDownloader;
class IBundleDownloader;
}  // namespace karvex::bundles
namespace karvex::economy {
class BuyEnergy;
class EnergyBuyPopupController;
}  // namespace karvex::economy
namespace karvex::home {
class TopBarVideoCurrencyView;
class TopBarVideoCurrencyViewController;
}  // namespace karvex::home
namespace karvex::metagame {
struct SkipSpecificMissionTypeAd;
}
namespace karvex::ui {
class PopupFactory;
class ScreenViewPresenter;
}  // namespace karvex::ui
namespace karvex::weapons {
class RecommendedUpgradesViewController;
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::campaign {

class LevelData;
class RegionData;
class SpecialLevelData;
class SpecOpsPresentation;

/// The panel beside the map: the selected city, its selected mission, and the whole way to starting a mission. Other
/// screens start theirs through it too, by setting `App::SelectedLevel`.
class Missions : public ui::WindowView, public weapons::IMissionStarter {
public:
    Missions();
    ~Missions() override;

    /// Whoever listens takes over the start that a requirement popup asks for.
    Signal<> MissionStartCall;
    Signal<> MissionsUpdated;
    Signal<> WillStartMission;

    void Describe(Fields& fields) override;

    void TryStartMission() override;
    void StartMission() override;
    void CheckStartMission() override;

    void ShowUpgradeRequired(bool startMission);
    void ShowUpgradeRequired(std::function<void()> onSuggestedWeaponEquipped);
    void ShowUpgradeRecommended(bool startMission);
    /// For a start that another screen makes: "start anyway" and equipping the suggested weapon run `startAnyway`
    /// instead of starting the selected level.
    void ShowUpgradeRecommended(std::function<void()> startAnyway);
    void ShowEventRequiredPopup(int tierRequired);

    void NextMission() { StepMission(1); }
    void PreviousMission() { StepMission(-1); }
    void NextRegion() { StepRegion(1); }
    void PreviousRegion() { StepRegion(-1); }

    /// The skip button's action: a rewarded video, after which the selected primary or repetition mission counts as
    /// won, with its reward.
    void PlayVideoAndSkipMission();
    /// The button that offers a diamond for a video shows once the menus offer video bonuses, while the city is open.
    void UpdateWatchVideoButton();
    /// Shows the skip button as the server's settings, the drawn decision of this mission count and the ads allow.
    void UpdateSkipMissionVideoButton();
    /// Asks the server for the skip settings, when ads are for this player.
    void RequestSkipMissionConfig();
    static bool HasSkippedMission(const std::string& levelUniqueId);
    static std::vector<std::string> GetSkippedMissionIDList();

    /// The screen's set-up: a press of the button that invites a friend runs the callback, until `OnDispose`.
    void Init(std::function<void()> onInviteFriendButtonPressed);
    void OnDispose();

    void SetRegionPreviewPortrait(const Ref<Texture>& preview);
    /// The weapon the missions are played with.
    static Ref<weapons::WeaponData> MissionWeapon();
    /// Everything below the city's row. The map's own mission info area is this one: the map has none of its own to
    /// hand its PvP-locked pin, so it asks the panel for it.
    SceneObject& MissionInfoPanel() const { return *_missionInfoPanel; }
    bool AllowRegionChange() const { return _allowRegionChange; }
    void SetAllowRegionChange(bool allow);
    void SetMissionDownloader(std::shared_ptr<bundles::CompositeBundleDownloader> missionDownloader);
    /// Answers whether there was anything to download.
    bool CacheCurrentMission();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void UpdateUI();
    void ShowRegion(const RegionData& region);
    void ShowDailyLocked(const LevelData& level);
    void ShowDailyTimer();
    void PrepareContent(const LevelData& level);
    void OnBundleCached(bundles::BundleState& state);
    void ShowPosition(const LevelData& level);
    void ShowTexts(const LevelData& level);
    void ShowNumbers(const LevelData& level);
    /// Which arrows, counter and completed mark show, by the mission's kind.
    void ShowKind(const LevelData& level);
    std::string RepetitionCounter(const LevelData& level) const;

    void StepMission(int step);
    void ChangeMission(const Ref<LevelData>& mission);
    void StepRegion(int step);
    void SpecOpsStart(SpecialLevelData& level);
    void OnSpecOpsContinue(const Ref<SpecialLevelData>& level);
    void OnSelectedRegionChanged();
    void OnEnergyChanged(int oldValue, int newValue);
    void OnBundleDownloadFailed(bundles::BundleState& state);

    const metagame::SkipSpecificMissionTypeAd& GetSkipMissionConfig(bool isLevelPrimary) const;
    bool IsSkipMissionIntroduced(bool isLevelPrimary) const;
    int GetSkipMissionIndexOffset(bool isLevelPrimary) const;
    bool DoesShowSkipButtonBasedOnConfig(bool isLevelPrimary) const;
    Label& StartMissionLabel(bool isShort) const;
    void OnSuccessfulWatch();
    void OnDoneDisplayingRewardsAfterSkippingMission();
    static void SaveSkippedMissionsList(const LevelData& levelData);

    // The screen's presenter, its popup factory and its upgrades window are looked up from the screen the panel sits
    // in rather than kept as references of the layout: they are the screen's, not parts of the panel.
    ui::ScreenViewPresenter& ViewPresenter() const;
    ui::PopupFactory& Popups() const;
    weapons::RecommendedUpgradesViewController& RecommendedUpgrades();
    weapons::WeaponInfoRecommendedPopup& RequiredParamsPopup();
    void DismissRecommendedUpgrades();
    void DismissWeaponPopups();

    // The layout's text above the panel is its own: the panel drives none of it, so it keeps no reference to it.
    Ref<Label> _regionNameLabel;
    Ref<Button> _regionNextButton;
    Ref<Button> _regionPreviousButton;
    Ref<Image> _regionPreviewPortrait;

    Ref<SceneObject> _missionInfoPanel;
    // At most one of these four shows.
    Ref<SceneObject> _missionTypeInfo;
    Ref<SceneObject> _missionEmptyInfo;
    Ref<SceneObject> _regionLockedInfo;
    Ref<SceneObject> _dailyLockedInfo;

    Ref<Label> _missionTitleLabel;
    Ref<Label> _missionDescriptionLabel;
    Ref<Label> _missionTypeLabelNumbers;
    Ref<Label> _missionRepetitionLabelNumbers;
    Ref<SceneObject> _missionCompletedWidget;
    Ref<Button> _missionNextButton;
    Ref<Button> _missionPreviousButton;
    Ref<Label> _missionEnergyCostLabel;
    Ref<Label> _softCurrencyRewardLabel;
    Ref<Label> _xpRewardLabel;
    Ref<Label> _dailyLockedLabelNumbers;
    Ref<Label> _dailyLockedTimer;
    /// Usable exactly while the mission can be loaded.
    Ref<Button> _missionStartButton;
    Ref<bundles::BundleDownloadStatusView> _missionDownloadStatus;
    Ref<Button> _skipLevelWithVideoButton;
    Ref<SceneObject> _watchVideoButton;
    // The button's face is the top bar's video-currency view, whose controller shows the reward and plays the video;
    // the panel only decides whether the button shows, and looks again when a video comes ready or goes.
    Ref<home::TopBarVideoCurrencyView> _watchVideoView;
    std::unique_ptr<home::TopBarVideoCurrencyViewController> _watchVideoController;
    bool _wasVideoReady = false;
    Ref<Button> _inviteFriendButton;
    // The start button's long and short captions: the short one leaves room for the skip button beside it.
    Ref<Label> _startButtonLabel;
    Ref<Label> _startButtonLabelShort;
    Ref<SceneObject> _playButtonDistribute;
    Ref<SceneObject> _startMissionHint;
    std::unique_ptr<metagame::SkipSpecificMissionTypeAd> _skipPrimaryMissionAdConfig;
    std::unique_ptr<metagame::SkipSpecificMissionTypeAd> _skipRepetitionMissionAdConfig;
    Ref<LevelData> _levelToSkip;
    bool _notEnoughEnergyFromSkipMission = false;
    // Keys of formats.
    std::string _missionTypeNumberText;
    std::string _missionRepetitionNumberFormat;
    std::string _xpRewardText;

    std::shared_ptr<bundles::CompositeBundleDownloader> _currentMissionDownloader;
    std::shared_ptr<weapons::RecommendedUpgradesViewController> _recommendedUpgradesViewController;
    /// The missions screen's energy popup: the popup factory's one, which the start path and the skip share.
    Ref<economy::BuyEnergy> _buyEnergyPopup;
    std::unique_ptr<economy::EnergyBuyPopupController> _energyBuyPopupController;
    // The requirement popups are the popup factory's preloaded ones, taken on first use: the screen's other windows
    // show the same popups, so the panel keeps no copy in its layout.
    Ref<weapons::WeaponInfoRecommendedPopup> _requiredParamsPopup;
    Ref<weapons::WeaponInfoEventRequiredPopup> _eventRequirementPopup;
    Ref<SpecOpsPresentation> _specOpsPresentation;
    bool _allowRegionChange = false;
    bool _allowUpdateUI = true;
    /// The download that the panel waits for, when the shown mission's content is not cached yet.
    std::shared_ptr<bundles::IBundleDownloader> _pendingResource;
};

}  // namespace karvex::campaign
