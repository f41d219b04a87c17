#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
class Texture;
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
class MapMissionPinPvPLocked;
class RegionData;

/// One city's page of the map: its picture and pins, or its locked look, and the download of its content.
class Region : public Component {
public:
    /// The page's PvP pin was tapped.
    Signal<> PvpPinClick;

    void Describe(Fields& fields) override;
    const Ref<RegionData>& Data() const { return _data; }
    void SetData(RegionData& data);
    const Ref<Texture>& RegionPreviewPortrait() const { return _regionPreviewPortrait; }
    /// What the map's PvP onboarding points to; none on a page without the PvP pin.
    const Ref<pvp::PvpMapPinOnboarding>& PvpPinOnboarding() const { return _pvpPinOnboarding; }
    /// The shooting range's pin of this page, which the range shows and sets itself.
    const Ref<shootingrange::ShootingRangeChallengePin>& ShootingRangeChallengePin() const {
        return _shootingRangeChallengePin;
    }

    void UpdateUI();
    void ToggleAllOff();
    /// The tournament's pin among the page's children; none on a page without one.
    const Ref<challenges::TournamentMapPin>& TournamentMapPin() const { return _tournamentMapPin; }
    /// The events pin among the page's children, found once; none on a page without one.
    Ref<challenges::MapTimeLimitedEventPin> EventPin();
    void UpdateLiveEventsPin();

private:
    void OnCreate() override;
    void OnEnable() override { UpdateUI(); }
    void OnUpdate() override;

    bool IsFarAway() const;
    void HideContent();
    void ShowBackground();
    void ShowLockedLook();
    void ShowPins();
    void DownloadRegion();
    void OnPinTapped(const MapMissionPin& pin);
    void UpdateIfMine(const RegionData& region);

    Ref<SceneObject> _lockedObject;
    Ref<bundles::BundleDownloadStatusView> _downloadStatus;
    Ref<Image> _unlockedBackground;
    Ref<Texture> _regionPreviewPortrait;
    Ref<SceneObject> _mapPinsContainer;
    Ref<MapMissionPinPvPLocked> _pvpLockedPin;
    Ref<pvp::PvpMapPinOnboarding> _pvpPinOnboarding;
    Ref<pvp::MultiplayerMapPin> _pvpPin;
    Ref<shootingrange::ShootingRangeChallengePin> _shootingRangeChallengePin;
    Ref<challenges::MapTimeLimitedEventPin> _eventPin;
    /// The events pin has been looked for.
    bool _searchedPin = false;
    Ref<challenges::TournamentMapPin> _tournamentMapPin;

    Ref<RegionData> _data;
    /// Every mission pin of the page, primary, spec ops, repetition and daily: each pin knows its kind, so the page
    /// keeps them in one list rather than in a field or a list for each kind.
    std::vector<Ref<MapMissionPin>> _pins;
    /// Real time.
    float _lastRetry = 0;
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

    Ref<SceneObject> _nextRegionLabel;
};

}  // namespace karvex::campaign
