#pragma once

#include <map>

#include "framework/ui/windows/window_view.h"

namespace karvex {
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::campaign {

class Missions;
class Region;
class RegionData;

/// The campaign's map: a strip of city pages to swipe through. The page in the middle is the selected city. Pages are
/// made when their city or a neighbour is first selected, and then kept.
class Map : public ui::WindowView {
public:
    Signal<Region&> RegionMapSelected;
    // TODO(pvp): SelectedRegionPvpPinClick and the highlighter of the pin's onboarding.

    void Describe(Fields& fields) override;
    /// Empty while its page has not been made.
    Ref<Region> GetRegion(const RegionData& data) const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Region& CreateOrGetRegion(RegionData& data);
    void CreateSurroundingMaps();
    void CenterOnSelection(bool instant);
    void UpdateUi() { CenterOnSelection(false); }
    void OnRegionCenter(RectTransform& page);

    Ref<ScrollView> _pager;
    Ref<Missions> _missions;
    /// By the cities' numbers.
    std::map<int, Ref<Region>> _instantiatedRegions;
};

}  // namespace karvex::campaign
