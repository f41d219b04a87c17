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
#include "game/store/packstore/panel.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/store/packstore/views/view_selectors.h"

namespace karvex::store {
namespace {

constexpr float GlideSeconds = 0.6F;

/// None for a type that the selector has no template for.
Ref<PanelView> InstantiatePanel(const PanelViewSelector& selector, PanelType type, Transform& parent) {
    const std::string templateName = selector.Select(type);
    if (templateName.empty()) {
        Log::Error("[PackStore] no panel template for {}", EnumName(type));
        return {};
    }
    const Ref<SceneObject> view = Instantiate(Resources::Load<SceneObject>(templateName), parent);
    return view->GetComponent<PanelView>();
}

/// How far the scroll must move for the object's top to meet the content's.
float OffsetInContent(const ScrollView& scroll, const Transform& object) {
    const RectTransform& content = scroll.Content();
    const Rect area = content.RectIn(content.GetTransform());
    const Rect target = object.GetComponent<RectTransform>()->RectIn(content.GetTransform());
    return area.Top() - target.Top();
}

}  // namespace

KARVEX_COMPONENT(PackStoreWithTabsView);
KARVEX_COMPONENT(PackStoreView);

void PackStoreWithTabsView::OnCreate() {
    WindowView::OnCreate();
    _scroll->DragStarted.Subscribe(this, &PackStoreWithTabsView::OnDragStarted);
    if (_tabsScroll) _tabsScroll->Scrolled.Subscribe(this, &PackStoreWithTabsView::UpdateMoreTabsIndicator);
}

void PackStoreWithTabsView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("scroll", _scroll);
    fields.Required("tabsArea", _tabsArea);
    fields.Required("panelViewSelector", _panelViewSelector);
    fields.Required("tabsViewSelector", _tabsViewSelector);
    fields("tabsScroll", _tabsScroll);
    fields("upperMoreIndicator", _upperMoreIndicator);
    fields("lowerMoreIndicator", _lowerMoreIndicator);
    fields("tabsIndicatorMaxDistance", _tabsIndicatorMaxDistance);
}

Category PackStoreWithTabsView::SectionOf(Category category) {
    if (category == Category::Currencies || PanelInfo::IsSubsection(category))
        return PanelInfo::Subsections().empty() ? category : PanelInfo::Subsections().front();
    return category;
}

Transform& PackStoreWithTabsView::SectionFor(Category category) {
    const Category section = SectionOf(category);
    for (const auto& [known, canvas] : _canvases) {
        if (known == section) return canvas->GetTransform();
    }
    const Ref<SceneObject> canvas =
        Instantiate(Resources::Load<SceneObject>("store/packstore/PanelsArea"), _scroll->Content().GetTransform());
    canvas->SetName("Panels Area " + std::string(EnumName(section)));
    _canvases.emplace_back(section, canvas);
    return canvas->GetTransform();
}

void PackStoreWithTabsView::SetupTabButton(Category category) {
    const Category section = SectionOf(category);
    for (const auto& [known, tab] : _tabs) {
        if (known == section) return;
    }
    const std::string templateName = _tabsViewSelector->Select(section);
    if (templateName.empty()) {
        Log::Error("[PackStore] no tab template for {}", EnumName(section));
        return;
    }
    const Ref<SceneObject> button = Instantiate(Resources::Load<SceneObject>(templateName), _tabsArea->GetTransform());
    button->SetName("Tab " + std::string(EnumName(section)));
    const Ref<PackStoreTabView> tab = button->GetComponent<PackStoreTabView>();
    const Ref<PackStoreWithTabsView> self = this;
    tab->Init(section, [self, section] {
        if (self) self->GoToSubCategory(section, true, true);
    });
    _tabs.emplace_back(section, tab);
}

Ref<PanelView> PackStoreWithTabsView::SetupPanelView(PanelType type, Category category) {
    const Ref<PanelView> panel = InstantiatePanel(*_panelViewSelector, type, SectionFor(category));
    if (panel) _panels.push_back(panel);
    return panel;
}

void PackStoreWithTabsView::Activate(bool updateTabScroll) {
    _isActivated = true;
    const Category target = _categoryToGo.value_or(Category::FixedOffers);
    _categoryToGo.reset();
    GoToSubCategory(target, true, false);
    if (updateTabScroll && _tabsScroll) {
        _tabsScroll->ResetPosition();
        UpdateMoreTabsIndicator(_tabsScroll->NormalizedPosition());
    }
}

void PackStoreWithTabsView::SelectSubCategory(Category category) {
    // Kept as asked, so that the diamonds are found below the coins of their shared section, and kept for the next
    // build of the panels until the store is left, so that a build that follows at once opens on it too.
    _categoryToGo = category;
    if (_isActivated) GoToSubCategory(category, true, true);
}

