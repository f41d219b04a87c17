#pragma once

#include <functional>
#include <string>

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {
class Button;
class Label;
class SceneObject;
class TextInput;
}  // namespace karvex

namespace karvex::sdk {

/// The social network's own page for a game's log-in, over everything else: the person's email and password, and their
/// consent to what the game will read.
class SocialSignInPage : public Component {
public:
    static constexpr const char* TemplateName = "sdk/SocialSignInPage";

    using Continue = std::function<void(const std::string& email, const std::string& password)>;

    /// Opens the page over every panel there is. Empty when its template is missing.
    static Ref<SocialSignInPage> Open(Continue onContinue, std::function<void()> onCancel);
    /// Closes it, which ends this component at the end of the frame.
    void Close();

    void Describe(Fields& fields) override;

    /// While the network is asked, its buttons wait.
    void SetBusy(bool busy);
    /// Under the fields: the text key of why the last attempt failed; empty for none.
    void ShowError(const std::string& key);
    const std::string& ErrorKey() const { return _errorKey; }

private:
    /// Ended in another way than by closing, as with its canvas, it cancels.
    void OnDestroy() override;
    void OnContinue();
    void OnCancel();

    Ref<TextInput> _email;
    Ref<TextInput> _password;
    Ref<Label> _error;
    Ref<Button> _continue;
    Ref<Button> _cancel;
    Ref<SceneObject> _root;
    Continue _onContinue;
    std::function<void()> _onCancel;
    std::string _errorKey;
};

}  // namespace karvex::sdk
