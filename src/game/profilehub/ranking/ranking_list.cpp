/*
 * Builds a scrolling ranking list in which a reward tier is followed by the entries whose reward
 * index matches it, and pins a copy of the player's row to the panel's edge while the real row is
 * out of sight. PopulateRewardsList drives a filling over several frames: it clears the old rows,
 * makes the tier and entry rows, then slides the tier rows in. The base behaviour supplies the
 * template copying, the loading row, the pull to refresh and the pinned copy, which must exist
 * before AddRankItem can give it the player's data. Tier rows fetch their weapon pictures
 * themselves and refresh when a bundle arrives.
 */
#include "game/profilehub/ranking/ranking_list.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_system.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/controls/two_state_ui.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/legacy/multiplayer_rank_items.h"
#include "game/pvp/legacy/pvp_rank_data.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(RankListItem);
KARVEX_COMPONENT(RankingRewardListItem);
KARVEX_COMPONENT(MultiplayerRankingBehavior);
KARVEX_COMPONENT(RankingView);
namespace {

/// Puts a row under the table with its own transform, as a template made it.
void ResetLocal(SceneObject& row) {
    row.GetTransform().SetLocalPose(Vector3::Zero, Quaternion::Identity, Vector3::One);
}

}  // namespace

// A ranked row.

void RankListItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_spriteItemBg", _spriteItemBg);
    fields("_playerBgSpriteName", _playerBgSpriteName);
    fields("_defaultBgSpriteName", _defaultBgSpriteName);
    fields("_playerLabelColor", _playerLabelColor);
    fields.Required("_labelPlayerName", _labelPlayerName);
}

// Sets both looks explicitly, so a row that was the player's can be turned back into a plain one.
// The plain look forces the name to white, whatever colour the template gave it.
void RankListItem::SetPlayerItemEnabled(bool enabled) {
    _spriteItemBg->SetSprite(Sprite(enabled ? _playerBgSpriteName : _defaultBgSpriteName));
    _labelPlayerName->SetColor(enabled ? _playerLabelColor : Color::White);
}

// A reward-tier row.

void RankingRewardListItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_spriteBg1Name", _spriteBg1Name);
    fields("_spriteBg2Name", _spriteBg2Name);
    fields("_tournamentRangeFormatKey", _tournamentRangeFormatKey);
    fields("_tournamentRankValueKey", _tournamentRankValueKey);
    fields("_tournamentRankPercentageKey", _tournamentRankPercentageKey);
    fields("_tournamentRankRangePercentageKey", _tournamentRankRangePercentageKey);
    fields("_softCurrencyKey", _softCurrencyKey);
    fields("_hardCurrencyKey", _hardCurrencyKey);
    fields.Required("_spriteWeaponBg", _spriteWeaponBg);
    fields("_spriteItemBg", _spriteItemBg);
    fields.Required("_labelRank", _labelRank);
    fields.Required("_weaponTexture", _weaponTexture);
    fields.Required("_labelSoftCurrency", _labelSoftCurrency);
    fields.Required("_labelHardCurrency", _labelHardCurrency);
    fields.Required("_tapForInfo", _tapForInfo);
    fields.Required("_download", _download);
    fields.Required("_currentRankObjective", _currentRankObjective);
    fields.Required("_nextRankObjective", _nextRankObjective);
    fields("_labelPerPlayerInfo", _labelPerPlayerInfo);
}

// Ties the row to the bundle-ready event, which reruns UpdateWeaponThumbnail. It may run before a
// weapon is known, because that method returns at once without one.
void RankingRewardListItem::Setup() {
    // A row set up again (a reused one) keeps its one subscription.
    if (_bundles) return;
    _bundles = &App::Bundles();
    _bundles->BundleReady.Subscribe(this, &RankingRewardListItem::UpdateWeaponThumbnail);
}

void RankingRewardListItem::OnDestroy() {
    // A row that was not set up holds no bundles pointer and has no subscription to drop.
    if (_bundles) _bundles->BundleReady.UnsubscribeAll(this);
}

