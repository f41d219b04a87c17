#pragma once

#include <functional>
#include <string_view>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::store {
class SpecialBulletsIconDisplay;
}
namespace karvex::ui {
class CustomRotatedGradient;
}

namespace karvex::mods {

class SpecialBulletData;

/// One special bullet in detail: name, description, lore, amount, icon and picture, with a way to get more when the
/// caller gives one.
class PvpLoadoutBulletInfoPopupView final : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "PvpLoadoutBulletInfoPopup";
    using PopupView::Show;

    void Describe(Fields& fields) override;
    void Setup(const Ref<SpecialBulletData>& bullet, std::function<void()> onGetMoreClick = {});
    void OnLocalize();
    void GetMore();

protected:
    void OnWillDismiss() override;

private:
    Ref<Label> _bulletName;
    Ref<Label> _bulletDescription;
    Ref<Label> _bulletLore;
    Ref<Image> _bulletImage;
    Ref<Label> _bulletAmount;
    Ref<store::SpecialBulletsIconDisplay> _bulletIconDisplay;
    Ref<SceneObject> _actionButtonContainer;
    Ref<ui::CustomRotatedGradient> _gradientFrame;
    std::function<void()> _onGetMoreClick;
    Ref<SpecialBulletData> _bullet;
};

}  // namespace karvex::mods
