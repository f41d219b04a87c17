#include "game/home/banner_conflict.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"

namespace karvex::home {

namespace {

void Show(SceneObject& button, const BannerConflict::Choice& choice) {
    button.SetActive(choice.pressed != nullptr);
    button.GetComponentInChildren<Label>(true)->SetText(choice.text);
}

/// Takes a copy, since the action may set the banner up again.
void Press(BannerConflict::Choice choice) {
    if (choice.pressed) choice.pressed();
}

}  // namespace

KARVEX_COMPONENT(BannerConflict);

void BannerConflict::Describe(Fields& fields) {
    fields.Required("_content", _content);
    fields.Required("_leftButton", _leftButton);
    fields.Required("_rightButton", _rightButton);
    fields.Method("OnLeft", &BannerConflict::OnLeft);
    fields.Method("OnRight", &BannerConflict::OnRight);
}

void BannerConflict::SetupAsConflict(const std::string& content, Choice left, Choice right) {
    _left = std::move(left);
    _right = std::move(right);
    _content->SetText(content);
    Show(*_leftButton, _left);
    Show(*_rightButton, _right);
}

void BannerConflict::OnLeft() {
    Press(_left);
}

void BannerConflict::OnRight() {
    Press(_right);
}

}  // namespace karvex::home
