#pragma once

#include <vector>

#include "framework/core/logging/tag_logger.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Camera;
class RectTransform;
class ScrollView;
class Transform;
}  // namespace karvex

namespace karvex::level {
class HintDisplay;
}

namespace karvex::menus {
class DialogPopup;
class MapPinOnboardingHighlighter;
class MenusUiControl;
class TutorialPopups;
}  // namespace karvex::menus

namespace karvex::campaign {

class Missions;
class Region;
class RegionData;

/// The campaign's map: a strip of city pages to swipe through. The page in the middle is the selected city. Pages are
/// made when their city or a neighbour is first selected, and then kept.
class Map : public ui::WindowView {
public:
    static constexpr float minContainerWidth = 1138;
    /// Pages are never made wider than they need: only the minimum applies.
    static constexpr float maxContainerWidth = 2100;

    /// The PvP pin of the selected city's page was tapped.
    Signal<> SelectedRegionPvpPinClick;
    Signal<Region&> RegionMapSelected;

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
    void OnDestroy() override;

    Region& CreateOrGetRegion(RegionData& data);
    /// The first city's page hands the tutorials its hints and pins, and its starter-pack pin opens the pack store.
    void HandTutorialAnchors(Region& region);
    void OpenPackStoreFromStarterPackPin();
    void CreateSurroundingMaps();
    void RegionsOnSelectedRegionChanged(RegionData& previous, RegionData& selected);
    void CenterOn(Region& region, bool instant = false);
    void UpdateUi();
    void OnRegionCenter(RectTransform& page);
    void OnSelectedRegionPvpPinClick() { SelectedRegionPvpPinClick(); }
    float GetContainerWidth() const;
    const RectTransform& SafeAreaWidget() const;
    /// Pages lie side by side in the cities' order, one container width apart.
    void AnchorRegion(Region& region, float width);
    Routine OnEnableCenter();
    Routine WaitForContainerSizeToUpdateRegionsAnchors();

    // In the order of the map's record. They are private, and so carry the leading underscore of every private field;
    // the content keeps the record's names. The first three, and the mission info area and the dialog, belong to the
    // menus around the map: a template's references reach only objects inside it, so the map finds them when it is
    // made.
    Ref<Missions> _missions;
    Ref<menus::TutorialPopups> _tutorialPopups;
    Ref<menus::MenusUiControl> _control;
    Ref<Camera> _referenceCamera;
    /// When the layout names none: the rectangle that the window base fits to the safe area, which it makes at run
    /// time and no template can name, or the map's own while the configuration fits none.
    Ref<RectTransform> _safeAreaWidgetAnchor;
    Ref<Transform> _container;
    Ref<ScrollView> _regionCenterChild;
    Ref<level::HintDisplay> _dummyHintDisplay;
    Ref<SceneObject> _missionInfoPanel;
    Ref<menus::DialogPopup> _dialogPopup;
    Ref<menus::MapPinOnboardingHighlighter> _pinOnboardingHighlighter;
    /// By the cities' numbers.
    std::vector<Ref<Region>> _instantiatedRegions;
    core::TagLogger _logger;
};

}  // namespace karvex::campaign
