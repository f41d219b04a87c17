/*
 * Puts the weekly competition on screen: ranking rows with their prizes, the two tab buttons, the
 * countdown and the player's own places. The ranking view turns ranks and rewards into a ViewInfo
 * per row, spawns the row from a template under the global or the squad root, and hands the
 * ViewInfo to the row's Setup. Rows stay until ClearGlobalRank or ClearSquadRank, and the global
 * top rows also own weapon picture downloads that end with them. The tab buttons only send
 * signals, so the selected tab, the visible list and the player's block change when a caller tells
 * each view. The timer view needs its Setup before Fill or a press on its info button.
 */
#include "game/pvp/arenachallenge/weeklycompetition/weekly_competition_views.h"

#include <algorithm>

#include "base/culture.h"
#include "base/format.h"
#include "base/guard.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/text/markup.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/theme.h"
#include "framework/core/scene/extension_methods.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "framework/ui/motion/gradients.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/views/download_util.h"
#include "game/clans/flag_picture.h"
#include "game/leaderboards/scoped/name_markup.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/arenachallenge/weeklycompetition/ranking_rows.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

using localization::Localization;
using profilehub::RankingReward;

KARVEX_COMPONENT(PvpWeeklyCompetitionRankingElementIndividualView);
KARVEX_COMPONENT(PvpWeeklyCompetitionRankingElementGroupView);
KARVEX_COMPONENT(PvpWeeklyCompetitionRankingElementSquadView);
KARVEX_COMPONENT(PvpWeeklyCompetitionRankingView);
KARVEX_COMPONENT(PvpWeeklyCompetitionTabsView);
KARVEX_COMPONENT(PvpWeeklyCompetitionTimerView);
KARVEX_COMPONENT(PvpWeeklyCompetitionPlayerElementView);
KARVEX_COMPONENT(PvpWeeklyCompetitionTabView);
KARVEX_COMPONENT(PvpWeeklyCompetitionViewFactory);

namespace {

// Writes an amount in the player's culture with digit groups and no decimals, so 12500 reads
// "12,500" in English.
std::string Grouped(std::int64_t amount) {
    return ToText(amount, "N0", App::GetCurrentCulture());
}

/// A row's prize: its diamonds and tokens, and the points to the next tier when there are any.
template <class Info>
void ShowPrize(const Ref<Label>& diamonds, const Ref<Label>& tokens, const Ref<Label>& points, const Info& info) {
    // Zero amounts are written as "0" rather than hidden; whether the prize is shown at all is for
    // the calling row to decide before it gets here.
    diamonds->SetText(Grouped(info.DiamondPrize));
    tokens->SetText(Grouped(info.PvPTokenPrize));
    points->SetText(info.PointsNextTier);
    // A row without a points line gives the line no room in its layout.
    points->GetSceneObject().SetActive(!info.PointsNextTier.empty());
}

/// A row's medal and place. The place takes the row's top colour beside a medal and its around colour without one;
/// the row's layout sizes the place to its text either way.
void ShowPlace(const Ref<Image>& medal, const Ref<Label>& place, const std::optional<Sprite>& sprite, int position,
               const std::string& topColor, const std::string& aroundColor) {
    // The same optional drives both the medal and the colour, so passing no sprite is all a caller
    // does to get the plain look.
    SetRowImage(medal, sprite);
    place->SetText(PositionText(position));
    place->SetColor(Theme::ColorNamed(sprite ? topColor : aroundColor));
}

// Builds the text under a prize. A player's row gets the points line when it applies and nothing
// otherwise, which makes ShowPrize hide the label. A squad row begins with the per-player note in
// either case: with applies true and 120 points it has two lines, the note and then the change of
// 120; with applies false it has the note alone.
std::string PointsLine(bool applies, int points, bool squads) {
    const std::string line = applies ? PvpRevampLocalization::ArenaRankChange(points) : std::string();
    if (!squads) return line;
    return line.empty() ? PvpRevampLocalization::PerPlayer() : PvpRevampLocalization::PerPlayer() + "\n" + line;
}

// Names a prize group by its places or, failing that, by its percentages. An exact pair of
// positions wins, so a reward with both {1001, 5000} and a percentage is shown by the positions.
// One percentage and a pair of them have their own wordings, and a reward with neither gives an
// empty label.
std::string GroupLabel(const RankingReward& reward) {
    const std::vector<int>& positions = reward.RankPositionRange();
    // The positions are grouped as the language writes an amount ("1,001 - 5,000"), as every figure on screen is.
    if (positions.size() == 2)
        return PvpRevampLocalization::GroupValueRanking(localization::Number(positions[0]),
                                                        localization::Number(positions[1]));
    // Reached when the positions are not a pair; a single position is not used as a label.
    const std::vector<float>& percent = reward.RankPercentageRange();
    // Halves go to the even neighbour.
    const auto whole = [](float value) { return localization::Number(core::PrimitiveExtensions::RoundToInt(value)); };
    // Percentages are shown whole: 2.5 becomes 2, while 3.5 becomes 4.
    if (percent.size() == 1) return PvpRevampLocalization::GroupPercentageRanking(whole(percent[0]));
    if (percent.size() == 2) return PvpRevampLocalization::GroupPercentageRanking(whole(percent[0]), whole(percent[1]));
    return {};
}

}  // namespace

