#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "game/liveevents/model/leaderboard.h"

namespace karvex {
class Button;
class Label;
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class CustomRotatedGradient;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::liveevents {

class ContentView;
struct LiveEvent;
struct ViewDeepLink;

/// One row of a squad event's contributions: a contributor with their points, the separator, a member without points,
/// or a placeholder.
class ContributionElementView : public Component {
public:
    KARVEX_ENUM(Face, Contributing, Separator, NonContributing, Empty);

    Signal<const std::string&> ProfileClick;

    void Describe(Fields& fields) override;
    void SetupContributing(const ContributorEntry& entry, bool isPlayer);
    void SetupSeparator(const std::string& localizationKey);
    void SetupNonContributing(const NonContributorEntry& entry, bool isPlayer);
    void SetupEmpty();
    Face CurrentFace() const { return _face; }
    bool IsPlayerRow() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Label> _positionText;
    Ref<Label> _nameText;
    Ref<Label> _scoreText;
    Ref<Button> _profileButton;
    Ref<SceneObject> _highlight;
    Ref<SceneObject> _separator;
    Ref<Label> _separatorText;
    Ref<SceneObject> _row;
    std::string _publicId;
    Face _face = Face::Empty;
};

/// The contributions tab: the squad's contributors with their points, then those who did not take part, with a bar for
/// the player's own row.
class ContributionsView : public Component {
public:
    static constexpr std::string_view contributionsLockedKey = "ContributionLocked";
    static constexpr int emptyRows = 4;

    struct ViewInfo {
        core::TagLogger Logger;
        std::string LocalizationKey;
    };

    Signal<const std::string&> PlayerProfileClick;

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    void SpawnRank(ContributionInfo& info);
    void SpawnEmptyRank();
    void BuildPlayerBar(const ContributorEntry* entry);
    void ShowLocked();
    void SetPlayerProfileClick(std::function<void(const std::string&)> handler);
    void Dismiss();
    const std::vector<Ref<ContributionElementView>>& Rows() const { return _rows; }
    bool IsPlayerBarShown() const;
    bool IsLockedShown() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Clear();
    Ref<ContributionElementView> AddRow();

    Ref<SceneObject> _contributionsRoot;
    Ref<SceneObject> _emptyOverlay;
    Ref<Transform> _contributionsContainer;
    Ref<ContributionElementView> _contributionElementTemplate;
    bool _showEmptyRankIfLocked = true;
    Ref<SceneObject> _playerBar;
    Ref<Label> _playerPositionText;
    Ref<Label> _playerNameText;
    Ref<Label> _playerScoreText;
    Ref<Button> _playerButton;
    Ref<SceneObject> _messageRoot;
    Ref<Label> _messageText;
    core::TagLogger _logger{{"contributions-view"}};
    std::string _localizationKey;
    std::vector<Ref<ContributionElementView>> _rows;
    int _playerPosition = -1;
};

/// Fills the contributions tab each time it opens.
class ContributionsViewController : public Tracked {
public:
    ContributionsViewController(const core::TagLogger& logger, const LiveEvent& liveEvent, ContentView& contentView);
    ~ContributionsViewController() override;

    Signal<const std::string&> PlayerProfileClick;

    void Present() { BuildContent(); }
    void BuildContent();
    void Dismiss();

private:
    core::TagLogger _logger;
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
    void OnCreate() override;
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

private:
    void GoToSisterEvent();

    core::TagLogger _logger;
    std::string _eventId;
    Ref<EventContributionModeView> _view;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
};

}  // namespace karvex::liveevents
