/*
 * Fills and drives a leaderboard's window, rows and tabs. The window keeps a map from scope to a
 * shared board; showing a scope activates its list, then rebuilds that list and the player's bar
 * from the map. A row gets its scope first and an index later, and the window finds the entry by
 * both, turns it into an `ElementViewInfo` and hands it to the row. Clicks go back from the row's
 * button through its signal to the window's. `Setup` must come before `UpdateData`, which it would
 * undo, and `UpdateData` before `ShowRanking`, which reads the map.
 */
#pragma once

// The bodies of the shared leaderboard views, included only by the sources that instantiate them for their own
// leaderboard.

#include "game/leaderboards/scoped/scoped_leaderboards_views.h"

#include "base/enum.h"
#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "framework/ui/motion/gradients.h"
#include "game/app/app.h"
#include "game/clans/flag_picture.h"
#include "game/clans/game_countries.h"
#include "game/clans/service/clans_interactor.h"
#include "game/compliance/china_name_override.h"
#include "game/gear/powerscore/power_score_views.h"
#include "game/leaderboards/scoped/name_markup.h"
#include "game/metagame/profile/player_holder.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::leaderboards {

namespace scoped_views {

// Every part these are given is required by the row.
inline void SetShown(const Ref<SceneObject>& object, bool shown) {
    object->SetActive(shown);
}

// For images and labels, which are switched through the scene object they sit on. A
// `Ref<SceneObject>` picks the plain overload above, as a non-template function wins over an
// equally good template.
template <class T>
void SetShown(const Ref<T>& part, bool shown) {
    part->GetSceneObject().SetActive(shown);
}

/// A flag's picture, or the image switched off for a flag without one.
inline void SetFlag(const Ref<Image>& image, const std::optional<Sprite>& sprite) {
    image->GetSceneObject().SetActive(sprite.has_value());
    // Without a sprite the image keeps its former picture, which does not matter while its object
    // is inactive.
    if (sprite) image->SetSprite(*sprite);
}

// The signed-in player's public id, or an empty text when the app is not valid. The window's
// `SetupEntry` relies on that empty text to mark no row as the player's own.
inline std::string SignedInPublicId() {
    return App::IsValid() ? App::MetagamePlayerHolder().Player().publicId : std::string();
}

}  // namespace scoped_views

// The names are the keys under which the parts are bound, so renaming one here breaks its link to
// the layout's data. The two colours are not required and start as white in the class.
template <class Scope>
void ScopedLeaderboardElementView<Scope>::Describe(Fields& fields) {
    ReusableScrollItem::Describe(fields);
    fields.Required("rootTransform", _rootTransform);
    fields.Required("positionText", _positionText);
    fields.Required("positionImage", _positionImage);
    fields.Required("countryImage", _countryImage);
    fields.Required("leagueImage", _leagueImage);
    fields.Required("divisionText", _divisionText);
    fields.Required("nameText", _nameText);
    fields.Required("separatorText", _separatorText);
    fields.Required("squadEmblemImage", _squadEmblemImage);
    fields.Required("squadNameText", _squadNameText);
    fields.Required("scoreText", _scoreText);
    fields.Required("backgroundImage", _backgroundImage);
    fields("backgroundHighlightColor", _backgroundHighlightColor);
    fields.Required("highlightBar", _highlightBar);
    fields("backgroundOthersColor", _backgroundOthersColor);
    fields.Required("bottomBar", _bottomBar);
    fields.Required("playerProfileButton", _playerProfileButton);
}

template <class Scope>
RectTransform& ScopedLeaderboardElementView<Scope>::GetRectTransform() {
    return *_rootTransform;
}

// The click is bound once for the row's life, not at each `Setup`; the handler reads `_playerId`
// when the click comes, so a reused row reports the entry it shows now.
template <class Scope>
void ScopedLeaderboardElementView<Scope>::OnCreate() {
    _playerProfileButton->Clicked.Subscribe(this, &ScopedLeaderboardElementView::OnPlayerProfileClick);
}

