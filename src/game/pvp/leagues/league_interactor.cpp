/*
 * Turns the game server's league records into LeaguePlayerInfo values, holds the local player's
 * record and the ordered list of his step, and derives the names, divisions and badges shown for a
 * league. A request goes from LeagueInteractor to its handler, which unpacks the answer; the
 * interactor then holds the local record, sorts and numbers the list, renews the snapshot if its
 * period is over, and compares places last. That order matters: a change of step drops the
 * snapshot, and the comparison reads the numbers. Save and Load carry the snapshot and the local
 * record.
 */
#include "game/pvp/leagues/league_interactor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "framework/core/save/save_value.h"
#include "framework/core/utils/text_utils.h"
#include "framework/localization/localization.h"
#include "framework/net/socket/routes.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/compliance/china_name_override.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/core/payloads.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/league_bundle_config.h"
#include "game/pvp/leagues/ui/league_info_popup.h"

namespace karvex::pvp {

using localization::Localization;

namespace {

constexpr net::RouteBuilder LeagueRoutes("metagame", "leagueHandler");

}  // namespace

void LeagueRemoteConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("leaguePositionsCacheHours", leaguePositionsCacheHours);
    fields("BonusPerLeague", BonusPerLeague);
}

void LeagueBonus::Describe(Fields& fields) {
    fields("extraBattleTokenPercent", extraBattleTokenPercent);
}

std::string LeagueBonus::ExtraBattleTokenPercentText() const {
    // Rounded before the cast, which would otherwise cut the fraction off. In the default rounding
    // mode 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38.
    return "+ " + ui::ToPercent(static_cast<int>(std::nearbyint(extraBattleTokenPercent * 100.0F)));
}

float LeagueRemoteConfig::BonusOf(LeagueType league) const {
    // A negative value wraps to a huge index here, so the single upper bound below also catches it
    // and gives 0. With the default list, index 6 gives 1.2.
    const auto index = static_cast<std::size_t>(league);
    return index < BonusPerLeague.size() ? BonusPerLeague[index].extraBattleTokenPercent : 0;
}

// Rank and league are plain numbers in this record; they become enum values only in the
// LeaguePlayerInfo constructor.
void FormattedLeaguePlayerInfo::Describe(Fields& fields) {
    fields("publicId", publicId);
    fields("name", name);
    fields("trophies", trophies);
    fields("currentPatent", currentPatent);
    fields("currentLeague", currentLeague);
    fields("wins", wins);
    fields("matchesInLeague", matchesInLeague);
    fields("extraBtMult", extraBtMult);
    fields("winStreak", winStreak);
    fields("streakInfo", streakInfo);
}

void FetchPlayerInfoResponse::Describe(Fields& fields) {
    // The base's fields must be described as well, since this method hides the base's own.
    BasePayloadResponse::Describe(fields);
    fields("playerInfo", playerInfo);
}

void FetchLeagueSampleResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("localPlayerInfo", localPlayerInfo);
    fields("otherPlayersInfos", otherPlayersInfos);
}

// The record carries neither a place nor a mark for the local player: the position stays 0 until
// the list is numbered, and the caller says whose record it is.
LeaguePlayerInfo::LeaguePlayerInfo(const FormattedLeaguePlayerInfo& record, bool isPlayer)
    : _publicId(record.publicId),
      _playerName(core::KarvexUtils::FilterSurrogateCharacters(record.name)),
      _isPlayer(isPlayer),
      _playerRank(static_cast<Patent>(record.currentPatent)),
      _currentLeague(static_cast<PvpLeague>(record.currentLeague)),
      _matchesResult(ParseStreakInfo(record.streakInfo)),
      _totalWins(record.wins),
      _matchesInLeague(record.matchesInLeague),
      _trophies(record.trophies),
      _extraBtMultiplier(record.extraBtMult),
      _matchesStreak(static_cast<float>(record.winStreak)) {
    // The emblems depend on the streak and the match count, so they are derived once both are set.
    DeriveEmblems();
}

