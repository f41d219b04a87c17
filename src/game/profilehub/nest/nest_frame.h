#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/remoteconfig/typed_config.h"
#include "framework/ui/windows/window_view.h"
#include "game/profilehub/nest/nest_types.h"

namespace karvex {
class Button;
class Label;
class RectTransform;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class PopupFactory;
class ScreenViewPresenter;
class UIDistribute;
}  // namespace karvex::ui

namespace karvex::achievements {
class IAchievementsFeatureFlag;
}

namespace karvex::profilehub {

class DezivesNestCharacterManager;
class DezivesNestTabView;
class DezivesNestOverlayView;

/// The Nest's one 3D character, lent to every tab and overlay.
class ICharacterSpawner {
public:
    virtual ~ICharacterSpawner() = default;
    /// Puts the character under the parent, at its local origin, and shows it.
    virtual void EnableCharacter(Transform& parent) = 0;
    virtual DezivesNestCharacterManager& GetManager() = 0;
    /// Dresses it again in the equipped gear.
    virtual void ResetCharacter() = 0;
};

/// "DezivesNestConfig".
struct DezivesNestConfig : remoteconfig::ClientConfig<DezivesNestConfig, "DezivesNestConfig"> {
    bool Enabled = true;
    bool WeaponHistoryEnabled = false;

    void Describe(Fields& fields) {
        fields("Enabled", Enabled);
        fields("WeaponHistoryEnabled", WeaponHistoryEnabled);
    }
};

class IDezivesNestConfig {
public:
    virtual ~IDezivesNestConfig() = default;
    virtual bool Enabled() const = 0;
    virtual bool WeaponHistoryEnabled() const = 0;
};

/// Reads the current record at every call.
class DezivesNestConfigWrapper final : public IDezivesNestConfig {
public:
    bool Enabled() const override { return DezivesNestConfig::Get().Enabled; }
    bool WeaponHistoryEnabled() const override { return DezivesNestConfig::Get().WeaponHistoryEnabled; }
};

class DezivesNestAnalytics : public analytics::AnalyticsSender {
public:
    /// An empty source tab is sent as "none" by the analytics facade.
    void LogTabChange(const std::string& sourceTab, const std::string& targetTab);
    void LogOverlayToggle(const std::string& overlay, bool toggleStatus);
    void LogViewRedict(const std::string& targetScreen);
};

/// One tab of the Nest's row.
struct DezivesNestTabData {
    DezivesNestTabViewTypes Type = DezivesNestTabViewTypes::Summary;
    std::string TitleLocalizationKey;
    Ref<SceneObject> TabViewTemplate;

    void Describe(Fields& fields);
};

struct DezivesNestOverlayData {
    DezivesNestOverlayViewTypes Type = DezivesNestOverlayViewTypes::Patent;
    Ref<SceneObject> OverlayViewTemplate;

    void Describe(Fields& fields);
};

/// The base of every tab of the Nest. The frame creates a view at the first selection of its type and keeps it.
class DezivesNestTabView : public Component {
public:
    void Describe(Fields& fields) override;

    DezivesNestTabViewTypes Type() const { return _type; }
    /// With the tab type and a callback run on the tab once it is active.
    Signal<DezivesNestTabViewTypes, std::function<void(DezivesNestTabView&)>> OnTabChangeTriggered;
    Signal<DezivesNestOverlayViewTypes, std::function<void(DezivesNestOverlayView&)>> OnOverlayShowTriggered;
    Signal<ICharacterSpawner&> OnCharacterSetup;

    void Setup(ICharacterSpawner* character, DezivesNestTabViewTypes type, const DezivesNestButtonCallbacks& callbacks,
               ui::ScreenViewPresenter* screenViewPresenter, ui::PopupFactory* popupFactory);
    void CharacterSetup(ICharacterSpawner* character);
    void SetTabViewInfo(DezivesNestTabViewTypes type) { _type = type; }
    void SetCallbacks(const DezivesNestButtonCallbacks& callbacks) { _callbacks = callbacks; }
    void ShowTab();
    void HideTab();
    void TriggerTabChange(DezivesNestTabViewTypes type, std::function<void(DezivesNestTabView&)> action = {});
    void TriggerOverlayShow(DezivesNestOverlayViewTypes type,
                            std::function<void(DezivesNestOverlayView&)> executeWhenDisplayed = {});

