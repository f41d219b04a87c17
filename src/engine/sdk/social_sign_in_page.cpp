/*
 * Shows a log-in page on a canvas of its own and hands the typed email and password, or a cancel,
 * to the two functions given when it opens. Whoever opened it steers it afterwards through
 * `SetBusy`, `ShowError` and `Close`. Its end counts as a cancel unless `Close` emptied the
 * functions first.
 */
#include "engine/sdk/social_sign_in_page.h"

#include <algorithm>
#include <utility>

#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/label.h"

namespace karvex::sdk {

KARVEX_COMPONENT(SocialSignInPage);

Ref<SocialSignInPage> SocialSignInPage::Open(Continue onContinue, std::function<void()> onCancel) {
    const Ref<SceneObject> original = Resources::Load<SceneObject>(TemplateName);
    if (!original) return {};
    // One above the highest panel, and at least 1: a highest depth of 7 gives 8, while -5 or no
    // panel at all gives 1.
    const int depth = std::max(1, Panel::HighestDepth().value_or(0) + 1);
    const Ref<SceneObject> root = &Canvas::Create("SocialSignIn", depth).GetSceneObject();
    const Ref<SceneObject> view = Instantiate(original, root->GetTransform());
    view->SetName("SocialSignInPage");
    const Ref<SocialSignInPage> page = view->GetComponent<SocialSignInPage>();
    if (!page) {
        Destroy(*root);
        return {};
    }
    page->_root = root;
    page->_onContinue = std::move(onContinue);
    page->_onCancel = std::move(onCancel);
    page->ShowError("");
    return page;
}

void SocialSignInPage::Close() {
    // Emptied before the destruction, so that `OnDestroy` finds no function left and reports no
    // cancel.
    _onContinue = {};
    _onCancel = {};
    if (_root) Destroy(*_root);
}

void SocialSignInPage::OnDestroy() {
    _root = {};
    _onContinue = {};
    if (const auto onCancel = std::exchange(_onCancel, {})) onCancel();
}

void SocialSignInPage::Describe(Fields& fields) {
    fields.Required("_email", _email);
    fields.Required("_password", _password);
    fields.Required("_error", _error);
    fields.Required("_continue", _continue);
    fields.Required("_cancel", _cancel);
    fields.Method("OnContinue", &SocialSignInPage::OnContinue);
    fields.Method("OnCancel", &SocialSignInPage::OnCancel);
}

// The cancel button is left alone, so the person can still leave while an answer is awaited.
void SocialSignInPage::SetBusy(bool busy) {
    _continue->SetInteractable(!busy);
    _email->SetInteractable(!busy);
    _password->SetInteractable(!busy);
}

void SocialSignInPage::ShowError(const std::string& key) {
    _errorKey = key;
    _error->GetSceneObject().SetActive(!key.empty());
    if (!key.empty()) _error->SetKey(key);
}

// Each answer may close the page, which ends this component before the answer returns.
void SocialSignInPage::OnContinue() {
    // Called through a copy, since `Close` empties the member and would otherwise destroy the
    // function while it runs.
    if (const auto onContinue = _onContinue) onContinue(_email->Text(), _password->Text());
}

void SocialSignInPage::OnCancel() {
    if (const auto onCancel = _onCancel) onCancel();
}

}  // namespace karvex::sdk
