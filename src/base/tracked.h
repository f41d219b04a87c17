#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace karvex {

class Tracked;

/// Tells whether one Tracked object still exists. May be copied and dropped on any thread.
class Lifeline {
public:
    Lifeline() = default;
    explicit Lifeline(const Tracked* target);
    Lifeline(const Lifeline& other) noexcept;
    Lifeline(Lifeline&& other) noexcept : _cell(std::exchange(other._cell, nullptr)) {}
    Lifeline& operator=(Lifeline other) noexcept {
        std::swap(_cell, other._cell);
        return *this;
    }
    ~Lifeline();

    /// The object, or null once it is gone.
    Tracked* Target() const { return _cell ? _cell->target : nullptr; }
    bool IsAlive() const { return _cell && _cell->target; }
    /// True when there was an object and it is gone.
    bool HasExpired() const { return _cell && !_cell->target; }
    /// The object's `Tracked::Identity()`, also after its end; 0 for a lifeline of nothing.
    std::uint64_t Identity() const { return _cell ? _cell->identity : 0; }

private:
    friend class Tracked;

    struct Cell {
        Tracked* target;
        std::atomic<int> holders;
        std::uint64_t identity;
    };

    Cell* _cell = nullptr;
};

/// The base of whatever can be pointed at weakly: by a Ref, a Guard or a Signal's subscription.
/// Interfaces do not derive from it; the classes that implement them do. A copy is a new identity.
class Tracked {
public:
    Tracked() = default;
    Tracked(const Tracked&) noexcept {}
    Tracked& operator=(const Tracked&) noexcept { return *this; }
    virtual ~Tracked();

    /// Makes every reference to this object, present and future, read as empty ahead of its destructor.
    void ExpireReferences();

    /// A number that no other object of the process ever has, also after this one's end: a record that must recognise
    /// an object keeps this, or a Ref, and never its address, which the next object made may take over.
    std::uint64_t Identity() const { return OwnLifeline().Identity(); }

private:
    friend class Lifeline;

    const Lifeline& OwnLifeline() const;

    mutable Lifeline _lifeline;
};

namespace detail {
[[noreturn]] void ThrowNotTracked();
}

/// The Tracked base of an object, which may be known only by an interface. Throws when it has none.
template <class T>
const Tracked* TrackedOf(const T* object) {
    static_assert(sizeof(T) > 0, "Include the header of the referenced type");
    if constexpr (std::is_convertible_v<const T*, const Tracked*>) {
        return object;
    } else {
        static_assert(std::is_abstract_v<T> || std::has_virtual_destructor_v<T>, "The type must derive from Tracked");
        const auto* tracked = dynamic_cast<const Tracked*>(object);
        if (object && !tracked) detail::ThrowNotTracked();
        return tracked;
    }
}

}  // namespace karvex
