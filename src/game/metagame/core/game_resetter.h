#pragma once

namespace karvex::metagame {

/// Starts the game over.
class IGameResetter {
public:
    virtual ~IGameResetter() = default;
    virtual void Reset() = 0;
};

/// Restarts the application.
class GameResetter final : public IGameResetter {
public:
    void Reset() override;
};

}  // namespace karvex::metagame
