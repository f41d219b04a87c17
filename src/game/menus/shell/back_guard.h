#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace karvex::menus {

/// The checks that may hold back the back key, added and taken out by whoever shows something that must not be left
/// with it. Every check is asked, in the order added, and the last one's answer counts; with none, back may act.
/// The last check added is the one in force, as a single settable check would be, but a feature that is done takes
/// out only its own: two tutorials overlapping would otherwise clear each other's guard and leave back open.
class BackGuard {
public:
    using Check = std::function<bool()>;

    /// `owner` tells the check apart when it is taken out.
    void Add(const void* owner, Check check);
    /// Takes out the check that `owner` added last; nothing when it added none.
    void Remove(const void* owner);
    bool Holds(const void* owner) const;
    bool Empty() const { return _checks.empty(); }
    explicit operator bool() const { return !Empty(); }

    /// A check may add or take out checks while it is asked; those asked are the ones held when the asking began.
    bool operator()() const;

private:
    std::vector<std::pair<const void*, Check>> _checks;
};

}  // namespace karvex::menus