// Runs from three places: ShowTier, the bundle-ready event and this row's own finished download.
// It therefore has to give the same result however often it is repeated.
void RankingRewardListItem::UpdateWeaponThumbnail() {
    // Before the content list has come no downloader can be made; the bundle-ready event brings the row back here.
    if (!_weapon || !_weapon->HasThumbnail() || !App::Bundles().ManifestReady()) return;
    const auto downloader = App::BundleDownloaderFactory().CreateWeaponTextureDownloader(*_weapon);
    if (!downloader || !downloader->IsValid()) return;
    downloader->Request();
    _download->SetSelectedBundle(downloader);
    // The old subscription goes before the cached test. Repeated runs then keep at most one, and a
    // picture that is already here leaves none behind.
    _download->OnDownloadDone.UnsubscribeAll(this);
    if (downloader->IsCached()) {
        _weaponTexture->SetTexture(_weapon->Thumbnail());
        return;
    }
    // The picture comes when its bundle does.
    _weaponTexture->SetTexture(nullptr);
    _download->OnDownloadDone.Subscribe(this, &RankingRewardListItem::UpdateWeaponThumbnail);
}

// This base form fills nothing in and only logs. PopulateRewardsList calls a form with the tier
// flags and points on pvp::MultiplayerRewardListItem instead.
void RankingRewardListItem::SetRewardData(const RankingReward&) {
    Log::Warning("Implement your own set data method");
}

void RankingRewardListItem::SetRankingLabel(const std::string& value) {
    _labelRank->SetText(value);
}

// The number of values picks the text: {10} uses the single-percentage key with 10, and {10, 25}
// uses the range key with both. Values past the second are ignored, and an empty range leaves the
// label as it was.
void RankingRewardListItem::SetPercentageLabel(const RankingReward& reward) {
    const std::vector<float>& range = reward.RankPercentageRange();
    if (range.size() == 1) SetRankingLabel(Localization::Format(_tournamentRankPercentageKey, range[0]));
    if (range.size() >= 2) SetRankingLabel(Localization::Format(_tournamentRankRangePercentageKey, range[0], range[1]));
}

// Fills the parts of the row that depend on the player's progress. With 120 points to go, the
// current tier's row shows the current objective and the next tier's row shows the next one; at 0
// or less both stay hidden in any row.
void RankingRewardListItem::ShowTier(const RankingReward& reward, bool isCurrentTier, bool isNextTier, int pointsToNext,
                                     const Ref<Label>& labelNextRank) {
    // Stored before anything else because the layout choices below and UpdateWeaponThumbnail read
    // the member, not the reward.
    _weapon = reward.Weapon();
    for (const auto& [objective, shown] : {std::pair{_currentRankObjective, pointsToNext > 0 && isCurrentTier},
                                           std::pair{_nextRankObjective, pointsToNext > 0 && isNextTier}}) {
        objective->GetSceneObject().SetActive(shown);
        // Without a weapon the objective takes its centred state.
        objective->SetCenter(!_weapon);
    }
    // The label passed in is a fallback: one found inside the next objective's active object wins.
    // With neither, the points text is skipped.
    Ref<Label> nextLabel = labelNextRank;
    if (const Ref<Label> inLook = _nextRankObjective->ActiveObject().GetComponentInChildren<Label>(true))
        nextLabel = inLook;
    if (isNextTier && nextLabel) nextLabel->SetText(Localization::Format("NextRankFormat", pointsToNext));
    _spriteWeaponBg->SetSprite(Sprite(_weapon ? _spriteBg1Name : _spriteBg2Name));
    _tapForInfo->SetActive(bool(_weapon));
    _weaponTexture->GetSceneObject().SetActive(bool(_weapon));
    if (_weapon) UpdateWeaponThumbnail();
}

void RankingRewardListItem::SetSoftCurrentyReward(std::int64_t value) {
    _labelSoftCurrency->SetText(core::FormattedString(value));
}

void RankingRewardListItem::SetHardCurrencyReward(std::int64_t value) {
    // The amount goes through the display multiplier first, so the number shown can differ from
    // the one passed in. The soft currency above is shown as given.
    _labelHardCurrency->SetText(
        Localization::Format(_hardCurrencyKey, App::UiHardCurrencyMultiplier().GetDisplayValue(value)));
}