LeaguePlayerInfo::LeaguePlayerInfo(std::string publicId, bool isPlayer, int position, std::string playerName,
                                   int rawTrophies, Patent playerRank, PvpLeague currentLeague, int totalWins,
                                   int matchesInLeague, float extraBtMultiplier, int matchesStreak,
                                   std::vector<StreakBattleResults> matchesResult)
    : _publicId(std::move(publicId)),
      _playerName(std::move(playerName)),
      _position(position),
      _isPlayer(isPlayer),
      _playerRank(playerRank),
      _currentLeague(currentLeague),
      _matchesResult(std::move(matchesResult)),
      _totalWins(totalWins),
      _matchesInLeague(matchesInLeague),
      _trophies(rawTrophies),
      _extraBtMultiplier(extraBtMultiplier),
      _matchesStreak(static_cast<float>(matchesStreak)) {
    DeriveEmblems();
}

// Starts from None and adds flags, so emblems can combine: a streak of 3 with 20 matches gives
// OnFire and Veteran. Novice (up to 5 matches) and Veteran (from 20) cannot meet. A
// default-constructed record never comes through here and keeps None.
void LeaguePlayerInfo::DeriveEmblems() {
    _emblems = LeagueEmblems::None;
    if (_matchesStreak >= ON_FIRE_WINS) _emblems |= LeagueEmblems::OnFire;
    if (_matchesInLeague >= VETERAN_MATCHES) _emblems |= LeagueEmblems::Veteran;
    if (_matchesInLeague <= NOVICE_MATCHES) _emblems |= LeagueEmblems::Novice;
}

// The override is asked on each call and gets the held name as its second argument. SaveParameters
// writes the held name itself, not this answer.
std::string LeaguePlayerInfo::Name() const {
    return compliance::ChinaNameOverride::PlayerNameFromPublicId(_publicId, _playerName);
}

std::vector<StreakBattleResults> LeaguePlayerInfo::ParseStreakInfo(std::string_view streakInfo) {
    const std::size_t separator = streakInfo.find('_');
    // Exactly one separator is allowed: "1210" and "1_2_10" both give no series.
    if (separator == std::string_view::npos || streakInfo.find('_', separator + 1) != std::string_view::npos) return {};
    const std::string_view kindText = streakInfo.substr(0, separator);
    int kind = 0;
    const auto [end, error] = std::from_chars(kindText.data(), kindText.data() + kindText.size(), kind);
    // The whole kind text must be the number. Without the test of the end, "1x_210" would pass as
    // kind 1; an empty kind already fails in from_chars.
    if (error != std::errc() || end != kindText.data() + kindText.size()) return {};
    const std::size_t length = kind == StreakBestOf3 ? 3 : kind == StreakBestOf5 ? 5 : 0;
    const std::string_view results = streakInfo.substr(separator + 1);
    // An unknown kind leaves the length at 0. Too few results reject the whole text, while
    // characters past the length are ignored, so "1_2101" reads as "1_210" does.
    if (length == 0 || results.size() < length) return {};
    std::vector<StreakBattleResults> parsed;
    for (std::size_t index = 0; index < length; ++index) {
        const int digit = results[index] - '0';
        // "2_21x00" gives Win, Lost and three Pending: a character outside 0 to 2 costs only its
        // own match, not the series.
        parsed.push_back(digit >= 0 && digit <= 2 ? static_cast<StreakBattleResults>(digit)
                                                  : StreakBattleResults::Pending);
    }
    return parsed;
}

