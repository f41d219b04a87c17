#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/controls/reusable_scroll.h"
#include "game/liveevents/hub/reward_thumbnail_view.h"
#include "game/liveevents/model/leaderboard.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/screens/ranking_view_info.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::app {
class IDataFetcherWithError;
}

namespace karvex::bundles {
class ThumbnailFromBundleView;
class ThumbnailFromBundleViewController;
}  // namespace karvex::bundles

namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex::weapons {
class Arsenal;
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::liveevents {

class ContentView;
class EventsHubRewardClaimerViewController;
struct Reward;
class TabsView;

/// One prize cell of a ranking row: the prize's picture in the slot of its kind, its amount, and a mark once collected;
/// a weapon's opens the arsenal on it.
class RewardView : public Component {
public:
    using RewardViewInfo = EventHubRewardsViewDataBuilder::RewardViewInfo;

    /// A cell's record and the bundle picture it is to fill.
    struct RewardThumbnailInfo {
        RewardViewInfo RewardViewData;
        Ref<bundles::ThumbnailFromBundleView> ThumbnailInfo;
    };

    struct ViewInfo {
        core::TagLogger Logger;
        RewardViewInfo RewardViewInfo;
    };

    /// With the weapon when the prize is one the player's inventory knows, else with none.
    Signal<Ref<weapons::WeaponData>> OnViewOpenArsenal;

    void Describe(Fields& fields) override;

    void Setup(const ViewInfo& viewInfo);
    void ChoseRewardImageThumbnail();
    void SetThumbnailAsClaimed();
    /// The record with the bundle picture of a gear, weapon or special bullet prize; empty for the others.
    RewardThumbnailInfo GetThumbnailInfo(RewardType type) const;
    // What the cell shows, read by the tests: whether it is marked collected, greyed, and for which prize.
    bool IsClaimed() const { return _claimed; }
    bool IsThumbnailGreyed() const { return _slots.IsGreyed(); }
    const RewardViewInfo& RewardViewData() const { return _rewardViewData; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Button> _rewardButton;
    /// The pictures, the generic currency's picture and the grey material, shared with the reward thumbnail view; the
    /// record lists them in their places among the fields below.
    RewardThumbnailSlots _slots;
    Ref<Label> _rewardText;
    Ref<SceneObject> _undefinedThumbnail;
    Ref<SceneObject> _claimedIcon;
    core::TagLogger _logger;
    RewardViewInfo _rewardViewData;
    bool _claimed = false;
};

/// One row of an event's ranking: the medal and rank, the player or squad, the score and the rank's prizes as cells,
/// with a collect button on the player's own row while its prize waits; before the ranking opens, a band of ranks
/// and its prizes. The list recycles it: each set-up starts from `Reset`.
class RankingElementView : public ui::ReusableScrollItem {
public:
    struct ViewInfo {
        core::TagLogger Logger;
        LeaderboardEntry Entry;
        std::optional<Sprite> MedalSprite;
        const liveevents::Reward* Reward = nullptr;
        bool IsCurrentPlayer = false;
        bool Claimable = false;
        bool Claimed = false;
    };

    struct LockedViewInfo {
        core::TagLogger Logger;
        std::optional<Sprite> MedalSprite;
        const liveevents::Reward* Reward = nullptr;
        std::string Name;
    };

    Signal<> OnViewClaimReward;
    Signal<Ref<weapons::WeaponData>> OnViewOpenArsenal;
    /// Another player's name was touched: with that player's public id.
    Signal<const std::string&> OnViewPlayerProfileClick;

    void Describe(Fields& fields) override;
    RectTransform& GetRectTransform() override;

    void Setup(const ViewInfo& viewInfo);
    void SetupLocked(const LockedViewInfo& viewInfo);
    /// Replaces whoever opens the profile.
    void SetOnViewPlayerProfileClick(std::function<void(const std::string&)> handler);
    void Reset();
    std::string FormatScore(std::int64_t score) const;
    /// Hides the collect button and greys every cell; only once the server has granted the prize.
    void MarkClaimed();
    bool IsClaimButtonShown() const;
    /// A weapon cell's touch, passed on.
    void OnOpenArsenal(const Ref<weapons::WeaponData>& weapon) { OnViewOpenArsenal(weapon); }
    // Read by the tests: whether the row's prize shows as collected, and the cells it made for it.
    bool IsRewardGreyed() const { return _claimed; }
    const std::vector<Ref<RewardView>>& RewardViews() const { return _rewardViews; }
    const std::vector<RewardView::RewardThumbnailInfo>& WeaponThumbnailInfos() const { return _weaponThumbnailInfos; }
    const std::vector<RewardView::RewardThumbnailInfo>& GearThumbnailInfos() const { return _gearThumbnailInfos; }
    const std::vector<RewardView::RewardThumbnailInfo>& SpecialBulletThumbnailInfos() const {
        return _specialBulletThumbnailInfos;
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetupRewardThumbnails(bool isCurrentPlayer, bool claimed, const Reward* reward);
    void SetBackground(bool highlighted);

    Ref<RectTransform> _rootTransform;
    Ref<Image> _positionImage;
    Ref<Label> _positionText;
    Ref<Label> _nameText;
    Ref<Button> _nameButton;
    Ref<Transform> _prizesRoot;
    Ref<Button> _claimButton;
    Ref<Label> _claimText;
    Ref<Label> _scoreText;
    Ref<Image> _backgroundImage;
    Color _backgroundHighlightColor{0.96F, 0.65F, 0.14F, 0.22F};
    Ref<SceneObject> _highlightBar;
    Color _backgroundOthersColor{0.16F, 0.19F, 0.23F, 1};
    Ref<SceneObject> _bottomBar;
    Ref<RewardView> _rewardViewTemplate;
    ScoreFormatting _scoreFormatting = ScoreFormatting::Formatted;
    // Weak, as every scene reference: a cell destroyed from outside the row reads as empty, and each use passes over it
    // rather than throw.
    std::vector<Ref<RewardView>> _rewardViews;
    std::vector<RewardView::RewardThumbnailInfo> _weaponThumbnailInfos;
    std::vector<RewardView::RewardThumbnailInfo> _gearThumbnailInfos;
    std::vector<RewardView::RewardThumbnailInfo> _specialBulletThumbnailInfos;
    std::string _playerId;
    core::TagLogger _logger;
    bool _claimed = false;
};

/// The names of the ranking's columns.
class RankingHeaderView : public Component {
public:
    static constexpr std::string_view rankLocalizationKey = "Patent";
    static constexpr std::string_view nameLocalizationKey = "Player";
    static constexpr std::string_view prizesLocalizationKey = "Prize";
    static constexpr std::string_view scoreLocalizationKey = "PvpPoints";
    static constexpr std::string_view squadLocalizationKey = "DezivesNestSquad";

    void Describe(Fields& fields) override;

    void Setup(const std::string& localizationKey, bool isSquad);
    /// Without the name and score columns, which a band of ranks has not.
    void SetupLocked(const std::string& localizationKey, bool isSquad);

private:
    std::string FormatText(const std::string& text) const;

    Ref<Label> _positionText;
    Ref<Label> _nameText;
    Ref<Label> _prizesText;
    Ref<Label> _scoreText;
    HeaderTextFormatting _headerTextFormatting = HeaderTextFormatting::None;
};

/// The leaderboard tab: the ranking with the player's row pinned below, or why it cannot be shown. The ranking is a
/// recycling list: however many entries, only the rows that fit and a few more exist.
class LeaderboardView : public Component {
public:
    static constexpr std::string_view leaderboardLockedLocalizationKey = "LeaderboardUnlockRequirement";
    /// Between two rows.
    static constexpr float rowSpacing = 2;

    using ViewInfo = RankingViewInfo;

    Signal<> OnViewClaimReward;
    Signal<Ref<weapons::WeaponData>> OnViewOpenArsenal;
    Signal<const std::string&> PlayerProfileClick;

    void Describe(Fields& fields) override;

    void Setup(const ViewInfo& info);
    void SpawnRank(const Leaderboard& leaderboard, bool isSquadEvent);
    /// The pinned bar on the player's entry; none hides it, as when the player's position is outside the entries.
    void BuildPlayerBar(const LeaderboardEntry* entry);
    void ShowLoading();
    void ShowLocked(std::int64_t pointsToUnlock, const Leaderboard& leaderboard, bool isSquadEvent);
    /// The prize tiers, ranks and prizes, while the ranking is locked.
    void SpawnLockedRank(const Leaderboard& leaderboard, bool isSquadEvent);
    /// A tier's ranks: "4-10", "2" for a tier of one rank, "11+" for the last.
    static std::string LockedRankLabel(const std::vector<LeaderboardRewardConfig>& configs, std::size_t index);
    void ShowMatchmakingStatus(std::string_view statusAsLocalizationKey);
    void ShowError(const std::string& errorMessage);
    /// The list's rows: entry `index` of the ranking, or tier `index` while locked.
    void SetupRankElement(ui::ReusableScrollItem& item, int index);
    void SetupLockedRankElement(ui::ReusableScrollItem& item, int index);
    /// Down to the bottom, where the player's bar would be: the tiers have none.
    void SetRankingContainerToFullSizeForLockedView();
    /// The row's weapon, gear and special-bullet pictures from their bundles, in place of those of its last entry.
    void SetupItemsRewards(RankingElementView& row);
    /// The player's rows take the claim as granted, and so do those that show them later.
    void MarkPlayerRewardClaimed();
    bool ContentBuilt() const { return _contentBuilt; }
    /// The rows that exist, from the top of the list.
    std::vector<Ref<RankingElementView>> Rows() const;
    /// The list itself, which the tests scroll and measure.
    ui::ReusableScroll& ReusableScroll() const { return *_reusableScroll; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Clear();
    void ShowOnly(const Ref<SceneObject>& shown);
    void PrepareList(int count, void (LeaderboardView::*setItem)(ui::ReusableScrollItem&, int));
    void OnRowMade(ui::ReusableScrollItem& item);
    void SetHeader(bool isSquadEvent, bool locked);
    void DismissThumbnails(const RankingElementView* row);
    /// Back over the player's bar, after the tiers.
    void RestoreRankingContainerSize();
    /// The medal of a ranked position; none before the view is set up.
    std::optional<Sprite> MedalOf(int position) const;

    Ref<SceneObject> _rankingRoot;
    Ref<RectTransform> _rankingContainer;
    Ref<ui::ReusableScroll> _reusableScroll;
    Ref<RankingHeaderView> _rankingHeaderView;
    Ref<RankingElementView> _rankingElementViewTemplate;
    /// The pinned bar as a whole, shown and hidden with the player's row; `playerButton` is the part of it pressed.
    Ref<SceneObject> _playerBar;
    Ref<Label> _playerPositionText;
    Ref<Label> _playerNameText;
    Ref<Label> _playerScoreText;
    Ref<Button> _playerButton;
    Ref<SceneObject> _emptyLoadingWindow;
    Ref<SceneObject> _messageRoot;
    Ref<Label> _messageText;
    Ref<SceneObject> _errorRoot;
    Ref<Label> _errorText;
    bool _showLeaderboardWhileLocked = false;
    bool _contentBuilt = false;
    /// A copy of the data shown, whose result a granted claim marks.
    Leaderboard _leaderboard;
    core::TagLogger _logger;
    std::string _localizationKey;
    std::shared_ptr<const pvp::IRankingSpriteProvider> _rankingSpriteProvider;
    std::vector<LeaderboardEntry> _entries;
    int _playerPosition = 0;
    bool _isSquadRanking = false;
    /// The reward pictures' loaders of each row, which live as long as the row shows its entry.
    std::unordered_map<const RankingElementView*,
                       std::vector<std::shared_ptr<bundles::ThumbnailFromBundleViewController>>>
        _thumbnailPresenters;
    /// The list frame's bottom before the locked tiers stretched it.
    std::optional<float> _containerBottom;
};

/// Decides what the leaderboard tab shows from the event and its leaderboard's fetcher, and claims the player's prize.
class LeaderboardViewController : public Tracked {
public:
    LeaderboardViewController(const core::TagLogger& logger, std::string liveEventId, ContentView& contentView,
                              TabsView& tabsView, app::IDataFetcherWithError& leaderboardDataFetcher,
                              Ref<ui::ScreenViewPresenter> viewPresenter, Ref<weapons::Arsenal> arsenal,
                              EventsHubRewardClaimerViewController& eventsHubRewardClaimerViewController);

    Signal<const std::string&> PlayerProfileClick;
    ~LeaderboardViewController() override;

    void Present();
    void BuildContent();
    void ShowError();
    void ShowError(const std::string& error);
    void Dismiss();
    /// A claim is on its way; the tests wait on it.
    bool IsLocked() const { return _locked; }

    /// The arsenal on the one weapon.
    void OnOpenArsenal(const Ref<weapons::WeaponData>& weapon);

private:
    void OnClaimReward();
    void SubscribeView();

    core::TagLogger _logger;
    std::string _liveEventId;
    ContentView& _contentView;
    TabsView& _tabsView;
    Ref<app::IDataFetcherWithError> _leaderboardDataFetcher;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    // Tracked: the arsenal's view may be gone with the menus; the screen is then presented without a list.
    Ref<weapons::Arsenal> _arsenal;
    EventsHubRewardClaimerViewController& _eventsHubRewardClaimerViewController;
    /// The view whose events are heard: each view is subscribed to once, however often the tab opens.
    Ref<LeaderboardView> _subscribedView;
    bool _locked = false;
    bool _dismissed = false;
};

}  // namespace karvex::liveevents