void RankingRewardListItem::SetClanInfo(bool enabled) {
    if (_labelPerPlayerInfo) _labelPerPlayerInfo->SetActive(enabled);
}

// The list.

void MultiplayerRankingBehavior::Describe(Fields& fields) {
    // The fields bound with Required are used below without a null test. The others may be absent,
    // so a new use of one needs its own check, as the templates, the retry button and the overlay
    // have.
    Component::Describe(fields);
    fields("_joinClanOverlay", _joinClanOverlay);
    fields("_scrollView", _scrollView);
    fields.Required("_grid", _grid);
    fields("_listItemInstance", _listItemInstance);
    fields("_playerRankListItemInstance", _playerRankListItemInstance);
    fields("_listItemInterval", _listItemInterval);
    fields("_listItemLoading", _listItemLoading);
    fields("_retryButton", _retryButton);
    fields.Required("_labelTimeleft", _labelTimeleft);
    fields.Required("_reloadMaskRoot", _reloadMaskRoot);
    fields("_softCurrencyKey", _softCurrencyKey);
    fields("_hardCurrencyKey", _hardCurrencyKey);
    fields("_rankFormatKey", _rankFormatKey);
    fields("_scoreFormatKey", _scoreFormatKey);
    fields("_startYPos", _startYPos);
}

void MultiplayerRankingBehavior::OnCreate() {
    // Templates are kept hidden, and a copy starts hidden too. That is why AddToGrid activates its
    // copy, while PopulateRewardsList can fill a tier row before it is seen.
    for (const Ref<SceneObject>& row :
         {_listItemInstance, _playerRankListItemInstance, _listItemInterval, _listItemLoading}) {
        if (row) row->SetActive(false);
    }
    if (_retryButton) _retryButton->GetSceneObject().SetActive(false);
    if (_scrollView) {
        _scrollView->DragStarted.Subscribe(this, &MultiplayerRankingBehavior::OnDragStarted);
        _scrollView->DragFinished.Subscribe(this, &MultiplayerRankingBehavior::OnDragFinished);
        // The lambda is subscribed under this object as owner, so UnsubscribeAll(this) in
        // OnDestroy removes it along with the two drag handlers.
        _scrollView->Scrolled.Subscribe(this, [this] { CheckAnchoredItemPosition(); });
    }
}

void MultiplayerRankingBehavior::OnDestroy() {
    if (!_scrollView) return;
    _scrollView->DragStarted.UnsubscribeAll(this);
    _scrollView->DragFinished.UnsubscribeAll(this);
    _scrollView->Scrolled.UnsubscribeAll(this);
}

float MultiplayerRankingBehavior::DragOffset() const {
    // The content's shift grows as the list scrolls down, so a pull past the top reads negative.
    return _scrollView ? _scrollView->Position().y - _startYPos : 0;
}

bool MultiplayerRankingBehavior::CheckShouldShowUpdate() {
    // A pull counts once the offset is strictly below the threshold. With a resting y of 20, a
    // content y of -60 and a threshold of -50, the offset is -80 and the indicator shows; at
    // exactly -50 it does not.
    const bool show = DragOffset() < _dragUpdateTreshold;
    SetReloadIndicatorVisible(show);
    return show;
}

void MultiplayerRankingBehavior::SetReloadIndicatorVisible(bool visible) {
    // OnUpdate asks for this on each frame of a drag. Without this return the tween would restart
    // every time and stay near its first frame.
    if (_reloadMaskRoot->ActiveSelf() == visible) return;
    _reloadMaskRoot->SetActive(visible);
    if (!visible) return;
    const Ref<Tweener> tweener = _reloadMaskRoot->GetComponent<Tweener>();
    tweener->ResetToBeginning();
    tweener->PlayForward();
}

void MultiplayerRankingBehavior::OnDragStarted() {
    _isDragging = true;
}

void MultiplayerRankingBehavior::OnDragFinished() {
    _isDragging = false;
    SetReloadIndicatorVisible(false);
    // The offset has to be read before ResetPosition moves the content back, or the pull would be
    // lost. A drag that ends short of the threshold leaves the list where it is.
    if (DragOffset() >= _dragUpdateTreshold) return;
    _scrollView->ResetPosition();
    OnDragUpdateList();
}

