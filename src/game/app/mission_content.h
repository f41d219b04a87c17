/*
 * Declares a routine with which callers can wait for the manifest.
 */
#pragma once

#include "engine/routines/routine.h"

namespace karvex::app {

Routine WaitForManifest();

}  // namespace karvex::app
