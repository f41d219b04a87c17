/*
 * Builds the campaign map from city pages that are made on demand and laid side by side in one
 * container. The profile's selected city drives the view: a change of selection makes that city's
 * page and its neighbours, then centres it. A swipe works the other way: the page that comes to
 * rest in the middle sets the selection, which leads back into the same path. Creation first finds
 * the surrounding menu parts, because making a page already uses them. Enabling the map then
 * corrects the page widths, centres the selected page and starts listening to swipes, in that
 * order.
 */
#include "game/campaign/map/map.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/application.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/safearea/safe_area_applier.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/campaign/map/map_mission_pin.h"
#include "game/campaign/map/map_mission_pin_pvp_locked.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/map/region.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/map_time_limited_event_pin.h"
#include "game/challenges/tournament/tournament_window.h"
#include "game/graphics/effects/screen_fitting.h"
#include "game/level/hud/hint_display.h"
#include "game/menus/menus_screen.h"
#include "game/menus/onboarding/map_pin_onboarding.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/map_tutorial_access.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/profile/profile.h"
#include "game/store/packstore/screens/pack_store_screens.h"

namespace karvex::campaign {

KARVEX_COMPONENT(Map);

// The container and the hint display are required because later code dereferences them unchecked.
// The optional references are tested before use or merely passed on.
void Map::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("referenceCamera", _referenceCamera);
    fields("safeAreaWidgetAnchor", _safeAreaWidgetAnchor);
    fields.Required("container", _container);
    fields("regionCenterChild", _regionCenterChild);
    fields.Required("dummyHintDisplay", _dummyHintDisplay);
    fields("pinOnboardingHighlighter", _pinOnboardingHighlighter);
}

// The right inset usually arrives as a negative offset, hence the absolute values. With insets of
// 44 and -44 around a safe area of 1200, the width is 66 + 66 + 1200 = 1332; a safe area of 800
// without insets gives 1138, the minimum.
float Map::ContainerWidth(float leftInset, float rightInset, float safeAreaWidth) {
    return std::max(1.5F * std::abs(rightInset) + 1.5F * std::abs(leftInset) + safeAreaWidth, minContainerWidth);
}

// Searched again on each call, so a fitted rectangle that appears after the map was made is used
// by the next measurement.
const RectTransform& Map::SafeAreaWidget() const {
    if (_safeAreaWidgetAnchor) return *_safeAreaWidgetAnchor;
    if (const Ref<Transform> fitted = GetTransform().Find(ui::SafeAreaApplier::RectName)) {
        if (const Ref<RectTransform> rect = fitted->GetComponent<RectTransform>()) return *rect;
    }
    return *GetComponent<RectTransform>();
}

float Map::GetContainerWidth() const {
    const RectTransform& safeArea = SafeAreaWidget();
    return ContainerWidth(safeArea.OffsetMin().x, safeArea.OffsetMax().x, safeArea.LocalRect().width);
}

void Map::AnchorRegion(Region& region, float width) {
    // The container is one page wide, so that each page's offsets of W × n put it n pages to the right.
    RectTransform& container = *_container->GetComponent<RectTransform>();
    container.SetAnchors({0, 0}, {0, 1});
    container.SetOffsetMin({0, 0});
    container.SetOffsetMax({width, 0});
    RectTransform& page = *region.GetComponent<RectTransform>();
    // With a width of 1332, the page of region number 2 starts at 2664. Giving both horizontal
    // offsets the same value moves the stretched page without changing its width.
    const float offset = width * static_cast<float>(region.RegionNumber());
    page.SetAnchors({0, 0}, {1, 1});
    page.SetOffsetMin({offset, 0});
    page.SetOffsetMax({offset, 0});
}

// Runs on each enable. Pages made in OnCreate may have been placed with a width measured before
// layout, so all of them are placed again here with one common width; mixed widths would leave
// gaps or overlaps between them.
Routine Map::WaitForContainerSizeToUpdateRegionsAnchors() {
    // The safe area has its final size once the frame is laid out.
    co_await EndOfFrame();
    const float width = GetContainerWidth();
    for (const Ref<Region>& region : _instantiatedRegions) {
        if (region) AnchorRegion(*region, width);
    }
}

