/*
 * Fills a world with made-up players and clans and keeps them moving as its clock ticks.
 * `Populate` adds many at once and then spreads them over new clans, while `MovePopulation`
 * changes a few on each tick. Each player or clan is drawn from a random sequence seeded by the
 * world's seed and an index, with names, countries and equipment taken from a shared `Palette`.
 * The next free indexes are kept in the store as the facts "populationNext" and "clansNext", so
 * later additions carry on from there. Made-up players carry `seeded = 1` in the players table,
 * and picking, moving and removing go by that mark.
 */
#include "backend/world/population.h"

#include <fmt/core.h>
#include <algorithm>
#include <cmath>

#include "backend/world.h"
#include "backend/world/store.h"
#include "base/fields.h"
#include "base/files.h"

namespace karvex::backend {
namespace {

// Patents run from 0 to 17, one less than this count.
constexpr int PatentCount = 18;

/// What a population is drawn from.
struct Palette {
    // Country codes with their weights; `countryWeights` is the sum of the weights, and `Country`
    // relies on that.
    std::vector<std::pair<std::string, int>> countries;
    int countryWeights = 0;
    std::vector<std::string> nameStarts;
    std::vector<std::string> nameEnds;
    std::vector<std::string> clanStarts;
    std::vector<std::string> clanEnds;
    std::vector<std::string> clanColors;
    int clanEmblems = 1;
    // Sets how many clans `Populate` founds, not how large they grow: 100 new players at 20 per
    // clan give 5 clans.
    int playersPerClan = 20;
    // Compared with a fraction from 0 up to but not including 1, so 0 keeps everyone out and 1
    // lets everyone try.
    double shareInClans = 0.6;
    int mostMembers = 50;
    std::vector<std::string> weapons;
    /// Gear ids by slot.
    std::map<std::string, std::vector<std::string>> gears;
};

std::vector<std::string> Texts(const JsonValue& list) {
    std::vector<std::string> texts;
    for (const JsonValue& item : list.Items()) texts.push_back(item.AsString());
    // The result is never empty, because `Choose` needs at least one item. The fallback word
    // serves for whichever list was empty, clan names and colors included.
    if (texts.empty()) texts.emplace_back("Player");
    return texts;
}

template <class T>
const T& Choose(SeededRandom& random, const std::vector<T>& items) {
    // The list must not be empty: `Between(0, -1)` returns 0, and there would be no item 0 to
    // take. The reference points into the list, so it lasts no longer than the list does.
    return items[static_cast<std::size_t>(random.Between(0, std::ssize(items) - 1))];
}

const Palette& PaletteOf(World& world) {
    // Built on the first call from that call's world, then kept until the process ends; later
    // calls get the same palette whichever world they pass, and changed content files are not read
    // again.
    static const Palette palette = [&] {
        Palette made;
        const JsonValue content = world.Content("backend/population.json");
        for (const JsonValue& country : content["countries"].Items()) {
            // A weight below 1 is raised to 1, so each listed country can be drawn and the sum
            // stays above 0.
            made.countries.emplace_back(country.At(0).AsString(), std::max(country.At(1).AsInt(), 1));
            made.countryWeights += made.countries.back().second;
        }
        if (made.countries.empty()) made.countries.emplace_back("US", made.countryWeights = 1);
        made.nameStarts = Texts(content["nameStarts"]);
        made.nameEnds = Texts(content["nameEnds"]);
        made.clanStarts = Texts(content["clanStarts"]);
        made.clanEnds = Texts(content["clanEnds"]);
        made.clanColors = Texts(content["clanColors"]);
        made.clanEmblems = std::max(content["clanEmblems"].AsInt(1), 1);
        made.playersPerClan = std::max(content["playersPerClan"].AsInt(20), 1);
        made.shareInClans = content["shareInClans"].AsDouble(0.6);
        made.mostMembers = std::max(content["mostMembers"].AsInt(50), 1);

        // With an error code passed in, a folder that does not exist yields an empty listing and
        // no exception.
        std::error_code missing;
        std::vector<std::filesystem::path> files;
        for (const char* folder : {"resources/weapons", "resources/gear"}) {
            for (const auto& file :
                 std::filesystem::directory_iterator(world.RootFolder() / "content" / folder, missing)) {
                if (file.path().extension() == ".json")
                    files.push_back(std::filesystem::path(folder) / file.path().filename());
            }
        }
        // A directory lists its files in no set order. Sorting fixes the order of weapons and
        // gears, so that the same draw picks the same item on every machine.
        std::ranges::sort(files);
        for (const std::filesystem::path& file : files) {
            const JsonValue data = world.Content(file.string());
            if (data["type"].AsString() == "WeaponData") made.weapons.push_back(data["_uniqueId"].AsString());
            // Gear of tier 0 or below is left out, so it is neither granted here nor found by
            // `GearSlotOf`.
            if (data["type"].AsString() == "GearData" && data["_tier"].AsInt() > 0) {
                made.gears[data["_slot"].AsString()].push_back(data["_uniqueId"].AsString());
            }
        }
        if (made.weapons.empty()) made.weapons.emplace_back("Badger");
        return made;
    }();
    return palette;
}

std::string GuidText(SeededRandom& random) {
    // The text has the shape of a random (version 4) GUID: the 4 is fixed, and the mask with
    // 0x8000 keeps the fourth group between 8000 and bfff. It takes exactly two draws, and the
    // same state of `random` gives the same id.
    const std::uint64_t high = random.Next();
    const std::uint64_t low = random.Next();
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", high >> 32, (high >> 16) & 0xFFFF, high & 0xFFF,
                       0x8000 | ((low >> 48) & 0x3FFF), low & 0xFFFFFFFFFFFF);
}

std::string Country(SeededRandom& random, const Palette& palette) {
    // Takes each weight off the pick until nothing is left. With weights 5, 3 and 2 the pick is 1
    // to 10; a 7 leaves 2 after the first country and -1 after the second, so the second is
    // chosen.
    std::int64_t pick = random.Between(1, palette.countryWeights);
    for (const auto& [code, weight] : palette.countries) {
        if ((pick -= weight) <= 0) return code;
    }
    return palette.countries.back().first;
}

/// A skewed draw: most are low, few are high.
std::int64_t Skewed(SeededRandom& random, std::int64_t most) {
    // Cubing pulls the fraction towards 0: with `most` at 9000, a fraction of 0.5 gives 1125, so
    // about half of the draws end at or below that.
    const double fraction = random.Fraction();
    return static_cast<std::int64_t>(std::llround(fraction * fraction * fraction * static_cast<double>(most)));
}

// A player and his scores, kept apart because scores go to the rankings under his user id, which
// can happen only once he has been added.
struct Seeded {
    Player player;
    OrderedMap<std::string, std::int64_t> scores;
};

Seeded MakePlayer(World& world, std::int64_t index) {
    const Palette& palette = PaletteOf(world);
    // Every draw moves this one sequence on, so adding, removing or reordering a draw changes
    // everything drawn after it for the same index.
    SeededRandom random(MixSeed(world.Seed(), index));
    Seeded seeded;
    PlayerInfo& info = seeded.player.info;
    info.userId = GuidText(random);
    info.id = GuidText(random);
    info.publicId = GuidText(random);
    info.name = Choose(random, palette.nameStarts) + Choose(random, palette.nameEnds);
    if (!random.OneIn(3)) info.name += std::to_string(random.Between(1, 999));
    info.countryCode = Country(random, palette);
    // Gives levels 1 to 80. The region below follows from it: level 45 is region 4, and level 80
    // would be 8 but is held at 7.
    info.xpLevel = static_cast<int>(1 + Skewed(random, 79));
    info.topRegion = static_cast<int>(std::min<std::int64_t>(info.xpLevel / 10, 7));
    info.rank = static_cast<int>(Skewed(random, 9000));
    info.currentPatent = PatentOfRank(info.rank);
    info.gold = random.Between(0, 50000);
    info.gems = static_cast<int>(random.Between(0, 500));
    // Some time in the last 365 days, counted from the world's clock, so this value depends on
    // when the player is made as well as on the seed.
    info.createdAt = world.UnixNow() - random.Between(0, 365 * 86400);

    // A copy, as the loop below reorders it and the palette is shared.
    std::vector<std::string> weapons = palette.weapons;
    const auto owned = static_cast<std::size_t>(random.Between(1, std::min<std::int64_t>(std::ssize(weapons), 5)));
    for (std::size_t index = 0; index < owned; ++index) {
        // A partial shuffle: each round swaps a random weapon from those not yet taken into place
        // `index`. The first `owned` places thus hold different entries of the list, and the
        // equipped weapon is drawn from just these.
        std::swap(weapons[index], weapons[static_cast<std::size_t>(
                                      random.Between(static_cast<std::int64_t>(index), std::ssize(weapons) - 1))]);
        Weapon& weapon = seeded.player.GrantWeapon(weapons[index]);
        const int level = static_cast<int>(random.Between(0, 10));
        for (const char* part : {"Muzzle", "Ammo", "Body", "Grip", "Scope", "Clip"})
            weapon.upgrades[part].level = level;
    }
    seeded.player.equippedWeaponId =
        weapons[static_cast<std::size_t>(random.Between(0, static_cast<std::int64_t>(owned) - 1))];
    int gearRating = 0;
    // `gears` is a sorted map, so the slots come in the same order each time and the draws fall on
    // the same slots.
    for (const auto& [slot, ids] : palette.gears) {
        if (random.OneIn(3)) continue;
        Gear& gear = seeded.player.GrantGear(Choose(random, ids));
        gear.isEquipped = true;
        gear.upgradeLevel = static_cast<int>(random.Between(0, 10));
        // A piece at upgrade level 4 adds 8 + 12 = 20, which becomes 200 gear power below, before
        // the random part.
        gearRating += 8 + gear.upgradeLevel * 3;
    }

    // At level 10 this gives 350 to 750.
    const std::int64_t weaponPower = 100 + info.xpLevel * 25 + random.Between(0, 400);
    const std::int64_t gearPower = gearRating * 10 + random.Between(0, 200);
    // The arena score and the player's rank are the same number; `MovePopulation` keeps them equal
    // when the score moves.
    seeded.scores.insert_or_assign("arena", info.rank);
    seeded.scores.insert_or_assign("tournament", Skewed(random, 60000));
    seeded.scores.insert_or_assign("legacyTrophies", Skewed(random, 3000));
    seeded.scores.insert_or_assign("currentWeaponPower", weaponPower);
    seeded.scores.insert_or_assign("currentGearPower", gearPower);
    seeded.scores.insert_or_assign("currentLoadoutPower", weaponPower + gearPower);
    // The best values are the current ones plus a draw of 0 or more, so a best never starts below
    // its current value.
    seeded.scores.insert_or_assign("bestWeaponPower", weaponPower + random.Between(0, 300));
    seeded.scores.insert_or_assign("bestGearPower", gearPower + random.Between(0, 150));
    seeded.scores.insert_or_assign("bestLoadoutPower", weaponPower + gearPower + random.Between(0, 450));
    seeded.scores.insert_or_assign("weaponsCollectionPower", weaponPower * static_cast<std::int64_t>(owned));
    seeded.scores.insert_or_assign("gearsCollectionPower", gearPower + random.Between(0, 2000));
    seeded.scores.insert_or_assign("totalCollectionPower", weaponPower * static_cast<std::int64_t>(owned) + gearPower);
    // The same amount goes into the player's own currencies, so that his balance agrees with his
    // ranking.
    seeded.player.genericCurrencies.insert_or_assign("legacyTrophies",
                                                     static_cast<int>(seeded.scores.at("legacyTrophies")));
    return seeded;
}

std::string AddSeeded(World& world, Store& store, std::int64_t index) {
    Seeded seeded = MakePlayer(world, index);
    // Copied before the player is moved away below, as the id is still needed afterwards.
    const std::string userId = seeded.player.info.userId;
    const auto [entry, isNew] = world.players.emplace(userId, std::move(seeded.player));
    // An index whose player exists already leaves him and his scores untouched and just returns
    // his id.
    if (!isNew) return userId;
    world.players.WriteChanges();
    const std::int64_t row = world.players.RowOf(userId);
    // `Player` has no field for this mark, so it is set directly in the table. The UPDATE in
    // `Players::WriteChanges` does not name the column and therefore leaves it standing.
    store.database.Prepare("UPDATE players SET seeded = 1 WHERE row = ?1").With(row).Run();
    for (const auto& [kind, score] : seeded.scores) world.rankings.SetScore(userId, kind, score);
    return userId;
}

Clan MakeClan(World& world, std::int64_t index) {
    const Palette& palette = PaletteOf(world);
    // The inverted seed gives clans sequences of their own; with the plain seed, clan 5 would get
    // the same id as player 5.
    SeededRandom random(MixSeed(~world.Seed(), index));
    Clan clan;
    clan.clanId = GuidText(random);
    clan.name = Choose(random, palette.clanStarts) + " " + Choose(random, palette.clanEnds);
    if (random.OneIn(2)) clan.name += " " + std::to_string(random.Between(1, 99));
    clan.description = "We are the " + clan.name + ".";
    clan.emblem = fmt::format("Emblem{}", random.Between(1, palette.clanEmblems));
    clan.color = Choose(random, palette.clanColors);
    clan.country = Country(random, palette);
    clan.autoJoin = random.OneIn(3);
    clan.allowApplication = !random.OneIn(5);
    return clan;
}

std::int64_t FactNumber(Store& store, const char* name) {
    // A fact not stored yet counts as 0, so numbering starts there. Text that is not a number
    // makes `stoll` throw.
    return std::stoll(store.Fact(name).value_or("0"));
}

/// Lets the player of that index join one of the clans, or none, as the palette's share says.
void MaybeJoinClan(World& world, const std::string& userId, std::int64_t index,
                   const std::vector<std::string>& clanIds) {
    const Palette& palette = PaletteOf(world);
    // The changed seed keeps this draw apart from those in `MakePlayer`, which would otherwise
    // begin with the same numbers for the same index.
    SeededRandom random(MixSeed(world.Seed() ^ 0x5DEECE66DULL, index));
    if (clanIds.empty() || random.Fraction() >= palette.shareInClans) return;
    const std::string& clanId = Choose(random, clanIds);
    const int members = world.clans.MemberCount(clanId);
    // One clan is tried and no more: if it is full, the player stays without one.
    if (members >= palette.mostMembers) return;
    // The count is taken before the newcomer joins, so he becomes an Official where there are up
    // to 2 members and a plain Member from 3 on.
    const ClanRole role = members <= 2 ? ClanRole::Official : ClanRole::Member;
    world.clans.SetMembership(clanId, userId, MembershipStatus::Member, role, world.UnixNow());
}

std::vector<std::string> ClanIds(Store& store) {
    std::vector<std::string> ids;
    Statement& all = store.database.Prepare("SELECT clan_id FROM clans ORDER BY row");
    all.With();
    while (all.Step()) ids.push_back(all.Text(0));
    return ids;
}

Store& StoreOf(World& world) {
    return world.Tables();
}

/// Scores grow, and now and then a player joins or leaves.
void MovePopulation(World& world, const Tick& tick) {
    Store& store = StoreOf(world);
    const std::int64_t seeded =
        store.database.Prepare("SELECT count(*) FROM players WHERE seeded = 1").With().FirstInt().value_or(0);
    // A world without made-up players is left alone, so the clock never starts a population by
    // itself.
    if (seeded == 0) return;
    SeededRandom random(tick.random);
    // About one in 2000 moves on each tick, and at least one: 10000 players give 5, and 300 give
    // 1.
    const std::int64_t moving = std::max<std::int64_t>(1, seeded / 2000);
    for (const std::string& userId : PickPopulation(world, random.Next(), static_cast<int>(moving))) {
        // The step leans upwards, by 7.5 on average, and the floor of 0 keeps the score from going
        // negative.
        const std::int64_t arena =
            std::max<std::int64_t>(0, world.rankings.Score(userId, "arena").value_or(0) + random.Between(-15, 30));
        world.rankings.SetScore(userId, "arena", arena);
        world.rankings.AddScore(userId, "tournament", random.Between(0, 250));
        if (random.OneIn(4)) {
            // The same points go to all six kinds, so the weapon, loadout and collection powers
            // rise together and a best stays no lower than its current value through this step.
            const std::int64_t points = random.Between(1, 40);
            for (const char* kind : {"currentWeaponPower", "currentLoadoutPower", "bestWeaponPower", "bestLoadoutPower",
                                     "weaponsCollectionPower", "totalCollectionPower"}) {
                world.rankings.AddScore(userId, kind, points);
            }
        }
        // Rank and patent are derived from the arena score and have to be stored along with it.
        store.database.Prepare("UPDATE players SET rank = ?2, current_patent = ?3 WHERE user_id = ?1")
            .With(userId, arena, PatentOfRank(static_cast<int>(arena)))
            .Run();
    }
    if (random.OneIn(20)) {
        const std::string userId = AddPopulationPlayer(world);
        MaybeJoinClan(world, userId, FactNumber(store, "populationNext"), ClanIds(store));
    }
    if (random.OneIn(40)) {
        // Only players marked as seeded can be picked, so this never removes anyone else. With
        // nobody to pick the loop does nothing.
        for (const std::string& userId : PickPopulation(world, random.Next(), 1)) world.players.erase(userId);
    }
}

KARVEX_CLOCK_WORK("population", MovePopulation);

}  // namespace

