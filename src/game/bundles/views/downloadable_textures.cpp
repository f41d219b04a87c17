/*
 * Puts pictures that live in bundles on the screen, and shows the state of the download until they
 * are there. DownloadableImage runs the shared sequence of choosing a downloader, requesting it,
 * then waiting or showing, while its two subclasses supply the downloader, the texture and the
 * widget. BundleTextureSetter does the same for a texture handed to Setup, with its own
 * subscription that lasts as long as the component. The last two components only set an image from
 * a reference or a sprite provider and wait for no download.
 */
#include "game/bundles/views/downloadable_textures.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::bundles {

KARVEX_COMPONENT(DownloadableTexture);
KARVEX_COMPONENT(CanvasDownloadableTexture);
KARVEX_COMPONENT(BundleTextureSetter);
KARVEX_COMPONENT(ApplyTextureOnEnable);
KARVEX_COMPONENT(GenericCurrencyThumbnail);

void DownloadableImage::OnEnable() {
    UpdateThumbnail();
}

// Each update listens afresh rather than only the one made on enabling: an update that comes from elsewhere (a new
// weapon set, the end of a download) must listen too until its picture is there, or a bundle cached but not yet loaded
// would never bring its picture.
void DownloadableImage::UpdateThumbnail() {
    // Dropping the earlier subscription first keeps it to one, however often the update runs.
    StopListening();
    _listenedTo = &App::Bundles();
    _listenedTo->BundleReady.Subscribe(this, &DownloadableImage::UpdateThumbnail);

    // Before the manifest is ready there is no downloader and the update ends here, still
    // subscribed, so the next BundleReady starts it again.
    const auto downloader = _listenedTo->ManifestReady() ? CreateDownloader() : nullptr;
    if (!downloader || !downloader->IsValid()) return;
    downloader->Request();
    _download->SetSelectedBundle(downloader);
    // A subscription left by an earlier update goes even when the new content is cached, or the
    // end of that download would run the update once more.
    _download->OnDownloadDone.UnsubscribeAll(this);
    if (!downloader->IsCached()) {
        ShowDownloading();
        _download->OnDownloadDone.Subscribe(this, &DownloadableImage::UpdateThumbnail);
        return;
    }
    if (ShowThumbnail(GetThumbnail())) StopListening();
}

void DownloadableImage::StopListening() {
    if (_listenedTo) _listenedTo->BundleReady.UnsubscribeAll(this);
}

void DownloadableTexture::Describe(Fields& fields) {
    fields("weaponData", _weaponData);
    fields.Required("download", _download);
    fields.Required("weaponTexture", _picture);
    fields("useStandardizedThumbnail", useStandardizedThumbnail);
}

// On an inactive view the weapon is only stored, and OnEnable shows it later.
void DownloadableTexture::SetWeaponData(const Ref<weapons::WeaponData>& weapon) {
    _weaponData = weapon;
    if (IsActiveAndEnabled()) UpdateThumbnail();
}

// Also guards the null weapon: GetThumbnail and CreateWeaponTextureDownloader use _weaponData
// unchecked, and UpdateThumbnail reaches them only once this has returned true.
bool DownloadableTexture::HasThumbnail() const {
    return _weaponData && (useStandardizedThumbnail || _weaponData->HasThumbnail());
}

Ref<Texture> DownloadableTexture::GetThumbnail() const {
    return useStandardizedThumbnail ? _weaponData->StandardizedThumbnail() : _weaponData->Thumbnail();
}

void DownloadableTexture::ShowDownloading() {
    _picture->SetTexture(nullptr);
}

// A texture that is cached but not loaded yet is none: the picture stays empty and the next readiness tries again.
bool DownloadableTexture::ShowThumbnail(const Ref<Texture>& texture) {
    _picture->SetTexture(texture);
    return static_cast<bool>(texture);
}

std::shared_ptr<CompositeBundleDownloader> DownloadableTexture::CreateDownloader() const {
    return HasThumbnail() ? CreateWeaponTextureDownloader() : nullptr;
}

// The flag must choose the same kind here as in GetThumbnail, or one texture would be downloaded
// and the other looked up.
std::shared_ptr<CompositeBundleDownloader> DownloadableTexture::CreateWeaponTextureDownloader() const {
    const BundleDownloaderFactory& factory = App::BundleDownloaderFactory();
    return useStandardizedThumbnail ? factory.CreateWeaponStandardizedTextureDownloader(*_weaponData)
                                    : factory.CreateWeaponTextureDownloader(*_weaponData);
}