// Ties the layout's named fields to the members. The widgets are listed as required because the
// methods below use them without a null check; the two colour names are plain values.
void PvpWeeklyCompetitionRankingElementIndividualView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_medal", _medal);
    fields.Required("_position", _position);
    fields("topColor", _topColor);
    fields("aroundColor", _aroundColor);
    fields.Required("_country", _country);
    fields.Required("_league", _league);
    fields.Required("_division", _division);
    fields.Required("_name", _name);
    fields.Required("_squad", _squad);
    fields.Required("_squadIcon", _squadIcon);
    fields.Required("_squadName", _squadName);
    fields.Required("_reward", _reward);
    fields.Required("_diamonds", _diamonds);
    fields.Required("_tokens", _tokens);
    fields.Required("_points", _points);
    fields.Required("_weaponThumbnail", _weaponThumbnail);
    fields.Required("_bundleDownloadView", _bundleDownloadView);
}

// Fills one player row from scratch. An empty player name means a place nobody holds: the league
// picture is hidden, and an empty squad name hides the squad block in the same way. The prize
// comes last because a row without one returns early.
void PvpWeeklyCompetitionRankingElementIndividualView::Setup(const ViewInfo& info) {
    ShowPlace(_medal, _position, info.PositionMedalSprite, info.Position, _topColor, _aroundColor);
    SetRowImage(_country, info.CountrySprite);
    // The name's colour, bold and italic codes become the label's rich text; any other tag in it is shown as typed.
    _name->SetText(leaderboards::NameToRichText(info.PlayerName));
    // The name, not the league or division, decides whether the row stands for a real player, the
    // same test that SpawnGlobalTopRank makes on the rank.
    const bool named = !info.PlayerName.empty();
    _division->SetText(info.Division);
    if (named) {
        SetRowImage(_league, info.LeagueSprite);
        _division->GetSceneObject().SetActive(!info.Division.empty());
    } else {
        _league->GetSceneObject().SetActive(false);
    }
    _squad->SetActive(!info.SquadName.empty());
    SetRowImage(_squadIcon, info.SquadIconSprite);
    // A squad name is set as its squad wrote it: a tag in it is shown, not applied. So below and in the own block.
    _squadName->SetText(EscapeMarkup(localization::NameForDisplay(info.SquadName)));
    const bool prize = info.DiamondPrize != 0 && info.PvPTokenPrize != 0 && info.RewardWeaponData;
    // Written in both cases, since the layout's own state of the block is not relied on.
    _reward->SetActive(prize);
    if (!prize) return;
    ShowPrize(_diamonds, _tokens, _points, info);
    // The weapon is kept because its picture comes later: SpawnGlobalTopRank reads it to start the
    // download, and SetWeaponImage reads it again when the download reports back. Until then the
    // thumbnail is switched off, so the row doesn't show a picture that isn't the prize's.
    _rewardWeapon = info.RewardWeaponData;
    _weaponThumbnail->SetEnabled(false);
}

// Runs as the callback of the row's weapon download. It uses the standardised thumbnail and falls
// back to the weapon's plain one. Setup must have shown a prize first, as the weapon is
// dereferenced without a check; SpawnGlobalTopRank keeps to this by starting downloads only for
// rows that remember a weapon.
void PvpWeeklyCompetitionRankingElementIndividualView::SetWeaponImage() {
    Ref<Texture> picture = _rewardWeapon->StandardizedThumbnail();
    if (!picture) picture = _rewardWeapon->Thumbnail();
    if (picture) _weaponThumbnail->SetTexture(picture);
    _weaponThumbnail->SetEnabled(true);
}

