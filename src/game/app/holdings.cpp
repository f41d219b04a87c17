/*
 * Releases held objects newest first, and handles a failed lookup by starting the App or throwing.
 */
#include "game/app/holdings.h"

#include "base/errors.h"
#include "base/type_name.h"
#include "game/app/app.h"

namespace karvex::app {

void Holdings::Clear() {
    while (!_releases.empty()) {
        // Taken off the list before it runs, so a release that reaches this list again cannot meet
        // itself. Own's object leaves its slot before its ownership is dropped.
        const std::function<void()> release = std::move(_releases.back());
        _releases.pop_back();
        release();
    }
}

void Holdings::EnsureApp() {
    // Called for its side effect; Get then looks in the slot again.
    App::Instance();
}

void Holdings::ThrowMissing(const std::type_info& type) {
    throw InvalidOperationError("App holds no " + TypeName(type));
}

}  // namespace karvex::app
