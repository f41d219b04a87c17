#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"

namespace karvex {
class Button;
class Image;
class Label;
class SceneObject;
class Texture;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class IViewSpawner;
class PopupFactory;
class ScreenViewPresenter;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::liveevents {

// What the views of an event screen and their controllers hold.
class ContributionsViewController;
class EventHandler;
class EventTimer;
class EventsHubRewardClaimerViewController;
class LeaderboardViewController;
class LiveEventPresentation;
class MilestonesViewController;
class RulesViewController;
struct LiveEvent;

class ContributionsView;
class EventInfoView;
class LeaderboardView;
class MilestonesView;
class RulesView;

KARVEX_ENUM(LiveEventContent, Milestones, Leaderboard, Rules, Contributions, EventInfo);

/// The kinds of content under an event screen's tab row.
struct LiveEventContentId {
    using Id = LiveEventContent;

    /// The caption's key; empty for a value outside the five.
    static std::string_view GetLocalizationKey(Id id);
};

/// The controller in charge of one event screen.
class ILiveEventViewController {
public:
    virtual ~ILiveEventViewController() = default;
    virtual void Show() = 0;
    virtual void Dismiss() = 0;
};

/// One tab of the row: its caption, badge and button.
class SimpleTabView : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup(const std::string& caption, int badge, Color eventColor);
    void SetBadge(int badge);
    void SetSelected(bool selected);
    Button& GetButton() const { return *_button; }

private:
    Ref<Button> _button;
    Ref<Label> _captionText;
    Ref<SceneObject> _badge;
    Ref<Label> _badgeText;
    Ref<SceneObject> _selectedMark;
    Color _eventColor;
};

/// The row of tabs above an event screen's content.
class TabsView : public Component {
public:
    struct ViewInfo {
        std::string LocalizationKey;
        /// The tabs in order, with their badges.
        std::vector<std::pair<LiveEventContentId::Id, int>> Tabs;
        LiveEventContentId::Id DefaultTabId = LiveEventContentId::Id::Milestones;
        Color EventColor;
        bool RecoverLastTabSeen = false;
    };

    Signal<LiveEventContentId::Id> OnTabClick;

    void Describe(Fields& fields) override;

    /// Makes the tabs anew and selects the default one, or the one last seen when asked to.
    void Setup(const ViewInfo& viewInfo);
    void SelectTab(LiveEventContentId::Id tabId);
    void SetTabNotificationCount(LiveEventContentId::Id tabId, int count);
    LiveEventContentId::Id SelectedTab() const { return _selected; }
    const std::map<LiveEventContentId::Id, Ref<SimpleTabView>>& Tabs() const { return _tabs; }

private:
    Ref<Transform> _tabsContainer;
    Ref<SceneObject> _tabTemplate;
    std::map<LiveEventContentId::Id, Ref<SimpleTabView>> _tabs;
    LiveEventContentId::Id _selected = LiveEventContentId::Id::Milestones;
    /// The tab the player selected last, on any row, for as long as the game runs.
    static inline LiveEventContentId::Id lastTabSeen = LiveEventContentId::Id::Milestones;
};

/// The container under the tab row: makes each tab's content the first time it is selected, keeps it, and shows
/// only the selected one.
class ContentView : public Component {
public:
    struct ViewInfo {
        core::TagLogger Logger;
        std::string LocalizationKey;
    };

    void Describe(Fields& fields) override;

    void Setup(const ViewInfo& info);
    void Present(LiveEventContentId::Id contentId, bool hasPremiumTrack);
    const Ref<MilestonesView>& GetMilestonesView() const { return _milestonesView; }
    const Ref<LeaderboardView>& GetLeaderboardView() const { return _leaderboardView; }
    const Ref<RulesView>& GetRulesView() const { return _rulesView; }
    const Ref<ContributionsView>& GetContributionsView() const { return _contributionsView; }
    const Ref<EventInfoView>& GetEventInfoView() const { return _eventInfoView; }
    const Ref<SceneObject>& GetMilestoneTemplate(bool hasPremiumTrack) const;
    /// Whether the kind has a template to make its content from.
    bool CanPresent(LiveEventContentId::Id contentId) const;

private:
    Ref<SceneObject> InstantiateContentView(LiveEventContentId::Id contentId, bool hasPremiumTrack);

    Ref<SceneObject> _milestonesViewTemplate;
    Ref<SceneObject> _milestonesViewPremiumTemplate;
    Ref<SceneObject> _leaderboardViewTemplate;
    Ref<SceneObject> _contributionsViewTemplate;
    Ref<SceneObject> _rulesViewTemplate;
    Ref<SceneObject> _eventInfoViewTemplate;
    Ref<Transform> _contentRoot;
    core::TagLogger _logger{{"content-view"}};
    std::map<LiveEventContentId::Id, Ref<SceneObject>> _contentViewsById;
    Ref<MilestonesView> _milestonesView;
    Ref<LeaderboardView> _leaderboardView;
    Ref<RulesView> _rulesView;
    Ref<ContributionsView> _contributionsView;
    Ref<EventInfoView> _eventInfoView;
    std::string _localizationKey;
};

}  // namespace karvex::liveevents
