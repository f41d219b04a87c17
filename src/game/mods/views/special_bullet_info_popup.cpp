/*
 * Fills the popup from one bullet's data in two steps: Setup does the pictures, frame colours and
 * button, then OnLocalize writes the texts. OnLocalize is also registered by name and works from
 * the stored _bullet, so the texts can be written again without another Setup. The caller's
 * callback is held from Setup until the popup is dismissed. Sounds are played only where Sounds()
 * finds a player.
 */
#include "game/mods/views/special_bullet_info_popup.h"

#include "base/strings.h"
#include "engine/math/gradient.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/gradients.h"
#include "game/app/holdings.h"
#include "game/menus/menu_music.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/store/packstore/views/card_views.h"

namespace karvex::mods {

KARVEX_COMPONENT(PvpLoadoutBulletInfoPopupView);

namespace {

// The menus' sounds; none while the menus are not loaded, when the popup is quiet.
menus::MenuMusic* Sounds() {
    return app::Holdings::Find<menus::MenuMusic>();
}

}  // namespace

void PvpLoadoutBulletInfoPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("bulletName", _bulletName);
    fields.Required("bulletDescription", _bulletDescription);
    fields.Required("bulletLore", _bulletLore);
    fields.Required("bulletImage", _bulletImage);
    fields.Required("bulletAmount", _bulletAmount);
    fields.Required("bulletIconDisplay", _bulletIconDisplay);
    fields.Required("actionButtonContainer", _actionButtonContainer);
    fields.Required("gradientFrame", _gradientFrame);
    fields.Method("GetMore", &PvpLoadoutBulletInfoPopupView::GetMore);
    fields.Method("OnLocalize", &PvpLoadoutBulletInfoPopupView::OnLocalize);
}

// The callback and its button are replaced before the bullet is checked, so a call with an empty
// bullet still changes them, while the picture and texts keep what an earlier call left.
void PvpLoadoutBulletInfoPopupView::Setup(const Ref<SpecialBulletData>& bullet, std::function<void()> onGetMoreClick) {
    _bullet = bullet;
    _onGetMoreClick = std::move(onGetMoreClick);
    _actionButtonContainer->SetActive(static_cast<bool>(_onGetMoreClick));
    // A caller that has no bullet to show (its card's bullet left the catalogue) opens the popup as it was.
    if (!_bullet) return;
    _bulletIconDisplay->SetIcon(*_bullet);
    _bulletImage->SetSprite(_bullet->StoreSprite1());
    const Color from = Color32::From(_bullet->FrameColor1()).ToColor();
    const Color to = Color32::From(_bullet->FrameColor2()).ToColor();
    _gradientFrame->SetGradient(Gradient::Between(from, to));
    if (menus::MenuMusic* sounds = Sounds()) sounds->PlayButtonPressClip();
    OnLocalize();
}

void PvpLoadoutBulletInfoPopupView::OnLocalize() {
    // Reachable by name before Setup, or after a Setup with an empty bullet, when there is nothing
    // to write from.
    if (!_bullet) return;
    _bulletName->SetText(ToUpper(_bullet->Title()));
    // Upper case outside its colour tags, which a label reads only in lower case.
    _bulletDescription->SetText(ToUpperOutsideTags(_bullet->GetLocalizedDescription()));
    _bulletLore->SetText(_bullet->Lore());
    _bulletAmount->SetText(_bullet->ShortAmountAndCapDescription());
}

void PvpLoadoutBulletInfoPopupView::GetMore() {
    if (menus::MenuMusic* sounds = Sounds()) sounds->PlayButtonPressClip();
    // Empty when Setup got no callback or the popup has been dismissed; calling an empty
    // std::function would throw std::bad_function_call.
    if (_onGetMoreClick) _onGetMoreClick();
}

void PvpLoadoutBulletInfoPopupView::OnWillDismiss() {
    PopupView::OnWillDismiss();
    if (menus::MenuMusic* sounds = Sounds()) sounds->PlayBackButtonClip();
    _onGetMoreClick = nullptr;
}

}  // namespace karvex::mods
