#include "game/store/packstore/views/pack_store_views.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/tween/tween.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/menus/menu_music.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/store/packstore/views/view_selectors.h"

namespace karvex::store {
namespace {

/// None for a type that the selector has no template for. Every type is meant to have one: a type without is a fault of
/// the layout assets, which leaves its panel out of the store and is written to the log for whoever ships them.
Ref<PanelView> InstantiatePanel(const PanelViewSelector& selector, PanelType type, Transform& parent,
                                const Ref<RectTransform>& anchoring) {
    const Ref<PanelView> panelTemplate = selector.Select(type);
    if (!panelTemplate) {
        Log::Error("[PackStore] no panel template for {}", EnumName(type));
        return {};
    }
    const Ref<PanelView> panel = Instantiate(panelTemplate, parent);
    panel->Init(anchoring);
    return panel;
}

template <class Entries>
auto FindEntry(Entries& entries, Category category) {
    return std::ranges::find_if(entries, [category](const auto& entry) { return entry.first == category; });
}

}  // namespace

KARVEX_COMPONENT(PackStoreWithTabsView);
KARVEX_COMPONENT(PackStoreView);

void PackStoreWithTabsView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("defaultPanelArea", _defaultPanelArea);
    fields.Required("tabsArea", _tabsArea);
    fields.Required("scroll", _scroll);
    fields.Required("tabsScroll", _tabsScroll);
    fields.Required("upperMoreIndicator", _upperMoreIndicator);
    fields.Required("lowerMoreIndicator", _lowerMoreIndicator);
    fields("panelAnchoring", _panelAnchoring);
    fields.Required("panelViews", _panelViews);
    fields.Required("tabsViewSelector", _tabsViewSelector);
    fields("tabsIndicatorMaxDistance", _tabsIndicatorMaxDistance);
}

void PackStoreWithTabsView::OnCreate() {
    WindowView::OnCreate();
    // Nothing scrolls until a section is shown. The sections' template is only copied, never drawn itself.
    _scroll->SetDirection(ScrollDirection::Horizontal);
    _scroll->SetDraggable(false);
    _defaultPanelArea->SetActive(false);
    _tabsScroll->Scrolled.Subscribe(this, &PackStoreWithTabsView::UpdateMoreTabsIndicator);
    _scroll->Scrolled.Subscribe(this, &PackStoreWithTabsView::UpdateSubCategoryHighlight);
}

Transform& PackStoreWithTabsView::GetLabelParent(Category category) {
    auto found = FindEntry(_canvases, category);
    if (found == _canvases.end()) {
        Transform& parent = *_defaultPanelArea->GetTransform().Parent();
        const Ref<SceneObject> canvas = Instantiate(_defaultPanelArea, parent);
        canvas->SetName("Panels Area " + std::string(EnumName(category)));
        // Hidden until its category is shown: the activation that ends each build shows the one section selected.
        canvas->SetActive(false);
        _canvases.emplace_back(category, canvas);
        found = std::prev(_canvases.end());
    }
    return found->second->GetTransform().GetChild(0);
}

void PackStoreWithTabsView::SetupTabButton(const Panel& panel, Category category) {
    if (FindEntry(_tabs, category) != _tabs.end()) return;
    const Ref<PackStoreTabView> tabTemplate = _tabsViewSelector->Select(panel.Info().Category);
    // As for the panels: a category without a tab template is a fault of the layout assets, logged, and left tabless.
    if (!tabTemplate) {
        Log::Error("[PackStore] no tab template for {}", EnumName(panel.Info().Category));
        return;
    }
    const Ref<PackStoreTabView> tab = Instantiate(tabTemplate, _tabsArea->GetTransform());
    tab->GetSceneObject().SetName("Tab " + std::string(EnumName(category)));
    tab->SetOnSaleTag(category);
    const Ref<PackStoreWithTabsView> self = this;
    tab->SetOnClick([self, category] {
        if (!self) return;
        if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
        self->GoToSubCategory(category, true, true);
    });
    _tabs.emplace_back(category, tab);
}

