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
class Row;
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
class Upgrades;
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

    ui::ScreenViewPresenter& ViewPresenter();
    ui::PopupFactory& Popups();
    weapons::Upgrades& UpgradesWindow();
    weapons::RecommendedUpgradesViewController& RecommendedUpgrades();
    weapons::WeaponRecommendedPopup& RequiredParamsPopup();
    void DismissWeaponPopups();

    // The fields are declared in the order of the panel's record. Those the record writes without a leading
    // underscore are private here and carry the underscore of every private field.
    //
    // A template's references reach only objects inside it. The requirement popups, the buy-energy popup and the
    // spec-ops presentation are made by the screen's popup factory, the upgrades window by its window factory, and
    // the factory and presenter are the screen's, above the panel; so those fields are not set by the layout but taken
    // from the screen the panel sits in on first use (the buy-energy popup when the panel is created).
    Ref<Label> _missionTitleLabel;
    Ref<Label> _missionDescriptionLabel;
    Ref<Label> _missionTypeLabelNumbers;
    Ref<Label> _missionRepetitionLabelNumbers;
    // Keys of formats.
    std::string _missionTypeNumberText;
    std::string _missionRepetitionNumberFormat;
    Ref<SceneObject> _missionCompletedWidget;
    Ref<Button> _missionNextButton;
    Ref<Button> _missionPreviousButton;
    Ref<Label> _missionEnergyCostLabel;
    // At most one of these four shows.
    Ref<SceneObject> _missionTypeInfo;
    Ref<SceneObject> _missionEmptyInfo;
    Ref<SceneObject> _regionLockedInfo;
    Ref<SceneObject> _dailyLockedInfo;
    Ref<Label> _dailyLockedLabelNumbers;
    Ref<Label> _dailyLockedTimer;
    Ref<weapons::WeaponRecommendedPopup> _requiredParamsPopup;
    Ref<weapons::WeaponInfoEventRequiredPopup> _eventRequirementPopup;
    /// Made on first use, and kept.
    std::shared_ptr<weapons::RecommendedUpgradesViewController> _recommendedUpgradesViewController;
    Ref<Label> _softCurrencyRewardLabel;
    std::string _xpRewardText;
    Ref<Label> _xpRewardLabel;
    Ref<Label> _regionNameLabel;
    Ref<Button> _regionNextButton;
    Ref<Button> _regionPreviousButton;
    /// The missions screen's energy popup, which the start path and the skip share.
    Ref<economy::BuyEnergy> _buyEnergyPopup;
    Ref<weapons::Upgrades> _upgrades;
    /// Usable exactly while the mission can be loaded.
    Ref<Button> _missionStartButton;
    // The start button's long and short captions: the short one leaves room for the skip button beside it.
    Ref<Label> _startButtonLabel;
    Ref<Label> _startButtonLabelShort;
    Ref<SpecOpsPresentation> _specOpsPresentation;
    Ref<bundles::BundleDownloadStatusView> _missionDownloadStatus;
    Ref<SceneObject> _watchVideoButton;
    Ref<Row> _playButtonDistribute;
    Ref<SceneObject> _skipLevelWithVideoButton;
    Ref<ui::PopupFactory> _popupFactory;
    Ref<SceneObject> _startMissionHint;
    Ref<Image> _regionPreviewPortrait;
    /// A block of the layout's own, which the panel does not drive.
    Ref<SceneObject> _topText;
    Ref<Label> _labelTopText;
    Ref<Button> _inviteFriendButton;

    std::shared_ptr<bundles::CompositeBundleDownloader> _currentMissionDownloader;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    std::unique_ptr<economy::EnergyBuyPopupController> _energyBuyPopupController;
    bool _allowRegionChange = false;
    bool _notEnoughEnergyFromSkipMission = false;

public:
    /// Whoever listens takes over the start that a requirement popup asks for.
    Signal<> MissionStartCall;
    Signal<> MissionsUpdated;

private:
    bool _allowUpdateUI = true;
    Ref<LevelData> _levelToSkip;
    std::unique_ptr<metagame::SkipSpecificMissionTypeAd> _skipPrimaryMissionAdConfig;
    std::unique_ptr<metagame::SkipSpecificMissionTypeAd> _skipRepetitionMissionAdConfig;

public:
    Signal<> WillStartMission;

private:
    /// The download that the panel waits for, when the shown mission's content is not cached yet.
    std::shared_ptr<bundles::IBundleDownloader> _pendingResource;

    /// Everything below the city's row. The map's own mission info area, which its PvP-locked pin covers, is this one:
    /// a template's references reach only objects inside it, and the map's template does not hold the panel, so the
    /// map asks the panel for it.
    Ref<SceneObject> _missionInfoPanel;
    // The watch-video button's face is the top bar's video-currency view, whose controller shows the reward and plays
    // the video when the player taps it; the panel decides whether the button shows, and looks again when a video
    // comes ready or goes.
    Ref<home::TopBarVideoCurrencyView> _watchVideoView;
    std::unique_ptr<home::TopBarVideoCurrencyViewController> _watchVideoController;
    bool _wasVideoReady = false;
};

}  // namespace karvex::campaign
