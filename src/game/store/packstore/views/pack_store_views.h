#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "framework/ui/windows/window_view.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex {
class Image;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::store {

class Panel;
class PackStoreTabView;
class PanelView;
class PanelViewSelector;
class TabsViewSelector;

/// The tabbed pack store: a tab for each category down the left, and one section drawn at a time beside them, its
/// panels side by side in a horizontal scroll. The currencies share one section, in which each has its own tab.
class PackStoreWithTabsView : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "NewPackStoreWithTabsView";
    static constexpr float GlideSeconds = 0.3F;

    void Describe(Fields& fields) override;

    /// Adds a tab for the category unless it has one; the panel's category chooses its template.
    void SetupTabButton(const Panel& panel, Category category);
    /// Instantiates the panel type's view in the category's section.
    Ref<PanelView> SetupPanelView(PanelType type, Category category);
    Ref<PanelView> InternalSetupPanelView(PanelType type, Transform& parent, const Ref<RectTransform>& anchoring);
    /// Where a category's panel views go: the first child of its section, made from `defaultPanelArea` when new.
    Transform& GetLabelParent(Category category);
    void Activate(bool updateTabScroll);
    void SetActive();
    void SelectSubCategory(Category category);
    void SaveStoreViewState();
    void Deactivate();
    void LoadStoreViewState();
    void GoToSubCategory(Category category, bool alignTabScroll, bool shouldMoveScroll);
    /// Brings the category's tab into the list's view when it is near or past an end of it.
    void AlignTabsScrollWithCategory(Category category);
    /// Fades the hints of more tabs above and below as the tab list nears its ends; `value` is its normalized
    /// position, 1 at the top.
    void UpdateMoreTabsIndicator(Vector2 value);
    /// The section scroll moved: in the currencies' section, a swipe selects the tab of the currency it shows.
    void UpdateSubCategoryHighlight(Vector2 value);

    const std::vector<Ref<PanelView>>& Panels() const { return _panels; }
    Category CurrentCategory() const { return _currentCategory; }
    bool IsActivated() const { return _isActivated; }
    /// The tab of a category, or none.
    Ref<PackStoreTabView> TabOf(Category category) const;
    /// Run at each frame while the store shows.
    std::function<void()> EachFrame;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    /// Whether the tab list is longer than its view.
    bool TabsScrollHasRange() const;

    Ref<SceneObject> _defaultPanelArea;
    Ref<RectTransform> _tabsArea;
    Ref<ScrollView> _scroll;
    Ref<ScrollView> _tabsScroll;
    Ref<Image> _upperMoreIndicator;
    Ref<Image> _lowerMoreIndicator;
    Ref<RectTransform> _panelAnchoring;
    Ref<PanelViewSelector> _panelViews;
    Ref<TabsViewSelector> _tabsViewSelector;
    float _tabsIndicatorMaxDistance = 0.1F;
    /// Deactivating destroys the panels, tabs and sections at once and empties these lists. A panel or tab may still go
    /// before that, with the scene it stands in, so each walk over them checks.
    std::vector<Ref<PanelView>> _panels;
    std::vector<std::pair<Category, Ref<PackStoreTabView>>> _tabs;
    std::vector<std::pair<Category, Ref<SceneObject>>> _canvases;
    std::optional<Category> _categoryToGo;
    Category _currentCategory = Category::FixedOffers;
    bool _isActivated = false;
};

/// The single-scroll pack store: the fixed offer spot on the left, then the panels in one row; those beyond one width
/// of the panels area wait behind a "more offers" control.
class PackStoreView : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "NewPackStoreView";

    void Describe(Fields& fields) override;

    void Init();
    Ref<PanelView> SetupPanelView(PanelType type);
    Ref<PanelView> SetupSpecialOfferPanelView(PanelType type);
    Ref<PanelView> InternalSetupPanelView(PanelType type, Transform& parent, const Ref<RectTransform>& anchoring);
    void Activate();
    void SetActive();
    /// Shows the panels that together fill at most one width of the panels area, and the control when any is left.
    void SetMoreOffers();
    void OnMoreOffersButtonClicked() { ClickMoreOffers(); }
    void ClickMoreOffers();
    void SelectSubCategory(Category category);
    void SaveStoreViewState();
    void Deactivate();
    void LoadStoreViewState();
    /// Opens the more offers and moves, faster and faster, until the category's first panel is in the middle.
    void GoToSubCategory(Category category);
    /// Whether a move has reached the start, or the end, of the scroll while its target lies further on. Both read
    /// the panels area's place through the scroll view, whose position is that place in this engine, so they take no
    /// rectangle of the panels.
    bool HitStartWhileGoingToLastPanel() const;
    bool HitEndWhileGoingToLastPanel() const;

    const std::vector<Ref<PanelView>>& Panels() const { return _panels; }
    bool IsMoving() const { return _shouldMoveToCategory; }
    /// Run at each frame while the store shows.
    std::function<void()> EachFrame;

private:
    void OnUpdate() override;
    void OnDisable() override;
    void MoveStep(float seconds);

    Ref<RectTransform> _panelsArea;
    Ref<RectTransform> _specialOffersArea;
    Ref<ScrollView> _scroll;
    Ref<RectTransform> _panelAnchoring;
    Ref<RectTransform> _specialOfferAnchoring;
    Ref<SceneObject> _moreOffers;
    Ref<PanelViewSelector> _panelViews;
    Ref<TabsViewSelector> _tabsViewSelector;
    float _speed = 1;
    /// Deactivating destroys the panels but keeps this list until the next `Init`, so each walk over it checks.
    std::vector<Ref<PanelView>> _panels;
    Ref<PanelView> _specialOfferPanel;
    std::optional<Category> _categoryToGo;
    bool _isActivated = false;
    Vector2 _cachedScrollPosition;
    bool _isMoreOffersClicked = false;
    /// The scroll's position to reach, in the scroll's own terms (`ScrollView::Position`).
    Vector2 _scrollPositionToGo;
    bool _shouldMoveToCategory = false;
    float _elapsedTimeMoving = 0;
};

}  // namespace karvex::store
