#pragma once

#include <cstdint>

#include "base/signal.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/lazy_view.h"

namespace karvex {
class Label;
}

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::store {

class IRefundService;
enum class RefundPopupShowOrigin;

/// Tells a player blocked over a refunded purchase how many gems lift the block, with a way to the gem packs.
class RefundPlayerBlockedPopup : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "RefundPlayerBlockedPopupRevamped";

    Signal<> GetGemsClicked;

    void Describe(Fields& fields) override;

    void Show(std::int64_t gemsNecessaryToUnblock);
    void OnGetGemsClick();

private:
    Ref<Label> _messageLabel;
    Ref<Label> _gemsLabel;
};

/// Shows the blocked-player popup whenever the refund service asks for it; from the popup the player can go to the
/// store's gem packs.
class RefundPlayerBlockedPopupViewController : public Tracked {
public:
    RefundPlayerBlockedPopupViewController(Ref<IRefundService> service, Ref<menus::MenusUiControl> uiControl,
                                           ui::LazyViewReference<RefundPlayerBlockedPopup> popup);
    ~RefundPlayerBlockedPopupViewController() override;

    void Dispose();

private:
    void OnShowPlayerBlockedPopup(RefundPopupShowOrigin origin);
    void OnBlockStatusChanged();
    void OnGetGems();

    Ref<IRefundService> _service;
    Ref<menus::MenusUiControl> _uiControl;
    ui::LazyViewReference<RefundPlayerBlockedPopup> _popup;
};

}  // namespace karvex::store
