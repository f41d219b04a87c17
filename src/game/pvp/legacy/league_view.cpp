/*
 * Builds and drives a league tab: a header for the player's league, then a scrolling column of
 * pooled rows split in two by a title. PopulateLeagueRanking makes the rows over several frames,
 * taking each from the pool through CreateListItem and filling it through FillRow. It also records
 * the player's row and the inner title, whose heights UpdateScrollView compares with the pinned
 * row and titles to decide which of those show. Rows postpone their emblem layout to their own
 * update through a dirty flag.
 */
#include "game/pvp/legacy/league_view.h"

#include <algorithm>
#include <cstdlib>

#include "base/format.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization_support.h"
#include "framework/ui/layout/distributors.h"
#include "game/app/app.h"
#include "game/menus/widgets/patent_util.h"

namespace karvex::pvp {

namespace {

// Whole number with the current culture's group separators and no decimals: 12345 reads 12,345 in
// an English culture.
std::string Grouped(int value) {
    return Format(App::GetCurrentCulture(), "{0:N0}", value);
}

float WorldHeight(const SceneObject& object) {
    return object.GetTransform().Position().y;
}

}  // namespace

KARVEX_COMPONENT(RankingLeagueListItem);
KARVEX_COMPONENT(MultiplayerLeagueView);

void RankingLeagueListItem::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_labelPlayerName", _labelPlayerName);
    fields.Required("_texturePlayerRank", _texturePlayerRank);
    fields.Required("_labelWins", _labelWins);
    fields.Required("_labelTrophies", _labelTrophies);
    fields.Required("_uiDistributeMedals", _uiDistributeMedals);
    fields.Required("_medalObjects", _medalObjects);
    fields.Required("_playerLeagueScoreInfoParent", _playerLeagueScoreInfoParent);
    fields.Required("_gridResults", _gridResults);
    fields.Required("_labelPosition", _labelPosition);
    fields.Required("_labelPositionVariation", _labelPositionVariation);
    fields.Required("_posArrow", _posArrow);
    // The two colours are not required because the class gives them defaults, red for a loss and
    // green for a gain.
    fields("_colorDemoted", _colorDemoted);
    fields("_colorPromoted", _colorPromoted);
    fields.Required("_positionObjsParent", _positionObjsParent);
    fields.Required("_smallEmptyPosition", _smallEmptyPosition);
    fields.Required("_bigEmptyPosition", _bigEmptyPosition);
}

// A positive deltaPos is a gain, a negative one a loss. With 3 the arrow takes the promoted
// colour, is flipped and the label reads 3; with -2 it takes the demoted colour, stays upright and
// the label reads 2, the sign being carried by arrow and colour alone. With 0 both are hidden and
// the empty-position objects take their place.
void RankingLeagueListItem::SetPlayerInfo(int position, int deltaPos, const std::string& name, Patent playerRank,
                                          LeagueEmblems emblem, int wins, int trophies) {
    _labelPosition->SetText(Grouped(position));
    // A player's name is his own text: it is shown as written, never read as colour or style markup.
    _labelPlayerName->SetText(EscapeMarkup(localization::NameForDisplay(name)));
    _texturePlayerRank->SetSprite(menus::PatentUtil::GetPatentSprite(playerRank));
    const Color color = deltaPos == 0 ? Color::White : (deltaPos < 0 ? _colorDemoted : _colorPromoted);
    _posArrow->SetColor(color);
    _posArrow->GetSceneObject().SetActive(deltaPos != 0);
    // The arrow points down as drawn; a gain turns it over.
    Vector3 scale = _posArrow->GetTransform().LocalScale();
    // The absolute value makes the result independent of the row's past: a reused row left at -1
    // by a gain returns to 1 for a loss, where a plain negation would flip it back and forth.
    scale.y = deltaPos >= 1 ? -std::abs(scale.y) : std::abs(scale.y);
    _posArrow->GetTransform().SetLocalScale(scale);
    _smallEmptyPosition->SetActive(deltaPos == 0);
    // Provisional: the choice between the small and the big placeholder is settled by
    // SetPositionUI, which FillRow reaches after this method.
    _bigEmptyPosition->SetActive(deltaPos == 0);
    _labelPositionVariation->SetColor(color);
    _labelPositionVariation->SetText(Grouped(std::abs(deltaPos)));
    _labelPositionVariation->GetSceneObject().SetActive(deltaPos != 0);
    _labelWins->SetText(Grouped(wins));
    _labelTrophies->SetText(Grouped(trophies));
    SetMedalsView(emblem);
}

