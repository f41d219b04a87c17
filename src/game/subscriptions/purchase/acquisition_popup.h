#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/content/asset.h"
#include "engine/content/content_library.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/ui_control.h"

namespace karvex {
class AudioSource;
class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class Texture;
}  // namespace karvex
namespace karvex::bundles {
class BundleDownloadUtilView;
class IBundle;
}  // namespace karvex::bundles
namespace karvex::liveevents {
class AsyncBundleDownloaderViewController;
}
namespace karvex::ui {
class PopupFactory;
}

namespace karvex::subscriptions {

/// The named pictures of the acquisition popup's bundle.
class SubscriptionAcquisitionAssetTable final : public Asset {
public:
    struct AssetInfo {
        std::string id;
        /// The name of a picture of the same bundle.
        std::string asset;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// The asset of that id as a `T`; none for an id that it lacks or an asset of another type.
    template <class T>
    Ref<T> GetAsset(const std::string& id) const {
        return Ref<T>(dynamic_cast<T*>(LoadAsset(id, ObjectType::Of<T>()).Get()));
    }

private:
    Ref<Object> LoadAsset(const std::string& id, ObjectType type) const;

    std::vector<AssetInfo> _assetInfos;
    mutable std::map<std::string, std::string> _assetInfoDict;
};

/// The celebration of a subscription just bought: its artwork arrives with its bundle, and it closes only once its
/// texts have faded in.
class SubscriptionAcquisitionPopupView final : public ui::PopupView, public ui::IBackButtonController {
public:
    static constexpr std::string_view TemplateName = "SubscriptionAcquisitionCelebrationPopup";

    /// An arrow that slides out to `endValue` on its own axis, again and again.
    struct ArrowAnimObj {
        Ref<RectTransform> arrow;
        float endValue = 0;
        float animDuration = 0.6F;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void SetupAndShowPopup(const std::string& titleText, const std::string& subTitleText,
                           const std::string& tapToContinueText, std::function<void()> onDismiss);
    void UpdateVisualAssets(const Ref<Texture>& backLight, const Ref<Texture>& strip, const Ref<Texture>& blackArrow,
                            const Ref<Texture>& whiteArrow);
    void PlayShowAnimation();
    /// The popup answers the back key itself, as its tap does.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override;
    /// Requests the artwork's bundle and, once it is there, puts it in place and plays the opening. None when the
    /// build has no such bundle.
    void FetchArtwork(bundles::IBundle* bundle, const core::TagLogger& logger);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void OnArtworkReady();
    void MoveArrows();
    void BlinkTitleArrows(const Ref<Image>& first, const Ref<Image>& second);
    void StopLoops();
    void OnTapToContinue();

    Ref<Label> _title;
    Ref<Label> _subTitle;
    Ref<Label> _tapToContinueText;
    Ref<Button> _tapToContinueButton;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    core::AudioClipInfo _openPopupSound;
    Ref<AudioSource> _audioSource;
    Ref<Image> _backLightImage;
    Ref<Image> _stripImage;
    std::vector<Ref<Image>> _backArrowImages;
    std::vector<Ref<Image>> _whiteArrowImages;
    Ref<SceneObject> _rootParent;
    Ref<CanvasGroup> _titleCanvasGroup;
    Ref<CanvasGroup> _subTitleCanvasGroup;
    /// Blinking in pairs: 0 and 1, 2 and 3.
    std::vector<Ref<Image>> _titleArrowImages;
    std::vector<ArrowAnimObj> _arrowAnimObjs;
    float _scaleAnimDuration = 0.35F;
    float _textAlphaAnimDelay = 0.1F;
    float _textAlphaAnimDuration = 0.4F;
    float _arrowAlphaAnimDuration = 0.25F;
    float _arrowAlphaDelay = 0.1F;
    float _titleArrowAlpha = 1;
    std::vector<Tween> _loops;
    std::unique_ptr<liveevents::AsyncBundleDownloaderViewController> _downloader;
    std::function<void()> _onDismiss;
    bool _blockDismiss = false;
};

/// Shows the acquisition popup and fetches its artwork.
class SubscriptionAcquisitionViewController {
public:
    static constexpr std::string_view subscriptionAcquisitionAssetTableName = "SubscriptionAcquisitionAssetTable";
    static constexpr std::string_view subscriptionAcquisitionPopupVisualAssetsBundleName =
        "subscription-acquisition-popup-visual-assets";

    explicit SubscriptionAcquisitionViewController(ui::PopupFactory& popupFactory);

    void ShowSubscriptionAcquisitionPopup(std::function<void()> dismissed, const std::string& titleLocalizationKey,
                                          const std::string& subTitleLocalizationKey,
                                          const std::string& tapToContinueLocalizationKey);

private:
    ui::PopupFactory* _popupFactory;
    Ref<SubscriptionAcquisitionPopupView> _subscriptionAcquisitionPopupView;
    bundles::IBundle* _subscriptionAcquisitionPopupVisualAssetsBundle;
    core::TagLogger _logger;
};

}  // namespace karvex::subscriptions
