#include "game/store/refund_service.h"

#include "base/guard.h"
#include "game/menus/menus_screen.h"

namespace karvex::store {

RefundService::RefundService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status)
    : _handler(communication) {
    _handler.OnReceivePushRequestPlayerBlockStatusEvent.Subscribe(this, &RefundService::FetchStatus);
    status.Connected.Subscribe(this, &RefundService::FetchStatus);
    if (status.IsConnected()) FetchStatus();
}

void RefundService::FetchStatus() {
    _handler.GetPlayerBlockStatus(Guard(this, [this](const std::optional<metagame::PlayerBlockStatus>& status) {
        if (status) _status = *status;
    }));
}

bool RefundService::ShowPlayerBlockedPopupIfPlayerIsBlocked(RefundPopupShowOrigin origin) {
    if (!IsPlayerBlocked()) return false;
    ShowPlayerBlockedPopup(origin);
    return true;
}

void RefundService::OnScreenChange(menus::MenusScreen screen) {
    if (screen == menus::MenusScreen::Home) ShowPlayerBlockedPopupIfPlayerIsBlocked(RefundPopupShowOrigin::Home);
}

}  // namespace karvex::store
