#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "game/liveevents/model/leaderboard.h"

namespace karvex {
class Button;
class Label;
class ScrollView;
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::app {
class IDataFetcherWithError;
}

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
class TabsView;

/// One row of an event's ranking: the rank, the player, the score and the rank's reward, with a claim button on the
/// player's own row once the reward is theirs.
class RankingElementView : public Component {
public:
    struct Data {
        LeaderboardEntry entry;
        const Reward* reward = nullptr;
        bool isCurrentPlayer = false;
        bool claimable = false;
        bool claimed = false;
    };

    Signal<> ClaimClicked;
    /// A name other than the player's own was touched: with that player's public id.
    Signal<const std::string&> ProfileClick;
    /// A prize that holds a weapon was touched.
    Signal<Ref<weapons::WeaponData>> WeaponClicked;

    void Describe(Fields& fields) override;

    void Setup(const Data& data);
    /// A tier of ranks and its prize, before the ranking is open.
    void SetupLocked(const std::string& positionLabel, const Reward* reward);
    /// Hides the claim button and greys the reward; only once the server has granted it.
    void MarkClaimed();
    bool IsClaimButtonShown() const;
    bool IsRewardGreyed() const { return _claimed; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Label> _positionText;
    Ref<Label> _nameText;
    Ref<Label> _scoreText;
    Ref<Label> _rewardText;
    Ref<Button> _claimButton;
    Ref<SceneObject> _highlight;
    Ref<Button> _profileButton;
    Ref<Button> _prizeButton;
    std::string _publicId;
    Ref<weapons::WeaponData> _weapon;
    bool _claimed = false;
};

/// The leaderboard tab: the ranking with the player's row pinned below, or why it cannot be shown.
class LeaderboardView : public Component {
public:
    static constexpr std::string_view leaderboardLockedLocalizationKey = "LeaderboardUnlockRequirement";

    struct ViewInfo {
        core::TagLogger Logger;
        std::string LocalizationKey;
    };

    Signal<> OnViewClaimReward;
    Signal<Ref<weapons::WeaponData>> OnViewOpenArsenal;
    Signal<const std::string&> PlayerProfileClick;

    void Describe(Fields& fields) override;

    void Setup(const ViewInfo& info);
    void SpawnRank(const Leaderboard& leaderboard, bool isSquadEvent);
    void BuildPlayerBar(const LeaderboardEntry* entry);
    void ShowLoading();
    void ShowLocked(std::int64_t pointsToUnlock, const Leaderboard& leaderboard, bool isSquadEvent);
    /// The prize tiers, ranks and prizes, while the ranking is locked.
    void SpawnLockedRank(const Leaderboard& leaderboard, bool isSquadEvent);
    /// A tier's ranks: "4-10", "2" for a tier of one rank, "11+" for the last.
    static std::string LockedRankLabel(const std::vector<LeaderboardRewardConfig>& configs, std::size_t index);
    void ShowMatchmakingStatus(std::string_view statusAsLocalizationKey);
    void ShowError(const std::string& errorMessage);
    /// The player's rows take the claim as granted.
    void MarkPlayerRewardClaimed();
    bool ContentBuilt() const { return _contentBuilt; }
    const std::vector<Ref<RankingElementView>>& Rows() const { return _rows; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Clear();
    void ShowOnly(const Ref<SceneObject>& shown);
    Ref<RankingElementView> AddRow(const std::string& name);
    void SetHeader(bool isSquadEvent);

    Ref<SceneObject> _rankingRoot;
    Ref<Transform> _rankingContainer;
    Ref<SceneObject> _rankingElementViewTemplate;
    Ref<SceneObject> _playerBar;
    Ref<Button> _playerButton;
    Ref<Label> _nameHeader;
    Ref<ScrollView> _scroller;
    bool _showLeaderboardWhileLocked = false;
    Ref<Label> _playerPositionText;
    Ref<Label> _playerNameText;
    Ref<Label> _playerScoreText;
    Ref<SceneObject> _emptyLoadingWindow;
    Ref<SceneObject> _messageRoot;
    Ref<Label> _messageText;
    Ref<SceneObject> _errorRoot;
    Ref<Label> _errorText;
    core::TagLogger _logger;
    std::string _localizationKey;
    std::vector<Ref<RankingElementView>> _rows;
    int _playerPosition = 0;
    bool _contentBuilt = false;
};

/// Decides what the leaderboard tab shows from the event and its leaderboard's fetcher, and claims the player's prize.
class LeaderboardViewController : public Tracked {
public:
    LeaderboardViewController(const core::TagLogger& logger, std::string liveEventId, ContentView& contentView,
                              TabsView* tabsView, app::IDataFetcherWithError& leaderboardDataFetcher,
                              Ref<ui::ScreenViewPresenter> viewPresenter, Ref<weapons::Arsenal> arsenal,
                              EventsHubRewardClaimerViewController& eventsHubRewardClaimerViewController);

    Signal<const std::string&> PlayerProfileClick;
    ~LeaderboardViewController() override;

    void Present();
    void BuildContent();
    void ShowError();
    void ShowError(const std::string& error);
    void Dismiss();
    bool IsLocked() const { return _locked; }

    /// The arsenal on the one weapon.
    void OnOpenArsenal(const Ref<weapons::WeaponData>& weapon);

private:
    void OnClaimReward();
    void SubscribeView();

    core::TagLogger _logger;
    std::string _liveEventId;
    ContentView& _contentView;
    TabsView* _tabsView;
    Ref<app::IDataFetcherWithError> _leaderboardDataFetcher;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<weapons::Arsenal> _arsenal;
    EventsHubRewardClaimerViewController& _eventsHubRewardClaimerViewController;
    /// The view whose events are heard: each view is subscribed to once, however often the tab opens.
    Ref<LeaderboardView> _subscribedView;
    bool _locked = false;
    bool _dismissed = false;
};

}  // namespace karvex::liveevents