// Undoes `OnCreate`, so that the button holds no handler of a destroyed row, and drops the row's
// own subscribers, among them the window that subscribed in `SetTab`.
template <class Scope>
void ScopedLeaderboardElementView<Scope>::OnDestroy() {
    _playerProfileButton->Clicked.UnsubscribeAll(this);
    PlayerProfileClick.Clear();
}

// A row is reused for other entries as the list scrolls, so each part is either written or hidden
// here. A part skipped for an entry that lacks it would go on showing the previous entry's value.
template <class Scope>
void ScopedLeaderboardElementView<Scope>::Setup(const ElementViewInfo& info) {
    // A row without a medal (a position the medals do not reach) hides the image rather than drawing it blank.
    _positionImage->GetSceneObject().SetActive(info.MedalSprite.has_value());
    if (info.MedalSprite) _positionImage->SetSprite(*info.MedalSprite);
    scoped_views::SetFlag(_countryImage, info.CountrySprite);
    // Grouped by the language, as the game writes every amount on screen ("1,500", "1 500").
    _positionText->SetText(localization::Number(info.Position));
    // Our labels draw left to right only, so a name written in Arabic is shaped into display order here, as every
    // name the game shows is; the record keeps the name as written.
    _nameText->SetText(localization::NameForDisplay(info.PlayerName));
    SetSquadValues(info);
    SetLeagueValues(info);
    // The own row differs from the others in three ways set together: the highlight colour, the
    // highlight bar shown, and the bottom bar hidden. `IsHighlighted` reads only the bar.
    SetBackgroundColors(info.IsLocalPlayer ? _backgroundHighlightColor : _backgroundOthersColor);
    scoped_views::SetShown(_highlightBar, info.IsLocalPlayer);
    scoped_views::SetShown(_bottomBar, !info.IsLocalPlayer);
    // At once, without counting up, as "{0:N0}".
    _scoreText->Setup(info.PowerScore, false);
    // This is the id that a click on the row sends out through `PlayerProfileClick`.
    _playerId = info.PublicId;
}

// The separator, name and emblem show together or not at all. For example, an entry with a squad
// name whose emblem code gives no sprite hides all three, rather than leaving a separator beside a
// gap.
template <class Scope>
void ScopedLeaderboardElementView<Scope>::SetSquadValues(const ElementViewInfo& info) {
    const bool shown = info.SquadName.has_value() && info.SquadEmblem.has_value();
    scoped_views::SetShown(_separatorText, shown);
    scoped_views::SetShown(_squadNameText, shown);
    scoped_views::SetShown(_squadEmblemImage, shown);
    // Past this point both optionals hold a value, which the dereferences below need.
    if (!shown) return;
    _squadEmblemImage->SetSprite(*info.SquadEmblem);
    _squadNameText->SetText(localization::NameForDisplay(*info.SquadName));
}

// The league picture and the division text are decided apart: a row with a division text but no
// league sprite shows the text alone. The text is written even when empty, so no old division
// stays in the hidden label.
template <class Scope>
void ScopedLeaderboardElementView<Scope>::SetLeagueValues(const ElementViewInfo& info) {
    scoped_views::SetShown(_leagueImage, info.LeagueSprite.has_value());
    if (info.LeagueSprite) _leagueImage->SetSprite(*info.LeagueSprite);
    scoped_views::SetShown(_divisionText, !info.Division.empty());
    _divisionText->SetText(info.Division);
}

// The score part has a background of its own, which must take the same colour or it would stand
// out from the row.
template <class Scope>
void ScopedLeaderboardElementView<Scope>::SetBackgroundColors(Color color) {
    _backgroundImage->SetColor(color);
    _scoreText->SetBackgroundColor(color);
}

