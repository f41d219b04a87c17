#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "base/ref.h"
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

    explicit NativeViewController(Fonts fonts, int sortingOrder = 900);
    ~NativeViewController() override;

    void Load(const std::string& url, const std::shared_ptr<PopupData>& popupData) override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override { return _visible; }
    bool IsInitialized() const override { return _root.Get() != nullptr; }
    bool IsLoading() const override { return _loading; }
    bool InsertOfferAction(int) override { return true; }
    void Dispose() override;
    bool EnableOffer(int, int) override { return true; }
    std::string Name() const override { return "NativeViewController"; }

    /// The canvas of the popup on show, or none.
    Ref<SceneObject> Root() const { return _root; }

private:
    struct Loaded;

    /// On the loading thread: the page converted, its fonts checked, its own pictures and videos read and decoded.
    static Loaded LoadOnThread(const std::filesystem::path& path, Vector2 viewport, const Fonts& fonts);
    /// Fetches the pictures and videos named by address; all must come.
    void LoadRemoteResources(std::shared_ptr<PopupConfig> config);
    void DecodeAndRender(std::shared_ptr<PopupConfig> config);
    void Render(const PopupConfig& config);
    void Fail(const std::string& reason);
    void OnClick(const PopupClick& click);

    Fonts _fonts;
    NativePopupRenderer _renderer;
    NativePopupRenderer::Textures _textures;
    Ref<SceneObject> _root;
    int _loadVersion = 0;
    bool _loading = false;
    bool _visible = false;
};

}  // namespace karvex::liveops
