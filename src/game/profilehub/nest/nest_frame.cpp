#include "game/profilehub/nest/nest_frame.h"

#include <algorithm>

#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/achievements/core/feature_flag.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/profilehub/nest/nest_character.h"

namespace karvex::profilehub {

KARVEX_COMPONENT(DezivesNestTab);
KARVEX_COMPONENT(DezivesNestTabs);
KARVEX_COMPONENT(DezivesNestTabViews);
KARVEX_COMPONENT(DezivesNestOverlayViews);
KARVEX_COMPONENT(DezivesNestView);

void DezivesNestAnalytics::LogTabChange(const std::string& sourceTab, const std::string& targetTab) {
    LogEvent("DezivesNestTabChange", {{"sourceTab", sourceTab}, {"targetTab", targetTab}});
}

void DezivesNestAnalytics::LogOverlayToggle(const std::string& overlay, bool toggleStatus) {
    LogEvent("DezivesNestOverlayDisplayToggle", {{"overlay", overlay}, {"status", toggleStatus ? "on" : "off"}});
}

void DezivesNestAnalytics::LogViewRedict(const std::string& targetScreen) {
    LogEvent("DezivesNestRedictToScreen", {{"menu", targetScreen}});
}

void DezivesNestTabData::Describe(Fields& fields) {
    fields("Type", Type);
    fields("TitleLocalizationKey", TitleLocalizationKey);
    fields("TabViewTemplate", TabViewTemplate);
}

void DezivesNestOverlayData::Describe(Fields& fields) {
    fields("Type", Type);
    fields("OverlayViewTemplate", OverlayViewTemplate);
}

// Tab views

void DezivesNestTabView::Describe(Fields& fields) {
    Component::Describe(fields);
}

void DezivesNestTabView::Setup(ICharacterSpawner* character, DezivesNestTabViewTypes type,
                               const DezivesNestButtonCallbacks& callbacks,
                               ui::ScreenViewPresenter* screenViewPresenter, ui::PopupFactory* popupFactory) {
    SetTabViewInfo(type);
    CharacterSetup(character);
    _callbacks = callbacks;
    _viewPresenter = Ref<ui::ScreenViewPresenter>(screenViewPresenter);
    _popupFactory = Ref<ui::PopupFactory>(popupFactory);
    _setUp = true;
    OnTabSetup();
}

void DezivesNestTabView::CharacterSetup(ICharacterSpawner* character) {
    if (character && OnCharacterSetup.HasSubscribers()) OnCharacterSetup(*character);
    CharacterSpawner = character;
}

void DezivesNestTabView::ShowTab() {
    OnWillShow();
    GetSceneObject().SetActive(true);
    OnShown();
}

void DezivesNestTabView::HideTab() {
    OnWillHide();
    GetSceneObject().SetActive(false);
}

void DezivesNestTabView::TriggerTabChange(DezivesNestTabViewTypes type,
                                          std::function<void(DezivesNestTabView&)> action) {
    if (OnTabChangeTriggered.HasSubscribers()) OnTabChangeTriggered(type, std::move(action));
}

void DezivesNestTabView::TriggerOverlayShow(DezivesNestOverlayViewTypes type,
                                            std::function<void(DezivesNestOverlayView&)> executeWhenDisplayed) {
    if (OnOverlayShowTriggered.HasSubscribers()) OnOverlayShowTriggered(type, std::move(executeWhenDisplayed));
}

// Overlays

void DezivesNestOverlayView::Describe(Fields& fields) {
    Component::Describe(fields);
}

void DezivesNestOverlayView::CharacterSetup(ICharacterSpawner* character) {
    if (character && OnCharacterSetup.HasSubscribers()) OnCharacterSetup(*character);
    CharacterSpawner = character;
}

void DezivesNestOverlayView::BackgroundSetup(Ref<SceneObject> backgroundTransparent,
                                             Ref<SceneObject> backgroundRegular) {
    BackgroundTransparency = std::move(backgroundTransparent);
    Background3D = std::move(backgroundRegular);
}

Ref<SceneObject> DezivesNestOverlayView::ToggleBackground(bool isTransparent) {
    if (Background3D) Background3D->SetActive(!isTransparent);
    if (BackgroundTransparency) BackgroundTransparency->SetActive(isTransparent);
    return isTransparent ? BackgroundTransparency : Background3D;
}

void DezivesNestOverlayView::ShowOverlay() {
    OnWillShow();
    GetSceneObject().SetActive(true);
}

void DezivesNestOverlayView::HideOverlay() {
    OnWillHide();
    GetSceneObject().SetActive(false);
}

// The tab row

void DezivesNestTab::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("tabButton", _tabButton);
    fields.Required("tabLabel", _tabLabel);
    fields.Required("selectedTabLine", _selectedTabLine);
}

