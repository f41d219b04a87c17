#include "game/liveevents/screens/leaderboard_tab.h"

#include "base/fields.h"
#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/leaderboards/scoped/name_markup.h"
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
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(RewardView);
KARVEX_COMPONENT(RankingElementView);
KARVEX_COMPONENT(RankingHeaderView);
KARVEX_COMPONENT(LeaderboardView);

using localization::Localization;

namespace {

constexpr std::string_view EmptyLeaderboardError = "KVXC-LVEVT-003";

LiveEvent* FindEvent(const std::string& id) {
    LiveEvents* events = App::ServicesProvider().GetLiveEventsService().LiveEvents();
    return events ? events->GetEvent(id) : nullptr;
}

}  // namespace

void RewardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardButton", _rewardButton);
    _slots.DescribePictures(fields);
    fields.Required("rewardText", _rewardText);
    _slots.DescribeCurrencyPicture(fields);
    fields.Required("undefinedThumbnail", _undefinedThumbnail);
    _slots.DescribeMaterial(fields);
    fields.Required("claimedIcon", _claimedIcon);
}

void RewardView::OnCreate() {
    _rewardButton->Clicked.Subscribe(this, [this] {
        // Without the game's root there is no inventory to look the prize up in.
        if (!App::IsValid()) return;
        const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(_rewardViewData.RewardId);
        auto* weapon = dynamic_cast<weapons::WeaponData*>(item.Get());
        OnViewOpenArsenal(weapon ? Ref<weapons::WeaponData>(weapon) : Ref<weapons::WeaponData>());
    });
}

void RewardView::OnDestroy() {
    _rewardButton->Clicked.UnsubscribeAll(this);
    OnViewOpenArsenal.Clear();
}

void RewardView::Setup(const ViewInfo& viewInfo) {
    _logger = viewInfo.Logger.WithTags({"reward-view"});
    _rewardViewData = viewInfo.RewardViewInfo;
    ChoseRewardImageThumbnail();
}

void RewardView::ChoseRewardImageThumbnail() {
    _claimed = false;
    _claimedIcon->SetActive(false);
    const RewardType type = _rewardViewData.RewardType;
    const bool undefined = type == RewardType::Mod;
    _undefinedThumbnail->SetActive(undefined);
    if (type == RewardType::None || type == RewardType::TemporaryBoost || undefined) {
        _slots.ClearThumbnail();
    } else {
        _slots.SetThumbnail(_rewardViewData);
    }
    const bool counted = type == RewardType::Gem || type == RewardType::Gold || type == RewardType::Token ||
                         type == RewardType::GenericCurrency || type == RewardType::SpecialBullets;
    // Only the counted kinds write their amount; the others leave the label as the template has it.
    if (counted) {
        _rewardText->SetText(_rewardViewData.RewardTitle);
        _rewardText->GetSceneObject().SetActive(true);
    }
}

void RewardView::SetThumbnailAsClaimed() {
    _claimed = true;
    _slots.SetThumbnailAsClaimed();
    _claimedIcon->SetActive(true);
}

RewardView::RewardThumbnailInfo RewardView::GetThumbnailInfo(RewardType type) const {
    const Ref<bundles::ThumbnailFromBundleView> slot = _slots.BundleSlotFor(type);
    if (!slot) return {};
    return {.RewardViewData = _rewardViewData, .ThumbnailInfo = slot};
}

void RankingElementView::Describe(Fields& fields) {
    ReusableScrollItem::Describe(fields);
    fields.Required("rootTransform", _rootTransform);
    fields.Required("positionImage", _positionImage);
    fields.Required("positionText", _positionText);
    fields.Required("nameText", _nameText);
    fields("nameButton", _nameButton);
    fields.Required("prizesRoot", _prizesRoot);
    fields.Required("claimButton", _claimButton);
    fields.Required("claimText", _claimText);
    fields.Required("scoreText", _scoreText);
    fields.Required("backgroundImage", _backgroundImage);
    fields("backgroundHighlightColor", _backgroundHighlightColor);
    fields.Required("highlightBar", _highlightBar);
    fields("backgroundOthersColor", _backgroundOthersColor);
    fields.Required("bottomBar", _bottomBar);
    fields.Required("rewardViewTemplate", _rewardViewTemplate);
    fields("scoreFormatting", _scoreFormatting);
}

