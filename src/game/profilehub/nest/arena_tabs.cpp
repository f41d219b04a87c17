#include "game/profilehub/nest/arena_tabs.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/text/markup.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/screens/view_container.h"
#include "framework/ui/text/label_helpers.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_client.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/clans/clan_badge_factory.h"
#include "game/clans/game_countries.h"
#include "game/clans/service/clans_interactor.h"
#include "game/gear/gear_manager.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/menus/widgets/patent_util.h"
#include "game/metagame/profile/player_holder.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/profilehub/statistics/metric_requests.h"
#include "game/profilehub/statistics/player_metrics.h"
#include "game/pvp/hub/data/league_progress.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/leagues/ui/league_info_popup.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(PvpArenaMetricsPopulator);
KARVEX_COMPONENT(DezivesNestPvpArenaTabView);
KARVEX_COMPONENT(DezivesNestPvpArenaTabViewPresenter);
KARVEX_COMPONENT(ZivazAruMetricsPopulator);
KARVEX_COMPONENT(ModLayout);
KARVEX_COMPONENT(DezivesNestZivazAruTabView);
KARVEX_COMPONENT(DezivesNestZivazAruTabViewPresenter);
KARVEX_COMPONENT(SetZivazAruTabUnlockInfo);

namespace {

/// "-" when absent or not above 0, else with thousands grouped.
std::string RankText(std::optional<int> rank) {
    return rank && *rank > 0 ? Format(App::GetCurrentCulture(), "{0:n0}", *rank) : std::string("-");
}

/// Grouped by the language's rule, as every number the game shows, where plain digits stood beside grouped ones.
/// The server's answer may come after the tab has closed and its labels gone, so the label is checked then.
std::function<void(int)> IntoLabel(const Ref<Label>& label) {
    return [label](int value) {
        if (label) label->SetText(localization::Number(value));
    };
}

}  // namespace

// PvP

void PvpArenaMetricsPopulator::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("roundsLabel", _roundsLabel);
    fields.Required("winsLabel", _winsLabel);
    fields.Required("shotsLabel", _shotsLabel);
    fields.Required("headshotsLabel", _headshotsLabel);
    fields.Required("killsLabel", _killsLabel);
    fields.Required("maxKillStreakLabel", _maxKillStreakLabel);
    fields.Required("maxLeagueLabel", _maxLeagueLabel);
}

// The server's number is held to the leagues there are, and a league without its table entry is named from its enum, so
// that an unknown number still reads as a league rather than as nothing.
std::string PvpArenaMetricsPopulator::LeagueNameFromMetricResult(int value) {
    const auto league =
        static_cast<pvp::PvpLeague>(std::clamp(value, 0, static_cast<int>(pvp::PvpLeague::GrandMaster)));
    const Ref<pvp::LeagueData> data = pvp::LeagueDataFactory::GetLeagueData(league);
    const std::string baseName = data ? data->baseName : pvp::LeagueUtils::LeagueNameFromEnum(league);
    return ToUpper(pvp::LeagueUtils::GetShortLocalizedLeagueNameWithDivision(baseName, league));
}

void PvpArenaMetricsPopulator::PopulateMetrics(PlayerMetrics& metrics) {
    const Ref<Label> maxLeague = _maxLeagueLabel;
    // As in IntoLabel, the answer may come after the label has gone.
    metrics.Get({std::make_shared<PvpMaxLeagueRequest>([maxLeague](int value) {
                     if (maxLeague) maxLeague->SetText(LeagueNameFromMetricResult(value));
                 }),
                 std::make_shared<PvpPlayCountRequest>(IntoLabel(_roundsLabel)),
                 std::make_shared<PvpWinsRequest>(IntoLabel(_winsLabel)),
                 std::make_shared<PvpShotRequests>(IntoLabel(_shotsLabel)),
                 std::make_shared<PvpHeadShotsRequest>(IntoLabel(_headshotsLabel)),
                 std::make_shared<PvpKillsRequest>(IntoLabel(_killsLabel)),
                 std::make_shared<PvpMaxKillStreakRequest>(IntoLabel(_maxKillStreakLabel))});
}