void DezivesNestTab::OnCreate() {
    _tabButton->Clicked.Clear();
    _tabButton->Clicked.Subscribe(this, [this] {
        if (OnTabPressed) OnTabPressed(*this);
    });
}

void DezivesNestTab::SetTabInfo(DezivesNestTabViewTypes type, const std::string& title,
                                std::function<void(DezivesNestTab&)> onTab) {
    _tabLabel->SetText(title);
    OnTabPressed = std::move(onTab);
    _type = type;
}

void DezivesNestTab::SetTitle(const std::string& title) {
    _tabLabel->SetText(title);
}

void DezivesNestTab::SetSelectionState(bool isSelected) {
    _tabButton->SetInteractable(!isSelected);
    _selectedTabLine->SetActive(isSelected);
}

void DezivesNestTabs::TabTypeTemplatePair::Describe(Fields& fields) {
    fields("tabType", tabType);
    fields("tabTemplate", tabTemplate);
}

void DezivesNestTabs::TabTypeTemplatePairs::Describe(Fields& fields) {
    fields("tabPairs", tabPairs);
    fields.Required("fallbackTabTemplate", fallbackTabTemplate);
}

Ref<SceneObject> DezivesNestTabs::TabTypeTemplatePairs::GetTemplate(DezivesNestTabViewTypes type) {
    if (!_templates) {
        _templates.emplace();
        // The first pair of a type counts; a pair left without a template falls back like a missing one.
        for (const TabTypeTemplatePair& pair : tabPairs) {
            if (pair.tabTemplate) _templates->try_emplace(pair.tabType, pair.tabTemplate);
        }
    }
    const auto found = _templates->find(type);
    return found != _templates->end() ? found->second : fallbackTabTemplate;
}

void DezivesNestTabs::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("tabPairs", _tabPairs);
}

void DezivesNestTabs::InitializeTabs(const std::vector<DezivesNestTabData>& tabViewDataList,
                                     SelectionAction onTabSelected,
                                     achievements::IAchievementsFeatureFlag* featureFlag) {
    _achievementsFeatureFlag = featureFlag;
    if (_achievementsFeatureFlag)
        _achievementsFeatureFlag->AvailabilityChanged().Subscribe(this,
                                                                  &DezivesNestTabs::UpdateAchievementsTabVisibility);
    _onTabSelected = std::move(onTabSelected);
    _tabs.clear();
    _titleKeys.clear();
    for (const DezivesNestTabData& data : tabViewDataList) {
        const Ref<SceneObject> object = Instantiate(_tabPairs.GetTemplate(data.Type), GetTransform());
        // Scripts and players' reports name a tab by its type.
        object->SetName(std::string(EnumName(data.Type)));
        const Ref<DezivesNestTab> tab = object->GetComponent<DezivesNestTab>();
        // A template without a tab button shows as authored but takes no part in the selection.
        if (!tab) continue;
        _tabs.push_back(tab);
        _titleKeys.push_back(data.TitleLocalizationKey);
        tab->SetTabInfo(data.Type, ToUpper(localization::Localization::Get(data.TitleLocalizationKey)),
                        [this](DezivesNestTab& pressed) { OnTabPressed(pressed); });
    }
    // The row is kept while the Nest is away, so it follows the language itself, shown or not.
    localization::Localization::LanguageSelectedEvent().UnsubscribeAll(this);
    localization::Localization::LanguageSelectedEvent().Subscribe(this, &DezivesNestTabs::WriteTitles);
    UpdateAchievementsTabVisibility();
    if (ui::UIDistribute* distribute = Distribute()) distribute->Reposition();
    if (!_tabs.empty()) SelectTab(*_tabs.front(), {});
}