// The emblems are left out because the constructor that FromSaveObject uses derives them again.
// Enum values are written as their numbers, so renumbering Patent, PvpLeague or
// StreakBattleResults would change what existing saves mean.
core::SaveObject LeaguePlayerInfo::SaveParameters() const {
    std::vector<int> results;
    for (StreakBattleResults result : _matchesResult) results.push_back(static_cast<int>(result));
    core::SaveObject saved;
    saved.Set(SaveTags::IsPlayer, _isPlayer);
    saved.Set(SaveTags::PublicId, _publicId);
    saved.Set(SaveTags::PlayerName, _playerName);
    saved.Set(SaveTags::Position, _position);
    saved.Set(SaveTags::Trophies, _trophies);
    saved.Set(SaveTags::PlayerRank, static_cast<int>(_playerRank));
    saved.Set(SaveTags::CurrentLeague, static_cast<int>(_currentLeague));
    saved.Set(SaveTags::TotalWins, _totalWins);
    saved.Set(SaveTags::MatchesInLeague, _matchesInLeague);
    saved.Set(SaveTags::ExtraBtMultiplier, static_cast<double>(_extraBtMultiplier));
    // The streak is held as a float but is set from whole numbers, so the cast loses nothing of a
    // normal count.
    saved.Set(SaveTags::MatchesStreak, static_cast<int>(_matchesStreak));
    saved.Set(SaveTags::MatchesResult, core::SaveArray::Of(results));
    return saved;
}

LeaguePlayerInfo LeaguePlayerInfo::FromSaveObject(const core::SaveObject& saved) {
    std::vector<StreakBattleResults> results;
    for (const core::SaveValue& result : saved[SaveTags::MatchesResult].AsArray()) {
        // A number that is no result, from a damaged save, reads as a match still to play, as the server's series
        // text does for a character that is none.
        const int value = result.AsInt();
        results.push_back(value >= 0 && value <= 2 ? static_cast<StreakBattleResults>(value)
                                                   : StreakBattleResults::Pending);
    }
    return LeaguePlayerInfo(saved[SaveTags::PublicId].AsString(), saved[SaveTags::IsPlayer].AsBool(),
                            saved[SaveTags::Position].AsInt(), saved[SaveTags::PlayerName].AsString(),
                            saved[SaveTags::Trophies].AsInt(), static_cast<Patent>(saved[SaveTags::PlayerRank].AsInt()),
                            static_cast<PvpLeague>(saved[SaveTags::CurrentLeague].AsInt()),
                            saved[SaveTags::TotalWins].AsInt(), saved[SaveTags::MatchesInLeague].AsInt(),
                            saved[SaveTags::ExtraBtMultiplier].AsFloat(), saved[SaveTags::MatchesStreak].AsInt(),
                            std::move(results));
}

// The communication is held by reference and must outlive this handler.
LeagueHandler::LeagueHandler(metagame::IMetagameCommunication& communication)
    : routeBuilder(LeagueRoutes), MetagameHandler(communication) {}

void LeagueHandler::GetLeaguePlayerInfo(std::function<void(bool, const LeaguePlayerInfo*)> callback) {
    // Tested before sending, because the answer's lambda calls the callback without a test of its
    // own.
    if (!callback) return;
    MetagameHandler.SendRequestParallel(
        routeBuilder.RouteForAction(fetchPlayerLeagueInfoRoute),
        net::JsonObjectInterfaceAdapter::FromClass(FetchPlayerInfoRequest{}),
        metagame::TypedAnswer<FetchPlayerInfoResponse>(
            [callback = std::move(callback)](bool success, const FetchPlayerInfoResponse& answer) {
                // A success without its record is no answer.
                if (!success || !answer.playerInfo) {
                    callback(false, nullptr);
                    return;
                }
                // The record lives only for the length of the callback, so a receiver that wants
                // to keep it must copy it.
                const LeaguePlayerInfo info(*answer.playerInfo);
                callback(true, &info);
            }));
}

void LeagueHandler::GetLeaguePlayerSample(std::function<void(bool, const LeaguePlayerSample*)> callback) {
    if (!callback) return;
    MetagameHandler.SendRequestParallel(
        routeBuilder.RouteForAction(fetchPlayersFromSameLeagueRoute),
        net::JsonObjectInterfaceAdapter::FromClass(FetchLeagueSampleRequest{}),
        metagame::TypedAnswer<FetchLeagueSampleResponse>(
            [callback = std::move(callback)](bool success, const FetchLeagueSampleResponse& answer) {
                // The local player's record is required, whereas an empty list of others is still
                // a success and gives a list of one.
                if (!success || !answer.localPlayerInfo) {
                    callback(false, nullptr);
                    return;
                }
                // The flag that tells the local player from the others is set here, as the
                // server's records do not carry it.
                LeaguePlayerSample sample{LeaguePlayerInfo(*answer.localPlayerInfo, true), {}};
                for (const FormattedLeaguePlayerInfo& other : answer.otherPlayersInfos)
                    sample.OtherLeaguePlayers.emplace_back(other, false);
                // As with the single record, the sample is gone once the callback returns.
                callback(true, &sample);
            }));
}