RectTransform& RankingElementView::GetRectTransform() {
    return *_rootTransform;
}

void RankingElementView::OnCreate() {
    // The row changes only once the server has granted the prize (`MarkClaimed`), so that a refused claim can be
    // tried again.
    _claimButton->Clicked.Subscribe(this, [this] { OnViewClaimReward(); });
    if (_nameButton) {
        _nameButton->Clicked.Subscribe(this, [this] {
            // A locked band has no player behind it; its button is not interactable either.
            if (_playerId.empty()) return;
            OnViewPlayerProfileClick(_playerId);
        });
    }
}

void RankingElementView::OnDestroy() {
    _claimButton->Clicked.UnsubscribeAll(this);
    // A row may be laid out without a name button.
    if (_nameButton) _nameButton->Clicked.UnsubscribeAll(this);
    OnViewClaimReward.Clear();
    OnViewOpenArsenal.Clear();
    OnViewPlayerProfileClick.Clear();
}

void RankingElementView::SetOnViewPlayerProfileClick(std::function<void(const std::string&)> handler) {
    OnViewPlayerProfileClick.Clear();
    OnViewPlayerProfileClick.Subscribe(this, std::move(handler));
}

void RankingElementView::Reset() {
    _weaponThumbnailInfos.clear();
    _gearThumbnailInfos.clear();
    _specialBulletThumbnailInfos.clear();
    for (int child = _prizesRoot->ChildCount() - 1; child >= 0; --child) {
        SceneObject& object = _prizesRoot->GetChild(child).GetSceneObject();
        // Gone from the row at once, though the object itself goes at the end of the frame: a recycled row would
        // otherwise lay out its old entry's cells beside the new ones until then.
        object.SetActive(false);
        Destroy(object);
    }
    _rewardViews.clear();
    // A recycled row forgets the claim handler of its previous entry.
    OnViewClaimReward.Clear();
    _claimed = false;
}

std::string RankingElementView::FormatScore(std::int64_t score) const {
    return liveevents::FormatScore(_scoreFormatting, score);
}

void RankingElementView::SetBackground(bool highlighted) {
    _backgroundImage->SetColor(highlighted ? _backgroundHighlightColor : _backgroundOthersColor);
    _highlightBar->SetActive(highlighted);
    _bottomBar->SetActive(!highlighted);
}

void RankingElementView::SetupRewardThumbnails(bool isCurrentPlayer, bool claimed, const Reward* reward) {
    if (!reward) return;
    for (const auto& record : EventHubRewardsViewDataBuilder::BuildViewInfo(*reward, -1)) {
        const Ref<RewardView> cell = Instantiate(_rewardViewTemplate, _prizesRoot);
        cell->GetSceneObject().SetActive(true);
        cell->Setup({.Logger = _logger, .RewardViewInfo = record});
        _rewardViews.push_back(cell);
        switch (record.RewardType) {
            case RewardType::SpecialBullets:
                _specialBulletThumbnailInfos.push_back(cell->GetThumbnailInfo(record.RewardType));
                break;
            case RewardType::Weapon:
                _weaponThumbnailInfos.push_back(cell->GetThumbnailInfo(record.RewardType));
                cell->OnViewOpenArsenal.Subscribe(this, &RankingElementView::OnOpenArsenal);
                break;
            case RewardType::Gear: _gearThumbnailInfos.push_back(cell->GetThumbnailInfo(record.RewardType)); break;
            default: break;
        }
        // A prize not yet claimed greys with the whole row in `MarkClaimed`, once the server has granted it,
        // rather than on the press of the collect button.
        if (isCurrentPlayer && claimed) cell->SetThumbnailAsClaimed();
    }
    _claimed = isCurrentPlayer && claimed;
}