ui::UIDistribute* DezivesNestTabs::Distribute() {
    if (!_distribute) _distribute = GetComponent<ui::UIDistribute>();
    return _distribute.Get();
}

void DezivesNestTabs::WriteTitles() {
    for (std::size_t i = 0; i < _tabs.size(); ++i) {
        if (_tabs[i]) _tabs[i]->SetTitle(ToUpper(localization::Localization::Get(_titleKeys[i])));
    }
    if (ui::UIDistribute* distribute = Distribute()) distribute->Reposition();
}

void DezivesNestTabs::OnDestroy() {
    if (_achievementsFeatureFlag) _achievementsFeatureFlag->AvailabilityChanged().UnsubscribeAll(this);
    localization::Localization::LanguageSelectedEvent().UnsubscribeAll(this);
}

void DezivesNestTabs::SelectTab(DezivesNestTab& selectedTab, std::function<void(DezivesNestTabView&)> action) {
    for (const Ref<DezivesNestTab>& tab : _tabs) {
        if (tab) tab->SetSelectionState(tab.Get() == &selectedTab);
    }
    if (_onTabSelected) _onTabSelected(selectedTab.Type(), std::move(action));
}

void DezivesNestTabs::ChangeTab(DezivesNestTabViewTypes type, std::function<void(DezivesNestTabView&)> action) {
    for (const Ref<DezivesNestTab>& tab : _tabs) {
        if (tab && tab->Type() == type) {
            SelectTab(*tab, std::move(action));
            return;
        }
    }
    // A type with no button of its own still gets its view: no button changes, and the view is shown as at any
    // selection. (A hidden button, such as the achievements' while they are off, is still a button and is selected.)
    if (_onTabSelected) _onTabSelected(type, std::move(action));
}

void DezivesNestTabs::ToggleTabVisibility(bool newStatus, DezivesNestTabViewTypes tabType) {
    for (const Ref<DezivesNestTab>& tab : _tabs) {
        if (tab && tab->Type() == tabType) {
            tab->GetSceneObject().SetActive(newStatus);
            if (ui::UIDistribute* distribute = Distribute()) distribute->Reposition();
            return;
        }
    }
}

void DezivesNestTabs::UpdateAchievementsTabVisibility() {
    // A row set up without a feature flag keeps the achievements hidden.
    ToggleTabVisibility(_achievementsFeatureFlag && _achievementsFeatureFlag->Enabled(),
                        DezivesNestTabViewTypes::Achievements);
}

void DezivesNestTabs::OnTabPressed(DezivesNestTab& pressedTab) {
    SelectTab(pressedTab, {});
}

// The tab views

void DezivesNestTabViews::Describe(Fields& fields) {
    Component::Describe(fields);
}

void DezivesNestTabViews::InitializeTabViews(std::vector<DezivesNestTabData> tabViewDataList, ITabChanger* tabChanger,
                                             IOverlayPresenter* overlayPresenter, ICharacterSpawner* character,
                                             DezivesNestAnalytics* analytics,
                                             const DezivesNestButtonCallbacks& buttonCallbacks,
                                             std::function<void(DezivesNestTabView&)> onTabViewChanged,
                                             ui::ScreenViewPresenter* viewPresenter, ui::PopupFactory* popupFactory) {
    _dataList = std::move(tabViewDataList);
    _tabChanger = tabChanger;
    _overlayPresenter = overlayPresenter;
    _characterSpawner = character;
    _analytics = analytics;
    _callbacks = buttonCallbacks;
    _onTabChanged = std::move(onTabViewChanged);
    _viewPresenter = Ref<ui::ScreenViewPresenter>(viewPresenter);
    _popupFactory = Ref<ui::PopupFactory>(popupFactory);
}

void DezivesNestTabViews::SetCallbacks(const DezivesNestButtonCallbacks& callbacks, DezivesNestAnalytics* analytics) {
    _callbacks = callbacks;
    _analytics = analytics;
    for (const Ref<DezivesNestTabView>& view : _tabViews) {
        view->SetCallbacks(callbacks);
    }
}

