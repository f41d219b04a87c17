#pragma once

#include "base/enum.h"
#include "base/signal.h"
#include "game/metagame/handlers/purchase_handlers.h"

namespace karvex::menus {
enum class MenusScreen;
}

namespace karvex::store {

KARVEX_ENUM(RefundPopupShowOrigin, Home = 1, PvpBattle = 2);

/// Knows whether the game server has blocked the player over refunded purchases.
class IRefundService {
public:
    virtual ~IRefundService() = default;

    Signal<RefundPopupShowOrigin> ShowPlayerBlockedPopup;
    /// An answer from the server has changed the status.
    Signal<> BlockStatusChanged;

    virtual bool IsPlayerBlocked() const = 0;
    virtual std::int64_t GemsNecessaryToUnblock() const = 0;
    /// Answers whether the player is blocked.
    virtual bool ShowPlayerBlockedPopupIfPlayerIsBlocked(RefundPopupShowOrigin origin) = 0;
    /// Reminds a blocked player on the home screen.
    virtual void OnScreenChange(menus::MenusScreen screen) = 0;
};

/// Asks for the block status at each connection, and whenever the server says that it has changed.
class RefundService final : public Tracked, public IRefundService {
public:
    RefundService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status);

    bool IsPlayerBlocked() const override { return _status.isPlayerBlocked; }
    std::int64_t GemsNecessaryToUnblock() const override { return _status.gemsNecessaryToUnblock; }
    bool ShowPlayerBlockedPopupIfPlayerIsBlocked(RefundPopupShowOrigin origin) override;
    void OnScreenChange(menus::MenusScreen screen) override;

private:
    void FetchStatus();
    void OnBlockStatusPushed();

    metagame::RefundSystemHandler _handler;
    metagame::PlayerBlockStatus _status;
};

}  // namespace karvex::store