void PackStoreWithTabsView::SaveStoreViewState() {
    _categoryToGo = _currentCategory;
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

void PackStoreWithTabsView::LoadStoreViewState() {
    if (!_categoryToGo) return;
    const Category target = *_categoryToGo;
    _categoryToGo.reset();
    GoToSubCategory(target, true, false);
}

float PackStoreWithTabsView::OffsetOf(Category category) {
    const Category section = SectionOf(category);
    auto found = std::ranges::find_if(_canvases, [&](const auto& entry) { return entry.first == section; });
    // A category that this store does not have falls back to its first section.
    if (found == _canvases.end()) found = _canvases.begin();
    if (found == _canvases.end()) return 0;
    // Within a shared section, the category's own first panel: the diamonds below the coins.
    const Transform* target = &found->second->GetTransform();
    for (const Ref<PanelView>& panel : _panels) {
        if (panel && panel->Info().Category == category && category != section) {
            target = &panel->GetTransform();
            break;
        }
    }
    return OffsetInContent(*_scroll, *target);
}

void PackStoreWithTabsView::GoToSubCategory(Category category, bool alignTabScroll, bool shouldMoveScroll) {
    if (_canvases.empty()) return;
    WidgetSystem::UpdateNow();
    const float offset = OffsetOf(category);
    if (shouldMoveScroll) {
        _scroll->SpringTo({0, offset});
        _gliding = GlideSeconds;
    } else {
        _scroll->StopMovement();
        _scroll->SetPosition({0, offset});
    }
    _pinned = category;
    const Category section = SectionOf(category);
    const bool known = std::ranges::any_of(_canvases, [&](const auto& entry) { return entry.first == section; });
    HighlightTab(known ? section : _canvases.front().first, true);
    if (alignTabScroll) AlignTabsScrollWithCategory(known ? section : _canvases.front().first);
}

void PackStoreWithTabsView::HighlightTab(Category category, bool playBrightnessEffect) {
    _currentCategory = category;
    for (const Ref<PanelView>& panel : _panels) {
        if (panel) panel->CategorySelected(category);
    }
    for (const auto& [known, tab] : _tabs) {
        if (!tab) continue;
        const bool selected = known == category;
        // Only a tab that changes fades; the one that stays selected does not shine again.
        if (selected == tab->IsSelected()) continue;
        tab->ToggleSelected(selected, playBrightnessEffect);
    }
}

bool PackStoreWithTabsView::TabsScrollHasRange() const {
    if (!_tabsScroll) return false;
    return _tabsScroll->ContentBounds().height > _tabsScroll->GetRect().LocalRect().height + 0.5F;
}

void PackStoreWithTabsView::AlignTabsScrollWithCategory(Category category) {
    if (!_tabsScroll) return;
    const Category section = SectionOf(category);
    const auto found = std::ranges::find_if(_tabs, [&](const auto& entry) { return entry.first == section; });
    // A category without a tab leaves the tab list where it is.
    if (found == _tabs.end() || !found->second) return;
    if (!TabsScrollHasRange()) {
        UpdateMoreTabsIndicator({0, 1});
        return;
    }
    WidgetSystem::UpdateNow();
    const RectTransform& content = _tabsScroll->Content();
    const Rect view = _tabsScroll->GetRect().RectIn(content.GetTransform());
    const Rect tab = found->second->GetComponent<RectTransform>()->RectIn(content.GetTransform());
    const Rect whole = content.RectIn(content.GetTransform());
    // Already wholly in view: the list stays still.
    if (tab.Top() <= view.Top() + 0.5F && tab.Bottom() >= view.Bottom() - 0.5F) {
        UpdateMoreTabsIndicator(_tabsScroll->NormalizedPosition());
        return;
    }
    // The position that puts the tab in the middle of the view, as far as the ends allow.
    const float range = whole.height - view.height;
    const float fromTop = whole.Top() - (tab.Top() + tab.Bottom()) / 2 - view.height / 2;
    const float target = range > 0 ? 1 - std::clamp(fromTop / range, 0.0F, 1.0F) : 1;
    const Ref<ScrollView> list = _tabsScroll;
    const float start = _tabsScroll->NormalizedPosition().y;
    tween::Progress(this, PackStoreTabView::FadeSeconds, [list, start, target](float progress) {
        if (list) list->SetNormalizedPosition({0, start + (target - start) * progress});
    });
    UpdateMoreTabsIndicator({0, target});
}

void PackStoreWithTabsView::UpdateMoreTabsIndicator(Vector2 value) {
    const auto show = [](const Ref<Image>& indicator, float alpha) {
        if (indicator) indicator->SetColor({1, 1, 1, std::clamp(alpha, 0.0F, 1.0F)});
    };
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

void PackStoreWithTabsView::OnUpdate() {
    if (EachFrame) EachFrame();
    if (!_isActivated) return;
    if (_gliding > 0) {
        _gliding -= Time::UnscaledDeltaTime();
        return;
    }
    if (_pinned && !_scroll->IsDragging()) {
        // Panels above it may have grown since: it stays where it was put until the player scrolls.
        const float offset = OffsetOf(*_pinned);
        if (std::abs(offset - _scroll->Position().y) > 1) _scroll->SetPosition({0, offset});
        return;
    }
    FollowScroll();
}

void PackStoreWithTabsView::FollowScroll() {
    // The tab of the last section whose top has passed the top of the view.
    const float position = _scroll->Position().y;
    std::optional<Category> inView;
    for (const auto& [category, canvas] : _canvases) {
        if (!canvas) continue;
        if (OffsetInContent(*_scroll, canvas->GetTransform()) <= position + 1) inView = category;
    }
    if (inView && inView != _currentCategory) {
        HighlightTab(*inView, true);
        AlignTabsScrollWithCategory(*inView);
    }
}

void PackStoreWithTabsView::OnDisable() {
    Deactivate();
    _categoryToGo.reset();
    if (OnLeft) OnLeft();
    WindowView::OnDisable();
    analytics::Analytics::PackStoreAnalytics().LeftPackStore();
}

void PackStoreView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("panelsArea", _panelsArea);
    fields.Required("panelViewSelector", _panelViewSelector);
    fields.Required("specialOffersArea", _specialOffersArea);
    fields.Required("scroll", _scroll);
    fields("moreOffers", _moreOffers);
    fields("panelsBeforeMoreOffers", _panelsBeforeMoreOffers);
    fields.Method("ClickMoreOffers", &PackStoreView::ClickMoreOffers);
}

void PackStoreView::Init() {
    _panels.clear();
    _scroll->ResetPosition();
}

Ref<PanelView> PackStoreView::SetupPanelView(PanelType type) {
    const Ref<PanelView> panel = InstantiatePanel(*_panelViewSelector, type, _panelsArea->GetTransform());
    if (panel) _panels.push_back(panel);
    return panel;
}

Ref<PanelView> PackStoreView::SetupSpecialOfferPanelView(PanelType type) {
    _specialOfferPanel = InstantiatePanel(*_panelViewSelector, type, _specialOffersArea->GetTransform());
    return _specialOfferPanel;
}

void PackStoreView::Activate() {
    LayOutMoreOffers();
    _isActivated = true;
    if (_categoryToGo) {
        const Category target = *_categoryToGo;
        _categoryToGo.reset();
        GoToSubCategory(target);
    }
}

void PackStoreView::LayOutMoreOffers() {
    const bool hidden = !_isMoreOffersClicked && static_cast<int>(_panels.size()) > _panelsBeforeMoreOffers;
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        if (_panels[i])
            _panels[i]->GetSceneObject().SetActive(!hidden || static_cast<int>(i) < _panelsBeforeMoreOffers);
    }
    if (_moreOffers) {
        _moreOffers->SetActive(hidden);
        _moreOffers->GetTransform().SetAsLastSibling();
    }
}

