#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace karvex::core {

/// Places in an array of keys, found by key: open addressing over slots that each hold a place and its key's hash,
/// never more than half full. The caller keeps the keys, and `keyAt(place)` gives the key at a place. Adding a key
/// allocates nothing but the slots' doubling.
class KeyIndex {
public:
    bool IsEmpty() const { return _slots.empty(); }

    /// The key's place, or none.
    template <class KeyAt>
    std::optional<std::size_t> Find(std::string_view key, const KeyAt& keyAt) const {
        if (_slots.empty()) return std::nullopt;
        const Slot& slot = _slots[SlotOf(key, Hash(key), keyAt)];
        if (slot.placeAfter == 0) return std::nullopt;
        return slot.placeAfter - 1;
    }

    /// The key's place; a key that is not there yet is given `place`, and none is answered.
    template <class KeyAt>
    std::optional<std::size_t> FindOrAdd(std::string_view key, std::size_t place, const KeyAt& keyAt) {
        if (2 * (_count + 1) > _slots.size()) Grow();
        const std::uint32_t hash = Hash(key);
        Slot& slot = _slots[SlotOf(key, hash, keyAt)];
        if (slot.placeAfter != 0) return slot.placeAfter - 1;
        slot = {hash, static_cast<std::uint32_t>(place + 1)};
        ++_count;
        return std::nullopt;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        /// The key's place plus one, or 0 for an empty slot.
        std::uint32_t placeAfter = 0;
    };

    /// A key of at most this many bytes is read as two words, which overlap where it is shorter. With its length they
    /// tell it from any other key, and they are quicker to read than its bytes one by one.
    static constexpr std::size_t MostShortKeyBytes = 16;

    struct Words {
        std::uint64_t first = 0;
        std::uint64_t last = 0;

        bool operator==(const Words&) const = default;
    };

    template <class Word>
    static std::uint64_t WordAt(const char* bytes) {
        Word word;
        std::memcpy(&word, bytes, sizeof(word));
        return word;
    }

    static Words WordsOf(std::string_view key) {
        const char* bytes = key.data();
        const std::size_t size = key.size();
        if (size >= sizeof(std::uint64_t)) {
            return {WordAt<std::uint64_t>(bytes), WordAt<std::uint64_t>(bytes + size - sizeof(std::uint64_t))};
        }
        if (size >= sizeof(std::uint32_t)) {
            return {WordAt<std::uint32_t>(bytes), WordAt<std::uint32_t>(bytes + size - sizeof(std::uint32_t))};
        }
        if (size == 0) return {};
        return {WordAt<std::uint8_t>(bytes) | WordAt<std::uint8_t>(bytes + size / 2) << 8 |
                    WordAt<std::uint8_t>(bytes + size - 1) << 16,
                0};
    }

    /// The two halves of the full product, folded together.
    static std::uint64_t Mix(std::uint64_t left, std::uint64_t right) {
        const unsigned __int128 product = static_cast<unsigned __int128>(left) * right;
        return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
    }

    /// Quick for the short keys that saves are made of, and spreads them well. A hash that nobody could steer would
    /// need a secret seed; a save is the player's own, so this one only has to be quick.
    static std::uint32_t Hash(std::string_view key) {
        constexpr std::uint64_t Odd[] = {0x9e3779b97f4a7c15, 0xd6e8feb86659fd93, 0xa0761d6478bd642f};
        std::uint64_t state = key.size() * Odd[0];
        for (; key.size() > MostShortKeyBytes; key.remove_prefix(MostShortKeyBytes)) {
            const Words words = WordsOf(key.substr(0, MostShortKeyBytes));
            state = Mix(words.first ^ Odd[1], words.last ^ state);
        }
        const Words words = WordsOf(key);
        return static_cast<std::uint32_t>(Mix(words.first ^ Odd[1], words.last ^ state ^ Odd[2]));
    }

    static bool Same(std::string_view one, std::string_view other) {
        if (one.size() != other.size()) return false;
        return one.size() <= MostShortKeyBytes ? WordsOf(one) == WordsOf(other) : one == other;
    }

    /// The number of the slot that holds the key, or of the empty one where it would go. There are slots.
    template <class KeyAt>
    std::size_t SlotOf(std::string_view key, std::uint32_t hash, const KeyAt& keyAt) const {
        const std::size_t mask = _slots.size() - 1;
        for (std::size_t number = hash & mask;; number = (number + 1) & mask) {
            const Slot& slot = _slots[number];
            if (slot.placeAfter == 0 || (slot.hash == hash && Same(keyAt(slot.placeAfter - 1), key))) return number;
        }
    }

    void Grow();

    std::vector<Slot> _slots;
    std::size_t _count = 0;
};

}  // namespace karvex::core