// The cache period is taken from the configuration at construction, so the configuration must be
// available by then.
LeagueInteractor::LeagueInteractor()
    : _leagueCachePeriodTracker(std::string(_leaguePlayersCacheKey), GetConfig().leaguePositionsCacheHours) {}

// Defined here, where LeagueBundleConfigData is complete; the header only forward-declares it, yet
// the class has a Ref to it as a member.
LeagueInteractor::~LeagueInteractor() = default;

const LeagueRemoteConfig& LeagueInteractor::GetConfig() {
    return LeagueRemoteConfig::Get();
}

// Both kinds of answer pass through here, so the change event and the fetched event follow the
// same rules for each. The first record ever held raises no change. A record from Load counts as
// held, so a step changed since the save is reported with the first answer.
void LeagueInteractor::HoldLocalPlayer(const LeaguePlayerInfo& record) {
    if (_playerLeague && _playerLeague->CurrentLeague() != record.CurrentLeague()) {
        // The places gained compare within one step: a new step starts without a snapshot.
        SetSavedLeaguePlayers(std::nullopt);
        // Told while the old record is still held; the new one is held after.
        OnLeagueChanged(_playerLeague->CurrentLeague(), record.CurrentLeague());
    }
    _playerLeague = record;
    // Raised for every record, changed or not, and after it is stored, so a listener that reads
    // PlayerLeague() sees the new one.
    OnPlayerLeagueInfoFetched(*_playerLeague);
}

void LeagueInteractor::GetLocalPlayerInfo(InfoCallback callback, bool forceUpdate) {
    // UpdatePlayerInfoAsync passes an empty callback, and calling an empty std::function throws,
    // so each answer goes through this test.
    const auto reply = [callback](bool success, const LeaguePlayerInfo* info) {
        if (callback) callback(success, info);
    };
    if (_playerLeague && !forceUpdate) {
        // The pointer leads to the held record itself, which a later answer overwrites; a caller
        // that needs this state for longer must copy it.
        reply(true, &*_playerLeague);
        return;
    }
    // Asked before the game server's client is set up: answered as a failed request, which leaves everything held.
    if (!_handler) {
        reply(false, nullptr);
        return;
    }
    _handler->GetLeaguePlayerInfo(Guard(this, [this, reply](bool success, const LeaguePlayerInfo* info) {
        if (!success || !info) {
            reply(false, nullptr);
            return;
        }
        // Held before the reply, so that the caller gets a pointer to the lasting record instead
        // of the handler's temporary one, and the events have gone out by the time he is answered.
        HoldLocalPlayer(*info);
        reply(true, &*_playerLeague);
    }));
}