void DezivesNestPvpArenaTabView::Describe(Fields& fields) {
    DezivesNestTabView::Describe(fields);
    fields.Required("availablePvpContainer", _availablePvpContainer);
    fields.Required("unavailablePvpContainer", _unavailablePvpContainer);
    fields.Required("pvpArenaMetricsPopulator", _pvpArenaMetricsPopulator);
    fields.Required("leagueTexture", _leagueTexture);
    fields.Required("leagueLoadingObj", _leagueLoadingObj);
    fields.Required("leagueInfo", _leagueInfo);
    fields.Required("patentTexture", _patentTexture);
    fields.Required("squadTexture", _squadTexture);
    fields.Required("patentLabel", _patentLabel);
    fields.Required("squadLabel", _squadLabel);
    fields.Required("trophiesLabel", _trophiesLabel);
    fields.Required("pvpPointsLabel", _pvpPointsLabel);
    fields.Required("globalRankingLabel", _globalRankingLabel);
    fields.Required("weaponDamageLabel", _weaponDamageLabel);
    fields.Required("squadRankingLabel", _squadRankingLabel);
    fields.Required("gearRatingLabel", _gearRatingLabel);
    fields.Required("seasonResetLabel", _seasonResetLabel);
}

void DezivesNestPvpArenaTabView::SetPvpTabInfoAvailable(bool available) {
    _availablePvpContainer->SetActive(available);
    _unavailablePvpContainer->SetActive(!available);
}

void DezivesNestPvpArenaTabView::SetPvpArenaMetrics(PlayerMetrics& metrics) {
    _pvpArenaMetricsPopulator->PopulateMetrics(metrics);
}

void DezivesNestPvpArenaTabView::SetPvpLeague(const Sprite& leagueIcon, const std::string& league,
                                              const std::string& division, int trophies) {
    _leagueTexture->SetSprite(leagueIcon);
    _leagueInfo->SetTitle(league);
    _leagueInfo->SetInfo(division);
    _leagueLoadingObj->SetActive(false);
    // Grouped by the language's rule, as every number the game shows.
    _trophiesLabel->SetText(localization::Number(trophies));
}

void DezivesNestPvpArenaTabView::SetSquadLeague(const Sprite& squadIcon, const std::string& squadName, int pvpPoints) {
    _squadTexture->SetSprite(squadIcon);
    // A squad's name is another player's text: its markup is shown as written, never read as tags.
    _squadLabel->SetText(EscapeMarkup(localization::NameForDisplay(squadName)));
    // Grouped by the language's rule like every number shown, as bare digits beside grouped ones read as wrong numbers.
    _pvpPointsLabel->SetText(localization::Number(pvpPoints));
}

void DezivesNestPvpArenaTabView::SetUnexistantSquad(int pvpPoints) {
    _squadTexture->SetSprite(Sprite());
    // Grouped by the language's rule like every number shown, as bare digits beside grouped ones read as wrong numbers.
    _pvpPointsLabel->SetText(localization::Number(pvpPoints));
    _squadLabel->SetText(Localization::Get("ClanNoSquad"));
    _squadRankingLabel->SetText("-");
}

void DezivesNestPvpArenaTabView::SetGlobalRanking(int globalRanking) {
    _globalRankingLabel->SetText(RankText(globalRanking));
}

void DezivesNestPvpArenaTabView::SetSquadRanking(std::optional<int> squadRanking) {
    _squadRankingLabel->SetText(RankText(squadRanking));
}

void DezivesNestPvpArenaTabView::SetApparelStats(int curWeaponDamage, int maxWeaponDamage, int gearRating, bool) {
    _weaponDamageLabel->SetText(Localization::Format(_weaponDamageKey, curWeaponDamage, maxWeaponDamage));
    // Grouped by the language's rule, as every number the game shows.
    _gearRatingLabel->SetText(localization::Number(gearRating));
}

void DezivesNestPvpArenaTabView::SetPatent(const Ref<Texture>& patentIcon, const std::string& patentName) {
    _patentTexture->SetTexture(patentIcon);
    _patentLabel->SetText(patentName);
}

void DezivesNestPvpArenaTabView::OnEnable() {
    if (!_leagueTexture->GetTexture()) _leagueLoadingObj->SetActive(true);
}

void DezivesNestPvpArenaTabView::OnUpdate() {
    if (_seasonRemainingTimeGetter)
        _seasonResetLabel->SetText(
            Localization::Format(_seasonResetKey, ui::WidgetUtils::FormatTimeSpan(_seasonRemainingTimeGetter())));
}

// The PvP arena's presenter

void DezivesNestPvpArenaTabViewPresenter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("pvpArenaView", _pvpArenaView);
}

void DezivesNestPvpArenaTabViewPresenter::OnEnable() {
    // The enabling that comes as the tab is made, before the frame has set it up, is not a showing: the tab presents
    // once, when it shows.
    if (App::IsValid() && _pvpArenaView->IsSetUp()) Present();
}

