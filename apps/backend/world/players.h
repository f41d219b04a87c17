#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/player.h"

namespace karvex::backend {

class Store;

/// The world's players, those who play the game and those of its population alike, as a map by user id. A player is
/// read from the store when first asked for in a change of the world, and whatever was changed is written back when
/// the change ends; the references stay good until then.
class Players {
public:
    using Entry = std::pair<const std::string, Player>;

    /// Walks the entries as a map does: `for (auto& [userId, player] : world.players)`.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = Entry*;
        using reference = Entry&;

        iterator() = default;
        explicit iterator(std::vector<Entry*>::const_iterator at) : _at(at) {}
        Entry& operator*() const { return **_at; }
        Entry* operator->() const { return *_at; }
        iterator& operator++() {
            ++_at;
            return *this;
        }
        iterator operator++(int) { return iterator(_at++); }
        bool operator==(const iterator&) const = default;

    private:
        std::vector<Entry*>::const_iterator _at;
    };

    explicit Players(Store& store);
    ~Players();

    /// Null for an unknown player.
    Player* Find(std::string_view userId);
    Player* FindByPublicId(std::string_view publicId);
    /// Throws KeyNotFoundError for an unknown player.
    Player& at(std::string_view userId);
    bool contains(std::string_view userId);
    /// Adds the player under the user id unless one has it already, which stays as it is. The entry is the player's
    /// either way, and the flag says whether it is new.
    std::pair<Entry*, bool> emplace(std::string_view userId, Player player);
    /// Removes the player, with their scores, memberships and claims.
    std::size_t erase(std::string_view userId);
    std::size_t size();
    bool empty() { return size() == 0; }
    /// In the order they joined. This reads every player, so it is meant for small worlds such as a test's.
    iterator begin();
    iterator end();

    /// The user ids whose names hold the text, ignoring case, in the order they joined, `from` those skipped.
    std::vector<std::string> SearchByName(std::string_view text, int from, int limit);
    /// The store's row of a player; 0 for an unknown one.
    std::int64_t RowOf(std::string_view userId);

    // For the world: writing back, and forgetting what was read.
    void WriteChanges();
    void Forget();
    /// Run before a player's rows go, with the player's user id.
    std::function<void(const std::string& userId)> beforeErase;

private:
    struct Loaded;

    Loaded* Load(std::string_view column, std::string_view value);
    Loaded* Insert(std::string_view userId, Player player);

    Store& _store;
    std::unordered_map<std::string, std::unique_ptr<Loaded>> _loaded;
    std::vector<Entry*> _all;
};

}  // namespace karvex::backend
