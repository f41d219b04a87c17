#include "game/liveops/native_view_controller.h"

#include "base/files.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/http/http.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_data.h"

namespace karvex::liveops {
namespace {

namespace fs = std::filesystem;

void ForEachImage(ObjectConfig& object, const std::function<void(ComponentConfig&)>& action) {
    for (auto& component : object.Components) {
        if (component->kind == ComponentConfig::Kind::Image || component->kind == ComponentConfig::Kind::Gif)
            action(*component);
    }
    for (ObjectConfig& child : object.Objects) ForEachImage(child, action);
}

}  // namespace

NativeViewController::NativeViewController(Fonts fonts, int sortingOrder)
    : _fonts(fonts), _renderer(std::move(fonts), sortingOrder) {
    AnalyticsEvents::CurrentChosenRenderer() = Name();
}

NativeViewController::~NativeViewController() {
    if (_root) Destroy(*_root);
}

void NativeViewController::Load(const std::string& url, const std::shared_ptr<PopupData>&) {
    ++_loadVersion;
    _loading = true;
    const fs::path path = url.starts_with("file://") ? fs::path(url.substr(7)) : fs::path(url);
    const std::optional<std::string> html = TryReadFile(path);
    if (!html) return Fail("the page could not be read");
    LoadHTMLString(*html, path.parent_path());
}

void NativeViewController::Fail(const std::string& reason) {
    _loading = false;
    Log::Warning("[PopupTool] NativeViewController: the popup did not load: {}", reason);
    AnalyticsEvents::SendEvent("popuptool:native-load-failed", {{"reason", reason}});
    core::MainThreadDispatcher::Dispatch(Guard(this, [this, reason] { OnPageFailedToLoad(reason); }));
}

void NativeViewController::LoadHTMLString(const std::string& html, const fs::path& folder) {
    auto config = std::make_shared<PopupConfig>();
    std::vector<std::string> fonts;
    try {
        const Vector2 viewport = Canvas::ScreenSizeInUnits();
        PopupPageConverter converter(viewport.x, viewport.y, PopupPageConverter::Orientation::Landscape);
        *config = converter.ParseHtml(html);
        fonts = converter.RequiredFonts();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    if (!_fonts.contains("default")) {
        for (const std::string& family : fonts) {
            if (!_fonts.contains(family)) return Fail(family.empty() ? "missing-font" : "missing-font-" + family);
        }
    }
    LoadResources(std::move(config), folder);
}

void NativeViewController::LoadResources(std::shared_ptr<PopupConfig> config, const fs::path& folder) {
    auto pending = std::make_shared<int>(0);
    auto failed = std::make_shared<bool>(false);
    const int version = _loadVersion;
    const auto finished = Guard(this, [this, config, pending, failed, version] {
        if (*pending > 0 || *failed || version != _loadVersion) return;
        try {
            Render(*config);
        } catch (const std::exception& error) {
            return Fail(error.what());
        }
        _loading = false;
        OnPageLoaded();
    });
    for (ObjectConfig& object : config->Objects) {
        ForEachImage(object, [&](ComponentConfig& image) {
            if (image.Location.starts_with("http")) {
                ++*pending;
                http::Get(image.Location, [this, &image, pending, failed, finished, config, version,
                                           life = Lifeline(this)](const HttpResponse& response) {
                    if (life.HasExpired() || version != _loadVersion) return;
                    --*pending;
                    if (!response.IsSuccess()) {
                        if (!*failed) Fail("image-download-failed: " + image.Location);
                        *failed = true;
                        return;
                    }
                    image.Data = response.body;
                    finished();
                });
                return;
            }
            const std::string name = fs::path(image.Location).filename().string();
            if (!IsStorableName(name)) return;
            image.FullPath = (folder / name).string();
            if (auto bytes = TryReadFile(folder / name)) image.Data = std::move(*bytes);
        });
    }
    finished();
}

void NativeViewController::Render(const PopupConfig& config) {
    if (_root) Destroy(*_root);
    _root = &_renderer.RenderPopup(config, _textures, Guard(this, &NativeViewController::OnClick));
    _root->AddComponent<BackButton>().Initialize(Guard(this, [this] { OnExternalCloseCalled(); }));
    _root->SetActive(false);
}

void NativeViewController::Show() {
    if (!_root) return;
    _root->SetActive(true);
    _visible = true;
}

void NativeViewController::Hide() {
    _visible = false;
    if (_root) Destroy(*_root);
    _root = nullptr;
}

void NativeViewController::Dispose() {
    ++_loadVersion;
    _loading = false;
    Hide();
}

void NativeViewController::OnClick(const PopupClick& click) {
    OnMessageReceived(WebViewMessage::FromLink(click.ClickEventName));
}

}  // namespace karvex::liveops
