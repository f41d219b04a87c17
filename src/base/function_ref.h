/*
 * Passes a callable as two pointers, one to the object and one to a function that knows its type,
 * with no allocation and no copy of the callable.
 */
#pragma once

#include <type_traits>
#include <utility>

namespace karvex {

template <class Signature>
class FunctionRef;

/// A borrowed callable, for parameters that are called before the function returns. Never store one.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
public:
    // Shutting out FunctionRef itself leaves copying to the copy constructor; otherwise a copy
    // would point at the other reference.
    template <class Callable>
        requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef> &&
                 std::is_invocable_r_v<Result, Callable&, Args...>)
    FunctionRef(Callable&& callable)
        : _callable(const_cast<void*>(static_cast<const void*>(&callable))),
          _call([](void* target, Args... args) -> Result {
              return static_cast<Result>(
                  (*static_cast<std::remove_reference_t<Callable>*>(target))(std::forward<Args>(args)...));
          }) {}

    Result operator()(Args... args) const { return _call(_callable, std::forward<Args>(args)...); }

private:
    void* _callable;
    Result (*_call)(void*, Args...);
};

}  // namespace karvex
