#pragma once

#include <compare>
#include <string_view>

namespace karvex::core {

/// The base of a closed set of values that carry a name, an id and whatever T adds. T lists its values, in order, in
/// `static std::span<const T> GetAll()`.
/// One base serves every such set. Equality takes both the id and the name; for the sets the game declares, whose ids
/// are unique, that agrees with equality by id alone. Values of two sets are of two types that do not compare, and a
/// value here is never missing (the look-ups answer null instead), so no comparison needs to stand for one. A value's
/// text is its Name(), and where a hash is wanted it is the Id().
template <class T>
class Enumeration {
public:
    static int Count() { return static_cast<int>(T::GetAll().size()); }

    /// Null when there is none.
    static const T* GetById(int id) {
        for (const T& value : T::GetAll()) {
            if (value.Id() == id) return &value;
        }
        return nullptr;
    }
    static const T* FromString(std::string_view name) {
        for (const T& value : T::GetAll()) {
            if (value.Name() == name) return &value;
        }
        return nullptr;
    }

    constexpr std::string_view Name() const { return _name; }
    constexpr int Id() const { return _id; }

    constexpr bool operator==(const Enumeration&) const = default;
    constexpr std::weak_ordering operator<=>(const Enumeration& other) const { return _id <=> other._id; }

protected:
    /// The name is a literal.
    constexpr Enumeration(std::string_view name, int id) : _name(name), _id(id) {}

private:
    std::string_view _name;
    int _id;
};

}  // namespace karvex::core