void RankingElementView::Setup(const ViewInfo& viewInfo) {
    _logger = viewInfo.Logger.WithTags({"element-view"});
    Reset();
    // A position without a medal (beyond the podium) hides the image: one without a sprite draws a plain box.
    _positionImage->GetSceneObject().SetActive(viewInfo.MedalSprite.has_value());
    if (viewInfo.MedalSprite) _positionImage->SetSprite(*viewInfo.MedalSprite);
    // Grouped by the language ("1,001"), as every number on screen is and as the locked bands beside it are.
    _positionText->SetText(localization::Number(viewInfo.Entry.position));
    // The name's own colour, bold and italic codes become rich text; any other tag it holds is shown as look-alike
    // characters, so that a name cannot restyle the row.
    _nameText->SetMarkup(true);
    _nameText->SetText(leaderboards::NameToRichText(viewInfo.Entry.GetDisplayName()));
    SetupRewardThumbnails(viewInfo.IsCurrentPlayer, viewInfo.Claimed, viewInfo.Reward);
    SetBackground(viewInfo.IsCurrentPlayer);
    _claimButton->GetSceneObject().SetActive(viewInfo.Claimable);
    _nameText->GetSceneObject().SetActive(true);
    _scoreText->SetText(FormatScore(viewInfo.Entry.score));
    _scoreText->GetSceneObject().SetActive(true);
    _claimText->SetText(Localization::Get("PvpCollect"));
    // Squads' rows and the player's own open no profile.
    if (_nameButton) _nameButton->SetInteractable(!viewInfo.IsCurrentPlayer && viewInfo.Entry.IsIndividualEntry());
    _playerId = viewInfo.Entry.publicId;
}

void RankingElementView::SetupLocked(const LockedViewInfo& viewInfo) {
    _logger = viewInfo.Logger.WithTags({"element-view"});
    Reset();
    _positionImage->GetSceneObject().SetActive(viewInfo.MedalSprite.has_value());
    if (viewInfo.MedalSprite) _positionImage->SetSprite(*viewInfo.MedalSprite);
    _positionText->SetText(viewInfo.Name);
    SetupRewardThumbnails(false, false, viewInfo.Reward);
    SetBackground(false);
    _claimButton->GetSceneObject().SetActive(false);
    _nameText->GetSceneObject().SetActive(false);
    _scoreText->GetSceneObject().SetActive(false);
    if (_nameButton) _nameButton->SetInteractable(false);
    _playerId.clear();
}

void RankingElementView::MarkClaimed() {
    _claimed = true;
    _claimButton->GetSceneObject().SetActive(false);
    for (const Ref<RewardView>& cell : _rewardViews) {
        if (cell) cell->SetThumbnailAsClaimed();
    }
}

bool RankingElementView::IsClaimButtonShown() const {
    return _claimButton->GetSceneObject().ActiveSelf();
}

void RankingHeaderView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("positionText", _positionText);
    fields.Required("nameText", _nameText);
    fields.Required("prizesText", _prizesText);
    fields.Required("scoreText", _scoreText);
    fields("headerTextFormatting", _headerTextFormatting);
}

std::string RankingHeaderView::FormatText(const std::string& text) const {
    return FormatHeaderText(_headerTextFormatting, text);
}

void RankingHeaderView::Setup(const std::string& localizationKey, bool isSquad) {
    _positionText->SetText(FormatText(Localization::Get(rankLocalizationKey)));
    _nameText->SetText(FormatText(isSquad ? Localization::Get(squadLocalizationKey)
                                          : LiveEventsLocalization::Get(localizationKey, nameLocalizationKey)));
    _prizesText->SetText(FormatText(LiveEventsLocalization::Get(localizationKey, prizesLocalizationKey)));
    _scoreText->SetText(FormatText(Localization::Get(scoreLocalizationKey)));
    // The same header serves the locked ranking, which hides these two: set up for the open one, it shows them again.
    _nameText->GetSceneObject().SetActive(true);
    _scoreText->GetSceneObject().SetActive(true);
}

void RankingHeaderView::SetupLocked(const std::string& localizationKey, bool isSquad) {
    Setup(localizationKey, isSquad);
    _nameText->GetSceneObject().SetActive(false);
    _scoreText->GetSceneObject().SetActive(false);
}

void LeaderboardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rankingRoot", _rankingRoot);
    fields("rankingContainer", _rankingContainer);
    fields.Required("reusableScroll", _reusableScroll);
    fields.Required("rankingHeaderView", _rankingHeaderView);
    fields.Required("rankingElementViewTemplate", _rankingElementViewTemplate);
    fields.Required("playerBar", _playerBar);
    fields.Required("playerPositionText", _playerPositionText);
    fields.Required("playerNameText", _playerNameText);
    fields.Required("playerScoreText", _playerScoreText);
    fields.Required("playerButton", _playerButton);
    fields.Required("emptyLoadingWindow", _emptyLoadingWindow);
    fields.Required("messageRoot", _messageRoot);
    fields.Required("messageText", _messageText);
    fields.Required("errorRoot", _errorRoot);
    fields.Required("errorText", _errorText);
    fields("showLeaderboardWhileLocked", _showLeaderboardWhileLocked);
}

void LeaderboardView::OnCreate() {
    // The bar shows only while it holds an entry of the list, so the index is always one of its rows.
    _playerButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayButtonPressClip();
        _reusableScroll->GoTo(_playerPosition - 1);
    });
}

void LeaderboardView::OnDestroy() {
    _playerButton->Clicked.UnsubscribeAll(this);
    DismissThumbnails(nullptr);
    OnViewClaimReward.Clear();
    OnViewOpenArsenal.Clear();
    PlayerProfileClick.Clear();
}

std::vector<Ref<RankingElementView>> LeaderboardView::Rows() const {
    std::vector<Ref<RankingElementView>> rows;
    for (const Ref<ui::ReusableScrollItem>& item : _reusableScroll->Items()) {
        if (auto* row = dynamic_cast<RankingElementView*>(item.Get())) rows.emplace_back(row);
    }
    return rows;
}

// The list's rows are all made from the row template, so each item is a `RankingElementView`; and the list asks
// only for the indices below the count it was prepared with, which are those of the entries or tiers kept with it.
void LeaderboardView::OnRowMade(ui::ReusableScrollItem& item) {
    auto* row = static_cast<RankingElementView*>(&item);
    // Once per row view, whichever entries it shows later.
    row->OnViewOpenArsenal.Subscribe(this, [this](Ref<weapons::WeaponData> weapon) { OnViewOpenArsenal(weapon); });
    // Only other players' rows let their names be tapped.
    row->SetOnViewPlayerProfileClick(Guard(this, [this](const std::string& publicId) {
        App::MenuMusic().PlayInfoButtonClip();
        PlayerProfileClick(publicId);
    }));
}

void LeaderboardView::PrepareList(int count, void (LeaderboardView::*setItem)(ui::ReusableScrollItem&, int)) {
    _reusableScroll->Setup(
        _rankingElementViewTemplate, [this](ui::ReusableScrollItem& item) { OnRowMade(item); },
        [this, setItem](ui::ReusableScrollItem& item, int index) { (this->*setItem)(item, index); });
    _reusableScroll->Prepare(count, rowSpacing);
}

void LeaderboardView::SetHeader(bool isSquadEvent, bool locked) {
    if (locked)
        _rankingHeaderView->SetupLocked(_localizationKey, isSquadEvent);
    else
        _rankingHeaderView->Setup(_localizationKey, isSquadEvent);
}

void LeaderboardView::DismissThumbnails(const RankingElementView* row) {
    for (auto it = _thumbnailPresenters.begin(); it != _thumbnailPresenters.end();) {
        if (row && it->first != row) {
            ++it;
            continue;
        }
        for (const auto& presenter : it->second) presenter->Dismiss();
        it = _thumbnailPresenters.erase(it);
    }
}

void LeaderboardView::SetupItemsRewards(RankingElementView& row) {
    DismissThumbnails(&row);
    auto& presenters = _thumbnailPresenters[&row];
    const auto present = [&](const std::vector<RewardView::RewardThumbnailInfo>& infos, RewardType type) {
        for (const RewardView::RewardThumbnailInfo& info : infos) {
            std::shared_ptr<bundles::ThumbnailFromBundleViewController> presenter;
            const std::string& id = info.RewardViewData.RewardId;
            if (type == RewardType::Weapon)
                presenter =
                    std::make_shared<bundles::WeaponThumbnailFromBundleViewController>(_logger, info.ThumbnailInfo, id);
            else if (type == RewardType::Gear)
                presenter =
                    std::make_shared<bundles::GearThumbnailFromBundleViewController>(_logger, info.ThumbnailInfo, id);
            else
                presenter = std::make_shared<bundles::SpecialBulletThumbnailFromBundleViewController>(
                    _logger, info.ThumbnailInfo, id);
            presenter->Present();
            presenters.push_back(std::move(presenter));
        }
    };
    present(row.WeaponThumbnailInfos(), RewardType::Weapon);
    present(row.GearThumbnailInfos(), RewardType::Gear);
    present(row.SpecialBulletThumbnailInfos(), RewardType::SpecialBullets);
}