    ui::PopupFactory* PopupFactory() const { return _popupFactory.Get(); }
    ui::ScreenViewPresenter* ViewPresenter() const { return _viewPresenter.Get(); }
    const DezivesNestButtonCallbacks& Callbacks() const { return _callbacks; }
    /// Whether the frame has set the view up. A view is made under the frame's open container, which enables it once
    /// as it is made, before its set-up; its presenters wait for the enabling that shows it.
    bool IsSetUp() const { return _setUp; }

    virtual void OnWillHide() {}
    virtual void OnWillShow() {}
    virtual void OnShown() {}

protected:
    /// Runs at the end of `Setup`, once the frame has given the view what it needs. `Setup` itself stays the frame's
    /// and is not overridden; a view that hands the popup factory and the presenter on (the achievements tab) does it
    /// here.
    virtual void OnTabSetup() {}

    ICharacterSpawner* CharacterSpawner = nullptr;

private:
    DezivesNestTabViewTypes _type = DezivesNestTabViewTypes::Summary;
    DezivesNestButtonCallbacks _callbacks;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<ui::PopupFactory> _popupFactory;
    bool _setUp = false;
};

/// The base of every overlay of the Nest: shown over the tabs, one at a time.
class DezivesNestOverlayView : public Component {
public:
    void Describe(Fields& fields) override;

    DezivesNestOverlayViewTypes Type() const { return _type; }
    Signal<ICharacterSpawner&> OnCharacterSetup;

    void SetOverlayViewInfo(DezivesNestOverlayViewTypes type) { _type = type; }
    void CharacterSetup(ICharacterSpawner* character);
    void BackgroundSetup(Ref<SceneObject> backgroundTransparent, Ref<SceneObject> backgroundRegular);
    /// Returns the background meant to show.
    Ref<SceneObject> ToggleBackground(bool isTransparent);
    void SetCallbacks(const DezivesNestButtonCallbacks& callbacks) { _callbacks = callbacks; }
    const DezivesNestButtonCallbacks& Callbacks() const { return _callbacks; }
    void ShowOverlay();
    void HideOverlay();

    virtual void OnWillShow() {}
    virtual void OnWillHide() {}

protected:
    ICharacterSpawner* CharacterSpawner = nullptr;
    /// Handed over by the frame, which has both, as it makes the overlay.
    Ref<SceneObject> BackgroundTransparency;
    Ref<SceneObject> Background3D;

private:
    DezivesNestOverlayViewTypes _type = DezivesNestOverlayViewTypes::Patent;
    DezivesNestButtonCallbacks _callbacks;
};

/// One button of the tab row.
class DezivesNestTab : public Component {
public:
    void Describe(Fields& fields) override;

    std::function<void(DezivesNestTab&)> OnTabPressed;
    DezivesNestTabViewTypes Type() const { return _type; }

    void SetTabInfo(DezivesNestTabViewTypes type, const std::string& title, std::function<void(DezivesNestTab&)> onTab);
    void SetSelectionState(bool isSelected);
    void SetTitle(const std::string& title);

private:
    void OnCreate() override;

    Ref<Button> _tabButton;
    Ref<Label> _tabLabel;
    Ref<SceneObject> _selectedTabLine;
    DezivesNestTabViewTypes _type = DezivesNestTabViewTypes::Summary;
};

class ITabChanger {
public:
    virtual ~ITabChanger() = default;
    virtual void ChangeTab(DezivesNestTabViewTypes type, std::function<void(DezivesNestTabView&)> action) = 0;
};

class IOverlayPresenter {
public:
    virtual ~IOverlayPresenter() = default;
    virtual void ShowOverlayView(DezivesNestOverlayViewTypes overlayType) = 0;
    virtual DezivesNestOverlayView* ActiveOverlay() const = 0;
};

/// The row of tab buttons. The achievements tab shows while the achievements are switched on.
class DezivesNestTabs : public Component, public ITabChanger {
public:
    struct TabTypeTemplatePair {
        DezivesNestTabViewTypes tabType = DezivesNestTabViewTypes::Summary;
        Ref<SceneObject> tabTemplate;
        void Describe(Fields& fields);
    };
    /// The tab button of each type: its pair's template, else the fallback.
    struct TabTypeTemplatePairs {
        std::vector<TabTypeTemplatePair> tabPairs;
        Ref<SceneObject> fallbackTabTemplate;
        void Describe(Fields& fields);
        /// The pairs are looked up by type once, at the first call.
        Ref<SceneObject> GetTemplate(DezivesNestTabViewTypes type);