void MultiplayerRankingBehavior::OnUpdate() {
    if (_isDragging) {
        CheckShouldShowUpdate();
        // The indicator stays where the list rests, above the pulled rows. Our scroll view moves its content, not its
        // clipped panel, so there is no clip offset to add: the indicator outside the content keeps the resting y.
        const Ref<RectTransform> rect = _reloadMaskRoot->GetComponent<RectTransform>();
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, _startYPos});
    }
    // Catches moves that come without a scroll event, such as rows shifted by a new layout. It
    // needs the player's own row, so after ClearList this check does not bring the pinned copy
    // back.
    if (_playerListItem && _playerListItemWidget && _playerListItemAnchored) CheckAnchoredItemPosition();
    if (updateView) StartRoutine(UpdateView());
}

// Takes over a copy of the player's row as the pinned one. It starts hidden and far off the
// screen, and stays so until CheckAnchoredItemPosition first places it.
void MultiplayerRankingBehavior::AddAnchoredItem(SceneObject& item) {
    _playerListItemAnchored = &item;
    item.SetActive(false);
    // The parent is the scroll view and not the grid, so the copy does not take a place among the
    // rows and ClearList's walk over the grid does not destroy it.
    if (_scrollView) item.GetTransform().SetParent(_scrollView->GetTransform(), false);
    item.GetTransform().SetLocalScale(Vector3::One);
    item.GetTransform().SetPosition(Vector3(99999, 99999, 99999));
    if (const Ref<RankListItem> row = item.GetComponent<RankListItem>()) row->SetPlayerItemEnabled(true);
}

void MultiplayerRankingBehavior::CheckAnchoredItemPosition() {
    // The list scrolls before its first filling has made the pinned copy.
    if (!_playerListItemAnchored || !_scrollView) return;
    const Rect panel = _scrollView->GetRect().ScreenRect();
    const Ref<RectTransform> own =
        _playerListItem ? _playerListItem->GetComponent<RectTransform>() : Ref<RectTransform>();
    // Screen y grows upwards here. With a panel from 100 to 500, a row centred at 80 pins the copy
    // to the bottom, one at 520 pins it to the top, and one at 300 hides it, as do exactly 100 and
    // 500. With no row of the player's to measure, the bottom is used.
    if (!own || own->ScreenRect().Center().y < panel.Bottom()) {
        _currentPosition = ActiveItemPosition::Bottom;
        UpdatePlayerAnchoredItem(true, _currentPosition);
    } else if (own->ScreenRect().Center().y > panel.Top()) {
        _currentPosition = ActiveItemPosition::Top;
        UpdatePlayerAnchoredItem(true, _currentPosition);
    } else {
        UpdatePlayerAnchoredItem(false, _currentPosition);
    }
}

void MultiplayerRankingBehavior::UpdatePlayerAnchoredItem(bool enabled, ActiveItemPosition position) {
    if (!_playerListItemAnchored) return;
    // Our layout places widgets by anchors: anchored with its pivot on the panel's bottom or top edge, the copy sits
    // where the corner plus or minus half its height would put its centre, and stays there however the panel moves.
    if (const Ref<RectTransform> rect = _playerListItemAnchored->GetComponent<RectTransform>()) {
        // Cuts the height to a whole even number: 75.6 becomes 75, then 37 * 2 = 74.
        const float height = static_cast<float>(static_cast<int>(rect->Height()) / 2 * 2);
        const bool bottom = position == ActiveItemPosition::Bottom;
        rect->SetAnchors({0, bottom ? 0.0f : 1.0f}, {1, bottom ? 0.0f : 1.0f});
        rect->SetPivot({0.5f, bottom ? 0.0f : 1.0f});
        // The anchors span the panel's full width, so a width delta of 0 makes the copy exactly as
        // wide as the panel.
        rect->SetSizeDelta({0, height});
        rect->SetAnchoredPosition({0, 0});
    }
    // This test comes after the placing on purpose: a fast scroll can take the copy from bottom to
    // top while it stays enabled, and it must still move.
    if (_playerListItemAnchored->ActiveSelf() == enabled) return;
    _playerListItemAnchored->SetActive(enabled);
    BringAnchoredItemForward(*_playerListItemAnchored);
    WidgetSystem::UpdateNow();
}