std::uint64_t SeededRandom::Next() {
    // SplitMix64: a fixed sequence for a fixed seed.
    std::uint64_t value = (_state += 0x9E3779B97F4A7C15ULL);
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// Both ends are included: for 1 to 6 the span is 6, the remainder is 0 to 5 and the result 1 to 6.
// An empty or single-value range returns `low` without using up a draw. The difference between the
// ends must fit in a signed 64-bit number.
std::int64_t SeededRandom::Between(std::int64_t low, std::int64_t high) {
    if (high <= low) return low;
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(Next() % span);
}

double SeededRandom::Fraction() {
    // The top 53 bits are as many as a double holds exactly, so the result is at least 0 and
    // always below 1.
    return static_cast<double>(Next() >> 11) / static_cast<double>(1ULL << 53);
}

std::uint64_t MixSeed(std::uint64_t seed, std::int64_t index) {
    // Index 0 leaves the seed as it is; the draw that follows scrambles the result, so
    // neighbouring indexes do not give similar seeds.
    SeededRandom random(seed ^ (static_cast<std::uint64_t>(index) * 0xD1B54A32D192ED03ULL));
    return random.Next();
}

// Searches the palette slot by slot; an id it does not hold gives an empty text.
std::string GearSlotOf(World& world, const std::string& gearId) {
    for (const auto& [slot, ids] : PaletteOf(world).gears) {
        if (std::ranges::find(ids, gearId) != ids.end()) return slot;
    }
    return {};
}

int PatentOfRank(int rank) {
    // Each patent above 0 ends at twice the rank of the one before: up to 500 is 0, 501 to 1000 is
    // 1, 1001 to 2000 is 2. For 9000 the threshold doubles five times, to 16000, which gives 5.
    // Beyond the last threshold the answer stays 17.
    if (rank <= 500) return 0;
    std::int64_t threshold = 500;
    int step = 0;
    while (threshold < rank && step < PatentCount - 1) {
        threshold *= 2;
        ++step;
    }
    return step;
}

void Populate(World& world, int count) {
    Store& store = StoreOf(world);
    const Palette& palette = PaletteOf(world);
    // Continues from the stored number, so a second call adds new players and does not repeat the
    // first ones. `count` must be at least 1, as at least one clan is founded and needs an owner
    // from this batch.
    const std::int64_t first = FactNumber(store, "populationNext");
    std::vector<std::string> userIds;
    for (std::int64_t index = first; index < first + count; ++index) {
        userIds.push_back(AddSeeded(world, store, index));
        // Keeps one player in memory at a time however large the count is. `AddSeeded` has written
        // him by then, but pointers a caller got from `world.players` earlier do not survive this.
        world.players.Forget();
    }
    store.SetFact("populationNext", std::to_string(first + count));

    const std::int64_t firstClan = FactNumber(store, "clansNext");
    const int clanCount = std::max(1, count / palette.playersPerClan);
    std::vector<std::string> clanIds;
    for (int index = 0; index < clanCount; ++index) {
        // Spaces the owners evenly over the batch: 100 players and 5 clans give the players at 0,
        // 20, 40, 60 and 80.
        const std::string& owner = userIds[static_cast<std::size_t>(index) * userIds.size() / clanCount];
        clanIds.push_back(world.clans.Create(MakeClan(world, firstClan + index), owner, world.UnixNow()).clanId);
    }
    store.SetFact("clansNext", std::to_string(firstClan + clanCount));
    for (std::size_t index = 0; index < userIds.size(); ++index) {
        // The clans exist by now, so their owners are passed over here and do not end up in a
        // second clan.
        if (!world.clans.MembershipOf(userIds[index])) {
            MaybeJoinClan(world, userIds[index], first + static_cast<std::int64_t>(index), clanIds);
        }
    }
}

std::string AddPopulationPlayer(World& world) {
    Store& store = StoreOf(world);
    const std::int64_t index = FactNumber(store, "populationNext");
    // The index is used up before the player is made and is not given back when a player leaves,
    // so a later one does not repeat him.
    store.SetFact("populationNext", std::to_string(index + 1));
    return AddSeeded(world, store, index);
}

std::vector<std::string> PickPopulation(World& world, std::uint64_t seed, int count) {
    Store& store = StoreOf(world);
    // The highest row is null when nobody is seeded, and then there is nothing to draw from.
    const auto last = store.database.Prepare("SELECT max(row) FROM players WHERE seeded = 1").With().FirstInt();
    if (!last) return {};
    SeededRandom random(seed);
    std::vector<std::string> picked;
    Statement& next =
        store.database.Prepare("SELECT user_id FROM players WHERE seeded = 1 AND row >= ?1 ORDER BY row LIMIT 1");
    // Each try draws a row number and takes the first seeded player at or after it, which steps
    // over the gaps left by others. With seeded rows 3, 4 and 9, a draw of 5 to 9 gives row 9, so
    // a player after a gap comes up more often. Repeats are dropped and the tries end at four
    // times the count, so fewer players than asked for may come back.
    for (int attempt = 0; std::ssize(picked) < count && attempt < count * 4; ++attempt) {
        const auto userId = next.With(random.Between(1, *last)).FirstText();
        if (userId && std::ranges::find(picked, *userId) == picked.end()) picked.push_back(*userId);
    }
    return picked;
}

}  // namespace karvex::backend