void CanvasDownloadableTexture::Describe(Fields& fields) {
    fields.Required("download", _download);
    fields.Required("image", _picture);
}

Ref<Texture> CanvasDownloadableTexture::GetThumbnail() const {
    return textureGetter ? textureGetter() : nullptr;
}

Sprite CanvasDownloadableTexture::CreateSpriteWithTexture(const Ref<Texture>& texture) {
    return Sprite(texture);
}

std::shared_ptr<CompositeBundleDownloader> CanvasDownloadableTexture::CreateDownloader() const {
    // A source whose downloader getter is missing has nothing to call: it shows nothing, as one without a texture.
    return bundledTexture && textureGetter && downloaderGetter ? downloaderGetter() : nullptr;
}

void CanvasDownloadableTexture::ShowDownloading() {
    _picture->SetEnabled(false);
    _picture->SetSprite({});
}

// Without a texture the image stays as it was, and the false result keeps UpdateThumbnail
// listening. The sprite is set before the image is enabled, so it does not come back on empty.
bool CanvasDownloadableTexture::ShowThumbnail(const Ref<Texture>& texture) {
    if (!texture) return false;
    _picture->SetSprite(CreateSpriteWithTexture(texture));
    _picture->SetEnabled(true);
    return true;
}

void BundleTextureSetter::Describe(Fields& fields) {
    fields.Required("_downloadStatus", _downloadStatus);
    fields.Required("_texture", _texture);
}

// Signals hold their subscribers weakly, so the subscription ends with the component and needs no unsubscribing.
void BundleTextureSetter::OnCreate() {
    App::Bundles().BundleReady.Subscribe(this, &BundleTextureSetter::ShowCurrent);
}

void BundleTextureSetter::Setup(const Ref<IBundledTexture>& bundledTexture) {
    auto downloader = bundledTexture && bundledTexture->HasThumbnail() ? bundledTexture->Downloader() : nullptr;
    if (!downloader || !downloader->IsValid()) {
        GetSceneObject().SetActive(false);
        _downloadStatus->SetSelectedBundle(nullptr);
        return;
    }
    GetSceneObject().SetActive(true);
    // Both members are stored before the request, since ShowCurrent reads them. When Request
    // returns false, a later BundleReady calls ShowCurrent instead.
    _downloader = std::move(downloader);
    _bundledTexture = bundledTexture;
    if (_downloader->Request()) ShowCurrent();
    _downloadStatus->SetSelectedBundle(_downloader);
}

void BundleTextureSetter::ShowCurrent() {
    // BundleReady can arrive before the first Setup. Checking the texture source is enough,
    // because Setup sets the downloader along with it.
    if (_bundledTexture) UpdateThumbnail(_bundledTexture->GetTextureFromBundle(_downloader->FirstBundle()));
}

// Runs at every BundleReady, so it leaves at once while its own downloader is not ready. If that
// is ready but gave no texture, the content is requested again. TextureSet fires after the texture
// is in place, and can fire again at a later BundleReady.
void BundleTextureSetter::UpdateThumbnail(const Ref<Texture>& texture) {
    if (!_downloader || !_downloader->IsReady()) return;
    if (!texture) {
        _downloader->Request();
        _downloadStatus->SetSelectedBundle(_downloader);
        return;
    }
    _texture->SetTexture(texture);
    TextureSet();
}

void ApplyTextureOnEnable::Describe(Fields& fields) {
    fields("weakReferenceTexture", _weakReferenceTexture);
    fields("image", _image);
}

// The reference is resolved at each enable rather than when the component is loaded.
void ApplyTextureOnEnable::OnEnable() {
    if (_image) _image->SetTexture(_weakReferenceTexture.GetAssetReference<Texture>());
}

void GenericCurrencyThumbnail::Describe(Fields& fields) {
    fields.Required("currencyImage", _currencyImage);
}

// Passing false for activate still sets the sprite but hides the object, even one that was
// showing.
void GenericCurrencyThumbnail::SetThumbnail(const std::string& currencyName, bool activate) {
    _currencyImage->SetSprite(_spriteProvider.GetThumbnailSprite(currencyName));
    GetSceneObject().SetActive(activate);
}

void GenericCurrencyThumbnail::SetMaterial(const Ref<Material>& material) {
    _currencyImage->SetMaterial(material);
}

}  // namespace karvex::bundles
