#pragma once

#include <array>
#include <cstring>

namespace karvex {

/// Any pointer to a member function with its type erased, so that it can be stored and compared.
class MethodPointer {
public:
    MethodPointer() = default;

    template <class Function, class Class>
    explicit MethodPointer(Function Class::* method) {
        static_assert(sizeof(method) == sizeof(_words));
        std::memcpy(&_words, &method, sizeof(method));
    }

    /// The pointer as it was given; `Method` must be its exact type.
    template <class Method>
    Method As() const {
        Method method;
        std::memcpy(&method, &_words, sizeof(method));
        return method;
    }

    bool operator==(const MethodPointer&) const = default;

private:
    std::array<const void*, 2> _words{};
};

}  // namespace karvex
