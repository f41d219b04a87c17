#pragma once

#include <optional>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"

namespace karvex {
class Tweener;
}

namespace karvex::ui {

/// A tab. The current one cannot be tapped.
class UITab : public Button {
public:
    /// Raised with the content's select and deselect handlers, for code that holds the tab.
    Signal<> Selected;
    Signal<> Deselected;

    void Describe(Fields& fields) override;

    bool IsDefault() const { return _isDefault; }
    void SetSelected(bool selected);
    /// Its own widget, found on first use and kept.
    const Ref<RectTransform>& ThisWidget();

private:
    bool _isDefault = false;
    Ref<RectTransform> _thisWidget;
    Handlers _onSelect;
    Handlers _onDeselect;
};

/// Reports taps on the tabs below it; its listener decides which becomes current.
class UITabController : public Component {
public:
    const std::vector<Ref<UITab>>& Tabs();
    /// Gathers the tabs below it, inactive ones too, once.
    void CacheTabs();
    /// While the bar is inactive, the last one asked for waits.
    void SetCurrentSelectedTab(const Ref<UITab>& tab);
    void SelectDefaultTab();
    void OnTabSelected(UITab& tab);
    /// Applies the waiting selection, if the bar is active and enabled.
    void PerformActionIfEnabled();

private:
    void OnCreate() override { Tabs(); }
    void OnEnable() override { PerformActionIfEnabled(); }
    void ApplyPendingSelection();

    std::vector<Ref<UITab>> _tabs;
    /// Whether the tabs were gathered: a bar gathered with none found keeps none.
    bool _tabsCached = false;

public:
    /// A tap on a tab, with its place among the tabs (-1 for one that is not among them).
    Signal<UITab&, int> OnSelectedTabChanged;

private:
    /// The last selection asked for that has not been applied.
    std::optional<Ref<UITab>> _setCurrentSelectedTabOnEnable;
};

/// A panel that shows and hides with its own tweener and those of its children, always from their ends.
class UIScreen : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void Show();
    virtual void Hide();
    bool IsActive() const { return _dismissing || GetSceneObject().ActiveInHierarchy(); }
    bool Dismissing() const { return _dismissing; }
    /// Taken anew at each call: the first tweener on its own object, then the first on each active child.
    std::vector<Ref<Tweener>> Tweeners() const;
    /// Each tweener that was started calls it as it finishes.
    void TweenFinished();

private:
    void PlayTweeners(bool forward);

    bool _animate = true;

public:
    /// Also after a hide that needed no animation.
    Signal<UIScreen&> EventAllAnimationsFinished;

private:
    bool _dismissing = false;
    int _activeTweeners = 0;
};

}  // namespace karvex::ui
