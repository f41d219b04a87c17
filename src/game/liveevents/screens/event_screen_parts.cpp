#include "game/liveevents/screens/event_screen_parts.h"

#include "base/fields.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/screens/event_contributions.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/leaderboard_tab.h"
#include "game/liveevents/screens/milestones.h"
#include "game/menus/menu_music.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(SimpleTabView);
KARVEX_COMPONENT(TabViewAnimated);
KARVEX_COMPONENT(TabsView);
KARVEX_COMPONENT(ContentView);

std::string_view LiveEventContentId::GetLocalizationKey(Id id) {
    switch (id) {
        case Id::Milestones: return "Milestones";
        case Id::Leaderboard: return "Leaderboards";
        case Id::Rules: return "Rules";
        case Id::Contributions: return "Contributions";
        case Id::EventInfo: return "EventInfo";
    }
    return "";
}

void TabView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("tabLabel", _tabLabel);
    fields.Required("tabButton", _tabButton);
    fields.Required("notificationRoot", _notificationRoot);
    fields.Required("notificationText", _notificationText);
    fields.Required("tabImage", _tabImage);
}

void TabView::OnCreate() {
    _tabButton->Clicked.Subscribe(this, [this] {
        app::App::MenuMusic().PlayButtonPressClip();
        OnTabClick(_tabId);
    });
}

void TabView::SetCaption(const ViewInfo& viewInfo) {
    _tabLabel->SetText(ToUpper(
        LiveEventsLocalization::Get(viewInfo.LocalizationKey, LiveEventContentId::GetLocalizationKey(viewInfo.TabId))));
}

void TabView::UpdateNotifications(int numberNotifications) {
    _notificationRoot->SetActive(numberNotifications >= 1);
    // Grouped, as the game writes every quantity on screen.
    if (numberNotifications >= 1) _notificationText->SetText(localization::Number(numberNotifications));
}

void SimpleTabView::Describe(Fields& fields) {
    TabView::Describe(fields);
    fields("unfocusedColor", _unfocusedColor);
}

void SimpleTabView::Setup(const ViewInfo& viewInfo) {
    _tint = viewInfo.EventColor;
    _tabId = viewInfo.TabId;
    SetCaption(viewInfo);
    UpdateNotifications(viewInfo.NumberNotifications);
}

void SimpleTabView::GainFocus() {
    _focused = true;
    _tabImage->SetColor(_tint);
}

void SimpleTabView::LoseFocus() {
    _focused = false;
    _tabImage->SetColor(_unfocusedColor);
}

void TabViewAnimated::Describe(Fields& fields) {
    TabView::Describe(fields);
    fields.Required("icon", _icon);
    fields("focusedColor", _focusedColor);
    fields("unfocusedColor", _unfocusedColor);
    fields("focusedItems", _focusedItems);
    fields.Required("separator", _separator);
}

void TabViewAnimated::Setup(const ViewInfo& viewInfo) {
    _tabId = viewInfo.TabId;
    SetCaption(viewInfo);
    UpdateNotifications(viewInfo.NumberNotifications);
    _separator->SetActive(!viewInfo.DisableSeparator);
    _icon->SetSprite(viewInfo.Icon);
}

void TabViewAnimated::GainFocus() {
    _focused = true;
    _tabImage->SetColor(_focusedColor);
    for (const Ref<SceneObject>& item : _focusedItems) item->SetActive(true);
}

void TabViewAnimated::LoseFocus() {
    _focused = false;
    _tabImage->SetColor(_unfocusedColor);
    for (const Ref<SceneObject>& item : _focusedItems) item->SetActive(false);
}

bool TabViewAnimated::IsSeparatorShown() const {
    return _separator->ActiveSelf();
}

Global<LiveEventContentId::Id> TabsView::lastTabSeen{LiveEventContentId::Id::Milestones};

void TabsView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("tabViewTemplate", _tabViewTemplate);
}

Sprite TabsView::SelectIconForTab(LiveEventContentId::Id tabId) {
    std::string_view name = "icon_event_info";
    switch (tabId) {
        case LiveEventContentId::Id::Milestones: name = "icon_elitepass"; break;
        case LiveEventContentId::Id::Leaderboard: name = "icon_leaderboard"; break;
        case LiveEventContentId::Id::Rules: name = "icon_event_info"; break;
        case LiveEventContentId::Id::Contributions: name = "contribution_mode_icon"; break;
        default: break;
    }
    // The hub's resources come with its bundle, which may not be loaded, and may hold no pictures to select.
    const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
    if (!resources || !resources->GetBulletSpriteSelector()) return {};
    return resources->GetBulletSpriteSelector()->SelectSprite(name);
}

// The tabs are the strip's own children, made by `Setup` and destroyed only there, so they are all still here, also as
// the strip is destroyed.
void TabsView::Unsubscribe() {
    for (auto& [id, tab] : _tabViews) tab->OnTabClick.UnsubscribeAll(this);
}