void DezivesNestTabViews::OnTabSelected(DezivesNestTabViewTypes tabType,
                                        std::function<void(DezivesNestTabView&)> action) {
    Ref<DezivesNestTabView> selected;
    for (const Ref<DezivesNestTabView>& view : std::vector(_tabViews)) {
        if (view->Type() == tabType && !selected) {
            view->ShowTab();
            selected = view;
        } else {
            view->HideTab();
        }
    }
    if (!selected) selected = Ref<DezivesNestTabView>(InstantiateTabViewAndShow(tabType));
    // A type without tab data has had its error line: the active view and the analytics stay as they were, and the
    // callback, which needs a view of that type, is not run.
    if (!selected) return;
    if (_analytics) {
        const std::string source = _activeTabView ? std::string(EnumName(_activeTabView->Type())) : std::string();
        _analytics->LogTabChange(source, std::string(EnumName(tabType)));
    }
    _activeTabView = selected;
    if (_onTabChanged) _onTabChanged(*selected);
    if (action && _activeTabView) action(*_activeTabView);
}

DezivesNestTabView* DezivesNestTabViews::InstantiateTabViewAndShow(DezivesNestTabViewTypes tabType) {
    const auto data =
        std::ranges::find_if(_dataList, [tabType](const DezivesNestTabData& entry) { return entry.Type == tabType; });
    // An entry without a template, or whose template holds no tab view, is no more use than a missing entry.
    if (data == _dataList.end() || !data->TabViewTemplate) {
        Log::Error("No suited tab data for dezive's nest tab type {}", EnumName(tabType));
        return nullptr;
    }
    const Ref<SceneObject> object = Instantiate(data->TabViewTemplate, GetTransform());
    // Named after its type, so that scripts and reports can tell the views apart.
    object->SetName(std::string(EnumName(tabType)) + "Tab");
    const Ref<DezivesNestTabView> view = object->GetComponent<DezivesNestTabView>();
    if (!view) {
        Log::Error("No suited tab data for dezive's nest tab type {}", EnumName(tabType));
        Destroy(object);
        return nullptr;
    }
    // Made under the open container, it has been enabled once as it was made; it is held inactive until it is set up,
    // so that its enabling at the showing runs with the frame's data in hand.
    object->SetActive(false);
    _tabViews.push_back(view);
    view->OnTabChangeTriggered.Subscribe(this, &DezivesNestTabViews::OnTabChangeTriggered);
    view->OnOverlayShowTriggered.Subscribe(this, &DezivesNestTabViews::OnOverlayShowTriggered);
    view->Setup(_characterSpawner, tabType, _callbacks, _viewPresenter.Get(), _popupFactory.Get());
    view->ShowTab();
    if (ui::UIDistribute* distribute = Distribute()) distribute->Reposition();
    return view.Get();
}

ui::UIDistribute* DezivesNestTabViews::Distribute() {
    if (!_distribute) _distribute = GetComponent<ui::UIDistribute>();
    return _distribute.Get();
}

void DezivesNestTabViews::OnTabChangeTriggered(DezivesNestTabViewTypes type,
                                               std::function<void(DezivesNestTabView&)> action) {
    if (_tabChanger) _tabChanger->ChangeTab(type, std::move(action));
}

void DezivesNestTabViews::OnOverlayShowTriggered(DezivesNestOverlayViewTypes type,
                                                 std::function<void(DezivesNestOverlayView&)> executeOnDisplay) {
    if (!_overlayPresenter) return;
    _overlayPresenter->ShowOverlayView(type);
    if (executeOnDisplay && _overlayPresenter->ActiveOverlay()) executeOnDisplay(*_overlayPresenter->ActiveOverlay());
}

// The overlays

void DezivesNestOverlayViews::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("backButton", _backButton);
    fields.Required("overlayContainer", _overlayContainer);
    fields.Required("background3d", _background3d);
    fields.Required("backgroundTransparency", _backgroundTransparency);
}

void DezivesNestOverlayViews::InitializeOverlayViews(std::vector<DezivesNestOverlayData> overlayViewDataList,
                                                     ICharacterSpawner* character,
                                                     const DezivesNestButtonCallbacks& buttonCallbacks) {
    _dataList = std::move(overlayViewDataList);
    _characterSpawner = character;
    _callbacks = buttonCallbacks;
    _backButton->Clicked.Clear();
    _backButton->Clicked.Subscribe(this, &DezivesNestOverlayViews::CloseOverlayViews);
}

