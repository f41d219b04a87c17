#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"

namespace karvex::level {

/// On a screen's root: calls what its designer has named when the screen comes and goes. It is the interface's screen,
/// named after its place because the engine's `Screen` is the device's display.
class GameScreen : public Component {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

protected:
    void OnEnable() override { _onEnable.Invoke(*this); }
    void OnDisable() override { _onDisable.Invoke(*this); }

private:
    Handlers _onEnable;
    Handlers _onDisable;
};

/// The same, with calls for each kind of level that a briefing may introduce.
class BriefingScreen : public GameScreen {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

private:
    void OnEnable() override;

    Handlers _onSinglePlayer;
    Handlers _onZivazAru;
    Handlers _onPvp;
};

}  // namespace karvex::level
