#include "game/store/refund_service.h"

#include "base/guard.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/connection/metagame_client.h"
#include "game/metagame/core/metagame_initializer.h"

namespace karvex::store {

RefundService::RefundService(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status)
    : _handler(communication) {
    _handler.OnReceivePushRequestPlayerBlockStatusEvent.Subscribe(this, &RefundService::OnBlockStatusPushed);
    status.Connected.Subscribe(this, &RefundService::FetchStatus);
    if (status.IsConnected()) FetchStatus();
}

void RefundService::FetchStatus() {
    _handler.GetPlayerBlockStatus(Guard(this, [this](const std::optional<metagame::PlayerBlockStatus>& status) {
        // A failed request leaves the known status as it is; the next fetch asks again.
        if (!status) return;
        const bool changed = status->isPlayerBlocked != _status.isPlayerBlocked ||
                             status->gemsNecessaryToUnblock != _status.gemsNecessaryToUnblock;
        _status = *status;
        if (changed) BlockStatusChanged();
    }));
}

/// A block or its end changes what the server holds of the player, so the profile is synced as well.
void RefundService::OnBlockStatusPushed() {
    FetchStatus();
    App::MetagameInitializer().MetagameClient().SyncLocalProfileOfCurrentPlayer();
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
