#include "framework/ui/screens/back_key.h"

#include "engine/scene/global.h"

namespace karvex::ui {
namespace {

Global<bool> claimed;

}  // namespace

void BackKey::Claim() {
    *claimed = true;
}

bool BackKey::ReleaseClaim() {
    const bool wasClaimed = *claimed;
    *claimed = false;
    return wasClaimed;
}

}  // namespace karvex::ui
