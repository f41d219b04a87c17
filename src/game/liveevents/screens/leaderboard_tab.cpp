#include "game/liveevents/screens/leaderboard_tab.h"

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "game/app/app.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_provider.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_screen_parts.h"
#include "game/liveevents/screens/milestones.h"
#include "game/liveevents/service/event_handler.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(RankingElementView);
KARVEX_COMPONENT(LeaderboardView);

namespace {

constexpr std::string_view EmptyLeaderboardError = "KVXC-LVEVT-003";

LiveEvent* FindEvent(const std::string& id) {
    LiveEvents* events = App::ServicesProvider().GetLiveEventsService().GetLiveEvents();
    return events ? events->GetEvent(id) : nullptr;
}

}  // namespace

void RankingElementView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("positionText", _positionText);
    fields.Required("nameText", _nameText);
    fields.Required("scoreText", _scoreText);
    fields.Required("rewardText", _rewardText);
    fields.Required("claimButton", _claimButton);
    fields("highlight", _highlight);
}

void RankingElementView::OnCreate() {
    _claimButton->Clicked.Subscribe(this, [this] { ClaimClicked(); });
}

void RankingElementView::OnDestroy() {
    if (_claimButton) _claimButton->Clicked.UnsubscribeAll(this);
    ClaimClicked.Clear();
}

void RankingElementView::Setup(const Data& data) {
    _positionText->SetText(Format("{0}", data.entry.position));
    _nameText->SetText(data.entry.GetDisplayName());
    _scoreText->SetText(Format("{0:N0}", data.entry.score));
    _rewardText->SetText(data.reward ? Join(MilestonesViewController::DescribeReward(*data.reward), ", ") : "");
    if (_highlight) _highlight->SetActive(data.isCurrentPlayer);
    _claimButton->GetSceneObject().SetActive(data.claimable);
    _claimed = data.claimed;
    _rewardText->SetColor(_claimed ? Color::Gray : Color::White);
}

void RankingElementView::MarkClaimed() {
    _claimed = true;
    _claimButton->GetSceneObject().SetActive(false);
    _rewardText->SetColor(Color::Gray);
}

bool RankingElementView::IsClaimButtonShown() const {
    return _claimButton->GetSceneObject().ActiveSelf();
}

void LeaderboardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rankingRoot", _rankingRoot);
    fields.Required("rankingContainer", _rankingContainer);
    fields.Required("rankingElementViewTemplate", _rankingElementViewTemplate);
    fields("playerBar", _playerBar);
    fields("playerPositionText", _playerPositionText);
    fields("playerNameText", _playerNameText);
    fields("playerScoreText", _playerScoreText);
    fields.Required("emptyLoadingWindow", _emptyLoadingWindow);
    fields.Required("messageRoot", _messageRoot);
    fields.Required("messageText", _messageText);
    fields.Required("errorRoot", _errorRoot);
    fields.Required("errorText", _errorText);
}

void LeaderboardView::Setup(const ViewInfo& info) {
    _logger = info.Logger.WithTags({"leaderboard-view"});
    _localizationKey = info.LocalizationKey;
    _rankingRoot->SetActive(false);
}

void LeaderboardView::ShowOnly(const Ref<SceneObject>& shown) {
    for (const Ref<SceneObject>& part : {_rankingRoot, _emptyLoadingWindow, _messageRoot, _errorRoot}) {
        part->SetActive(part == shown);
    }
    if (_playerBar && shown != _rankingRoot) _playerBar->SetActive(false);
}

void LeaderboardView::Clear() {
    for (const Ref<RankingElementView>& row : _rows) {
        if (!row) continue;
        row->ClaimClicked.UnsubscribeAll(this);
        Destroy(row->GetSceneObject());
    }
    _rows.clear();
}