void LeaderboardView::Setup(const ViewInfo& info) {
    _logger = info.Logger.WithTags({"leaderboard-view"});
    _localizationKey = info.LocalizationKey;
    _rankingSpriteProvider = info.RankingSpriteProvider;
    _rankingRoot->SetActive(false);
}

// The tab is in one state at a time, and each state shows its own part alone: loading, a message or an error shown
// beside the parts of the state before would leave a stale ranking, message or player's bar on the screen with it.
void LeaderboardView::ShowOnly(const Ref<SceneObject>& shown) {
    for (const Ref<SceneObject>& part : {_rankingRoot, _emptyLoadingWindow, _messageRoot, _errorRoot}) {
        part->SetActive(part == shown);
    }
    if (shown != _rankingRoot) _playerBar->SetActive(false);
}

void LeaderboardView::Clear() {
    DismissThumbnails(nullptr);
    if (_reusableScroll->HasItems()) _reusableScroll->Clear();
}

void LeaderboardView::SetRankingContainerToFullSizeForLockedView() {
    if (!_rankingContainer) return;
    if (!_containerBottom) _containerBottom = _rankingContainer->OffsetMin().y;
    _rankingContainer->SetOffsetMin({_rankingContainer->OffsetMin().x, 0});
}

void LeaderboardView::RestoreRankingContainerSize() {
    if (_rankingContainer && _containerBottom)
        _rankingContainer->SetOffsetMin({_rankingContainer->OffsetMin().x, *_containerBottom});
}

void LeaderboardView::SpawnRank(const Leaderboard& leaderboard, bool isSquadEvent) {
    _leaderboard = leaderboard;
    _entries = leaderboard.entries;
    _isSquadRanking = isSquadEvent;
    _playerPosition = leaderboard.playerPosition;
    Clear();
    RestoreRankingContainerSize();
    ShowOnly(_rankingRoot);
    SetHeader(isSquadEvent, false);
    PrepareList(static_cast<int>(_entries.size()), &LeaderboardView::SetupRankElement);
    _contentBuilt = true;
}

void LeaderboardView::SetupRankElement(ui::ReusableScrollItem& item, int index) {
    auto* row = static_cast<RankingElementView*>(&item);
    const LeaderboardEntry& entry = _entries[static_cast<std::size_t>(index)];
    const LeaderboardResult* result = _leaderboard.result ? &*_leaderboard.result : nullptr;
    // An unranked player (position 0 or less) owns no row, also when the server sends entries without a position.
    const bool isCurrentPlayer = _playerPosition == entry.position && Leaderboard::IsPositionValid(entry.position);
    // A result whose claim id is no hyphenated GUID, or the empty one, names nothing the server could grant.
    const bool claimable =
        isCurrentPlayer && result && !result->claimed && MilestoneExtensions::IsValidClaimableId(result->claimableId);
    // The set-up starts from `Reset`, so a row that showed the player's entry before claims nothing now.
    row->Setup({
        .Logger = _logger,
        .Entry = entry,
        .MedalSprite = MedalOf(entry.position),
        .Reward = _leaderboard.GetRewardPerPosition(entry.position),
        .IsCurrentPlayer = isCurrentPlayer,
        .Claimable = claimable,
        .Claimed = _leaderboard.IsResultFilled() && result && result->claimed,
    });
    if (claimable) row->OnViewClaimReward.Subscribe(this, [this] { OnViewClaimReward(); });
    SetupItemsRewards(*row);
}

void LeaderboardView::BuildPlayerBar(const LeaderboardEntry* entry) {
    _playerBar->SetActive(entry != nullptr);
    if (!entry) return;
    // Position and points grouped, as the game writes every quantity on screen.
    _playerPositionText->SetText(localization::Number(entry->position));
    // As on the rows: the name's colour, bold and italic codes as rich text, and no other tag of its own.
    _playerNameText->SetMarkup(true);
    _playerNameText->SetText(leaderboards::NameToRichText(entry->GetDisplayName()));
    _playerScoreText->SetText(Format(App::GetCurrentCulture(), "{0:N0}", entry->score));
}

