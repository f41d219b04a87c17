#include "game/leaderboards/trophies/trophies_leaderboards_views.h"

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
#include "game/clans/game_countries.h"
#include "game/clans/service/clans_interactor.h"
#include "game/compliance/china_name_override.h"
#include "game/gear/powerscore/power_score_views.h"
#include "game/leaderboards/scoped/name_markup.h"
#include "game/metagame/profile/player_holder.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::leaderboards::trophies {

KARVEX_COMPONENT(LegendaryTrophiesLeaderboardElementView);
KARVEX_COMPONENT(LegendaryTrophiesLeaderboardsTabsView);
KARVEX_COMPONENT(LegendaryTrophiesLeaderboardsView);

namespace {

// Every part these are given is required by the row.
void SetShown(const Ref<SceneObject>& object, bool shown) {
    object->SetActive(shown);
}

template <class T>
void SetShown(const Ref<T>& part, bool shown) {
    part->GetSceneObject().SetActive(shown);
}

/// A flag's picture, or the image switched off for a flag without one.
void SetFlag(const Ref<Image>& image, const std::optional<Sprite>& sprite) {
    image->GetSceneObject().SetActive(sprite.has_value());
    if (sprite) image->SetSprite(*sprite);
}

std::string SignedInPublicId() {
    return App::IsValid() ? App::MetagamePlayerHolder().Player().publicId : std::string();
}

}  // namespace

