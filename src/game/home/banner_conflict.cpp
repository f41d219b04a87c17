#include "game/home/banner_conflict.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_system.h"

namespace karvex::home {

namespace {

void ShowButton(const Ref<Button>& button, bool shown) {
    button->GetSceneObject().SetActive(shown);
}

/// Takes a copy, since the action may set the banner up again. A button pressed before any setup does nothing.
void Press(BannerConflict::Action action) {
    if (action) action();
}

}  // namespace

KARVEX_COMPONENT(BannerConflict);

void BannerConflict::Describe(Fields& fields) {
    fields.Required("labelLeft", _labelLeft);
    fields.Required("labelRight", _labelRight);
    fields.Required("labelContent", _labelContent);
    fields.Required("buttonLeft", _buttonLeft);
    fields.Required("buttonRight", _buttonRight);
    fields.Method("OnPressedLeft", &BannerConflict::OnPressedLeft);
    fields.Method("OnPressedRight", &BannerConflict::OnPressedRight);
}

void BannerConflict::SetupAsConflict(const std::string& contentText, const std::string& leftText, Action pressedLeft,
                                     const std::string& rightText, Action pressedRight) {
    _labelContent->SetText(contentText);
    _labelLeft->SetText(leftText);
    _labelRight->SetText(rightText);
    ShowButton(_buttonLeft, true);
    ShowButton(_buttonRight, true);
    _pressedLeft = std::move(pressedLeft);
    _pressedRight = std::move(pressedRight);
    // The toolkit lays its labels out in one pass over the canvas rather than label by label: the banner asks for
    // that pass now, so the labels just set have their new sizes at once.
    WidgetSystem::UpdateNow();
}

void BannerConflict::SetupAsConfirm(const std::string& contentText, const std::string& confirmationText,
                                    Action pressedConfirm) {
    _labelContent->SetText(contentText);
    _labelRight->SetText(confirmationText);
    _pressedRight = std::move(pressedConfirm);
    ShowButton(_buttonLeft, false);
    ShowButton(_buttonRight, true);
    // The labels just set are laid out now, in the toolkit's one pass.
    WidgetSystem::UpdateNow();
}

void BannerConflict::SetupAsInfo(const std::string& contentText) {
    _labelContent->SetText(contentText);
    ShowButton(_buttonLeft, false);
    ShowButton(_buttonRight, false);
    // The content label is laid out now, in the toolkit's one pass.
    WidgetSystem::UpdateNow();
}

void BannerConflict::OnPressedLeft() {
    Press(_pressedLeft);
}

void BannerConflict::OnPressedRight() {
    Press(_pressedRight);
}

const std::string& BannerConflict::ContentText() const {
    return _labelContent->Text();
}

void BannerConflict::OnDestroy() {
    _pressedLeft = nullptr;
    _pressedRight = nullptr;
    Component::OnDestroy();
}

}  // namespace karvex::home
