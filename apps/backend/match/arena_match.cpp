/*
 * Keeps the rules of a PvP match: who may shoot, what a shot does, when the dead come back, how
 * bots play and what each fighter earns. People act through OnGameMessage and bots through Tick;
 * both change the same list of fighters, share Shot, and return the messages to send instead of
 * sending them. The time is handed in by the caller, in seconds, and must come from one clock, as
 * it is compared with times stored earlier. Places, trophies and tokens are worked out from the
 * kills, score and deaths gathered on the way.
 */
#include "backend/match/arena_match.h"

#include <algorithm>
#include <cmath>

namespace karvex::backend {

namespace {

constexpr const char* GameMessageRoute = "match.gameMessage";
// Seconds between the shots of one bot. People are held to FireInterval instead.
constexpr double BotFireInterval = 1.4;

bool IsHuman(const ArenaFighter& fighter) {
    return !fighter.bot;
}

}  // namespace

// Looks up by the id that names the sender of a message, and gives null for a stranger. The
// pointer leads into the list, so it must not be kept across a change to the list's members.
ArenaFighter* ArenaMatch::Find(const std::string& id) {
    const auto found = std::ranges::find(fighters, id, &ArenaFighter::id);
    return found == fighters.end() ? nullptr : &*found;
}

// Messages name fighters by their public id, so a shot's target is found through this and not
// through Find.
ArenaFighter* ArenaMatch::FindByPublicId(const std::string& publicId) {
    const auto found = std::ranges::find(fighters, publicId, &ArenaFighter::publicId);
    return found == fighters.end() ? nullptr : &*found;
}

// Bots count as having the flag, so they never hold up a match that waits for its people. A list
// without people gives true.
bool ArenaMatch::AllPeople(bool ArenaFighter::* flag) const {
    return std::ranges::all_of(fighters, [flag](const ArenaFighter& fighter) { return fighter.bot || fighter.*flag; });
}

JsonValue ArenaMatch::PlayersJson() const {
    JsonValue players = JsonValue::Array();
    for (const ArenaFighter& fighter : fighters) {
        players.Append(JsonValue::Object({{"publicId", fighter.publicId},
                                          {"name", fighter.name},
                                          {"countryCode", fighter.countryCode},
                                          {"clanName", fighter.clanName},
                                          {"patent", fighter.patent},
                                          {"rankPoints", fighter.rankPoints},
                                          {"weapon", fighter.weapon},
                                          {"weaponDamage", fighter.weaponDamage},
                                          {"gearRating", fighter.gearRating},
                                          {"gear", fighter.gear},
                                          {"pattern", fighter.pattern},
                                          {"decal", fighter.decal},
                                          {"characterType", fighter.characterType},
                                          {"maxHealth", fighter.maxHealth},
                                          {"cover", fighter.cover}}));
    }
    return players;
}

// Holds what changes during play, where PlayersJson also describes the fighters' looks and gear.
// The time left stops at zero: with the end at 60, a call at 58 gives 2 and one at 61.5 gives 0.
JsonValue ArenaMatch::StateJson(double now) const {
    JsonValue players = JsonValue::Array();
    for (const ArenaFighter& fighter : fighters) {
        players.Append(JsonValue::Object({{"publicId", fighter.publicId},
                                          {"health", fighter.health},
                                          {"alive", fighter.alive},
                                          {"exposed", fighter.exposed},
                                          {"cover", fighter.cover},
                                          {"kills", fighter.kills},
                                          {"deaths", fighter.deaths},
                                          {"score", fighter.score}}));
    }
    return JsonValue::Object({{"players", players}, {"timeLeft", std::max(0.0, endsAt - now)}});
}

// The message is taken by value, so the subtype is set on this copy. The result has the shape
// {"type": "gameMessage", "args": {"msg": {...}}}.
JsonValue ArenaMatch::GameMessage(const std::string& subtype, JsonValue msg) {
    msg.Set("subtype", subtype);
    return JsonValue::Object({{"type", "gameMessage"}, {"args", JsonValue::Object({{"msg", msg}})}});
}

// Carries out a shot that the caller has already allowed, and returns the message that tells of
// it. A null target counts as a miss whatever `hit` says. The time and the bullet are spent on a
// miss too, so missing does not let anyone fire sooner.
ArenaMatch::Say ArenaMatch::Shot(ArenaFighter& shooter, ArenaFighter* target, bool headshot, double now, bool hit,
                                 const std::string& bulletId) {
    shooter.lastShotAt = now;
    shooter.shotsFired += 1;
    JsonValue msg = JsonValue::Object({{"shooter", shooter.publicId}, {"target", target ? target->publicId : ""}});
    double extra = 0;
    if (!bulletId.empty()) {
        // The caller has checked that one is left.
        shooter.bullets[bulletId] -= 1;
        shooter.bulletsUsed[bulletId] += 1;
        extra = shooter.bulletDamage[bulletId];
        msg.Set("bulletId", bulletId);
        msg.Set("bulletsLeft", shooter.bullets[bulletId]);
    }
    if (!target || !hit) {
        // An empty record stands for a miss and breaks a headshot streak. Only people's shots are
        // recorded.
        if (!shooter.bot) shooter.shots.push_back({});
        msg.Set("hit", false);
        return {{}, GameMessageRoute, GameMessage("match.shotMsg", msg)};
    }
    // The bullet's effect: its extra damage, and for a bullet with a critical hit only when the roll gives one.
    bool bulletProc = !bulletId.empty() && extra > 0;
    if (const auto critical = shooter.bulletCritical.find(bulletId);
        critical != shooter.bulletCritical.end() && critical->second.chance > 0) {
        // With an extra of 0.2 from the bullet and a critical of 0.5 at a chance of 0.25, a roll
        // of 0.1 makes the extra 0.7, while a roll of 0.9 leaves it at 0.2.
        bulletProc = Uniform() <= critical->second.chance;
        if (bulletProc) extra += critical->second.extra;
    }
    const int boosted = static_cast<int>(shooter.weaponDamage * shooter.damageMultiplier);
    // A quarter of the boosted weapon damage, kept from 34 to 100, then raised by the extra. A
    // weapon of 250 with a multiplier of 1.5 gives 375, a quarter of that is 93, and an extra of
    // 0.5 makes it 139. A weak weapon of 100 would give 25 and is lifted to 34.
    const int body = static_cast<int>(std::clamp(boosted / 4, 34, 100) * (1 + std::max(0.0, extra)));
    // A headshot takes all the health that is left, whatever the weapon. A body shot is cut to
    // that health, so it does not fall below zero: 139 against a health of 80 does 80.
    const int damage = headshot ? target->health : std::min(body, target->health);
    target->health -= damage;
    const bool killed = target->health <= 0;
    if (killed) {
        target->alive = false;
        // The dead are no longer exposed, and coming back does not expose them either: a person
        // has to aim or shoot first, and a bot has to move out.
        target->exposed = false;
        target->deaths += 1;
        target->respawnAt = now + RespawnSeconds;
        target->killStreak = 0;
        shooter.kills += 1;
        shooter.killStreak += 1;
        shooter.bestKillStreak = std::max(shooter.bestKillStreak, shooter.killStreak);
        // Score comes from kills alone; a hit that leaves the target alive adds nothing.
        shooter.score += KillScore + (headshot ? HeadshotBonus : 0);
        if (headshot) shooter.headshots += 1;
    }
    if (!shooter.bot) shooter.shots.push_back({headshot, killed});
    msg.Set("hit", true);
    msg.Set("headshot", headshot);
    msg.Set("damage", damage);
    if (!bulletId.empty()) msg.Set("bulletProc", bulletProc);
    msg.Set("health", target->health);
    msg.Set("killed", killed);
    return {{}, GameMessageRoute, GameMessage("match.shotMsg", msg)};
}

// Checks a person's message against the state of the match and, if it is allowed, acts on it and
// returns the one message to pass on. An empty list means that it was dropped, with the reason in
// `dropped` unless that is null. A message that names one addressee is for that player; those with
// an empty one are not limited to a single player.
std::vector<ArenaMatch::Say> ArenaMatch::OnGameMessage(const std::string& playerId, const JsonValue& msg, double now,
                                                       std::string* dropped, const RespawnPayer& pay) {
    const auto drop = [dropped](const char* reason) {
        if (dropped) *dropped = reason;
        return std::vector<Say>();
    };
    ArenaFighter* sender = Find(playerId);
    if (!sender) return drop("not a player of the match");
    const std::optional<std::string> subtype = msg["subtype"].TryString();
    if (!msg.IsObject() || !subtype) return drop("no subtype");

    // Answered before the phase is looked at, so a game can ask for the state at any time, and the
    // answer goes to the sender alone.
    if (*subtype == "match.resyncState") {
        return {{sender->id, GameMessageRoute, GameMessage("match.resyncState", StateJson(now))}};
    }
    // A game that saw the countdown end may speak before the tick has noticed.
    StartWhenDue(now);
    // Where a player stands is his state, not an act: a game whose countdown ends a little before the server's keeps
    // it, so it is heard in the countdown too. Shots and respawns wait for the match.
    const bool stance = *subtype == "match.characterUpdate";
    if (phase != Phase::Running && !(stance && phase == Phase::Countdown)) return drop("the match is not running");

    if (*subtype == "match.shotMsg") {
        const std::optional<std::string> targetId = msg["target"].TryString();
        if (!targetId) return drop("no target");
        if (!sender->alive) return drop("the shooter is dead");
        // Measured from the last shot that was accepted: one dropped here does not set the time
        // again, so firing too fast does not lengthen the wait.
        if (now - sender->lastShotAt < FireInterval) return drop("shots too close together");
        // A missing bullet id becomes the empty text, an ordinary shot. Any other value that is
        // not a text stays without a value and is dropped below.
        const std::optional<std::string> bulletId =
            msg["bulletId"].IsNull() ? std::string() : msg["bulletId"].TryString();
        if (!bulletId) return drop("a bullet that is not a text");
        if (!bulletId->empty()) {
            const auto left = sender->bullets.find(*bulletId);
            if (left == sender->bullets.end() || left->second <= 0) return drop("no such special bullet left");
        }
        // Shooting brings the player out of cover. He can be hit from now on, until he stops
        // aiming or dies.
        sender->exposed = true;
        // An empty target is a shot at nobody: it needs no part, and still uses up the special
        // bullet and the time between shots.
        if (targetId->empty()) return {Shot(*sender, nullptr, false, now, false, *bulletId)};
        const std::optional<std::string> part = msg["part"].TryString();
        if (!part || (*part != "head" && *part != "body")) return drop("no part hit");
        ArenaFighter* target = FindByPublicId(*targetId);
        if (!target || target == sender) return drop("no such target");
        // A target in cover, or dead already, is missed whatever the shooter saw.
        const bool reachable = target->alive && target->exposed;
        return {Shot(*sender, target, *part == "head", now, reachable, *bulletId)};
    }
    if (*subtype == "match.characterUpdate") {
        const std::optional<bool> aiming = msg["aiming"].TryBool();
        if (!aiming) return drop("no aiming");
        if (!sender->alive) return drop("a dead player does not move");
        sender->exposed = *aiming;
        // The cover sent is the one the match holds for the player; the message can change only
        // whether he is exposed.
        return {{{},
                 GameMessageRoute,
                 GameMessage("match.characterUpdate", JsonValue::Object({{"player", sender->publicId},
                                                                         {"exposed", sender->exposed},
                                                                         {"cover", sender->cover}}))}};
    }
    if (*subtype == "match.respawnMsg") {
        if (sender->alive) return drop("alive already");
        const bool bought = msg["bought"].AsBool();
        if (bought) {
            const std::optional<std::string> chargeId = msg["chargeId"].TryString();
            if (!chargeId || chargeId->empty()) return drop("a bought respawn without its charge");
            // The payment is the last check, after those for being alive and for the charge id, so
            // a message refused by them has cost nothing, and nothing after it can refuse a
            // respawn that was paid for. Without a payer no respawn can be bought.
            if (!pay || !pay(*sender, *chargeId)) return drop("a respawn that was not paid for");
            sender->boughtRespawns += 1;
        } else if (now < sender->respawnAt) {
            return drop("too early to respawn");
        }
        sender->alive = true;
        sender->health = sender->maxHealth;
        sender->exposed = false;
        // Coming back ends a headshot streak, as a miss does.
        sender->shots.push_back({});
        return {{{},
                 GameMessageRoute,
                 GameMessage("match.respawnMsg", JsonValue::Object({{"player", sender->publicId},
                                                                    {"health", sender->health},
                                                                    {"cover", sender->cover},
                                                                    {"bought", bought}}))}};
    }
    return drop("unknown subtype");
}

// Moves the bots on to the given time and returns what they did. A living bot first shoots and
// then moves, so one that comes out of cover in this tick fires in a later one at the earliest.
// People are not brought back here: they ask for it with a message.
std::vector<ArenaMatch::Say> ArenaMatch::Tick(double now) {
    std::vector<Say> said;
    StartWhenDue(now);
    if (phase != Phase::Running) return said;
    for (ArenaFighter& bot : fighters) {
        if (!bot.bot) continue;
        if (!bot.alive) {
            if (now < bot.respawnAt) continue;
            bot.alive = true;
            bot.health = bot.maxHealth;
            bot.exposed = false;
            // The remainder guards the upper end: with eight covers a roll of 0.5 gives 4, and a
            // roll of exactly 1 would give 8, one past the last, and becomes 0.
            bot.cover = static_cast<int>(Uniform() * CoverCount) % CoverCount;
            bot.nextMoveAt = now + 1 + Uniform() * 1.5;
            said.push_back({{},
                            GameMessageRoute,
                            GameMessage("match.respawnMsg", JsonValue::Object({{"player", bot.publicId},
                                                                               {"health", bot.health},
                                                                               {"cover", bot.cover}}))});
            // A bot that has just come back does nothing more in this tick, and it stays in cover
            // for 1 to 2.5 seconds.
            continue;
        }
        if (bot.exposed && now - bot.lastShotAt >= BotFireInterval) {
            ArenaFighter* target = nullptr;
            // Takes the first exposed person in the order of the list; bots do not shoot at each
            // other. The list is searched again for each bot, so a person killed earlier in the
            // same tick is passed over.
            for (ArenaFighter& other : fighters) {
                if (&other != &bot && other.alive && other.exposed && IsHuman(other)) {
                    target = &other;
                    break;
                }
            }
            if (target) {
                // Better players hit more often, and in the head more often.
                const bool hit = Uniform() < 0.3 + 0.45 * bot.skill;
                const bool headshot = hit && Uniform() < 0.1 + 0.2 * bot.skill;
                said.push_back(Shot(bot, target, headshot, now, hit));
            }
        }
        if (now >= bot.nextMoveAt) {
            // Bots take turns between 2.5 to 4.5 seconds out of cover and 1.5 to 3 seconds in it.
            // A new cover is picked only on coming out, so a bot goes back into the one it shot
            // from.
            bot.exposed = !bot.exposed;
            if (bot.exposed) bot.cover = static_cast<int>(Uniform() * CoverCount) % CoverCount;
            bot.nextMoveAt = now + (bot.exposed ? 2.5 + Uniform() * 2 : 1.5 + Uniform() * 1.5);
            said.push_back({{},
                            GameMessageRoute,
                            GameMessage("match.characterUpdate", JsonValue::Object({{"player", bot.publicId},
                                                                                    {"exposed", bot.exposed},
                                                                                    {"cover", bot.cover}}))});
        }
    }
    return said;
}

// One more than the number of fighters ahead, by more kills, then a higher score, then fewer
// deaths. Equal fighters share a place and the next one is skipped: one leader, two equals and a
// last one get 1, 2, 2 and 4.
int ArenaMatch::PlaceOf(const ArenaFighter& fighter) const {
    int place = 1;
    for (const ArenaFighter& other : fighters) {
        if (&other == &fighter) continue;
        const bool ahead = other.kills != fighter.kills   ? other.kills > fighter.kills
                           : other.score != fighter.score ? other.score > fighter.score
                                                          : other.deaths < fighter.deaths;
        if (ahead) ++place;
    }
    return place;
}

// True for a tie at any place, so callers that mean a shared victory also check for the first
// place. The fighter must be a member of the list and not a copy, as it is told from the others by
// its address: a copy would tie with its own original.
bool ArenaMatch::IsDrawFor(const ArenaFighter& fighter) const {
    return std::ranges::any_of(fighters, [&](const ArenaFighter& other) {
        return &other != &fighter && other.kills == fighter.kills && other.score == fighter.score &&
               other.deaths == fighter.deaths;
    });
}

// A sole winner with 3 kills gains 45, and a shared first place gives 5 whatever the kills. Below
// that, no kills cost 20, four break even and six gain 10.
int ArenaMatch::ScoreDeltaFor(const ArenaFighter& fighter) const {
    const int place = PlaceOf(fighter);
    if (place == 1 && IsDrawFor(fighter)) return 5;
    if (place == 1) return 30 + 5 * fighter.kills;
    return std::max(-20, 5 * fighter.kills - 20);
}

int ArenaMatch::TokensFor(const ArenaFighter& fighter) const {
    // A sole winner with 3 kills gets 10 + 9 + 10 = 29; with a shared first place, or a lower one,
    // the same kills give 19.
    return 10 + 3 * fighter.kills + (PlaceOf(fighter) == 1 && !IsDrawFor(fighter) ? 10 : 0);
}

JsonValue ArenaMatch::ResultFor(const std::string& matchId, const ArenaFighter& fighter) const {
    // Listed by place, as the game ranks its scoreboard and the player's own place by the order of the list.
    std::vector<const ArenaFighter*> byPlace;
    for (const ArenaFighter& other : fighters) byPlace.push_back(&other);
    // The sort is stable, so fighters who share a place keep the order of the match's list, and
    // each player's result shows the same ranking.
    std::ranges::stable_sort(byPlace, {}, [&](const ArenaFighter* other) { return PlaceOf(*other); });
    JsonValue scores = JsonValue::Array();
    for (const ArenaFighter* listed : byPlace) {
        const ArenaFighter& other = *listed;
        scores.Append(JsonValue::Object(
            {{"publicId", other.publicId}, {"score", other.score}, {"kills", other.kills}, {"deaths", other.deaths}}));
    }
    const int place = PlaceOf(fighter);
    // These three parts repeat the terms of TokensFor and have to add up to its total, so a change
    // to one needs the same change in the other.
    const int base = 10;
    const int fromScore = 3 * fighter.kills;
    const int placeBonus = place == 1 && !IsDrawFor(fighter) ? 10 : 0;
    const int total = TokensFor(fighter);
    // The subscription's rewards double only the base, which is why their total is the ordinary
    // one plus the base: a sole winner with 3 kills has 29, and 20 + 9 + 10 = 39 with it.
    return JsonValue::Object({
        {"matchId", matchId},
        {"success", true},
        {"rank", place},
        {"scoreDelta", ScoreDeltaFor(fighter)},
        {"trophiesDelta", ScoreDeltaFor(fighter)},
        {"legacyTrophiesDelta", 0},
        {"matchScore", fighter.score},
        {"tokenRewards", JsonValue::Object({{"baseReward", base},
                                            {"scoreReward", fromScore},
                                            {"leagueExtraReward", placeBonus},
                                            {"totalReward", total}})},
        {"tokenRewardsSubscription", JsonValue::Object({{"baseReward", base * 2},
                                                        {"scoreReward", fromScore},
                                                        {"leagueExtraReward", placeBonus},
                                                        {"totalReward", total + base}})},
        {"scoreRewards",
         JsonValue::Object({{"baseReward", fighter.score}, {"leagueExtraReward", 0}, {"totalReward", fighter.score}})},
        {"finalPlayerScores", scores},
    });
}

}  // namespace karvex::backend
