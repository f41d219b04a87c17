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
    static constexpr std::string_view TemplateName = "mods/PvpLoadoutBulletInfoPopup";
    using PopupView::Show;

    void Describe(Fields& fields) override;
    void Setup(const Ref<SpecialBulletData>& shown, std::function<void()> onGetMore = {});
    void OnLocalize();
    void GetMore();

protected:
    void OnWillDismiss() override;

private:
    Ref<Label> bulletName;
    Ref<Label> bulletDescription;
    Ref<Label> bulletLore;
    Ref<Image> bulletImage;
    Ref<Label> bulletAmount;
    Ref<store::SpecialBulletsIconDisplay> bulletIconDisplay;
    Ref<SceneObject> actionButtonContainer;
    Ref<ui::CustomRotatedGradient> gradientFrame;
    std::function<void()> onGetMoreClick;
    Ref<SpecialBulletData> bullet;
};

}  // namespace karvex::mods