void MultiplayerRankingBehavior::BringAnchoredItemForward(SceneObject& item) {
    for (const Ref<Widget>& widget : item.GetComponentsInChildren<Widget>(true)) {
        // The depth a widget had on its first visit is kept and reused. With NextDepth at 40, a
        // widget first seen at depth 3 gets 53, and a second call with the same NextDepth gives 53
        // again rather than building on the raised value.
        const auto [kept, first] = _originalDepths.try_emplace(widget.Get(), widget->Depth());
        widget->SetDepth(NextDepth() + kept->second + 10);
    }
    // Anchors need no refresh here: the widget system lays every anchored widget out again on its next pass.
    // Drawn after the rows it covers.
    item.GetTransform().SetAsLastSibling();
}

// Answers a raised updateView flag: the rows are laid out first, then the pinned copy is lifted
// over them, and the flag is lowered.
Routine MultiplayerRankingBehavior::UpdateView() {
    RepositionGrid();
    if (_playerListItemAnchored) BringAnchoredItemForward(*_playerListItemAnchored);
    updateView = false;
    co_await NextFrame();
}

void MultiplayerRankingBehavior::RepositionGrid() {
    WidgetSystem::UpdateNow();
}

// Returns null when the template is absent, so a caller that goes on to use the row must test it,
// as AddRankItem does.
Ref<SceneObject> MultiplayerRankingBehavior::AddToGrid(const Ref<SceneObject>& templateObject) {
    if (!templateObject) return {};
    const Ref<SceneObject> row = Instantiate(templateObject, Ref(&_grid->GetTransform()));
    ResetLocal(*row);
    row->SetActive(true);
    return row;
}

void MultiplayerRankingBehavior::ShowLoadingItem() {
    // The loading row is one of the optional templates: a list set up without one has no row to make.
    if (!_listItemLoading) return;
    const Ref<SceneObject> row = Instantiate(_listItemLoading, Ref(&_grid->GetTransform()));
    row->SetName("Loading Item");
    // RemoveLoadingItem looks only at the first child and goes by its name. This position and the
    // name above must change together with that method.
    row->GetTransform().SetAsFirstSibling();
    ResetLocal(*row);
    row->SetActive(true);
    RepositionGrid();
    if (_scrollView) {
        _scrollView->ResetPosition();
        // The engine's scroll view does its own dragging; there is no separate drag component to switch off.
        _scrollView->SetDraggable(false);
    }
}

void MultiplayerRankingBehavior::RemoveLoadingItem() {
    if (_grid->GetTransform().ChildCount() > 0) {
        SceneObject& first = _grid->GetTransform().GetChild(0).GetSceneObject();
        if (first.Name().find("Loading Item") != std::string::npos) Destroy(first);
    }
    if (_scrollView) _scrollView->SetDraggable(true);
}

void MultiplayerRankingBehavior::ClearList() {
    // The pinned copy is hidden, not destroyed, because the next filling reuses it.
    if (_playerListItemAnchored) _playerListItemAnchored->SetActive(false);
    ShowUpdateButton(false);
    Transform& table = _grid->GetTransform();
    for (int i = table.ChildCount() - 1; i >= 0; --i) {
        SceneObject& row = table.GetChild(i).GetSceneObject();
        // The templates may live under the table too; they stay.
        if (Ref(&row) == _listItemInstance || Ref(&row) == _playerRankListItemInstance ||
            Ref(&row) == _listItemInterval || Ref(&row) == _listItemLoading)
            continue;
        // Destroyed at the end of the frame: hidden now, so that a filling in this frame is not laid out after it.
        row.SetActive(false);
        Destroy(row);
    }
    // The player's row went with the others: the pinned copy follows no row until the list is filled again.
    _playerListItem = {};
    _playerListItemWidget = {};
}