void LeagueInteractor::GetOtherPlayersInLeague(ListCallback callback, bool forceUpdate) {
    const auto reply = [callback](bool success, const std::vector<LeaguePlayerInfo>* players) {
        if (callback) callback(success, players);
    };
    // There is no return here on purpose of the flow: the request still goes out, so one call can
    // reach the callback twice, and the callback must bear that. Forcing an update only skips this
    // early answer.
    if (!_updatedOrderedLeaguePlayers.empty() && !forceUpdate) reply(true, &_updatedOrderedLeaguePlayers);
    // Asked before the game server's client is set up: answered as a failed request, with the list held before.
    if (!_handler) {
        reply(false, &_updatedOrderedLeaguePlayers);
        return;
    }
    _handler->GetLeaguePlayerSample(Guard(this, [this, reply](bool success, const LeaguePlayerSample* sample) {
        if (!success || !sample) {
            // A failure still passes the list held before, which may be empty; the pointer is not
            // null in any reply of this method.
            reply(false, &_updatedOrderedLeaguePlayers);
            return;
        }
        // Comes before the snapshot is used: if the step has changed, this drops the old snapshot,
        // and the new list is not measured against places in another step.
        HoldLocalPlayer(sample->LocalPlayer);
        std::vector<LeaguePlayerInfo> list = sample->OtherLeaguePlayers;
        // Added last, and the sort is stable, so the local player stands behind others with equal
        // trophies. With others at 40 and 70 and the player at 40, the order is 70, 40, player.
        list.push_back(sample->LocalPlayer);
        std::stable_sort(list.begin(), list.end(), [](const LeaguePlayerInfo& a, const LeaguePlayerInfo& b) {
            return a.Trophies() > b.Trophies();
        });
        // Places must be set before the snapshot and the comparison, as both use them.
        for (std::size_t index = 0; index < list.size(); ++index) list[index].SetPosition(static_cast<int>(index) + 1);
        // The period is checked only when a list has arrived, so a failed request neither replaces
        // the snapshot nor starts a new period.
        if (_leagueCachePeriodTracker.CheckPeriodExpired()) {
            SetSavedLeaguePlayers(list);
            _leagueCachePeriodTracker.UpdatePeriodExpiration();
        }
        // Right after a renewal the list is compared with its own copy and shows no gains. Without
        // a snapshot the deltas keep their initial 0.
        if (_savedLeaguePlayers) UpdatePositionDeltas(*_savedLeaguePlayers, list);
        _updatedOrderedLeaguePlayers = std::move(list);
        reply(true, &_updatedOrderedLeaguePlayers);
    }));
}

std::vector<LeaguePlayerInfo>& LeagueInteractor::UpdatePositionDeltas(const std::vector<LeaguePlayerInfo>& oldArray,
                                                                      std::vector<LeaguePlayerInfo>& newArray) {
    // A player who was 5th and is now 2nd gets 3; one who fell from 2nd to 4th gets -2. One
    // missing from the old list keeps the delta he had, which is 0 for a freshly built record.
    // Both lists need their positions set.
    for (LeaguePlayerInfo& entry : newArray) {
        const auto old = std::find_if(oldArray.begin(), oldArray.end(), [&](const LeaguePlayerInfo& candidate) {
            return candidate.PublicId() == entry.PublicId();
        });
        if (old != oldArray.end()) entry.DeltaPosition = old->Position() - entry.Position();
    }
    return newArray;
}

void LeagueInteractor::SetSavedLeaguePlayers(std::optional<std::vector<LeaguePlayerInfo>> players) {
    _savedLeaguePlayers = std::move(players);
    _leaguePlayersSaveArray.reset();
    if (!_savedLeaguePlayers) return;
    // The node is built once per snapshot, so Save can write it without going through the players
    // again.
    core::SaveArray node;
    for (const LeaguePlayerInfo& player : *_savedLeaguePlayers) node.Add(player.SaveParameters());
    _leaguePlayersSaveArray = std::move(node);
}

// A part that is not held is left out rather than written empty, and Load leaves the matching
// member untouched when it is missing. The current ordered list is not saved and comes back only
// with a server answer.
core::SaveValue LeagueInteractor::Save(const core::SaveDocument&) {
    core::SaveObject saved;
    if (_leaguePlayersSaveArray) saved.Set(SaveTag::LeaguePlayersInfo, *_leaguePlayersSaveArray);
    if (_playerLeague) saved.Set(SaveTag::LocalPlayer, _playerLeague->SaveParameters());
    return saved;
}