void PvpWeeklyCompetitionRankingElementGroupView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_group", _group);
    fields.Required("_diamonds", _diamonds);
    fields.Required("_tokens", _tokens);
    fields.Required("_points", _points);
}

// A group row has no state without a prize, so nothing is hidden here except an empty points line,
// through ShowPrize.
void PvpWeeklyCompetitionRankingElementGroupView::Setup(const ViewInfo& info) {
    _group->SetText(info.GroupPosition);
    ShowPrize(_diamonds, _tokens, _points, info);
}

void PvpWeeklyCompetitionRankingElementSquadView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_medal", _medal);
    fields.Required("_position", _position);
    fields("topColor", _topColor);
    fields("aroundColor", _aroundColor);
    fields.Required("_country", _country);
    fields.Required("_squadIcon", _squadIcon);
    fields.Required("_squadName", _squadName);
    fields.Required("_reward", _reward);
    fields.Required("_diamonds", _diamonds);
    fields.Required("_tokens", _tokens);
    fields.Required("_points", _points);
}

// Fills one squad row. An empty squad name marks a place without a squad: its icon is dropped even
// if the info holds one, and the name label is hidden, while the place, medal and prize are still
// shown.
void PvpWeeklyCompetitionRankingElementSquadView::Setup(const ViewInfo& info) {
    ShowPlace(_medal, _position, info.PositionMedalSprite, info.Position, _topColor, _aroundColor);
    SetRowImage(_country, info.CountrySprite);
    SetRowImage(_squadIcon, info.SquadName.empty() ? std::nullopt : info.SquadIconSprite);
    _squadName->GetSceneObject().SetActive(!info.SquadName.empty());
    _squadName->SetText(EscapeMarkup(localization::NameForDisplay(info.SquadName)));
    // One of the two amounts is enough: a prize of 0 diamonds and 50 tokens shows the block with
    // "0" and "50". Squad rows have no weapon to wait for.
    const bool prize = info.DiamondPrize != 0 || info.PvPTokenPrize != 0;
    _reward->SetActive(prize);
    if (!prize) return;
    ShowPrize(_diamonds, _tokens, _points, info);
}

void PvpWeeklyCompetitionRankingView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("_globalTabElementsRoot", _globalTabElementsRoot);
    fields.Required("_squadTabElementsRoot", _squadTabElementsRoot);
    fields.Required("_globalList", _globalList);
    fields.Required("_squadList", _squadList);
    fields.Required("_individualTemplate", _individualTemplate);
    fields.Required("_groupTemplate", _groupTemplate);
    fields.Required("_squadTemplate", _squadTemplate);
    fields("globalTabClicked", _globalTabClicked);
    fields("squadTabClicked", _squadTabClicked);
    fields("globalTopRankSpawned", _globalTopRankSpawned);
    fields("squadTopRankSpawned", _squadTopRankSpawned);
}

// Finds the medal for a place, or none when the sprite provider isn't set. Having none also
// changes the colour of the place, through ShowPlace.
std::optional<Sprite> PvpWeeklyCompetitionRankingView::Medal(int position) const {
    // Positions below 1 have no medal.
    if (position < 1 || !_dependencies.RankingSprites) return std::nullopt;
    return _dependencies.RankingSprites->GetRankingMedalSprite(position);
}

// Without a sprite provider a row simply gets no squad picture.
std::optional<Sprite> PvpWeeklyCompetitionRankingView::SquadSprite(clans::ClanEmblem emblem) const {
    return _dependencies.ClanSprites ? _dependencies.ClanSprites->GetClanSprite(emblem) : std::nullopt;
}

// Starts on the global list, matching the tab that PvpWeeklyCompetitionTabsView marks when it is
// created. The lists are set directly so that the tab-click event doesn't fire without a click.
void PvpWeeklyCompetitionRankingView::OnCreate() {
    ComponentView::OnCreate();
    _globalList->SetActive(true);
    _squadList->SetActive(false);
}

// Switches which list is visible and leaves the rows of both alone, so going back and forth needs
// no new fill. The event fires after the switch, so its listeners find the right list active.
void PvpWeeklyCompetitionRankingView::OnGlobalTabClick() {
    _globalList->SetActive(true);
    _squadList->SetActive(false);
    _globalTabClicked.Invoke(*this);
}

