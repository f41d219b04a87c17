#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "game/profilehub/ranking/ranking_info.h"

namespace karvex {
class Button;
class Image;
class Label;
class ScrollView;
class Tweener;
class Widget;
}  // namespace karvex
namespace karvex::bundles {
class BundleDownloadStatusView;
class Bundles;
}  // namespace karvex::bundles
namespace karvex::clans {
class MultiplayerRankController;
}
namespace karvex::pvp {
struct PvpRankData;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::ui {
class CenteredSelector;
}  // namespace karvex::ui

namespace karvex::profilehub {

class RankingReward;

/// A ranked row, highlighted when it is the player's.
class RankListItem : public Component {
public:
    void Describe(Fields& fields) override;

    void SetPlayerItemEnabled(bool enabled);
    Ref<Image> GetItemBackground() const { return _spriteItemBg; }

protected:
    Ref<Image> _spriteItemBg;
    std::string _playerBgSpriteName;
    std::string _defaultBgSpriteName;
    Color _playerLabelColor = Color::White;
    Ref<Label> _labelPlayerName;
};

/// A reward-tier row: its ranks, its currencies and perhaps a weapon, whose picture waits for its bundle.
class RankingRewardListItem : public Component {
public:
    void Describe(Fields& fields) override;

    /// Follows the bundles, so that the weapon's picture shows once its bundle is in.
    void Setup();
    void UpdateWeaponThumbnail();
    /// The rows of a screen fill themselves.
    virtual void SetRewardData(const RankingReward& reward);
    void SetRankingLabel(const std::string& value);
    void SetSoftCurrentyReward(std::int64_t value);
    void SetHardCurrencyReward(std::int64_t value);
    void SetClanInfo(bool enabled);

protected:
    void OnDestroy() override;
    /// The band's label when it is a share of the ranking: one share, or from one share to another.
    void SetPercentageLabel(const RankingReward& reward);
    /// The tier's weapon and its picture, and, when points are still to go, the marks of the player's tier and of the
    /// next one, the next one's with the points it wants, written in the label of the mark's look that shows (centred
    /// when the tier has no weapon), or else in the label given.
    void ShowTier(const RankingReward& reward, bool isCurrentTier, bool isNextTier, int pointsToNext,
                  const Ref<Label>& labelNextRank);

    std::string _spriteBg1Name;
    std::string _spriteBg2Name;
    std::string _tournamentRangeFormatKey;
    std::string _tournamentRankValueKey;
    std::string _tournamentRankPercentageKey;
    std::string _tournamentRankRangePercentageKey;
    std::string _softCurrencyKey;
    std::string _hardCurrencyKey;
    Ref<Image> _spriteWeaponBg;
    Ref<Image> _spriteItemBg;
    Ref<Label> _labelRank;
    Ref<Image> _weaponTexture;
    Ref<Label> _labelSoftCurrency;
    Ref<Label> _labelHardCurrency;
    Ref<SceneObject> _tapForInfo;
    Ref<bundles::BundleDownloadStatusView> _download;
    Ref<ui::CenteredSelector> _currentRankObjective;
    Ref<ui::CenteredSelector> _nextRankObjective;
    /// Only the arena's reward row has the per-player line; the tournament's does without it.
    Ref<SceneObject> _labelPerPlayerInfo;
    Ref<weapons::WeaponData> _weapon;

private:
    /// Taken at the first setup; a row destroyed before any has none.
    Ref<bundles::Bundles> _bundles;
};

/// A scrolling ranking list: pull it down to ask for it again, a loading row while it is asked, a retry button, a
/// join-squad overlay, and a copy of the player's row pinned to the top or bottom edge while the row itself is out of
/// view.
class MultiplayerRankingBehavior : public Component {
public:
    KARVEX_ENUM(ActiveItemPosition, Top, Bottom);

    void Describe(Fields& fields) override;

    /// Makes `item` the pinned copy of the player's row: hidden, under the scroll view, highlighted.
    void AddAnchoredItem(SceneObject& item);
    virtual void UpdatePlayerAnchoredItem(bool enabled, ActiveItemPosition position);
    void CheckAnchoredItemPosition();
    void BringAnchoredItemForward(SceneObject& item);
    virtual Routine UpdateView();

protected:
    /// The depth the pinned copy's widgets are raised above.
    virtual int NextDepth() const { return 0; }
    void OnCreate() override;
    void OnUpdate() override;

public:
    virtual void ClearList();
    /// Shows or hides the pull indicator by how far the list is pulled, where it stands, and answers whether it shows.
    bool CheckShouldShowUpdate();
    void ShowLoadingItem();
    void RemoveLoadingItem();
    void ShowUpdateButton(bool show);
    void SetJoinClanEnabled(bool enabled);
    void SetTimeLeft(const std::string& text);