Ref<PanelView> PackStoreWithTabsView::SetupPanelView(PanelType type, Category category) {
    if (PanelInfo::IsSubsection(category)) category = PanelInfo::GetSubsectionCategory(0);
    const Ref<PanelView> panel = InternalSetupPanelView(type, GetLabelParent(category), _panelAnchoring);
    if (panel) _panels.push_back(panel);
    return panel;
}

Ref<PanelView> PackStoreWithTabsView::InternalSetupPanelView(PanelType type, Transform& parent,
                                                             const Ref<RectTransform>& anchoring) {
    return InstantiatePanel(*_panelViews, type, parent, anchoring);
}

void PackStoreWithTabsView::Activate(bool updateTabScroll) {
    _isActivated = true;
    SelectSubCategory(_categoryToGo.value_or(Category::FixedOffers));
    if (updateTabScroll) _tabsScroll->SetNormalizedPosition({0, 1});
}

void PackStoreWithTabsView::SetActive() {
    GetSceneObject().SetActive(true);
}

void PackStoreWithTabsView::SelectSubCategory(Category category) {
    // Before the first build the currencies' sub-sections are not known yet: `Currencies` is then kept as it is, and
    // stands for the first of them once the build has made them. Ignoring it instead would lose the currencies that
    // a top bar button opens the store on.
    if (category == Category::Currencies && !PanelInfo::Subsections().empty())
        category = PanelInfo::GetSubsectionCategory(0);
    _categoryToGo = category;
    if (!_isActivated) return;
    GoToSubCategory(category, true, true);
    _categoryToGo.reset();
}

void PackStoreWithTabsView::SaveStoreViewState() {
    _categoryToGo = _currentCategory;
}

void PackStoreWithTabsView::LoadStoreViewState() {
    if (_categoryToGo) GoToSubCategory(*_categoryToGo, true, true);
}

void PackStoreWithTabsView::Deactivate() {
    for (const Ref<PanelView>& panel : _panels) {
        if (panel) DestroyImmediate(Ref<Object>(&panel->GetSceneObject()));
    }
    _panels.clear();
    for (const auto& [category, tab] : _tabs) {
        if (tab) DestroyImmediate(Ref<Object>(&tab->GetSceneObject()));
    }
    _tabs.clear();
    for (const auto& [category, canvas] : _canvases) {
        if (canvas) DestroyImmediate(Ref<Object>(canvas.Get()));
    }
    _canvases.clear();
    _isActivated = false;
}

void PackStoreWithTabsView::GoToSubCategory(Category category, bool alignTabScroll, bool shouldMoveScroll) {
    if (category == Category::Currencies && !PanelInfo::Subsections().empty())
        category = PanelInfo::GetSubsectionCategory(0);
    const bool subsection = PanelInfo::IsSubsection(category);
    const auto section = FindEntry(_canvases, subsection ? PanelInfo::GetSubsectionCategory(0) : category);
    if (section == _canvases.end()) return;
    for (const auto& [known, canvas] : _canvases) {
        if (canvas) canvas->SetActive(false);
    }
    for (const auto& [known, tab] : _tabs) {
        if (!tab) continue;
        if (known == Category::Currencies && subsection) {
            tab->ToggleSelected(true, false);
        } else {
            tab->ToggleSelected(known == category, true);
        }
    }
    if (alignTabScroll) AlignTabsScrollWithCategory(category);
    _currentCategory = category;
    for (const Ref<PanelView>& panel : _panels) {
        if (panel) panel->CategorySelected(category);
    }
    const Ref<SceneObject> canvas = section->second;
    canvas->SetActive(true);
    _scroll->SetDraggable(true);
    _scroll->SetContent(*canvas->GetTransform().GetChild(0).GetComponent<RectTransform>());
    if (!subsection || !shouldMoveScroll) return;
    const int last = PanelInfo::GetMaxSubsectionIndex();
    const float target =
        last == 0 ? 0
                  : std::clamp(static_cast<float>(PanelInfo::GetSubsectionIndex(category)) / static_cast<float>(last),
                               0.0F, 1.0F);
    // The glide runs over later frames, and the store may be torn down with its scroll before it ends.
    const Ref<ScrollView> scroll = _scroll;
    tween::To(
        this, [scroll] { return scroll ? scroll->NormalizedPosition().x : 0.0F; },
        [scroll](float x) {
            if (scroll) scroll->SetNormalizedPosition({x, 0});
        },
        target, GlideSeconds);
}

