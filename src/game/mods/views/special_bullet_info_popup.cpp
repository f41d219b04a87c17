#include "game/mods/views/special_bullet_info_popup.h"

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/app/holdings.h"
#include "game/menus/menu_music.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/store/packstore/views/card_views.h"

namespace karvex::mods {

KARVEX_COMPONENT(PvpLoadoutBulletInfoPopupView);

namespace {

menus::MenuMusic* Sounds() {
    return app::Holdings::Find<menus::MenuMusic>();
}

}  // namespace

void PvpLoadoutBulletInfoPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("bulletName", _bulletName);
    fields("bulletDescription", _bulletDescription);
    fields("bulletLore", _bulletLore);
    fields("bulletImage", _bulletImage);
    fields("bulletAmount", _bulletAmount);
    fields("bulletIconDisplay", _bulletIconDisplay);
    fields("actionButtonContainer", _actionButtonContainer);
    fields("gradientFrame", _gradientFrame);
    fields.Method("GetMore", &PvpLoadoutBulletInfoPopupView::GetMore);
}

void PvpLoadoutBulletInfoPopupView::Setup(const Ref<SpecialBulletData>& bullet, std::function<void()> onGetMoreClick) {
    _bullet = bullet;
    _onGetMoreClick = std::move(onGetMoreClick);
    if (_actionButtonContainer) _actionButtonContainer->SetActive(static_cast<bool>(_onGetMoreClick));
    if (!bullet) return;
    if (_bulletIconDisplay) _bulletIconDisplay->SetIcon(*bullet);
    if (_bulletImage) {
        // The authored picture, or else the offer picture of the bullets' bundle: the shipped bullets leave theirs
        // empty and keep their pictures in the bundle.
        const Sprite picture =
            bullet->StoreSprite1() ? bullet->StoreSprite1() : bullet->GetSprite(SpecialBulletSpriteType::MainOffer);
        _bulletImage->SetSprite(picture);
    }
    if (_gradientFrame) {
        _gradientFrame->SetColor(bullet->FrameColor1());
        _gradientFrame->SetGradient(bullet->FrameColor2());
    }
    if (menus::MenuMusic* sounds = Sounds()) sounds->PlayButtonPressClip();
    OnLocalize();
}

void PvpLoadoutBulletInfoPopupView::OnLocalize() {
    if (!_bullet) return;
    if (_bulletName) _bulletName->SetText(ToUpper(_bullet->Title()));
    // Upper case outside its colour tags, which a label reads only in lower case.
    if (_bulletDescription) _bulletDescription->SetText(ToUpperOutsideTags(_bullet->GetLocalizedDescription()));
    if (_bulletLore) _bulletLore->SetText(_bullet->Lore());
    if (_bulletAmount) _bulletAmount->SetText(_bullet->ShortAmountAndCapDescription());
}

void PvpLoadoutBulletInfoPopupView::GetMore() {
    if (menus::MenuMusic* sounds = Sounds()) sounds->PlayButtonPressClip();
    if (_onGetMoreClick) _onGetMoreClick();
}

void PvpLoadoutBulletInfoPopupView::OnWillDismiss() {
    PopupView::OnWillDismiss();
    if (menus::MenuMusic* sounds = Sounds()) sounds->PlayBackButtonClip();
    _onGetMoreClick = nullptr;
}

}  // namespace karvex::mods