void LegendaryTrophiesLeaderboardElementView::Describe(Fields& fields) {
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

RectTransform& LegendaryTrophiesLeaderboardElementView::GetRectTransform() {
    return *_rootTransform;
}

void LegendaryTrophiesLeaderboardElementView::OnCreate() {
    _playerProfileButton->Clicked.Subscribe(this, &LegendaryTrophiesLeaderboardElementView::OnPlayerProfileClick);
}

void LegendaryTrophiesLeaderboardElementView::OnDestroy() {
    _playerProfileButton->Clicked.UnsubscribeAll(this);
    PlayerProfileClick.Clear();
}

void LegendaryTrophiesLeaderboardElementView::Setup(const ElementViewInfo& info) {
    // A row without a medal (a position the medals do not reach) hides the image rather than drawing it blank.
    _positionImage->GetSceneObject().SetActive(info.MedalSprite.has_value());
    if (info.MedalSprite) _positionImage->SetSprite(*info.MedalSprite);
    SetFlag(_countryImage, info.CountrySprite);
    // Grouped by the language, as the game writes every amount on screen ("1,500", "1 500").
    _positionText->SetText(localization::Number(info.Position));
    // Our labels draw left to right only, so a name written in Arabic is shaped into display order here, as every
    // name the game shows is; the record keeps the name as written.
    _nameText->SetText(localization::NameForDisplay(info.PlayerName));
    SetSquadValues(info);
    SetLeagueValues(info);
    SetBackgroundColors(info.IsLocalPlayer ? _backgroundHighlightColor : _backgroundOthersColor);
    SetShown(_highlightBar, info.IsLocalPlayer);
    SetShown(_bottomBar, !info.IsLocalPlayer);
    // At once, without counting up, as "{0:N0}".
    _scoreText->Setup(info.PowerScore, false);
    _playerId = info.PublicId;
}

void LegendaryTrophiesLeaderboardElementView::SetSquadValues(const ElementViewInfo& info) {
    const bool shown = info.SquadName.has_value() && info.SquadEmblem.has_value();
    SetShown(_separatorText, shown);
    SetShown(_squadNameText, shown);
    SetShown(_squadEmblemImage, shown);
    if (!shown) return;
    _squadEmblemImage->SetSprite(*info.SquadEmblem);
    _squadNameText->SetText(localization::NameForDisplay(*info.SquadName));
}

void LegendaryTrophiesLeaderboardElementView::SetLeagueValues(const ElementViewInfo& info) {
    SetShown(_leagueImage, info.LeagueSprite.has_value());
    if (info.LeagueSprite) _leagueImage->SetSprite(*info.LeagueSprite);
    SetShown(_divisionText, !info.Division.empty());
    _divisionText->SetText(info.Division);
}

void LegendaryTrophiesLeaderboardElementView::SetBackgroundColors(Color color) {
    _backgroundImage->SetColor(color);
    _scoreText->SetBackgroundColor(color);
}

bool LegendaryTrophiesLeaderboardElementView::IsHighlighted() const {
    return _highlightBar && _highlightBar->ActiveSelf();
}

void LegendaryTrophiesLeaderboardsTabsView::Describe(Fields& fields) {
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

void LegendaryTrophiesLeaderboardsTabsView::OnCreate() {
    ComponentView::OnCreate();
    _globalTabButton->Clicked.Subscribe(this, &LegendaryTrophiesLeaderboardsTabsView::OnGlobalTabClick);
    _localTabButton->Clicked.Subscribe(this, &LegendaryTrophiesLeaderboardsTabsView::OnLocalTabClick);
    _squadButton->Clicked.Subscribe(this, &LegendaryTrophiesLeaderboardsTabsView::OnSquadTabClick);
}

void LegendaryTrophiesLeaderboardsTabsView::OnDestroy() {
    for (const LeaderboardScope scope : EnumValues<LeaderboardScope>()) {
        if (const Ref<Button>& button = TabOf(scope).button) button->Clicked.UnsubscribeAll(this);
    }
}

LegendaryTrophiesLeaderboardsTabsView::Tab LegendaryTrophiesLeaderboardsTabsView::TabOf(LeaderboardScope scope) const {
    switch (scope) {
        case LeaderboardScope::Local: return {_localTabButton, _localTabGradient, _selectionLineLocalObject};
        case LeaderboardScope::Squad: return {_squadButton, _squadTabGradient, _selectionLineSquadObject};
        case LeaderboardScope::Global: break;
    }
    return {_globalTabButton, _globalTabGradient, _selectionLineGlobalObject};
}

void LegendaryTrophiesLeaderboardsTabsView::Setup(const ViewInfo& info) {
    _globalTabText->SetText(info.GlobalTabTitle);
    _localTabText->SetText(info.LocalTabTitle);
    _squadTabText->SetText(info.SquadTabTitle);
    UnselectAllTabs();
    SetSelected(LeaderboardScope::Global);
    _squadButton->GetSceneObject().SetActive(
        !LegendaryTrophiesLeaderboardsDataFetcherOrchestrator::PlayerClanId().empty());
}

void LegendaryTrophiesLeaderboardsTabsView::MarkSelected(LeaderboardScope scope, bool selected) {
    const Tab tab = TabOf(scope);
    tab.gradient->SetGradient(selected ? _selectedTabGradient : _unselectedTabGradient);
    tab.selectionLine->SetActive(selected);
}

void LegendaryTrophiesLeaderboardsTabsView::UnselectAllTabs() {
    for (const LeaderboardScope scope : EnumValues<LeaderboardScope>()) MarkSelected(scope, false);
}

void LegendaryTrophiesLeaderboardsTabsView::SetSelected(LeaderboardScope scope) {
    for (const LeaderboardScope each : EnumValues<LeaderboardScope>()) MarkSelected(each, each == scope);
}

std::optional<LeaderboardScope> LegendaryTrophiesLeaderboardsTabsView::SelectedTab() const {
    for (const LeaderboardScope scope : EnumValues<LeaderboardScope>()) {
        if (TabOf(scope).selectionLine->ActiveSelf()) return scope;
    }
    return std::nullopt;
}

bool LegendaryTrophiesLeaderboardsTabsView::IsSquadTabShown() const {
    return _squadButton->GetSceneObject().ActiveSelf();
}

void LegendaryTrophiesLeaderboardsTabsView::OnTabClick(LeaderboardScope scope) {
    UnselectAllTabs();
    SetSelected(scope);
    switch (scope) {
        case LeaderboardScope::Global: GlobalTabClick(); break;
        case LeaderboardScope::Local: LocalTabClick(); break;
        case LeaderboardScope::Squad: SquadTabClick(); break;
    }
}

void LegendaryTrophiesLeaderboardsView::Describe(Fields& fields) {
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

ui::ReusableScroll& LegendaryTrophiesLeaderboardsView::Scroll(LeaderboardScope scope) const {
    switch (scope) {
        case LeaderboardScope::Local: return *_localTabElementsRoot;
        case LeaderboardScope::Squad: return *_squadTabElementsRoot;
        case LeaderboardScope::Global: break;
    }
    return *_globalTabElementsRoot;
}

void LegendaryTrophiesLeaderboardsView::Setup(const ViewInfo& info) {
    _logger = info.Logger;
    _leagueSpriteProvider = info.LeagueSpriteProvider;
    _leagueLocalization = info.LeagueLocalization;
    _clanSpriteProvider = info.ClanSpriteProvider;
    _rankingSpriteProvider = info.RankingSpriteProvider;
    _leaderboardKind = info.LeaderboardKind;
    ClearAllScrollContents();
    HideLoading();
    _playerBarRoot->SetActive(false);
    _errorRoot->SetActive(false);
    // The title is the text of "legendaryTrophies", upper-cased, whatever the kind.
    _leaderboardTitleText->SetText(ToUpper(localization::Localization::Get("legendaryTrophies")));
    // The window is reused: a new presentation starts from an empty map of its own until its first answer.
    _leaderboardsData.clear();
}

void LegendaryTrophiesLeaderboardsView::Dismiss(bool instant) {
    WindowView::Dismiss(instant);
    _leaderboardsData.clear();
    PlayerProfileClick.Clear();
}

void LegendaryTrophiesLeaderboardsView::ClearScroll(ui::ReusableScroll& scroll) {
    if (scroll.HasItems()) scroll.Clear();
}

void LegendaryTrophiesLeaderboardsView::ClearAllScrollContents() {
    for (const LeaderboardScope scope : EnumValues<LeaderboardScope>()) ClearScroll(Scroll(scope));
}

void LegendaryTrophiesLeaderboardsView::ShowLoading() {
    _emptyLoadingWindow->SetActive(true);
}

void LegendaryTrophiesLeaderboardsView::HideLoading() {
    _emptyLoadingWindow->SetActive(false);
}

void LegendaryTrophiesLeaderboardsView::ShowError(const std::string& text) {
    HideLoading();
    _errorRoot->SetActive(true);
    _errorText->SetText(text);
}

void LegendaryTrophiesLeaderboardsView::HideLoadingAndError() {
    HideLoading();
    _errorRoot->SetActive(false);
}

const LeaderboardPlayers* LegendaryTrophiesLeaderboardsView::DataOf(LeaderboardScope scope) const {
    const auto found = _leaderboardsData.find(scope);
    return found == _leaderboardsData.end() ? nullptr : found->second.get();
}

const std::vector<LegendaryTrophiesLeaderboardEntry>* LegendaryTrophiesLeaderboardsView::GetEntries(
    LeaderboardScope scope) const {
    const LeaderboardPlayers* data = DataOf(scope);
    return data ? &data->players : nullptr;
}

const LegendaryTrophiesLeaderboardEntry* LegendaryTrophiesLeaderboardsView::GetPlayerEntry(
    LeaderboardScope scope) const {
    const LeaderboardPlayers* data = DataOf(scope);
    return data && data->player ? &*data->player : nullptr;
}

void LegendaryTrophiesLeaderboardsView::ShowRanking(LeaderboardScope scope) {
    switch (scope) {
        case LeaderboardScope::Global: ShowGlobalTab(); break;
        case LeaderboardScope::Local: ShowLocalTab(); break;
        case LeaderboardScope::Squad: ShowSquadTab(); break;
    }
}

void LegendaryTrophiesLeaderboardsView::ShowOnly(LeaderboardScope scope) {
    HideLoadingAndError();
    for (const LeaderboardScope each : EnumValues<LeaderboardScope>())
        Scroll(each).GetSceneObject().SetActive(each == scope);
}

void LegendaryTrophiesLeaderboardsView::ShowGlobalTab() {
    ShowOnly(LeaderboardScope::Global);
    SpawnGlobalTopRank();
}

void LegendaryTrophiesLeaderboardsView::ShowLocalTab() {
    ShowOnly(LeaderboardScope::Local);
    SpawnLocalTopRank();
}

void LegendaryTrophiesLeaderboardsView::ShowSquadTab() {
    ShowOnly(LeaderboardScope::Squad);
    SpawnSquadTopRank();
}

void LegendaryTrophiesLeaderboardsView::SpawnTopRank(LeaderboardScope scope) {
    PrepareScroller(Scroll(scope), scope);
    BuildPlayerBar(GetPlayerEntry(scope));
}

void LegendaryTrophiesLeaderboardsView::PrepareScroller(ui::ReusableScroll& scroll, LeaderboardScope scope) {
    ClearScroll(scroll);
    const std::vector<LegendaryTrophiesLeaderboardEntry>* entries = GetEntries(scope);
    if (!entries || entries->empty()) return;
    scroll.Setup(
        _leaderboardElementTemplate, [this, scope](ui::ReusableScrollItem& item) { SetTab(item, scope); },
        [this](ui::ReusableScrollItem& item, int index) { SetupEntry(item, index); });
    scroll.Prepare(static_cast<int>(entries->size()), static_cast<float>(_leaderboardElementSpacing));
}

void LegendaryTrophiesLeaderboardsView::SetTab(ui::ReusableScrollItem& item, LeaderboardScope scope) {
    auto* row = dynamic_cast<LegendaryTrophiesLeaderboardElementView*>(&item);
    if (!row) return;
    row->SetLaderboardScope(scope);
    row->PlayerProfileClick.Subscribe(this, &LegendaryTrophiesLeaderboardsView::OnPlayerProfileClick);
}

void LegendaryTrophiesLeaderboardsView::SetupEntry(ui::ReusableScrollItem& item, int index) {
    auto* row = dynamic_cast<LegendaryTrophiesLeaderboardElementView*>(&item);
    if (!row) return;
    const std::vector<LegendaryTrophiesLeaderboardEntry>* entries = GetEntries(row->LaderboardScope());
    // A hidden list keeps its rows when its scope's answer is replaced by a shorter one; should it refill them before
    // its tab rebuilds it, the rows past the new end show nothing rather than read outside the list.
    if (!entries || index < 0 || index >= static_cast<int>(entries->size())) return;
    SetupEntry((*entries)[static_cast<std::size_t>(index)], *row, SignedInPublicId());
}

std::string LegendaryTrophiesLeaderboardsView::GetPlayerName(const std::string& playerId,
                                                             const std::string& playerName) {
    return NameToRichText(compliance::ChinaNameOverride::PlayerNameFromPublicId(playerId, playerName));
}

std::string LegendaryTrophiesLeaderboardsView::GetClanName(const std::string& clanId, const std::string& clanName) {
    return NameToRichText(compliance::ChinaNameOverride::ClanNameFromClanId(clanId, clanName));
}

std::optional<Sprite> LegendaryTrophiesLeaderboardsView::GetCountryFlag(const std::string& countryCode) {
    const Sprite picture = clans::GameCountries::GetFlagByCountryCode(countryCode).Sprite;
    return picture ? std::optional<Sprite>(picture) : std::nullopt;
}

std::optional<Sprite> LegendaryTrophiesLeaderboardsView::GetClanEmblemSprite(const std::string& clanEmblemCode) const {
    clans::ClanEmblem emblem = clans::ClanEmblem::None;
    if (!clanEmblemCode.empty()) {
        const auto parsed = TryParseEnum<clans::ClanEmblem>(clanEmblemCode);
        if (!parsed) return std::nullopt;
        emblem = *parsed;
    }
    return _clanSpriteProvider ? _clanSpriteProvider->GetClanSprite(emblem) : std::nullopt;
}

void LegendaryTrophiesLeaderboardsView::SetupEntry(const LegendaryTrophiesLeaderboardEntry& entry,
                                                   LegendaryTrophiesLeaderboardElementView& elementView,
                                                   const std::string& playerPublicId) {
    LegendaryTrophiesLeaderboardElementView::ElementViewInfo info;
    info.PublicId = entry.publicId;
    info.PlayerName = GetPlayerName(entry.publicId, entry.name);
    // A member missing from the answer reads as an empty text, so an empty squad name counts as missing.
    if (!entry.clanName.empty()) info.SquadName = GetClanName(entry.clanId, entry.clanName);
    info.Position = entry.position;
    // A position below 1 has no medal.
    if (_rankingSpriteProvider && entry.position >= 1)
        info.MedalSprite = _rankingSpriteProvider->GetRankingMedalSprite(entry.position);
    info.CountrySprite = GetCountryFlag(entry.countryCode);
    info.SquadEmblem = GetClanEmblemSprite(entry.clanEmblem);
    const pvp::PlayerLeague league =
        pvp::LeagueUtils::GetPlayerLeague(static_cast<pvp::PvpLeague>(entry.currentLeague));
    if (_leagueSpriteProvider) info.LeagueSprite = _leagueSpriteProvider->GetLeagueSprite(league.League);
    if (_leagueLocalization) info.Division = _leagueLocalization->GetDivisionDescription(league.Division);
    info.PowerScore = entry.score;
    // Before the player is signed in their public id is empty: an entry without an id is then nobody's own.
    info.IsLocalPlayer = !playerPublicId.empty() && entry.publicId == playerPublicId;
    elementView.Setup(info);
}

void LegendaryTrophiesLeaderboardsView::BuildPlayerBar(const LegendaryTrophiesLeaderboardEntry* entry) {
    if (!entry) return;
    _playerBarRoot->SetActive(true);
    SetFlag(_playerCountryImage, GetCountryFlag(entry->countryCode));
    _playerNameText->SetText(localization::NameForDisplay(GetPlayerName(entry->publicId, entry->name)));
    _playerScoreText->Setup(entry->score, false);
}

bool LegendaryTrophiesLeaderboardsView::IsLoadingShown() const {
    return _emptyLoadingWindow->ActiveSelf();
}

bool LegendaryTrophiesLeaderboardsView::IsErrorShown() const {
    return _errorRoot->ActiveSelf();
}

std::string LegendaryTrophiesLeaderboardsView::ErrorText() const {
    return _errorText->Text();
}

bool LegendaryTrophiesLeaderboardsView::IsPlayerBarShown() const {
    return _playerBarRoot->ActiveSelf();
}

std::string LegendaryTrophiesLeaderboardsView::TitleText() const {
    return _leaderboardTitleText->Text();
}

std::optional<LeaderboardScope> LegendaryTrophiesLeaderboardsView::VisibleScope() const {
    for (const LeaderboardScope scope : EnumValues<LeaderboardScope>()) {
        if (Scroll(scope).GetSceneObject().ActiveSelf()) return scope;
    }
    return std::nullopt;
}

}  // namespace karvex::leaderboards::trophies
