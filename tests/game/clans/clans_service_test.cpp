/*
 * Runs the clan code of a booted game against a test backend and compares two views of it: what
 * the client holds and what the server's world records. The fixture seeds the world with scripted
 * commands, reaches the app's interactor, and runs the game until a callback has filled a shared
 * optional. A typical test boots past the point where squads open, seeds players and squads, calls
 * an action, waits for its answer, then reads the client and the world. Some put a one-time
 * scripted reply on a route to play a refusal, and some relaunch the game to see what the save
 * kept. A few build their own client, interactor or data objects, to look at one part apart from
 * the app's.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <algorithm>
#include "backend/backend.h"

#include "base/format.h"
#include "base/log.h"
#include "base/strings.h"
#include "drive/script.h"
#include "engine/device/settings.h"
#include "framework/core/app/region.h"
#include "framework/core/save/save_document.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/clans/service/clan_handler.h"
#include "game/clans/service/clan_rank_controller.h"
#include "game/clans/service/clans_client.h"
#include "game/clans/service/clans_interactor.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/profile.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/arena/arena_matchmaking_handler.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "game/pvp/rewards/weekly_competition_prize.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::clans {
namespace {

/// Past the first city, where squads open.
constexpr Progress SquadsOpen{.region = 1, .primaryMissions = 5};

// The helpers that need only the app's accessors are static, so lambdas without captures can call
// them inside a wait. Those that need the running game or its server are members, or take the
// driver as an argument as ServerBalances does.
class ClansService : public GameTest {
protected:
    // Looked up on each call and not held, so a test that relaunches the game keeps no reference
    // from before the relaunch.
    static ClansInteractor& Clans() { return app::App::ClansInteractor(); }
    // The world's players and memberships are looked up by this id. The member actions of the
    // client take the public id below, so mixing the two finds nobody.
    static std::string UserId() { return app::App::MetagamePlayerHolder().Player().userId; }
    static std::string PublicId() { return app::App::MetagamePlayerHolder().Player().publicId; }

    /// Runs the world commands and answers what the first one made (a clan's id, a player's user id).
    std::string Run(const std::string& commands) {
        // Only the first command's result comes back. A test that needs two ids therefore calls
        // Run twice, and a script with several commands is used where the later results don't
        // matter.
        const JsonValue made = Game().Server().RunScript(JsonValue::Parse(commands));
        return made.At(0).ToText();
    }

    // Reads the server's own record and not the client's idea of it. The membership is copied out,
    // so it can be looked at after the visit to the world has ended, and it is empty when the
    // squad has no record of that user.
    std::optional<backend::Membership> StandingOf(const std::string& clanId, const std::string& userId) {
        std::optional<backend::Membership> standing;
        Game().Server().WithWorld([&](backend::World& world) { standing = world.clans.Find(clanId, userId); });
        return standing;
    }

    /// Waits for the callback of an action.
    template <class Value>
    Value Await(std::shared_ptr<std::optional<Value>> answer) {
        // The optional is shared with the callback, so an answer that comes after the wait has
        // ended still writes to living memory. On a timeout this check fails and the test goes on
        // with a default Value: false for a bool, null for a pointer. A false result alone thus
        // doesn't tell a refusal from silence; this check does.
        EXPECT_TRUE(Game().RunUntil([&] { return answer->has_value(); }, 10));
        return answer->value_or(Value{});
    }

    /// The gems and PvP coins that the stand-in holds for the player, and the device's.
    static std::pair<int, int> ServerBalances(drive::Driver& game) {
        std::pair<int, int> held;
        game.Server().WithWorld([&](backend::World& world) {
            const backend::Player& player = *world.FindPlayer(UserId());
            held = {player.info.gems, player.info.tokens};
        });
        return held;
    }
    // Hard currency comes first and PvP coins second, the same order as gems and tokens in
    // ServerBalances, so the two pairs can be compared directly.
    static std::pair<int, int> DeviceBalances() {
        return {app::App::User().HardCurrency(), app::App::User().PVPCurrency()};
    }

    // Returns only after the answer, so what a test reads next is the client's squad data as the
    // sync left it.
    void Sync() {
        auto synced = std::make_shared<std::optional<bool>>();
        Clans().Sync([synced](bool success) { *synced = success; });
        EXPECT_TRUE(Await(synced));
    }
};

// Takes one squad from its creation through two admissions, a promotion, a demotion, a kick and a
// transfer. The parts build on each other: the final refusal needs the player to have become an
// official, which the transfer does.
TEST_F(ClansService, ASquadIsCreatedOnTheServerAndItsOwnerManagesItsMembers) {
    Boot(SquadsOpen);
    ASSERT_TRUE(Clans().ClansEnabled());
    EXPECT_TRUE(Clans().ClansEnabledOnConfig());
    // These are user ids. The public ids that the owner's actions need are read from the world
    // later.
    const std::string aliceUser = Run(R"([{"addPlayer": {"name": "Alice", "countryCode": "DE"}}])");
    const std::string bobUser = Run(R"([{"addPlayer": {"name": "Bob"}}])");

    using Created = std::pair<ClanActionMessages, std::shared_ptr<ClanInfoFull>>;
    auto created = std::make_shared<std::optional<Created>>();
    Clans().CreateClan("Night Owls", "DE", ClanEmblem::Emblem7, ClanColor::Blue, "We hunt at night", false, true,
                       [created](ClanActionMessages message, std::shared_ptr<ClanInfoFull> clan) {
                           *created = Created{message, clan};
                       });
    const auto [message, clan] = Await(created);
    ASSERT_EQ(message, ClanActionMessages::Success);
    // A creation that went unanswered would give a default pair with a null squad, so the test
    // stops here before it uses the pointer.
    ASSERT_TRUE(clan);
    const std::string clanId = clan->ClanId;
    EXPECT_EQ(clan->Name(), "Night Owls");
    EXPECT_EQ(clan->Emblem, ClanEmblem::Emblem7);
    EXPECT_EQ(clan->MembersNum, 1);
    EXPECT_EQ(clan->Owner.publicId, PublicId());
    // One creation has to show in four places: the local role, the owned squad of the clan player,
    // the clan id in the PvP record, and the server's membership. The checks down to StandingOf
    // take them one by one.
    EXPECT_EQ(Clans().LocalPlayerRole(), ClanRoles::Owner);
    EXPECT_EQ(Clans().ClanPlayer().OwnedClan().id, clanId);
    EXPECT_EQ(app::App::PvpManager().Player().clanId, clanId);
    EXPECT_EQ(StandingOf(clanId, UserId())->role, backend::ClanRole::Owner);

    // Alice applies and the owner lets her in; Bob is let in too.
    std::string alice, bob;
    // A world player carries both kinds of id, so this turns the seeded user ids into the public
    // ids that the client's member actions take.
    Game().Server().WithWorld([&](backend::World& world) {
        alice = world.FindPlayer(aliceUser)->info.publicId;
        bob = world.FindPlayer(bobUser)->info.publicId;
    });
    // The client can act only as its own player, so the applications of the other two go straight
    // to the server under their user ids. The approvals after this go through the client, as the
    // owner, and name the applicants by public id.
    for (const std::string& user : {aliceUser, bobUser})
        Game().Server().ActAs(user, "metagame.clanHandler.applyForMembership", JsonValue::Object({{"clanId", clanId}}));
    for (const std::string& applicant : {alice, bob}) {
        auto resolved = std::make_shared<std::optional<bool>>();
        Clans().ResolveMembershipApplication(applicant, ClanMemberShipActions::Approve,
                                             [resolved](bool success, const std::string&) { *resolved = success; });
        EXPECT_TRUE(Await(resolved));
    }
    // The applications were made behind the client's back, so the count is read after a sync. The
    // owner, Alice and Bob make 3.
    Sync();
    ASSERT_TRUE(Clans().PlayerClanInfo());
    EXPECT_EQ(Clans().PlayerClanInfo()->MembersNum, 3);

    // Promote Alice, demote her again, kick Bob, hand the squad to Alice.
    struct Step {
        const char* what;
        std::function<void(std::function<void(bool)>)> act;
    };
    // The order counts. ChangeUserRole is given the role that Alice holds at that moment, Member
    // before the promotion and Official before the demotion, and the transfer comes last because
    // the steps before it need the player to be the owner.
    const std::vector<Step> steps = {
        {"promote",
         [&](auto done) { Clans().ChangeUserRole(alice, ClanRoles::Member, ClanMemberShipActions::Promote, done); }},
        {"demote",
         [&](auto done) { Clans().ChangeUserRole(alice, ClanRoles::Official, ClanMemberShipActions::Demote, done); }},
        {"kick", [&](auto done) { Clans().DeleteMembership(bob, done); }},
        {"transfer", [&](auto done) { Clans().TransferOwnership(alice, done); }},
    };
    // Each step is answered before the next one starts, since the next builds on its result. The
    // label names the step that failed.
    for (const Step& step : steps) {
        auto done = std::make_shared<std::optional<bool>>();
        step.act([done](bool success) { *done = success; });
        EXPECT_TRUE(Await(done)) << step.what;
    }
    Game().Server().WithWorld([&](backend::World& world) {
        EXPECT_EQ(world.clans.Find(clanId, world.players.FindByPublicId(alice)->info.userId)->role,
                  backend::ClanRole::Owner);
        // Bob's player still exists in the world; only his membership in this squad is gone, so
        // the lookup comes back empty.
        EXPECT_FALSE(world.clans.Find(clanId, world.players.FindByPublicId(bob)->info.userId));
        // Handing the squad over doesn't take the former owner out of it: he stays as an official.
        EXPECT_EQ(world.clans.Find(clanId, UserId())->role, backend::ClanRole::Official);
    });
    EXPECT_EQ(Clans().LocalPlayerRole(), ClanRoles::Official);
    // OwnedClan tells ownership and Clan tells membership. After the transfer the first is empty
    // while the second still names the squad.
    EXPECT_TRUE(Clans().ClanPlayer().OwnedClan().Empty());
    EXPECT_EQ(Clans().ClanPlayer().Clan().id, clanId);

    // An official may not kick the owner: the client refuses before asking.
    auto refused = std::make_shared<std::optional<bool>>();
    // Alice has been the owner since the transfer, so Owner is the role passed for her. The
    // callback must still be called with false, because Await fails on an answer that doesn't
    // come.
    Clans().ChangeUserRole(alice, ClanRoles::Owner, ClanMemberShipActions::Demote,
                           [refused](bool success) { *refused = success; });
    EXPECT_FALSE(Await(refused));
}

// Walks one player through both ways in: a request to a closed squad, then a direct join of an
// open one. After that he is turned away by the first, leaves, joins again and is removed by the
// owner. The closed squad comes first, so that its request is still pending when the open squad
// takes him.
TEST_F(ClansService, JoiningAnOpenSquadIsAtOnceAndAClosedOneWaitsForItsOfficers) {
    Boot(SquadsOpen);
    const std::string owner = Run(R"([{"addPlayer": {"name": "Carla"}}])");
    // A seeded squad names its owner by player name, so Carla is added before her squad, and Dario
    // before his. The second squad is given no autoJoin, and an application to it ends as a
    // request.
    const std::string open =
        Run(R"([{"addClan": {"name": "Open Doors", "owner": "Carla", "autoJoin": true, "emblem": "Emblem3"}}])");
    Run(R"([{"addPlayer": {"name": "Dario"}}])");
    const std::string closed = Run(R"([{"addClan": {"name": "Closed Gate", "owner": "Dario"}}])");

    // The outer optional tells whether an answer came, the pointer inside it which squad it
    // brought. The success flag is dropped, so a caller sees only the squad.
    auto fetch = [&](const std::string& clanId) {
        auto fetched = std::make_shared<std::optional<std::shared_ptr<ClanInfoFull>>>();
        Clans().GetClanInfo(clanId, [fetched](bool, std::shared_ptr<ClanInfoFull> clan) { *fetched = clan; });
        return Await(fetched);
    };
    // The squad is read first because ApplyForMembership takes the squad itself and its AutoJoin
    // flag, not an id. The message is the outcome: MembershipRequested for the closed squad,
    // MembershipApproved for the open one, AlreadyInClan once the player is a member elsewhere.
    auto apply = [&](const std::string& clanId) {
        const auto clan = fetch(clanId);
        auto answer = std::make_shared<std::optional<ClanActionMessages>>();
        Clans().ApplyForMembership(clan, "none", clan->AutoJoin,
                                   [answer](ClanActionMessages message) { *answer = message; });
        return Await(answer);
    };

    // A request makes no member. The client lists a pending application, the server's record says
    // Applicant, and HasMembershipInClan stays false.
    EXPECT_EQ(apply(closed), ClanActionMessages::MembershipRequested);
    EXPECT_TRUE(Clans().ClanPlayer().HasPendingApplication(closed));
    EXPECT_EQ(StandingOf(closed, UserId())->status, backend::MembershipStatus::Applicant);
    EXPECT_FALSE(Clans().ClanPlayer().HasMembershipInClan());

    // Subscribed after the request to the closed squad, so the list holds what is resolved from
    // here on. Each entry is a sign and the squad's name: an approval by Open Doors is written as
    // "+Open Doors".
    std::vector<std::string> resolved;
    const Subscription listening = Clans().OnPlayerMembershipRequestResolved.Subscribe(
        [&](bool approved, const std::string& name, const std::string&) {
            resolved.push_back((approved ? "+" : "-") + name);
        });
    EXPECT_EQ(apply(open), ClanActionMessages::MembershipApproved);
    EXPECT_EQ(Clans().ClanPlayer().Clan().id, open);
    // The joined squad's snapshot, its maps in the order that they are listed.
    const std::vector<JsonValue> joined = analytics::LoggedEvents("catalog.clan.JoinClan");
    ASSERT_EQ(joined.size(), 1u);
    // The event carries the squad as JSON text inside one parameter. The text is kept beside the
    // parsed value, because the order of the keys is checked on the text itself.
    const std::string snapshot = joined[0]["parameters"]["clan_info"].AsString();
    const JsonValue clan = JsonValue::Parse(snapshot);
    EXPECT_EQ(clan["id"].AsString(), open);
    EXPECT_EQ(clan["name"].AsString(), "Open Doors");
    // Carla and the player who has just joined make 2, so the snapshot was taken with him already
    // in it.
    EXPECT_EQ(clan["metadata"]["number_of_members"].AsString(), "2");
    // The comma before the player's id shows that another id stands ahead of his. With two members
    // that can only be the owner's.
    EXPECT_TRUE(clan["metadata"]["members_public_ids"].AsString().ends_with("," + PublicId())) << "owner first";
    // Holds the place of the key found last. Starting at 0 works for the first key as well, since
    // an opening brace stands before it and its place is at least 1.
    size_t previous = 0;
    for (const char* key :
         {"mean.gear_rating", "mean.weapon_damage", "mean.level", "mean.mmr", "mean.last_war_score", "mean.blue_skulls",
          "mean.red_skulls", "median.gear_rating", "median.weapon_damage", "median.level", "median.mmr",
          "median.last_war_score", "median.blue_skulls", "median.red_skulls", "country", "number_of_members",
          "members_public_ids", "number_of_active_members"}) {
        // The key is searched for with its quotes, so that it can't match as a part of a longer
        // name. Each one has to be found further on in the text than the one before it.
        const size_t place = snapshot.find('"' + std::string(key) + '"');
        ASSERT_NE(place, std::string::npos) << key;
        EXPECT_GT(place, previous) << key << " in " << snapshot;
        previous = place;
    }
    EXPECT_EQ(Clans().LocalPlayerRole(), ClanRoles::Member);
    // The whole list is compared, so a second event for the same join, or one for the closed
    // squad, would fail here.
    EXPECT_EQ(resolved, std::vector<std::string>{"+Open Doors"});
    EXPECT_EQ(StandingOf(open, UserId())->status, backend::MembershipStatus::Member);
    // A member of one squad is told so when he applies to another.
    EXPECT_EQ(apply(closed), ClanActionMessages::AlreadyInClan);

    // Leaving logs the squad and the member, never the player's user id, which is his login and chat password.
    // The squad's read after leaving is refused, and what it carries is not the squad that was left. The reads that
    // follow the join are answered first.
    Game().Seconds(2);
    // The reply has an error code and a squad in one body, and it is used up by one read. A client
    // that took the squad from the body without looking at the code would log the id "stale"
    // instead of the squad that was left.
    Game().Server().Script(
        "metagame.clanHandler.getClanInfo",
        backend::Reply::Answer(
            JsonValue::Parse(R"({"code": "KVX-500", "clanInfo": {"clan_id": "stale", "name": "Stale"}})"))
            .Times(1));
    std::vector<std::string> logged;
    {
        // The listener lives only inside this block, so the lines collected are those written from
        // the request to leave until its answer.
        const LogListener listener([&](LogLevel, std::string_view message) { logged.emplace_back(message); });
        auto left = std::make_shared<std::optional<bool>>();
        Clans().LeaveClan([left](bool success) { *left = success; });
        EXPECT_TRUE(Await(left));
    }
    // The event is waited for by itself, since the callback of leaving tells only that the player
    // is out, not that the event has been logged.
    ASSERT_TRUE(Game().RunUntil([] { return !analytics::LoggedEvents("catalog.clan.LeaveClan").empty(); }, 10));
    const JsonValue leftClan =
        JsonValue::Parse(analytics::LoggedEvents("catalog.clan.LeaveClan")[0]["parameters"]["clan_info"].AsString());
    EXPECT_EQ(leftClan["id"].AsString(), open) << "the squad as it was held before leaving";
    // Still 2, because the snapshot counts the player who is leaving.
    EXPECT_EQ(leftClan["metadata"]["number_of_members"].AsString(), "2");
    // Gives the next check its weight: if no request had been logged, no line could hold the user
    // id and the loop would pass on nothing.
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                            [](const std::string& line) { return Contains(line, "DeleteMembership request"); }));
    for (const std::string& line : logged) EXPECT_FALSE(Contains(line, UserId())) << line;
    // He joins again so that there is a membership for the owner to end.
    EXPECT_EQ(apply(open), ClanActionMessages::MembershipApproved);

    // The owner removes him; the clan room's word alone is not enough, the server's record is.
    Clans().OnLocalPlayerKickedFromClan();
    // Leaves time for the client to ask the server after the kick signal. The server still has him
    // as a member, so the squad must be the same afterwards.
    Game().Seconds(1);
    EXPECT_EQ(Clans().ClanPlayer().Clan().id, open);
    // Carla removes him on the server, under her own user id and with his public id. The kick
    // signal that follows is the same as before, but this time the server's record agrees with it.
    Game().Server().ActAs(owner, "metagame.clanHandler.deleteMembership",
                          JsonValue::Object({{"clanId", open}, {"memberToRemovePublicId", PublicId()}}));
    int revoked = 0;
    // Subscribed after the first signal, the one that the server didn't confirm, so the count
    // covers the confirmed removal alone and must be exactly 1.
    const Subscription revocation = Clans().ShowMembershipRevogedPopup.Subscribe([&] { ++revoked; });
    Clans().OnLocalPlayerKickedFromClan();
    ASSERT_TRUE(Game().RunUntil([&] { return !Clans().ClanPlayer().HasMembershipInClan(); }, 10));
    EXPECT_EQ(revoked, 1);
    EXPECT_EQ(Clans().LocalPlayerRole(), ClanRoles::None);
    // The PvP record has its own copy of the clan id, so it has to be emptied together with the
    // clan player's membership.
    EXPECT_TRUE(app::App::PvpManager().Player().clanId.empty());
    // Both callbacks write to variables of this test by reference. The subscriptions end here, so
    // that no later event reaches variables that are gone.
    Clans().OnPlayerMembershipRequestResolved.Unsubscribe(listening);
    Clans().ShowMembershipRevogedPopup.Unsubscribe(revocation);
}

// Reading, applying and leaving are each called with the callback left out. There is no answer to
// wait for, so the test runs the game until the client's own state has changed.
TEST_F(ClansService, ActionsCalledWithoutACallbackStillChangeThePlayersSquad) {
    Boot(SquadsOpen);
    Run(R"([{"addPlayer": {"name": "Carla"}}])");
    const std::string open = Run(R"([{"addClan": {"name": "Open Doors", "owner": "Carla", "autoJoin": true}}])");
    // A read that no one waits for is still sent and answered.
    Clans().GetClanInfo(open);
    auto fetched = std::make_shared<std::optional<std::shared_ptr<ClanInfoFull>>>();
    // This second read does have a callback. It shows that the one before it did no harm, and it
    // brings the squad object that the application needs.
    Clans().GetClanInfo(open, [fetched](bool, std::shared_ptr<ClanInfoFull> clan) { *fetched = clan; });
    const std::shared_ptr<ClanInfoFull> clan = Await(fetched);
    ASSERT_TRUE(clan);

    Clans().ApplyForMembership(clan, "none", clan->AutoJoin);
    ASSERT_TRUE(Game().RunUntil([] { return Clans().ClanPlayer().HasMembershipInClan(); }, 10));
    EXPECT_EQ(Clans().ClanPlayer().Clan().id, open);
    // No callback reported success, so the server's record is checked beside the client's to show
    // that the join was made on both sides.
    EXPECT_EQ(StandingOf(open, UserId())->status, backend::MembershipStatus::Member);

    Clans().LeaveClan();
    ASSERT_TRUE(Game().RunUntil([] { return !Clans().ClanPlayer().HasMembershipInClan(); }, 10));
    EXPECT_EQ(Clans().LocalPlayerRole(), ClanRoles::None);
}

// A creation is followed by a read of the new squad. When that read fails the squad exists all the
// same, so the player must be told of a success and given a squad with an id.
TEST_F(ClansService, ACreationThatTheServerMadeIsASuccessEvenWhenTheFollowingReadFails) {
    Boot(SquadsOpen);
    // Set before CreateClan, so that the read which follows the creation uses up the single
    // refusal and the one after it reaches the server.
    Game().Server().Script("metagame.clanHandler.getClanInfo", backend::Reply::Refuse("KVX-500").Times(1));
    using Created = std::pair<ClanActionMessages, std::shared_ptr<ClanInfoFull>>;
    auto created = std::make_shared<std::optional<Created>>();
    Clans().CreateClan("Lone Wolves", "FR", ClanEmblem::Emblem2, ClanColor::Red, "Alone", true, true,
                       [created](ClanActionMessages message, std::shared_ptr<ClanInfoFull> clan) {
                           *created = Created{message, clan};
                       });
    const auto [message, clan] = Await(created);
    EXPECT_EQ(message, ClanActionMessages::Success);
    ASSERT_TRUE(clan);
    EXPECT_FALSE(clan->ClanId.empty());
    EXPECT_EQ(Clans().ClanPlayer().OwnedClan().id, clan->ClanId);
    // The clan is read again, and the second read brings the server's record.
    ASSERT_TRUE(Game().RunUntil(
        [&] { return Clans().PlayerClanInfo() && Clans().PlayerClanInfo()->ActiveMembersNum == 1; }, 10));

    // A taken name is refused with the server's flags, and the player stays the owner of his own.
    auto refused = std::make_shared<std::optional<Created>>();
    // Both commands fit in one script because they run in order: Eve exists by the time the squad
    // names her as its owner. No id is needed from either.
    Run(R"([{"addPlayer": {"name": "Eve"}}, {"addClan": {"name": "Taken", "owner": "Eve"}}])");
    // The new name differs from Eve's squad only in its case, "taken" against "Taken", and is
    // refused all the same. The update answers in another shape than a creation, so the callback
    // packs its message into the same pair with no squad.
    Clans().UpdateClan(
        clan->ClanId, "taken", "FR", ClanEmblem::Emblem2, ClanColor::Red, "", true, true,
        [refused](ClanActionMessages answer, std::optional<ClanInfo>) { *refused = Created{answer, nullptr}; });
    EXPECT_EQ(Await(refused).first, ClanActionMessages::NameAndDescriptionNotAllowed);
}

// Success follows the code of the answer and not the presence of a squad in it. One refused read
// is followed by a good one, to show that the refusal leaves nothing behind.
TEST_F(ClansService, AClanReadThatTheServerRefusesFailsEvenWhenItsAnswerCarriesAClan) {
    Boot(SquadsOpen);
    Run(R"([{"addPlayer": {"name": "Eve"}}])");
    const std::string clanId = Run(R"([{"addClan": {"name": "Owls", "owner": "Eve"}}])");
    Game().Server().Script(
        "metagame.clanHandler.getClanInfo",
        backend::Reply::Answer(
            JsonValue::Parse(R"({"code": "KVX-500", "clanInfo": {"clan_id": "stale", "name": "Stale"}})"))
            .Times(1));
    using Read = std::pair<bool, std::shared_ptr<ClanInfoFull>>;
    auto refused = std::make_shared<std::optional<Read>>();
    Clans().GetClanInfo(
        clanId, [refused](bool success, std::shared_ptr<ClanInfoFull> clan) { *refused = Read{success, clan}; });
    // Only the flag is checked; what the pointer holds after a refusal is left open.
    EXPECT_FALSE(Await(refused).first);
    // The next read is the server's own.
    auto read = std::make_shared<std::optional<Read>>();
    Clans().GetClanInfo(clanId,
                        [read](bool success, std::shared_ptr<ClanInfoFull> clan) { *read = Read{success, clan}; });
    const auto [success, clan] = Await(read);
    EXPECT_TRUE(success);
    ASSERT_TRUE(clan);
    // The name comes from the server's own squad. Had the refused body been kept, "Stale" would
    // stand here.
    EXPECT_EQ(clan->name, "Owls");
}

// The squad read here is the one that the client holds as the player's own, so a badly handled
// refusal could change what he sees of it, which a read of someone else's squad could not show.
TEST_F(ClansService, ARefusedReadOfThePlayersSquadKeepsTheSquadHeHad) {
    Boot(SquadsOpen);
    using Created = std::pair<ClanActionMessages, std::shared_ptr<ClanInfoFull>>;
    auto created = std::make_shared<std::optional<Created>>();
    Clans().CreateClan("Night Owls", "DE", ClanEmblem::Emblem7, ClanColor::Blue, "We hunt at night", false, true,
                       [created](ClanActionMessages message, std::shared_ptr<ClanInfoFull> clan) {
                           *created = Created{message, clan};
                       });
    ASSERT_EQ(Await(created).first, ClanActionMessages::Success);
    // Makes sure that PlayerClanInfo is filled before the refusals start, so the loop has a squad
    // that could be lost.
    Sync();
    ASSERT_TRUE(Clans().PlayerClanInfo());
    const std::string clanId = Clans().PlayerClanInfo()->ClanId;

    // A refused read of his own squad, once carrying a stale record and once none, leaves the squad he had.
    using Read = std::pair<bool, std::shared_ptr<ClanInfoFull>>;
    // The two bodies cover two ways of losing the squad: the stale record could replace it, and
    // the missing one could clear it.
    for (const char* answer :
         {R"({"code": "KVX-500", "clanInfo": {"clan_id": "stale", "name": "Stale"}})", R"({"code": "KVX-500"})"}) {
        // Scripted anew in each round, because the reply of the round before was used up by its
        // one read.
        Game().Server().Script("metagame.clanHandler.getClanInfo",
                               backend::Reply::Answer(JsonValue::Parse(answer)).Times(1));
        auto refused = std::make_shared<std::optional<Read>>();
        Clans().GetClanInfo(
            clanId, [refused](bool success, std::shared_ptr<ClanInfoFull> clan) { *refused = Read{success, clan}; });
        EXPECT_FALSE(Await(refused).first) << answer;
        ASSERT_TRUE(Clans().PlayerClanInfo()) << answer;
        EXPECT_EQ(Clans().PlayerClanInfo()->ClanId, clanId) << answer;
        EXPECT_EQ(Clans().PlayerClanInfo()->name, "Night Owls") << answer;
    }
}

// Two things are checked: each command reaches its route with the right body, and its refusal
// changes nothing in the world. The squad belongs to Eve, so the player has no part in it.
TEST_F(ClansService, TheDeveloperCommandsAreSentOnTheClanHandlerAndThisServerRefusesThemLeavingTheSquadAsItWas) {
    Boot(SquadsOpen);
    const std::string owner = Run(R"([{"addPlayer": {"name": "Eve"}}])");
    const std::string clanId = Run(R"([{"addClan": {"name": "Eve's Own", "owner": "Eve"}}])");
    // Empties the record of requests, so that the counts and the first entries read below belong
    // to the commands of this test.
    Game().Server().ForgetRequests();
    const ClanCheatsHandler cheats(app::App::MetagameCommunication());
    auto ghosts = std::make_shared<std::optional<bool>>();
    auto elo = std::make_shared<std::optional<bool>>();
    auto owned = std::make_shared<std::optional<bool>>();
    cheats.AddGhostUsers(clanId, [ghosts](bool success) { *ghosts = success; });
    cheats.UpdateElo(clanId, 2500, [elo](bool success) { *elo = success; });
    cheats.TakeClanOwnership([owned](bool success) { *owned = success; });
    cheats.UpdateElo(clanId, 3000);  // without a callback
    EXPECT_FALSE(Await(ghosts));
    EXPECT_FALSE(Await(elo));
    EXPECT_FALSE(Await(owned));
    // The fourth command has no callback, so only the record of requests can show that it was
    // sent. Two updateElo requests are expected, one with 2500 and one with 3000.
    ASSERT_TRUE(Game().RunUntil([this] { return Game().Server().Requests("clanHandler.updateElo").size() == 2; }, 10));

    // Takes the earliest request on a route. For updateElo that is the one with 2500, not the
    // later one with 3000.
    const auto body = [this](const char* route) { return Game().Server().Requests(route).at(0).body; };
    EXPECT_EQ(body("metagame.clanHandler.addGhostUsers")["clanId"].AsString(), clanId);
    EXPECT_EQ(body("metagame.clanHandler.updateElo")["clanId"].AsString(), clanId);
    EXPECT_EQ(body("metagame.clanHandler.updateElo")["elo"].AsInt(), 2500);
    EXPECT_FALSE(body("metagame.clanHandler.takeClanOwnership").Contains("clanId")) << "it names no clan";
    // Nobody was added, and the squad keeps its owner.
    Game().Server().WithWorld([&](backend::World& world) {
        const std::vector<backend::Membership> members = world.clans.Members(clanId);
        // Ends this lambda when the count is wrong, so that the first member isn't read from an
        // empty list.
        ASSERT_EQ(members.size(), 1U);
        EXPECT_EQ(members[0].userId, owner);
    });
}

// Five squads are ranked and fetched three times: once well, once with a refusal, once well again.
// The flag must follow the latest fetch and not stick at the first failure.
TEST_F(ClansService, TheRankingKeepsTheTopAndTheSquadsAroundAndItsSuccessFollowsTheLatestFetch) {
    Boot(SquadsOpen);
    // The owners score 1000 * (4 - index), which is 4000, 3000, 2000 and 1000. The squads are thus
    // seeded in the order of their places, with Squad 0 in the lead.
    for (int index = 0; index < 4; ++index) {
        const std::string name = "Owner" + std::to_string(index);
        // Doubled braces come out as single ones, and {0} and {1} are filled in. For index 0 the
        // script reads [{"addPlayer": {"name": "Owner0", "scores": {"arena": 4000}}}].
        Run(Format(R"([{{"addPlayer": {{"name": "{0}", "scores": {{"arena": {1}}}}}}}])", name, 1000 * (4 - index)));
        Run(Format(R"([{{"addClan": {{"name": "Squad {0}", "owner": "{1}"}}}}])", index, name));
    }
    // An empty callback is passed, so the creation is waited for through the role that it gives
    // the player.
    Clans().CreateClan("Last Squad", "FR", ClanEmblem::Emblem1, ClanColor::Red, "Us", true, true, {});
    ASSERT_TRUE(Game().RunUntil([] { return Clans().LocalPlayerRole() == ClanRoles::Owner; }, 10));
    // 10 lies below the lowest seeded score of 1000, which puts the player's squad last, in place
    // 5.
    Game().Server().WithWorld([](backend::World& world) { world.rankings.SetScore(UserId(), "arena", 10); });

    MultiplayerRankController ranking;
    ranking.Inject(Clans());
    EXPECT_EQ(ranking.RankingType(), "clan-arena");
    int finished = 0;
    // The event comes at the end of a refused fetch as well as a good one. The count therefore
    // tells only that a fetch is over, and LastRequestSuccess tells how it went.
    ranking.OnClanRankListFetchFinished.Subscribe([&](const ClanRankController::RankList&) { ++finished; });
    ranking.FetchClanRanking();
    ASSERT_TRUE(Game().RunUntil([&] { return finished == 1; }, 10));
    EXPECT_TRUE(ranking.LastRequestSuccess());
    EXPECT_EQ(ranking.ClanRank(), 5);
    // The top holds all five; the squads around start again at the first, which is not the sixth of the list, so an
    // empty entry follows under 6.
    ASSERT_EQ(ranking.ClanListRank().size(), 6U);
    // The keys are places counted from 1, so 1 is the leader and 5 the player's own squad.
    EXPECT_EQ(ranking.ClanListRank().at(1)->Name(), "Squad 0");
    EXPECT_EQ(ranking.ClanListRank().at(5)->Name(), "Last Squad");
    EXPECT_FALSE(ranking.ClanListRank().at(6).has_value());

    // A refused answer makes it false; the next good fetch makes it true again.
    Game().Server().Script("metagame.rankingsHandler.getTop", backend::Reply::Refuse("KVX-500").Times(1));
    ranking.FetchClanRanking();
    ASSERT_TRUE(Game().RunUntil([&] { return finished == 2; }, 10));
    EXPECT_FALSE(ranking.LastRequestSuccess());
    ranking.FetchClanRanking();
    ASSERT_TRUE(Game().RunUntil([&] { return finished == 3; }, 10));
    EXPECT_TRUE(ranking.LastRequestSuccess());
}

/// The squad's weekly arena prize: asked once a week, kept until collected, and granted with the squad's place.
TEST_F(ClansService, TheSquadsArenaPrizeIsTheRowOfItsPlaceKeptUntilItIsCollectedOnce) {
    // With 2000 and 1000 for the two seeded squads and 10 for the player, his squad takes place 3.
    Boot(SquadsOpen);
    for (int index = 0; index < 2; ++index) {
        const std::string name = "Owner" + std::to_string(index);
        Run(Format(R"([{{"addPlayer": {{"name": "{0}", "scores": {{"arena": {1}}}}}}}])", name, 1000 * (2 - index)));
        Run(Format(R"([{{"addClan": {{"name": "Squad {0}", "owner": "{1}"}}}}])", index, name));
    }
    Clans().CreateClan("Last Squad", "FR", ClanEmblem::Emblem1, ClanColor::Red, "Us", true, true, {});
    ASSERT_TRUE(Game().RunUntil([] { return Clans().LocalPlayerRole() == ClanRoles::Owner; }, 10));
    Game().Server().WithWorld([](backend::World& world) {
        world.rankings.SetScore(UserId(), "arena", 10);
        // The prize of the week before was never asked for.
        world.FindPlayer(UserId())->features["pvp"].Set("clanPrizeWeek", 0);
    });

    // The defaults are a failure at position 0. That is neither the expected place 3 nor the -1
    // that means no prize, so a sync without an answer can't pass for either.
    struct Synced {
        bool success = false;
        int position = 0;
    };
    const auto sync = [&] {
        auto synced = std::make_shared<std::optional<Synced>>();
        Clans().SyncCurrentArenaPrize(
            [synced](bool success, bool, int position) { *synced = Synced{success, position}; });
        return Await(synced);
    };
    const Synced first = sync();
    EXPECT_TRUE(first.success);
    EXPECT_EQ(first.position, 3);
    ASSERT_TRUE(Clans().CurrentRewardPvp());
    EXPECT_EQ(Clans().CurrentRewardPvp()->Position, 3);
    // Held until collected: the next sync answers the same place at once.
    auto again = std::make_shared<std::optional<int>>();
    Clans().SyncCurrentArenaPrize([again](bool, bool, int position) { *again = position; });
    // The game isn't run between the call and this check, so the callback must have been called
    // before SyncCurrentArenaPrize returned.
    ASSERT_TRUE(again->has_value());
    EXPECT_EQ(**again, 3);

    // Collected without a rebuild in between: the whole row comes to the device, where the server has it already.
    const Ref<profilehub::RankingReward> row = Clans().CurrentRewardPvp();
    // The row and the balances are taken before the collect. Afterwards CurrentRewardPvp is empty,
    // while the expected sums still need the row's amounts.
    const std::pair<int, int> before = DeviceBalances();
    std::vector<bool> collected;
    Clans().CollectCurrentArenaPrize([&](bool done) { collected.push_back(done); });
    // A second tap right after the first finds nothing held and answers false, so the prize can't
    // be added twice. Both answers come within the calls, which is why the list can be compared at
    // once.
    Clans().CollectCurrentArenaPrize([&](bool done) { collected.push_back(done); });
    EXPECT_EQ(collected, (std::vector<bool>{true, false}));
    // Diamonds add to the hard currency and battle tokens to the PvP coins, in the order of the
    // pair.
    EXPECT_EQ(DeviceBalances(), std::pair(before.first + row->Diamonds(), before.second + row->BattleTokens()));
    EXPECT_EQ(DeviceBalances(), ServerBalances(Game()));
    EXPECT_FALSE(Clans().CurrentRewardPvp());
    // The week's prize was asked for: none is left.
    const Synced after = sync();
    EXPECT_TRUE(after.success);
    // No prize is a success with position -1. A failed sync has -1 too, so the flag must be read
    // together with the position.
    EXPECT_EQ(after.position, -1);
}

/// The hub fetches the squad's prize and offers it; the server hands it out once, so a restart before the collect
/// tap must find it in the save, and the collect grants it once.
TEST_F(ClansService, TheSquadsPrizeFetchedByTheHubSurvivesARestartAndIsGrantedOnce) {
    Boot(SquadsOpen);
    Clans().CreateClan("Last Squad", "FR", ClanEmblem::Emblem1, ClanColor::Red, "Us", true, true, {});
    ASSERT_TRUE(Game().RunUntil([] { return Clans().LocalPlayerRole() == ClanRoles::Owner; }, 10));
    Game().Server().WithWorld([](backend::World& world) {
        world.rankings.SetScore(UserId(), "arena", 10);
        world.FindPlayer(UserId())->features["pvp"].Set("clanPrizeWeek", 0);
    });
    // The service is looked up on each use, so the same lambda serves before and after the
    // relaunch without holding on to the old game's object.
    const auto fetchedPrize = []() -> pvp::IWeeklyCompetitionPrizeAsyncData& {
        return app::App::ServicesProvider().GetPvpInfoService().GetClanWeeklyCompetitionPrizeAsyncData();
    };
    // The count of exactly 1 further down needs a record that starts empty here.
    Game().Server().ForgetRequests();
    fetchedPrize().Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return fetchedPrize().HasPrize(); }, 10));
    // The hub's popup takes the prize to offer it.
    pvp::WeeklyCompetitionPrizeProvider offered(app::App::PvpManager(), fetchedPrize(), true);
    const Ref<profilehub::RankingReward> first = offered.GetCollectedRankingReward();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Position, 1);
    // Taking the reward for the popup is not collecting it. The interactor must go on holding it
    // as pending, since that is what the save keeps.
    ASSERT_TRUE(Clans().PendingArenaPrize());
    // Kept as a plain number, because the row belongs to the game that is about to stop. The new
    // game's table is asked for the same index.
    const int index = Clans().PendingArenaPrize()->Index;
    // The same route hands out other kinds of prizes too, so only requests whose type is
    // "clan-arena" count. Whether the body is an object is asked before its type is read.
    const auto squadPrizeAsks = [this] {
        std::size_t asks = 0;
        for (const backend::Request& request : Game().Server().Requests("prizeHandler.retrieve"))
            if (request.body.IsObject() && request.body["type"].AsString() == "clan-arena") ++asks;
        return asks;
    };
    EXPECT_EQ(squadPrizeAsks(), 1U);

    // The server gave the prize as it handed it out.
    const std::pair<int, int> handedOut = ServerBalances(Game());

    // The game stops before the collect tap; the new game's table row of that place is the prize.
    Relaunch();
    // Its start rebuilds the profile from the server's balances, which hold the prize.
    ASSERT_TRUE(Game().RunUntil([&] { return DeviceBalances() == handedOut; }, 20));
    // What the new game's start asks finds the prize handed out already: the saved one is what waits.
    const std::size_t asksAtStart = squadPrizeAsks();
    // The hub's own data comes back empty after the relaunch, so the prize found below can't have
    // come from a new fetch.
    EXPECT_FALSE(fetchedPrize().HasPrize());
    const Ref<profilehub::RankingReward> row = app::App::PvpManager().RewardRepository().RewardForClanPosition(index);
    ASSERT_TRUE(row);
    // Pointers are compared, not amounts: the restored prize has to be the very row in the new
    // game's table.
    EXPECT_EQ(Clans().CurrentRewardPvp().Get(), row.Get());
    // A provider made over the empty hub data has a reward even so, and it is the one that the
    // interactor kept.
    pvp::WeeklyCompetitionPrizeProvider again(app::App::PvpManager(), fetchedPrize(), true);
    ASSERT_TRUE(again.HasReward());
    EXPECT_EQ(again.GetCollectedRankingReward().Get(), row.Get());
    EXPECT_EQ(Clans().CurrentRewardPvp()->Position, 1);
    auto synced = std::make_shared<std::optional<int>>();
    Clans().SyncCurrentArenaPrize([synced](bool, bool, int position) { *synced = position; });
    ASSERT_TRUE(synced->has_value()) << "a kept prize is answered at once";
    EXPECT_EQ(**synced, 1);

    std::vector<bool> collected;
    Clans().CollectCurrentArenaPrize([&](bool done) { collected.push_back(done); });
    Clans().CollectCurrentArenaPrize([&](bool done) { collected.push_back(done); });
    EXPECT_EQ(collected, (std::vector<bool>{true, false}));
    // Without a restart the collect adds the row's amounts to the device. Here the rebuilt profile
    // has them already, so the collect must answer true and leave the balances alone.
    EXPECT_EQ(DeviceBalances(), handedOut) << "granted once: the rebuild brought it";
    EXPECT_EQ(ServerBalances(Game()), handedOut);
    EXPECT_EQ(squadPrizeAsks(), asksAtStart) << "the kept prize is not asked for again";
    // The entry leaves the save at the collect. The relaunch after this shows that nothing brings
    // it back.
    EXPECT_FALSE(Clans().Save({}).AsObject().Has("PendingPvpReward"));
    Relaunch();
    EXPECT_FALSE(Clans().CurrentRewardPvp()) << "nothing is held after the collect";
}

/// The squad's tournament prize: the server hands it out once, so a restart between the sync and the collect tap
/// must find it in the save, and the collect grants it once.
TEST_F(ClansService, TheSquadsTournamentPrizeSyncedBeforeARestartIsKeptAndGrantedOnce) {
    Boot(SquadsOpen);
    Clans().CreateClan("Night Owls", "FR", ClanEmblem::Emblem5, ClanColor::Blue, "Owls", true, true, {});
    ASSERT_TRUE(Game().RunUntil([] { return Clans().LocalPlayerRole() == ClanRoles::Owner; }, 10));
    // Last week's squad prize waits on the server: second among the squads, in the second band.
    Game().Server().WithWorld([](backend::World& world) {
        // The index and the rank are two different numbers. Index 1 picks the row in the reward
        // table, the one that RewardForClanPosition(1) returns below, while rank 2 is the position
        // that the sync answers.
        JsonValue prize = JsonValue::Object({{"id", "clan-tournament-7"},
                                             {"tournament", "7"},
                                             {"index", 1},
                                             {"rank", 2},
                                             {"weapon", ""},
                                             {"gems", 75},
                                             {"tokens", 0},
                                             {"gold", 15000}});
        JsonValue prizes = JsonValue::Array();
        prizes.Append(std::move(prize));
        JsonValue& state = world.FindPlayer(UserId())->features["tournament"];
        // Replaces the player's whole tournament state, with an empty list of prizes of his own,
        // so that the squad's prize set next is the only one waiting.
        state = JsonValue::Object({{"period", -1}, {"lastRewardIndex", -1}, {"prizes", JsonValue::Array()}});
        state.Set("clanPrizes", prizes);
    });
    const auto squadPrizeAsks = [this] {
        std::size_t asks = 0;
        for (const backend::Request& request : Game().Server().Requests("prizeHandler.retrieve"))
            if (request.body.IsObject() && request.body["type"].AsString() == "clan-tournament") ++asks;
        return asks;
    };
    // Answers the success flag with the position: (true, 2) while the prize waits or is held,
    // (true, -1) once there is none.
    const auto sync = [&] {
        auto synced = std::make_shared<std::optional<std::pair<bool, int>>>();
        Clans().SyncCurrentTournamentPrize(
            [synced](bool success, bool, int position) { *synced = std::pair{success, position}; });
        return Await(synced);
    };
    EXPECT_EQ(sync(), std::pair(true, 2));
    ASSERT_TRUE(Clans().CurrentRewardTournament());
    // Checked before the relaunch, so a prize missing from the save shows up here and not only as
    // a prize lost later.
    ASSERT_TRUE(Clans().Save({}).AsObject().Has("PendingTournamentReward"));
    EXPECT_EQ(Clans().Save({}).AsObject()["PendingTournamentReward"].AsObject()["id"].AsString(), "clan-tournament-7");
    const std::size_t asked = squadPrizeAsks();
    // At least one and not exactly one, because the record of requests isn't emptied in this test
    // and may hold an ask from before the sync.
    EXPECT_GE(asked, 1U);

    const std::pair<int, int> handedOut = ServerBalances(Game());

    // The game stops before the collect tap; the server has nothing more to hand out.
    Relaunch();
    // Its start rebuilds the profile from the server's balances, which hold the prize's gems.
    ASSERT_TRUE(Game().RunUntil([&] { return DeviceBalances() == handedOut; }, 20));
    const Ref<challenges::TournamentReward> row =
        app::App::TournamentManager().RewardRepository().RewardForClanPosition(1);
    ASSERT_TRUE(row);
    // The reward that the save gave back has to be the same object as the table's row for index 1,
    // not just one like it.
    ASSERT_EQ(Clans().CurrentRewardTournament().Get(), row.Get()) << "the synced prize was lost over the restart";
    EXPECT_EQ(Clans().CurrentRewardTournament()->Position, 2);
    const std::size_t asksAtStart = squadPrizeAsks();
    EXPECT_EQ(sync(), std::pair(true, 2)) << "a kept prize is answered at once";
    // The held prize answered the sync, so the server wasn't asked: the count is the same as
    // before the call.
    EXPECT_EQ(squadPrizeAsks(), asksAtStart);

    // Read after the rebuild and before the collect. The gems came with the rebuilt profile, but
    // the gold is added to the device by the collect, so only the coins may grow.
    const std::int64_t coins = app::App::User().SoftCurrency();
    std::vector<bool> collected;
    Clans().CollectCurrentTournamentPrize([&](bool done) { collected.push_back(done); });
    Clans().CollectCurrentTournamentPrize([&](bool done) { collected.push_back(done); });
    EXPECT_EQ(collected, (std::vector<bool>{true, false}));
    EXPECT_EQ(app::App::User().SoftCurrency(), coins + row->Coins()) << "the game's own gold comes with the collect";
    EXPECT_EQ(DeviceBalances(), handedOut) << "granted once: the rebuild brought the gems";
    EXPECT_EQ(ServerBalances(Game()), handedOut);
    EXPECT_FALSE(Clans().Save({}).AsObject().Has("PendingTournamentReward"));
    Relaunch();
    EXPECT_FALSE(Clans().CurrentRewardTournament()) << "nothing is held after the collect";
    EXPECT_EQ(sync(), std::pair(true, -1));
}

/// Each backend environment keeps its own squad: a staging run reads and changes the staging record and leaves
/// production's as it was, and both are saved.
TEST_F(ClansService, AStagingRunKeepsItsOwnSquadRecordAndSavesBoth) {
    // The two records differ in kind as well as in id. Production owns its squad and loads as
    // Owner; staging is given one through SetClan alone and loads with the role None. The role
    // thus shows which record was taken.
    Boot(SquadsOpen);
    ClanPlayerDataFull production;
    production.SetOwnedClan({"Owls", "clan-prod"});
    ClanPlayerDataFull staging;
    staging.SetClan({"Hawks", "clan-stag"});
    core::SaveObject saved;
    saved.Set("PlayerStag", staging.Save());
    saved.Set("PlayerProd", production.Save());
    const core::SaveDocument document;

    // Both rounds load the same saved object, so what the first round changes can't reach the
    // second.
    for (const bool onStaging : {false, true}) {
        SCOPED_TRACE(onStaging ? "staging" : "production");
        // Set before the interactor loads, because the environment decides which of the two
        // records becomes the clan player.
        Settings::Override("metagame",
                           onStaging ? R"({"environment": "Staging"})" : R"({"environment": "Production"})");
        // A client and an interactor of its own for each round keep the squad state of the booted
        // game out of the check.
        ClansClient client;
        ClansInteractor clans(client);
        clans.Load(saved, document);
        EXPECT_EQ(clans.ClanPlayer().Clan().id, onStaging ? "clan-stag" : "clan-prod");
        EXPECT_EQ(clans.LocalPlayerRole(), onStaging ? ClanRoles::None : ClanRoles::Owner);
        // Clears the squad of the environment in use only. On staging the written save must then
        // hold an empty id for staging and still "clan-prod" for production; on production it is
        // the other way round.
        clans.ClanPlayer().SetClan({});
        const core::SaveValue written = clans.Save(document);
        ClanPlayerDataFull stagingAfter, productionAfter;
        stagingAfter.Load(written.AsObject()["PlayerStag"]);
        productionAfter.Load(written.AsObject()["PlayerProd"]);
        EXPECT_EQ(stagingAfter.Clan().id, onStaging ? "" : "clan-stag");
        EXPECT_EQ(productionAfter.Clan().id, onStaging ? "clan-prod" : "");
    }
    // The last round leaves the setting on staging, so it is put to production when the loop is
    // over.
    Settings::Override("metagame", R"({"environment": "Production"})");
}

/// A player who never picked a country shows his device's region, as his PvP record does: the squads recommended to him
/// are those of that country.
TEST_F(ClansService, APlayerWhoPickedNoCountryTakesHisDevicesRegionForHisSquadFlag) {
    Boot(SquadsOpen);
    // These three conditions give the last check its meaning: the player has picked no country,
    // the device does report a region, and the connection that sets the flag is up.
    ASSERT_TRUE(app::App::PvpManager().Player().countryCode.empty());
    ASSERT_FALSE(core::Region::Id().empty());
    ASSERT_TRUE(app::App::MetagameStatus().IsConnected());
    // A client without its clan handler never answers the read of the player's record, which would bring the flag
    // that the server holds: the flag is the one that the connection set.
    ClansClient client;
    ClansInteractor clans(client);
    clans.Start();
    // Read straight after Start without running the game, so the flag must have been set within
    // that call.
    ASSERT_TRUE(clans.ClanPlayer().countryFlag);
    EXPECT_EQ(clans.ClanPlayer().countryFlag->Code(), core::Region::Id());
}

/// A client that the metagame initializer has not yet handed its prize handler answers the squad's prize syncs with a
/// failure, so that they do not wait for ever.
TEST_F(ClansService, APrizeAskedWithoutAPrizeHandlerFailsAtOnce) {
    Boot(SquadsOpen);
    ClansClient client;
    std::optional<std::pair<bool, bool>> answered;
    // Starts as true, so the false expected below can only come from the callback having seen an
    // answer without a prize.
    bool hadPrize = true;
    client.GetRewards(
        [&](bool success, bool isProcessing, std::optional<metagame::TournamentRewardResource> prize) {
            answered = std::pair(success, isProcessing);
            hadPrize = prize.has_value();
        },
        ClansClient::GetTournamentType());
    // The game isn't run in between, so the answer has to come before GetRewards returns.
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, std::pair(false, false));
    EXPECT_FALSE(hadPrize);

    // The same client seen through the interactor: the failure has to be passed on to the caller
    // of the sync and not stop halfway.
    ClansInteractor clans(client);
    std::optional<std::pair<bool, int>> synced;
    clans.SyncCurrentTournamentPrize([&](bool success, bool, int position) { synced = std::pair(success, position); });
    ASSERT_TRUE(synced.has_value()) << "the tournament prize sync heard nothing";
    // The flag tells this from a server that has no prize, which answers success with the same -1.
    EXPECT_EQ(*synced, std::pair(false, -1));
    EXPECT_FALSE(clans.CurrentRewardTournament());
}

// Works on the player's data alone and needs no booted game. The first half saves and loads good
// values, the second loads broken ones.
TEST_F(ClansService, TheSaveKeepsThePlayersSquadAndBadValuesFallBack) {
    ClanPlayerDataFull player;
    player.userId = "user";
    player.publicId = "public";
    player.SetOwnedClan({"Owls", "clan-1"});
    player.AddPendingApplication({"Hawks", "clan-2"});
    // The same application is added twice on purpose. One entry may be left, or the squad would be
    // listed twice after loading.
    player.AddPendingApplication({"Hawks", "clan-2"});
    ClanPlayerDataFull loaded;
    loaded.Load(player.Save());
    EXPECT_EQ(loaded.Clan().id, "clan-1");
    // The role was not set by hand: SetOwnedClan made the player the owner, and the save carried
    // that over.
    EXPECT_EQ(loaded.role, ClanRoles::Owner);
    EXPECT_EQ(loaded.PendingApplications().size(), 1U);

    core::SaveObject bad;
    // 9 is no valid role, and a text stands where a list is expected. Each field falls back by
    // itself, to None and to an empty list, and the load goes through.
    bad.Set("Role", 9);
    bad.Set("PendingApplications", "not a list");
    ClanPlayerDataFull fallen;
    fallen.Load(bad);
    EXPECT_EQ(fallen.role, ClanRoles::None);
    EXPECT_TRUE(fallen.PendingApplications().empty());
    EXPECT_EQ(fallen.pvpScore, -1);
    // The field keeps -1 when the save has no score, while the accessor turns it into 0 for those
    // who read it.
    EXPECT_EQ(fallen.PvpScore(), 0);
}

/// The developer's week-day switch, set by karvex-drive's "iso-day", goes with each search for a match while it is on,
/// also after a relaunch, and a day outside the week is refused at its line.
TEST_F(ClansService, TheWeekDaySwitchNamesItsDayInTheSearchForAMatchUntilItIsTurnedOff) {
    Boot(SquadsOpen);
    // Feeds a single line to the drive script runner. A line that it refuses throws DriveError,
    // which the checks of the bad days wait for.
    const auto run = [&](const std::string& line) {
        std::istringstream script(line);
        std::ostringstream output;
        drive::RunScript(Game(), script, "test", output);
    };
    // Builds the request without sending it. The key is left out while the switch is off, and
    // "none" stands for that here.
    const auto isoDay = [] {
        const JsonValue request = pvp::ArenaMatchMakingHandler::BuildJoinQueueRequest();
        return request.Contains("isoDay") ? request["isoDay"].AsString() : std::string("none");
    };
    EXPECT_EQ(isoDay(), "none");
    struct Step {
        std::string line;
        std::string isoDay;
    };
    // Takes a day in the middle, the last day, off, and the first day. It ends with day 1 set, so
    // that the relaunch has something to keep.
    for (const Step& step :
         {Step{"iso-day 3", "3"}, Step{"iso-day 7", "7"}, Step{"iso-day off", "none"}, Step{"iso-day 1", "1"}}) {
        run(step.line);
        EXPECT_EQ(isoDay(), step.isoDay) << step.line;
    }
    EXPECT_TRUE(ClansClient::UseDebugIsoDay());
    EXPECT_EQ(ClansClient::DebugIsoWeekDay(), 1);
    Relaunch();
    EXPECT_EQ(isoDay(), "1");
    // One value past each end of the week, a fraction and a word. Day 1 is still set while they
    // run, so the check after the loop shows that a refused line changes nothing.
    for (const std::string bad : {"iso-day 8", "iso-day 0", "iso-day 2.5", "iso-day monday"}) {
        EXPECT_THROW(run(bad), drive::DriveError) << bad;
    }
    EXPECT_EQ(isoDay(), "1");
    run("iso-day off");
    EXPECT_EQ(isoDay(), "none");
}

}  // namespace
}  // namespace karvex::clans
