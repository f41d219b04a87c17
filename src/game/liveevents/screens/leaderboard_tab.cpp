#include "game/liveevents/screens/leaderboard_tab.h"

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/screens/screen_view_presenter.h"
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
#include "game/menus/screens/weapon_screens.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"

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
    fields("profileButton", _profileButton);
    fields("prizeButton", _prizeButton);
}

void RankingElementView::OnCreate() {
    _claimButton->Clicked.Subscribe(this, [this] { ClaimClicked(); });
    if (_profileButton) {
        _profileButton->Clicked.Subscribe(this, [this] {
            if (_publicId.empty()) return;
            App::MenuMusic().PlayInfoButtonClip();
            ProfileClick(_publicId);
        });
    }
    if (_prizeButton) {
        _prizeButton->Clicked.Subscribe(this, [this] {
            if (_weapon) WeaponClicked(_weapon);
        });
    }
}

void RankingElementView::OnDestroy() {
    if (_claimButton) _claimButton->Clicked.UnsubscribeAll(this);
    if (_profileButton) _profileButton->Clicked.UnsubscribeAll(this);
    if (_prizeButton) _prizeButton->Clicked.UnsubscribeAll(this);
    ClaimClicked.Clear();
    ProfileClick.Clear();
    WeaponClicked.Clear();
}

namespace {

/// The first weapon of a prize that the player's inventory knows.
Ref<weapons::WeaponData> WeaponOf(const Reward* reward) {
    if (!reward || !App::IsValid()) return nullptr;
    for (const std::string& id : reward->weapons) {
        const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(id);
        if (auto* weapon = dynamic_cast<weapons::WeaponData*>(item.Get())) return Ref<weapons::WeaponData>(weapon);
    }
    return nullptr;
}

}  // namespace

void RankingElementView::Setup(const Data& data) {
    _positionText->SetText(Format("{0}", data.entry.position));
    _nameText->SetText(data.entry.GetDisplayName());
    _scoreText->SetText(Format("{0:N0}", data.entry.score));
    _rewardText->SetText(data.reward ? Join(MilestonesViewController::DescribeReward(*data.reward), ", ") : "");
    if (_highlight) _highlight->SetActive(data.isCurrentPlayer);
    // Only another player's name opens a profile; a squad's has none.
    _publicId = data.isCurrentPlayer || !data.entry.IsIndividualEntry() ? std::string() : data.entry.publicId;
    _weapon = WeaponOf(data.reward);
    _claimButton->GetSceneObject().SetActive(data.claimable);
    _claimed = data.claimed;
    _rewardText->SetColor(_claimed ? Color::Gray : Color::White);
}

void RankingElementView::SetupLocked(const std::string& positionLabel, const Reward* reward) {
    _positionText->SetText(positionLabel);
    _nameText->SetText("");
    _scoreText->SetText("");
    _rewardText->SetText(reward ? Join(MilestonesViewController::DescribeReward(*reward), ", ") : "");
    _rewardText->SetColor(Color::White);
    if (_highlight) _highlight->SetActive(false);
    _claimButton->GetSceneObject().SetActive(false);
    _publicId.clear();
    _weapon = WeaponOf(reward);
    _claimed = false;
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
    fields("playerButton", _playerButton);
    fields("nameHeader", _nameHeader);
    fields("scroller", _scroller);
    fields("showLeaderboardWhileLocked", _showLeaderboardWhileLocked);
}

void LeaderboardView::OnCreate() {
    if (!_playerButton) return;
    _playerButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayButtonPressClip();
        const int index = _playerPosition - 1;
        if (!_scroller || index < 0 || index >= static_cast<int>(_rows.size())) return;
        if (const auto rect = _rows[static_cast<std::size_t>(index)]->GetComponent<RectTransform>()) {
            _scroller->CenterOn(*rect);
        }
    });
}

void LeaderboardView::OnDestroy() {
    if (_playerButton) _playerButton->Clicked.UnsubscribeAll(this);
    OnViewClaimReward.Clear();
    OnViewOpenArsenal.Clear();
    PlayerProfileClick.Clear();
}

Ref<RankingElementView> LeaderboardView::AddRow(const std::string& name) {
    const Ref<SceneObject> object = Instantiate(_rankingElementViewTemplate, _rankingContainer);
    object->SetName(name);  // so that a script can name the row
    object->SetActive(true);
    const Ref<RankingElementView> row = object->GetComponent<RankingElementView>();
    row->WeaponClicked.Subscribe(this, [this](Ref<weapons::WeaponData> weapon) { OnViewOpenArsenal(weapon); });
    row->ProfileClick.Subscribe(this, [this](const std::string& publicId) { PlayerProfileClick(publicId); });
    _rows.push_back(row);
    return row;
}