// A save without the section, or with a damaged one, leaves the league as a new player's.
void LeagueInteractor::Load(const core::SaveValue& value, const core::SaveDocument&) {
    if (!value.IsObject()) return;
    try {
        const core::SaveObject& saved = value.AsObject();
        if (const core::SaveValue node = saved[SaveTag::LeaguePlayersInfo]; node.IsArray()) {
            // Read into a local list first: if a record throws midway, neither the snapshot nor
            // its node has been touched.
            std::vector<LeaguePlayerInfo> players;
            for (const core::SaveValue& player : node.AsArray())
                players.push_back(LeaguePlayerInfo::FromSaveObject(player.AsObject()));
            // Set directly, since SetSavedLeaguePlayers would rebuild the node from the players
            // instead of keeping the one read.
            _savedLeaguePlayers = std::move(players);
            _leaguePlayersSaveArray = node.AsArray();
        }
        // Assigned without HoldLocalPlayer, so loading raises no events and does not drop the
        // snapshot just read.
        if (saved.Has(SaveTag::LocalPlayer))
            _playerLeague = LeaguePlayerInfo::FromSaveObject(saved[SaveTag::LocalPlayer].AsObject());
    } catch (const std::exception& error) {
        Log::Error(std::string("Exception on league load: ") + error.what());
    }
}

Global<std::map<PvpLeague, int>> LeagueUtils::_leagueEnumToIntCache;

// Takes the division from the enum's name: "Steel_V" splits into "Steel" and "V" and gives 5. The
// answer is -1 for a name without a second part, such as "GrandMaster", so callers must test for
// it. The step names are therefore part of the logic, and renaming one can change its division.
int LeagueUtils::LeagueEnumToDivision(PvpLeague league) {
    if (const auto found = _leagueEnumToIntCache->find(league); found != _leagueEnumToIntCache->end())
        return found->second;
    const std::vector<std::string> parts = Split(EnumName(league), '_');
    if (parts.size() < 2) return -1;
    static const std::map<std::string, int, std::less<>> Divisions = {
        {"V", 5}, {"IV", 4}, {"III", 3}, {"II", 2}, {"I", 1}};
    const auto division = Divisions.find(parts[1]);
    // An unknown numeral is cached as -1 too, while a name without a second part returned earlier
    // and is split anew each time.
    const int number = division != Divisions.end() ? division->second : -1;
    (*_leagueEnumToIntCache)[league] = number;
    return number;
}

std::string LeagueUtils::LeagueNameFromEnum(PvpLeague league) {
    const std::string name = EnumName(league);
    // Without an underscore find gives npos, and substr then returns the whole name: "Steel_V"
    // gives "Steel", "GrandMaster" stays as it is.
    return name.substr(0, name.find('_'));
}

LeagueType LeagueUtils::GetLeagueType(std::string_view leagueName) {
    // Only a league's name counts: the enum reader would also take a number ("3"), which is the name text of a step
    // beyond the ladder and must give Steel like any other text.
    const std::optional<LeagueType> type = TryParseEnum<LeagueType>(leagueName);
    return type && IsDefined(*type) && EnumName(*type) == leagueName ? *type : LeagueType::Steel;
}

PlayerLeague LeagueUtils::GetPlayerLeague(PvpLeague league) {
    const int division = LeagueEnumToDivision(league);
    // The division number is used as the enum's value, so only 1 to 5 may reach the cast; the -1
    // of a league without divisions becomes NONE.
    return {GetLeagueType(LeagueNameFromEnum(league)),
            division >= 1 && division <= 5 ? static_cast<LeagueDivisionType>(division) : LeagueDivisionType::NONE};
}

PvpLeague LeagueUtils::GetNextLeague(PvpLeague league) {
    // Needs the steps to be numbered in ladder order without gaps. The top step is its own next,
    // so callers need no test for the end.
    return league == PvpLeague::GrandMaster ? league : static_cast<PvpLeague>(static_cast<int>(league) + 1);
}

std::string LeagueUtils::ConvertDivisionToRoman(int divNumber) {
    constexpr const char* Numerals[] = {"I", "II", "III", "IV", "V"};
    // The range test also covers the -1 from LeagueEnumToDivision, which gives empty text.
    return divNumber >= 1 && divNumber <= 5 ? Numerals[divNumber - 1] : "";
}

std::string LeagueUtils::GetLocalizedBestOf(PvpLeague league) {
    // The top step leads nowhere. As its own next it would otherwise compare equal below and be
    // shown as a best of 3.
    if (league == PvpLeague::GrandMaster) return {};
    // Comparing base names finds the last step of a league: from Steel into another league the
    // series is a best of 5, between two Steel steps a best of 3.
    const bool intoAnotherLeague = LeagueNameFromEnum(league) != LeagueNameFromEnum(GetNextLeague(league));
    return Localization::Format("LeaguesBestOfColumn", intoAnotherLeague ? 5 : 3);
}