void RankingLeagueListItem::SetMedalsView(LeagueEmblems medalEnum) {
    // The order pairs each flag with the object at the same index in _medalObjects, so the
    // layout's list must follow it. When one list is longer than the other, the surplus is left
    // untouched.
    constexpr LeagueEmblems order[] = {LeagueEmblems::Novice, LeagueEmblems::Veteran, LeagueEmblems::OnFire};
    for (std::size_t i = 0; i < _medalObjects.size() && i < std::size(order); ++i)
        _medalObjects[i]->SetActive(HasFlag(medalEnum, order[i]));
    // The layout is not redone here but in the next OnUpdate, so several changes in one frame cost
    // a single repositioning.
    _isDirty = true;
}

// Switches between the normal row (place, wins and trophies) and the series row (results grid).
// The big placeholder belongs to the series row only. The small one is forced off there, but in a
// normal row it keeps what SetPlayerInfo gave it, so an unchanged place still shows it.
void RankingLeagueListItem::SetPositionUI(bool normalRankingView) {
    _positionObjsParent->SetActive(normalRankingView);
    _playerLeagueScoreInfoParent->SetActive(normalRankingView);
    _gridResults->SetActive(!normalRankingView);
    _bigEmptyPosition->SetActive(!normalRankingView);
    if (!normalRankingView) _smallEmptyPosition->SetActive(false);
}

void RankingLeagueListItem::SetBestOfWinsView(int bestOf, const std::vector<StreakBattleResults>& wins) {
    SetPositionUI(false);
    Transform& grid = _gridResults->GetTransform();
    for (int i = 0; i < grid.ChildCount(); ++i) {
        SceneObject& slot = grid.GetChild(i).GetSceneObject();
        // Slots beyond the series length are hidden, and matches not yet in the list count as
        // pending, with neither marker on. With bestOf 5 and two results, slots 0 and 1 show
        // theirs, 2 to 4 are blank and any from 5 on are hidden. The grid's child count caps what
        // can be shown.
        slot.SetActive(i < bestOf);
        if (i >= bestOf) continue;
        const StreakBattleResults result =
            i < static_cast<int>(wins.size()) ? wins[static_cast<std::size_t>(i)] : StreakBattleResults::Pending;
        // Every slot of the grid has its two markers.
        slot.GetTransform().Find("Win")->GetSceneObject().SetActive(result == StreakBattleResults::Win);
        slot.GetTransform().Find("Lose")->GetSceneObject().SetActive(result == StreakBattleResults::Lost);
    }
    _isDirty = true;
}

void RankingLeagueListItem::PoolReset(SceneObject&) {
    _smallEmptyPosition->SetActive(false);
}

void RankingLeagueListItem::OnUpdate() {
    // The results grid is a row layout of the toolkit, which lays itself out again whenever a slot shows or hides; only
    // the emblems' layout needs telling.
    if (!_isDirty) return;
    _isDirty = false;
    _uiDistributeMedals->RepositionNow();
}

void MultiplayerLeagueView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_leagueBadge", _leagueBadge);
    fields.Required("_leagueName", _leagueName);
    fields.Required("_divisionLabel", _divisionLabel);
    fields.Required("_divisionTexture", _divisionTexture);
    fields.Required("_tableRanking", _tableRanking);
    fields.Required("_titleBestOfRanking", _titleBestOfRanking);
    fields.Required("_titleChallengersRanking", _titleChallengersRanking);
    fields.Required("_playerRankItemIstance", _playerRankItemIstance);
    fields.Required("_othersRankInstanceItem", _othersRankInstanceItem);
    fields.Required("_scrollView", _scrollView);
    fields("_leagueTexture", _leagueTexture);
    fields.Required("_labelLeagueName", _labelLeagueName);
    fields.Required("_labelDivisionName", _labelDivisionName);
    fields.Required("_labelBestOf", _labelBestOf);
    fields.Required("_leagueButton", _leagueButton);
    // Makes the handler reachable by name from the layout; it does no more than raise
    // LeagueButtonClicked for whoever listens.
    fields.Method("OnLeagueButton", &MultiplayerLeagueView::OnLeagueButton);
}

