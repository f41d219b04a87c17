/*
 * Shows a popup that asks for a provider user's id and token, and hands back either the pair or
 * nothing when it is cancelled. Prompt makes a controller, which instantiates the template on a
 * canvas of its own and passes the popup its two callbacks. Those callbacks close the popup first
 * and answer afterwards. While the popup is enabled, its box is placed again each frame through
 * the matrix that GUISizer works out from the screen's size.
 */
#include "framework/platform/account/dummy_provider_login.h"

#include <algorithm>
#include <utility>

#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"

namespace karvex::platform {
namespace {

Global<GuiMatrix> current;
// Matrices set aside by BeginGUI, innermost last, so that nested passes unwind in order.
Global<std::vector<GuiMatrix>> kept;

constexpr const char* ViewName = "DummyProviderLoginPopup";

}  // namespace

// The tighter side sets the scale and the spare room is halved on the other. A 1920 by 1080 screen
// gives scale 1080 / 768 = 1.40625 and a move of (1920 - 1440) / 2 = 240 to the right; a 768 by
// 1024 one gives scale 0.75 and a move of 224 down.
GuiMatrix GUISizer::For(Vector2 screen) {
    if (screen.x / screen.y < VirtualScreen.x / VirtualScreen.y) {
        const float scale = screen.x / VirtualScreen.x;
        return {scale, {0, (screen.y - VirtualScreen.y * scale) / 2}};
    }
    const float scale = screen.y / VirtualScreen.y;
    return {scale, {(screen.x - VirtualScreen.x * scale) / 2, 0}};
}

void GUISizer::BeginGUI() {
    kept->push_back(*current);
    *current = For({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

void GUISizer::EndGUI() {
    // An end without its begin keeps the current matrix rather than popping an empty stack.
    if (kept->empty()) return;
    *current = kept->back();
    kept->pop_back();
}

const GuiMatrix& GUISizer::Matrix() {
    return *current;
}

KARVEX_COMPONENT(DummyProviderLoginPopup);

void DummyProviderLoginPopup::Describe(Fields& fields) {
    fields.Required("_title", _title);
    fields.Required("_id", _id);
    fields.Required("_token", _token);
    fields.Required("_box", _box);
    fields.Method("OnCancel", &DummyProviderLoginPopup::OnCancel);
    fields.Method("OnLogIn", &DummyProviderLoginPopup::OnLogIn);
}

void DummyProviderLoginPopup::Setup(const std::string& providerName,
                                    std::function<void(std::string, std::string)> confirm,
                                    std::function<void()> cancel) {
    _title->SetText(localization::Localization::Format("DummyLoginTitle", providerName));
    _confirm = std::move(confirm);
    _cancel = std::move(cancel);
}

// The box takes its place on the virtual screen, in the canvas's units and with y up.
void DummyProviderLoginPopup::Layout() {
    // The matrix is needed only for this one conversion, so the pass ends at once and leaves the
    // stack as it was.
    GUISizer::BeginGUI();
    const Rect pixels = GUISizer::Matrix().Apply(Area);
    GUISizer::EndGUI();
    const float unit = Canvas::ScaleFactor();
    const Vector2 screenCentre{Screen::Width() / 2.0F, Screen::Height() / 2.0F};
    const Vector2 boxCentre{pixels.x + pixels.width / 2, pixels.y + pixels.height / 2};
    _box->SetAnchors({0.5F, 0.5F}, {0.5F, 0.5F});
    // Dividing by the canvas's scale factor turns pixels into canvas units: on 1920 by 1080 the
    // box is 843.75 by 562.5 pixels, which at a factor of 1.5 becomes 562.5 by 375 units.
    _box->SetSizeDelta({pixels.width / unit, pixels.height / unit});
    _box->SetAnchoredPosition({(boxCentre.x - screenCentre.x) / unit, (screenCentre.y - boxCentre.y) / unit});
}

// Each answer dismisses the popup, which may end this component before the answer returns.
void DummyProviderLoginPopup::OnCancel() {
    // The callback is copied to a local first, because the member may be destroyed while the call
    // is still running.
    if (const auto cancel = _cancel) cancel();
}

void DummyProviderLoginPopup::OnLogIn() {
    if (const auto confirm = _confirm) confirm(_id->Text(), _token->Text());
}

DummyProvider::Prompt DummyProviderLoginViewController::Prompt() {
    return [](const std::string& providerName, std::function<void(std::optional<PlayerInfoFromProvider>)> answer) {
        auto controller = std::make_shared<DummyProviderLoginViewController>();
        controller->Present();
        // Both callbacks hold the controller, which keeps it alive after this function returns;
        // otherwise its destructor would close the popup straight away.
        controller->Setup(
            providerName,
            [controller, answer](std::string id, std::string token) {
                controller->Dismiss();
                answer(PlayerInfoFromProvider{std::move(id), std::move(token)});
            },
            [controller, answer] {
                controller->Dismiss();
                answer(std::nullopt);
            });
    };
}

// Does nothing while a view exists, so Present and Setup may come in either order. With the
// highest panel at depth 5 the canvas takes 6; with no panel it takes 1.
void DummyProviderLoginViewController::CreateIfNeeded() {
    if (_view) return;
    const Ref<SceneObject> original = Resources::Load<SceneObject>(TemplateName);
    // Over every panel there is, and at least at the first depth above the game's own.
    const int depth = std::max(1, Panel::HighestDepth().value_or(0) + 1);
    _root = &Canvas::Create(ViewName, depth).GetSceneObject();
    const Ref<SceneObject> view = Instantiate(original, _root->GetTransform());
    view->SetName(ViewName);
    view->SetActive(false);
    _view = view->GetComponent<DummyProviderLoginPopup>();
}

void DummyProviderLoginViewController::Present() {
    CreateIfNeeded();
    _view->GetSceneObject().SetActive(true);
}

void DummyProviderLoginViewController::Setup(const std::string& providerName,
                                             std::function<void(std::string, std::string)> confirm,
                                             std::function<void()> cancel) {
    CreateIfNeeded();
    _view->Setup(providerName, std::move(confirm), std::move(cancel));
}

// Clearing both references makes a second call harmless, such as the destructor's after an answer,
// and lets a later Present build a new popup.
void DummyProviderLoginViewController::Dismiss() {
    if (_root) Destroy(*_root);
    _root = {};
    _view = {};
}

}  // namespace karvex::platform
