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
    fields.Required("labelLeft", labelLeft);
    fields.Required("labelRight", labelRight);
    fields.Required("labelContent", labelContent);
    fields.Required("buttonLeft", buttonLeft);
    fields.Required("buttonRight", buttonRight);
    fields.Method("OnPressedLeft", &BannerConflict::OnPressedLeft);
    fields.Method("OnPressedRight", &BannerConflict::OnPressedRight);
}

void BannerConflict::SetupAsConflict(const std::string& contentText, const std::string& leftText, Action pressedLeft,
                                     const std::string& rightText, Action pressedRight) {
    labelContent->SetText(contentText);
    labelLeft->SetText(leftText);
    labelRight->SetText(rightText);
    ShowButton(buttonLeft, true);
    ShowButton(buttonRight, true);
    this->pressedLeft = std::move(pressedLeft);
    this->pressedRight = std::move(pressedRight);
    // The toolkit lays its labels out in one pass over the canvas rather than label by label: the banner asks for
    // that pass now, so the labels just set have their new sizes at once.
    WidgetSystem::UpdateNow();
}

void BannerConflict::SetupAsConfirm(const std::string& contentText, const std::string& confirmationText,
                                    Action pressedConfirm) {
    labelContent->SetText(contentText);
    labelRight->SetText(confirmationText);
    pressedRight = std::move(pressedConfirm);
    ShowButton(buttonLeft, false);
    ShowButton(buttonRight, true);
    // The labels just set are laid out now, in the toolkit's one pass.
    WidgetSystem::UpdateNow();
}

void BannerConflict::SetupAsInfo(const std::string& contentText) {
    labelContent->SetText(contentText);
    ShowButton(buttonLeft, false);
    ShowButton(buttonRight, false);
    // The content label is laid out now, in the toolkit's one pass.
    WidgetSystem::UpdateNow();
}

void BannerConflict::OnPressedLeft() {
    Press(pressedLeft);
}

void BannerConflict::OnPressedRight() {
    Press(pressedRight);
}

const std::string& BannerConflict::ContentText() const {
    return labelContent->Text();
}

void BannerConflict::OnDestroy() {
    pressedLeft = nullptr;
    pressedRight = nullptr;
    Component::OnDestroy();
}

}  // namespace karvex::home