Ref<PackStoreTabView> PackStoreWithTabsView::TabOf(Category category) const {
    const auto found = FindEntry(_tabs, category);
    return found == _tabs.end() ? Ref<PackStoreTabView>() : found->second;
}

bool PackStoreWithTabsView::TabsScrollHasRange() const {
    // A content stretched over its view measures, in its size change against the view, how much taller it is: a change
    // of 0 or less means a list that fits. This engine's scroll view gives the content's bounds and its own rectangle
    // instead, so the same is asked of those, half a unit allowing for rounding.
    return _tabsScroll->ContentBounds().height > _tabsScroll->GetRect().LocalRect().height + 0.5F;
}

void PackStoreWithTabsView::AlignTabsScrollWithCategory(Category category) {
    if (category == Category::Currencies && !PanelInfo::Subsections().empty())
        category = PanelInfo::GetSubsectionCategory(0);
    // A tab list that fits its view cannot move either way: it only sets the hints, at the top.
    float target = 1;
    if (TabsScrollHasRange()) {
        const Ref<PackStoreTabView> tab = TabOf(category);
        // A category without a tab leaves the tab list where it is.
        if (!tab) return;
        WidgetSystem::UpdateNow();
        // The icon's distance below the top of the list's view, its height, and the view's: the icon's place is taken
        // from the top edge, where a list that scrolls down from its top has its origin, whatever pivot this engine's
        // rectangle has.
        const Rect view = _tabsScroll->GetRect().LocalRect();
        const Rect icon = tab->IconRectIn(_tabsScroll->GetTransform());
        const float y = icon.Center().y - view.Top();
        const float h = icon.height;
        const float d = view.height - h;
        target = d == 0 ? 0 : std::clamp((std::abs(y) - h * 0.5F - d) / (0 - d), 0.0F, 1.0F);
        if (target >= 0.1F && target <= 0.9F) {
            UpdateMoreTabsIndicator({0, target});
            return;
        }
        // As the panels' glide: the tab list may go before the glide ends.
        const Ref<ScrollView> list = _tabsScroll;
        tween::To(
            this, [list] { return list ? list->NormalizedPosition().y : 1.0F; },
            [list](float position) {
                if (list) list->SetNormalizedPosition({0, position});
            },
            target, GlideSeconds);
    }
    UpdateMoreTabsIndicator({0, target});
}

void PackStoreWithTabsView::UpdateMoreTabsIndicator(Vector2 value) {
    const auto show = [](const Ref<Image>& indicator, float alpha) {
        indicator->SetColor({1, 1, 1, std::clamp(alpha, 0.0F, 1.0F)});
    };
    // A list that fits its view hides both hints: there is nothing more either way.
    if (!TabsScrollHasRange()) {
        show(_upperMoreIndicator, 0);
        show(_lowerMoreIndicator, 0);
        return;
    }
    const float y = value.y;
    const float d = _tabsIndicatorMaxDistance;
    float upper = 1;
    float lower = 1;
    if (y > 1 - d) {
        upper = d > 0 ? (y - 1) / ((1 - d) - 1) : 0;
    } else if (y < d) {
        lower = d > 0 ? y / d : 0;
    }
    show(_upperMoreIndicator, upper);
    show(_lowerMoreIndicator, lower);
}

