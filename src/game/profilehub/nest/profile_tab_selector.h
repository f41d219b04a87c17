#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class RectTransform;
}
namespace karvex::ui {
class UIDistribute;
class UITab;
class UITabController;
}  // namespace karvex::ui

namespace karvex::profilehub {

/// A marker that slides under the selected tab of a tab bar.
class ProfileTabSelector final : public Component {
public:
    /// With the tab now selected, or none.
    Signal<const Ref<ui::UITab>&> OnTabChange;

    void Describe(Fields& fields) override;

    const Ref<ui::UITab>& CurrentTab() const { return _currentTab; }
    void SetCurrentSelectedTab(const Ref<ui::UITab>& tab);
    /// Shows or hides one of the bar's tabs.
    void SetTabState(const Ref<ui::UITab>& tab, bool value);
    /// Back to the default tab.
    void Reset();
    /// Taps the default tab.
    void ResetAndOpen();
    void RaiseOnTabChange();
    void UpdateSelection();

private:
    void OnStart() override;
    void OnDisable() override;
    Ref<ui::UITab> DefaultTab() const;

    Ref<RectTransform> _selectionIndicator;
    Ref<ui::UITabController> _tabController;
    Ref<ui::UIDistribute> _uiDistribute;
    Ref<ui::UITab> _currentTab;
};

}  // namespace karvex::profilehub