const LeagueBundleConfigData& LeagueInteractor::BundleConfig() const {
    // The member is mutable so that this const getter, and the badge lookups built on it, can fill
    // it on first use.
    if (!_bundleConfig)
        _bundleConfig = Resources::Load<LeagueBundleConfigData>(LeagueBundleConfigData::BUNDLE_CONFIG_PATH);
    return *_bundleConfig;
}

Ref<SceneObject> LeagueInteractor::GetLeagueAnimationObject(const LeagueData& data) const {
    const std::string name = BundleConfig().GetAnimationName(data.tier);
    // A tier without a badge names nothing to load; without the game around the screen there is no bundle manager,
    // and the caller shows the static emblem either way.
    if (name.empty() || !App::IsValid()) return {};
    bundles::Bundles& bundles = App::Bundles();
    const Ref<SceneObject> animation =
        bundles.LoadAsset<SceneObject>(name, bundles.GetBundle(LeagueBundleConfigData::LEAGUE_BADGES_BUNDLE_NAME));
    // The caller gets an instance of his own rather than the loaded asset, and a failed load
    // returns an empty Ref without reaching Instantiate.
    return animation ? Instantiate(animation) : Ref<SceneObject>();
}

Ref<AudioClip> LeagueInteractor::GetLeagueSoundObject(const LeagueData& data) const {
    const std::string name = BundleConfig().GetAnimationSound(data.tier);
    // As for the animation.
    if (name.empty() || !App::IsValid()) return {};
    bundles::Bundles& bundles = App::Bundles();
    // Unlike the animation, the clip is handed out as loaded, without a new instance.
    return bundles.LoadAsset<AudioClip>(name, bundles.GetBundle(LeagueBundleConfigData::LEAGUE_BADGES_BUNDLE_NAME));
}

std::string LeagueUtils::GetLocalizedLeagueName(const std::string& baseName) {
    // The base name is itself the localization key, so it must be the enum's spelling and not a
    // translated name.
    return Localization::Get(baseName);
}

std::string LeagueUtils::GetLocalizedLeagueNameShort(const std::string& baseName) {
    return Localization::Get(baseName + "ShortFormat");
}

std::string LeagueUtils::GetLocalizationDivisionNumberShort(PvpLeague league) {
    const int division = LeagueEnumToDivision(league);
    // Stops the -1 of a league without divisions from being built into a key; division 5 asks for
    // "DivisionAbbr5".
    if (division < 1) return {};
    return Localization::Format("DivisionAbbr" + std::to_string(division));
}

std::string LeagueUtils::GetLocalizedDivisionNumber(PvpLeague league) {
    const std::string division = LeagueUtils::GetLocalizedDivision(league);
    const std::vector<std::string> words = Split(division, ' ');
    // Takes the second word of the localized text, so "Division V" would give "V". A translation
    // must keep the number in second place after a blank; text of a single word gives empty.
    return words.size() >= 2 ? words[1] : std::string();
}

std::string LeagueUtils::GetLocalizedLeagueNameWithDivision(const std::string& baseName, PvpLeague league) {
    // Without a division the name stands alone: the format's blank would trail the top leagues' names, putting a blank
    // before the full stop of the moved-to line ("You have moved to Master .") and pushing the titles that centre them
    // off their middle.
    std::string text = Format("{0} {1}", GetLocalizedLeagueName(baseName), GetLocalizedDivisionNumber(league));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string LeagueUtils::GetShortLocalizedLeagueNameWithDivision(const std::string& baseName, PvpLeague league) {
    // The numeral fills the league's own short format: Steel_V passes "V" to "SteelShortFormat",
    // and a league without divisions passes empty text.
    return Localization::Format(baseName + "ShortFormat", ConvertDivisionToRoman(LeagueEnumToDivision(league)));
}

}  // namespace karvex::pvp