void MultiplayerRankingBehavior::ShowUpdateButton(bool show) {
    if (_retryButton) _retryButton->GetSceneObject().SetActive(show);
}

void MultiplayerRankingBehavior::SetJoinClanEnabled(bool enabled) {
    if (_joinClanOverlay) _joinClanOverlay->SetActive(enabled);
}

void MultiplayerRankingBehavior::SetTimeLeft(const std::string& text) {
    _labelTimeleft->SetText(text);
}

// Reward tiers with their ranked entries.

void RankingView::Describe(Fields& fields) {
    MultiplayerRankingBehavior::Describe(fields);
    fields.Required("_centerOnChild", _centerOnChild);
}

void RankingView::OnCreate() {
    MultiplayerRankingBehavior::OnCreate();
    if (_listItemInstance) _listItemInstance->SetActive(false);
}

void RankingView::ClearList() {
    MultiplayerRankingBehavior::ClearList();
    // Drops the references to the tier rows just destroyed, which also leaves a filling still
    // waiting to animate them with nothing to touch.
    _listItems.clear();
}

// Adds one ranked row. For the player it also records the row and its background, which the
// pinning checks follow, and gives the pinned copy the same data so that both read alike. Without
// showScore the score format is empty.
void RankingView::AddRankItem(const IRankingInfo& rankData, bool isPlayer, bool showScore) {
    const Ref<SceneObject> row = AddToGrid(_playerRankListItemInstance);
    if (!row) return;
    const std::string scoreFormat = showScore ? Localization::Get(_scoreFormatKey) : std::string();
    const std::string rankFormat = Localization::Get(_rankFormatKey);
    const Ref<pvp::MultiplayerRankListItem> item = row->GetComponent<pvp::MultiplayerRankListItem>();
    item->SetRankData(rankData, scoreFormat, rankFormat);
    item->SetPlayerItemEnabled(isPlayer);
    if (!isPlayer) return;
    _playerListItem = row;
    if (_playerListItemAnchored) {
        _playerListItemAnchored->GetComponent<pvp::MultiplayerRankListItem>()->SetRankData(rankData, scoreFormat,
                                                                                           rankFormat);
    }
    _playerListItemWidget = item->GetItemBackground();
}

