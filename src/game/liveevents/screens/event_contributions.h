#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/controls/reusable_scroll.h"
#include "framework/ui/views/component_view.h"
#include "game/liveevents/model/leaderboard.h"
#include "game/liveevents/screens/ranking_view_info.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class CustomRotatedGradient;
class ScreenViewController;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::liveevents {

class ContentView;
struct LiveEvent;
struct ViewDeepLink;

/// A contributor of the squad: medal, position, name and points, highlighted on the player's own row.
class ContributingEntryView : public ui::ComponentView {
public:
    using ScoreFormatting = liveevents::ScoreFormatting;

    struct ViewInfo {
        ContributorEntry Entry;
        std::optional<Sprite> MedalSprite;
        bool IsCurrentPlayer = false;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    void SetOnNameClick(std::function<void()> action);
    std::string FormatScore(std::int64_t score) const;
    /// Whether the face is drawn as the player's own row.
    bool IsHighlighted() const;

private:
    Ref<Image> _positionImage;
    Ref<Label> _positionText;
    Ref<Label> _nameText;
    Ref<Button> _nameButton;
    Ref<Label> _scoreText;
    Ref<Image> _backgroundImage;
    Color _backgroundHighlightColor{0.12F, 0.61F, 1, 0.2F};
    Ref<SceneObject> _highlightBar;
    Color _backgroundNormalColor{0.16F, 0.19F, 0.23F, 1};
    Ref<SceneObject> _bottomBar;
    ScoreFormatting _scoreFormatting = ScoreFormatting::Formatted;
};

/// The line over the members who have not taken part.
class ContributionSeparatorView : public ui::ComponentView {
public:
    static constexpr std::string_view separatorLocalizationKey = "PlayersBelowNotParticipating";

    void Describe(Fields& fields) override;
    void Setup(const std::string& localizationKey);

private:
    Ref<Label> _separatorText;
    Ref<Image> _backgroundImage;
    Color _backgroundColor{0.07F, 0.1F, 0.13F, 1};
};

/// A member of the squad who has not taken part.
class NonContributingEntryView : public ui::ComponentView {
public:
    struct ViewInfo {
        NonContributorEntry Entry;
        bool IsCurrentPlayer = false;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    void SetOnNameClick(std::function<void()> action);
    bool IsHighlighted() const;

private:
    Ref<Label> _nameText;
    Ref<Button> _nameButton;
    Ref<Image> _backgroundImage;
    Color _backgroundHighlightColor{0.12F, 0.61F, 1, 0.2F};
    Ref<SceneObject> _highlightBar;
    Color _backgroundNormalColor{0.16F, 0.19F, 0.23F, 1};
    Ref<SceneObject> _bottomBar;
};

/// A placeholder row of a locked table.
class EmptyEntryView : public ui::ComponentView {
public:
    static constexpr std::string_view columnText = "--";

    void Describe(Fields& fields) override;
    void Setup();

private:
    Ref<Label> _positionText;
    Ref<Label> _nameText;
    Ref<Label> _scoreText;
    Ref<Image> _backgroundImage;
    Color _backgroundNormalColor{0.16F, 0.19F, 0.23F, 1};
    Ref<SceneObject> _bottomBar;
};

/// One row of a squad event's contributions, which shows one of its four faces: a contributor with their points, the
/// separator, a member without points, or a placeholder. The list recycles it from face to face.
class ContributionElementView : public ui::ReusableScrollItem {
public:
    KARVEX_ENUM(Face, Contributing, Separator, NonContributing, Empty);
    using ProfileHandler = std::function<void(const std::string&)>;

    /// Raised with the public id of the entry shown; each entry's set-up replaces its one handler.
    Signal<const std::string&> OnViewPlayerProfileClick;