Ref<Region> Map::GetRegion(const RegionData& data) const {
    // Pages are matched by the address of their data, so the caller must pass the profile's own
    // object and not a copy.
    const auto found = std::ranges::find_if(
        _instantiatedRegions, [&data](const Ref<Region>& region) { return region && region->Data() == &data; });
    return found != _instantiatedRegions.end() ? *found : nullptr;
}

// The order matters: the info panel comes from the missions window, and both it and the dialog
// must be set before CreateSurroundingMaps, which dereferences them for a page with a locked PvP
// pin.
void Map::OnCreate() {
    WindowView::OnCreate();
    _logger = core::TagLogger{"map-screen"};
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    _missions = presenter->WindowFactory().Get<Missions>();
    _missionInfoPanel = &_missions->MissionInfoPanel();
    _dialogPopup = presenter->PopupFactory().GetPreloaded<menus::DialogPopup>();
    // A map shown outside the menus' shell finds neither of these two: its pins then open nothing and no tutorial
    // gets its anchors.
    _tutorialPopups = menus::TutorialPopups::Instance();
    _control = FindObjectOfType<menus::MenusUiControl>();

    _missions->MissionsUpdated.Subscribe(this, &Map::UpdateUi);
    App::User().Regions().SelectedRegionChanged.Subscribe(this, &Map::RegionsOnSelectedRegionChanged);
    if (_tutorialPopups) {
        menus::TutorialPopups& tutorials = *_tutorialPopups;
        tutorials.SetDailyMissionsHint(_dummyHintDisplay);
        tutorials.SetRepetitionMissionsHint(_dummyHintDisplay);
        tutorials.SetNormalMissionsHint(_dummyHintDisplay);
        tutorials.SetSpecialMissionsHint(_dummyHintDisplay);
        const Ref<SceneObject> standBy = &_dummyHintDisplay->GetSceneObject();
        tutorials.SetNormalMissionsLocked(standBy);
        tutorials.SetStarterPackPin(standBy);
        tutorials.SetDailyMissionsPin(standBy);
        tutorials.SetSpecialMissionsPin(standBy);
        tutorials.SetRepetitionMissionsPin(standBy);
        tutorials.SetMultiKillMissionsPin(standBy);
    }
    CreateSurroundingMaps();
}

// Both routines wait, but the one for the widths resumes at the end of this frame and the centring
// in the next, so the pages are in their final places before one is centred.
void Map::OnEnable() {
    WindowView::OnEnable();
    StartRoutine(OnEnableCenter());
    StartRoutine(WaitForContainerSizeToUpdateRegionsAnchors());
}

void Map::OnDisable() {
    WindowView::OnDisable();
    // A page centred while the map is hidden must not change the selection.
    if (_regionCenterChild && App::IsValid() && !Application::IsQuitting())
        _regionCenterChild->Centered.Unsubscribe(this, &Map::OnRegionCenter);
}

void Map::OnDestroy() {
    // The missions panel is another window of the menus, which may be destroyed before the map as they close.
    if (_missions) _missions->MissionsUpdated.Unsubscribe(this, &Map::UpdateUi);
    // The profile is reached through the app, which may already be gone at shutdown.
    if (App::IsValid()) {
        App::User().Regions().SelectedRegionChanged.Unsubscribe(this, &Map::RegionsOnSelectedRegionChanged);
    }
    WindowView::OnDestroy();
}

Routine Map::OnEnableCenter() {
    if (!_regionCenterChild) co_return;
    co_await NextFrame();
    // Our pager keeps no spring strength of its own to raise and restore: each glide takes its strength as it starts,
    // and a centring asked to be instant lands at once, which is what the strength of 999 is for.
    CenterOn(CreateOrGetRegion(*App::User().Regions().Selected()), true);
    // Waiting once more before subscribing keeps any signal raised by this instant move from being
    // taken for a swipe.
    co_await NextFrame();
    // From now on swipes select cities.
    _regionCenterChild->Centered.Subscribe(this, &Map::OnRegionCenter);
}