void LeaderboardView::ShowLoading() {
    ShowOnly(_emptyLoadingWindow);
}

// The positions are grouped as the language groups them ("1,001-2,000"), as every number on screen is, and as the
// rows' own positions are below them.
std::string LeaderboardView::LockedRankLabel(const std::vector<LeaderboardRewardConfig>& configs, std::size_t index) {
    const int position = configs.at(index).position;
    if (index + 1 >= configs.size()) return localization::Number(position) + "+";
    const int next = configs[index + 1].position;
    return next == position + 1 ? localization::Number(position)
                                : localization::Number(position) + "-" + localization::Number(next - 1);
}

void LeaderboardView::SpawnLockedRank(const Leaderboard& leaderboard, bool isSquadEvent) {
    _leaderboard = leaderboard;
    _isSquadRanking = isSquadEvent;
    // The tiers have no player's row: a position kept from an earlier ranking would mark one.
    _playerPosition = 0;
    SetRankingContainerToFullSizeForLockedView();
    Clear();
    ShowOnly(_rankingRoot);
    SetHeader(isSquadEvent, true);
    const int tiers = _leaderboard.configs ? static_cast<int>(_leaderboard.configs->rewardConfigs.size()) : 0;
    PrepareList(tiers, &LeaderboardView::SetupLockedRankElement);
    _playerBar->SetActive(false);
    _contentBuilt = true;
}

void LeaderboardView::SetupLockedRankElement(ui::ReusableScrollItem& item, int index) {
    auto* row = static_cast<RankingElementView*>(&item);
    const std::vector<LeaderboardRewardConfig>& configs = _leaderboard.configs->rewardConfigs;
    const LeaderboardRewardConfig& config = configs[static_cast<std::size_t>(index)];
    row->SetupLocked({.Logger = _logger,
                      .MedalSprite = MedalOf(config.position),
                      .Reward = config.reward ? &*config.reward : nullptr,
                      .Name = LockedRankLabel(configs, static_cast<std::size_t>(index))});
    SetupItemsRewards(*row);
}

void LeaderboardView::ShowLocked(std::int64_t pointsToUnlock, const Leaderboard& leaderboard, bool isSquadEvent) {
    if (_showLeaderboardWhileLocked) {
        SpawnLockedRank(leaderboard, isSquadEvent);
        return;
    }
    ShowOnly(_messageRoot);
    // The points grouped, as the game writes every quantity on screen.
    _messageText->SetText(
        ToUpper(Format(LiveEventsLocalization::Get(_localizationKey, leaderboardLockedLocalizationKey),
                       localization::Number(pointsToUnlock))));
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
    // A row that shows the player's entry after the list has moved reads the claim from here.
    if (_leaderboard.result) _leaderboard.result->claimed = true;
    for (const Ref<RankingElementView>& row : Rows()) {
        if (row->IsClaimButtonShown()) row->MarkClaimed();
    }
}

LeaderboardViewController::LeaderboardViewController(
    const core::TagLogger& logger, std::string liveEventId, ContentView& contentView, TabsView& tabsView,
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
    if (view == _subscribedView) return;
    // Once per view, however often the tab opens, locked or not: one touch opens the arsenal once.
    _subscribedView = view;
    view->OnViewClaimReward.Subscribe(this, &LeaderboardViewController::OnClaimReward);
    view->OnViewOpenArsenal.Subscribe(this, &LeaderboardViewController::OnOpenArsenal);
    view->PlayerProfileClick.Subscribe(this, [this](const std::string& publicId) { PlayerProfileClick(publicId); });
}

void LeaderboardViewController::Present() {
    const LiveEvent* event = FindEvent(_liveEventId);
    const Ref<LeaderboardView>& view = _contentView.GetLeaderboardView();
    // The tab is offered only for an event with a leaderboard; one refetched without it, or gone from the events,
    // shows nothing new. The content view makes the tab's view only once its tab is first opened.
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
    // The loading state first: a fetcher that answers at once builds the content within `Fetch`, which the loading
    // state must not then cover.
    view->ShowLoading();
    _leaderboardDataFetcher->Fetch();
}

