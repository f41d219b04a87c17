#include "game/campaign/map/region.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "base/guard.h"
#include "engine/render/texture.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/image.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/map/map_mission_pin.h"
#include "game/campaign/map/map_mission_pin_pvp_locked.h"
#include "game/campaign/map/region_image_locked_downloader.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/map_time_limited_event_pin.h"
#include "game/challenges/shootingrange/menus_view.h"
#include "game/challenges/tournament/tournament_window.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/onboarding/map_pins.h"
#include "game/remoteconfig/eligibility_tool.h"

namespace karvex::campaign {

KARVEX_COMPONENT(Region);
KARVEX_COMPONENT(RegionInfoBottomBox);

void Region::Describe(Fields& fields) {
    fields("_lockedObject", _lockedObject);
    fields("_downloadStatus", _downloadStatus);
    fields.Required("_unlockedBackground", _unlockedBackground);
    fields("_regionPreviewPortrait", _regionPreviewPortrait);
    fields("mapPinsContainer", _mapPinsContainer);
    fields("_normalMissionPin", _normalMissionPin);
    fields("_specialMissionPin", _specialMissionPin);
    fields("_PvPLockedPin", _PvPLockedPin);
    fields("_pvpPinOnboarding", _pvpPinOnboarding);
    fields("_shootingRangeChallengePin", _shootingRangeChallengePin);
    fields("_repetitionMissionTypeToggles", _repetitionMissionTypeToggles);
    fields("_dailyMissionTypeToggle", _dailyMissionTypeToggle);
    fields("tournamentMapPin", _tournamentMapPin);
}

int Region::RegionNumber() {
    if (_regionNumber < 0 && _data) _regionNumber = _data->Number();
    return _regionNumber;
}

void Region::SetData(RegionData& data) {
    _data = &data;
}

// Every subscription below names the page as its owner: the signals drop it when the page goes, which stands for
// unsubscribing when the page is destroyed.
void Region::OnCreate() {
    _pvpPin = GetComponentInChildren<pvp::MultiplayerMapPin>(true);
    if (_pvpPin) _pvpPin->PinClick.Subscribe(this, [this] { PvpPinClick(); });
    // A remote action may open the arena at any moment; its pins follow at once, not at the page's next refresh.
    if (auto* eligibility = app::Holdings::Find<liveops::EligibilityToolManager>())
        eligibility->OnPVPUnlockChanged.Subscribe(this, &Region::UpdateUI);
    // The page hears the player's taps on its toggles rather than every change of their values: switching one toggle
    // on switches the others of its group off, and those are not the player's choice.
    for (const Ref<karvex::Toggle>& toggle : MissionToggles()) {
        toggle->Clicked.Subscribe(this, [this, toggle] { ToggleValueChanged(*toggle); });
    }

    profile::RegionList& regions = App::User().Regions();
    regions.SelectedRegionChanged.Subscribe(this, &Region::UpdateUI);
    regions.RegionUnlocked.Subscribe(this, &Region::UpdateIfMine);
    regions.RegionSelectedLevelTypeChanged.Subscribe(this,
                                                     [this](RegionData& region, auto, auto) { UpdateIfMine(region); });
    regions.RegionSelectedLevelChanged.Subscribe(this, [this](RegionData& region, auto type, auto, auto) {
        if (type == LevelType::Repetition) UpdateIfMine(region);
    });
}

void Region::OnUpdate() {
    // A page not yet given its city has nothing to follow. A far page shows nothing: a retry there would show its
    // download view again through `DownloadRegion`, beside the near pages, and a refresh would only hide it once more.
    if (!_data || IsFarAway()) return;
    // The page refreshes as soon as the content brings the background. It refreshes only once the picture is there:
    // a refresh on every frame before that would queue the content's download again on each one, also right after a
    // failed download, which the retry below spaces out.
    if (_data->IsUnlocked() && !_backgroundPicture && (_data->ShouldKeepCached() || _data->IsCached()) &&
        _data->BackgroundPicture())
        UpdateUI();

    if (_downloadStatus && _downloadStatus->ErrorShowing() &&
        Time::RealtimeSinceStartup() - _lastRetry > _retryInterval) {
        _lastRetry = Time::RealtimeSinceStartup();
        if (_data->ShouldKeepCached()) DownloadRegion();
    }
}

void Region::UpdateIfMine(const RegionData& region) {
    if (_data == &region) UpdateUI();
}

void Region::UpdateUI() {
    // A page not yet given its city, or one refreshed as the application closes, has nothing to show.
    if (!_data || !App::IsValid() || Application::IsQuitting()) return;
    if (IsFarAway()) {
        HideContent();
        return;
    }
    UpdateLiveEventsPin();
    if (_specialMissionPin) _specialMissionPin->UpdateProgress(*_data);
    if (_normalMissionPin) _normalMissionPin->UpdateProgress(*_data);
    if (_data->IsUnlocked()) ShowBackground();
    DownloadRegion();
    ShowLockedLook();
    ShowPins();
    if (_tournamentMapPin) _tournamentMapPin->UpdatePinState();
}

bool Region::IsFarAway() const {
    const int distance = std::abs(_data->Number() - App::User().Regions().Selected()->Number());
    return distance > 1 && !(_downloadStatus && _downloadStatus->IsDownloading());
}

void Region::HideContent() {
    if (_mapPinsContainer) {
        _unlockedBackground->GetSceneObject().SetActive(false);
        _mapPinsContainer->SetActive(false);
    }
    if (_lockedObject) _lockedObject->SetActive(false);
    if (_downloadStatus) _downloadStatus->GetSceneObject().SetActive(false);
}

void Region::ShowBackground() {
    if (_backgroundPicture) return;
    // The widget is a required field of the page, so the content check already names a page that lacks it.
    if (const Ref<Texture> picture = _data->BackgroundPicture()) {
        _backgroundPicture = picture;
        _unlockedBackground->SetTexture(picture);
        _unlockedBackground->SetColor(Color::White);
    }
}

void Region::ShowLockedLook() {
    const bool isLocked = !_data->IsUnlocked();
    if (_lockedObject) _lockedObject->SetActive(isLocked);
    // The background and the pins follow the lock here, also on a page without mission pins: such a page would
    // otherwise keep them hidden once it had been far away.
    _unlockedBackground->GetSceneObject().SetActive(!isLocked);
    if (_mapPinsContainer) _mapPinsContainer->SetActive(!isLocked);

    if (!isLocked || !_lockedObject) return;
    if (const auto picture = _lockedObject->GetComponentInChildren<RegionImageLockedDownloader>(true)) {
        picture->SetTexture(Guard(_data, &RegionData::ImageLocked),
                            App::BundleDownloaderFactory().CreateImageLockedTextureDownloader(*_data));
    }
}

Ref<challenges::MapTimeLimitedEventPin> Region::EventPin() {
    if (!_searchedPin) {
        _searchedPin = true;
        _eventPin = GetComponentInChildren<challenges::MapTimeLimitedEventPin>(true);
    }
    return _eventPin;
}

void Region::UpdateLiveEventsPin() {
    if (const Ref<challenges::MapTimeLimitedEventPin> pin = EventPin()) pin->UpdatePinState();
}

std::vector<Ref<karvex::Toggle>> Region::MissionToggles() const {
    std::vector<Ref<karvex::Toggle>> toggles;
    if (_normalMissionPin) toggles.emplace_back(&_normalMissionPin->Toggle());
    if (_specialMissionPin) toggles.emplace_back(&_specialMissionPin->Toggle());
    if (_dailyMissionTypeToggle) toggles.push_back(_dailyMissionTypeToggle);
    for (const Ref<karvex::Toggle>& toggle : _repetitionMissionTypeToggles) {
        if (toggle) toggles.push_back(toggle);
    }
    return toggles;
}

void Region::ShowPins() {
    // The arena's pin shows only while the arena is open and the game server's section leaves the pin on, and nothing
    // but the page refreshes it: without this it would keep its authored look, shown while the server hides it, or
    // hidden after the arena opened.
    if (_pvpPin) _pvpPin->Refresh();
    // Every refresh, not only a tap on a mission pin: the refresh turns the selected mission's toggle on again, and the
    // locked arena pin must not stay selected beside it with its panel over the mission's.
    if (_PvPLockedPin && _PvPLockedPin->IsReady()) _PvPLockedPin->SetSelectState(false);
    if (!_lockedObject || !_normalMissionPin || !_specialMissionPin || _repetitionMissionTypeToggles.empty()) return;

    const std::optional<LevelType> kind = _data->SelectedLevelType();
    const int repetition = _data->SelectedRepetitionIndex();
    const bool unlocked = _data->IsUnlocked();
    _normalMissionPin->Toggle().SetIsOnWithoutNotify(unlocked && kind == LevelType::Normal);
    _specialMissionPin->Toggle().SetIsOnWithoutNotify(unlocked && kind == LevelType::Special);
    if (_dailyMissionTypeToggle) {
        _dailyMissionTypeToggle->SetIsOnWithoutNotify(unlocked && kind == LevelType::Daily);
        if (const auto pin = _dailyMissionTypeToggle->GetComponent<MapMissionPin>())
            pin->SetLocked(!App::DailyMission().CanPlayDailyMission());
    }
    for (size_t index = 0; index < _repetitionMissionTypeToggles.size(); ++index) {
        if (const Ref<karvex::Toggle>& toggle = _repetitionMissionTypeToggles[index]) {
            toggle->SetIsOnWithoutNotify(unlocked && kind == LevelType::Repetition &&
                                         repetition == static_cast<int>(index));
        }
    }
}

void Region::DownloadRegion() {
    if (!_downloadStatus) return;
    if (_data->IsCached()) {
        if (!_data->ShouldKeepCached()) _data->Uncache();
        return;
    }
    _downloadStatus->GetSceneObject().SetActive(_data->IsUnlocked());
    _downloadStatus->SetSelectedBundle(Ref<bundles::IBundleDownloader>(_data));
    if (_data->ShouldKeepCached()) {
        _data->Cache();
    } else {
        _downloadStatus->SetShowDownloadButton(_data->IsUnlocked());
    }
}

void Region::ToggleValueChanged(karvex::Toggle& toggle) {
    const Ref<MapMissionPin> pin = toggle.GetComponent<MapMissionPin>();
    // A toggle authored without its pin names no kind to select.
    if (!pin) return;
    if (_data->SelectedLevelType() == pin->Type() && _data->SelectedRepetitionIndex() == pin->RepetitionIndex()) {
        toggle.SetIsOnWithoutNotify(true);
    } else if (toggle.IsOn()) {
        _data->SetSelectedLevelType(pin->Type());
        _data->SetSelectedRepetitionIndex(pin->RepetitionIndex());
    }
    if (_PvPLockedPin && _PvPLockedPin->IsReady()) _PvPLockedPin->SetSelectState(false);
    // A tap that leaves the kind as it was raises no change of the city, and the page puts its toggles in step itself.
    ShowPins();
}

void Region::ToggleAllOff() {
    for (const Ref<karvex::Toggle>& toggle : MissionToggles()) toggle->SetIsOnWithoutNotify(false);
}

void RegionInfoBottomBox::Describe(Fields& fields) {
    fields.Required("NextRegionLabel", _nextRegionLabel);
}

// Owned by the box, the subscription ends with it.
void RegionInfoBottomBox::OnCreate() {
    App::User().Regions().SelectedRegionChanged.Subscribe(this, &RegionInfoBottomBox::Refresh);
    Refresh();
}

bool RegionInfoBottomBox::ShouldShowCompleteSpecOpsLabel(const RegionData& region) {
    return App::User().Regions().Top()->Number() == region.Number() && !region.SpecialLevels().IsAllCompleted();
}

void RegionInfoBottomBox::Refresh() {
    _nextRegionLabel->SetActive(ShouldShowCompleteSpecOpsLabel(*App::User().Regions().Selected()));
}

}  // namespace karvex::campaign
