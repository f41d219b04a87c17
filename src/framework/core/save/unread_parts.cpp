/*
 * Runs each load behind a catch and keeps one flag, shared by all parts, that stays set from a
 * failure until Take reads and clears it.
 */
#include "framework/core/save/unread_parts.h"

#include <utility>

#include "base/errors.h"
#include "base/log.h"
#include "engine/scene/global.h"

namespace karvex::core::UnreadParts {

namespace {

Global<bool> passedOver;

}  // namespace

bool Load(std::string_view part, FunctionRef<void()> load) {
    try {
        load();
        return true;
    } catch (const Error& error) {
        Log::Error("The saved {} cannot be read and is passed over: {}", part, error.what());
        *passedOver = true;
        return false;
    }
}

bool Take() {
    return std::exchange(*passedOver, false);
}

}  // namespace karvex::core::UnreadParts