void MultiplayerLeagueView::OnCreate() {
    // This item is the template the other players' rows are copied from, so it stays hidden
    // itself; FillRow turns each copy on.
    _othersRankInstanceItem->GetSceneObject().SetActive(false);
    _titleChallengersRanking->SetActive(false);
    _titleBestOfRanking->SetActive(true);
    _scrollView->DragStarted.Subscribe(this, [this] { UpdateScrollView(); });
    _scrollView->DragFinished.Subscribe(this, [this] { UpdateScrollView(); });
}

void MultiplayerLeagueView::OnEnable() {
    // Restarts the count, so every time the view is shown it gets one more update on its third
    // frame. The count then rests at 3.
    _framesSinceEnabled = 0;
}

void MultiplayerLeagueView::OnDestroy() {
    if (_scrollView) {
        _scrollView->DragStarted.UnsubscribeAll(this);
        _scrollView->DragFinished.UnsubscribeAll(this);
    }
    // The pool exists only if a list was ever built, hence the check.
    if (_poolRankItens) _poolRankItens->Dispose();
}

void MultiplayerLeagueView::OnUpdate() {
    if (_poolRankItens) _poolRankItens->Process();
    // The sticky headers and the pinned row follow the list 3 frames after the view shows and while it is dragged.
    if (_framesSinceEnabled < 3 && ++_framesSinceEnabled == 3)
        UpdateScrollView();
    else if (_scrollView->IsDragging())
        UpdateScrollView();
}

void MultiplayerLeagueView::UpdateScrollView() {
    // True while the list's own title has a y no greater than that of the pinned one. With the
    // pinned title at 5, a list title at 2 keeps the series title showing, and one at 6 swaps in
    // the challengers title. Before a list title exists the result is false, so the challengers
    // title shows. One of the two is on, never both.
    const bool othersHeaderAbove =
        _rankingTitleListItem && WorldHeight(*_rankingTitleListItem) <= WorldHeight(*_titleChallengersRanking);
    _titleBestOfRanking->SetActive(othersHeaderAbove);
    _titleChallengersRanking->SetActive(!othersHeaderAbove);
    // The pinned row shows while the player's row in the list is level with it or lower, and hides
    // once that row has climbed past. Without a player's row in the list the pinned one is left as
    // it is.
    if (_playerListItemWidget) {
        _playerRankItemIstance->GetSceneObject().SetActive(WorldHeight(*_playerListItemWidget) <=
                                                           WorldHeight(_playerRankItemIstance->GetSceneObject()));
    }
}

void MultiplayerLeagueView::SetLocalPlayerLeagueInfo(const std::string& leagueName, const std::string& division,
                                                     const Sprite& leagueTex, const Sprite& divisionTex,
                                                     Color divisionTint) {
    _leagueBadge->SetSprite(leagueTex);
    _leagueName->SetText(leagueName);
    _divisionLabel->SetText(division);
    // A league without divisions has no symbol: our image widget without a picture would draw a plain box in the
    // league's colour where the symbol stands.
    _divisionTexture->GetSceneObject().SetActive(static_cast<bool>(divisionTex));
    // The old picture may stay in place when there is no new one, since its object has just been
    // hidden.
    if (divisionTex) _divisionTexture->SetSprite(divisionTex);
    _divisionTexture->SetColor(divisionTint);
}

void MultiplayerLeagueView::SetLeagueInfo(PvpLeague, const std::string& leagueName, const std::string& division) {
    _labelLeagueName->SetText(leagueName);
    _labelDivisionName->SetText(division);
}

void MultiplayerLeagueView::SetLeagueInfoButtonEnabled(bool enabled) {
    _leagueButton->SetInteractable(enabled);
}

core::SceneObjectPool& MultiplayerLeagueView::PoolRankItens() {
    if (!_poolRankItens) {
        _poolParent = &SceneObject::Create("Pool items parent");
        _poolParent->GetTransform().SetParent(&GetTransform(), false);
        // The pool's parent is inactive, so objects kept under it are neither drawn nor updated.
        _poolParent->SetActive(false);
        _poolRankItens = std::make_unique<core::SceneObjectPool>(_poolParent);
        _poolRankItens->PreparePool(Ref<SceneElement>(&_othersRankInstanceItem->GetSceneObject()), PooledRows);
    }
    return *_poolRankItens;
}

