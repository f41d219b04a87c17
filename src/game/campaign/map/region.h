#pragma once

#include <utility>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
class Texture;
class Toggle;
}  // namespace karvex
namespace karvex::bundles {
class BundleDownloadStatusView;
}
namespace karvex::challenges {
class MapTimeLimitedEventPin;
}
namespace karvex::pvp {
class MultiplayerMapPin;
class PvpMapPinOnboarding;
}  // namespace karvex::pvp
namespace karvex::shootingrange {
class ShootingRangeChallengePin;
}
namespace karvex::challenges {
class TournamentMapPin;
}

namespace karvex::campaign {

class MapMissionPin;
class MapMissionPinNormal;
class MapMissionPinPvPLocked;
class MapMissionPinSpecial;
class RegionData;

/// One city's page of the map: its picture and pins, or its locked look, and the download of its content.
class Region : public Component {
public:
    void Describe(Fields& fields) override;
    const Ref<RegionData>& Data() const { return _data; }
    void SetData(RegionData& data);
    /// The city's number, looked up once.
    int RegionNumber();
    const Ref<Texture>& RegionPreviewPortrait() const { return _regionPreviewPortrait; }
    /// What the map's PvP onboarding points to; none on a page without the PvP pin.
    const Ref<pvp::PvpMapPinOnboarding>& PvpPinOnboarding() const { return _pvpPinOnboarding; }
    /// The shooting range's pin of this page, which the range shows and sets itself.
    const Ref<shootingrange::ShootingRangeChallengePin>& ShootingRangeChallengePin() const {
        return _shootingRangeChallengePin;
    }

    const Ref<MapMissionPinNormal>& MissionPinNormal() const { return _normalMissionPin; }
    void SetMissionPinNormal(Ref<MapMissionPinNormal> pin) { _normalMissionPin = std::move(pin); }
    const Ref<MapMissionPinSpecial>& MissionPinSpecial() const { return _specialMissionPin; }
    void SetMissionPinSpecial(Ref<MapMissionPinSpecial> pin) { _specialMissionPin = std::move(pin); }
    /// One for each repetition kind, in the order of the city's repetition list.
    const std::vector<Ref<karvex::Toggle>>& RepetitionMissionToggles() const { return _repetitionMissionTypeToggles; }
    void SetRepetitionMissionToggles(std::vector<Ref<karvex::Toggle>> toggles) {
        _repetitionMissionTypeToggles = std::move(toggles);
    }
    /// None on a page without the daily mission.
    const Ref<karvex::Toggle>& DailyMissionToggle() const { return _dailyMissionTypeToggle; }
    void SetDailyMissionToggle(Ref<karvex::Toggle> toggle) { _dailyMissionTypeToggle = std::move(toggle); }

    void UpdateUI();
    /// A mission toggle was tapped. The toggle is passed in: our toggles keep no record of the one that changed last,
    /// so the page binds each of them to this with itself.
    void ToggleValueChanged(karvex::Toggle& toggle);
    void ToggleAllOff();
    /// The tournament's pin of the page; none on a page without one.
    const Ref<challenges::TournamentMapPin>& TournamentMapPin() const { return _tournamentMapPin; }
    /// The events pin among the page's children, found once; none on a page without one.
    Ref<challenges::MapTimeLimitedEventPin> EventPin();

private:
    void OnCreate() override;
    void OnEnable() override { UpdateUI(); }
    void OnUpdate() override;

    bool IsFarAway() const;
    void HideContent();
    void UpdateLiveEventsPin();
    void ShowBackground();
    void ShowLockedLook();
    void ShowPins();
    void DownloadRegion();
    void UpdateIfMine(const RegionData& region);
    /// The primary, spec-ops, daily and repetition toggles that the page has.
    std::vector<Ref<karvex::Toggle>> MissionToggles() const;

    // In the order of the page's record. `mapPinsContainer`, `Data`, `tournamentMapPin` and `pvpPin` are private here
    // and so carry the leading underscore of every private field; the content keeps their names.
    Ref<SceneObject> _lockedObject;
    /// Optional: a page without one neither downloads nor removes its city's content.
    Ref<bundles::BundleDownloadStatusView> _downloadStatus;
    Ref<Image> _unlockedBackground;
    Ref<Texture> _regionPreviewPortrait;
    Ref<SceneObject> _mapPinsContainer;
    Ref<RegionData> _data;

public:
    /// The page's PvP pin was tapped.
    Signal<> PvpPinClick;

private:
    /// Optional: a page without them leaves its toggles as they are, and each use checks.
    Ref<MapMissionPinNormal> _normalMissionPin;
    Ref<MapMissionPinSpecial> _specialMissionPin;
    Ref<MapMissionPinPvPLocked> _PvPLockedPin;
    Ref<pvp::PvpMapPinOnboarding> _pvpPinOnboarding;
    Ref<shootingrange::ShootingRangeChallengePin> _shootingRangeChallengePin;
    std::vector<Ref<karvex::Toggle>> _repetitionMissionTypeToggles;
    Ref<karvex::Toggle> _dailyMissionTypeToggle;
    Ref<challenges::TournamentMapPin> _tournamentMapPin;
    Ref<pvp::MultiplayerMapPin> _pvpPin;
    Ref<challenges::MapTimeLimitedEventPin> _eventPin;
    /// The events pin has been looked for.
    bool _searchedPin = false;
    int _regionNumber = -1;
    /// Seconds of real time between retries of a failed download.
    static constexpr float _retryInterval = 2;
    /// Real time.
    float _lastRetry = 0;
    Ref<Texture> _backgroundPicture;
};

/// Tells how to reach the next city, while the furthest one is selected and has spec ops left.
class RegionInfoBottomBox : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void Refresh();
    /// The furthest city, while it has spec ops left.
    static bool ShouldShowCompleteSpecOpsLabel(const RegionData& region);

    /// The record's text label, whose text is the layout's own: the box only shows or hides it. A label of ours draws
    /// only its text, and the hint is a backing with its text inside, so the object shown and hidden is the backing,
    /// text and all.
    Ref<SceneObject> _nextRegionLabel;
};

}  // namespace karvex::campaign
