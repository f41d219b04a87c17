#include "game/store/popups/refund_blocked_popup.h"

#include "base/log.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/refund_service.h"

namespace karvex::store {

KARVEX_COMPONENT(RefundPlayerBlockedPopup);

void RefundPlayerBlockedPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("messageLabel", _messageLabel);
    fields.Required("gemsLabel", _gemsLabel);
    fields.Method("OnGetGemsClick", &RefundPlayerBlockedPopup::OnGetGemsClick);
}

void RefundPlayerBlockedPopup::Show(std::int64_t gemsNecessaryToUnblock) {
    const std::int64_t shown = App::UiHardCurrencyMultiplier().GetDisplayValue(gemsNecessaryToUnblock);
    _messageLabel->SetText(localization::Localization::Format("RefundBlockedMessage", shown));
    _gemsLabel->SetText(localization::Localization::Format("HardCurrency", shown));
    if (!IsShowing()) ShowAfterStackClear();
}

void RefundPlayerBlockedPopup::OnGetGemsClick() {
    Dismiss();
    GetGemsClicked();
}

RefundPlayerBlockedPopupViewController::RefundPlayerBlockedPopupViewController(
    Ref<IRefundService> service, Ref<menus::MenusUiControl> uiControl,
    ui::LazyViewReference<RefundPlayerBlockedPopup> popup)
    : _service(std::move(service)), _uiControl(std::move(uiControl)), _popup(std::move(popup)) {
    // The menus look the service up; a game that registers none never shows the popup. The handlers below are reached
    // only through the service's events, so they need not ask again.
    if (!_service) return;
    _service->ShowPlayerBlockedPopup.Subscribe(this, &RefundPlayerBlockedPopupViewController::OnShowPlayerBlockedPopup);
    _service->BlockStatusChanged.Subscribe(this, &RefundPlayerBlockedPopupViewController::OnBlockStatusChanged);
}

RefundPlayerBlockedPopupViewController::~RefundPlayerBlockedPopupViewController() {
    Dispose();
}

void RefundPlayerBlockedPopupViewController::Dispose() {
    if (_service) {
        _service->ShowPlayerBlockedPopup.UnsubscribeAll(this);
        _service->BlockStatusChanged.UnsubscribeAll(this);
    }
    if (_popup.Initialized()) {
        if (const Ref<RefundPlayerBlockedPopup> popup = _popup.Value()) popup->GetGemsClicked.UnsubscribeAll(this);
    }
    _service = {};
}

void RefundPlayerBlockedPopupViewController::OnShowPlayerBlockedPopup(RefundPopupShowOrigin origin) {
    // The popup is made on first use, from the menus' popup factory: none when that factory has gone.
    const Ref<RefundPlayerBlockedPopup> popup = _popup.Value();
    if (!popup) return;
    Log::Info("[Refund] the player is blocked until they make up {} gems ({})", _service->GemsNecessaryToUnblock(),
              EnumName(origin));
    popup->GetGemsClicked.UnsubscribeAll(this);
    popup->GetGemsClicked.Subscribe(this, &RefundPlayerBlockedPopupViewController::OnGetGems);
    popup->Show(_service->GemsNecessaryToUnblock());
}

/// The status often arrives after the home screen has shown, or changes while it is up: the player hears of it there
/// rather than at their next visit. Elsewhere it waits for the home screen.
void RefundPlayerBlockedPopupViewController::OnBlockStatusChanged() {
    // Outside the menus there is no home screen to tell; the status waits for it.
    const Ref<menus::MenusUiControl> uiControl = _uiControl ? _uiControl : menus::MenusUiControl::Find();
    if (!uiControl) return;
    if (uiControl->CurrentScreenType() == menus::MenusScreen::Home) _service->OnScreenChange(menus::MenusScreen::Home);
}

void RefundPlayerBlockedPopupViewController::OnGetGems() {
    const Ref<menus::MenusUiControl> uiControl = _uiControl ? _uiControl : menus::MenusUiControl::Find();
    if (uiControl) PresentPackStore(uiControl->ViewPresenter(), Category::HardCurrency);
}

}  // namespace karvex::store
