#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "engine/routines/routine.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex {
class Button;
class Image;
class Label;
class Transform;
}  // namespace karvex
namespace karvex::bundles {
class BundleDownloadStatusView;
class CompositeBundleDownloader;
}  // namespace karvex::bundles
namespace karvex::campaign {
class Missions;
}
namespace karvex::store {
class BuyWeaponThanks;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::challenges {

class TimeLimitedEventData;
class TimeLimitedEventInteractor;
class TimeLimitedSubEventData;

/// One row of the event's table of stages: its end, its prize, and whether it is running, waiting, done or missed.
class TimeLimitedSubEventCell : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup(TimeLimitedSubEventData& subevent, bool isCurrent, DateTime startsAt, bool showStartsIn,
               std::function<void(weapons::WeaponData&)> pressedMoreInfo);
    void OnPressedMoreInfo();

private:
    void OnUpdate() override;
    void OnDestroy() override;
    void UpdateThumbnail();
    void UpdateTimeLeft();

    Ref<Label> _labelDate;
    Ref<Label> _labelWeaponName;
    Ref<Label> _labelTimeLeft;
    Ref<SceneObject> _objectCompleted;
    Ref<SceneObject> _objectFailed;
    Ref<SceneObject> _flare;
    Ref<SceneObject> _getItButton;
    Ref<Image> _textureWeapon;
    Ref<bundles::BundleDownloadStatusView> _downloadStatus;

    TimeLimitedSubEventData* _subevent = nullptr;
    Ref<weapons::WeaponData> _weapon;
    DateTime _expiresAt;
    bool _isCurrent = false;
    DateTime _startsAt;
    bool _showStartsIn = false;
    std::function<void(weapons::WeaponData&)> _pressedMoreInfo;
    bool _waitingForThumbnail = false;
};

/// The window of the current time-limited event: its title, picture and brief, the countdown of the current stage,
/// the mission counter, the weapon tier it asks for, the download of its content and the start. One stage shows its
/// prize in the weapon viewer; several, a table of stages.
class TimeLimitedEventScreen : public ui::WindowView {
public:
    static constexpr const char* ExpiredText = "This event is expired";

    void Describe(Fields& fields) override;

    void Show() override;
    void OnStartMissionPressed();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnWillDismiss() override;

    TimeLimitedEventInteractor& Interactor();
    Ref<campaign::Missions> Mission() const;
    void RequestContentDownload();
    void UpdateUI();
    void UpdateRequirement();
    void UpdateStartButton();
    void UpdateSubeventCells();
    void UpdateCountdown();
    void OnPressedMoreInfo(weapons::WeaponData& weapon);
    Routine ShowWeaponThanks(Ref<weapons::WeaponData> weapon);

    Ref<Label> _timeLeftLabel;
    Ref<SceneObject> _requirementNotMetIcon;
    Ref<SceneObject> _requirementMetIcon;
    Ref<Button> _startMissionButton;
    Ref<Label> _currentMissionLabel;
    Ref<Transform> _customView;
    Ref<store::BuyWeaponThanks> _weaponThanks;
    Ref<SceneObject> _completed;
    Ref<SceneObject> _contentGroup;
    Ref<bundles::BundleDownloadStatusView> _download;
    Ref<Label> _labelWeaponName;
    Ref<Label> _eventTitle;
    Ref<Image> _missionTexture;
    Ref<Label> _missionBrief;
    Ref<Label> _labelRequirement;
    Ref<SceneObject> _groupRequirement;
    Ref<SceneObject> _subeventsTable;
    Ref<SceneObject> _singleEventObjects;
    std::vector<Ref<TimeLimitedSubEventCell>> _subeventCells;
    // The weapon viewer, the mission panel, the arsenal and the menu shell are not parts of this window's template:
    // the viewer is the scene's own (`RifleView::OfScene`), the other three are reached through the presenting screen.

    Ref<TimeLimitedEventInteractor> _interactor;
    std::shared_ptr<bundles::CompositeBundleDownloader> _downloader;
    DateTime _expireDate;
    Ref<weapons::WeaponData> _weapon;
    TimeLimitedSubEventData* _currentSubevent = nullptr;
    bool _isExpired = false;
    bool _subscribed = false;
};

/// Screen 7: the event's window, the weapon viewer and the menu's top bar.
class TimeLimitedEventScreenViewController : public menus::MenuScreenViewController {
public:
    explicit TimeLimitedEventScreenViewController(const ui::ScreenViewControllerInput& input);
};

/// Builds screen 7: the seasonal events send the player to their live events instead. It keeps no state.
class TimeLimitedEventScreenViewControllerFactory {
public:
    static std::shared_ptr<ui::ScreenViewController> CreateTimeLimitedEventScreenViewController(
        const ui::ScreenViewControllerInput& input);
    /// The current event; none without the events.
    static Ref<TimeLimitedEventData> GetTimeLimitedEventData();
    /// The current event is the Halloween one ("Halloween").
    static bool IsHalloween();
    /// The current event is the Christmas one ("Xmas").
    static bool IsChristmas();
    static bool ShouldEnterLiveEventProxy();
};

}  // namespace karvex::challenges