    /// The list's parts and the pinned row's state, which the tests read.
    Ref<SceneObject> PlayerListItem() const { return _playerListItem; }
    Ref<SceneObject> AnchoredItem() const { return _playerListItemAnchored; }
    ActiveItemPosition CurrentPosition() const { return _currentPosition; }
    Ref<ScrollView> GetScrollView() const { return _scrollView; }
    Ref<SceneObject> Grid() const { return _grid; }
    Ref<Button> RetryButton() const { return _retryButton; }

protected:
    void OnDestroy() override;
    float DragOffset() const;
    void SetReloadIndicatorVisible(bool visible);
    /// Puts a row made from `templateObject` last under the table, shown.
    Ref<SceneObject> AddToGrid(const Ref<SceneObject>& templateObject);
    void RepositionGrid();

    /// Only the arena's list offers to join a squad; the tournament's has no overlay.
    Ref<SceneObject> _joinClanOverlay;
    /// Our scroll view drags its own content (`ScrollView::SetDraggable`), so no separate drag component is set up.
    /// A list may be set up without one: it then neither scrolls nor pins the player's row, so each use checks.
    Ref<ScrollView> _scrollView;
    Ref<SceneObject> _grid;
    /// The row templates and the retry button may each be left out of a list's view, so each use checks.
    Ref<SceneObject> _listItemInstance;
    Ref<SceneObject> _playerRankListItemInstance;
    Ref<SceneObject> _listItemInterval;
    Ref<SceneObject> _listItemLoading;
    Ref<Button> _retryButton;
    Ref<Label> _labelTimeleft;
    Ref<SceneObject> _reloadMaskRoot;
    std::string _softCurrencyKey;
    std::string _hardCurrencyKey;
    std::string _rankFormatKey;
    std::string _scoreFormatKey;
    float _startYPos = 0;

public:
    /// The list was pulled down past its rest by more than the threshold and let go.
    Signal<> OnDragUpdateList;

protected:
    /// The pinned copy of the player's row, made with the first list that holds that row.
    Ref<SceneObject> _playerListItemAnchored;
    Ref<SceneObject> _playerListItem;

public:
    /// Lays the list out again at the next frame.
    bool updateView = false;

protected:
    Ref<Widget> _playerListItemWidget;
    ActiveItemPosition _currentPosition = ActiveItemPosition::Bottom;

public:
    /// The player's rank, which the screen that fills the list sets; unranked until then.
    int _playerRank = 2147483647;

protected:
    std::map<const Widget*, int> _originalDepths;
    bool _isDragging = false;
    float _dragUpdateTreshold = -50;

private:
    void OnDragStarted();
    void OnDragFinished();
};

/// The ranking as reward tiers, each followed by the ranked entries that earn it, sliding in once filled.
class RankingView : public MultiplayerRankingBehavior {
public:
    void Describe(Fields& fields) override;

    void InjectController(clans::MultiplayerRankController& controller) { _controller = &controller; }
    /// `rankData` holds an empty entry where the ranking skips places. Runs over six frames; the caller starts it.
    Routine PopulateRewardsList(std::vector<Ref<RankingReward>> rewards,
                                std::vector<std::optional<pvp::PvpRankData>> rankData, pvp::PvpRankData playerRankData,
                                bool isClan);
    void AddRankItem(const IRankingInfo& rankData, bool isPlayer, bool showScore);
    virtual bool IsFilled() const { return !_listItems.empty(); }
    /// Also forgets the reward rows it destroys.
    void ClearList() override;
    const std::vector<Ref<RankingRewardListItem>>& ListItems() const { return _listItems; }

protected:
    void OnCreate() override;

    std::vector<Ref<RankingRewardListItem>> _listItems;
    Ref<ScrollView> _centerOnChild;
    clans::MultiplayerRankController* _controller = nullptr;
};

}  // namespace karvex::profilehub
