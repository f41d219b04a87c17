#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ref.h"
#include "engine/device/screen.h"
#include "game/liveops/native_popup_renderer.h"
#include "game/liveops/popup_view.h"

namespace karvex {
class SceneObject;
}

namespace karvex::liveops {

/// Draws popups with the game's own widgets: the page is converted into objects, their pictures read from the popup's
/// folder or fetched, and the objects built once all have come.
class NativeViewController final : public Tracked, public IWebViewController {
public:
    using Fonts = NativePopupRenderer::Fonts;

    /// `resourceFolder` holds a folder per popup, named by its id; empty, it is the folder above the page's own.
    /// `debugMode` puts an `ObjectConfigViewer` on every object built.
    explicit NativeViewController(Fonts fonts, int sortingOrder = 900, std::filesystem::path resourceFolder = {},
                                  bool debugMode = false);
    ~NativeViewController() override;

    void Load(const std::string& url, const std::shared_ptr<PopupData>& popupData) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return _visible; }
    bool IsInitialized() const override { return _root.Get() != nullptr; }
    bool IsLoading() const override { return _loading; }
    bool InsertOfferAction(int) override { return true; }
    void Dispose() override;
    /// The native view cannot switch one offer's button on alone: throws NotSupportedError.
    bool EnableOffer(int offerIndex, int numberOffers) override;
    std::string Name() const override { return "NativeViewController"; }

    /// The canvas of the popup on show, or none.
    Ref<SceneObject> Root() const { return _root; }

    /// The file name a picture fetched from `address` is kept under: its path without the leading "/", every "/" and
    /// back slash made "-", so "https://host/promo/a/b.png?v=2" is "promo-a-b.png". Empty for what is not an http(s)
    /// address.
    static std::string RemoteImageName(std::string_view address);

private:
    struct Loaded;
    /// A fetched picture and the file it is kept in.
    using ToStore = std::vector<std::pair<std::filesystem::path, const ComponentConfig*>>;

    /// On the loading thread: the page converted, its fonts checked, its own pictures and videos read, the pictures
    /// named by address and already kept in the resource folder read from there, and all of them decoded.
    static Loaded LoadOnThread(const std::filesystem::path& path, const std::filesystem::path& resources,
                               Vector2 viewport, const Fonts& fonts);
    /// Fetches the pictures and videos named by address that are not kept yet; all pictures must come.
    void LoadRemoteResources(std::shared_ptr<PopupConfig> config, std::filesystem::path popupFolder);
    void DecodeAndRender(std::shared_ptr<PopupConfig> config, ToStore toStore);
    /// The screen keeps its orientation while a popup is built; `UnlockRotations` gives the permissions back.
    void LockRotations();
    void UnlockRotations();
    void Render(const PopupConfig& config);
    void Fail(const std::string& reason);
    void OnClick(const PopupClick& click);

    Fonts _fonts;
    std::filesystem::path _resourceFolder;
    bool _debugMode = false;
    NativePopupRenderer _renderer;
    NativePopupRenderer::Textures _textures;
    Ref<SceneObject> _root;
    int _loadVersion = 0;
    bool _loading = false;
    bool _visible = false;
    std::optional<Screen::AutoRotation> _savedRotation;
};

}  // namespace karvex::liveops
