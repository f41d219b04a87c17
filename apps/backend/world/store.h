#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "backend/world/database.h"
#include "base/function_ref.h"

namespace karvex::backend {

/// The world's database and its tables: players and their features, clans and memberships, scores of players and of
/// clans, claims, receipts, the kept records and the world's own facts. See docs/backend.md.
class Store {
public:
    /// Creates the tables that are missing.
    explicit Store(const std::filesystem::path& file);

    /// The row of the player with that user id, if there is one.
    std::optional<std::int64_t> PlayerRow(std::string_view userId);
    /// Throws KeyNotFoundError for an unknown player.
    std::int64_t RequirePlayerRow(std::string_view userId);
    std::optional<std::int64_t> ClanRow(std::string_view clanId);
    std::int64_t RequireClanRow(std::string_view clanId);

    /// Runs bulk work, such as seeding a population, without the indexes that only searches and rankings need, and
    /// builds them again afterwards: that is quicker than keeping them on each row.
    void WithoutSearchIndexes(FunctionRef<void()> work);

    /// The world's own facts (its seed, how far its clock has moved it), by name.
    std::optional<std::string> Fact(std::string_view name);
    void SetFact(std::string_view name, std::string_view value);

    Database database;
};

}  // namespace karvex::backend
