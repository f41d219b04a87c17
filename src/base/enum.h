#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Declares `enum class Name` (over int) together with its names, in a namespace or in a class:
///     KARVEX_ENUM(Currency, Soft, Hard = 5, Energy);
/// The list takes no trailing comma. `enum class Name;` forward-declares it.
#define KARVEX_ENUM(Name, ...) KARVEX_DECLARE_ENUM(Name, false, __VA_ARGS__)

/// The same for a set of bits, which also gets `|`, `&`, `~` and HasFlag, and is written as "A, B".
#define KARVEX_FLAGS(Name, ...) KARVEX_DECLARE_ENUM(Name, true, __VA_ARGS__)

// The list is used three times: as enumerators, as text for the names, and as variables that note their own values.
#define KARVEX_DECLARE_ENUM(Name, flags, ...)                                                              \
    enum class Name { __VA_ARGS__ };                                                                       \
    struct Name##Declaration {                                                                             \
        enum { IsFlags = flags };                                                                          \
        static const ::karvex::EnumTable& Table() {                                                        \
            static const ::karvex::EnumTable table(#Name, #__VA_ARGS__, flags,                             \
                                                   [] { ::karvex::detail::NotedEnumerator __VA_ARGS__; }); \
            return table;                                                                                  \
        }                                                                                                  \
    };                                                                                                     \
    static_assert(sizeof(::karvex::detail::EnumLink<Name, Name##Declaration>) > 0)

namespace karvex {

/// The names and values of one enum, in declaration order.
class EnumTable {
public:
    struct Entry {
        std::string_view name;
        int value;
    };

    EnumTable(std::string_view typeName, std::string_view declaration, bool isFlags, void (*noteValues)());
    ~EnumTable();

    std::string_view TypeName() const { return _typeName; }
    const std::vector<Entry>& Entries() const { return _entries; }
    /// The first name of the value; empty when it has none.
    std::string_view NameOf(int value) const;
    /// The name, the names of a set of flags, or else the number.
    std::string ToString(int value) const;
    /// Accepts a name, a whole number, or for flags several of them separated by commas.
    std::optional<int> TryParse(std::string_view text, bool ignoreCase) const;
    int Parse(std::string_view text, bool ignoreCase) const;

private:
    std::string_view _typeName;
    bool _isFlags;
    std::vector<Entry> _entries;
};

namespace detail {

/// Stands in for an enumerator while a table is built, and adds its value to that table.
struct NotedEnumerator {
    NotedEnumerator();
    NotedEnumerator(int explicitValue);
    NotedEnumerator(const NotedEnumerator& other);
    ~NotedEnumerator();
    operator int() const { return value; }

    int value;
};

// A class cannot specialise a template of another scope, so the way from an enum to its declaration is a friend
// function that EnumKey declares and EnumLink defines.
template <class E>
struct EnumKey {
    friend constexpr auto DeclarationOf(EnumKey);
};

template <class E, class Declaration>
struct EnumLink {
    friend constexpr auto DeclarationOf(EnumKey<E>) { return Declaration(); }
};

template <class E>
using EnumDeclaration = decltype(DeclarationOf(EnumKey<E>()));

}  // namespace detail

/// An enum declared with KARVEX_ENUM or KARVEX_FLAGS.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { DeclarationOf(detail::EnumKey<E>()); };

template <class E>
concept FlagsEnum = NamedEnum<E> && static_cast<bool>(detail::EnumDeclaration<E>::IsFlags);

template <NamedEnum E>
const EnumTable& EnumTableOf() {
    return detail::EnumDeclaration<E>::Table();
}

/// The value's name; its number when it has none.
template <NamedEnum E>
std::string EnumName(E value) {
    return EnumTableOf<E>().ToString(static_cast<int>(value));
}

template <NamedEnum E>
bool IsDefined(E value) {
    return !EnumTableOf<E>().NameOf(static_cast<int>(value)).empty();
}

/// Reads a name or a number; a number need not be one of the declared values.
template <NamedEnum E>
std::optional<E> TryParseEnum(std::string_view text, bool ignoreCase = false) {
    const std::optional<int> value = EnumTableOf<E>().TryParse(text, ignoreCase);
    if (!value) return std::nullopt;
    return static_cast<E>(*value);
}

/// As TryParseEnum, but throws ArgumentError.
template <NamedEnum E>
E ParseEnum(std::string_view text, bool ignoreCase = false) {
    return static_cast<E>(EnumTableOf<E>().Parse(text, ignoreCase));
}

/// Every value, in declaration order.
template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const EnumTable::Entry& entry : EnumTableOf<E>().Entries()) values.push_back(static_cast<E>(entry.value));
    return values;
}

template <FlagsEnum E>
constexpr E operator|(E left, E right) {
    return static_cast<E>(static_cast<int>(left) | static_cast<int>(right));
}
template <FlagsEnum E>
constexpr E operator&(E left, E right) {
    return static_cast<E>(static_cast<int>(left) & static_cast<int>(right));
}
template <FlagsEnum E>
constexpr E operator~(E flags) {
    return static_cast<E>(~static_cast<int>(flags));
}
template <FlagsEnum E>
constexpr E& operator|=(E& left, E right) {
    return left = left | right;
}
template <FlagsEnum E>
constexpr E& operator&=(E& left, E right) {
    return left = left & right;
}
template <FlagsEnum E>
constexpr bool HasFlag(E flags, E wanted) {
    return (flags & wanted) == wanted;
}

}  // namespace karvex