    private:
        std::optional<std::map<DezivesNestTabViewTypes, Ref<SceneObject>>> _templates;
    };
    using SelectionAction = std::function<void(DezivesNestTabViewTypes, std::function<void(DezivesNestTabView&)>)>;

    void Describe(Fields& fields) override;

    void InitializeTabs(const std::vector<DezivesNestTabData>& tabViewDataList, SelectionAction onTabSelected,
                        achievements::IAchievementsFeatureFlag* featureFlag);
    void ChangeTab(DezivesNestTabViewTypes type, std::function<void(DezivesNestTabView&)> action) override;
    void SelectTab(DezivesNestTab& selectedTab, std::function<void(DezivesNestTabView&)> action);
    void ToggleTabVisibility(bool newStatus, DezivesNestTabViewTypes tabType);
    void UpdateAchievementsTabVisibility();
    void OnTabPressed(DezivesNestTab& pressedTab);
    const std::vector<Ref<DezivesNestTab>>& Tabs() const { return _tabs; }

private:
    void OnDestroy() override;
    /// The row's layout, found on it at the first use and kept.
    ui::UIDistribute* Distribute();
    /// Writes each tab's title in the language now selected.
    void WriteTitles();

    TabTypeTemplatePairs _tabPairs;
    SelectionAction _onTabSelected;
    std::vector<Ref<DezivesNestTab>> _tabs;
    /// The key of each tab's title, in the order of `_tabs`: a language chosen later is written from them.
    std::vector<std::string> _titleKeys;
    Ref<ui::UIDistribute> _distribute;
    /// Set when the tabs are set up; tabs destroyed before that have none to leave.
    achievements::IAchievementsFeatureFlag* _achievementsFeatureFlag = nullptr;
};

/// The container of the tab views: creates each at its first selection and shows one at a time.
class DezivesNestTabViews : public Component {
public:
    void Describe(Fields& fields) override;

    void InitializeTabViews(std::vector<DezivesNestTabData> tabViewDataList, ITabChanger* tabChanger,
                            IOverlayPresenter* overlayPresenter, ICharacterSpawner* character,
                            DezivesNestAnalytics* analytics, const DezivesNestButtonCallbacks& buttonCallbacks,
                            std::function<void(DezivesNestTabView&)> onTabViewChanged,
                            ui::ScreenViewPresenter* viewPresenter, ui::PopupFactory* popupFactory);
    void SetCallbacks(const DezivesNestButtonCallbacks& callbacks, DezivesNestAnalytics* analytics);
    void ForgetAnalytics(const DezivesNestAnalytics* analytics) {
        if (_analytics == analytics) _analytics = nullptr;
    }
    void OnTabSelected(DezivesNestTabViewTypes tabType, std::function<void(DezivesNestTabView&)> action);
    DezivesNestTabView* InstantiateTabViewAndShow(DezivesNestTabViewTypes tabType);
    void OnTabChangeTriggered(DezivesNestTabViewTypes type, std::function<void(DezivesNestTabView&)> action);
    void OnOverlayShowTriggered(DezivesNestOverlayViewTypes type,
                                std::function<void(DezivesNestOverlayView&)> executeOnDisplay);
    DezivesNestTabView* ActiveTabView() const { return _activeTabView.Get(); }
    const std::vector<Ref<DezivesNestTabView>>& Views() const { return _tabViews; }

private:
    /// The container's layout, found on it at the first use and kept.
    ui::UIDistribute* Distribute();

    std::vector<Ref<DezivesNestTabView>> _tabViews;
    std::vector<DezivesNestTabData> _dataList;
    Ref<ui::UIDistribute> _distribute;
    /// Set when the window sets the tab views up; a tab change asked before then goes nowhere.
    ITabChanger* _tabChanger = nullptr;
    IOverlayPresenter* _overlayPresenter = nullptr;
    ICharacterSpawner* _characterSpawner = nullptr;
    DezivesNestButtonCallbacks _callbacks;
    DezivesNestAnalytics* _analytics = nullptr;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<ui::PopupFactory> _popupFactory;
    Ref<DezivesNestTabView> _activeTabView;
    std::function<void(DezivesNestTabView&)> _onTabChanged;
};

/// The overlay layer, with its back button and two backgrounds.
class DezivesNestOverlayViews : public Component, public IOverlayPresenter {
public:
    void Describe(Fields& fields) override;

