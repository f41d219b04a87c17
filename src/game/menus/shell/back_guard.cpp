/*
 * Keeps the back-key checks as a list of owner and check pairs, in which one owner may hold
 * several entries.
 */
#include "game/menus/shell/back_guard.h"

#include <algorithm>

namespace karvex::menus {

void BackGuard::Add(const void* owner, Check check) {
    // An empty `std::function` is dropped here, because calling one throws.
    if (check) _checks.emplace_back(owner, std::move(check));
}

void BackGuard::Remove(const void* owner) {
    const auto last =
        std::find_if(_checks.rbegin(), _checks.rend(), [&](const auto& entry) { return entry.first == owner; });
    // A reverse iterator's `base()` lies one element after it, hence the `next` before erasing.
    if (last != _checks.rend()) _checks.erase(std::next(last).base());
}

bool BackGuard::Holds(const void* owner) const {
    return std::ranges::any_of(_checks, [&](const auto& entry) { return entry.first == owner; });
}

bool BackGuard::operator()() const {
    const std::vector<std::pair<const void*, Check>> asked = _checks;
    bool answer = true;
    for (const auto& [owner, check] : asked) answer = check();
    return answer;
}

}  // namespace karvex::menus