// The reference is to the page object, not to its slot in the list, so it stays valid when later
// pages grow or sort the list. CreateSurroundingMaps relies on this while it makes the neighbours.
Region& Map::CreateOrGetRegion(RegionData& data) {
    if (const Ref<Region> existing = GetRegion(data)) return *existing;

    // A page is made under the container at once: outside the canvas it would lay itself out against nothing.
    const Ref<SceneObject> page = Instantiate(data.MapPinsTemplate(), *_container);
    const Ref<Region> region = page->GetComponent<Region>();
    _instantiatedRegions.push_back(region);

    if (const auto pvpLockedPin = page->GetComponentInChildren<MapMissionPinPvPLocked>(true)) {
        pvpLockedPin->Setup(*_missionInfoPanel, *_dialogPopup);
    }
    // GetRegion recognises a page by this data; until it is set, another request for the same city
    // would make a second page.
    region->SetData(data);
    page->GetTransform().SetLocalScale(Vector3::One);
    if (const auto scale = page->GetComponentInChildren<graphics::FixedHorizontalScale>(true)) {
        scale->SetReferenceCamera(_referenceCamera);
    }
    AnchorRegion(*region, GetContainerWidth());

    // Existing pages return early above, so these handlers are attached once per page. Attaching
    // them on every call would open the screen several times for one tap.
    if (const Ref<challenges::TournamentMapPin> tournamentPin = region->TournamentMapPin();
        tournamentPin && tournamentPin->PinButton()) {
        tournamentPin->PinButton()->Clicked.Subscribe(this, [this] {
            if (_control) _control->ShowScreenOverTop(menus::MenusScreen::Tournament, false);
        });
    }
    if (const Ref<challenges::MapTimeLimitedEventPin> eventPin = region->EventPin();
        eventPin && eventPin->PinButton()) {
        eventPin->PinButton()->Clicked.Subscribe(this, [this] {
            if (_control) _control->ShowScreenOverTop(menus::MenusScreen::EventsHub, false);
        });
    }
    region->UpdateUI();
    HandTutorialAnchors(*region);

    // Pages are made in the order selected, next, previous: starting at city 3 gives 3, 4, 2,
    // sorted here to 2, 3, 4.
    std::ranges::sort(_instantiatedRegions, [](const Ref<Region>& one, const Ref<Region>& other) {
        return one->RegionNumber() < other->RegionNumber();
    });
    // The sibling index is the place in the list, not the city's number: cities 2, 3 and 4 get 0,
    // 1 and 2, while their offsets still follow their numbers.
    for (size_t index = 0; index < _instantiatedRegions.size(); ++index) {
        _instantiatedRegions[index]->GetTransform().SetSiblingIndex(static_cast<int>(index));
    }
    return *region;
}

void Map::HandTutorialAnchors(Region& region) {
    // Only the first city's page carries the tutorial's anchors.
    const Ref<menus::City1MapTutorialAccess> access = region.GetComponent<menus::City1MapTutorialAccess>();
    if (!access) return;
    if (_tutorialPopups) {
        menus::TutorialPopups& tutorials = *_tutorialPopups;
        tutorials.SetDailyMissionsHint(access->DailyMissionsHint());
        tutorials.SetRepetitionMissionsHint(access->RepetitionMissionsHint());
        tutorials.SetNormalMissionsHint(access->NormalMissionsHint());
        tutorials.SetSpecialMissionsHint(access->SpecialMissionsHint());
        tutorials.SetNormalMissionsLocked(access->NormalMissionsLocked());
        // The gate before its pin, so that the pin follows the gate of its own page.
        tutorials.SetStarterPackTimeGate(access->StarterPackTimeGate());
        tutorials.SetStarterPackPin(access->StarterPackPin());
        const auto objectOf = [](const auto& part) {
            return part ? Ref<SceneObject>(&part->GetSceneObject()) : nullptr;
        };
        tutorials.SetDailyMissionsPin(objectOf(region.DailyMissionToggle()));
        tutorials.SetSpecialMissionsPin(objectOf(region.MissionPinSpecial()));
        // The order of the toggles carries meaning: the first is the repetition anchor and the
        // second the multi-kill anchor. With a single toggle, the multi-kill anchor is null.
        const std::vector<Ref<Toggle>>& repetitions = region.RepetitionMissionToggles();
        tutorials.SetRepetitionMissionsPin(objectOf(!repetitions.empty() ? repetitions[0] : nullptr));
        tutorials.SetMultiKillMissionsPin(objectOf(repetitions.size() > 1 ? repetitions[1] : nullptr));
    }
    // Kept outside the check for the tutorials, so the pin is wired even when there are none.
    if (const Ref<SceneObject>& pin = access->StarterPackPin()) {
        if (const Ref<Button> button = pin->GetComponent<Button>())
            button->Clicked.Subscribe(this, &Map::OpenPackStoreFromStarterPackPin);
    }
}

