/*
 * Shows an item's picture in an image that is switched on when a picture is set and off when the
 * view is disabled. Patterns and decals go through SetTexture, which adds a tint.
 */
#include "game/bundles/views/thumbnail_views.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/widgets/image.h"

namespace karvex::bundles {

KARVEX_COMPONENT(ThumbnailFromBundleView);

void ThumbnailFromBundleView::Describe(Fields& fields) {
    fields.Required("image", _image);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields("material", _material);
}

void ThumbnailFromBundleView::SetThumbnail(const Sprite& picture) {
    _image->GetSceneObject().SetActive(true);
    _image->SetSprite(picture);
}

void ThumbnailFromBundleView::SetMaterial(const Ref<Material>& material) {
    _image->SetMaterial(material);
}

void ThumbnailFromBundleView::SetTexture(const Ref<Texture>& texture, Color tint) {
    SetThumbnail(texture);
    _image->SetColor(tint);
}

void ThumbnailFromBundleView::SetSeasonalDecalTexture(const Ref<Texture>& texture) {
    SetTexture(texture, Color::White);
    // Clears the material a common decal may have left when the same view is used again.
    SetMaterial(nullptr);
}

void ThumbnailFromBundleView::SetCommonDecalTexture(const Ref<Texture>& texture, Color tint) {
    SetTexture(texture, tint);
    SetMaterial(_material);
}

void ThumbnailFromBundleView::OnEnable() {
    // OnDisable hid the image, so it is brought back here, but only if it has a sprite; otherwise
    // it stays hidden until SetThumbnail.
    _image->GetSceneObject().SetActive(static_cast<bool>(_image->GetSprite()));
}

void ThumbnailFromBundleView::OnDisable() {
    _image->GetSceneObject().SetActive(false);
}

}  // namespace karvex::bundles