void LeaderboardView::SpawnRank(const Leaderboard& leaderboard, bool isSquadEvent) {
    Clear();
    ShowOnly(_rankingRoot);
    _playerPosition = leaderboard.playerPosition;
    const LeaderboardResult* result = leaderboard.result ? &*leaderboard.result : nullptr;
    for (const LeaderboardEntry& entry : leaderboard.entries) {
        const bool isCurrentPlayer = _playerPosition == entry.position && Leaderboard::IsPositionValid(entry.position);
        const Ref<SceneObject> object = Instantiate(_rankingElementViewTemplate, _rankingContainer);
        object->SetName(Format("Rank{0}", entry.position));  // so that a script can name the row
        object->SetActive(true);
        const Ref<RankingElementView> row = object->GetComponent<RankingElementView>();
        row->Setup({
            .entry = entry,
            .reward = leaderboard.GetRewardPerPosition(entry.position),
            .isCurrentPlayer = isCurrentPlayer,
            .claimable = isCurrentPlayer && result && !result->claimed &&
                         MilestoneExtensions::IsValidClaimableId(result->claimableId),
            .claimed = leaderboard.IsResultFilled() && result && result->claimed,
        });
        row->ClaimClicked.Subscribe(this, [this] { OnViewClaimReward(); });
        _rows.push_back(row);
    }
    const int index = _playerPosition - 1;
    BuildPlayerBar(index >= 0 && index < static_cast<int>(leaderboard.entries.size())
                       ? &leaderboard.entries[static_cast<std::size_t>(index)]
                       : nullptr);
    (void)isSquadEvent;  // TODO(liveevents): the squad wording of the header, with the contributions tab.
    _contentBuilt = true;
}

void LeaderboardView::BuildPlayerBar(const LeaderboardEntry* entry) {
    if (!_playerBar) return;
    _playerBar->SetActive(entry != nullptr);
    if (!entry) return;
    if (_playerPositionText) _playerPositionText->SetText(Format("{0}", entry->position));
    if (_playerNameText) _playerNameText->SetText(entry->GetDisplayName());
    if (_playerScoreText) _playerScoreText->SetText(Format("{0:N0}", entry->score));
}

void LeaderboardView::ShowLoading() {
    ShowOnly(_emptyLoadingWindow);
}

void LeaderboardView::ShowLocked(std::int64_t pointsToUnlock) {
    ShowOnly(_messageRoot);
    _messageText->SetText(ToUpper(
        Format(LiveEventsLocalization::Get(_localizationKey, leaderboardLockedLocalizationKey), pointsToUnlock)));
}

void LeaderboardView::ShowMatchmakingStatus(std::string_view statusAsLocalizationKey) {
    ShowOnly(_messageRoot);
    _messageText->SetText(ToUpper(LiveEventsLocalization::Get(_localizationKey, statusAsLocalizationKey)));
}

void LeaderboardView::ShowError(const std::string& errorMessage) {
    ShowOnly(_errorRoot);
    _errorText->SetText(errorMessage);
}

void LeaderboardView::MarkPlayerRewardClaimed() {
    for (const Ref<RankingElementView>& row : _rows) {
        if (row && row->IsClaimButtonShown()) row->MarkClaimed();
    }
}

LeaderboardViewController::LeaderboardViewController(
    const core::TagLogger& logger, std::string liveEventId, ContentView& contentView, TabsView* tabsView,
    app::IDataFetcherWithError& leaderboardDataFetcher,
    EventsHubRewardClaimerViewController& eventsHubRewardClaimerViewController)
    : _logger(logger.WithTags({"leaderboard-controller"})),
      _liveEventId(std::move(liveEventId)),
      _contentView(contentView),
      _tabsView(tabsView),
      _leaderboardDataFetcher(&leaderboardDataFetcher),
      _eventsHubRewardClaimerViewController(eventsHubRewardClaimerViewController) {
    _leaderboardDataFetcher->FetchSucceeded.Subscribe(this, &LeaderboardViewController::BuildContent);
    _leaderboardDataFetcher->FetchFailed.Subscribe(this, [this] { ShowError(); });
}

LeaderboardViewController::~LeaderboardViewController() {
    Dismiss();
}

void LeaderboardViewController::SubscribeView() {
    const Ref<LeaderboardView>& view = _contentView.GetLeaderboardView();
    if (!view || view == _subscribedView) return;
    _subscribedView = view;
    view->OnViewClaimReward.Subscribe(this, &LeaderboardViewController::OnClaimReward);
}

