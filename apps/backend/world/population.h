#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karvex::backend {

class World;

/// A seeded source of numbers, the same on every machine for the same seed.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : _state(seed) {}

    std::uint64_t Next();
    /// From `low` to `high`, both included.
    std::int64_t Between(std::int64_t low, std::int64_t high);
    /// True once in `chances` on average.
    bool OneIn(std::int64_t chances) { return Between(1, chances) == 1; }
    double Fraction();

private:
    std::uint64_t _state;
};

/// A seed for one thing of a seeded world, such as its n-th player or its n-th tick.
std::uint64_t MixSeed(std::uint64_t seed, std::int64_t index);

/// The scores that the population has, by the names under which the rankings keep them.
inline constexpr const char* PopulationScores[] = {
    "arena",
    "tournament",
    "legacyTrophies",
    "totalCollectionPower",
    "weaponsCollectionPower",
    "gearsCollectionPower",
    "currentLoadoutPower",
    "currentWeaponPower",
    "currentGearPower",
    "bestLoadoutPower",
    "bestWeaponPower",
    "bestGearPower",
};

/// Adds that many players of the world's seed, with their gear, weapons and scores, and their clans: the same players
/// for the same seed. Their names, countries and clan words come from `content/backend/population.json`.
void Populate(World& world, int count);
/// Adds the population's next player, as one who joins the world later does.
std::string AddPopulationPlayer(World& world);
/// Up to `count` different players of the population, drawn by the number; for opponents, senders of messages and
/// the like.
std::vector<std::string> PickPopulation(World& world, std::uint64_t random, int count);
/// The slot of a gear item that the population wears ("Torso"), or empty for one it does not know.
std::string GearSlotOf(World& world, const std::string& gearId);
/// The patent that the arena's rank points earn.
int PatentOfRank(int rank);

}  // namespace karvex::backend
