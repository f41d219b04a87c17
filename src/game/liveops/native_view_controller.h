#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "engine/device/screen.h"
#include "engine/math/geometry.h"
#include "engine/scene/global.h"
#include "framework/core/logging/logger.h"
#include "game/liveops/native_popup_renderer.h"
#include "game/liveops/popup_view.h"

namespace karvex {
class SceneObject;
}

namespace karvex::liveops {

/// Times one piece of work: from `Restart` to `Stop`, or to now while it runs. Safe to use from two threads.
class LoadStopwatch {
public:
    void Restart();
    void Stop();
    bool IsRunning() const { return _running; }
    /// Zero before the first `Restart`.
    double Milliseconds() const;

private:
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::rep> _start{0};
    std::atomic<Clock::rep> _elapsed{0};
    std::atomic<bool> _running{false};
};

/// An event without arguments that may be subscribed to and raised from any thread; handlers run on the raising one.
/// Unsubscribing waits for a raise under way, so a handler never runs after its owner has unsubscribed it.
class ThreadEvent {
public:
    using Id = int;
    Id Subscribe(std::function<void()> handler);
    void Unsubscribe(Id id);
    void operator()() const { Raise(_state); }
    /// Raises the event for as long as anyone holds it, even once the event itself is gone.
    std::function<void()> Raiser() const {
        return [state = _state] { Raise(state); };
    }

private:
    struct State {
        std::recursive_mutex lock;
        std::vector<std::pair<Id, std::function<void()>>> handlers;
        Id next = 1;
    };
    static void Raise(const std::shared_ptr<State>& state);

    std::shared_ptr<State> _state = std::make_shared<State>();
};

/// Draws popups with the game's own widgets: the page is converted into objects, their pictures read from the popup's
/// folder or fetched, and the objects built once all have come.
///
/// The loading thread's steps (conversion, gathering the pictures, sorting the kept from the fetched, reading the
/// popup's own) run as one piece of background work in `LoadOnThread`, over a tree that it owns and hands to the main
/// thread, where the view keeps it (`popupConfig`) with its fonts and its video until the next load. The engine's one
/// HTTP client, which stands for the shared image client, hands its answers to the main thread, and a driver that
/// steps time waits for background work to end before each frame: a loading thread that waited for its fetches would
/// wait for a frame that never comes. So the fetches are started and collected on the main thread, and the pictures
/// fetched are saved and decoded by background work again, so that the main thread still reads and writes no file.
/// `_isLoading` is therefore only touched on the main thread, and its test in `Load` needs no lock.
class NativeViewController final : public Tracked, public IWebViewController {
public:
    using Fonts = NativePopupRenderer::Fonts;
    /// Which way the screen stood when the page was measured: `Portrait` (0) or `Landscape` (1). The converter, which
    /// runs apart from the view on the loading thread and picks the page's media blocks by it, declares it; the view
    /// names it as its own.
    using NativePopupOrientation = PopupPageConverter::Orientation;
    /// Of real time, for one picture or video of a page: one that never comes would otherwise keep the view loading,
    /// and refusing every later popup, for the rest of the run.
    static constexpr double FetchTimeoutSeconds = 60;

    /// `sortingOrder` is the drawing order handed to the renderer. `resourceFolder` holds a folder per popup, named by
    /// its id; empty, it is the "_popupTool" folder of the data folder. It becomes `htmlPath`, shared by every view.
    /// `popupRenderer` builds the widgets (none: a `NativePopupRenderer` of these fonts). `debugMode` puts an
    /// `ObjectConfigViewer` on every object built. Nothing is written to `logger` while
    /// `FeatureFlags::EnableNativeRenderLogs` is off.
    NativeViewController(std::shared_ptr<core::ILogger> logger, Fonts fonts, std::int16_t sortingOrder,
                         std::filesystem::path resourceFolder = {}, IPopupRenderer* popupRenderer = nullptr,
                         bool debugMode = false);
    ~NativeViewController() override;

    [[nodiscard]] AtomicSignal<const WebViewMessage&>& OnMessageReceived() override { return _onMessageReceived; }
    [[nodiscard]] AtomicSignal<>& OnExternalCloseCalled() override { return _onExternalCloseCalled; }
    [[nodiscard]] AtomicSignal<const std::string&>& OnPageFailedToLoad() override { return _onPageFailedToLoad; }
    [[nodiscard]] AtomicSignal<>& OnPageLoaded() override { return _onPageLoaded; }

    void Load(const std::string& url, const std::shared_ptr<IPopupData>& popupData) override;
    /// Loads a page from its text, as `Load` does from its file: its own pictures are looked for in the folder of the
    /// popup last given to `Load` (or of none: the resource folder itself).
    /// The game itself always loads from the stored file, which the loading thread reads; this is for a host that
    /// holds a page's text.
    virtual void LoadHTMLString(const std::string& htmlString);
    void Show() override;
    /// Hides the built popup; it stays built, with its textures, until `Dispose`.
    void Hide() override;
    bool IsVisible() const override;
    bool IsInitialized() const override;
    bool IsLoading() const override { return _isLoading; }
    bool InsertOfferAction(int) override { return true; }
    /// Stops a load, destroys what was built and gives back the screen's rotation permissions.
    void Dispose() override;
    /// The native view cannot switch one offer's button on alone: throws NotSupportedError.
    bool EnableOffer(int offerIndex, int numberOffers) override;
    std::string Name() const override { return "NativeViewController"; }

    /// Every picture of the popup being loaded is in memory; raised on the loading thread, also for a page with none.
    ThreadEvent ResourcesLoaded;
    /// Hooks for a host: at the end of `Dispose`, and by `Show` and `Hide` before the popup's visibility changes.
    std::function<void()> OnWebViewDisposed;
    std::function<void()> OnShow;
    std::function<void()> OnHide;