// The null check lets this be asked of a row whose parts are not bound yet; it then answers false.
template <class Scope>
bool ScopedLeaderboardElementView<Scope>::IsHighlighted() const {
    return _highlightBar && _highlightBar->ActiveSelf();
}

template <class Traits>
void ScopedLeaderboardsTabsView<Traits>::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("globalTabText", _globalTabText);
    fields.Required("localTabText", _localTabText);
    fields.Required("squadTabText", _squadTabText);
    fields.Required("globalTabButton", _globalTabButton);
    fields.Required("localTabButton", _localTabButton);
    fields.Required("squadButton", _squadButton);
    fields.Required("globalTabGradient", _globalTabGradient);
    fields.Required("localTabGradient", _localTabGradient);
    fields.Required("squadTabGradient", _squadTabGradient);
    fields.Required("selectionLineGlobalObject", _selectionLineGlobalObject);
    fields.Required("selectionLineLocalObject", _selectionLineLocalObject);
    fields.Required("selectionLineSquadObject", _selectionLineSquadObject);
    fields("selectedTabGradient", _selectedTabGradient);
    fields("unselectedTabGradient", _unselectedTabGradient);
}

template <class Traits>
void ScopedLeaderboardsTabsView<Traits>::OnCreate() {
    ComponentView::OnCreate();
    _globalTabButton->Clicked.Subscribe(this, &ScopedLeaderboardsTabsView::OnGlobalTabClick);
    _localTabButton->Clicked.Subscribe(this, &ScopedLeaderboardsTabsView::OnLocalTabClick);
    _squadButton->Clicked.Subscribe(this, &ScopedLeaderboardsTabsView::OnSquadTabClick);
}

// Walks the scopes through `TabOf`, so a new scope needs a case there to be released here. The
// button is tested first because a view can be destroyed without its parts having been bound.
template <class Traits>
void ScopedLeaderboardsTabsView<Traits>::OnDestroy() {
    for (const Scope scope : EnumValues<Scope>()) {
        if (const Ref<Button>& button = TabOf(scope).button) button->Clicked.UnsubscribeAll(this);
    }
}

// The one place that ties a scope to its three parts. The returned `Tab` holds references to this
// view's members, not copies, so use it at once and never keep it longer than the view.
template <class Traits>
typename ScopedLeaderboardsTabsView<Traits>::Tab ScopedLeaderboardsTabsView<Traits>::TabOf(Scope scope) const {
    switch (scope) {
        case Scope::Local: return {_localTabButton, _localTabGradient, _selectionLineLocalObject};
        case Scope::Squad: return {_squadButton, _squadTabGradient, _selectionLineSquadObject};
        case Scope::Global: break;
    }
    // Global leaves the switch by `break` and is returned here, so the function returns a tab on
    // every path.
    return {_globalTabButton, _globalTabGradient, _selectionLineGlobalObject};
}

template <class Traits>
void ScopedLeaderboardsTabsView<Traits>::Setup(const ViewInfo& info) {
    _globalTabText->SetText(info.GlobalTabTitle);
    _localTabText->SetText(info.LocalTabTitle);
    _squadTabText->SetText(info.SquadTabTitle);
    UnselectAllTabs();
    SetSelected(Scope::Global);
    // The clan is read here and the result is not refreshed later in this class: a player who
    // joins or leaves a clan sees the tab change at the next `Setup`.
    _squadButton->GetSceneObject().SetActive(!Traits::Orchestrator::PlayerClanId().empty());
}

// Sets both signs of a tab together, the fill and the line. `SelectedTab` reads the line back, so
// a change to one without the other would make the view disagree with its own answer.
template <class Traits>
void ScopedLeaderboardsTabsView<Traits>::MarkSelected(Scope scope, bool selected) {
    const Tab tab = TabOf(scope);
    tab.gradient->SetGradient(selected ? _selectedTabGradient : _unselectedTabGradient);
    tab.selectionLine->SetActive(selected);
}