void TabsView::Setup(const ViewInfo& viewInfo) {
    Unsubscribe();
    // The tabs of an earlier set-up go with their map: kept, they would stay in the row beside the new ones.
    for (auto& [id, tab] : _tabViews) Destroy(tab->GetSceneObject());
    _tabViews.clear();
    const std::size_t count = viewInfo.TabsIdsAndNotifications.size();
    for (std::size_t index = 0; index < count; ++index) {
        const auto& [id, notifications] = viewInfo.TabsIdsAndNotifications[index];
        const Ref<TabView> tab = Instantiate(_tabViewTemplate, Ref<Transform>(&GetTransform()));
        tab->GetSceneObject().SetName(EnumName(id));  // so that a script can name the tab
        tab->GetSceneObject().SetActive(true);
        tab->Setup({.LocalizationKey = viewInfo.LocalizationKey,
                    .NumberNotifications = notifications,
                    .TabId = id,
                    .EventColor = viewInfo.EventColor,
                    .DisableSeparator = index + 1 == count,
                    .Icon = SelectIconForTab(id)});
        tab->OnTabClick.Subscribe(this, &TabsView::OnTabClicked);
        _tabViews[id] = tab;
    }
    // With no tab there is nothing to choose, and no content for the screen to open.
    if (_tabViews.empty()) return;
    LiveEventContentId::Id chosen = viewInfo.DefaultTabId;
    if (viewInfo.RecoverLastTabSeen && _tabViews.contains(lastTabSeen.Get())) chosen = lastTabSeen.Get();
    // The listeners hear the chosen tab once: told twice, the screen would log the opening of one tab as two
    // switches and build its content twice.
    OnTabClicked(chosen);
}

void TabsView::OnTabClicked(LiveEventContentId::Id tabId) {
    _selected = tabId;
    lastTabSeen.Get() = tabId;
    for (const auto& [id, tab] : _tabViews) {
        if (id == tabId)
            tab->GainFocus();
        else
            tab->LoseFocus();
    }
    OnTabClick(tabId);
}

void TabsView::UpdateNotificationNumber(LiveEventContentId::Id tabId, int numberNotifications) {
    const auto found = _tabViews.find(tabId);
    if (found != _tabViews.end() && found->second) found->second->UpdateNotifications(numberNotifications);
}

void TabsView::OnDestroy() {
    Unsubscribe();
}

void ContentView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("milestonesViewTemplate", _milestonesViewTemplate);
    fields("milestonesViewPremiumTemplate", _milestonesViewPremiumTemplate);
    fields("leaderboardViewTemplate", _leaderboardViewTemplate);
    fields("contributionsViewTemplate", _contributionsViewTemplate);
    fields("rulesViewTemplate", _rulesViewTemplate);
    fields("eventInfoViewTemplate", _eventInfoViewTemplate);
    fields.Required("contentRoot", _contentRoot);
}

void ContentView::Setup(const ViewInfo& info) {
    _logger = info.Logger.WithTags({"content-view"});
    _leaderboardInfo = info.LeaderboardInfo;
    _contributionsInfo = info.contributionsInfo;
    _contentViewsById.clear();
}

const Ref<MilestonesView>& ContentView::GetMilestoneTemplate(bool hasPremiumTrack) const {
    // A bundle without the premium track's own template shows that track on the plain one.
    if (hasPremiumTrack && _milestonesViewPremiumTemplate) return _milestonesViewPremiumTemplate;
    return _milestonesViewTemplate;
}

bool ContentView::CanPresent(LiveEventContentId::Id contentId) const {
    switch (contentId) {
        case LiveEventContentId::Id::Milestones: return static_cast<bool>(_milestonesViewTemplate);
        case LiveEventContentId::Id::Leaderboard: return static_cast<bool>(_leaderboardViewTemplate);
        case LiveEventContentId::Id::Contributions: return static_cast<bool>(_contributionsViewTemplate);
        case LiveEventContentId::Id::Rules: return static_cast<bool>(_rulesViewTemplate);
        case LiveEventContentId::Id::EventInfo: return static_cast<bool>(_eventInfoViewTemplate);
        default: return false;
    }
}

void ContentView::Present(LiveEventContentId::Id contentId, bool hasPremiumTrack) {
    if (!_contentViewsById.contains(contentId)) {
        const Ref<SceneObject> view = InstantiateContentView(contentId, hasPremiumTrack);
        // Nothing made is not stored, so that the kind is tried again on its next selection.
        if (view) _contentViewsById[contentId] = view;
    }
    // Only made views are stored, and they stay under the content root as long as it does.
    for (const auto& [id, view] : _contentViewsById) view->SetActive(id == contentId);
}

Ref<SceneObject> ContentView::InstantiateContentView(LiveEventContentId::Id contentId, bool hasPremiumTrack) {
    // Content whose bundle lacks the kind's template: a warning and no view, rather than instantiating nothing.
    if (!CanPresent(contentId)) {
        _logger.LogWarning("No view for the content {0}", EnumName(contentId));
        return nullptr;
    }
    // Each view is made under the content root, named for its kind so that a script can name the content.
    const auto create = [&](const auto& viewTemplate) {
        auto view = Instantiate(viewTemplate, _contentRoot);
        view->GetSceneObject().SetName(EnumName(contentId));
        return view;
    };
    switch (contentId) {
        case LiveEventContentId::Id::Milestones:
            _milestonesView = create(GetMilestoneTemplate(hasPremiumTrack));
            return &_milestonesView->GetSceneObject();
        case LiveEventContentId::Id::Leaderboard:
            _leaderboardView = create(_leaderboardViewTemplate);
            _leaderboardView->Setup(_leaderboardInfo);
            return &_leaderboardView->GetSceneObject();
        case LiveEventContentId::Id::Rules:
            _rulesView = create(_rulesViewTemplate);
            return &_rulesView->GetSceneObject();
        case LiveEventContentId::Id::Contributions:
            _contributionsView = create(_contributionsViewTemplate);
            _contributionsView->Setup(_contributionsInfo);
            return &_contributionsView->GetSceneObject();
        case LiveEventContentId::Id::EventInfo:
            _eventInfoView = create(_eventInfoViewTemplate);
            return &_eventInfoView->GetSceneObject();
    }
    return nullptr;
}

}  // namespace karvex::liveevents
