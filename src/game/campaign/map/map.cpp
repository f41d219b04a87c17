#include "game/campaign/map/map.h"

#include <algorithm>

#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/campaign/map/map_mission_pin_pvp_locked.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/map/region.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/map_time_limited_event_pin.h"
#include "game/graphics/effects/screen_fitting.h"
#include "game/menus/menus_screen.h"
#include "game/menus/onboarding/map_pin_onboarding.h"
#include "game/profile/profile.h"

namespace karvex::campaign {

KARVEX_COMPONENT(Map);

void Map::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_pager", _pager);
    fields("safeAreaWidgetAnchor", _safeAreaWidgetAnchor);
    fields("referenceCamera", _referenceCamera);
    fields("pinOnboardingHighlighter", _pinOnboardingHighlighter);
}

float Map::ContainerWidth(float leftInset, float rightInset, float safeAreaWidth) {
    return std::max(1.5F * std::abs(rightInset) + 1.5F * std::abs(leftInset) + safeAreaWidth, MinContainerWidth);
}

float Map::GetContainerWidth() const {
    const RectTransform& safeArea = _safeAreaWidgetAnchor ? *_safeAreaWidgetAnchor : *GetComponent<RectTransform>();
    return ContainerWidth(safeArea.OffsetMin().x, safeArea.OffsetMax().x, safeArea.LocalRect().width);
}

void Map::AnchorPages() {
    const float width = GetContainerWidth();
    RectTransform& container = *_pager->Content().GetComponent<RectTransform>();
    container.SetAnchors({0, 0}, {0, 1});
    container.SetOffsetMin({0, 0});
    container.SetOffsetMax({width, 0});
    for (const auto& [number, region] : _instantiatedRegions) {
        if (!region) continue;
        RectTransform& page = *region->GetComponent<RectTransform>();
        page.SetAnchors({0, 0}, {1, 1});
        page.SetOffsetMin({width * static_cast<float>(number), 0});
        page.SetOffsetMax({width * static_cast<float>(number), 0});
        page.GetTransform().SetSiblingIndex(
            static_cast<int>(std::distance(_instantiatedRegions.begin(), _instantiatedRegions.find(number))));
    }
}

Routine Map::WaitForContainerSizeToUpdateRegionsAnchors() {
    // The safe area has its final size once the frame is laid out.
    co_await EndOfFrame();
    AnchorPages();
}

Ref<Region> Map::GetRegion(const RegionData& data) const {
    const auto found = _instantiatedRegions.find(data.Number());
    return found != _instantiatedRegions.end() ? found->second : nullptr;
}

void Map::OnCreate() {
    WindowView::OnCreate();
    _missions = GetComponentInParent<ui::WindowFactory>(true)->Get<Missions>();
    _missions->MissionsUpdated.Subscribe(this, &Map::UpdateUi);
    App::User().Regions().SelectedRegionChanged.Subscribe(this, &Map::CreateSurroundingMaps);
}

void Map::OnEnable() {
    WindowView::OnEnable();
    // Pages are laid out against the shown map's size, so they are built once it shows. The pager centres at once
    // when asked to, which the first showing needs, before swipes select cities.
    CreateSurroundingMaps();
    CenterOnSelection(true);
    _pager->Centered.Subscribe(this, &Map::OnRegionCenter);
    StartRoutine(WaitForContainerSizeToUpdateRegionsAnchors());
}

void Map::OnDisable() {
    WindowView::OnDisable();
    if (_pager) _pager->Centered.Unsubscribe(this, &Map::OnRegionCenter);
}

// The first city's page applies what the tutorials have introduced itself, through its tutorial access, so the map
// hands the tutorials no anchors and needs no stand-by hint; the tournament and starter-pack pins open their screens
// themselves.
Region& Map::CreateOrGetRegion(RegionData& data) {
    if (const Ref<Region> existing = GetRegion(data)) return *existing;

    const Ref<SceneObject> page = Instantiate(data.MapPinsTemplate(), _pager->Content().GetTransform());
    const Ref<Region> region = page->GetComponent<Region>();
    _instantiatedRegions[data.Number()] = region;
    if (const auto scale = page->GetComponentInChildren<graphics::FixedHorizontalScale>(true);
        scale && _referenceCamera) {
        scale->SetReferenceCamera(_referenceCamera);
    }
    AnchorPages();

    if (const auto pvpLockedPin = page->GetComponentInChildren<MapMissionPinPvPLocked>(true)) {
        pvpLockedPin->Setup(_missions->MissionInfoPanel(),
                            GetComponentInParent<ui::ScreenViewPresenter>(true)->PopupFactory());
    }
    if (const Ref<challenges::MapTimeLimitedEventPin> eventPin = region->EventPin();
        eventPin && eventPin->PinButton()) {
        eventPin->PinButton()->Clicked.Subscribe(this, [this] {
            if (const auto presenter = GetComponentInParent<ui::ScreenViewPresenter>(true))
                presenter->PresentScreenViewController(menus::MenusScreen::EventsHub);
        });
    }
    region->SetData(data);
    return *region;
}

void Map::CreateSurroundingMaps() {
    if (!GetSceneObject().ActiveInHierarchy()) return;
    const profile::RegionList& regions = App::User().Regions();
    const int selected = regions.Selected()->Number();
    for (int number = std::max(selected - 1, 0); number <= std::min(selected + 1, regions.Count() - 1); ++number) {
        CreateOrGetRegion(regions[number]);
    }
    CenterOnSelection(false);
    Region& page = CreateOrGetRegion(regions[selected]);
    if (_pvpPinSource) _pvpPinSource->PvpPinClick.Unsubscribe(this, &Map::OnSelectedRegionPvpPinClick);
    _pvpPinSource = &page;
    page.PvpPinClick.Subscribe(this, &Map::OnSelectedRegionPvpPinClick);
    RegionMapSelected(page);
}

void Map::CenterOnSelection(bool instant) {
    if (!GetSceneObject().ActiveInHierarchy() || _pager->IsDragging()) return;
    _pager->CenterOn(*CreateOrGetRegion(*App::User().Regions().Selected()).GetComponent<RectTransform>(), instant);
}

void Map::OnRegionCenter(RectTransform& page) {
    profile::RegionList& regions = App::User().Regions();
    const Ref<Region> region = page.GetComponent<Region>();
    if (region && region->Data() != regions.Selected()) regions.SetSelected(region->Data());
}

}  // namespace karvex::campaign
