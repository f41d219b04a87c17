#pragma once

#include <map>

#include "framework/ui/windows/window_view.h"

namespace karvex {
class Camera;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::menus {
class MapPinOnboardingHighlighter;
}

namespace karvex::campaign {

class Missions;
class Region;
class RegionData;

/// The campaign's map: a strip of city pages to swipe through. The page in the middle is the selected city. Pages are
/// made when their city or a neighbour is first selected, and then kept.
class Map : public ui::WindowView {
public:
    static constexpr float MinContainerWidth = 1138;
    static constexpr float MaxContainerWidth = 2100;

    Signal<Region&> RegionMapSelected;
    /// The PvP pin of the selected city's page was tapped.
    Signal<> SelectedRegionPvpPinClick;

    void Describe(Fields& fields) override;
    /// Empty while its page has not been made.
    Ref<Region> GetRegion(const RegionData& data) const;
    /// Points the player to a pin of the map, for the PvP onboarding.
    const Ref<menus::MapPinOnboardingHighlighter>& PinOnboardingHighlighter() const {
        return _pinOnboardingHighlighter;
    }
    /// The width of one page: the safe area with half as much again of each inset, but never below the minimum.
    static float ContainerWidth(float leftInset, float rightInset, float safeAreaWidth);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Region& CreateOrGetRegion(RegionData& data);
    void CreateSurroundingMaps();
    void CenterOnSelection(bool instant);
    void UpdateUi() { CenterOnSelection(false); }
    void OnRegionCenter(RectTransform& page);
    void OnSelectedRegionPvpPinClick() { SelectedRegionPvpPinClick(); }
    float GetContainerWidth() const;
    /// Pages lie side by side in the cities' order, one container width apart.
    void AnchorPages();
    Routine WaitForContainerSizeToUpdateRegionsAnchors();

    Ref<ScrollView> _pager;
    /// The map's own rectangle when not given.
    Ref<RectTransform> _safeAreaWidgetAnchor;
    Ref<Camera> _referenceCamera;
    Ref<Region> _pvpPinSource;
    Ref<Missions> _missions;
    Ref<menus::MapPinOnboardingHighlighter> _pinOnboardingHighlighter;
    /// By the cities' numbers.
    std::map<int, Ref<Region>> _instantiatedRegions;
};

}  // namespace karvex::campaign