void PackStoreWithTabsView::UpdateSubCategoryHighlight(Vector2 value) {
    if (!PanelInfo::IsSubsection(_currentCategory) || _scroll->Velocity().x == 0) return;
    // Halves go to the even index.
    const auto index = static_cast<int>(
        std::nearbyint(std::clamp(value.x, 0.0F, 1.0F) * static_cast<float>(PanelInfo::GetMaxSubsectionIndex())));
    const Category shown = PanelInfo::GetSubsectionCategory(index);
    if (shown != _currentCategory) GoToSubCategory(shown, true, false);
}

void PackStoreWithTabsView::OnUpdate() {
    if (EachFrame) EachFrame();
}

void PackStoreWithTabsView::OnDisable() {
    WindowView::OnDisable();
    Deactivate();
    analytics::Analytics::PackStoreAnalytics().LeftPackStore();
}

void PackStoreView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("panelsArea", _panelsArea);
    fields.Required("specialOffersArea", _specialOffersArea);
    fields.Required("scroll", _scroll);
    fields("panelAnchoring", _panelAnchoring);
    fields("specialOfferAnchoring", _specialOfferAnchoring);
    fields.Required("moreOffers", _moreOffers);
    fields.Required("panelViews", _panelViews);
    fields("tabsViewSelector", _tabsViewSelector);
    fields("speed", _speed);
    fields.Method("OnMoreOffersButtonClicked", &PackStoreView::OnMoreOffersButtonClicked);
}

void PackStoreView::Init() {
    _panels.clear();
    _scroll->SetDirection(ScrollDirection::Horizontal);
    _scroll->SetDraggable(false);
    _scroll->SetNormalizedPosition({0, _scroll->NormalizedPosition().y});
}

Ref<PanelView> PackStoreView::InternalSetupPanelView(PanelType type, Transform& parent,
                                                     const Ref<RectTransform>& anchoring) {
    return InstantiatePanel(*_panelViews, type, parent, anchoring);
}

Ref<PanelView> PackStoreView::SetupPanelView(PanelType type) {
    const Ref<PanelView> panel = InternalSetupPanelView(type, _panelsArea->GetTransform(), _panelAnchoring);
    if (panel) _panels.push_back(panel);
    return panel;
}

Ref<PanelView> PackStoreView::SetupSpecialOfferPanelView(PanelType type) {
    _specialOfferPanel = InternalSetupPanelView(type, _specialOffersArea->GetTransform(), _specialOfferAnchoring);
    return _specialOfferPanel;
}

void PackStoreView::Activate() {
    SetMoreOffers();
    _isActivated = true;
    if (!_categoryToGo) return;
    GoToSubCategory(*_categoryToGo);
    _categoryToGo.reset();
}

void PackStoreView::SetActive() {
    GetSceneObject().SetActive(true);
}

void PackStoreView::SetMoreOffers() {
    float sum = 0;
    for (const Ref<PanelView>& panel : _panels) {
        if (!panel) continue;
        sum += panel->LengthPercentage();
        panel->GetSceneObject().SetActive(sum <= 1);
    }
    _moreOffers->SetActive(sum > 1);
    // The control lives in the panels' own row, and the panels are built after it: it goes back behind them, so that
    // it stands where the shown panels end.
    _moreOffers->GetTransform().SetAsLastSibling();
}

void PackStoreView::ClickMoreOffers() {
    for (const Ref<PanelView>& panel : _panels) {
        if (panel) panel->GetSceneObject().SetActive(true);
    }
    _moreOffers->SetActive(false);
    _scroll->SetDraggable(true);
    analytics::Analytics::PackStoreAnalytics().TabChanged("");
}

void PackStoreView::SelectSubCategory(Category category) {
    _categoryToGo = category;
    if (!_isActivated) return;
    GoToSubCategory(category);
    _categoryToGo.reset();
}