void MultiplayerLeagueView::ResetScroll() {
    Transform& table = _tableRanking->GetTransform();
    // Runs from the last child to the first, so that a row leaving the table cannot shift the
    // index of those still to visit.
    for (int i = table.ChildCount() - 1; i >= 0; --i) {
        SceneObject& row = table.GetChild(i).GetSceneObject();
        // Rows go back to the pool for reuse. The title copied into the table is no row and did
        // not come from the pool, so it is destroyed.
        if (_poolRankItens && row.GetComponent<RankingLeagueListItem>()) {
            _poolRankItens->DestroyImmediate(Ref<Object>(&row));
        } else {
            Destroy(row);
        }
    }
    // Both pointed at children just removed; cleared, they keep UpdateScrollView from measuring
    // them until new ones are recorded.
    _rankingTitleListItem = nullptr;
    _playerListItemWidget = nullptr;
}

// SetPlayerInfo must come before the view is chosen, because it also sets the placeholders by the
// change of place and would otherwise undo the view's choice.
void MultiplayerLeagueView::FillRow(RankingLeagueListItem& row, const LeaguePlayerInfo& info, bool inBestOf) {
    row.GetSceneObject().SetActive(true);
    row.SetPlayerInfo(info.Position(), info.DeltaPosition, info.Name(), info.Rank(), info.LeagueEmblems(),
                      info.TotalWins(), info.Trophies());
    if (inBestOf) {
        row.SetBestOfWinsView(info.StreakMatchesCount(), info.StreakMatchesResults());
    } else {
        row.SetNormalRankingView();
    }
}

Ref<RankingLeagueListItem> MultiplayerLeagueView::CreateListItem(const LeaguePlayerInfo& info, bool inBestOf) {
    const Ref<RankingLeagueListItem> original = info.IsPlayer() ? _playerRankItemIstance : _othersRankInstanceItem;
    const Ref<SceneObject> copy = PoolRankItens().Instantiate(Ref(&original->GetSceneObject()));
    const Ref<RankingLeagueListItem> row = copy->GetComponent<RankingLeagueListItem>();
    // A template that is not a row gives nothing.
    if (!row) return nullptr;
    // The player appears twice, as a row in the list and as the pinned row, so both are filled
    // with the same data. The copy is remembered for the height comparison.
    if (info.IsPlayer()) {
        _playerListItemWidget = copy;
        FillRow(*_playerRankItemIstance, info, inBestOf);
    }
    FillRow(*row, info, inBestOf);
    return row;
}

// The lists and the text are taken by value because the routine is suspended between frames, when
// references to a caller's data could already be dangling.
Routine MultiplayerLeagueView::PopulateLeagueRanking(std::vector<LeaguePlayerInfo> bestOfList,
                                                     std::vector<LeaguePlayerInfo> challengersList,
                                                     std::string bestOfText) {
    _scrollView->SetPosition(Vector2::Zero);
    _labelBestOf->SetText(bestOfText);
    if (_initialized) co_return;
    ResetScroll();
    // Leaves _initialized false, so a later call that does bring players can still build the list.
    if (bestOfList.empty() && challengersList.empty()) co_return;
    // The table is a column layout of the toolkit: it places each row and header it is given, whatever their own
    // anchors and local placement, and lays itself out again as rows come, so neither is reset here.
    Transform& table = _tableRanking->GetTransform();
    for (const LeaguePlayerInfo& info : bestOfList) {
        if (const Ref<RankingLeagueListItem> row = CreateListItem(info, true))
            row->GetTransform().SetParent(&table, false);
    }
    co_await NextFrame();
    const Ref<SceneObject> header = Instantiate(Ref(_titleChallengersRanking.Get()));
    header->GetTransform().SetParent(&table, false);
    // The title it is copied from may be hidden at this moment, so the copy is turned on
    // explicitly. It is added even if no challengers follow.
    header->SetActive(true);
    _rankingTitleListItem = header;
    for (const LeaguePlayerInfo& info : challengersList) {
        if (const Ref<RankingLeagueListItem> row = CreateListItem(info, false))
            row->GetTransform().SetParent(&table, false);
    }
    co_await NextFrame();
    _initialized = true;
    // A list that comes in after the first frames of the view would otherwise keep the headers and the pinned row as
    // they were set before it had rows, until the player first drags it.
    UpdateScrollView();
}

}  // namespace karvex::pvp