void LeaderboardView::SetHeader(bool isSquadEvent) {
    if (_nameHeader) {
        _nameHeader->SetText(LiveEventsLocalization::Get(_localizationKey, isSquadEvent ? "SquadEvent" : "Player"));
    }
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
        row->WeaponClicked.UnsubscribeAll(this);
        row->ProfileClick.UnsubscribeAll(this);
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
        const Ref<RankingElementView> row = AddRow(Format("Rank{0}", entry.position));
        row->Setup({
            .entry = entry,
            .reward = leaderboard.GetRewardPerPosition(entry.position),
            .isCurrentPlayer = isCurrentPlayer,
            .claimable = isCurrentPlayer && result && !result->claimed &&
                         MilestoneExtensions::IsValidClaimableId(result->claimableId),
            .claimed = leaderboard.IsResultFilled() && result && result->claimed,
        });
        row->ClaimClicked.Subscribe(this, [this] { OnViewClaimReward(); });
    }
    const int index = _playerPosition - 1;
    BuildPlayerBar(index >= 0 && index < static_cast<int>(leaderboard.entries.size())
                       ? &leaderboard.entries[static_cast<std::size_t>(index)]
                       : nullptr);
    SetHeader(isSquadEvent);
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

std::string LeaderboardView::LockedRankLabel(const std::vector<LeaderboardRewardConfig>& configs, std::size_t index) {
    const int position = configs.at(index).position;
    if (index + 1 >= configs.size()) return Format("{0}+", position);
    const int next = configs[index + 1].position;
    return next == position + 1 ? std::to_string(position) : Format("{0}-{1}", position, next - 1);
}

void LeaderboardView::SpawnLockedRank(const Leaderboard& leaderboard, bool isSquadEvent) {
    Clear();
    ShowOnly(_rankingRoot);
    _playerPosition = 0;
    const std::vector<LeaderboardRewardConfig> configs =
        leaderboard.configs ? leaderboard.configs->rewardConfigs : std::vector<LeaderboardRewardConfig>{};
    for (std::size_t i = 0; i < configs.size(); ++i) {
        const Ref<RankingElementView> row = AddRow(Format("Tier{0}", i + 1));
        row->SetupLocked(LockedRankLabel(configs, i), configs[i].reward ? &*configs[i].reward : nullptr);
    }
    SetHeader(isSquadEvent);
    if (_playerBar) _playerBar->SetActive(false);
    _contentBuilt = true;
}

void LeaderboardView::ShowLocked(std::int64_t pointsToUnlock, const Leaderboard& leaderboard, bool isSquadEvent) {
    if (_showLeaderboardWhileLocked) {
        SpawnLockedRank(leaderboard, isSquadEvent);
        return;
    }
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
    app::IDataFetcherWithError& leaderboardDataFetcher, Ref<ui::ScreenViewPresenter> viewPresenter,
    Ref<weapons::Arsenal> arsenal, EventsHubRewardClaimerViewController& eventsHubRewardClaimerViewController)
    : _logger(logger.WithTags({"leaderboard-controller"})),
      _liveEventId(std::move(liveEventId)),
      _contentView(contentView),
      _tabsView(tabsView),
      _leaderboardDataFetcher(&leaderboardDataFetcher),
      _viewPresenter(std::move(viewPresenter)),
      _arsenal(std::move(arsenal)),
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
    // Once per view, however often the tab opens, locked or not: one touch opens the arsenal once.
    _subscribedView = view;
    view->OnViewClaimReward.Subscribe(this, &LeaderboardViewController::OnClaimReward);
    view->OnViewOpenArsenal.Subscribe(this, &LeaderboardViewController::OnOpenArsenal);
    view->PlayerProfileClick.Subscribe(this, [this](const std::string& publicId) { PlayerProfileClick(publicId); });
}

void LeaderboardViewController::Present() {
    const LiveEvent* event = FindEvent(_liveEventId);
    const Ref<LeaderboardView>& view = _contentView.GetLeaderboardView();
    if (!event || !event->leaderboard || !view) return;
    SubscribeView();
    if (!event->leaderboard->IsUnlocked(event->progress)) {
        view->ShowLocked(event->leaderboard->PointsToUnlock(), *event->leaderboard, event->IsSquadEvent());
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

void LeaderboardViewController::OnOpenArsenal(const Ref<weapons::WeaponData>& weapon) {
    if (!weapon || !_viewPresenter) return;
    if (_arsenal) _arsenal->SetWeaponShowList({weapon});
    const auto arsenal =
        _viewPresenter->GetScreenViewController<menus::ArsenalScreenViewController>(menus::MenusScreen::Arsenal);
    if (!arsenal) return;
    arsenal->SelectWeapon(*weapon);
    _viewPresenter->PresentScreenViewController(arsenal);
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
                _tabsView->UpdateNotificationNumber(LiveEventContentId::Id::Leaderboard,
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
    if (_subscribedView) {
        _subscribedView->OnViewClaimReward.UnsubscribeAll(this);
        _subscribedView->OnViewOpenArsenal.UnsubscribeAll(this);
        _subscribedView->PlayerProfileClick.UnsubscribeAll(this);
    }
    _subscribedView = nullptr;
    PlayerProfileClick.Clear();
}

}  // namespace karvex::liveevents
