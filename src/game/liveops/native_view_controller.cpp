#include "game/liveops/native_view_controller.h"

#include "base/errors.h"
#include "base/files.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/http/http.h"
#include "engine/render/texture.h"
#include "engine/scene/background_work.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_data.h"

namespace karvex::liveops {
namespace {

namespace fs = std::filesystem;

/// The pictures and videos of the tree, in its order.
void ForEachMedium(ObjectConfig& object, const std::function<void(ComponentConfig&)>& action) {
    for (auto& component : object.Components) {
        if (component->kind == ComponentConfig::Kind::Image || component->kind == ComponentConfig::Kind::Gif ||
            component->kind == ComponentConfig::Kind::Video)
            action(*component);
    }
    for (ObjectConfig& child : object.Objects) ForEachMedium(child, action);
}

void ForEachMedium(PopupConfig& config, const std::function<void(ComponentConfig&)>& action) {
    for (ObjectConfig& object : config.Objects) ForEachMedium(object, action);
}

const std::string& AddressOf(const ComponentConfig& medium) {
    return medium.kind == ComponentConfig::Kind::Video ? medium.url : medium.Location;
}

bool IsRemote(const ComponentConfig& medium) {
    return AddressOf(medium).starts_with("http");
}

/// Decodes the pictures that have their bytes and are not decoded yet. Throws FormatError for one that does not.
void DecodePictures(PopupConfig& config) {
    ForEachMedium(config, [](ComponentConfig& medium) {
        if (!medium.Data) return;
        if (medium.kind == ComponentConfig::Kind::Image && !medium.Picture) {
            medium.Picture = std::make_shared<const Bitmap>(Bitmap::Decode(*medium.Data));
        } else if (medium.kind == ComponentConfig::Kind::Gif && !medium.Frames) {
            auto frames = std::make_shared<AnimatedBitmap>(AnimatedBitmap::DecodeGif(*medium.Data));
            if (frames->frames.empty()) throw FormatError("the GIF has no frame: " + medium.Location);
            medium.Frames = std::move(frames);
        }
    });
}

}  // namespace

/// What the loading thread made of a page.
struct NativeViewController::Loaded {
    std::shared_ptr<PopupConfig> config;
    std::string error;
};

NativeViewController::NativeViewController(Fonts fonts, int sortingOrder)
    : _fonts(fonts), _renderer(std::move(fonts), sortingOrder) {
    AnalyticsEvents::CurrentChosenRenderer() = Name();
}

NativeViewController::~NativeViewController() {
    if (_root) Destroy(*_root);
}

void NativeViewController::Load(const std::string& url, const std::shared_ptr<PopupData>&) {
    ++_loadVersion;
    if (Trim(url).empty()) {
        _loading = false;
        return OnPageFailedToLoad("empty-url");
    }
    _loading = true;
    const fs::path path = url.starts_with("file://") ? fs::path(url.substr(7)) : fs::path(url);
    const Vector2 viewport = Canvas::ScreenSizeInUnits();
    const auto finish = Guard(this, [this, version = _loadVersion](Loaded loaded) {
        if (version != _loadVersion) return;
        if (!loaded.error.empty()) return Fail(loaded.error);
        LoadRemoteResources(std::move(loaded.config));
    });
    // The page is converted, and its own pictures read and decoded, away from the frames.
    background_work::Run([path, viewport, fonts = _fonts, finish]() -> std::function<void()> {
        Loaded loaded = LoadOnThread(path, viewport, fonts);
        return [finish, loaded = std::move(loaded)]() mutable { finish(std::move(loaded)); };
    });
}

NativeViewController::Loaded NativeViewController::LoadOnThread(const fs::path& path, Vector2 viewport,
                                                                const Fonts& fonts) {
    Loaded loaded;
    try {
        const std::optional<std::string> html = TryReadFile(path);
        if (!html) return {nullptr, "the page could not be read"};
        PopupPageConverter converter(viewport.x, viewport.y, PopupPageConverter::Orientation::Landscape);
        loaded.config = std::make_shared<PopupConfig>(converter.ParseHtml(*html));
        if (!fonts.contains("default")) {
            for (const std::string& family : converter.RequiredFonts()) {
                if (!fonts.contains(family))
                    return {nullptr, family.empty() ? "missing-font" : "missing-font-" + family};
            }
        }
        const fs::path folder = path.parent_path();
        ForEachMedium(*loaded.config, [&](ComponentConfig& medium) {
            if (IsRemote(medium)) return;
            const std::string name = fs::path(AddressOf(medium)).filename().string();
            if (!IsStorableName(name)) return;
            medium.FullPath = (folder / name).string();
            if (auto bytes = TryReadFile(folder / name)) medium.Data = std::move(*bytes);
        });
        DecodePictures(*loaded.config);
    } catch (const std::exception& error) {
        return {nullptr, error.what()};
    }
    return loaded;
}

void NativeViewController::Fail(const std::string& reason) {
    _loading = false;
    Log::Warning("[PopupTool] NativeViewController: the popup did not load: {}", reason);
    AnalyticsEvents::SendEvent("popuptool:native-load-failed", {{"reason", reason}});
    core::MainThreadDispatcher::Dispatch(Guard(this, [this, reason] { OnPageFailedToLoad(reason); }));
}

void NativeViewController::LoadRemoteResources(std::shared_ptr<PopupConfig> config) {
    auto pending = std::make_shared<int>(0);
    auto failed = std::make_shared<bool>(false);
    const int version = _loadVersion;
    const auto fetched = Guard(this, [this, config, pending, failed, version] {
        if (*pending > 0 || *failed || version != _loadVersion) return;
        DecodeAndRender(config);
    });
    ForEachMedium(*config, [&](ComponentConfig& medium) {
        if (!IsRemote(medium)) return;
        ++*pending;
        const std::string address = AddressOf(medium);
        http::Get(address, [this, &medium, address, pending, failed, fetched, config, version,
                            life = Lifeline(this)](const HttpResponse& response) {
            if (life.HasExpired() || version != _loadVersion) return;
            --*pending;
            if (response.IsSuccess()) {
                medium.Data = response.body;
            } else if (medium.kind == ComponentConfig::Kind::Video) {
                // A video that cannot be had leaves its panel dark; the popup shows without it.
                Log::Warning("[PopupTool] NativeViewController: the video {} could not be fetched", address);
            } else {
                if (!*failed) Fail("image-download-failed: " + address);
                *failed = true;
                return;
            }
            fetched();
        });
    });
    fetched();
}

void NativeViewController::DecodeAndRender(std::shared_ptr<PopupConfig> config) {
    const auto render =
        Guard(this, [this, version = _loadVersion](std::shared_ptr<PopupConfig> decoded, const std::string& error) {
            if (version != _loadVersion) return;
            if (!error.empty()) return Fail(error);
            try {
                Render(*decoded);
            } catch (const std::exception& failure) {
                return Fail(failure.what());
            }
            _loading = false;
            OnPageLoaded();
        });
    // The fetched pictures are decoded away from the frames too; the main thread only builds the widgets.
    background_work::Run([config, render]() -> std::function<void()> {
        std::string error;
        try {
            DecodePictures(*config);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        return [render, config, error] { render(config, error); };
    });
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
