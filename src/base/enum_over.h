#pragma once

#include <cstddef>
#include <type_traits>

#include "base/enum.h"

/// As KARVEX_ENUM, but stored in a whole-number type of its own rather than an int, for a value kept in one byte:
///     KARVEX_ENUM_OVER(Status, std::uint8_t, ToDue = 0, Claimed = 3);
/// Its values fit that type. Names, parsing and fields work as for any other enum.
#define KARVEX_ENUM_OVER(Name, Underlying, ...)                                            \
    enum class Name : Underlying { __VA_ARGS__ };                                          \
    struct Name##Declaration {                                                             \
        enum { IsFlags = false };                                                          \
        static const ::karvex::EnumTable& Table() {                                        \
            static const ::karvex::detail::SizedEnumTable table(                           \
                {sizeof(Underlying), ::std::is_signed_v<Underlying>}, #Name, #__VA_ARGS__, \
                [] { ::karvex::detail::NotedEnumerator __VA_ARGS__; });                    \
            return table;                                                                  \
        }                                                                                  \
    };                                                                                     \
    static_assert(sizeof(::karvex::detail::EnumLink<Name, Name##Declaration>) > 0)

namespace karvex::detail {

/// How an enum's values are laid out in memory.
struct EnumStorage {
    std::size_t size = sizeof(int);
    bool isSigned = true;
};

/// The table of an enum stored in another type than an int; fields find its storage through `EnumStorageOf`.
class SizedEnumTable : public EnumTable {
public:
    SizedEnumTable(EnumStorage storage, std::string_view typeName, std::string_view declaration, void (*noteValues)());
    ~SizedEnumTable();
    SizedEnumTable(const SizedEnumTable&) = delete;
    SizedEnumTable& operator=(const SizedEnumTable&) = delete;
};

/// That of a table made by KARVEX_ENUM_OVER; an int for any other.
EnumStorage EnumStorageOf(const EnumTable& table);

}  // namespace karvex::detail
