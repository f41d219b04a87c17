// The match server's side of an arena match: joining, readiness, the level loaded, the players' game messages, the
// bots' turns, and the result. The rules are ArenaMatch's.
#include <string>
#include <vector>

#include "backend/match/arena_match.h"
#include "backend/routes.h"
#include "backend/routes/achievements.h"
#include "backend/routes/arena_challenge.h"
#include "backend/routes/energy.h"
#include "backend/routes/head_hunters.h"
#include "backend/routes/pvp_hub.h"
#include "backend/routes/wallet.h"
#include "base/log.h"

namespace karvex::backend {
namespace {

constexpr const char* ResultRoute = "match.arenaMatchResult";
// Counted from each person's first join, so the earliest timer decides: with joins at 0 s and 20
// s, a match still waiting at 30 s is ended.
constexpr double ReadyTimeoutSeconds = 30;
constexpr double LoadTimeoutSeconds = 30;
// The end time is only checked on a tick, so a match ends up to about this much after `endsAt`.
constexpr double TickSeconds = 0.25;
/// How long an ended match stays for its players' last messages.
constexpr double LingerSeconds = 20;
/// The achievement "Play N arena matches", by its number.
constexpr int MasterOfTheArenaAchievement = 17;

// The world's clock in seconds with a fraction: 1500 ms gives 1.5. `startsAt`, `endsAt` and
// `nextMoveAt` are all in this unit.
double Seconds(const Call& call) {
    return static_cast<double>(call.world.Now().ToUnixMilliseconds()) / 1000;
}

// Takes `args` by value, so adding the match's id leaves the caller's object alone.
JsonValue Flux(const std::string& type, const Match& match, JsonValue args = JsonValue::Object()) {
    args.Set("matchId", match.id);
    return JsonValue::Object({{"type", type}, {"args", args}});
}

// Sends in the order given; a message with an empty `to` goes to the whole match.
void Say(const Call& call, const Match& match, const std::vector<ArenaMatch::Say>& said) {
    for (const ArenaMatch::Say& say : said) {
        if (say.to.empty()) {
            call.PushToMatch(match.id, say.route, say.body);
        } else {
            call.PushTo(say.to, say.route, say.body);
        }
    }
}

/// Ends the match: each person hears his result, and his rank points and PvP coins change in the world.
void Finish(const Call& call, Match& match) {
    ArenaMatch& arena = match.StateAs<ArenaMatch>();
    // The phase is checked and set before anything is paid, so a second call changes nothing and
    // no result is counted twice.
    if (arena.phase == ArenaMatch::Phase::Ended) return;
    arena.phase = ArenaMatch::Phase::Ended;
    // Gathered once before the loop, because each person is given the full list, bots and himself
    // included.
    std::vector<std::string> publicIds;
    for (const ArenaFighter& fighter : arena.fighters) publicIds.push_back(fighter.publicId);
    for (const ArenaFighter& fighter : arena.fighters) {
        if (fighter.bot) continue;
        JsonValue result = arena.ResultFor(match.id, fighter);
        // A person the world no longer finds still gets his result below, but without
        // `trophiesDelta`, and nothing is recorded for him.
        if (Player* player = call.world.FindPlayer(fighter.userId)) {
            RecordArenaPlayers(*player, match.id, publicIds);
            // Before the result moves his place in the ranking, whose league the game scored by.
            ScoreHeadHuntersMatch(call, *player, fighter);
            // Held at zero: a rank of 10 with a delta of -25 becomes 0, not -15.
            player->info.rank = std::max(0, player->info.rank + arena.ScoreDeltaFor(fighter));
            player->info.tokens += arena.TokensFor(fighter);
            // The trophies as they moved, which the end of the match shows and adds to those the hub showed.
            result.Set("trophiesDelta", RecordArenaResult(call.world, *player, arena.ScoreDeltaFor(fighter),
                                                          arena.PlaceOf(fighter) == 1 && !arena.IsDrawFor(fighter),
                                                          fighter.kills, fighter.deaths));
            RecordArenaShots(*player, fighter.shotsFired, fighter.headshots, fighter.bestKillStreak);
            // First place that is also a draw is passed as not won but drawn, so both flags false
            // means a loss.
            RecordArenaChallengeRound(call.world, *player, arena.PlaceOf(fighter) == 1 && !arena.IsDrawFor(fighter),
                                      arena.IsDrawFor(fighter));
            CountTowardsAchievement(*player, MasterOfTheArenaAchievement);
            // Use is taken off the stock only now, and never below zero: 3 held and 5 used leaves
            // 0.
            for (const auto& [id, used] : fighter.bulletsUsed) {
                player->consumables[id] = std::max(0, player->consumables[id] - used);
            }
        }
        call.PushTo(fighter.id, ResultRoute,
                    JsonValue::Object({{"type", "arenaMatchResult"}, {"args", std::move(result)}}));
    }
    // Holds the id rather than a reference, since the match may be gone when the timer fires.
    call.After(LingerSeconds, [id = match.id](const Call& later) { later.matches.End(id); });
}

// Each tick arms the next one, so the chain stops by itself once the match is gone, has ended or
// has reached its end time.
void TickLater(const Call& call, const std::string& matchId) {
    call.After(TickSeconds, [matchId](const Call& later) {
        Match* match = later.matches.Find(matchId);
        if (!match) return;
        ArenaMatch& arena = match->StateAs<ArenaMatch>();
        if (arena.phase == ArenaMatch::Phase::Ended) return;
        const double now = Seconds(later);
        // What the last tick has to say goes out before the results do.
        Say(later, *match, arena.Tick(now));
        if (now >= arena.endsAt) {
            Finish(later, *match);
            return;
        }
        TickLater(later, matchId);
    });
}

// Finds the caller by his session, not by an id in the message body, and refuses anyone who is not
// among the fighters.
ArenaFighter& FighterOf(const Call& call, ArenaMatch& arena) {
    ArenaFighter* fighter = arena.Find(call.session.userId);
    if (!fighter) throw Refusal("KVX-403", "not a player of the match");
    return *fighter;
}

JsonValue JoinMatch(const Call& call) {
    Match& match = call.JoinMatch(call.body["matchId"].AsString(), call.body["playerId"].AsString());
    ArenaMatch& arena = match.StateAs<ArenaMatch>();
    ArenaFighter& fighter = FighterOf(call, arena);
    // Must be read before the flag is set. A first join arms the ready timer, a repeat while the
    // match still waits does nothing more, and a later repeat brings the player up to date.
    const bool rejoined = fighter.connected;
    fighter.connected = true;
    if (rejoined && arena.phase != ArenaMatch::Phase::WaitingReady) {
        // Back after a loss: the others hear of it, and the player gets the match as it stands.
        call.PushToMatch(match.id, "match.gameMessage",
                         JsonValue::Object({{"type", "gameMessage"},
                                            {"args", JsonValue::Object({{"msg", JsonValue::Object({
                                                                                    {"subtype", "match.reconnected"},
                                                                                    {"player", fighter.publicId},
                                                                                })}})}}));
        Say(call, match,
            arena.OnGameMessage(fighter.id, JsonValue::Object({{"subtype", "match.resyncState"}}), Seconds(call)));
    } else if (!rejoined) {
        call.After(ReadyTimeoutSeconds, [id = match.id](const Call& later) {
            Match* waiting = later.matches.Find(id);
            // The match may have gone, or moved on to loading, since the timer was armed; then
            // there is nothing to time out.
            if (!waiting || waiting->StateAs<ArenaMatch>().phase != ArenaMatch::Phase::WaitingReady) return;
            later.PushToMatch(id, "match.readyTimeout", Flux("readyTimeout", *waiting));
            later.matches.End(id);
        });
    }
    return {};
}

JsonValue PlayerReady(const Call& call) {
    Match& match = call.CurrentMatch();
    ArenaMatch& arena = match.StateAs<ArenaMatch>();
    FighterOf(call, arena).ready = true;
    if (arena.phase != ArenaMatch::Phase::WaitingReady || !arena.AllPeople(&ArenaFighter::ready)) return {};
    // Leaving WaitingReady here makes a repeated ready message return above, so the room is
    // announced once and a single load timer is armed.
    arena.phase = ArenaMatch::Phase::Loading;
    call.PushToMatch(match.id, "match.roomConnected", Flux("roomConnected", match));
    call.After(LoadTimeoutSeconds, [id = match.id](const Call& later) {
        Match* loading = later.matches.Find(id);
        if (!loading || loading->StateAs<ArenaMatch>().phase != ArenaMatch::Phase::Loading) return;
        later.PushToMatch(id, "match.levelLoadedTimeout", Flux("levelLoadedTimeout", *loading));
        later.matches.End(id);
    });
    return {};
}

JsonValue PlayerLevelLoaded(const Call& call) {
    Match& match = call.CurrentMatch();
    ArenaMatch& arena = match.StateAs<ArenaMatch>();
    ArenaFighter& loading = FighterOf(call, arena);
    // Tested before the flag is set below, so a repeated message costs no second point of energy.
    // With none left, the energy stays at 0 and the player still plays.
    if (!loading.loaded) {
        // The game spends the arena's energy as the level starts; so does the server.
        if (Player* player = call.world.FindPlayer(loading.userId)) {
            Energy& energy = CurrentEnergy(call.world, *player, "arena");
            energy.energy = std::max(0, energy.energy - 1);
        }
    }
    loading.loaded = true;
    // Only the report that completes the set gets past this line; it starts the countdown for
    // everyone.
    if (arena.phase != ArenaMatch::Phase::Loading || !arena.AllPeople(&ArenaFighter::loaded)) return {};
    const double now = Seconds(call);
    arena.phase = ArenaMatch::Phase::Countdown;
    // The countdown comes on top of the duration: with a duration of 180, `endsAt` is 180 seconds
    // after `startsAt`, not after now.
    arena.startsAt = now + ArenaMatch::CountdownSeconds;
    const double duration = call.world.StartOptions().arenaMatchSeconds;
    arena.endsAt = arena.startsAt + duration;
    for (ArenaFighter& fighter : arena.fighters) {
        // Nobody's next move is due until a second after the start, though ticks already run
        // during the countdown.
        fighter.nextMoveAt = arena.startsAt + 1;
        if (Player* player = fighter.bot ? nullptr : call.world.FindPlayer(fighter.userId))
            RecordArenaMatchEnd(*player, static_cast<std::int64_t>(arena.endsAt));
    }
    // The game gets the times in milliseconds: a start at 1000.25 is sent as 1000250.
    call.PushToMatch(match.id, "match.levelLoaded",
                     Flux("levelLoaded", match,
                          JsonValue::Object({{"players", arena.PlayersJson()},
                                             {"startTime", static_cast<std::int64_t>(arena.startsAt * 1000)},
                                             {"endTime", static_cast<std::int64_t>(arena.endsAt * 1000)},
                                             {"countdown", ArenaMatch::CountdownSeconds},
                                             {"duration", duration}})));
    // The only place that begins the tick chain. The phase has left Loading by now, so a late
    // message cannot begin a second one and double the ticks.
    TickLater(call, match.id);
    return {};
}

JsonValue PlayerGameMessage(const Call& call) {
    Match& match = call.CurrentMatch();
    ArenaMatch& arena = match.StateAs<ArenaMatch>();
    const JsonValue msg = call.body["msg"];
    std::string dropped;
    // A respawn bought in the game is paid here, in the world's gems, once for each of the game's charges.
    const auto pay = [&call](const ArenaFighter& fighter, const std::string& chargeId) {
        Player* player = call.world.FindPlayer(fighter.userId);
        if (!player) return false;
        // A charge already noted counts as paid, so the same purchase sent twice succeeds both
        // times but costs gems once.
        if (player->features["charges"].Contains(chargeId)) return true;
        // Too few gems refuses the respawn with nothing changed; exactly the cost is enough and
        // leaves 0.
        if (player->info.gems < ArenaMatch::RespawnCost) return false;
        NoteCharge(*player, chargeId);
        player->info.gems -= ArenaMatch::RespawnCost;
        return true;
    };
    const std::vector<ArenaMatch::Say> said =
        arena.OnGameMessage(call.session.userId, msg, Seconds(call), &dropped, pay);
    // A dropped message is only logged: the sender gets no refusal, and whatever the arena did
    // answer is still sent.
    if (!dropped.empty()) Log::Warning("A game message of {} was dropped: {}", call.session.userId, dropped);
    Say(call, match, said);
    return {};
}

// Does not end the match, which stays until the timer set in Finish so that the others can still
// send their last messages.
JsonValue MatchEnded(const Call& call) {
    // The player has seen his result; nothing is left to do for him.
    static_cast<void>(call.CurrentMatch());
    return {};
}

// The game's calls in the order a match needs them: readiness moves it on only while it waits, and
// a loaded level only while it loads.
KARVEX_MATCH_ROUTE("match.matchHandler.joinMatch", JoinMatch);
KARVEX_MATCH_ROUTE("match.matchHandler.playerReady", PlayerReady);
KARVEX_MATCH_ROUTE("match.matchHandler.playerLevelLoaded", PlayerLevelLoaded);
KARVEX_MATCH_ROUTE("match.matchHandler.playerGameMessage", PlayerGameMessage);
KARVEX_MATCH_ROUTE("match.matchHandler.matchEnded", MatchEnded);

}  // namespace
}  // namespace karvex::backend