void DezivesNestPvpArenaTabViewPresenter::OnDisable() {
    StopRoutine(_squadRanking);
}

void DezivesNestPvpArenaTabViewPresenter::Inject(clans::ClanRankController& controller) {
    // Injected again, it lets go of the controller it had, if any.
    if (_clanRankController) _clanRankController->OnClanRankListFetchFinished.UnsubscribeAll(this);
    _clanRankController = Ref<clans::ClanRankController>(&controller);
    controller.OnClanRankListFetchFinished.Subscribe(
        this, [this](const clans::ClanRankController::RankList&) { _clanRankFetched = true; });
    controller.FetchClanRanking();
}

clans::ClanRankController* DezivesNestPvpArenaTabViewPresenter::GetDependency() const {
    return _clanRankController.Get();
}

bool DezivesNestPvpArenaTabViewPresenter::IsPvpClanInfoAvailable() const {
    // The controller reports success before it has asked anything: only a fetch that has ended counts.
    return _clanRankController && _clanRankFetched && _clanRankController->LastRequestSuccess();
}

Routine DezivesNestPvpArenaTabViewPresenter::AskSquadRankingWhenAvailable() {
    while (!IsPvpClanInfoAvailable()) co_await NextFrame();
    const Ref<DezivesNestPvpArenaTabView> view = _pvpArenaView;
    App::PvpManager().Client().GetSquadMember([view](const leaderboards::IGetSquadMemberResponse& answer) {
        if (view && answer.Success() && answer.CurrentSquad()) view->SetSquadRanking(answer.CurrentSquad()->rank);
    });
}

void DezivesNestPvpArenaTabViewPresenter::Present() {
    DezivesNestPvpArenaTabView& view = *_pvpArenaView;
    pvp::MultiplayerManager& pvpManager = App::PvpManager();
    view.SetPvpTabInfoAvailable(pvpManager.CanShow());
    if (!pvpManager.CanShow()) return;
    // Asked afresh at each showing, on a league handler of its own; a failed answer leaves the league as it was.
    pvp::LeagueHandler(App::MetagameCommunication())
        .GetLeaguePlayerInfo(Guard(this, [this](bool success, const pvp::LeaguePlayerInfo* player) {
            // The view lives on the presenter's object, which the guard already covers; a successful answer that
            // names no player has no league to show.
            if (!success || !player) return;
            const Ref<pvp::LeagueData> league = pvp::LeagueDataFactory::GetLeagueData(player->CurrentLeague());
            // A league the shipped tables lack has no emblem or name to show: the league line stays loading.
            if (!league) return;
            const int division = pvp::LeagueUtils::LeagueEnumToDivision(player->CurrentLeague());
            _pvpArenaView->SetPvpLeague(
                league->EmblemTexture(), ToUpper(Localization::Get(league->baseName)),
                division < 1 ? std::string() : ToUpper(Localization::Get("Division" + std::to_string(division))),
                player->RawTrophies());
            // The answer may come after the tab went with its screen.
            const Ref<DezivesNestPvpArenaTabView> arena = _pvpArenaView;
            App::PvpManager().Client().GetGlobalMember([arena](const leaderboards::IGetPlayerMemberResponse& answer) {
                if (arena && answer.Success() && answer.CurrentPlayer())
                    arena->SetGlobalRanking(answer.CurrentPlayer()->rank);
            });
        }));
    StopRoutine(_squadRanking);
    _squadRanking = StartRoutine(AskSquadRankingWhenAvailable());
    const clans::ClanPlayerDataFull& player = App::ClansInteractor().ClanPlayer();
    const int points = pvpManager.Player().PvpScore();
    if (player.HasMembershipInClan()) {
        const std::shared_ptr<clans::ClanInfoFull>& clan = App::ClansInteractor().PlayerClanInfo();
        // Without the clan's record loaded there is no squad line.
        if (clan)
            view.SetSquadLeague(clans::ClanBadgeFactory::GetClanSprite(EnumName(clan->Emblem)).value_or(Sprite()),
                                clan->Name(), points);
    } else {
        view.SetUnexistantSquad(points);
    }
    _metrics = std::make_shared<PlayerMetrics>();
    view.SetPvpArenaMetrics(*_metrics);
    const gear::GearManager& gears = App::GearManager();
    const int rating = std::max(gears.GearRating(), gears.BoostedGearRating());
    // A profile can be without a selected weapon (a new one, before it has chosen, or one left with none selectable):
    // its damage shows as none.
    int current = 0;
    int maximum = 0;
    if (const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon()) {
        current = static_cast<int>(std::trunc(weapon->UpgradedParams().Damage()));
        maximum = static_cast<int>(std::trunc(weapon->AbsoluteMaxedParams().Damage()));
    }
    view.SetApparelStats(current, maximum, rating, false);
    const pvp::Patent patent = App::User().Patent();
    view.SetPatent(menus::PatentUtil::GetPatentTexture(patent), ToUpper(Localization::Get(EnumName(patent))));
    view.SetSeasonRemaningTime([] { return App::IsValid() ? App::PvpManager().PvpEventTimeLeft() : TimeSpan(); });
}

