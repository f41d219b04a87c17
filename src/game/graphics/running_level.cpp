/*
 * Holds the level in play in one slot; a reference from Get shows whatever Set stores later.
 */
#include "game/graphics/running_level.h"

#include "engine/scene/global.h"

namespace karvex::graphics {
namespace {

Global<Ref<RunningLevel>> current;

}  // namespace

const Ref<RunningLevel>& RunningLevel::Get() {
    return *current;
}
void RunningLevel::Set(Ref<RunningLevel> level) {
    *current = level;
}

}  // namespace karvex::graphics
