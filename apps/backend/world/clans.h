#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace karvex::backend {

class Players;
class Store;

/// As the game numbers them.
enum class ClanRole { None = 0, Member = 1, Official = 2, Owner = 3 };

/// Where a player stands with a clan. Only a `Member` has a role, and a player is a member of one clan at most.
enum class MembershipStatus { Member = 0, Applicant = 1, Invited = 2, Denied = 3, Banned = 4 };

struct Clan {
    /// Given by `Clans::Create`.
    std::string clanId;
    std::string name;
    std::string description;
    /// By the game's names: "Emblem12", "Blue".
    std::string emblem;
    std::string color;
    std::string country;
    bool autoJoin = false;
    bool allowApplication = true;
    /// Unix seconds.
    std::int64_t createdAt = 0;
    /// Whatever else a feature keeps about the clan.
    JsonValue extra = JsonValue::Object();
};

struct Membership {
    std::string clanId;
    std::string userId;
    std::string publicId;
    std::string name;
    MembershipStatus status = MembershipStatus::Member;
    ClanRole role = ClanRole::None;
    /// When the status was last set, Unix seconds.
    std::int64_t since = 0;
    /// An application's or invitation's message.
    std::string message;
};

/// The clans, their members with their roles, and the applications, invitations and refusals between players and
/// clans. It keeps to what the store can hold (one clan per member, one owner per clan); the rules of who may do what
/// are the routes'.
class Clans {
public:
    Clans(Store& store, Players& players) : _store(store), _players(players) {}

    /// Creates the clan with the player as its owner and answers it with its new id.
    Clan Create(Clan clan, std::string_view ownerUserId, std::int64_t now);
    /// Null for an unknown clan.
    std::optional<Clan> Find(std::string_view clanId);
    /// The first clan of that name, ignoring case.
    std::optional<Clan> FindByName(std::string_view name);
    /// Writes everything but the id and the creation time.
    void Update(const Clan& clan);
    /// Removes the clan and every membership of it.
    void Delete(std::string_view clanId);
    /// Clans whose names hold the text (ignoring case; any for an empty text), of that country unless it is empty, and
    /// auto-joining or not unless that is unset; in the order they were created, `from` those skipped.
    std::vector<Clan> Search(std::string_view name, std::string_view country, std::optional<bool> autoJoin, int from,
                             int limit);
    int Count();

    /// The players of that status with the clan: the owner first, then officials, then members, each by seniority.
    std::vector<Membership> Members(std::string_view clanId, MembershipStatus status = MembershipStatus::Member);
    int MemberCount(std::string_view clanId);
    /// The clan of which the player is a member, if any.
    std::optional<Membership> MembershipOf(std::string_view userId);
    /// Every clan the player stands with, in any status.
    std::vector<Membership> MembershipsOf(std::string_view userId);
    std::optional<Membership> Find(std::string_view clanId, std::string_view userId);
    /// Sets where the player stands with the clan. A new member leaves the clan they were in, and its score no longer
    /// counts their scores; the clan's score counts them now. Throws InvalidOperationError when a second owner is made
    /// while the clan has one.
    void SetMembership(std::string_view clanId, std::string_view userId, MembershipStatus status, ClanRole role,
                       std::int64_t now, std::string_view message = {});
    /// Forgets where the player stands with the clan. When the owner leaves, the most senior official (or member)
    /// becomes the owner; the last member's leaving deletes the clan.
    void RemoveMembership(std::string_view clanId, std::string_view userId);
    /// Takes the player out of every clan, as when they leave the world.
    void RemoveEverywhere(std::string_view userId);

private:
    void Leave(std::int64_t clanRow, std::int64_t playerRow);

    Store& _store;
    Players& _players;
};

}  // namespace karvex::backend