// Zivaz aru

void ZivazAruMetricsPopulator::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("headshotsLabel", _headshotsLabel);
    fields.Required("killsLabel", _killsLabel);
    fields.Required("bronzeRoundsLabel", _bronzeRoundsLabel);
    fields.Required("silverRoundsLabel", _silverRoundsLabel);
    fields.Required("goldRoundsLabel", _goldRoundsLabel);
    fields.Required("platinumRoundsLabel", _platinumRoundsLabel);
    fields.Required("diamondRoundsLabel", _diamondRoundsLabel);
}

void ZivazAruMetricsPopulator::PopulateMetrics(PlayerMetrics& metrics) {
    metrics.Get({std::make_shared<ZivazAruHeadShotsRequest>(IntoLabel(_headshotsLabel)),
                 std::make_shared<ZivazAruKillsRequest>(IntoLabel(_killsLabel)),
                 std::make_shared<ZivazAruBronzePlayerCountRequest>(IntoLabel(_bronzeRoundsLabel)),
                 std::make_shared<ZivazAruSilverPlayerCountRequest>(IntoLabel(_silverRoundsLabel)),
                 std::make_shared<ZivazAruGoldPlayerCountRequest>(IntoLabel(_goldRoundsLabel)),
                 std::make_shared<ZivazAruPlatinumPlayCountRequest>(IntoLabel(_platinumRoundsLabel)),
                 std::make_shared<ZivazAruDiamondPlayCountRequest>(IntoLabel(_diamondRoundsLabel))});
}

void ModLayout::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("background", _background);
    fields.Required("icon", _icon);
    fields.Required("levelContainer", _levelContainer);
    fields.Required("levelLabel", _levelLabel);
    fields.Required("amountContainer", _amountContainer);
    fields.Required("amountLabel", _amountLabel);
}

void ModLayout::SetLayout(const ModLayoutInfo& info) {
    _levelContainer->SetActive(info.Level > 0);
    _levelLabel->SetText("Lvl " + std::to_string(info.Level));
    _amountContainer->SetActive(info.Amount > 0);
    // Grouped by the language's rule, as every number the game shows.
    _amountLabel->SetText("x" + localization::Number(info.Amount));
    // An info made without a setter leaves that picture as the template has it, rather than calling nothing.
    if (info.ModBackgroundSetter) info.ModBackgroundSetter(_background);
    if (info.ModIconSetter) info.ModIconSetter(_icon);
}

void DezivesNestZivazAruTabView::Describe(Fields& fields) {
    DezivesNestTabView::Describe(fields);
    fields.Required("metricsPopulator", _metricsPopulator);
    fields.Required("skullPointsLabel", _skullPointsLabel);
    fields.Required("globalRankingLabel", _globalRankingLabel);
    fields.Required("squadRankingLabel", _squadRankingLabel);
    fields.Required("nextZivazAruLocalizer", _nextZivazAruLocalizer);
    fields("nextZivazAruKey", _nextZivazAruKey);
    fields.Required("equippedModsContainer", _equippedModsContainer);
    fields.Required("equippedModsDistributor", _equippedModsDistributor);
    fields.Required("playerModsContainer", _playerModsContainer);
    fields.Required("playerModsDistributor", _playerModsDistributor);
    fields.Required("lockedModSlotTemplate", _lockedModSlotTemplate);
    fields.Required("modSlotTemplate", _modSlotTemplate);
    fields.Required("moreModsContainer", _moreModsContainer);
    fields.Required("moreModsLabel", _moreModsLabel);
    fields.Required("modLayoutTemplate", _modLayoutTemplate);
}