void Map::OpenPackStoreFromStarterPackPin() {
    analytics::PackStoreOpened(analytics::StoreOpenOption::MapStarterPackPin);
    if (!_control) return;
    const menus::MenusUiControl::Screen screen = _control->ShowScreen(menus::MenusScreen::PacksStore);
    // The category can be chosen only on the screen just shown; if that screen is of another type,
    // it is left as it opened.
    if (auto* packStore = dynamic_cast<store::IPackStoreScreenViewController*>(screen.get()))
        packStore->SelectSubCategory(store::Category::Packages);
}

void Map::CreateSurroundingMaps() {
    const profile::RegionList& regions = App::User().Regions();
    RegionData& selected = *regions.Selected();
    Region& page = CreateOrGetRegion(selected);
    // The neighbours are made ahead so that a swipe either way finds a page. The bounds checks
    // cover the ends: of five cities, number 0 gets only 1 beside it, and number 4 only 3.
    if (selected.Number() + 1 < regions.Count()) CreateOrGetRegion(regions[selected.Number() + 1]);
    if (selected.Number() > 0) CreateOrGetRegion(regions[selected.Number() - 1]);
    CenterOn(page);
    // Removing the handler first keeps a single subscription however often this runs for the same
    // page, so one tap is passed on once.
    page.PvpPinClick.Unsubscribe(this, &Map::OnSelectedRegionPvpPinClick);
    page.PvpPinClick.Subscribe(this, &Map::OnSelectedRegionPvpPinClick);
    // Announced last, when the page and its neighbours exist. The first announcement happens
    // during OnCreate, so only listeners subscribed before then hear it.
    RegionMapSelected(page);
}

// The previous page stays alive after losing the selection, so its PvP handler has to be removed,
// or its pin would still signal as the selected city's.
void Map::RegionsOnSelectedRegionChanged(RegionData& previous, RegionData& /*selected*/) {
    if (const Ref<Region> page = GetRegion(previous))
        page->PvpPinClick.Unsubscribe(this, &Map::OnSelectedRegionPvpPinClick);
    CreateSurroundingMaps();
}

void Map::CenterOn(Region& region, bool instant) {
    // A hidden pager has no layout to centre against; the centring when the map shows puts it right.
    if (!_regionCenterChild || !GetSceneObject().ActiveInHierarchy()) return;
    _regionCenterChild->CenterOn(*region.GetComponent<RectTransform>(), instant);
}

// A missions update brings the selected page back to the middle, making it if needed; existing
// pages do not have their contents refreshed here.
void Map::UpdateUi() {
    CenterOn(CreateOrGetRegion(*App::User().Regions().Selected()));
}

void Map::OnRegionCenter(RectTransform& page) {
    profile::RegionList& regions = App::User().Regions();
    const Ref<Region> region = page.GetComponent<Region>();
    // The comparison ends the circle: centring the page of the city already selected, as the map
    // itself does after a change, must not set the selection again.
    if (region && region->Data() != regions.Selected()) regions.SetSelected(region->Data());
}

}  // namespace karvex::campaign
