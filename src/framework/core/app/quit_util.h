#pragma once

#include <memory>

namespace karvex::core {

/// One way of leaving the game.
class IAppQuitter {
public:
    virtual ~IAppQuitter() = default;
    virtual void Quit() = 0;
};

/// Leaves the game through the quitter of this platform, made on first use.
class Quitter {
public:
    void Quit();
    IAppQuitter& AppQuitter();

private:
    std::unique_ptr<IAppQuitter> _appQuitter;
};

namespace QuitUtil {

/// Leaves the game at the player's wish, through one shared quitter.
void Quit();

}  // namespace QuitUtil

// Nor are there Android helpers beside the quitter: the engine talks to no Java layer, so no native hash map is ever
// made from a map, and no native call leaves argument references to release.

}  // namespace karvex::core
