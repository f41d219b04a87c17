#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/scene/global.h"
#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"
#include "game/liveevents/screens/ranking_view_info.h"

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
class EventsHubResourceProvider;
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

/// The kinds of content under an event screen's tab row.
struct LiveEventContentId {
    KARVEX_ENUM(Id, Milestones, Leaderboard, Rules, Contributions, EventInfo);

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

/// One tab of the row: its caption, count of prizes to collect and button; its look when focused is its kind's.
class TabView : public Component {
public:
    struct ViewInfo {
        std::string LocalizationKey;
        int NumberNotifications = 0;
        LiveEventContentId::Id TabId = LiveEventContentId::Id::Milestones;
        Color EventColor;
        bool DisableSeparator = false;
        Sprite Icon;
    };

    /// Raised with the tab's id when the player presses it. The language has no abstract event that each kind of tab
    /// would implement with its own: both kinds raise this one, on their common base.
    Signal<LiveEventContentId::Id> OnTabClick;

    void Describe(Fields& fields) override;

    virtual void Setup(const ViewInfo& viewInfo) = 0;
    virtual void GainFocus() = 0;
    virtual void LoseFocus() = 0;
    /// Below 1 hides the badge.
    void UpdateNotifications(int numberNotifications);
    bool IsFocused() const { return _focused; }
    Button& GetButton() const { return *_tabButton; }

protected:
    void OnCreate() override;
    /// The caption: the event's text of the tab's key, in upper case.
    void SetCaption(const ViewInfo& viewInfo);

    Ref<Label> _tabLabel;
    Ref<Button> _tabButton;
    Ref<SceneObject> _notificationRoot;
    Ref<Label> _notificationText;
    Ref<Image> _tabImage;
    LiveEventContentId::Id _tabId = LiveEventContentId::Id::Milestones;
    bool _focused = false;
};

/// A tab tinted with the event's colour while focused.
class SimpleTabView : public TabView {
public:
    void Describe(Fields& fields) override;

    void Setup(const ViewInfo& viewInfo) override;
    void GainFocus() override;
    void LoseFocus() override;

private:
    Color _unfocusedColor{1, 1, 1, 0.08F};
    Color _tint;
};

/// A tab with an icon and a separator after it, whose focused look shows more of it.
class TabViewAnimated : public TabView {
public:
    void Describe(Fields& fields) override;

    void Setup(const ViewInfo& viewInfo) override;
    void GainFocus() override;
    void LoseFocus() override;
    bool IsSeparatorShown() const;

private:
    Ref<Image> _icon;
    Color _focusedColor{1, 1, 1, 0.2F};
    Color _unfocusedColor{1, 1, 1, 0.05F};
    std::vector<Ref<SceneObject>> _focusedItems;
    Ref<SceneObject> _separator;
};

/// The row of tabs above an event screen's content.
class TabsView : public ui::ComponentView {
public:
    struct ViewInfo {
        std::string LocalizationKey;
        /// The tabs in the order they appear, with their counts of prizes to collect.
        std::vector<std::pair<LiveEventContentId::Id, int>> TabsIdsAndNotifications;
        LiveEventContentId::Id DefaultTabId = LiveEventContentId::Id::Milestones;
        Color EventColor;
        bool RecoverLastTabSeen = false;
    };

    Signal<LiveEventContentId::Id> OnTabClick;

    void Describe(Fields& fields) override;

    /// Makes the tabs anew and selects the default one, or the one last seen when asked to.
    void Setup(const ViewInfo& viewInfo);
    /// Focuses the tab and tells the listeners, as a press on it does.
    void OnTabClicked(LiveEventContentId::Id tabId);
    /// A tab that the row does not hold is ignored.
    void UpdateNotificationNumber(LiveEventContentId::Id tabId, int numberNotifications);
    /// The events hub's icon of the tab.
    static Sprite SelectIconForTab(LiveEventContentId::Id tabId);
    LiveEventContentId::Id SelectedTab() const { return _selected; }
    const std::map<LiveEventContentId::Id, Ref<TabView>>& Tabs() const { return _tabViews; }

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();

    Ref<TabView> _tabViewTemplate;
    std::map<LiveEventContentId::Id, Ref<TabView>> _tabViews;
    LiveEventContentId::Id _selected = LiveEventContentId::Id::Milestones;
    /// The tab the player selected last, on any row, for as long as the game runs: an engine global, as every mutable
    /// static of ours is, so that it ends with the engine.
    static Global<LiveEventContentId::Id> lastTabSeen;
};

/// The container under the tab row: makes each tab's content the first time it is selected, keeps it, and shows
/// only the selected one.
class ContentView : public Component {
public:
    struct ViewInfo {
        core::TagLogger Logger;
        /// Handed to the leaderboard view when it is made.
        RankingViewInfo LeaderboardInfo;
        /// Handed to the contributions view when it is made.
        RankingViewInfo contributionsInfo;
    };

    void Describe(Fields& fields) override;

    void Setup(const ViewInfo& info);
    void Present(LiveEventContentId::Id contentId, bool hasPremiumTrack);
    const Ref<MilestonesView>& GetMilestonesView() const { return _milestonesView; }
    const Ref<LeaderboardView>& GetLeaderboardView() const { return _leaderboardView; }
    const Ref<RulesView>& GetRulesView() const { return _rulesView; }
    const Ref<ContributionsView>& GetContributionsView() const { return _contributionsView; }
    /// The event-info view.
    const Ref<EventInfoView>& GetEventViewInfo() const { return _eventInfoView; }
    const Ref<MilestonesView>& GetMilestoneTemplate(bool hasPremiumTrack) const;
    /// Whether the kind has a template to make its content from.
    bool CanPresent(LiveEventContentId::Id contentId) const;

private:
    Ref<SceneObject> InstantiateContentView(LiveEventContentId::Id contentId, bool hasPremiumTrack);

    Ref<MilestonesView> _milestonesViewTemplate;
    Ref<MilestonesView> _milestonesViewPremiumTemplate;
    Ref<LeaderboardView> _leaderboardViewTemplate;
    Ref<ContributionsView> _contributionsViewTemplate;
    Ref<RulesView> _rulesViewTemplate;
    Ref<EventInfoView> _eventInfoViewTemplate;
    Ref<Transform> _contentRoot;
    core::TagLogger _logger{{"content-view"}};
    std::map<LiveEventContentId::Id, Ref<SceneObject>> _contentViewsById;
    Ref<MilestonesView> _milestonesView;
    Ref<LeaderboardView> _leaderboardView;
    Ref<ContributionsView> _contributionsView;
    Ref<RulesView> _rulesView;
    Ref<EventInfoView> _eventInfoView;
    RankingViewInfo _leaderboardInfo;
    RankingViewInfo _contributionsInfo;
};

}  // namespace karvex::liveevents
