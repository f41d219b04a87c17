#pragma once

#include <memory>
#include <string>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
class Button;
}  // namespace karvex

namespace karvex::pvp {

class ArenaMatchMakingHandler;
class ArenaLoadingPopup;

/// The way into a match until the PvP hub exists: the arena's energy and a Battle button, which searches for a match
/// and plays it.
class ArenaTestEntry : public ui::PopupView {
public:
    ArenaTestEntry();
    ~ArenaTestEntry() override;

    void Describe(Fields& fields) override;
    void OnBattle();
    void OnClose() { Dismiss(); }

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnMatchReady(bool ready);
    void OnConnectionError(const std::string& reason);
    void OnCancel();

    Ref<Label> _energy;
    Ref<Label> _status;
    Ref<Button> _battle;
    std::unique_ptr<ArenaMatchMakingHandler> _matchmaking;
    Ref<ArenaLoadingPopup> _loading;
};

}  // namespace karvex::pvp
