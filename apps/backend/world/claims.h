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

/// What a player has claimed, by an id of the feature's choice ("loginRewards:3:12", "hitList:7"): each once.
class Claims {
public:
    Claims(Store& store, Players& players) : _store(store), _players(players) {}

    /// Records the claim and answers true the first time for that player and id, and false ever after. Throws
    /// KeyNotFoundError for an unknown player.
    bool Claim(std::string_view userId, std::string_view claimId, std::int64_t now);
    bool IsClaimed(std::string_view userId, std::string_view claimId);
    /// When it was claimed, Unix seconds.
    std::optional<std::int64_t> ClaimedAt(std::string_view userId, std::string_view claimId);
    /// The player's claims whose ids start with the text, in the order they were made.
    std::vector<std::string> ClaimsOf(std::string_view userId, std::string_view idPrefix = {});
    /// Lets the claim be made again.
    void Forget(std::string_view userId, std::string_view claimId);

private:
    Store& _store;
    Players& _players;
};

/// A proof of something granted or paid for, such as a store's purchase receipt, kept under its own id.
struct Receipt {
    std::string receiptId;
    /// Empty once the player has left the world.
    std::string userId;
    /// Of the feature's choice: "purchase", "compensation" ...
    std::string kind;
    JsonValue body;
    std::int64_t createdAt = 0;
};

/// The receipts, each id once, so that the same proof never grants twice.
class Receipts {
public:
    Receipts(Store& store, Players& players) : _store(store), _players(players) {}

    /// Keeps the receipt and answers true, unless one of that id is kept already, which stays as it was.
    bool Keep(const Receipt& receipt);
    std::optional<Receipt> Find(std::string_view receiptId);
    /// The player's receipts of that kind (of any kind when empty), oldest first.
    std::vector<Receipt> Of(std::string_view userId, std::string_view kind = {});

private:
    Store& _store;
    Players& _players;
};

}  // namespace karvex::backend
