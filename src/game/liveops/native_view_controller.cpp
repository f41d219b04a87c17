#include "game/liveops/native_view_controller.h"

#include "base/bytes.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "engine/http/http.h"
#include "engine/http/url.h"
#include "engine/render/texture.h"
#include "engine/scene/background_work.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_data.h"
#include "game/liveops/popup_records.h"

namespace karvex::liveops {
namespace {

namespace fs = std::filesystem;

/// The sub-folder of a popup's folder that keeps the pictures fetched from their addresses.
constexpr const char* RemotePicturesFolder = "pictures";

/// A picture or a video of the tree: where it is and, once read, its bytes.
struct Medium {
    ImageConfig* picture = nullptr;
    VideoConfig* video = nullptr;

    std::string& Address() const { return picture ? picture->Location : video->url; }
    std::optional<std::string>& Data() const { return picture ? picture->Data : video->Data; }
};

/// The pictures and videos of the tree, in its order.
void ForEachMedium(ObjectConfig& object, const std::function<void(Medium&)>& action) {
    for (auto& component : object.Components) {
        Medium medium{dynamic_cast<ImageConfig*>(component.get()), dynamic_cast<VideoConfig*>(component.get())};
        if (medium.picture || medium.video) action(medium);
    }
    for (ObjectConfig& child : object.Objects) ForEachMedium(child, action);
}

void ForEachMedium(PopupConfig& config, const std::function<void(Medium&)>& action) {
    for (ObjectConfig& object : config.Objects) ForEachMedium(object, action);
}

/// The count of components and of child objects of every object, depth first.
void LogObjects(const core::ILogger& log, const ObjectConfig& object) {
    log.LogInfo("[PopupTool] NativeViewController:GetResourcesToLoad - objectConfigComponents: {0}",
                object.Components.size());
    log.LogInfo("[PopupTool] NativeViewController:GetResourcesToLoad - objectConfigObjects: {0}",
                object.Objects.size());
    for (const ObjectConfig& child : object.Objects) LogObjects(log, child);
}

/// An absolute address whose scheme begins with "http": a file of the popup's own whose name merely begins so, as
/// "http-banner.png", is read from the popup's folder rather than fetched.
bool IsRemote(const Medium& medium) {
    const std::string& address = medium.Address();
    const std::size_t schemeEnd = address.find("://");
    return address.starts_with("http") && schemeEnd != std::string::npos &&
           address.find_first_of("/?#") == schemeEnd + 1;
}

/// Decodes the pictures that have their bytes and are not decoded yet. Throws FormatError for one that does not.
void DecodePictures(PopupConfig& config) {
    ForEachMedium(config, [](Medium& medium) {
        if (!medium.picture || !medium.picture->Data) return;
        ImageConfig& picture = *medium.picture;
        if (auto* gif = dynamic_cast<GifConfig*>(&picture)) {
            if (gif->Frames) return;
            auto frames = std::make_shared<AnimatedBitmap>(AnimatedBitmap::DecodeGif(*gif->Data));
            if (frames->frames.empty()) throw FormatError("the GIF has no frame: " + gif->Location);
            gif->Frames = std::move(frames);
        } else if (!picture.Picture) {
            picture.Picture = std::make_shared<const Bitmap>(Bitmap::Decode(*picture.Data));
        }
    });
}

}  // namespace

/// What the loading thread made of a page.
struct NativeViewController::Loaded {
    std::shared_ptr<PopupConfig> config;
    std::string error;
    /// The page names a font the game lacks: reported, but not logged.
    bool fontMissing = false;
    std::vector<std::string> requiredFonts;
    std::shared_ptr<VideoConfig> video;
};

void LoadStopwatch::Restart() {
    _start = Clock::now().time_since_epoch().count();
    _elapsed = 0;
    _running = true;
}

void LoadStopwatch::Stop() {
    // A second stop keeps the time of the first: the loading watch stops once the pictures are in, and again when the
    // render then fails.
    if (!_running.exchange(false)) return;
    _elapsed = Clock::now().time_since_epoch().count() - _start;
}

double LoadStopwatch::Milliseconds() const {
    const Clock::rep ticks = _running ? Clock::now().time_since_epoch().count() - _start : _elapsed.load();
    return std::chrono::duration<double, std::milli>(Clock::duration(ticks)).count();
}

ThreadEvent::Id ThreadEvent::Subscribe(std::function<void()> handler) {
    const std::scoped_lock lock(_state->lock);
    const Id id = _state->next++;
    _state->handlers.emplace_back(id, std::move(handler));
    return id;
}

void ThreadEvent::Unsubscribe(Id id) {
    const std::scoped_lock lock(_state->lock);
    std::erase_if(_state->handlers, [id](const auto& handler) { return handler.first == id; });
}

void ThreadEvent::Raise(const std::shared_ptr<State>& state) {
    const std::scoped_lock lock(state->lock);
    const auto handlers = state->handlers;
    for (const auto& [id, handler] : handlers) {
        if (std::ranges::any_of(state->handlers, [id](const auto& kept) { return kept.first == id; })) handler();
    }
}

Global<fs::path> NativeViewController::htmlPath;

NativeViewController::NativeViewController(std::shared_ptr<core::ILogger> logger, Fonts fonts,
                                           std::int16_t sortingOrder, fs::path resourceFolder,
                                           IPopupRenderer* popupRenderer, bool debugMode)
    : _logger(FeatureFlags::EnableNativeRenderLogs && logger ? logger : std::make_shared<core::NullLogger>()),
      _sortingOrder(sortingOrder),
      _fonts(fonts),
      _popupRenderer(popupRenderer),
      _debugMode(debugMode) {
    if (!_popupRenderer) {
        // The renderer has the logger it is given, whatever the view's switch says.
        _ownRenderer = std::make_unique<NativePopupRenderer>(std::move(fonts), _sortingOrder, std::move(logger));
        _popupRenderer = _ownRenderer.get();
    }
    _resourcesLoadedHandler = ResourcesLoaded.Subscribe([this] { OnResourcesLoaded(); });
    *htmlPath = resourceFolder.empty() ? DataFolder::Path() / "_popupTool" : std::move(resourceFolder);
}

// Beyond letting go of its own handler, a view dropped with a popup built gives the screen its rotation back and takes
// the widgets and textures with it, as nothing else would ever destroy them.
NativeViewController::~NativeViewController() {
    ResourcesLoaded.Unsubscribe(_resourcesLoadedHandler);
    UnlockRotations();
    if (_popupRoot) Destroy(*_popupRoot);
    for (const auto& [location, texture] : _cachedTextures) {
        if (texture) Destroy(*texture);
    }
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

WebViewMessage NativeViewController::BuildMessage(const std::string& clickEvent) {
    WebViewMessage message;
    const std::size_t schemeEnd = clickEvent.find("://");
    const std::optional<Url> url = schemeEnd == std::string::npos ? std::nullopt : Url::Parse(clickEvent);
    if (!url || url->scheme.empty()) return message;
    message.Args = WebViewMessage::ArgsOf(url->query);
    message.Scheme = url->scheme;
    // The host keeps the port that the link names, so that a web link reopens where it pointed.
    std::string_view authority = std::string_view(clickEvent).substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    authority = authority.substr(authority.find('@') == std::string_view::npos ? 0 : authority.find('@') + 1);
    const std::size_t portStart = authority.rfind(':');
    const bool namesPort =
        portStart != std::string_view::npos && authority.find(']', portStart) == std::string_view::npos;
    message.Path = url->host + (namesPort ? std::string(authority.substr(portStart)) : "");
    if (url->path != "/" || clickEvent.ends_with('/')) message.Path += UnescapeUrlComponent(url->path);
    return message;
}

std::string NativeViewController::ForLog(std::string_view address) {
    return std::string(address.substr(0, address.find_first_of("?#")));
}

void NativeViewController::CheckOrientation() {
    _viewportWidth = Screen::Width();
    _viewportHeight = Screen::Height();
    _canvas = {0, 0, static_cast<float>(_viewportWidth), static_cast<float>(_viewportHeight)};
    _orientation =
        _viewportHeight < _viewportWidth ? NativePopupOrientation::Landscape : NativePopupOrientation::Portrait;
}

void NativeViewController::Load(const std::string& url, const std::shared_ptr<IPopupData>& popupData) {
    if (_isLoading) {
        // Only the caller is told: the popup already loading goes on and shows. The flag is cleared where a load ends
        // rather than by whoever hears a failure, so this refusal leaves it set for the load under way.
        return _onPageFailedToLoad(std::string(LoadingRefusal));
    }
    _logger->LogDebug("[PopupTool] NativeViewController:Load");
    _popupData = popupData;
    ++_loadVersion;
    if (Trim(url).empty()) return _onPageFailedToLoad("empty-url");
    _isLoading = true;
    const fs::path path = ReplaceAll(url, "file://", "");
    const fs::path resources = *htmlPath;
    // Only the popup's id is kept, to name its folder; a host that loads a stored page without its popup has the
    // page's own folder stand for it.
    _popupId = popupData ? popupData->Id() : path.parent_path().filename().string();
    _popupFolder = resources / _popupId;
    CheckOrientation();
    StartLoad(path, {}, _popupFolder);
}

void NativeViewController::LoadHTMLString(const std::string& htmlString) {
    if (_isLoading) return _onPageFailedToLoad(std::string(LoadingRefusal));
    _logger->LogDebug("[PopupTool] NativeViewController:LoadHTMLString");
    ++_loadVersion;
    _isLoading = true;
    if (_popupFolder.empty()) _popupFolder = *htmlPath;
    CheckOrientation();
    StartLoad({}, htmlString, _popupFolder);
}

void NativeViewController::StartLoad(fs::path path, std::string html, fs::path popupFolder) {
    const fs::path resources = *htmlPath;
    // The page is measured in the canvas's units rather than the screen's pixels: the renderer lays it out in them,
    // and a length in vw or vh must come out the same in both.
    const Vector2 viewport = Canvas::ScreenSizeInUnits();
    // Read here, on the main thread; the page's video frames ask their sites from the loading thread.
    ui::html::VideoSources videos = ui::html::VideoSources::FromSettings();
    const auto finish = Guard(this, [this, version = _loadVersion, popupFolder](Loaded loaded) {
        if (version != _loadVersion) return;
        _requiredFonts = std::move(loaded.requiredFonts);
        _video = std::move(loaded.video);
        if (!loaded.error.empty()) return Fail(loaded.error, !loaded.fontMissing);
        _popupConfig = loaded.config;
        LoadRemoteResources(std::move(loaded.config), popupFolder);
    });
    _threadStopWatch.Restart();
    // The page is converted, and its own pictures read and decoded, away from the frames. The conversion reads and
    // writes its numbers in the invariant culture itself (the number parser's default, and fmt's locale-free form), so
    // the work needs no number culture of its own.
    background_work::Run([log = _logger, path = std::move(path), html = std::move(html), popupFolder, resources,
                          viewport, orientation = _orientation, fonts = _fonts, videos = std::move(videos),
                          finish]() mutable -> std::function<void()> {
        Loaded loaded =
            LoadOnThread(*log, path, std::move(html), popupFolder, resources, viewport, orientation, fonts, videos);
        return [finish, loaded = std::move(loaded)]() mutable { finish(std::move(loaded)); };
    });
}

NativeViewController::Loaded NativeViewController::LoadOnThread(const core::ILogger& log, const fs::path& path,
                                                                std::string html, const fs::path& popupFolder,
                                                                const fs::path& resources, Vector2 viewport,
                                                                NativePopupOrientation orientation, const Fonts& fonts,
                                                                const ui::html::VideoSources& videos) {
    Loaded loaded;
    try {
        if (!path.empty()) {
            std::optional<std::string> read = TryReadFile(path);
            if (!read) return {nullptr, "the page could not be read"};
            html = std::move(*read);
            log.LogDebug("[PopupTool] NativeViewController:LoadHTMLString");
        }
        PopupPageConverter converter(viewport.x, viewport.y, orientation, videos);
        loaded.config = std::make_shared<PopupConfig>(converter.ParseHtml(html));
        loaded.requiredFonts = converter.RequiredFonts();
        loaded.video = converter.Video();
        if (!fonts.contains("default")) {
            for (const std::string& family : loaded.requiredFonts) {
                if (!fonts.contains(family)) {
                    loaded.error = family.empty() ? "missing-font" : "missing-font-" + family;
                    loaded.fontMissing = true;
                    loaded.config = nullptr;
                    return loaded;
                }
            }
        }
        log.LogInfo("[PopupTool] NativeViewController:LoadResources - Loading resources from: {0}",
                    popupFolder.filename().string());
        log.LogInfo("[PopupTool] NativeViewController:LoadResources - creating components");
        for (const ObjectConfig& object : loaded.config->Objects) LogObjects(log, object);
        log.LogInfo("[PopupTool] NativeViewController:FilterImagesToDownload - Filtering images");
        int remote = 0;
        ForEachMedium(*loaded.config, [&](Medium& medium) {
            if (IsRemote(medium)) {
                // A picture fetched before and kept in the resource folder itself is read from there.
                const std::string name = RemoteImageName(medium.Address());
                if (!medium.picture || !IsStorableName(name)) {
                    ++remote;
                    return;
                }
                const fs::path kept = resources / name;
                log.LogInfo("[PopupTool] NativeViewController:FilterImagesToDownload - Filter image name: " + name +
                            " path:" + kept.string());
                std::error_code error;
                if (!fs::is_regular_file(kept, error)) {
                    log.LogInfo(
                        "[PopupTool] NativeViewController:FilterImagesToDownload - Download image from Remote "
                        "name: " +
                        name + " URL:" + ForLog(medium.Address()));
                    ++remote;
                    return;
                }
                log.LogInfo("[PopupTool] NativeViewController:FilterImagesToDownload - Image already exists name: " +
                            name + " Location:" + kept.string());
                medium.picture->Location = kept.string();
                medium.picture->FullPath = kept.string();
                medium.Data() = TryReadFile(kept);
                if (!medium.Data()) throw IoError("the picture could not be read: " + kept.string());
                return;
            }
            // The store keeps every picture of a popup directly in its folder, and a location from the page may not
            // lead out of it: only its last part names the file.
            const std::string name = fs::path(medium.Address()).filename().string();
            if (!IsStorableName(name)) {
                // A picture that names no file cannot be read, as one that is not there; a video leaves its panel dark.
                if (medium.picture) throw IoError("the picture could not be read: " + medium.Address());
                return;
            }
            const fs::path file = popupFolder / name;
            if (medium.picture) medium.picture->FullPath = file.string();
            log.LogInfo("[PopupTool] NativeViewController:LoadLocalResources - Load image from: " + file.string());
            if (auto bytes = TryReadFile(file)) {
                medium.Data() = std::move(*bytes);
            } else if (medium.picture) {
                // A picture of the popup's own that is not there fails the load; a missing video leaves its panel dark.
                throw IoError("the picture could not be read: " + name);
            }
        });
        log.LogInfo("[PopupTool] NativeViewController:LoadResources - remote images count: {0}", remote);
        DecodePictures(*loaded.config);
    } catch (const std::exception& error) {
        return {nullptr, error.what()};
    }
    return loaded;
}

void NativeViewController::Fail(const std::string& reason, bool log) {
    _isLoading = false;
    _threadStopWatch.Stop();
    if (log) _logger->LogError("[PopupTool] NativeViewController: the popup did not load: {0}", reason);
    core::MainThreadDispatcher::Dispatch(Guard(this, [this, reason] { _onPageFailedToLoad(reason); }));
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
    ForEachMedium(*config, [&](Medium& medium) {
        if (!IsRemote(medium) || medium.Data()) return;
        if (medium.picture) {
            const std::string name = RemoteImageName(medium.Address());
            // Kept apart from the popup's own files, which an address may name as well: a picture fetched under the
            // name of one of them, "index.html" or "done.bin" included, would otherwise overwrite it.
            if (IsStorableName(name)) toStore->emplace_back(popupFolder / RemotePicturesFolder / name, &medium.Data());
        }
        ++*pending;
    });
    if (*pending == 0) {
        _logger->LogInfo("[PopupTool] NativeViewController:DownloadImages - There is no images to download");
    } else {
        _logger->LogInfo("[PopupTool] NativeViewController:DownloadImages - Image path: " + popupFolder.string());
        _logger->LogInfo("[PopupTool] NativeViewController:DownloadImages - Images to download: {0}", *pending);
    }
    ForEachMedium(*config, [&](Medium& medium) {
        if (!IsRemote(medium) || medium.Data()) return;
        const std::string address = medium.Address();
        // The tree outlives the fetch: the callback keeps it.
        std::optional<std::string>* data = &medium.Data();
        const bool isVideo = medium.video != nullptr;
        http::Get(
            address,
            [this, data, isVideo, address, pending, failed, fetched, config, version,
             life = Lifeline(this)](const HttpResponse& response) {
                if (life.HasExpired() || version != _loadVersion) return;
                --*pending;
                if (response.IsSuccess()) {
                    *data = response.body;
                } else if (isVideo) {
                    // A video that cannot be had leaves its panel dark; the popup shows without it.
                    _logger->LogWarning("[PopupTool] NativeViewController: the video {0} could not be fetched",
                                        ForLog(address));
                } else {
                    // The load fails with the fetch's own error message.
                    if (!*failed) Fail(response.error);
                    *failed = true;
                    return;
                }
                fetched();
            },
            FetchTimeoutSeconds);
    });
    fetched();
}

void NativeViewController::DecodeAndRender(std::shared_ptr<PopupConfig> config, ToStore toStore) {
    const auto render =
        Guard(this, [this, version = _loadVersion](std::shared_ptr<PopupConfig> decoded, const std::string& error) {
            if (version != _loadVersion) return;
            if (!error.empty()) return Fail(error);
            _mainThreadStopWatch.Restart();
            try {
                Render(*decoded);
            } catch (const std::exception& failure) {
                _mainThreadStopWatch.Stop();
                return Fail(failure.what());
            }
            _mainThreadStopWatch.Stop();
            _isLoading = false;
            _onPageLoaded();
        });
    // The fetched pictures are decoded away from the frames too; the main thread only builds the widgets.
    background_work::Run([config, render, toStore = std::move(toStore), log = _logger,
                          resourcesLoaded = ResourcesLoaded.Raiser()]() -> std::function<void()> {
        // The fetched pictures are kept in the popup's folder of pictures under their address's name.
        for (const auto& [file, data] : toStore) {
            try {
                log->LogInfo("[PopupTool] NativeViewController:DownloadImages - Saving images on: " + file.string());
                fs::create_directories(file.parent_path());
                if (*data) WriteFileAtomically(file, **data);
            } catch (const std::exception& failure) {
                // The picture is in memory and shows; it is fetched again next time.
                log->LogWarning("[PopupTool] NativeViewController: the picture could not be kept in {0}: {1}",
                                file.string(), std::string(failure.what()));
            }
        }
        std::string error;
        try {
            DecodePictures(*config);
        } catch (const std::exception& failure) {
            error = failure.what();
            log->LogError("[PopupTool] NativeViewController: {0}", error);
        }
        if (error.empty()) resourcesLoaded();
        return [render, config, error] { render(config, error); };
    });
}

void NativeViewController::OnResourcesLoaded() {
    // The widgets are built on the main thread once this work hands over; the loading thread's part ends here.
    _threadStopWatch.Stop();
}

void NativeViewController::LockRotations() {
    if (_needUnlock) return;
    const Screen::AutoRotation rotation = Screen::GetAutoRotation();
    _autorotateToPortrait = rotation.portrait;
    _autorotateToLandscapeLeft = rotation.landscapeLeft;
    _autorotateToLandscapeRight = rotation.landscapeRight;
    _autorotateToPortraitUpsideDown = rotation.portraitUpsideDown;
    _needUnlock = true;
    Screen::SetAutoRotation({false, false, false, false});
}

void NativeViewController::UnlockRotations() {
    if (!_needUnlock) return;
    Screen::SetAutoRotation({_autorotateToPortrait, _autorotateToLandscapeLeft, _autorotateToLandscapeRight,
                             _autorotateToPortraitUpsideDown});
    _needUnlock = false;
}

void NativeViewController::Render(const PopupConfig& config) {
    // What an earlier popup built goes first, so that the screen stays locked for this one, and so that a page with
    // nothing to build never shows the earlier popup in its place.
    if (_popupRoot) {
        UnlockRotations();
        DestroyBuilt();
    }
    LockRotations();
    if (config.Objects.empty()) return;
    _popupRoot = &_popupRenderer->RenderPopup(config, _cachedTextures, Guard(this, &NativeViewController::ClickHandler),
                                              _viewportWidth, _viewportHeight, _debugMode);
    _popupRoot->AddComponent<BackButton>().Initialize(Guard(this, [this] { _onExternalCloseCalled(); }));
    _popupRoot->SetActive(false);
}

void NativeViewController::Show() {
    _logger->LogDebug("[PopupTool] NativeViewController:Show");
    if (!_popupRoot) return;
    if (OnShow) OnShow();
    _popupRoot->SetActive(true);
}

void NativeViewController::Hide() {
    _logger->LogDebug("[PopupTool] NativeViewController:Hide");
    if (!_popupRoot) return;
    if (OnHide) OnHide();
    _popupRoot->SetActive(false);
}

bool NativeViewController::IsVisible() const {
    _logger->LogDebug("[PopupTool] NativeViewController:CheckVisibility");
    return _popupRoot && _popupRoot->ActiveInHierarchy();
}

bool NativeViewController::IsInitialized() const {
    _logger->LogDebug("[PopupTool] NativeViewController:IsInitialized");
    return _popupRoot.Get() != nullptr;
}

void NativeViewController::DestroyBuilt() {
    if (_popupRoot) {
        Destroy(*_popupRoot);
        _popupRoot = nullptr;
        for (const auto& [location, texture] : _cachedTextures) {
            if (texture) Destroy(*texture);
        }
        _cachedTextures.clear();
    }
    if (OnWebViewDisposed) OnWebViewDisposed();
}

void NativeViewController::Dispose() {
    // A load under way is dropped too: the tool disposes the view when the game refuses popups, and a page finishing
    // afterwards would otherwise be built and reported ready.
    ++_loadVersion;
    _isLoading = false;
    UnlockRotations();
    _logger->LogDebug("[PopupTool] NativeViewController:Dispose");
    DestroyBuilt();
}

bool NativeViewController::EnableOffer(int, int) {
    throw NotSupportedError("NativeViewController: EnableOffer is not implemented by the native view");
}

void NativeViewController::ClickHandler(const PopupClick& click) {
    _logger->LogDebug(click.Action + ":" + ForLog(click.ClickEventName));
    _onMessageReceived(BuildMessage(click.ClickEventName));
}

}  // namespace karvex::liveops
