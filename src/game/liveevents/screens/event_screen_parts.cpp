#include "game/liveevents/screens/event_screen_parts.h"

#include "base/fields.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/screens/event_contributions.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/leaderboard_tab.h"
#include "game/liveevents/screens/milestones.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(SimpleTabView);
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

void SimpleTabView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("button", _button);
    fields.Required("captionText", _captionText);
    fields("badge", _badge);
    fields("badgeText", _badgeText);
    fields("selectedMark", _selectedMark);
}

void SimpleTabView::Setup(const std::string& caption, int badge, Color eventColor) {
    _eventColor = eventColor;
    _captionText->SetText(caption);
    SetBadge(badge);
    SetSelected(false);
}

void SimpleTabView::SetBadge(int badge) {
    if (_badge) _badge->SetActive(badge > 0);
    if (_badgeText) _badgeText->SetText(std::to_string(badge));
}

void SimpleTabView::SetSelected(bool selected) {
    if (_selectedMark) {
        _selectedMark->SetActive(selected);
        if (const Ref<Image> mark = _selectedMark->GetComponent<Image>()) mark->SetColor(_eventColor);
    }
}

void TabsView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("tabsContainer", _tabsContainer);
    fields.Required("tabTemplate", _tabTemplate);
}

void TabsView::Setup(const ViewInfo& viewInfo) {
    const bool recover = viewInfo.RecoverLastTabSeen;
    const LiveEventContentId::Id previous = lastTabSeen;
    for (auto& [id, tab] : _tabs) {
        if (!tab) continue;
        tab->GetButton().Clicked.UnsubscribeAll(this);
        Destroy(tab->GetSceneObject());
    }
    _tabs.clear();
    bool hasPrevious = false;
    for (const auto& [id, badge] : viewInfo.Tabs) {
        const Ref<SceneObject> object = Instantiate(_tabTemplate, _tabsContainer);
        object->SetName(EnumName(id));  // so that a script can name the tab
        object->SetActive(true);
        const Ref<SimpleTabView> tab = object->GetComponent<SimpleTabView>();
        tab->Setup(
            ToUpper(LiveEventsLocalization::Get(viewInfo.LocalizationKey, LiveEventContentId::GetLocalizationKey(id))),
            badge, viewInfo.EventColor);
        tab->GetButton().Clicked.Subscribe(this, [this, tabId = id] { SelectTab(tabId); });
        _tabs[id] = tab;
        hasPrevious = hasPrevious || id == previous;
    }
    if (_tabs.empty()) return;
    SelectTab(recover && hasPrevious ? previous : viewInfo.DefaultTabId);
}

void TabsView::SelectTab(LiveEventContentId::Id tabId) {
    _selected = tabId;
    lastTabSeen = tabId;
    for (const auto& [id, tab] : _tabs) {
        if (tab) tab->SetSelected(id == tabId);
    }
    OnTabClick(tabId);
}

void TabsView::SetTabNotificationCount(LiveEventContentId::Id tabId, int count) {
    const auto it = _tabs.find(tabId);
    if (it != _tabs.end() && it->second) it->second->SetBadge(count);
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
    _localizationKey = info.LocalizationKey;
    _contentViewsById.clear();
}

const Ref<SceneObject>& ContentView::GetMilestoneTemplate(bool hasPremiumTrack) const {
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
        if (view) _contentViewsById[contentId] = view;
    }
    for (const auto& [id, view] : _contentViewsById) {
        if (view) view->SetActive(id == contentId);
    }
}

Ref<SceneObject> ContentView::InstantiateContentView(LiveEventContentId::Id contentId, bool hasPremiumTrack) {
    if (!CanPresent(contentId)) {
        _logger.LogWarning("No view for the content {0}", EnumName(contentId));
        return nullptr;
    }
    if (contentId == LiveEventContentId::Id::Leaderboard) {
        const Ref<SceneObject> object = Instantiate(_leaderboardViewTemplate, _contentRoot);
        object->SetName(EnumName(contentId));
        _leaderboardView = object->GetComponent<LeaderboardView>();
        _leaderboardView->Setup({.Logger = _logger, .LocalizationKey = _localizationKey});
        return object;
    }
    if (contentId == LiveEventContentId::Id::Contributions) {
        const Ref<SceneObject> object = Instantiate(_contributionsViewTemplate, _contentRoot);
        object->SetName(EnumName(contentId));
        _contributionsView = object->GetComponent<ContributionsView>();
        _contributionsView->Setup({.Logger = _logger, .LocalizationKey = _localizationKey});
        return object;
    }
    if (contentId == LiveEventContentId::Id::Rules) {
        const Ref<SceneObject> object = Instantiate(_rulesViewTemplate, _contentRoot);
        object->SetName(EnumName(contentId));
        _rulesView = object->GetComponent<RulesView>();
        return object;
    }
    if (contentId == LiveEventContentId::Id::EventInfo) {
        const Ref<SceneObject> object = Instantiate(_eventInfoViewTemplate, _contentRoot);
        object->SetName(EnumName(contentId));
        _eventInfoView = object->GetComponent<EventInfoView>();
        return object;
    }
    if (contentId != LiveEventContentId::Id::Milestones) return nullptr;
    const Ref<SceneObject> object = Instantiate(GetMilestoneTemplate(hasPremiumTrack), _contentRoot);
    object->SetName(EnumName(contentId));
    _milestonesView = object->GetComponent<MilestonesView>();
    return object;
}

}  // namespace karvex::liveevents