// The mirror of OnGlobalTabClick; between them exactly one list is active.
void PvpWeeklyCompetitionRankingView::OnSquadTabClick() {
    _globalList->SetActive(false);
    _squadList->SetActive(true);
    _squadTabClicked.Invoke(*this);
}

PvpWeeklyCompetitionRankingView::PvpWeeklyCompetitionRankingView() = default;

// Weapon downloads may still be held when the view goes, as ClearGlobalRank isn't called on this
// path, so they are disposed here too.
PvpWeeklyCompetitionRankingView::~PvpWeeklyCompetitionRankingView() {
    for (const auto& download : _weaponDownloads) download->Dispose();
}

// Empties the global list before it is filled again. The downloads go first because each was set
// up with a row's download view and a callback into that row, and ClearRows then removes those
// rows.
void PvpWeeklyCompetitionRankingView::ClearGlobalRank() {
    for (const auto& download : _weaponDownloads) download->Dispose();
    _weaponDownloads.clear();
    ClearRows(_globalTabElementsRoot);
}

// Squad rows start no downloads, so clearing the rows is enough.
void PvpWeeklyCompetitionRankingView::ClearSquadRank() {
    ClearRows(_squadTabElementsRoot);
}

// Adds the three top places of the global list, one row each even when fewer players are ranked.
// An empty name makes a placeholder: it takes its place from the index, so an unfilled third entry
// shows 3 with its medal and prize but no country, league or squad. Earlier rows aren't removed
// here; that is ClearGlobalRank's work. The diamond multiplier must be set if an entry has a
// reward, while the sprite and league text providers may be null.
void PvpWeeklyCompetitionRankingView::SpawnGlobalTopRank(const std::array<PlayerRank, 3>& playersRankData,
                                                         int playerRewardTier, int pointsForNextTier) {
    for (int i = 0; i < 3; ++i) {
        const PlayerRank& rank = playersRankData[i];
        auto& row = SpawnRow<PvpWeeklyCompetitionRankingElementIndividualView>(_individualTemplate->Select(),
                                                                               _globalTabElementsRoot);
        PvpWeeklyCompetitionRankingElementIndividualView::ViewInfo info;
        const bool real = !rank.Name.empty();
        info.Position = real ? rank.RankPosition : i + 1;
        if (real) {
            info.CountrySprite = clans::FlagSprite(rank.CountryFlag);
            if (_dependencies.LeagueSprites)
                info.LeagueSprite = _dependencies.LeagueSprites->GetLeagueSprite(rank.CurrentLeague.League);
            if (_dependencies.LeagueTexts)
                info.Division = _dependencies.LeagueTexts->GetDivisionDescription(rank.CurrentLeague.Division);
            info.PlayerName = rank.Name;
            info.SquadIconSprite = SquadSprite(rank.ClanEmblem);
            info.SquadName = rank.ClanName;
        }
        // Comes after the position is settled, so that a placeholder gets the medal of the place
        // it stands for.
        info.PositionMedalSprite = Medal(info.Position);
        // A tier that the rewards' content left empty has no prize to show.
        if (rank.Reward) {
            // Diamonds go through the multiplier to the figure the player reads; tokens are passed
            // on as the reward holds them.
            info.DiamondPrize = _dependencies.Multiplier->GetDisplayValue(rank.Reward->Diamonds());
            info.PvPTokenPrize = rank.Reward->BattleTokens();
            info.RewardWeaponData = rank.Reward->Weapon();
        }
        // At most one of the three rows carries the points line. With playerRewardTier 2 it is i =
        // 1, the second row; a tier of 0, or of 4 and above, marks none here, and neither do 0
        // points.
        const bool marked = pointsForNextTier > 0 && i == playerRewardTier - 1;
        info.PointsNextTier = PointsLine(marked, pointsForNextTier, false);
        // Setup has to run before RewardWeapon is read below, since it decides whether the row
        // remembers a weapon.
        row.Setup(info);
        // A top prize without a weapon has no thumbnail to fetch, and a row with no prize shown remembers none.
        if (!row.RewardWeapon()) continue;
        auto download = std::make_unique<bundles::BundleDownloadUtilViewController>();
        download->Init(row.BundleDownloadView(),
                       App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*row.RewardWeapon()),
                       Guard(&row, &PvpWeeklyCompetitionRankingElementIndividualView::SetWeaponImage), {},
                       "weeklycompetitionpvp");
        // The controller is held here until ClearGlobalRank or the destructor disposes it; as a
        // local it would be destroyed at the end of this pass of the loop.
        _weaponDownloads.push_back(std::move(download));
    }
    // Fires once, after all three rows are in place, so a listener can work on them together.
    _globalTopRankSpawned.Invoke(*this);
}