void DezivesNestOverlayViews::ShowOverlayView(DezivesNestOverlayViewTypes overlayType) {
    Ref<DezivesNestOverlayView> found;
    for (const Ref<DezivesNestOverlayView>& overlay : std::vector(_overlayViews)) {
        if (overlay->Type() == overlayType && !found) {
            overlay->ShowOverlay();
            _overlayContainer->SetActive(true);
            found = overlay;
        } else {
            overlay->HideOverlay();
        }
    }
    if (!found) {
        // Without data for the type nothing is created; the shown event below still runs, so the Nest hides its
        // containers and the back button brings them back.
        InstantiateOverlayViewAndShow(overlayType);
    } else {
        _currentOverlay = found;
    }
    if (onOverlayShow) onOverlayShow(overlayType);
}

DezivesNestOverlayView* DezivesNestOverlayViews::InstantiateOverlayViewAndShow(
    DezivesNestOverlayViewTypes overlayType) {
    const auto data = std::ranges::find_if(
        _dataList, [overlayType](const DezivesNestOverlayData& entry) { return entry.Type == overlayType; });
    if (data == _dataList.end() || !data->OverlayViewTemplate) return nullptr;
    // The copy is made under the container held inactive, and stays inactive until it is set up: a container left open
    // (an overlay the player left for another screen) would otherwise enable the copy as it is made, before it has its
    // backgrounds. Every other overlay has just been hidden, and the container is opened again below.
    const bool wasOpen = _overlayContainer->ActiveSelf();
    _overlayContainer->SetActive(false);
    const Ref<SceneObject> object = Instantiate(data->OverlayViewTemplate, _overlayContainer->GetTransform());
    // Named after its type, as the tab views are.
    object->SetName(std::string(EnumName(overlayType)) + "Overlay");
    object->SetActive(false);
    const Ref<DezivesNestOverlayView> overlay = object->GetComponent<DezivesNestOverlayView>();
    // A template without an overlay view counts as no data.
    if (!overlay) {
        _overlayContainer->SetActive(wasOpen);
        Destroy(object);
        return nullptr;
    }
    _overlayViews.push_back(overlay);
    overlay->SetOverlayViewInfo(overlayType);
    overlay->CharacterSetup(_characterSpawner);
    overlay->BackgroundSetup(_backgroundTransparency, _background3d);
    overlay->SetCallbacks(_callbacks);
    _currentOverlay = overlay;
    overlay->ShowOverlay();
    _overlayContainer->SetActive(true);
    // The back button stays above the overlay.
    _backButton->GetTransform().SetAsLastSibling();
    if (ui::UIDistribute* distribute = Distribute()) distribute->Reposition();
    return overlay.Get();
}

ui::UIDistribute* DezivesNestOverlayViews::Distribute() {
    if (!_distribute) _distribute = GetComponent<ui::UIDistribute>();
    return _distribute.Get();
}

void DezivesNestOverlayViews::CloseOverlayViews() {
    // The back button pressed with no overlay current does nothing: there is no type to report as closed.
    if (!_currentOverlay) return;
    const DezivesNestOverlayViewTypes type = _currentOverlay->Type();
    HideCurrentOverlay();
    _overlayContainer->SetActive(false);
    if (onOverlayHide) onOverlayHide(type);
}

void DezivesNestOverlayViews::HideCurrentOverlay() {
    if (!_currentOverlay) return;
    _currentOverlay->HideOverlay();
    _currentOverlay = {};
}

void DezivesNestOverlayViews::RefreshCurrent() {
    if (!_currentOverlay) return;
    _currentOverlay->OnWillShow();
    _currentOverlay->GetSceneObject().SetActive(true);
}

// The window

void DezivesNestView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("tabViewDataList", _tabViewDataListAuthored);
    fields.Required("tabViews", _tabViews);
    fields.Required("tabs", _tabs);
    fields("overlayViewDataList", _overlayViewDataList);
    fields.Required("overlayViews", _overlayViews);
    fields.Required("mainContainer", _mainContainer);
    fields.Required("bottomContainer", _bottomContainer);
    fields.Required("character", _character);
}

