#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/core/assets/weak_reference.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/economy/currency/currency_bundle_provider.h"

namespace karvex {
class Image;
class Material;
}  // namespace karvex

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::bundles {

class BundleDownloadStatusView;

/// A picture that, each time it is enabled, requests its bundle and shows the download until the texture is there.
/// The weapon's picture and the canvas picture take the same steps and differ only in where the texture and the
/// downloader come from and in how their image shows it; the game draws both with one kind of image.
class DownloadableImage : public Component {
public:
    void UpdateThumbnail();

protected:
    /// Null when there is nothing to show.
    virtual std::shared_ptr<CompositeBundleDownloader> CreateDownloader() const = 0;
    virtual Ref<Texture> GetThumbnail() const = 0;
    /// While the bundle is not cached.
    virtual void ShowDownloading() = 0;
    /// Once it is: puts the texture in, and answers whether the picture is final.
    virtual bool ShowThumbnail(const Ref<Texture>& texture) = 0;

    Ref<BundleDownloadStatusView> _download;
    Ref<Image> _picture;

private:
    void OnEnable() override;
    void OnDisable() override { StopListening(); }
    void StopListening();

    /// The manager whose readiness this listens to: none until the first update, and gone once the application has
    /// torn it down, when disabling has nothing left to unsubscribe from.
    Ref<Bundles> _listenedTo;
};

/// A weapon's picture. The template is "bundles/WeaponPicture".
class DownloadableTexture : public DownloadableImage {
public:
    void Describe(Fields& fields) override;

    void SetWeaponData(const Ref<weapons::WeaponData>& weapon);
    const Ref<weapons::WeaponData>& GetWeaponData() const { return _weaponData; }
    void UpdateWeaponThumbnail() { UpdateThumbnail(); }
    bool HasThumbnail() const;
    Ref<Texture> GetThumbnail() const override;
    /// A new downloader of the picture shown: the one from the side, or the one in perspective.
    std::shared_ptr<CompositeBundleDownloader> CreateWeaponTextureDownloader() const;

    /// The view from the side in place of the one in perspective.
    bool useStandardizedThumbnail = false;

private:
    std::shared_ptr<CompositeBundleDownloader> CreateDownloader() const override;
    void ShowDownloading() override;
    bool ShowThumbnail(const Ref<Texture>& texture) override;

    Ref<weapons::WeaponData> _weaponData;
};

/// Any picture whose user says where it comes from; it shows nothing until all three are set.
class CanvasDownloadableTexture : public DownloadableImage {
public:
    void Describe(Fields& fields) override;

    Ref<Texture> GetThumbnail() const override;
    /// A sprite over the whole texture. Our sprites always cover their texture whole, about its centre.
    static Sprite CreateSpriteWithTexture(const Ref<Texture>& texture);

    Ref<IBundledTexture> bundledTexture;
    std::function<Ref<Texture>()> textureGetter;
    std::function<std::shared_ptr<CompositeBundleDownloader>()> downloaderGetter;

private:
    std::shared_ptr<CompositeBundleDownloader> CreateDownloader() const override;
    void ShowDownloading() override;
    bool ShowThumbnail(const Ref<Texture>& texture) override;
};

/// Shows the picture of any item that has one in a bundle. The template is "bundles/ItemPicture".
class BundleTextureSetter : public Component {
public:
    Signal<> TextureSet;

    void Describe(Fields& fields) override;
    /// Hides the object when the item has no picture.
    void Setup(const Ref<IBundledTexture>& bundledTexture);
    void UpdateThumbnail(const Ref<Texture>& texture);

private:
    void OnCreate() override;
    void ShowCurrent();

    Ref<BundleDownloadStatusView> _downloadStatus;
    Ref<Image> _texture;
    std::shared_ptr<CompositeBundleDownloader> _downloader;
    Ref<IBundledTexture> _bundledTexture;
};

/// Loads a weakly referenced texture into an image only when that appears. An image here shows a texture whole, with no
/// sprite made over it, and is the one kind of picture widget, so no second, toolkit texture is set beside it.
class ApplyTextureOnEnable : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    core::WeakReferenceObject _weakReferenceTexture;
    Ref<Image> _image;
};

/// The icon of a currency, by its name, from the currencies' bundle provider.
class GenericCurrencyThumbnail : public Component {
public:
    void Describe(Fields& fields) override;
    void SetThumbnail(const std::string& currencyName, bool activate);
    void SetMaterial(const Ref<Material>& material);

private:
    Ref<Image> _currencyImage;
    economy::CurrencyBundleProvider _spriteProvider;
};

}  // namespace karvex::bundles