void LeaderboardViewController::BuildContent() {
    LiveEvent* event = FindEvent(_liveEventId);
    const Ref<LeaderboardView>& view = _contentView.GetLeaderboardView();
    // As in `Present`; a fetch may also answer after the screen has let its views go.
    if (!event || !event->leaderboard || !view) return;
    const Leaderboard& leaderboard = *event->leaderboard;
    if (leaderboard.entries.empty() && leaderboard.matchmakingStatus.empty()) {
        // Nothing to rank and nothing to wait for: the error stands, with no empty ranking over it.
        LiveEventsAnalytics::LogFailedToFetchLeaderboard(_liveEventId);
        ShowError(std::string(EmptyLeaderboardError));
        return;
    }
    // "FINDING_MATCH", and any status the game does not know, read as still looking for a match.
    if (!leaderboard.matchmakingStatus.empty() && leaderboard.matchmakingStatus != "IN_MATCH") {
        view->ShowMatchmakingStatus(leaderboard.matchmakingStatus == "INELIGIBLE" ? "MatchmakingIneligible"
                                                                                  : "MatchmakingFindingMatch");
        return;
    }
    view->SpawnRank(leaderboard, event->IsSquadEvent());
    // The pinned bar: the entry at the player's position, none when that position is outside the entries.
    const int index = leaderboard.playerPosition - 1;
    view->BuildPlayerBar(index >= 0 && index < static_cast<int>(leaderboard.entries.size())
                             ? &leaderboard.entries[static_cast<std::size_t>(index)]
                             : nullptr);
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
    // A reward picture whose weapon is gone from the catalogue, or menus without an arsenal screen, open nothing.
    if (!weapon || !_viewPresenter) return;
    const auto arsenal =
        _viewPresenter->GetScreenViewController<menus::ArsenalScreenViewController>(menus::MenusScreen::Arsenal);
    if (!arsenal) return;
    arsenal->SelectWeapon(*weapon);
    if (_arsenal) _arsenal->SetWeaponShowList({weapon});
    _viewPresenter->PresentScreenViewController(arsenal);
}

void LeaderboardViewController::OnClaimReward() {
    if (_locked) return;
    _locked = true;
    App::MenuMusic().PlayInfoButtonClip();
    const auto onScreen = Guard(this, [this](bool success, const economy::ClaimableReceipt* receipt) {
        _locked = false;
        // The events may have been fetched again while the claim was on its way, and this one be gone from them.
        const LiveEvent* event = FindEvent(_liveEventId);
        if (!event) return;
        _tabsView.UpdateNotificationNumber(LiveEventContentId::Id::Leaderboard,
                                           event->GetNumberOfUnclaimedLeaderboardPrizes());
        // Once the server has granted the prize, the player's row takes it as claimed: left as it was, the row would
        // still offer a claim that the server now refuses. A refused claim leaves it, to be tried again.
        if (!success || !receipt) return;
        if (const Ref<LeaderboardView>& view = _contentView.GetLeaderboardView()) view->MarkPlayerRewardClaimed();
    });
    // Logged once granted, also when the answer comes after the player has left the screen with this controller.
    _eventsHubRewardClaimerViewController.ClaimLeaderboardReward(
        _liveEventId, [onScreen, eventId = _liveEventId](bool success, const economy::ClaimableReceipt* receipt) {
            onScreen(success, receipt);
            // Not once the game is shutting down, when the answer may still arrive.
            if (!success || !receipt || !App::IsValid()) return;
            const LiveEvent* event = FindEvent(eventId);
            if (event && event->HasLeaderboard() && Leaderboard::IsPositionValid(event->leaderboard->playerPosition)) {
                LiveEventsAnalytics::LogClaimLeaderboardReward(*event, *receipt, &event->analyticsData);
            }
        });
}

void LeaderboardViewController::Dismiss() {
    // The screen dismisses it when it goes, and its destructor once more: the second finds nothing left to drop.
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

std::optional<Sprite> LeaderboardView::MedalOf(int position) const {
    // Unranked rows (position 0) have no medal.
    if (!_rankingSpriteProvider || position < 1) return std::nullopt;
    return _rankingSpriteProvider->GetRankingMedalSprite(position);
}

}  // namespace karvex::liveevents