void PackStoreView::ClickMoreOffers() {
    _isMoreOffersClicked = true;
    LayOutMoreOffers();
    analytics::Analytics::PackStoreAnalytics().TabChanged("");
}

void PackStoreView::SelectSubCategory(Category category) {
    _categoryToGo = category;
    if (!_isActivated) return;
    _categoryToGo.reset();
    GoToSubCategory(category);
}

void PackStoreView::GoToSubCategory(Category category) {
    for (const Ref<PanelView>& panel : _panels) {
        if (panel) panel->CategorySelected(category);
    }
    for (const Ref<PanelView>& panel : _panels) {
        if (!panel || panel->Info().Category != category) continue;
        if (!panel->GetSceneObject().ActiveSelf()) ClickMoreOffers();
        WidgetSystem::UpdateNow();
        const RectTransform& content = _scroll->Content();
        const Rect area = content.RectIn(content.GetTransform());
        const Rect target = panel->GetComponent<RectTransform>()->RectIn(content.GetTransform());
        _scroll->SpringTo({target.Left() - area.Left(), 0});
        return;
    }
}

void PackStoreView::SaveStoreViewState() {
    _isMoreOffersClicked = _moreOffers && !_moreOffers->ActiveInHierarchy() && _panels.size() > 0;
    _cachedScrollPosition = _scroll->Position().x;
}

void PackStoreView::Deactivate() {
    for (const Ref<PanelView>& panel : _panels) {
        if (panel) DestroyImmediate(Ref<Object>(&panel->GetSceneObject()));
    }
    _panels.clear();
    if (_specialOfferPanel) DestroyImmediate(Ref<Object>(&_specialOfferPanel->GetSceneObject()));
    _specialOfferPanel = {};
    _isActivated = false;
}

void PackStoreView::LoadStoreViewState() {
    if (_isMoreOffersClicked) ClickMoreOffers();
    WidgetSystem::UpdateNow();
    _scroll->SetPosition({_cachedScrollPosition, 0});
}

void PackStoreView::OnUpdate() {
    if (EachFrame) EachFrame();
}

void PackStoreView::OnDisable() {
    Deactivate();
    _isMoreOffersClicked = false;
    WindowView::OnDisable();
    analytics::Analytics::PackStoreAnalytics().LeftPackStore();
}

}  // namespace karvex::store
