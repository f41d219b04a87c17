#include "game/profilehub/nest/copy_id_buttons.h"

#include "engine/device/device.h"
#include "engine/widgets/controls/button.h"
#include "framework/localization/localization.h"
#include "framework/ui/toasts/toast_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/metagame/profile/player_holder.h"

namespace karvex::profilehub {

KARVEX_COMPONENT(CopyPublicID);
KARVEX_COMPONENT(CopyUserID);

namespace {

void ToastCopied() {
    App::ServicesProvider().GetToastService().Toast(localization::Localization::Get("CopiedToClipboard"));
}

}  // namespace

void CopyPublicID::OnCreate() {
    _button = GetComponent<Button>();
    // Placed on an object without a button, it has no press to follow.
    if (_button) _button->Clicked.Subscribe(this, &CopyPublicID::Clicked);
}

void CopyPublicID::Clicked() {
    Device::SetClipboard(App::MetagamePlayerHolder().Player().publicId);
    ShowToastMessageToPlayer();
}

void CopyPublicID::ShowToastMessageToPlayer() {
    ToastCopied();
}

void CopyUserID::OnCreate() {
    _button = GetComponent<Button>();
    // Placed on an object without a button, it has no press to follow.
    if (_button) _button->Clicked.Subscribe(this, &CopyUserID::Clicked);
}

void CopyUserID::Clicked() {
    Device::SetClipboard(App::UserId());
    ShowToastMessageToPlayer();
}

void CopyUserID::ShowToastMessageToPlayer() {
    ToastCopied();
}

}  // namespace karvex::profilehub