// Adds one row for each prize group in rewards, for either tab. Top rewards are passed over
// because the top places have rows of their own, but they still count in the index, which the
// points line depends on.
void PvpWeeklyCompetitionRankingView::SpawnGroups(const Ref<SceneObject>& root,
                                                  const std::vector<Ref<RankingReward>>& rewards, int pointsForNextTier,
                                                  bool squads) {
    for (int i = 0; i < static_cast<int>(rewards.size()); ++i) {
        const Ref<RankingReward>& reward = rewards[i];
        // A tier that the rewards' content left empty is passed over, as the reward repository does.
        if (!reward || reward->IsTop()) continue;
        auto& row = SpawnRow<PvpWeeklyCompetitionRankingElementGroupView>(_groupTemplate->Select(), root);
        PvpWeeklyCompetitionRankingElementGroupView::ViewInfo info;
        info.GroupPosition = GroupLabel(*reward);
        info.DiamondPrize = _dependencies.Multiplier->GetDisplayValue(reward->Diamonds());
        info.PvPTokenPrize = reward->BattleTokens();
        // The line goes to the last entry but one. With five entries, three of them top, that is i
        // = 3, the first group. With four it is i = 2, a top entry already passed over, so no
        // group carries the line; a single entry gives -1 and matches nothing.
        const bool marked = pointsForNextTier > 0 && i == static_cast<int>(rewards.size()) - 2;
        info.PointsNextTier = PointsLine(marked, pointsForNextTier, squads);
        row.Setup(info);
    }
}

// Player rewards, so a group without a points line has no text under its prize.
void PvpWeeklyCompetitionRankingView::SpawnGlobalGroupsRank(const std::vector<Ref<RankingReward>>& rewards,
                                                            int pointsForNextTier) {
    SpawnGroups(_globalTabElementsRoot, rewards, pointsForNextTier, false);
}

// Adds the rows around the player, skipping entries that hold no rank. No medal is looked up, so
// even a low place is written in the around colour, and with no weapon in the info there is no
// download to start.
void PvpWeeklyCompetitionRankingView::SpawnGlobalAroundRank(
    const std::vector<std::optional<PlayerRank>>& playersRankData) {
    for (const std::optional<PlayerRank>& rank : playersRankData) {
        if (!rank) continue;
        PvpWeeklyCompetitionRankingElementIndividualView::ViewInfo info;
        info.Position = rank->RankPosition;
        info.CountrySprite = clans::FlagSprite(rank->CountryFlag);
        if (_dependencies.LeagueSprites)
            info.LeagueSprite = _dependencies.LeagueSprites->GetLeagueSprite(rank->CurrentLeague.League);
        if (_dependencies.LeagueTexts)
            info.Division = _dependencies.LeagueTexts->GetDivisionDescription(rank->CurrentLeague.Division);
        info.PlayerName = rank->Name;
        info.SquadIconSprite = SquadSprite(rank->ClanEmblem);
        info.SquadName = rank->ClanName;
        // Around rows carry no prize.
        SpawnRow<PvpWeeklyCompetitionRankingElementIndividualView>(_individualTemplate->Select(),
                                                                   _globalTabElementsRoot)
            .Setup(info);
    }
}

// Adds the three top squads in the way of SpawnGlobalTopRank, placeholders included: an unnamed
// second entry shows place 2 with its medal and prize but no country, icon or name. There is no
// league and no weapon, so nothing is downloaded.
void PvpWeeklyCompetitionRankingView::SpawnSquadTopRank(const std::array<SquadRank, 3>& squadsRankData,
                                                        int squadRewardTier, int pointsForNextTier) {
    for (int i = 0; i < 3; ++i) {
        const SquadRank& rank = squadsRankData[i];
        auto& row =
            SpawnRow<PvpWeeklyCompetitionRankingElementSquadView>(_squadTemplate->Select(), _squadTabElementsRoot);
        PvpWeeklyCompetitionRankingElementSquadView::ViewInfo info;
        const bool real = !rank.Name.empty();
        info.Position = real ? rank.RankPosition : i + 1;
        if (real) {
            info.CountrySprite = clans::FlagSprite(rank.CountryFlag);
            info.SquadIconSprite = SquadSprite(rank.Emblem);
            info.SquadName = rank.Name;
        }
        info.PositionMedalSprite = Medal(info.Position);
        // A tier that the rewards' content left empty has no prize to show.
        if (rank.Reward) {
            info.DiamondPrize = _dependencies.Multiplier->GetDisplayValue(rank.Reward->Diamonds());
            info.PvPTokenPrize = rank.Reward->BattleTokens();
        }
        // Follows the rule of the global top rows: squadRewardTier 3 marks i = 2. The other rows
        // still show the per-player note, which PointsLine adds for squads.
        const bool marked = pointsForNextTier > 0 && i == squadRewardTier - 1;
        info.PointsNextTier = PointsLine(marked, pointsForNextTier, true);
        row.Setup(info);
    }
    _squadTopRankSpawned.Invoke(*this);
}

