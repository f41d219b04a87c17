/*
 * Checks the squad records and the code around them: reading them from server messages, loose
 * key-value JSON and ranking rows, keeping members, scores and owner in step, the client's
 * refusals, analytics figures, the name edit price and the country flags. Records are built from
 * inline text or fields and compared with values worked out by hand. Tests on the Countries
 * fixture call CreateApp before they touch a flag, since flags come from a manager that the
 * application holds. The client tests catch each answer in an optional, which shows that the
 * callback ran before the call returned.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/log.h"
#include "engine/content/asset.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/widgets/sprite.h"
#include "framework/analytics/catalog/clan/clan_info.pb.h"
#include "framework/net/socket/json_adapter.h"
#include "game/clans/game_countries.h"
#include "game/clans/model/clan_records.h"
#include "game/clans/service/clan_analytics.h"
#include "game/clans/service/clans_client.h"
#include "game/clans/store/clan_store_items_data.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/leaderboards/rankings/ranked_records.h"
#include "support/engine/engine_test.h"
#include "support/game/game_test.h"

namespace karvex::clans {
namespace {

/// The flags are the PvP manager's, which only the application holds.
class Countries : public GameTest {};

// Goes through the JSON adapter instead of filling the fields by hand, so the tests also cover the
// message's key names and its role, emblem and colour texts.
ClanInfoForMessage Message(const std::string& json) {
    return net::JsonObjectInterfaceAdapter::ToClass<ClanInfoForMessage>(JsonValue::Parse(json));
}

/// A ranking handler that answers the squads' pages with fixed lists and records the kind it was asked.
class FixedSquadRankings : public leaderboards::IPlayerRankingHandler {
public:
    // One object serves both page types: TopSquads and RankedSquads return the same list, so a
    // test fills it once for either call.
    struct Answer : leaderboards::IGetSquadsTopResponse, leaderboards::IGetSquadsAroundResponse {
        bool success = true;
        std::vector<leaderboards::RankedSquad> squads;
        bool Success() const override { return success; }
        const std::vector<leaderboards::RankedSquad>& TopSquads() const override { return squads; }
        const std::vector<leaderboards::RankedSquad>& RankedSquads() const override { return squads; }
        // With no current squad offered, the client can take the own rank only from the rows.
        const leaderboards::RankedSquad* CurrentSquad() const override { return nullptr; }
    };
    Answer answer;
    // Empty until a squad page is requested, so comparing it with a kind also shows that a request
    // reached the handler.
    std::optional<leaderboards::RankingKind> asked;

    // The player, member and sync calls drop their callback, so a caller waiting on one of them
    // would get no answer. Only the two squad pages reply.
    void GetGlobalTop(leaderboards::RankingKind, Callback<leaderboards::IGetPlayersResponse>) override {}
    void GetGlobalAround(leaderboards::RankingKind, Callback<leaderboards::IGetPlayersResponse>) override {}
    void GetGlobalMember(leaderboards::RankingKind, Callback<leaderboards::IGetPlayerMemberResponse>) override {}
    void GetLocalTop(leaderboards::RankingKind, Callback<leaderboards::IGetPlayersResponse>) override {}
    void GetLocalAround(leaderboards::RankingKind, Callback<leaderboards::IGetPlayersResponse>) override {}
    void GetLocalMember(leaderboards::RankingKind, Callback<leaderboards::IGetPlayerMemberResponse>) override {}
    // The callback runs before this returns, which lets a test read the result straight after the
    // client's call.
    void GetSquadsTop(leaderboards::RankingKind kind, Callback<leaderboards::IGetSquadsTopResponse> callback) override {
        asked = kind;
        callback(answer);
    }
    void GetSquadsAround(leaderboards::RankingKind kind,
                         Callback<leaderboards::IGetSquadsAroundResponse> callback) override {
        asked = kind;
        callback(answer);
    }
    void GetSquadMember(leaderboards::RankingKind, Callback<leaderboards::IGetSquadMemberResponse>) override {}
    void SyncPlayer(leaderboards::RankingKind, Callback<leaderboards::ISyncPlayerResponse>) override {}
};

/// The squad's own rank on a page is that of its last row there, -1 when it has none; a refused page is empty.
TEST(ClanRecords, TheClansRankOnARankingPageIsItsLastRowsRank) {
    const auto squad = [](const std::string& clanId, int rank, int tier) {
        leaderboards::RankedSquad row;
        row.clanId = clanId;
        row.rank = rank;
        row.rankingTier = tier;
        return row;
    };
    struct Case {
        const char* name;
        bool success;
        std::vector<leaderboards::RankedSquad> squads;
        std::string rankingType;
        int ownRank;
    };
    // In the first case "own" has rows at ranks 2 and 7, and the later row wins, so the answer is
    // 7 and not the better place 2.
    for (const Case& c : std::vector<Case>{
             {"listed twice", true, {squad("a", 1, 3), squad("own", 2, 2), squad("own", 7, 1)}, "clan-arena", 7},
             {"not listed", true, {squad("a", 1, 3), squad("b", 2, 2)}, "clan-tournament", -1},
             {"refused", false, {}, "clan-arena", -1}}) {
        SCOPED_TRACE(c.name);
        FixedSquadRankings rankings;
        rankings.answer.success = c.success;
        rankings.answer.squads = c.squads;
        ClansClient client;
        // The client is handed the address of the handler. Since rankings is declared before
        // client, it is destroyed after it.
        client.SetRankingHandler(&rankings);
        for (const bool top : {true, false}) {
            std::optional<std::tuple<bool, std::vector<ClanRankInfo>, int>> got;
            const auto callback = [&](bool success, std::vector<ClanRankInfo> rows, int ownRank) {
                got.emplace(success, std::move(rows), ownRank);
            };
            if (top)
                client.GetTop("own", c.rankingType, callback);
            else
                client.GetRank("own", c.rankingType, callback);
            ASSERT_TRUE(got.has_value());
            // The ranking type text selects the kind: "clan-tournament" asks for ZivazAru and
            // "clan-arena" for PvP.
            EXPECT_EQ(rankings.asked, c.rankingType == "clan-tournament" ? leaderboards::RankingKind::ZivazAru
                                                                         : leaderboards::RankingKind::PvP);
            EXPECT_EQ(std::get<0>(*got), c.success);
            EXPECT_EQ(std::get<2>(*got), c.ownRank);
            const auto& rows = std::get<1>(*got);
            // An ASSERT, because the loop below uses the same index for both lists and would run
            // past the shorter one.
            ASSERT_EQ(rows.size(), c.squads.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(rows[i].Rank, c.squads[i].rank);
                // The handler's tier arrives as the row's reward index: the "own" row at rank 7
                // has tier 1 and so RewardIndex 1.
                EXPECT_EQ(rows[i].RewardIndex, c.squads[i].rankingTier);
            }
        }
    }
}

/// The rank controller waits for both pages: without a ranking handler each answers at once, refused, with no rows.
TEST(ClanRecords, WithoutARankingHandlerBothLeaderboardPagesAnswerARefusal) {
    const ClansClient client;
    for (const bool top : {true, false}) {
        std::optional<std::tuple<bool, std::size_t, int>> got;
        const auto callback = [&](bool success, std::vector<ClanRankInfo> rows, int ownRank) {
            got.emplace(success, rows.size(), ownRank);
        };
        if (top)
            client.GetTop("own", "clan-arena", callback);
        else
            client.GetRank("own", "clan-arena", callback);
        // An empty optional differs from any tuple, so this fails as well when the callback was
        // not called at all.
        EXPECT_EQ(got, std::tuple(false, std::size_t{0}, -1)) << (top ? "top" : "around");
    }
}

/// The membership and role calls refuse an action outside their two at once, with or without a clan handler, and an
/// invitation's answer is always refused.
TEST(ClanRecords, TheClansClientRefusesActionsOutsideTheirPairWithoutAsking) {
    const ClansClient client;
    using Action = ClanMemberShipActions;
    // Approve and Deny are the pair this call accepts, so the other three actions are tried.
    // Delete belongs to neither pair and turns up in both loops.
    for (const Action action : {Action::Delete, Action::Promote, Action::Demote}) {
        std::optional<std::pair<bool, std::string>> resolved;
        client.ResolveMembershipApplication("clan", "user", "applicant", action,
                                            [&](bool success, std::string text) { resolved.emplace(success, text); });
        // A refusal carries an empty text along with false, so callers have no message of the
        // server to show.
        EXPECT_EQ(resolved, std::pair(false, std::string())) << static_cast<int>(action);
    }
    // Here the accepted pair is Promote and Demote, the reverse of the call above.
    for (const Action action : {Action::Approve, Action::Deny, Action::Delete}) {
        std::optional<bool> changed;
        client.ChangeUserRole("clan", "user", "member", action, [&](bool success) { changed = success; });
        EXPECT_EQ(changed, false) << static_cast<int>(action);
    }
    std::optional<bool> answered;
    client.ResolveInvitation("clan", "user", Action::Approve, [&](bool success) { answered = success; });
    EXPECT_EQ(answered, false);
    std::optional<bool> created;
    // With no handler set, creating a clan also answers before the call returns, with Success
    // false.
    client.CreateClan("", ClanInfo{}, [&](CreateClanResult result) { created = result.Success; });
    EXPECT_EQ(created, false);
}

// The whole text must be an enumerator's name: "7" is not read as the number of Emblem7, and
// "Emblem45" is no longer in the list. The fallback is a real colour for ClanColor, so the unknown
// "green" becomes Red, while emblems and roles fall back to None.
TEST(ClanRecords, EnumTextsIgnoreCaseAndUnknownOrEmptyTextsGiveTheFirstValue) {
    struct Case {
        std::string text;
        ClanEmblem emblem;
    };
    for (const Case& c : std::vector<Case>{{"emblem7", ClanEmblem::Emblem7},
                                           {"EMBLEM44", ClanEmblem::Emblem44},
                                           {"Emblem45", ClanEmblem::None},
                                           {"", ClanEmblem::None},
                                           {"7", ClanEmblem::None}})
        EXPECT_EQ(EnumFromText<ClanEmblem>(c.text), c.emblem) << c.text;
    EXPECT_EQ(EnumFromText<ClanColor>("blue"), ClanColor::Blue);
    EXPECT_EQ(EnumFromText<ClanColor>("green"), ClanColor::Red);
    EXPECT_EQ(EnumFromText<ClanRoles>("Officer"), ClanRoles::None);
    EXPECT_EQ(LowerName(ClanMemberShipActions::Demote), "demote");
}

// The first entry for an id wins and the owner comes before the players, so "Owner again" and "Ann
// twice" are dropped. Members then holds a, b and me, which is 3, while MembersNum counts the
// owner too and gives 4.
TEST(ClanRecords, AClanOfTheServerKeepsEachPlayerOnceAndOrdersTheList) {
    const ClanInfoFull clan(Message(R"({
        "name": "Owls", "clan_id": "0123456789abcdef", "emblem": "emblem4", "color": "Blue",
        "pvp_score": 10, "activeMembersNumber": 3,
        "owner": {"publicId": "o", "name": "Owner", "role": "owner", "pvpScore": 5, "currentPatent": 3},
        "players": [
            {"publicId": "a", "name": "Ann", "role": "official", "pvpScore": 9},
            {"publicId": "o", "name": "Owner again", "role": "member"},
            {"publicId": "b", "name": "Ben", "role": "member", "pvpScore": 5, "currentPatent": 7},
            {"publicId": "a", "name": "Ann twice", "role": "member"},
            {"publicId": "me", "name": "Me", "role": "MEMBER", "pvpScore": 5, "zivazAruScore": -4}
        ]})"));
    EXPECT_EQ(clan.Members.size(), 3U);
    EXPECT_EQ(clan.MembersNum, 4);
    // The short id is the first eight characters. A shorter id, such as "abc" further down, is
    // kept whole.
    EXPECT_EQ(clan.ClanIdShort(), "01234567");
    EXPECT_EQ(clan.Emblem, ClanEmblem::Emblem4);
    EXPECT_EQ(clan.GetMember("o")->name, "Owner");
    // Ann's second entry says "member", so Official shows that a repeat does not overwrite the
    // first.
    EXPECT_EQ(clan.GetMember("a")->role, ClanRoles::Official);
    // By score, then the owner, then the local player, then the patent; the local player is the PvP player.
    const auto order = [&] {
        std::vector<std::string> ids;
        for (const auto& member : clan.GetOrderedMembers()) ids.push_back(member.publicId);
        return ids;
    };
    // Without a PvP player (no game here) nobody is lifted as the local player; the squad screens' tests have one.
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "o", "b", "me"}));
    EXPECT_EQ(ClanInfo(ClanSummary{.id = "abc"}).ClanIdShort(), "abc");
    // What the squad says of itself, by name.
    const JsonValue metadata = clan.GetJsonMetadata();
    // The emblem came in as "emblem4" and goes out under the enumerator's own spelling.
    EXPECT_EQ(metadata["emblem"].AsString(), "Emblem4");
    EXPECT_EQ(metadata["color"].AsString(), "Blue");
    EXPECT_EQ(metadata["pvp_score"].AsInt(), 10);
}

// The squad's score moves only by a member's positive score. Starting from 4, a member with -5
// leaves it at 4 and one with 10 raises it to 14.
TEST(ClanRecords, MembersBringAndTakeTheirPositiveScoresAndTheOwnerCanBeHandedOn) {
    ClanInfoFull clan(Message(R"({"clan_id": "c", "pvp_score": 4, "owner": {"publicId": "o"}, "players": []})"));
    ClanPlayerData low;
    low.publicId = "low";
    low.pvpScore = -5;
    clan.AddMember(low);
    EXPECT_EQ(clan.PvpScore, 4);
    EXPECT_TRUE(clan.IsMember("low"));
    ClanPlayerData high;
    high.publicId = "high";
    high.pvpScore = 10;
    clan.AddMember(high);
    // Adding the same id again must change neither the score nor the count: 14 stays, and the
    // three members are the owner, low and high.
    clan.AddMember(high);
    EXPECT_EQ(clan.PvpScore, 14);
    EXPECT_EQ(clan.MembersNum, 3);
    // Set below the leaving member's 10 so that a plain subtraction would give -7. The total stops
    // at 0 instead.
    clan.PvpScore = 3;
    clan.RemoveMember("high");
    EXPECT_EQ(clan.PvpScore, 0);
    EXPECT_FALSE(clan.IsMember("high"));

    // An id that is not in the squad leaves the owner as it was.
    clan.SetOwner("nobody");
    EXPECT_EQ(clan.Owner.publicId, "o");
    clan.SetOwner("low");
    EXPECT_EQ(clan.Owner.publicId, "low");
    EXPECT_EQ(clan.Owner.role, ClanRoles::Owner);
    // The former owner is not lost: he moves to the members with the role Official.
    EXPECT_EQ(clan.GetMember("o")->role, ClanRoles::Official);
}

TEST(ClanRecords, AFullClansCountFollowsItsMembersAndTheCountOnlyStepsWarnAndChangeNothing) {
    std::vector<std::string> warnings;
    // The listener writes into warnings, so it is declared after the vector and is destroyed
    // before it.
    const LogListener listener([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    ClanInfoFull full(Message(R"({"clan_id": "c", "owner": {"publicId": "o"}, "players": [{"publicId": "m"}]})"));
    // Through the base reference the calls without an argument are reached. A full clan's count
    // comes from its owner and member list, so these calls only log a warning, and the count stays
    // at 2.
    ClanInfo& asSummary = full;
    asSummary.AddMember();
    asSummary.RemoveMember();
    asSummary.RemoveMember();
    EXPECT_EQ(full.MembersNum, 2);
    // The texts are compared whole and in order, so a change to the logged wording has to be made
    // here as well.
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"Empty funciton, please call AddMember(ClanPlayerData) on ClanInfoFull classes",
                                        "Empty funciton, please call Remove(ClanPlayerData) on ClanInfoFull classes",
                                        "Empty funciton, please call Remove(ClanPlayerData) on ClanInfoFull classes"}));

    // A plain summary has no member list, so here the steps do move the count: 0, 1, 2, then back
    // to 1.
    ClanInfo summary("c", "Wolves");
    summary.AddMember();
    summary.AddMember();
    summary.RemoveMember();
    EXPECT_EQ(summary.MembersNum, 1);
}

// The role follows the clan that is chosen. With only x approved, the membership text "official"
// decides. Once y is owned, y is the clan and the role is Owner, though the membership still
// speaks of x.
TEST(ClanRecords, APlayersRecordTakesTheOwnedClanFirstAndAnEmptyIdIsNoClan) {
    ClanPlayerDataForMessage message;
    message.publicId = "p";
    message.membership = ClanPlayerMembershipForMessage{"x", "official"};
    message.clans = ClansRelationshipsForMessage{};
    message.clans->approved.push_back({"x", "X"});
    EXPECT_EQ(ClanPlayerDataFull(message).role, ClanRoles::Official);
    message.clans->owned.push_back({"y", "Y"});
    const ClanPlayerDataFull owner(message);
    EXPECT_EQ(owner.Clan().id, "y");
    EXPECT_EQ(owner.role, ClanRoles::Owner);
    // A missing message gives a record without a clan, so callers need no check of their own
    // before asking.
    EXPECT_FALSE(ClanPlayerDataFull(std::nullopt).HasMembershipInClan());

    // Changes go to a copy, as owner is const.
    ClanPlayerDataFull player = owner;
    // A brief takes the name first and the id second. With no id the membership is gone, even
    // though a name is given, and the role falls back to None with it.
    player.SetClan({"Gone", ""});
    EXPECT_EQ(player.role, ClanRoles::None);
    EXPECT_FALSE(player.HasMembershipInClan());

    // A brief is its own save object, written as it is built; the saved lists follow every change of their lists.
    const ClanInfoBrief brief("Owls", "clan-1");
    EXPECT_EQ(brief[ClanInfoBrief::SaveTags::Name].AsString(), "Owls");
    EXPECT_EQ(brief[ClanInfoBrief::SaveTags::Id].AsString(), "clan-1");
    player.AddPendingApplication(brief);
    player.AddPendingApplication({"Hawks", "clan-2"});
    // Removal goes by id and not by name, so only "clan-2" is left for the save written next.
    player.RemovePendingApplication("clan-1");
    const core::SaveValue saved = player.Save();
    const core::SaveValue& pending = saved.AsObject()[ClanPlayerDataFull::SaveTag::PendingApplications];
    ASSERT_EQ(pending.AsArray().Count(), 1);
    EXPECT_EQ(pending.AsArray()[0].AsObject()[ClanInfoBrief::SaveTags::Id].AsString(), "clan-2");
}

TEST_F(Countries, AClansFlagFollowsItsCountryCode) {
    CreateApp();
    // A flag kept from an earlier code would show the old country once the owner picks a new one: each read looks the
    // code up again, a "WM" one too.
    ClanInfo clan("c", "Owls");
    clan.CountryCode = "WM";
    ASSERT_TRUE(clan.CountryFlag());
    EXPECT_EQ(clan.CountryFlag()->Code(), "WM");
    // The flag was already read once under "WM", so this shows that the earlier result does not
    // stick.
    clan.Update("Owls", "FR", ClanEmblem::Emblem1, ClanColor::Red, "", false);
    EXPECT_EQ(clan.CountryFlag()->Code(), "FR");
}

/// The loose key-value form of a squad, its members and their squad lists: what is there is read, numbers truncated,
/// and what is missing takes its default.
TEST_F(Countries, TheKeyValueFormsOfSquadsAndMembersReadWhatTheyHoldAndDefaultTheRest) {
    CreateApp();
    const ClanInfo clan(JsonValue::Parse(R"({"name": "Owls", "clan_id": "c1", "auto_join": true,
        "allow_application": true, "country": "FR", "membership_count": 7, "description": "Night", "emblem": "emblem7",
        "color": "BLUE", "pvp_score": 120.9, "zivazaru_score": -3.7, "war_score": 40})"));
    EXPECT_EQ(clan.name, "Owls");
    EXPECT_EQ(clan.ClanId, "c1");
    EXPECT_TRUE(clan.AutoJoin);
    EXPECT_TRUE(clan.AllowApplication);
    EXPECT_EQ(clan.CountryCode, "FR");
    EXPECT_EQ(clan.MembersNum, 7);
    EXPECT_EQ(clan.Description, "Night");
    EXPECT_EQ(clan.Emblem, ClanEmblem::Emblem7);
    EXPECT_EQ(clan.Color, ClanColor::Blue);
    EXPECT_EQ(clan.PvpScore, 120);
    // Truncation goes toward zero, so -3.7 becomes -3 and not -4, just as 120.9 becomes 120.
    EXPECT_EQ(clan.ZivazAruScore, -3);
    EXPECT_EQ(clan.WarScore, 40);
    const ClanInfo bare(JsonValue::Object());
    // A missing country becomes the code "WM" and not an empty text, so even a bare clan has a
    // code to look its flag up by.
    EXPECT_EQ(bare.CountryCode, "WM");
    EXPECT_FALSE(bare.AutoJoin);
    EXPECT_FALSE(bare.AllowApplication);
    EXPECT_EQ(bare.Description, "");
    EXPECT_EQ(bare.Emblem, ClanEmblem::None);
    EXPECT_EQ(bare.Color, ClanColor::Red);
    EXPECT_EQ(bare.WarScore, 0);

    // The keys mix two spellings, such as "public_id" beside "currentWeaponDamage". They have to
    // be matched exactly as written, since a missed key silently takes its default.
    const ClanPlayerData member(JsonValue::Parse(R"({"public_id": "p1", "name": "Rex", "role": "official",
        "pvp_score": 50, "zivazaru_score": 8, "war_score": 3, "current_patent": 4, "currentWeaponDamage": 71.5,
        "level": 12, "current_weapon": "w-kestrel", "currentGearRating": 5000000000, "mu": 21.25,
        "country_code": "DE"})"));
    EXPECT_EQ(member.publicId, "p1");
    EXPECT_EQ(member.name, "Rex");
    EXPECT_EQ(member.role, ClanRoles::Official);
    // The total is 50 + 8. The war score of 3 is kept apart and not added.
    EXPECT_EQ(member.TotalScore(), 58);
    EXPECT_EQ(member.clanWarScore, 3);
    EXPECT_EQ(member.patent, 4);
    EXPECT_EQ(member.WeaponDamage, 71);
    EXPECT_EQ(member.Level, 12);
    EXPECT_EQ(member.currentWeapon, "w-kestrel");
    // Five billion does not fit in 32 bits, so this fails if the rating passes through a plain int
    // on the way.
    EXPECT_EQ(member.GearRating, 5000000000);
    EXPECT_EQ(member.Mu, 21.25);
    ASSERT_TRUE(member.countryFlag);
    EXPECT_EQ(member.countryFlag->Code(), "DE");

    // In these lists the id is stored under "publicID", unlike the "public_id" of a member. The
    // second argument names the list to read, and a missing list gives an empty array.
    const core::SaveArray pending = ClanPlayerDataFull::ExtractClanInfoArray(
        JsonValue::Parse(R"({"pending": [{"name": "Owls", "publicID": "c1"}, {"name": "Foxes", "publicID": "c2"}]})"),
        "pending");
    ASSERT_EQ(pending.Count(), 2);
    EXPECT_EQ(ClanInfoBrief::FromSaveObj(pending[1]).Id(), "c2");
    EXPECT_EQ(ClanInfoBrief::FromSaveObj(pending[1]).RawName(), "Foxes");
    EXPECT_EQ(ClanPlayerDataFull::ExtractClanInfoArray(JsonValue::Object(), "pending").Count(), 0);
}

/// The canvas's texts get a squad's name with the widgets' colour tags as their own rich text, and the rest as written.
TEST(ClanRecords, TheCanvasNameTurnsTheWidgetsColourTagsIntoRichText) {
    struct Case {
        const char* name;
        const char* canvas;
    };
    // A tag is six hex digits in brackets, closed by "[-]". "[Owls]" and "[12]" do not have that
    // form, so a squad may keep such brackets in its name.
    for (const Case& c : std::vector<Case>{{"Night Owls", "Night Owls"},
                                           {"[ff7a00]Night[-] Owls", "<color=#ff7a00>Night</color> Owls"},
                                           {"[Owls] [12]", "[Owls] [12]"},
                                           {"", ""}}) {
        EXPECT_EQ(ClanInfo("c1", c.name).NameForCanvas(), c.canvas) << c.name;
    }
}

TEST(ClanRecords, TheNameEditsPriceIsTheDiamondPriceRaisedByItsFactorAndNeverLowered) {
    TestEngine engine;
    struct Case {
        const char* pack;
        float multiplier;
        std::optional<int> cost;
    };
    // The raised price drops its fraction: 25 * 1.5 is 37.5, which gives 37. A factor of 0.5
    // counts as 1, so the price stays 25. Without store information there is no price at all,
    // whatever the factor.
    for (const Case& c :
         std::vector<Case>{{R"({"_multiplier": 1.5, "_storeInfo": {"_hardCurrencyCost": 25}})", 1.5F, 37},
                           {R"({"_multiplier": 0.5, "_storeInfo": {"_hardCurrencyCost": 25}})", 1, 25},
                           {R"({"_multiplier": 3})", 3, std::nullopt}}) {
        const Ref<ClanEditNamePackData> names = CreateAsset<ClanEditNamePackData>();
        // The fields are filled from JSON without going through SetMultiplier, so the lower limit
        // of 1 has to hold for a value that was read as well as for one that was set.
        ASSERT_TRUE(ReadJsonText(c.pack, *names)) << c.pack;
        EXPECT_EQ(names->Multiplier(), c.multiplier) << c.pack;
        EXPECT_EQ(names->HardCurrencyCost(), c.cost) << c.pack;
        EXPECT_FALSE(names->EditNameItem()) << "a pack without entries counts no edits";
        // A factor written below 1 is stored as 1; one above it raises the price.
        names->SetMultiplier(0.25F);
        EXPECT_EQ(names->Multiplier(), 1) << c.pack;
        names->SetMultiplier(2);
        // Doubling gives 50 where a base price exists. Where none does, the result stays empty and
        // does not become 0.
        EXPECT_EQ(names->HardCurrencyCost(), c.cost ? std::optional(2 * 25) : std::nullopt) << c.pack;
        DestroyImmediate(names);
    }
}

/// A ranking row is a squad of the ranking: its one score stands for both of the clan's.
TEST(ClanRecords, ARankedSquadGivesItsScoreAsBothOfTheClansScores) {
    leaderboards::RankedSquad squad;
    squad.clanId = "c1";
    squad.name = "Owls";
    squad.emblem = "emblem9";
    squad.color = "blue";
    squad.country = "FR";
    squad.autoJoin = true;
    squad.membershipCount = 12;
    squad.score = 340;
    const ClanInfo clan(squad);
    EXPECT_EQ(clan.ClanId, "c1");
    EXPECT_EQ(clan.name, "Owls");
    EXPECT_EQ(clan.Emblem, ClanEmblem::Emblem9);
    EXPECT_EQ(clan.Color, ClanColor::Blue);
    EXPECT_EQ(clan.CountryCode, "FR");
    EXPECT_TRUE(clan.AutoJoin);
    // The row sets autoJoin but nothing for applications, so this stays at false.
    EXPECT_FALSE(clan.AllowApplication);
    EXPECT_EQ(clan.MembersNum, 12);
    // The score is copied into both fields and not split, so adding the two for such a clan gives
    // 680.
    EXPECT_EQ(clan.PvpScore, 340);
    EXPECT_EQ(clan.ZivazAruScore, 340);
}

/// A ranked clan of the server's answer is a row with the clan's own fields, its place and its prize band.
TEST(ClanRecords, ARankedClanGivesItsRowTheClanItsRankAndItsPrizeBand) {
    const auto ranked = net::JsonObjectInterfaceAdapter::ToClass<ClanInfoForMessageWithPrizeInfo>(JsonValue::Parse(
        R"({"clanInfo": {"name": "Owls", "clan_id": "c7", "auto_join": true, "pvp_score": 120, "zivazaru_score": 30,
            "country": "FR", "emblem": "Emblem4"}, "rank": 3, "rewardIndex": 2})"));
    const ClanRankInfo row(ranked);
    EXPECT_EQ(row.ClanId, "c7");
    EXPECT_EQ(row.name, "Owls");
    EXPECT_TRUE(row.AutoJoin);
    // Unlike a ranking row, this answer has both scores, so 120 and 30 must each reach their own
    // field.
    EXPECT_EQ(row.PvpScore, 120);
    EXPECT_EQ(row.ZivazAruScore, 30);
    EXPECT_EQ(row.CountryCode, "FR");
    EXPECT_EQ(row.Emblem, ClanEmblem::Emblem4);
    EXPECT_EQ(row.Rank, 3);
    EXPECT_EQ(row.RewardIndex, 2);
}

TEST(ClanRecords, RefusalsFollowTheServersFlags) {
    // When neither text was the reason, the refusal gets the general message.
    EXPECT_EQ(RefusalMessage({.NameAllowed = true, .DescriptionAllowed = true}), ClanActionMessages::Failed);
    EXPECT_EQ(RefusalMessage({.NameAllowed = false, .DescriptionAllowed = true}), ClanActionMessages::NameNotAllowed);
    EXPECT_EQ(RefusalMessage({.NameAllowed = true, .DescriptionAllowed = false}),
              ClanActionMessages::DescriptionNotAllowed);
    // Both flags down has a message of its own, so neither the name nor the description hides the
    // other.
    EXPECT_EQ(RefusalMessage({.NameAllowed = false, .DescriptionAllowed = false}),
              ClanActionMessages::NameAndDescriptionNotAllowed);
    EXPECT_TRUE(ClanActionMessagesExtensions::IsCreationFailure(ClanActionMessages::NameNotAllowed));
    EXPECT_FALSE(ClanActionMessagesExtensions::IsCreationFailure(ClanActionMessages::Success));
}

// An empty list gives 0. The input need not be sorted: {1, 9, 3} has 9 in the middle as written,
// yet the answer is 3. {4, 1, 3, 2} sorts to 1, 2, 3, 4, and (2 + 3) / 2 is 2.5.
TEST(ClanRecords, TheMedianOfAnEvenCountIsTheMeanOfTheMiddleTwo) {
    EXPECT_EQ(ClanAnalytics::Median({}), 0);
    EXPECT_EQ(ClanAnalytics::Median({7}), 7);
    EXPECT_EQ(ClanAnalytics::Median({1, 9, 3}), 3);
    EXPECT_EQ(ClanAnalytics::Median({4, 1, 3, 2}), 2.5);
}

// The analytics snapshot of a clan: the owner first, then the members; means and medians over all of them, a
// negative zivaz-aru score counting as none.
TEST(ClanRecords, TheAnalyticsSnapshotCountsTheOwnerWithTheMembersAndNoScoreBelowZero) {
    const auto member = [](std::string publicId, int level, int zivazAru) {
        ClanPlayerData data;
        data.publicId = std::move(publicId);
        data.Level = level;
        data.zivazAruScore = zivazAru;
        return data;
    };
    ClanInfoFull clan;
    clan.ClanId = "c1";
    clan.name = "Night Owls";
    clan.CountryCode = "FR";
    clan.ActiveMembersNum = 3;
    // The owner is held outside Members, so the snapshot has to add him itself. His score of -1
    // must enter the figures as 0.
    clan.Owner = member("owner", 10, -1);

    catalog::clan::ClanInfo alone;
    ClanAnalytics::GetAnalyticsData(clan, alone);
    // The metadata map holds texts, so counts are compared as strings, while the statistics are
    // numbers.
    EXPECT_EQ(alone.metadata().at("number_of_members"), "1");
    EXPECT_EQ(alone.metadata().at("members_public_ids"), "owner");
    EXPECT_EQ(alone.clan_statistics().at("mean.level"), 10);
    EXPECT_EQ(alone.clan_statistics().at("median.level"), 10);
    EXPECT_EQ(alone.clan_statistics().at("mean.red_skulls"), 0);

    // With the owner, the levels are 10, 40, 20 and 30: the mean is 100 / 4 = 25 and the median
    // (20 + 30) / 2 = 25. The scores count as 0, 6, 0 and 3: the mean is 9 / 4 = 2.25, where a raw
    // -1 would give 2, and the median is (0 + 3) / 2 = 1.5.
    clan.Members = {member("b", 40, 6), member("c", 20, 0), member("d", 30, 3)};
    catalog::clan::ClanInfo four;
    ClanAnalytics::GetAnalyticsData(clan, four);
    EXPECT_EQ(four.id(), "c1");
    EXPECT_EQ(four.name(), "Night Owls");
    EXPECT_EQ(four.metadata().at("country"), "FR");
    EXPECT_EQ(four.metadata().at("number_of_members"), "4");
    EXPECT_EQ(four.metadata().at("members_public_ids"), "owner,b,c,d");
    // Taken from ActiveMembersNum as set above, not counted from the list.
    EXPECT_EQ(four.metadata().at("number_of_active_members"), "3");
    EXPECT_EQ(four.clan_statistics().at("mean.level"), 25);
    EXPECT_EQ(four.clan_statistics().at("median.level"), 25);
    EXPECT_EQ(four.clan_statistics().at("mean.red_skulls"), 2.25);
    EXPECT_EQ(four.clan_statistics().at("median.red_skulls"), 1.5);

    // Dropping d leaves the levels 10, 40 and 20, an odd count, so the median is the middle one,
    // 20.
    clan.Members.pop_back();
    catalog::clan::ClanInfo three;
    ClanAnalytics::GetAnalyticsData(clan, three);
    EXPECT_EQ(three.clan_statistics().at("median.level"), 20);
}

TEST_F(Countries, CodesAndLegacyNamesFindTheirCountriesAndAnythingElseTheDefaultFlag) {
    CreateApp();
    struct Case {
        std::string text, code, name;
    };
    // The order of the lookups matters: "UK" has two letters, yet it gives GB, so legacy names are
    // tried before an unknown code is allowed to name itself. Longer texts that are not found,
    // like "Atlantis", end at the default flag.
    for (const Case& c : std::vector<Case>{{"DE", "DE", "Germany"},
                                           {"de", "DE", "Germany"},
                                           {"Holland", "NL", "Netherlands"},
                                           {"UK", "GB", "United Kingdom"},
                                           {"USA", "US", "United States"},
                                           // A code of two letters that the list lacks still names itself.
                                           {"XQ", "XQ", "XQ"},
                                           {"xq", "XQ", "XQ"},
                                           {"Atlantis", "", ""},
                                           {"", "", ""}}) {
        const Ref<FlagData> flag = GameCountries::GetFlagByCountryCode(c.text);
        // The default is a flag with an empty code and name, not a null reference.
        ASSERT_TRUE(flag) << c.text;
        EXPECT_EQ(flag->Code(), c.code) << c.text;
        EXPECT_EQ(flag->CountryName(), c.name) << c.text;
    }
    // Both spellings must lead to the same flag, so an unknown code does not get a second one on
    // the next request.
    EXPECT_EQ(GameCountries::GetFlagByCountryCode("XQ"), GameCountries::GetFlagByCountryCode("xq"))
        << "one flag for the code";
    EXPECT_EQ(GameCountries::GetFlagByCountryCode("Atlantis"), GameCountries::GetFlagByCountryCode(""))
        << "the default flag";
}

TEST_F(Countries, EveryCountryOfTheListHasItsFlagsPictureAndOthersNone) {
    CreateApp();
    const std::vector<FlagInfo> countries = GameCountries::GetCountries();
    ASSERT_GT(countries.size(), 50U);
    for (const FlagInfo& country : countries) {
        ASSERT_TRUE(country.CountryIcon) << country.CountryCode;
        const SpritePicture picture = country.CountryIcon.Resolve();
        ASSERT_TRUE(picture.texture) << country.CountryCode;
        // Cross-multiplied to test a width to height ratio of 3:2 in whole numbers: a 60 by 40
        // picture gives 120 on both sides.
        EXPECT_EQ(picture.texture->Width() * 2, picture.texture->Height() * 3) << country.CountryCode;
        // The picture named by the list's icon and the one on the flag found by code must be the
        // same texture.
        EXPECT_EQ(GameCountries::GetFlagByCountryCode(country.CountryCode)->Texture(), picture.texture)
            << country.CountryCode;
    }
    EXPECT_TRUE(GameCountries::GetFlagByCountryCode("USA")->Sprite()) << "a legacy name has its country's picture";
    // An unknown code still has a flag, but one without a picture, so the sprite has to be checked
    // apart from the flag.
    EXPECT_FALSE(GameCountries::GetFlagByCountryCode("XQ")->Sprite());
    EXPECT_FALSE(GameCountries::GetFlagByCountryCode("")->Sprite());
    EXPECT_FALSE(GameCountries::GetFlagByCountryCode("")->Texture());
}

/// Without the PvP manager, which holds them, there are no flags.
TEST(ClanRecords, WithoutThePvpManagerThereIsNoFlag) {
    TestEngine engine;
    // Here the reference itself is null, unlike an unknown text in a running game, which still
    // gets the default flag.
    EXPECT_FALSE(GameCountries::GetFlagByCountryCode("DE"));
    EXPECT_TRUE(GameCountries::GetCountries().empty());
    // The clan is built all the same. Only the flag lookup comes back empty.
    EXPECT_FALSE(ClanInfo("c", "Owls").CountryFlag());
}

TEST_F(Countries, ALegacyNameListedTwiceTakesItsLastFlagAndOneEqualToACodeReplacesIt) {
    CreateApp();
    const Ref<LegacyCountriesToFlag> table = CreateAsset<LegacyCountriesToFlag>();
    // The two lists are matched by position: Holland to NL, FR to DE, then Holland again to BE.
    // The entries are applied in that order, so a later one overwrites an earlier one.
    ASSERT_TRUE(ReadJsonText(R"({"_legacyCountryNames": ["Holland", "FR", "Holland"],
                                 "_matchingFlagDatas": ["clans/flags/NL", "clans/flags/DE", "clans/flags/BE"]})",
                             *table));
    // This counts the entries as listed, so the repeated "Holland" counts twice.
    EXPECT_EQ(table->LegacyCountryNamesCount(), 3);
    EXPECT_EQ(FlagData::ContinentName(FlagData::Continent::LatinAmericaAndTheCaribbean),
              "Latin America and the Caribbean");
    // A value outside the enum gives an empty text.
    EXPECT_EQ(FlagData::ContinentName(static_cast<FlagData::Continent>(9)), "");
    // Seeded with the real FR flag, to show that filling replaces a key that is already in the
    // map.
    std::map<std::string, Ref<FlagData>> flags{{"FR", GameCountries::GetFlagByCountryCode("FR")}};
    table->FillDictionary(flags);
    EXPECT_EQ(flags.at("Holland")->Code(), "BE");
    EXPECT_EQ(flags.at("FR")->Code(), "DE");
    DestroyImmediate(table);
}

}  // namespace
}  // namespace karvex::clans
