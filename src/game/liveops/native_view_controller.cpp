#include "game/liveops/native_view_controller.h"

#include "base/bytes.h"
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

bool IsPicture(const ComponentConfig& medium) {
    return medium.kind == ComponentConfig::Kind::Image || medium.kind == ComponentConfig::Kind::Gif;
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

NativeViewController::NativeViewController(Fonts fonts, int sortingOrder, fs::path resourceFolder, bool debugMode)
    : _fonts(fonts),
      _resourceFolder(std::move(resourceFolder)),
      _debugMode(debugMode),
      _renderer(std::move(fonts), sortingOrder) {
    AnalyticsEvents::CurrentChosenRenderer() = Name();
}

NativeViewController::~NativeViewController() {
    UnlockRotations();
    if (_root) Destroy(*_root);
}

std::string NativeViewController::RemoteImageName(std::string_view address) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos || !address.starts_with("http")) return {};
    std::string_view rest = address.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find_first_of("?#"));
    const std::size_t pathStart = rest.find('/');
    if (pathStart == std::string_view::npos) return {};
    std::string name = PercentDecode(rest.substr(pathStart + 1));
    std::ranges::replace(name, '/', '-');
    std::ranges::replace(name, '\\', '-');
    return name;
}

void NativeViewController::Load(const std::string& url, const std::shared_ptr<PopupData>& popupData) {
    if (_loading) {
        // Only the caller is told: the popup already loading goes on and shows.
        Log::Warning("[PopupTool] NativeViewController: a popup is still loading; this one is refused");
        return OnPageFailedToLoad("webview is loading");
    }
    ++_loadVersion;
    if (Trim(url).empty()) return OnPageFailedToLoad("empty-url");
    _loading = true;
    const fs::path path = url.starts_with("file://") ? fs::path(url.substr(7)) : fs::path(url);
    const fs::path resources = _resourceFolder.empty() ? path.parent_path().parent_path() : _resourceFolder;
    const std::string id = popupData ? popupData->Id() : path.parent_path().filename().string();
    const fs::path popupFolder = resources / id;
    const Vector2 viewport = Canvas::ScreenSizeInUnits();
    const auto finish = Guard(this, [this, version = _loadVersion, popupFolder](Loaded loaded) {
        if (version != _loadVersion) return;
        if (!loaded.error.empty()) return Fail(loaded.error);
        LoadRemoteResources(std::move(loaded.config), popupFolder);
    });
    // The page is converted, and its own pictures read and decoded, away from the frames.
    background_work::Run([path, resources, viewport, fonts = _fonts, finish]() -> std::function<void()> {
        Loaded loaded = LoadOnThread(path, resources, viewport, fonts);
        return [finish, loaded = std::move(loaded)]() mutable { finish(std::move(loaded)); };
    });
}

NativeViewController::Loaded NativeViewController::LoadOnThread(const fs::path& path, const fs::path& resources,
                                                                Vector2 viewport, const Fonts& fonts) {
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
            if (IsRemote(medium)) {
                // A picture fetched before and kept in the resource folder itself is read from there.
                const std::string name = RemoteImageName(medium.Location);
                if (!IsPicture(medium) || !IsStorableName(name)) return;
                const fs::path kept = resources / name;
                std::error_code error;
                if (!fs::is_regular_file(kept, error)) return;
                medium.Location = kept.string();
                medium.FullPath = kept.string();
                medium.Data = TryReadFile(kept);
                if (!medium.Data) throw IoError("the picture could not be read: " + kept.string());
                return;
            }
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

void NativeViewController::LoadRemoteResources(std::shared_ptr<PopupConfig> config, fs::path popupFolder) {
    auto pending = std::make_shared<int>(0);
    auto failed = std::make_shared<bool>(false);
    auto toStore = std::make_shared<ToStore>();
    const int version = _loadVersion;
    const auto fetched = Guard(this, [this, config, pending, failed, toStore, version] {
        if (*pending > 0 || *failed || version != _loadVersion) return;
        DecodeAndRender(config, std::move(*toStore));
    });
    ForEachMedium(*config, [&](ComponentConfig& medium) {
        if (!IsRemote(medium) || medium.Data) return;
        if (IsPicture(medium)) {
            const std::string name = RemoteImageName(medium.Location);
            if (IsStorableName(name)) toStore->emplace_back(popupFolder / name, &medium);
        }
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

void NativeViewController::DecodeAndRender(std::shared_ptr<PopupConfig> config, ToStore toStore) {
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
    background_work::Run([config, render, toStore = std::move(toStore)]() -> std::function<void()> {
        // The fetched pictures are kept in the popup's folder under their address's name.
        for (const auto& [file, medium] : toStore) {
            try {
                fs::create_directories(file.parent_path());
                if (medium->Data) WriteFileAtomically(file, *medium->Data);
            } catch (const std::exception& failure) {
                // The picture is in memory and shows; it is fetched again next time.
                Log::Warning("[PopupTool] NativeViewController: the picture could not be kept in {}: {}", file.string(),
                             failure.what());
            }
        }
        std::string error;
        try {
            DecodePictures(*config);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        return [render, config, error] { render(config, error); };
    });
}

void NativeViewController::LockRotations() {
    if (_savedRotation) return;
    _savedRotation = Screen::GetAutoRotation();
    Screen::SetAutoRotation({false, false, false, false});
}

void NativeViewController::UnlockRotations() {
    if (!_savedRotation) return;
    Screen::SetAutoRotation(*_savedRotation);
    _savedRotation.reset();
}

void NativeViewController::Render(const PopupConfig& config) {
    LockRotations();
    if (_root) Destroy(*_root);
    _root = &_renderer.RenderPopup(config, _textures, Guard(this, &NativeViewController::OnClick), _debugMode);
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
    UnlockRotations();
    Hide();
}

bool NativeViewController::EnableOffer(int, int) {
    throw NotSupportedError("NativeViewController: EnableOffer is not implemented by the native view");
}

void NativeViewController::OnClick(const PopupClick& click) {
    OnMessageReceived(WebViewMessage::FromLink(click.ClickEventName));
}

}  // namespace karvex::liveops