    void Describe(Fields& fields) override;
    RectTransform& GetRectTransform() override;
    void SetupContributingEntry(const ContributingEntryView::ViewInfo& info, ProfileHandler onViewPlayerProfileClick);
    /// The entry shown last, and who opens its profile, stay; its faces are hidden.
    void SetupSeparator(const std::string& localizationKey);
    void SetupNonContributingEntry(const NonContributingEntryView::ViewInfo& info,
                                   ProfileHandler onViewPlayerProfileClick);
    void SetupEmptyEntry();
    /// Opens the profile of the entry shown, when there is one.
    void OnPlayerProfileClick();
    // What the row shows, read by the tests.
    /// The face on screen, read from the faces themselves.
    Face CurrentFace() const;
    /// Whether the face on screen is drawn as the player's own row.
    bool IsPlayerRow() const;
    const std::string& PlayerId() const { return _playerId; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ShowOnly(ui::ComponentView* shown);

    Ref<RectTransform> _rootTransform;
    Ref<ContributingEntryView> _contributingEntryView;
    Ref<ContributionSeparatorView> _contributionSeparatorView;
    Ref<NonContributingEntryView> _nonContributingEntryView;
    Ref<EmptyEntryView> _emptyEntryView;
    std::string _playerId;
};

/// The names of the contributions' columns.
class ContributionsHeaderView : public Component {
public:
    using HeaderTextFormatting = liveevents::HeaderTextFormatting;

    static constexpr std::string_view rankLocalizationKey = "Patent";
    static constexpr std::string_view nameLocalizationKey = "Player";
    static constexpr std::string_view scoreLocalizationKey = "PvpPoints";

    void Describe(Fields& fields) override;
    void Setup(const std::string& localizationKey);

private:
    std::string FormatText(const std::string& text) const;

    Ref<Label> _positionText;
    Ref<Label> _nameText;
    Ref<Label> _scoreText;
    HeaderTextFormatting _headerTextFormatting = HeaderTextFormatting::None;
};

/// The contributions tab: the squad's contributors with their points, then those who did not take part, with a bar for
/// the player's own row. The rows are a recycling list: only those that fit and a few more exist.
class ContributionsView : public Component {
public:
    static constexpr std::string_view contributionsLockedKey = "ContributionLocked";
    static constexpr int emptyRows = 4;
    /// Between two rows.
    static constexpr float rowSpacing = 2;

    using ViewInfo = RankingViewInfo;

    Signal<const std::string&> PlayerProfileClick;

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    void SpawnRank(ContributionInfo& info);
    void SpawnEmptyRank();
    void BuildPlayerBar(const ContributorEntry* entry);
    void ShowLocked();
    /// Down to the bottom, over the player's bar.
    void SetContributionsRootToFullSize();
    void SetPlayerProfileClick(std::function<void(const std::string&)> handler);
    void Dismiss();
    /// The list's rows: the contributors, then the separator and those without points; or a placeholder.
    void SetupContributionElement(ui::ReusableScrollItem& item, int index);
    void SetupEmptyContributionElement(ui::ReusableScrollItem& item, int index);
    /// One look of a row each: contributor `index`, the separator, member `index` of those without points, a
    /// placeholder.
    void SetupContributingEntry(ContributionElementView& row, int index);
    void SetupContributionSeparator(ContributionElementView& row);
    void SetupNonContributingEntry(ContributionElementView& row, int index);
    void SetupEmptyEntry(ContributionElementView& row);
    /// The rows that exist, from the top of the list.
    std::vector<Ref<ContributionElementView>> Rows() const;
    // The list and the player's bar, read by the tests.
    ui::ReusableScroll& ReusableScroll() const { return *_reusableScroll; }
    bool IsPlayerBarShown() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Clear();
    void PrepareList(int count, void (ContributionsView::*setItem)(ui::ReusableScrollItem&, int));
    /// The medal of a ranked position; none before the view is set up.
    std::optional<Sprite> MedalOf(int position) const;
    /// Plays the info-button sound, then raises `PlayerProfileClick`.
    void OpenProfile(const std::string& publicId);
    /// Whether the entry is the local player's, by public id.
    static bool IsPlayer(const std::string& publicId);