std::vector<Ref<SceneObject>> DezivesNestZivazAruTabView::SpawnModSlots(int amount, RectTransform& parent) {
    std::vector<Ref<SceneObject>> slots;
    for (int i = 0; i < amount; ++i) {
        const Ref<SceneObject> slot = Instantiate(_modSlotTemplate, parent.GetTransform());
        slot->SetActive(true);
        slots.push_back(slot);
    }
    return slots;
}

void DezivesNestZivazAruTabView::InitializeModSlots(int equippableSlots, int availableSlots, int lockedModSlots) {
    _equippedModsSlots = SpawnModSlots(equippableSlots, *_equippedModsContainer);
    _availableModsSlots = SpawnModSlots(availableSlots, *_playerModsContainer);
    for (int i = 0; i < lockedModSlots; ++i)
        Instantiate(_lockedModSlotTemplate, _equippedModsContainer->GetTransform())->SetActive(true);
}

void DezivesNestZivazAruTabView::PopulatePlayerPerformance(std::optional<int> skullPoints,
                                                           std::optional<int> globalRanking) {
    // Grouped by the language's rule like every number shown, as bare digits beside grouped ones read as wrong numbers.
    _skullPointsLabel->SetText(skullPoints ? localization::Number(*skullPoints) : std::string("-"));
    _globalRankingLabel->SetText(RankText(globalRanking));
}

void DezivesNestZivazAruTabView::SetSquadRanking(std::optional<int> squadRanking) {
    _squadRankingLabel->SetText(RankText(squadRanking));
}

void DezivesNestZivazAruTabView::SetZivazAruMetrics(PlayerMetrics& metrics) {
    _metricsPopulator->PopulateMetrics(metrics);
}

void DezivesNestZivazAruTabView::ClearModsList(std::vector<Ref<ModLayout>>& mods) {
    for (const Ref<ModLayout>& tile : mods) {
        if (tile) Destroy(tile->GetSceneObject());
    }
    mods.clear();
}

Ref<ModLayout> DezivesNestZivazAruTabView::SpawnModLayout(ui::ViewContainer& parent, const ModLayoutInfo& info) {
    const Ref<SceneObject> tile = Instantiate(_modLayoutTemplate);
    parent.AddView(*tile);
    tile->SetActive(true);
    const Ref<ModLayout> layout = tile->GetComponent<ModLayout>();
    layout->SetLayout(info);
    return layout;
}

void DezivesNestZivazAruTabView::Populate(const std::vector<ModLayoutInfo>& infos,
                                          const std::vector<Ref<SceneObject>>& slots,
                                          std::vector<Ref<ModLayout>>& spawned) {
    ClearModsList(spawned);
    for (std::size_t i = 0; i < infos.size() && i < slots.size(); ++i) {
        const Ref<ui::ViewContainer> container = slots[i]->GetComponentInChildren<ui::ViewContainer>();
        // A slot template without a container to take the tile stays empty.
        if (container) spawned.push_back(SpawnModLayout(*container, infos[i]));
    }
}

void DezivesNestZivazAruTabView::PopulateEquippedMods(const std::vector<ModLayoutInfo>& infos) {
    Populate(infos, _equippedModsSlots, _spawnedEquippedMods);
    _equippedModsDistributor->Reposition();
}

void DezivesNestZivazAruTabView::PopulateAvailableMods(const std::vector<ModLayoutInfo>& infos) {
    Populate(infos, _availableModsSlots, _spawnedAvailableMods);
    const int extra = static_cast<int>(infos.size()) - static_cast<int>(_availableModsSlots.size());
    _moreModsContainer->SetActive(extra > 0);
    _moreModsLabel->SetText("+" + std::to_string(std::max(extra, 0)));
    _moreModsContainer->GetTransform().SetAsLastSibling();
    _playerModsDistributor->Reposition();
}

const std::string& DezivesNestZivazAruTabView::MoreModsText() const {
    return _moreModsLabel->Text();
}

void DezivesNestZivazAruTabView::OnUpdate() {
    if (_remainingZivazAruTime)
        _nextZivazAruLocalizer->SetText(Localization::Format(_nextZivazAruKey, _remainingZivazAruTime()));
}

// The zivaz aru's presenter

void DezivesNestZivazAruTabViewPresenter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("zivazAruView", _zivazAruView);
    fields("maxAvailableSlotsToDisplay", _maxAvailableSlotsToDisplay);
    fields.Required("zivazAruContainer", _zivazAruContainer);
    fields.Required("unavailableZivazAruContainer", _unavailableZivazAruContainer);
}

