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

menus::MenuMusic* Sounds() {
    return app::Holdings::Find<menus::MenuMusic>();
}

}  // namespace

void PvpLoadoutBulletInfoPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("bulletName", bulletName);
    fields.Required("bulletDescription", bulletDescription);
    fields.Required("bulletLore", bulletLore);
    fields.Required("bulletImage", bulletImage);
    fields.Required("bulletAmount", bulletAmount);
    fields.Required("bulletIconDisplay", bulletIconDisplay);
    fields.Required("actionButtonContainer", actionButtonContainer);
    fields.Required("gradientFrame", gradientFrame);
    fields.Method("GetMore", &PvpLoadoutBulletInfoPopupView::GetMore);
    fields.Method("OnLocalize", &PvpLoadoutBulletInfoPopupView::OnLocalize);
}

void PvpLoadoutBulletInfoPopupView::Setup(const Ref<SpecialBulletData>& shown, std::function<void()> onGetMore) {
    bullet = shown;
    onGetMoreClick = std::move(onGetMore);
    actionButtonContainer->SetActive(static_cast<bool>(onGetMoreClick));
    // A caller that has no bullet to show (its card's bullet left the catalogue) opens the popup as it was.
    if (!bullet) return;
    bulletIconDisplay->SetIcon(*bullet);
    // The authored picture, or else the offer picture of the bullets' bundle: the shipped bullets leave theirs empty
    // and keep their pictures in the bundle.
    const Sprite picture =
        bullet->StoreSprite1() ? bullet->StoreSprite1() : bullet->GetSprite(SpecialBulletSpriteType::MainOffer);
    bulletImage->SetSprite(picture);
    const Color from = Color32::From(bullet->FrameColor1()).ToColor();
    const Color to = Color32::From(bullet->FrameColor2()).ToColor();
    gradientFrame->SetGradient(Gradient::Between(from, to));
    if (menus::MenuMusic* sounds = Sounds()) sounds->PlayButtonPressClip();
    OnLocalize();
}

void PvpLoadoutBulletInfoPopupView::OnLocalize() {
    if (!bullet) return;
    bulletName->SetText(ToUpper(bullet->Title()));
    // Upper case outside its colour tags, which a label reads only in lower case.
    bulletDescription->SetText(ToUpperOutsideTags(bullet->GetLocalizedDescription()));
    bulletLore->SetText(bullet->Lore());
    bulletAmount->SetText(bullet->ShortAmountAndCapDescription());
}

void PvpLoadoutBulletInfoPopupView::GetMore() {
    if (menus::MenuMusic* sounds = Sounds()) sounds->PlayButtonPressClip();
    if (onGetMoreClick) onGetMoreClick();
}

void PvpLoadoutBulletInfoPopupView::OnWillDismiss() {
    PopupView::OnWillDismiss();
    if (menus::MenuMusic* sounds = Sounds()) sounds->PlayBackButtonClip();
    onGetMoreClick = nullptr;
}

}  // namespace karvex::mods
