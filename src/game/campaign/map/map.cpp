#include "game/campaign/map/map.h"

#include <algorithm>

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
#include "game/profile/profile.h"

namespace karvex::campaign {

KARVEX_COMPONENT(Map);

void Map::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_pager", _pager);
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
    CreateSurroundingMaps();
    CenterOnSelection(true);
    _pager->Centered.Subscribe(this, &Map::OnRegionCenter);
}

void Map::OnDisable() {
    WindowView::OnDisable();
    if (_pager) _pager->Centered.Unsubscribe(this, &Map::OnRegionCenter);
}

Region& Map::CreateOrGetRegion(RegionData& data) {
    if (const Ref<Region> existing = GetRegion(data)) return *existing;

    const Ref<SceneObject> page = Instantiate(data.MapPinsTemplate(), _pager->Content().GetTransform());
    const auto number = static_cast<float>(data.Number());
    page->GetComponent<RectTransform>()->SetAnchors({number, 0}, {number + 1, 1});
    const Ref<Region> region = page->GetComponent<Region>();
    _instantiatedRegions[data.Number()] = region;

    if (const auto pvpLockedPin = page->GetComponentInChildren<MapMissionPinPvPLocked>(true)) {
        pvpLockedPin->Setup(_missions->MissionInfoPanel(),
                            GetComponentInParent<ui::ScreenViewPresenter>(true)->PopupFactory());
    }
    // TODO(challenges): the tournament pin opens the tournament, and the event pin the events hub.
    // TODO(offers): the first city's starter-pack pin opens the pack store.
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
    RegionMapSelected(CreateOrGetRegion(regions[selected]));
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
