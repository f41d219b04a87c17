#pragma once

#include <cstdlib>
#include <string>

#include "drive/driver.h"

namespace karvex::economy {

/// A screenshot into the folder that KARVEX_SHOTS names, when it is set; nothing otherwise, so that test runs side by
/// side never write over each other's pictures.
inline void Shot(drive::Driver& game, const std::string& name) {
    if (const char* folder = std::getenv("KARVEX_SHOTS")) game.Screenshot(std::string(folder) + "/" + name);
}

}  // namespace karvex::economy