template <class Traits>
void ScopedLeaderboardsTabsView<Traits>::UnselectAllTabs() {
    for (const Scope scope : EnumValues<Scope>()) MarkSelected(scope, false);
}

// Writes every tab in one pass, so at most one line is ever left showing.
// `SetSelected(Scope::Local)` marks Local true, and Global and Squad false.
template <class Traits>
void ScopedLeaderboardsTabsView<Traits>::SetSelected(Scope scope) {
    for (const Scope each : EnumValues<Scope>()) MarkSelected(each, each == scope);
}

// The selection has no field of its own; the active selection line is the record of it.
template <class Traits>
auto ScopedLeaderboardsTabsView<Traits>::SelectedTab() const -> std::optional<Scope> {
    for (const Scope scope : EnumValues<Scope>()) {
        if (TabOf(scope).selectionLine->ActiveSelf()) return scope;
    }
    return std::nullopt;
}

template <class Traits>
bool ScopedLeaderboardsTabsView<Traits>::IsSquadTabShown() const {
    return _squadButton->GetSceneObject().ActiveSelf();
}

// The tabs are marked before the signal goes out, so a subscriber that asks `SelectedTab` already
// gets the new one. There is no test for a click on the tab already selected: its signal is raised
// again.
template <class Traits>
void ScopedLeaderboardsTabsView<Traits>::OnTabClick(Scope scope) {
    UnselectAllTabs();
    SetSelected(scope);
    switch (scope) {
        case Scope::Global: GlobalTabClick(); break;
        case Scope::Local: LocalTabClick(); break;
        case Scope::Squad: SquadTabClick(); break;
    }
}

// All parts are required, which is why the methods below use them without a null check. Only the
// spacing is optional, with 2 as its starting value.
template <class Traits>
void ScopedLeaderboardsView<Traits>::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("globalTabElementsRoot", _globalTabElementsRoot);
    fields.Required("localTabElementsRoot", _localTabElementsRoot);
    fields.Required("squadTabElementsRoot", _squadTabElementsRoot);
    fields.Required("leaderboardElementTemplate", _leaderboardElementTemplate);
    fields("leaderboardElementSpacing", _leaderboardElementSpacing);
    fields.Required("playerBarRoot", _playerBarRoot);
    fields.Required("playerCountryImage", _playerCountryImage);
    fields.Required("playerNameText", _playerNameText);
    fields.Required("playerScoreText", _playerScoreText);
    fields.Required("leaderboardTitleText", _leaderboardTitleText);
    fields.Required("emptyLoadingWindow", _emptyLoadingWindow);
    fields.Required("errorRoot", _errorRoot);
    fields.Required("errorText", _errorText);
}

// Returns a reference and so needs the lists bound; call it only once the window's fields are
// filled.
template <class Traits>
ui::ReusableScroll& ScopedLeaderboardsView<Traits>::Scroll(Scope scope) const {
    switch (scope) {
        case Scope::Local: return *_localTabElementsRoot;
        case Scope::Squad: return *_squadTabElementsRoot;
        case Scope::Global: break;
    }
    return *_globalTabElementsRoot;
}

// Prepares the window for a presentation but leaves which list is active as it was; `ShowRanking`
// settles that. Call it before the first `UpdateData`, since it ends by emptying the map.
template <class Traits>
void ScopedLeaderboardsView<Traits>::Setup(const ViewInfo& info) {
    _logger = info.Logger;
    _leagueSpriteProvider = info.LeagueSpriteProvider;
    _leagueLocalization = info.LeagueLocalization;
    _clanSpriteProvider = info.ClanSpriteProvider;
    _rankingSpriteProvider = info.RankingSpriteProvider;
    _leaderboardKind = info.LeaderboardKind;
    // Removes the rows of the previous presentation, which would otherwise stay on screen until
    // the new first answer.
    ClearAllScrollContents();
    HideLoading();
    // The bar stays hidden until `BuildPlayerBar` is given an entry of the player's own.
    _playerBarRoot->SetActive(false);
    _errorRoot->SetActive(false);
    // The title is the text of the kind's key, upper-cased.
    _leaderboardTitleText->SetText(ToUpper(localization::Localization::Get(Traits::TitleKey(info.LeaderboardKind))));
    // The window is reused: a new presentation starts from an empty map of its own until its first answer.
    _leaderboardsData.clear();
}