// The last argument adds the per-player note to each group's prize.
void PvpWeeklyCompetitionRankingView::SpawnSquadGroupsRank(const std::vector<Ref<RankingReward>>& rewards,
                                                           int pointsForNextTier) {
    SpawnGroups(_squadTabElementsRoot, rewards, pointsForNextTier, true);
}

// Adds the squads around the player's own, skipping empty entries. Unlike the global around rows
// these show their tier's prize, but they set neither a medal nor a points text, so the points
// label is hidden.
void PvpWeeklyCompetitionRankingView::SpawnSquadAroundRank(
    const std::vector<std::optional<SquadRank>>& squadsRankData) {
    for (const std::optional<SquadRank>& rank : squadsRankData) {
        if (!rank) continue;
        PvpWeeklyCompetitionRankingElementSquadView::ViewInfo info;
        info.Position = rank->RankPosition;
        info.CountrySprite = clans::FlagSprite(rank->CountryFlag);
        info.SquadIconSprite = SquadSprite(rank->Emblem);
        info.SquadName = rank->Name;
        // As for the top rows: a tier left empty has no prize.
        if (rank->Reward) {
            info.DiamondPrize = _dependencies.Multiplier->GetDisplayValue(rank->Reward->Diamonds());
            info.PvPTokenPrize = rank->Reward->BattleTokens();
        }
        SpawnRow<PvpWeeklyCompetitionRankingElementSquadView>(_squadTemplate->Select(), _squadTabElementsRoot)
            .Setup(info);
    }
}

// Judged by the objects under the root rather than by a flag, so clearing the rows resets it
// without further bookkeeping, and a fill that spawned nothing still reads as not filled.
bool PvpWeeklyCompetitionRankingView::IsGlobalFilled() const {
    return !_globalTabElementsRoot->GetTransform().Children().empty();
}

bool PvpWeeklyCompetitionRankingView::IsSquadFilled() const {
    return !_squadTabElementsRoot->GetTransform().Children().empty();
}

void PvpWeeklyCompetitionTabsView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("_globalTabButton", _globalTabButton);
    fields.Required("_squadButton", _squadButton);
    fields.Required("_globalTabText", _globalTabText);
    fields.Required("_squadTabText", _squadTabText);
    fields.Required("_globalTabGradient", _globalTabGradient);
    fields.Required("_squadTabGradient", _squadTabGradient);
    fields("_selectedTabGradient", _selectedTabGradient);
    fields("_unselectedTabGradient", _unselectedTabGradient);
    fields.Required("_selectionLineGlobalObject", _selectionLineGlobalObject);
    fields.Required("_selectionLineSquadObject", _selectionLineSquadObject);
}

// Passes clicks on as signals and doesn't move the selection itself; whoever listens calls
// SetSelected. Only the starting tab is marked here.
void PvpWeeklyCompetitionTabsView::OnCreate() {
    ComponentView::OnCreate();
    _globalTabButton->Clicked.Subscribe(this, [this] { GlobalTabClick(); });
    _squadButton->Clicked.Subscribe(this, [this] { SquadTabClick(); });
    SetSelected(Tab::Global);
}

void PvpWeeklyCompetitionTabsView::Setup(const std::string& globalTabTitle, const std::string& squadTabTitle) {
    _globalTabText->SetText(globalTabTitle);
    _squadTabText->SetText(squadTabTitle);
}