// The lists are taken by value because the routine outlives the call: references could dangle
// after the first wait. The self reference must be tested after each wait, before any member is
// used.
Routine RankingView::PopulateRewardsList(std::vector<Ref<RankingReward>> rewards,
                                         std::vector<std::optional<pvp::PvpRankData>> rankData,
                                         pvp::PvpRankData playerRankData, bool isClan) {
    const Ref<RankingView> self(this);
    const int playerRank = playerRankData.rankPosition;
    // Tiers 0 to 2 show scores only when the player's rank is 0 to 12; later tiers show them
    // regardless. A player at rank 5 sees the scores in tier 0, while one at rank 40 sees them
    // from tier 3 on.
    const bool showTop = playerRank >= 0 && playerRank <= 12;
    ClearList();
    if (_scrollView) _scrollView->ResetPosition();
    // Rows destroyed by ClearList last until the end of the frame. After this wait the child order
    // holds the new rows alone, and RemoveLoadingItem does not meet an old one.
    co_await NextFrame();
    // The list may have gone with its screen between two frames: the routine ends with it.
    if (!self) co_return;

    RemoveLoadingItem();
    std::vector<bool> pending(rankData.size(), true);
    // Without a rank controller injected no tier is the player's and none is next.
    const int currentTier = _controller ? _controller->CurrentRewardTier() : -1;
    int pointsToNext = _controller ? _controller->PointsForNextReward() : -1;
    // A lower index is the better tier to reach: from tier 3 the next is 2. From tier 0 it is -1,
    // which matches no row.
    int nextTier = currentTier - 1;
    if (!_playerListItemAnchored && _playerRankListItemInstance) {
        const Ref<SceneObject> copy = Instantiate(_playerRankListItemInstance);
        AddAnchoredItem(*copy);
    }
    // A current tier of -1 gives -2 here. If the points are -1 as well, the last reward becomes
    // the next tier: index 5 of 6 rewards. The points stay at -1, and ShowTier shows an objective
    // only above 0.
    if (nextTier == -2 && pointsToNext == -1) {
        nextTier = static_cast<int>(rewards.size()) - 1;
        pointsToNext = -1;
    }
    std::vector<Ref<RankingRewardListItem>> rows;
    for (int tier = 0; tier < static_cast<int>(rewards.size()); ++tier) {
        const Ref<RankingReward>& reward = rewards[static_cast<std::size_t>(tier)];
        // An empty place in the rewards, or a list without its reward-row template, adds no tier.
        if (!reward || !_listItemInstance) continue;
        // Made from the hidden template, the row stays hidden until every row has been filled and faded out.
        const Ref<SceneObject> object = Instantiate(_listItemInstance);
        const Ref<pvp::MultiplayerRewardListItem> row = object->GetComponent<pvp::MultiplayerRewardListItem>();
        row->Setup();
        // In a clan list no tier is marked as current or next.
        const bool isCurrent = !isClan && tier == currentTier;
        const bool isNext = !isClan && tier == nextTier;
        row->SetRewardData(*reward, isCurrent, isNext, pointsToNext);
        row->SetSoftCurrentyReward(reward->BattleTokens());
        row->SetHardCurrencyReward(reward->Diamonds());
        row->SetClanInfo(isClan);
        // The tier's row joins the grid before its entries are made, so it stands above them.
        object->GetTransform().SetParent(_grid->GetTransform(), false);
        ResetLocal(*object);
        // Only tier rows are collected for the slide. The ranked rows were activated by AddToGrid
        // and are not animated.
        rows.push_back(row);
        for (std::size_t i = 0; i < rankData.size(); ++i) {
            const std::optional<pvp::PvpRankData>& entry = rankData[i];
            if (!entry) {
                AddToGrid(_listItemInterval);
                continue;
            }
            // Entries are matched by the reward's Index, not by its place in the list. The pending
            // mark keeps an entry from appearing twice if two rewards share an Index.
            if (entry->Rank() < 0 || !pending[i] || entry->RewardIndex() != reward->Index) continue;
            AddRankItem(*entry, entry->Rank() == playerRank, tier >= 3 || showTop);
            pending[i] = false;
        }
    }
    // An unranked player was skipped by the loop above, so the row is added here, below all tiers,
    // with its score shown.
    if (playerRank < 0) AddRankItem(playerRankData, true, true);
    co_await NextFrame();
    if (!self) co_return;

    for (const Ref<RankingRewardListItem>& row : rows) {
        // Faded out before being activated, or the rows would flash at full strength before the
        // slide starts.
        row->GetSceneObject().GetOrAddComponent<TweenAlpha>().SetValue(0);
        row->GetSceneObject().SetActive(true);
    }
    _listItems = rows;
    RepositionGrid();
    if (_scrollView) _scrollView->ResetPosition();
    co_await NextFrame();
    if (!self) co_return;
    co_await NextFrame();
    if (!self) co_return;
    co_await NextFrame();
    if (!self) co_return;

    // Reads the member rather than the local rows, so a ClearList during the waits is respected. A
    // row that has gone meanwhile is skipped.
    for (const Ref<RankingRewardListItem>& row : _listItems) {
        if (!row) continue;
        SceneObject& object = row->GetSceneObject();
        TweenSlide& slide = object.GetOrAddComponent<TweenSlide>();
        slide.SetFrom({-500, 0});
        slide.SetTo({0, 0});
        TweenAlpha& fade = object.GetOrAddComponent<TweenAlpha>();
        fade.SetFrom(0);
        fade.SetTo(1);
        for (Tweener* tweener : {static_cast<Tweener*>(&slide), static_cast<Tweener*>(&fade)}) {
            tweener->SetDuration(0.35f);
            // Puts the row at the tween's start values, x of -500 and alpha 0, before playing.
            // Both tweens last 0.35 seconds, so the slide and the fade end together.
            tweener->ResetToBeginning();
            tweener->PlayForward();
        }
    }
    _centerOnChild->SetCenterOnChild(false);
}

}  // namespace karvex::profilehub