    std::function<void(DezivesNestOverlayViewTypes)> onOverlayShow;
    std::function<void(DezivesNestOverlayViewTypes)> onOverlayHide;

    void InitializeOverlayViews(std::vector<DezivesNestOverlayData> overlayViewDataList, ICharacterSpawner* character,
                                const DezivesNestButtonCallbacks& buttonCallbacks);
    void SetCallbacks(const DezivesNestButtonCallbacks& callbacks) { _callbacks = callbacks; }
    void ShowOverlayView(DezivesNestOverlayViewTypes overlayType) override;
    DezivesNestOverlayView* ActiveOverlay() const override { return _currentOverlay.Get(); }
    DezivesNestOverlayView* InstantiateOverlayViewAndShow(DezivesNestOverlayViewTypes overlayType);
    void CloseOverlayViews();
    void HideCurrentOverlay();
    /// When the window shows again: the current overlay shows again.
    void RefreshCurrent();

private:
    /// The container's layout, found on it at the first use and kept.
    ui::UIDistribute* Distribute();

    Ref<Button> _backButton;
    Ref<ui::UIDistribute> _distribute;
    Ref<SceneObject> _overlayContainer;
    Ref<SceneObject> _background3d;
    Ref<SceneObject> _backgroundTransparency;
    std::vector<Ref<DezivesNestOverlayView>> _overlayViews;
    std::vector<DezivesNestOverlayData> _dataList;
    Ref<DezivesNestOverlayView> _currentOverlay;
    ICharacterSpawner* _characterSpawner = nullptr;
    DezivesNestButtonCallbacks _callbacks;
};

/// The window "DezivesNestView": the tab row, the active tab, the character and at most one overlay.
class DezivesNestView final : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    Signal<DezivesNestTabView&> TabViewChanged;
    std::function<void()> onOverlayShow;
    std::function<void()> onOverlayHide;

    void InitializeWindow(DezivesNestAnalytics* analytics,
                          achievements::IAchievementsFeatureFlag* achievementsFeatureFlag,
                          const DezivesNestButtonCallbacks& callbacks, ui::ScreenViewPresenter* viewPresenter,
                          ui::PopupFactory* popupFactory);
    void ChangeTab(DezivesNestTabViewTypes type, std::function<void(DezivesNestTabView&)> action = {});
    void SetOverlay(DezivesNestOverlayViewTypes overlayType);
    void ToggleCenterAndBottomViews(bool active);
    /// The screen that owns the sender is going: nothing logs through it any more.
    void ForgetAnalytics(const DezivesNestAnalytics* analytics);
    const DezivesNestAnalytics* Analytics() const { return _analytics; }

    /// The window's parts, which the tests reach through it.
    DezivesNestTabs& Tabs() const { return *_tabs; }
    DezivesNestTabViews& TabViews() const { return *_tabViews; }
    DezivesNestCharacterManager& Character() const { return *_character; }

protected:
    void OnWillShow() override;
    void OnWillDismiss() override;

private:
    void OnOverlayShow(DezivesNestOverlayViewTypes overlay);
    void OnOverlayHide(DezivesNestOverlayViewTypes overlay);
    std::vector<DezivesNestTabData> RemovingTabViewDataForOldZivazAru() const;

    std::vector<DezivesNestTabData> _tabViewDataListAuthored;
    std::vector<DezivesNestTabData> _tabViewDataList;
    Ref<DezivesNestTabViews> _tabViews;
    Ref<DezivesNestTabs> _tabs;
    std::vector<DezivesNestOverlayData> _overlayViewDataList;
    Ref<DezivesNestOverlayViews> _overlayViews;
    Ref<SceneObject> _mainContainer;
    Ref<SceneObject> _bottomContainer;
    Ref<DezivesNestCharacterManager> _character;
    DezivesNestButtonCallbacks _buttonCallbacks;
    /// Let go when the screen's analytics end, which may be before the window goes; nothing is logged after.
    DezivesNestAnalytics* _analytics = nullptr;
    bool _hasInitializedWindow = false;
};

}  // namespace karvex::profilehub
