#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/scene/component.h"
#include "framework/platform/account/login_providers.h"

namespace karvex {
class Label;
class RectTransform;
class TextInput;
}  // namespace karvex

namespace karvex::platform {

/// A uniform scale and then a move, from virtual units to screen pixels, with y down.
struct GuiMatrix {
    float scale = 1;
    Vector2 translation;

    Rect Apply(const Rect& area) const {
        return {translation.x + area.x * scale, translation.y + area.y * scale, area.width * scale,
                area.height * scale};
    }
};

/// Lays the tester's screens out on a virtual screen of 1024 by 768 units, as large as the device's screen allows and
/// centred on it. Every `BeginGUI` is paired with one `EndGUI`.
class GUISizer {
public:
    static constexpr Vector2 VirtualScreen{1024, 768};

    static GuiMatrix For(Vector2 screenPixels);
    /// Keeps the current matrix and makes the screen's the current one.
    static void BeginGUI();
    static void EndGUI();
    static const GuiMatrix& Matrix();
};

/// The tester's prompt for the dummy provider's id and token. Its text styles (the field, left and centred labels,
/// the bold title, the small hint and the buttons) and the dimmed backdrop that keeps touches from the screen beneath
/// are its template's. The engine draws no immediate-mode GUI, so the popup is made of widgets, and each frame places
/// its box on the virtual screen through GUISizer as a GUI pass would; the fields keep what is typed on their own.
class DummyProviderLoginPopup : public Component {
public:
    /// Where the popup lies on the virtual screen.
    static constexpr Rect Area{212, 184, 600, 400};

    void Describe(Fields& fields) override;

    void Setup(const std::string& providerName, std::function<void(std::string id, std::string token)> confirmAction,
               std::function<void()> cancelAction);

private:
    void OnEnable() override { Layout(); }
    void OnUpdate() override { Layout(); }
    void Layout();
    void OnCancel();
    void OnLogIn();

    Ref<Label> _title;
    Ref<TextInput> _id;
    Ref<TextInput> _token;
    Ref<RectTransform> _box;
    std::function<void(std::string, std::string)> _confirm;
    std::function<void()> _cancel;
};

/// Opens and closes the dummy provider's prompt, over everything else.
class DummyProviderLoginViewController {
public:
    static constexpr const char* TemplateName = "platform/DummyProviderLoginPopup";

    /// The dummy provider's prompt: a controller of its own for each login, which the answer dismisses.
    static DummyProvider::Prompt Prompt();

    ~DummyProviderLoginViewController() { Dismiss(); }

    void Present();
    void Setup(const std::string& providerName, std::function<void(std::string id, std::string token)> confirmAction,
               std::function<void()> cancelAction);
    void Dismiss();

private:
    void CreateIfNeeded();

    Ref<SceneObject> _root;
    Ref<DummyProviderLoginPopup> _view;
};

}  // namespace karvex::platform
