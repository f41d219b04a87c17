#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/views/widget_download_status.h"

namespace karvex {
class Image;
class Material;
}  // namespace karvex

namespace karvex::bundles {

/// An item's picture, with the view that shows its download. The template is "bundles/Thumbnail".
class ThumbnailFromBundleView : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<ui::IBundleDownloadUtilView>& GetBundleDownloadView() const { return _bundleDownloadUtilView; }
    void SetThumbnail(const Sprite& picture);
    void SetMaterial(const Ref<Material>& material);

    // For patterns and decals.
    void SetTexture(const Ref<Texture>& texture, Color tint);
    void SetSeasonalDecalTexture(const Ref<Texture>& texture);
    void SetCommonDecalTexture(const Ref<Texture>& texture, Color tint);

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Image> _image;
    Ref<ui::IBundleDownloadUtilView> _bundleDownloadUtilView;
    /// For decals that are not seasonal.
    Ref<Material> _material;
};

// The kinds of picture share one view: our one image widget shows a sprite, a texture and a raw texture alike, so the
// four views would differ only in the name of their picture element. The widget-toolkit one also shows its download
// otherwise, as a bar with its percentage (`ui::WidgetDownloadStatus`); its template, "bundles/WidgetThumbnail", holds
// that difference.
using SpecialBulletThumbnailFromBundleView = ThumbnailFromBundleView;
using TemporaryBoostThumbnailFromBundleView = ThumbnailFromBundleView;
using WeaponThumbnailFromBundleView = ThumbnailFromBundleView;
using WidgetThumbnailFromBundleView = ThumbnailFromBundleView;

}  // namespace karvex::bundles
