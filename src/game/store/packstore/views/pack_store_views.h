#pragma once

#include <functional>
#include <map>
#include <optional>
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

class PackStoreTabView;
class PanelView;
class PanelViewSelector;
class TabsViewSelector;

/// The tabbed pack store: a tab for each category along the left, and each category's panels in a section of its
/// own, in one scroll that glides to a section when its tab is tapped.
class PackStoreWithTabsView : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    /// Adds the category's tab unless it has one.
    void SetupTabButton(Category category);
    /// Instantiates the panel type's view in the category's section.
    Ref<PanelView> SetupPanelView(PanelType type, Category category);
    void Activate(bool updateTabScroll);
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

    const std::vector<Ref<PanelView>>& Panels() const { return _panels; }
    std::optional<Category> CurrentCategory() const { return _currentCategory; }
    bool IsActivated() const { return _isActivated; }
    /// Raised when the store is left.
    std::function<void()> OnLeft;
    /// Run at each frame while the store shows.
    std::function<void()> EachFrame;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    /// The section a category's panels go in: the currencies share the first sub-section's.
    static Category SectionOf(Category category);
    Transform& SectionFor(Category category);
    void HighlightTab(Category category, bool playBrightnessEffect);
    /// Whether the tab list is longer than its view.
    bool TabsScrollHasRange() const;
    void FollowScroll();
    float OffsetOf(Category category);
    void OnDragStarted() { _pinned.reset(); }

    Ref<ScrollView> _scroll;
    Ref<RectTransform> _tabsArea;
    Ref<PanelViewSelector> _panelViewSelector;
    Ref<TabsViewSelector> _tabsViewSelector;
    Ref<ScrollView> _tabsScroll;
    Ref<Image> _upperMoreIndicator;
    Ref<Image> _lowerMoreIndicator;
    float _tabsIndicatorMaxDistance = 0.1F;
    std::vector<Ref<PanelView>> _panels;
    std::vector<std::pair<Category, Ref<PackStoreTabView>>> _tabs;
    std::vector<std::pair<Category, Ref<SceneObject>>> _canvases;
    std::optional<Category> _categoryToGo;
    std::optional<Category> _currentCategory;
    bool _isActivated = false;
    /// While a tap's glide runs, the scroll does not choose the tab.
    float _gliding = 0;
    /// The category kept in view while panels still grow (the daily deals come later), until the player scrolls.
    std::optional<Category> _pinned;
};

/// The single-scroll pack store: the fixed offer spot on the left, every panel in one row beside it, the later ones
/// behind a "more offers" control.
class PackStoreView : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void Init();
    Ref<PanelView> SetupPanelView(PanelType type);
    Ref<PanelView> SetupSpecialOfferPanelView(PanelType type);
    void Activate();
    void SelectSubCategory(Category category);
    void SaveStoreViewState();
    void Deactivate();
    void LoadStoreViewState();
    void GoToSubCategory(Category category);
    void ClickMoreOffers();

    const std::vector<Ref<PanelView>>& Panels() const { return _panels; }
    /// Run at each frame while the store shows.
    std::function<void()> EachFrame;

private:
    void OnUpdate() override;
    void OnDisable() override;
    void LayOutMoreOffers();

    Ref<RectTransform> _panelsArea;
    Ref<PanelViewSelector> _panelViewSelector;
    Ref<RectTransform> _specialOffersArea;
    Ref<ScrollView> _scroll;
    Ref<SceneObject> _moreOffers;
    int _panelsBeforeMoreOffers = 3;
    std::vector<Ref<PanelView>> _panels;
    Ref<PanelView> _specialOfferPanel;
    std::optional<Category> _categoryToGo;
    bool _isActivated = false;
    float _cachedScrollPosition = 0;
    bool _isMoreOffersClicked = false;
};

}  // namespace karvex::store