void LeaderboardViewController::Present() {
    const LiveEvent* event = FindEvent(_liveEventId);
    const Ref<LeaderboardView>& view = _contentView.GetLeaderboardView();
    if (!event || !event->leaderboard || !view) return;
    SubscribeView();
    if (!event->leaderboard->IsUnlocked(event->progress)) {
        view->ShowLocked(event->leaderboard->PointsToUnlock());
        return;
    }
    if (_leaderboardDataFetcher->IsDataFetched()) {
        if (!view->ContentBuilt()) BuildContent();
        return;
    }
    view->ShowLoading();
    _leaderboardDataFetcher->Fetch();
}

void LeaderboardViewController::BuildContent() {
    LiveEvent* event = FindEvent(_liveEventId);
    const Ref<LeaderboardView>& view = _contentView.GetLeaderboardView();
    if (!event || !event->leaderboard || !view) return;
    const Leaderboard& leaderboard = *event->leaderboard;
    if (leaderboard.entries.empty() && leaderboard.matchmakingStatus.empty()) {
        // Nothing to rank and nothing to wait for: the error stands, with no empty ranking over it.
        LiveEventsAnalytics::LogFailedToFetchLeaderboard(_liveEventId);
        ShowError(std::string(EmptyLeaderboardError));
        return;
    }
    if (!leaderboard.matchmakingStatus.empty() && leaderboard.matchmakingStatus != "IN_MATCH") {
        view->ShowMatchmakingStatus(leaderboard.matchmakingStatus == "INELIGIBLE" ? "MatchmakingIneligible"
                                                                                  : "MatchmakingFindingMatch");
        return;
    }
    view->SpawnRank(leaderboard, event->IsSquadEvent());
    SubscribeView();
    if (event->HasToReportEnd()) {
        LiveEventsAnalytics::LogEventEnd(*event, &event->analyticsData);
        App::ServicesProvider().GetLiveEventsService().GetEventHandler(_liveEventId).MarkEventEndReportedOnHub();
    }
}

void LeaderboardViewController::ShowError() {
    ShowError(_leaderboardDataFetcher->GetError());
}

void LeaderboardViewController::ShowError(const std::string& error) {
    if (const Ref<LeaderboardView>& view = _contentView.GetLeaderboardView()) view->ShowError(error);
}

void LeaderboardViewController::OnClaimReward() {
    if (_locked) return;
    _locked = true;
    App::MenuMusic().PlayInfoButtonClip();
    _eventsHubRewardClaimerViewController.ClaimLeaderboardReward(
        _liveEventId, Guard(this, [this](bool success, const economy::ClaimableReceipt* receipt) {
            _locked = false;
            const LiveEvent* event = FindEvent(_liveEventId);
            if (!event) return;
            if (_tabsView) {
                _tabsView->SetTabNotificationCount(LiveEventContentId::Id::Leaderboard,
                                                   event->GetNumberOfUnclaimedLeaderboardPrizes());
            }
            // The row changes only once the server has granted the prize: a refused claim may be tried again.
            if (!success || !receipt) return;
            if (const Ref<LeaderboardView>& view = _contentView.GetLeaderboardView()) view->MarkPlayerRewardClaimed();
            if (event->HasLeaderboard() && Leaderboard::IsPositionValid(event->leaderboard->playerPosition)) {
                LiveEventsAnalytics::LogClaimLeaderboardReward(*event, *receipt, &event->analyticsData);
            }
        }));
}

void LeaderboardViewController::Dismiss() {
    if (_dismissed) return;
    _dismissed = true;
    if (_leaderboardDataFetcher) {
        _leaderboardDataFetcher->FetchSucceeded.UnsubscribeAll(this);
        _leaderboardDataFetcher->FetchFailed.UnsubscribeAll(this);
    }
    if (_subscribedView) _subscribedView->OnViewClaimReward.UnsubscribeAll(this);
    _subscribedView = nullptr;
}

}  // namespace karvex::liveevents