// Writes both tabs every time, whatever was selected before, so one is marked and the other
// unmarked even when the same tab is chosen twice.
void PvpWeeklyCompetitionTabsView::SetSelected(Tab tab) {
    _globalTabGradient->SetGradient(tab == Tab::Global ? _selectedTabGradient : _unselectedTabGradient);
    _squadTabGradient->SetGradient(tab == Tab::Squad ? _selectedTabGradient : _unselectedTabGradient);
    _selectionLineGlobalObject->SetActive(tab == Tab::Global);
    _selectionLineSquadObject->SetActive(tab == Tab::Squad);
}

void PvpWeeklyCompetitionTimerView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("_timerDescriptionText", _timerDescriptionText);
    fields.Required("_timerInfoText", _timerInfoText);
    fields.Required("_competitionInfoText", _competitionInfoText);
    fields.Required("_timerCountText", _timerCountText);
    fields.Required("_infoButton", _infoButton);
    fields.Required("_timerGroup", _timerGroup);
    fields.Required("_competitionInfoGroup", _competitionInfoGroup);
    fields("timeToChangeInfo", _timeToChangeInfo);
}

// Prepares the texts, the countdown and the info button, and may be called again. The manager is
// kept by address and read in Fill, so it has to outlive the view's use of it.
void PvpWeeklyCompetitionTimerView::Setup(const std::string& timerDescription, const std::string& timerInfo,
                                          const std::string& competitionInfo, MultiplayerManager& manager) {
    _timerDescriptionText->SetText(timerDescription);
    _timerInfoText->SetText(timerInfo);
    _competitionInfoText->SetText(competitionInfo);
    // A repeated Setup replaces the earlier countdown with a fresh one, which stays idle until
    // Fill starts it.
    _countdown.emplace();
    _manager = &manager;
    // Set up at each start of the hub: one listener, however often.
    _infoButton->Clicked.UnsubscribeAll(this);
    _infoButton->Clicked.Subscribe(this, &PvpWeeklyCompetitionTimerView::InfoClicked);
    // Set up again at each start of the hub, the group is transparent by then: a transparent group counts as opaque,
    // so that the info still shows when the button is pressed.
    _infoStartingAlpha = _competitionInfoGroup->Alpha() > 0 ? _competitionInfoGroup->Alpha() : 1;
    // Must follow the reading of the alpha above: hidden first, the group would read as 0 and its
    // designed opacity would be lost.
    _competitionInfoGroup->SetAlpha(0);
}

// Starts the countdown from the time left now. Both the manager and the countdown come from Setup,
// which must have run.
void PvpWeeklyCompetitionTimerView::Fill() {
    // The count-down stops at zero; a week already run out shows zero, never less.
    const TimeSpan left = std::max(TimeSpan::Zero(), _manager->PvpEventTimeLeft());
    _countdown->SetupAndStart({this, _timerCountText, left});
}

// Swaps the timer for the competition info for a while, then swaps back. The sequence is built at
// the first press and reused, so the alpha and the text length of that moment apply to later
// presses as well.
void PvpWeeklyCompetitionTimerView::InfoClicked() {
    // A press while the swap is running is ignored, so the fades aren't thrown back to their start
    // halfway.
    if (_sequenceBuilt && _infoClickedSequence.IsPlaying()) return;
    if (!_sequenceBuilt) {
        _sequenceBuilt = true;
        const float half = _timeToChangeInfo / 2;
        // Counted in code points rather than bytes, so accented or non-Latin text isn't held
        // longer merely because its encoding is longer.
        const float letters = static_cast<float>(CodePointCount(_competitionInfoText->Text()));
        // Reading time is 0.05 seconds a character, kept between 2 and 7 seconds: 20 characters
        // give 2, 100 give 5 and 200 give 7. It is halved because the sequence plays forwards and
        // then backwards, passing through the pause twice.
        const float hold = std::clamp(letters * 0.05f, 2.0f, 7.0f) / 2;
        const Ref<CanvasGroup> timer = _timerGroup;
        const Ref<CanvasGroup> info = _competitionInfoGroup;
        const float alpha = _infoStartingAlpha;
        // The sequence belongs to the view, so both groups, parts of it, outlast it.
        _infoClickedSequence = Sequence(this);
        _infoClickedSequence.Append(tween::FromTo(this, 1.0f, 0.0f, half, [timer](float a) { timer->SetAlpha(a); }));
        _infoClickedSequence.Join(tween::FromTo(this, 0.0f, alpha, half, [info](float a) { info->SetAlpha(a); }));
        _infoClickedSequence.AppendInterval(hold);
        // The second, reversed loop brings the timer back. With a change time of 1 second and 100
        // characters the whole run is 0.5 + 2.5 + 2.5 + 0.5 = 6 seconds. Auto-kill is off because
        // the finished sequence is restarted at the next press.
        _infoClickedSequence.SetLoops(2, LoopType::Yoyo).SetAutoKill(false);
    }
    _infoClickedSequence.Restart();
}