// The authored list is kept apart from the filtered one, so that each call filters what the designers wrote rather
// than what an earlier call left.
std::vector<DezivesNestTabData> DezivesNestView::RemovingTabViewDataForOldZivazAru() const {
    if (challenges::TournamentConfig::Get().Enabled) return _tabViewDataListAuthored;
    std::vector<DezivesNestTabData> filtered;
    for (const DezivesNestTabData& data : _tabViewDataListAuthored) {
        if (data.Type != DezivesNestTabViewTypes::ZivazAru) filtered.push_back(data);
    }
    return filtered;
}

void DezivesNestView::InitializeWindow(DezivesNestAnalytics* analytics,
                                       achievements::IAchievementsFeatureFlag* achievementsFeatureFlag,
                                       const DezivesNestButtonCallbacks& callbacks,
                                       ui::ScreenViewPresenter* viewPresenter, ui::PopupFactory* popupFactory) {
    _buttonCallbacks = callbacks;
    _analytics = analytics;
    _tabViewDataList = RemovingTabViewDataForOldZivazAru();
    if (_hasInitializedWindow) {
        // A new controller: its callbacks and sender replace the last one's everywhere. The views were handed copies
        // of the last controller's callbacks, which do nothing once it is gone, so storing them on the window alone
        // would leave every card of an already created tab leading nowhere.
        _tabViews->SetCallbacks(callbacks, analytics);
        _overlayViews->SetCallbacks(callbacks);
        return;
    }
    _tabViews->InitializeTabViews(
        _tabViewDataList, _tabs.Get(), _overlayViews.Get(), _character.Get(), analytics, callbacks,
        [this](DezivesNestTabView& view) { TabViewChanged(view); }, viewPresenter, popupFactory);
    _overlayViews->InitializeOverlayViews(_overlayViewDataList, _character.Get(), callbacks);
    _tabs->InitializeTabs(
        _tabViewDataList,
        [this](DezivesNestTabViewTypes type, std::function<void(DezivesNestTabView&)> action) {
            _tabViews->OnTabSelected(type, std::move(action));
        },
        achievementsFeatureFlag);
    _hasInitializedWindow = true;
}

void DezivesNestView::ForgetAnalytics(const DezivesNestAnalytics* analytics) {
    if (_analytics == analytics) _analytics = nullptr;
    _tabViews->ForgetAnalytics(analytics);
}

void DezivesNestView::ChangeTab(DezivesNestTabViewTypes type, std::function<void(DezivesNestTabView&)> action) {
    _tabs->ChangeTab(type, std::move(action));
}

void DezivesNestView::SetOverlay(DezivesNestOverlayViewTypes overlayType) {
    _overlayViews->ShowOverlayView(overlayType);
}

void DezivesNestView::ToggleCenterAndBottomViews(bool active) {
    _bottomContainer->SetActive(active);
    _mainContainer->SetActive(active);
}

void DezivesNestView::OnWillShow() {
    WindowView::OnWillShow();
    _overlayViews->onOverlayShow = [this](DezivesNestOverlayViewTypes type) { OnOverlayShow(type); };
    _overlayViews->onOverlayHide = [this](DezivesNestOverlayViewTypes type) { OnOverlayHide(type); };
    if (!_hasInitializedWindow) return;
    if (DezivesNestTabView* active = _tabViews->ActiveTabView()) active->ShowTab();
    _overlayViews->RefreshCurrent();
}

void DezivesNestView::OnWillDismiss() {
    WindowView::OnWillDismiss();
    _overlayViews->onOverlayShow = {};
    _overlayViews->onOverlayHide = {};
}

void DezivesNestView::OnOverlayShow(DezivesNestOverlayViewTypes overlay) {
    if (_analytics) _analytics->LogOverlayToggle(std::string(EnumName(overlay)), true);
    ToggleCenterAndBottomViews(false);
    if (onOverlayShow) onOverlayShow();
}

void DezivesNestView::OnOverlayHide(DezivesNestOverlayViewTypes overlay) {
    if (_analytics) _analytics->LogOverlayToggle(std::string(EnumName(overlay)), false);
    ToggleCenterAndBottomViews(true);
    if (onOverlayHide) onOverlayHide();
}

}  // namespace karvex::profilehub