    /// The canvas of the popup built, or none.
    Ref<SceneObject> Root() const { return _popupRoot; }
    /// The tree of the popup loaded last, and the font families its labels use.
    const std::shared_ptr<PopupConfig>& PopupConfiguration() const { return _popupConfig; }
    const std::vector<std::string>& RequiredFonts() const { return _requiredFonts; }
    /// The loading thread's work of the last load, and the main thread's build of its widgets.
    const LoadStopwatch& ThreadStopWatch() const { return _threadStopWatch; }
    const LoadStopwatch& MainThreadStopWatch() const { return _mainThreadStopWatch; }
    /// The screen as the last load measured it.
    NativePopupOrientation Orientation() const { return _orientation; }
    Rect Canvas() const { return _canvas; }
    /// The textures the built popup shows, by picture; emptied by `Dispose`.
    const NativePopupRenderer::Textures& CachedTextures() const { return _cachedTextures; }

    /// The file name a picture fetched from `address` is kept under: its path without the leading "/", every "/" and
    /// back slash made "-", so "https://host/promo/a/b.png?v=2" is "promo-a-b.png". Empty for what is not an http(s)
    /// address.
    static std::string RemoteImageName(std::string_view address);
    /// The message a tap on a link of the popup sends, read as an address rather than with the web view's grammar:
    /// the path is the host, with a port that the link names, followed by the address's path unless that is only "/"
    /// and the link does not end with "/" ("popuptool://close" is "close", "popuptool://close/" is "close/"). The
    /// path and the pairs are decoded. What is not an absolute address gives an empty message.
    static WebViewMessage BuildMessage(const std::string& clickEvent);

private:
    struct Loaded;
    /// A fetched picture and the file it is kept in.
    /// Each fetched picture's file, and its bytes in the tree.
    using ToStore = std::vector<std::pair<std::filesystem::path, const std::optional<std::string>*>>;

    /// Measures the screen for the page: its size and which way it stands.
    void CheckOrientation();
    /// Starts the loading thread over a page read from `path`, or over `html` when there is no path.
    void StartLoad(std::filesystem::path path, std::string html, std::filesystem::path popupFolder);
    /// On the loading thread: the page converted, its fonts checked, its own pictures and videos read, the pictures
    /// named by address and already kept in the resource folder read from there, and all of them decoded.
    static Loaded LoadOnThread(const core::ILogger& log, const std::filesystem::path& path, std::string html,
                               const std::filesystem::path& popupFolder, const std::filesystem::path& resources,
                               Vector2 viewport, NativePopupOrientation orientation, const Fonts& fonts,
                               const ui::html::VideoSources& videos);
    /// Fetches the pictures and videos named by address that are not kept yet; all pictures must come.
    void LoadRemoteResources(std::shared_ptr<PopupConfig> config, std::filesystem::path popupFolder);
    void DecodeAndRender(std::shared_ptr<PopupConfig> config, ToStore toStore);
    void OnResourcesLoaded();
    /// The screen keeps its orientation while a popup is built; `UnlockRotations` gives the permissions back.
    void LockRotations();
    void UnlockRotations();
    void Render(const PopupConfig& config);
    /// Destroys the built popup and its textures, and tells the host.
    void DestroyBuilt();
    /// Ends the load with `reason`, logged first unless `log` is false.
    void Fail(const std::string& reason, bool log = true);
    void ClickHandler(const PopupClick& click);
    /// An address as the log may show it: without its query or fragment, which may carry a key that a log must not
    /// hold in the clear.
    static std::string ForLog(std::string_view address);

    /// The resource folder of every view: the last one made sets it.
    static Global<std::filesystem::path> htmlPath;

    AtomicSignal<const WebViewMessage&> _onMessageReceived;
    AtomicSignal<> _onExternalCloseCalled;
    AtomicSignal<const std::string&> _onPageFailedToLoad;
    AtomicSignal<> _onPageLoaded;
    /// The four auto-rotation permissions below were saved and switched off, and need giving back.
    bool _needUnlock = false;
    /// The screen's auto-rotation permissions as `LockRotations` found them.
    bool _autorotateToPortrait = false;
    bool _autorotateToLandscapeLeft = false;
    bool _autorotateToLandscapeRight = false;
    bool _autorotateToPortraitUpsideDown = false;
    std::shared_ptr<core::ILogger> _logger;
    Rect _canvas;
    NativePopupOrientation _orientation = NativePopupOrientation::Landscape;
    int _viewportWidth = 0;
    int _viewportHeight = 0;
    std::int16_t _sortingOrder = 0;
    /// The tree of the popup loaded last, handed over by the loading thread.
    std::shared_ptr<PopupConfig> _popupConfig;
    Ref<SceneObject> _popupRoot;
    /// The video configuration that the popup's video sources share; none for a popup without one.
    std::shared_ptr<VideoConfig> _video;
    Fonts _fonts;
    NativePopupRenderer::Textures _cachedTextures;
    LoadStopwatch _threadStopWatch;
    LoadStopwatch _mainThreadStopWatch;
    std::unique_ptr<NativePopupRenderer> _ownRenderer;
    IPopupRenderer* _popupRenderer = nullptr;
    bool _debugMode = false;
    /// The font families that the popup's labels use, in the order they first did.
    std::vector<std::string> _requiredFonts;
    /// The popup being loaded.
    std::shared_ptr<IPopupData> _popupData;
    std::string _popupId;
    std::filesystem::path _popupFolder;
    /// Read and set on the main thread only, so its test in Load needs no lock.
    bool _isLoading = false;
    int _loadVersion = 0;
    ThreadEvent::Id _resourcesLoadedHandler = 0;
};

}  // namespace karvex::liveops