// Emptying the map gives up this view's share of the boards. The signal loses its subscribers too,
// so whoever opens the window must subscribe again for each presentation.
template <class Traits>
void ScopedLeaderboardsView<Traits>::Dismiss(bool instant) {
    WindowView::Dismiss(instant);
    _leaderboardsData.clear();
    PlayerProfileClick.Clear();
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::ClearScroll(ui::ReusableScroll& scroll) {
    if (scroll.HasItems()) scroll.Clear();
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::ClearAllScrollContents() {
    for (const Scope scope : EnumValues<Scope>()) ClearScroll(Scroll(scope));
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::ShowLoading() {
    _emptyLoadingWindow->SetActive(true);
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::HideLoading() {
    _emptyLoadingWindow->SetActive(false);
}

// The loading panel and the error never show together through this call. The lists and the
// player's bar are left as they are.
template <class Traits>
void ScopedLeaderboardsView<Traits>::ShowError(const std::string& text) {
    HideLoading();
    _errorRoot->SetActive(true);
    _errorText->SetText(text);
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::HideLoadingAndError() {
    HideLoading();
    _errorRoot->SetActive(false);
}

// Folds the two cases of the map, no answer yet and a null board, into one null, so callers test
// once. The pointer is owned by the map's boards: do not keep it across `UpdateData`, `Setup` or
// `Dismiss`.
template <class Traits>
auto ScopedLeaderboardsView<Traits>::DataOf(Scope scope) const -> const Players* {
    const auto found = _leaderboardsData.find(scope);
    return found == _leaderboardsData.end() ? nullptr : found->second.get();
}

template <class Traits>
auto ScopedLeaderboardsView<Traits>::GetEntries(Scope scope) const -> const std::vector<Entry>* {
    const Players* data = DataOf(scope);
    return data ? &data->players : nullptr;
}

// Null both when there is no board and when the board has no entry for the player. `&*` gives the
// address of the entry inside the board, so it lives no longer than that board.
template <class Traits>
auto ScopedLeaderboardsView<Traits>::GetPlayerEntry(Scope scope) const -> const Entry* {
    const Players* data = DataOf(scope);
    return data && data->player ? &*data->player : nullptr;
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::ShowRanking(Scope scope) {
    switch (scope) {
        case Scope::Global: ShowGlobalTab(); break;
        case Scope::Local: ShowLocalTab(); break;
        case Scope::Squad: ShowSquadTab(); break;
    }
}

// Also takes away the loading and error panels, so showing a tab is enough to end either state.
template <class Traits>
void ScopedLeaderboardsView<Traits>::ShowOnly(Scope scope) {
    HideLoadingAndError();
    for (const Scope each : EnumValues<Scope>()) Scroll(each).GetSceneObject().SetActive(each == scope);
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::ShowGlobalTab() {
    ShowOnly(Scope::Global);
    SpawnGlobalTopRank();
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::ShowLocalTab() {
    ShowOnly(Scope::Local);
    SpawnLocalTopRank();
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::ShowSquadTab() {
    ShowOnly(Scope::Squad);
    SpawnSquadTopRank();
}

// The three lists share one player's bar, so filling a scope also writes the bar from that scope,
// even when another scope's list is the visible one.
template <class Traits>
void ScopedLeaderboardsView<Traits>::SpawnTopRank(Scope scope) {
    PrepareScroller(Scroll(scope), scope);
    BuildPlayerBar(GetPlayerEntry(scope));
}

// Clears before it looks at the data, so a scope with no board or an empty one ends with an empty
// list, not with its old rows.
template <class Traits>
void ScopedLeaderboardsView<Traits>::PrepareScroller(ui::ReusableScroll& scroll, Scope scope) {
    ClearScroll(scroll);
    const std::vector<Entry>* entries = GetEntries(scope);
    if (!entries || entries->empty()) return;
    // The callbacks capture the scope and the view, not the entries: each fill looks the entry up
    // in the current map, so replacing a board leaves no dangling pointer here. The first callback
    // writes on the row the scope that the second reads back.
    scroll.Setup(
        _leaderboardElementTemplate, [this, scope](ui::ReusableScrollItem& item) { SetTab(item, scope); },
        [this](ui::ReusableScrollItem& item, int index) { SetupEntry(item, index); });
    // The row count is fixed here. After `UpdateData` with 80 entries in place of 50, the list
    // still has 50 rows until its tab is filled again.
    scroll.Prepare(static_cast<int>(entries->size()), static_cast<float>(_leaderboardElementSpacing));
}

// Prepares a row for its list, apart from any entry. The scope must be written before the row is
// filled, as `SetupEntry` picks the board by it.
template <class Traits>
void ScopedLeaderboardsView<Traits>::SetTab(ui::ReusableScrollItem& item, Scope scope) {
    auto* row = dynamic_cast<ElementView*>(&item);
    if (!row) return;
    Traits::SetRowScope(*row, scope);
    row->PlayerProfileClick.Subscribe(this, &ScopedLeaderboardsView::OnPlayerProfileClick);
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::SetupEntry(ui::ReusableScrollItem& item, int index) {
    auto* row = dynamic_cast<ElementView*>(&item);
    if (!row) return;
    // The board comes from the row's own scope, not from the visible tab, so rows of a hidden list
    // still read their own scope's entries.
    const std::vector<Entry>* entries = GetEntries(Traits::RowScope(*row));
    // A hidden list keeps its rows when its scope's answer is replaced by a shorter one; should it refill them before
    // its tab rebuilds it, the rows past the new end show nothing rather than read outside the list.
    if (!entries || index < 0 || index >= static_cast<int>(entries->size())) return;
    SetupEntry((*entries)[static_cast<std::size_t>(index)], *row, scoped_views::SignedInPublicId());
}

// The override comes first, so that its result also passes through the markup conversion. The text
// is not yet in display order: the row's `Setup` and `BuildPlayerBar` do that, and doing it here
// as well would shape a name twice.
template <class Traits>
std::string ScopedLeaderboardsView<Traits>::GetPlayerName(const std::string& playerId, const std::string& playerName) {
    return NameToRichText(compliance::ChinaNameOverride::PlayerNameFromPublicId(playerId, playerName));
}

template <class Traits>
std::string ScopedLeaderboardsView<Traits>::GetClanName(const std::string& clanId, const std::string& clanName) {
    return NameToRichText(compliance::ChinaNameOverride::ClanNameFromClanId(clanId, clanName));
}

template <class Traits>
std::optional<Sprite> ScopedLeaderboardsView<Traits>::GetCountryFlag(const std::string& countryCode) {
    return clans::FlagSprite(clans::GameCountries::GetFlagByCountryCode(countryCode));
}

// An empty code and an unknown one differ: an empty code asks the provider for the picture of
// `None`, while a code that does not parse gives no sprite. In the second case the row hides its
// whole squad part.
template <class Traits>
std::optional<Sprite> ScopedLeaderboardsView<Traits>::GetClanEmblemSprite(const std::string& clanEmblemCode) const {
    clans::ClanEmblem emblem = clans::ClanEmblem::None;
    if (!clanEmblemCode.empty()) {
        const auto parsed = TryParseEnum<clans::ClanEmblem>(clanEmblemCode);
        if (!parsed) return std::nullopt;
        emblem = *parsed;
    }
    return _clanSpriteProvider ? _clanSpriteProvider->GetClanSprite(emblem) : std::nullopt;
}

// Turns a board's entry into what a row shows. Optional parts start out empty and are set only
// when their source is there, and the row hides each one left empty; a null provider therefore
// costs its picture or text, not the row.
template <class Traits>
void ScopedLeaderboardsView<Traits>::SetupEntry(const Entry& entry, ElementView& elementView,
                                                const std::string& playerPublicId) {
    typename ElementView::ElementViewInfo info;
    info.PublicId = entry.publicId;
    info.PlayerName = GetPlayerName(entry.publicId, entry.name);
    // A member missing from the answer reads as an empty text, so an empty squad name counts as missing.
    if (!entry.clanName.empty()) info.SquadName = GetClanName(entry.clanId, entry.clanName);
    info.Position = entry.position;
    // A position below 1 has no medal.
    if (_rankingSpriteProvider && entry.position >= 1)
        info.MedalSprite = _rankingSpriteProvider->GetRankingMedalSprite(entry.position);
    info.CountrySprite = GetCountryFlag(entry.countryCode);
    // Asked even for an entry without a clan. This shows nothing stray, as the row also needs the
    // squad's name before it shows the emblem.
    info.SquadEmblem = GetClanEmblemSprite(entry.clanEmblem);
    const pvp::PlayerLeague league =
        pvp::LeagueUtils::GetPlayerLeague(static_cast<pvp::PvpLeague>(entry.currentLeague));
    // The sprite follows the league and the text below follows the division, both taken from the
    // entry's single `currentLeague` value.
    if (_leagueSpriteProvider) info.LeagueSprite = _leagueSpriteProvider->GetLeagueSprite(league.League);
    if (_leagueLocalization) info.Division = _leagueLocalization->GetDivisionDescription(league.Division);
    info.PowerScore = entry.score;
    // Before the player is signed in their public id is empty: an entry without an id is then nobody's own.
    info.IsLocalPlayer = !playerPublicId.empty() && entry.publicId == playerPublicId;
    elementView.Setup(info);
}

template <class Traits>
void ScopedLeaderboardsView<Traits>::BuildPlayerBar(const Entry* entry) {
    if (!entry) return;
    _playerBarRoot->SetActive(true);
    scoped_views::SetFlag(_playerCountryImage, GetCountryFlag(entry->countryCode));
    // This label is written directly, without a row's `Setup`, so the name must be put into
    // display order here.
    _playerNameText->SetText(localization::NameForDisplay(GetPlayerName(entry->publicId, entry->name)));
    _playerScoreText->Setup(entry->score, false);
}

template <class Traits>
bool ScopedLeaderboardsView<Traits>::IsLoadingShown() const {
    return _emptyLoadingWindow->ActiveSelf();
}

template <class Traits>
bool ScopedLeaderboardsView<Traits>::IsErrorShown() const {
    return _errorRoot->ActiveSelf();
}

template <class Traits>
std::string ScopedLeaderboardsView<Traits>::ErrorText() const {
    return _errorText->Text();
}

template <class Traits>
bool ScopedLeaderboardsView<Traits>::IsPlayerBarShown() const {
    return _playerBarRoot->ActiveSelf();
}

template <class Traits>
std::string ScopedLeaderboardsView<Traits>::TitleText() const {
    return _leaderboardTitleText->Text();
}

// Read from the lists' active state. `ShowOnly` leaves one list active; if several are, as may be
// so before the first tab is shown, the first in the enum's order is returned.
template <class Traits>
auto ScopedLeaderboardsView<Traits>::VisibleScope() const -> std::optional<Scope> {
    for (const Scope scope : EnumValues<Scope>()) {
        if (Scroll(scope).GetSceneObject().ActiveSelf()) return scope;
    }
    return std::nullopt;
}

}  // namespace karvex::leaderboards
