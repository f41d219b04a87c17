/*
 * Keeps two process-wide marks for the back key: a claim that lasts until it is released, and the
 * frame of the last answer, which lapses by itself when the frame count moves on.
 */
#include "framework/ui/screens/back_key.h"

#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex::ui {
namespace {

Global<bool> claimed;
// No frame counted up from zero equals -1, so nothing reads as answered before the first mark.
Global<int> answeredFrame{-1};

}  // namespace

void BackKey::Claim() {
    *claimed = true;
}

bool BackKey::ReleaseClaim() {
    const bool wasClaimed = *claimed;
    *claimed = false;
    return wasClaimed;
}

void BackKey::MarkAnswered() {
    *answeredFrame = Time::FrameCount();
}

bool BackKey::WasAnswered() {
    return *answeredFrame == Time::FrameCount();
}

}  // namespace karvex::ui