void PvpWeeklyCompetitionPlayerElementView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("_globalRank", _globalRank);
    fields.Required("_globalPositionText", _globalPositionText);
    fields.Required("_globalCountryIconImage", _globalCountryIconImage);
    fields.Required("_playerNameText", _playerNameText);
    fields.Required("_globalSquadLine", _globalSquadLine);
    fields.Required("_globalSquadIconImage", _globalSquadIconImage);
    fields.Required("_globalSquadNameText", _globalSquadNameText);
    fields.Required("_squadRank", _squadRank);
    fields.Required("_squadPositionText", _squadPositionText);
    fields.Required("_squadCountryIconImage", _squadCountryIconImage);
    fields.Required("_squadIconImage", _squadIconImage);
    fields.Required("_squadNameText", _squadNameText);
}

// Fills the player's blocks for both tabs at once, so switching tabs only changes which is
// visible. The two ranking providers must be set, and the clan sprite provider too once the player
// has a squad; none is checked for null.
void PvpWeeklyCompetitionPlayerElementView::Fill() {
    const PlayerRank& player = _info.PvpGlobalPlayerRankingProvider->GetPlayerRank();
    const SquadRank& squad = _info.PvpSquadRankingProvider->GetPlayerSquadRank();
    _globalPositionText->SetText(PositionText(player.RankPosition));
    clans::ShowFlagPicture(_globalCountryIconImage, player.CountryFlag);
    _playerNameText->SetText(leaderboards::NameToRichText(player.Name));
    // An empty squad name means the player has no squad, so there is no emblem, name or place to
    // look up.
    if (squad.Name.empty()) {
        _globalSquadLine->SetActive(false);
        _squadPositionText->GetSceneObject().SetActive(false);
        return;
    }
    // A player who has joined a squad since the last fill: the lines hidden then come back.
    _globalSquadLine->SetActive(true);
    _squadPositionText->GetSceneObject().SetActive(true);
    // Looked up once, as the same emblem stands beside the player's name on the global tab and
    // beside the squad's own on the squad tab.
    const std::optional<Sprite> emblem = _info.ClanSpriteProvider->GetClanSprite(squad.Emblem);
    SetRowImage(_globalSquadIconImage, emblem);
    SetRowImage(_squadIconImage, emblem);
    // A squad's name is a player's own text: it shows as typed, its brackets taken for no colour or style.
    _globalSquadNameText->SetText(EscapeMarkup(localization::NameForDisplay(squad.Name)));
    _squadNameText->SetText(EscapeMarkup(localization::NameForDisplay(squad.Name)));
    _squadPositionText->SetText(PositionText(squad.RankPosition));
    clans::ShowFlagPicture(_squadCountryIconImage, squad.CountryFlag);
}

// Shows the player's own place and hides the squad's; the contents are those of the last Fill.
void PvpWeeklyCompetitionPlayerElementView::OnGlobalTabClick() {
    _globalRank->SetActive(true);
    _squadRank->SetActive(false);
}

void PvpWeeklyCompetitionPlayerElementView::OnSquadTabClick() {
    _globalRank->SetActive(false);
    _squadRank->SetActive(true);
}

void PvpWeeklyCompetitionTabView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("pvpLoadoutViewPresetSwitcher", _pvpLoadoutViewPresetSwitcher);
}

void PvpWeeklyCompetitionViewFactory::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("tabsView", _tabsView);
    fields.Required("rankingView", _rankingView);
    fields.Required("timerView", _timerView);
    fields.Required("playerElementView", _playerElementView);
}

// Sets a preset in both cases, so a call with false also undoes an earlier call with true.
void PvpWeeklyCompetitionTabView::AdjustLayoutIfPvpLoadoutIsEnabled(bool isPvpLoadoutEnabled) {
    if (isPvpLoadoutEnabled) {
        _pvpLoadoutViewPresetSwitcher->ApplyPresetB();
    } else {
        _pvpLoadoutViewPresetSwitcher->ApplyPresetA();
    }
}

}  // namespace karvex::pvp