mods::ModManager& DezivesNestZivazAruTabViewPresenter::Mods() {
    if (!_modManager) _modManager = &App::ModManager();
    return *_modManager;
}

ModLayoutInfo DezivesNestZivazAruTabViewPresenter::Convert(const mods::ModItem& mod) {
    ModLayoutInfo info;
    info.Level = mod.CurrentLevel();
    info.Amount = mod.Amount();
    const mods::ModItem* item = &mod;
    info.ModIconSetter = [item](const Ref<Image>& image) {
        App::ModManager().ModAssets().ModBgTextures().SetModUiIcon(image, *item);
    };
    const int background = mod.IsTemporary() ? 1 : 0;
    info.ModBackgroundSetter = [background](const Ref<Image>& image) {
        App::ModManager().ModAssets().ModBgTextures().SetModUiBg(image, background);
    };
    return info;
}

void DezivesNestZivazAruTabViewPresenter::OnEnable() {
    // Not while the game is being torn down, when there is no tournament to read; nor at the enabling that comes as
    // the tab is made, before the frame has set it up, which is not a showing (as in the arena's tab).
    if (App::IsValid() && _zivazAruView->IsSetUp()) Present();
}

void DezivesNestZivazAruTabViewPresenter::TryToInitializeModsSlots() {
    if (std::exchange(_modsSlotsInitialized, true)) return;
    _zivazAruView->InitializeModSlots(Mods().MaxModSlots(), _maxAvailableSlotsToDisplay, 0);
}

void DezivesNestZivazAruTabViewPresenter::Present() {
    challenges::TournamentManager& tournament = App::TournamentManager();
    const bool canShow = tournament.CanShow();
    _zivazAruContainer->SetActive(canShow);
    _unavailableZivazAruContainer->SetActive(!canShow);
    if (!canShow) return;
    const Ref<DezivesNestZivazAruTabView> view = _zivazAruView;
    challenges::AbstractTournamentClient& rankings = tournament.Client();
    // The answers may come after the tab went with its screen; a successful answer without the player's or the squad's
    // entry leaves its line as it is.
    rankings.GetSquadMember([view](const leaderboards::IGetSquadMemberResponse& answer) {
        if (view && answer.Success() && answer.CurrentSquad()) view->SetSquadRanking(answer.CurrentSquad()->rank);
    });
    rankings.GetGlobalMember([view](const leaderboards::IGetPlayerMemberResponse& answer) {
        if (!view || !answer.Success() || !answer.CurrentPlayer()) return;
        view->PopulatePlayerPerformance(App::TournamentManager().PlayerScore(), answer.CurrentPlayer()->rank);
    });
    TryToInitializeModsSlots();
    _metrics = std::make_shared<PlayerMetrics>();
    _zivazAruView->SetZivazAruMetrics(*_metrics);
    _zivazAruView->SetNextZivazAruLabel(
        [] { return ui::WidgetUtils::FormatTimeSpan(App::TournamentManager().TournamentTimeLeft()); });
    // An equipped slot left empty holds no mod and gets no tile.
    std::vector<ModLayoutInfo> equipped;
    for (const mods::ModItemPtr& mod : Mods().EquippedMods()) {
        if (mod) equipped.push_back(Convert(*mod));
    }
    _zivazAruView->PopulateEquippedMods(equipped);
    std::vector<ModLayoutInfo> owned;
    for (const mods::ModItemPtr& mod : Mods().OwnedMods()) {
        if (mod) owned.push_back(Convert(*mod));
    }
    _zivazAruView->PopulateAvailableMods(owned);
}

void DezivesNestZivazAruTabViewPresenter::Inject(clans::ClanRankController& controller) {
    _clanRankController = Ref<clans::ClanRankController>(&controller);
    controller.FetchClanRanking();
}

clans::ClanRankController* DezivesNestZivazAruTabViewPresenter::GetDependency() const {
    return _clanRankController.Get();
}

void SetZivazAruTabUnlockInfo::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("key", _key);
    fields("keyForChina", _keyForChina);
    fields.Required("label", _label);
}

void SetZivazAruTabUnlockInfo::OnStart() {
    const challenges::TournamentConfig& config = challenges::TournamentConfig::Get();
    _label->SetText(core::RuntimeInfo::IsChineseCompliant()
                        ? Localization::Format(_keyForChina, config.UnlockRegionChina + 1)
                        : Localization::Format(_key, config.UnlockSpecOps + 1));
}

}  // namespace karvex::profilehub