    Ref<SceneObject> _contributionsRoot;
    Ref<SceneObject> _emptyOverlay;
    Ref<ui::ReusableScroll> _reusableScroll;
    Ref<ContributionsHeaderView> _contributionsHeaderView;
    Ref<ContributionElementView> _contributionElementTemplate;
    bool _showEmptyRankIfLocked = true;
    // The bar the player's row shows in, hidden and shown as a whole; `playerButton` is the part of it that is
    // pressed, which the template may make smaller than the bar.
    Ref<SceneObject> _playerBar;
    Ref<Label> _playerPositionText;
    Ref<Label> _playerNameText;
    Ref<Label> _playerScoreText;
    Ref<Button> _playerButton;
    Ref<SceneObject> _messageRoot;
    Ref<Label> _messageText;
    core::TagLogger _logger{{"contributions-view"}};
    std::string _localizationKey;
    std::shared_ptr<const pvp::IRankingSpriteProvider> _rankingSpriteProvider;
    std::vector<ContributorEntry> _contributorsEntries;
    std::vector<NonContributorEntry> _nonContributorsEntries;
    int _playerPosition = -1;
};

/// Fills the contributions tab each time it opens.
class ContributionsViewController : public Tracked {
public:
    ContributionsViewController(const core::TagLogger& logger, const LiveEvent& liveEvent, ContentView& contentView);
    ~ContributionsViewController() override;

    Signal<const std::string&> PlayerProfileClick;

    /// Run on each selection of the tab: the contributions are built anew every time.
    void Present() { BuildContent(); }
    void BuildContent();
    void Dismiss();

private:
    core::TagLogger _logger;
    // The event by its id, found again at each build: a refresh of the events list replaces the event records.
    std::string _eventId;
    ContentView& _contentView;
};

/// Whether the player's squad won or lost its war, in the colour of the outcome.
class WarResultLabelView : public Component {
public:
    static constexpr std::string_view yourSquadKey = "LiveEventSquadWarsYourSquad";
    static constexpr std::string_view wonKey = "LiveEventSquadWarsWon";
    static constexpr std::string_view lostKey = "LiveEventSquadWarsLost";

    void Describe(Fields& fields) override;
    /// The gradient's first key takes the outcome's colour; its second stays.
    void Setup(bool wonWar);

private:
    Ref<Label> _resultLabel;
    Ref<ui::CustomRotatedGradient> _gradient;
    Color _wonColor{0.29F, 0.70F, 0.27F, 1};
    Color _lostColor{0.85F, 0.25F, 0.25F, 1};
};

/// Whether an event counts the squad's points or the player's, with a way to its sister event.
class EventContributionModeView : public Component {
public:
    struct ViewInfo {
        std::string localizationKey;
        std::string eventType;
        bool hasSisterEvent = false;
    };

    Signal<> GoToSisterEventButtonClick;

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    bool ContentBuilt() const { return _contentBuilt; }

protected:
    void OnDestroy() override;

private:
    Ref<Label> _eventTypeText;
    Ref<Label> _goToSisterEventText;
    Ref<Button> _sisterEventButton;
    bool _contentBuilt = false;
};

/// Fills the contribution-mode badge once, and jumps to the sister event.
class EventContributionModeViewController : public Tracked {
public:
    EventContributionModeViewController(const core::TagLogger& logger, const LiveEvent& liveEvent,
                                        Ref<EventContributionModeView> view,
                                        Ref<ui::ScreenViewPresenter> viewPresenter);
    ~EventContributionModeViewController() override;

    void Present() { BuildContent(); }
    void BuildContent();
    /// The controller of the link's menu screen with the link's arguments; none for a screen the game lacks.
    std::shared_ptr<ui::ScreenViewController> GetDeepLinkScreenViewController(const ViewDeepLink& deepLink) const;

private:
    void GoToSisterEvent();

    core::TagLogger _logger;
    // The event by its id, found again at each use: a refresh of the events list replaces the event records.
    std::string _eventId;
    // Tracked: the badge goes with the screen's view, which may be destroyed before this controller is dropped; a
    // build or the destructor then leaves it alone.
    Ref<EventContributionModeView> _eventContributionModeView;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
};

}  // namespace karvex::liveevents