void PackStoreView::GoToSubCategory(Category category) {
    ClickMoreOffers();
    // This store has no tabs whose selection reports its cards seen: the category it goes to counts as selected, or
    // none of its cards would ever be reported seen.
    for (const Ref<PanelView>& panel : _panels) {
        if (panel) panel->CategorySelected(category);
    }
    const auto panel = std::ranges::find_if(
        _panels, [category](const Ref<PanelView>& view) { return view && view->Info().Category == category; });
    if (panel == _panels.end()) return;
    WidgetSystem::UpdateNow();
    // The position that puts the panel in the middle of the scroll's view.
    const Rect view = _scroll->GetRect().LocalRect();
    const Rect target = (*panel)->GetComponent<RectTransform>()->RectIn(_scroll->GetTransform());
    _scrollPositionToGo = {_scroll->Position().x + view.Center().x - target.Center().x, _scroll->Position().y};
    _elapsedTimeMoving = 0;
    _shouldMoveToCategory = true;
}

bool PackStoreView::HitStartWhileGoingToLastPanel() const {
    // The content moves right, toward the start, while the scroll is at its start already.
    return _scroll->Position().x < _scrollPositionToGo.x && _scroll->NormalizedPosition().x <= 0;
}

bool PackStoreView::HitEndWhileGoingToLastPanel() const {
    return _scroll->Position().x > _scrollPositionToGo.x && _scroll->NormalizedPosition().x >= 1;
}

void PackStoreView::MoveStep(float seconds) {
    const Vector2 at = _scroll->Position();
    if ((at - _scrollPositionToGo).LengthSquared() < 9.9999994e-11F || HitStartWhileGoingToLastPanel() ||
        HitEndWhileGoingToLastPanel()) {
        _shouldMoveToCategory = false;
        return;
    }
    _elapsedTimeMoving += seconds;
    // The step grows with the time since the move began: it speeds up.
    const float step = seconds * _elapsedTimeMoving * _speed * _panelsArea->LocalRect().width;
    const Vector2 toGo = _scrollPositionToGo - at;
    const float distance = toGo.Length();
    _scroll->SetPosition(distance <= step ? _scrollPositionToGo : at + toGo * (step / distance));
    // The scroll stops at its ends.
    if (_scroll->Position() == at) _shouldMoveToCategory = false;
}

void PackStoreView::SaveStoreViewState() {
    // The panels area's place is kept as the scroll's position, which in this engine is the shift of the panels area
    // (the scroll's content) from its laid-out place: the same place, read and written through the scroll view, which
    // also stops any glide under way and keeps the shift within the scroll's ends.
    _isMoreOffersClicked = _moreOffers && !_moreOffers->ActiveInHierarchy();
    _cachedScrollPosition = _scroll->Position();
}

void PackStoreView::LoadStoreViewState() {
    if (_isMoreOffersClicked) ClickMoreOffers();
    _scroll->SetPosition(_cachedScrollPosition);
}

void PackStoreView::Deactivate() {
    // At once, as in the tabbed store, so that a store rebuilt within the same frame never holds its old panels and
    // cards beside the new ones, where they would count among the panels area's cards.
    for (const Ref<PanelView>& panel : _panels) {
        if (panel) DestroyImmediate(Ref<Object>(&panel->GetSceneObject()));
    }
    if (_specialOfferPanel) DestroyImmediate(Ref<Object>(&_specialOfferPanel->GetSceneObject()));
    _specialOfferPanel = {};
    _isActivated = false;
}

void PackStoreView::OnUpdate() {
    if (EachFrame) EachFrame();
    if (_shouldMoveToCategory) MoveStep(Time::DeltaTime());
}

void PackStoreView::OnDisable() {
    WindowView::OnDisable();
    Deactivate();
    _isMoreOffersClicked = false;
    analytics::Analytics::PackStoreAnalytics().LeftPackStore();
}

}  // namespace karvex::store
