#include "game/subscriptions/purchase/acquisition_popup.h"

#include <algorithm>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/transform.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweens.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/download_util.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

using localization::Localization;

KARVEX_ASSET(SubscriptionAcquisitionAssetTable);
KARVEX_COMPONENT(SubscriptionAcquisitionPopupView);

void SubscriptionAcquisitionAssetTable::AssetInfo::Describe(Fields& fields) {
    fields("id", id);
    fields("asset", asset);
}

void SubscriptionAcquisitionAssetTable::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("assetInfos", _assetInfos);
}

Ref<Object> SubscriptionAcquisitionAssetTable::LoadAsset(const std::string& id, ObjectType type) const {
    if (_assetInfoDict.empty()) {
        for (const AssetInfo& info : _assetInfos) _assetInfoDict.emplace(info.id, info.asset);
    }
    const auto found = _assetInfoDict.find(id);
    if (found == _assetInfoDict.end()) return nullptr;
    bundles::Bundles& bundles = App::Bundles();
    return bundles.LoadAsset(found->second, bundles.FindBundleAsset(found->second), type);
}

void SubscriptionAcquisitionPopupView::ArrowAnimObj::Describe(Fields& fields) {
    fields("arrow", arrow);
    fields("endValue", endValue);
    fields("animDuration", animDuration);
}

void SubscriptionAcquisitionPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("title", _title);
    fields.Required("subTitle", _subTitle);
    fields.Required("tapToContinueText", _tapToContinueText);
    fields.Required("tapToContinueButton", _tapToContinueButton);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields("openPopupSound", _openPopupSound);
    fields("audioSource", _audioSource);
    fields.Required("backLightImage", _backLightImage);
    fields.Required("stripImage", _stripImage);
    fields("backArrowImages", _backArrowImages);
    fields("whiteArrowImages", _whiteArrowImages);
    fields.Required("rootParent", _rootParent);
    fields.Required("titleCanvasGroup", _titleCanvasGroup);
    fields.Required("subTitleCanvasGroup", _subTitleCanvasGroup);
    fields("titleArrowImages", _titleArrowImages);
    fields("arrowAnimObjs", _arrowAnimObjs);
    fields("scaleAnimDuration", _scaleAnimDuration);
    fields("textAlphaAnimDelay", _textAlphaAnimDelay);
    fields("textAlphaAnimDuration", _textAlphaAnimDuration);
    fields("arrowAlphaAnimDuration", _arrowAlphaAnimDuration);
    fields("arrowAlphaDelay", _arrowAlphaDelay);
    fields("titleArrowAlpha", _titleArrowAlpha);
}

void SubscriptionAcquisitionPopupView::OnCreate() {
    PopupView::OnCreate();
    // A popup authored without its audio source plays through the one on its own object.
    if (!_audioSource) _audioSource = GetComponent<AudioSource>();
    // The popup answers the back key itself, through the menus' shell, so that it cannot be left before its texts are
    // in and is never closed without its dismissal handler, which lets the purchase's flow go on. The popup base is
    // therefore never allowed to close it, by the back key or a tap beside it; a level's shell hands the key to no
    // popup, so there the tap alone closes it.
    SetCanDismiss(false);
}

void SubscriptionAcquisitionPopupView::OnStart() {
    PopupView::OnStart();
    _tapToContinueButton->Clicked.Subscribe(this, &SubscriptionAcquisitionPopupView::OnTapToContinue);
}

// The opening sound plays here only: showing the popup makes it visible, so the setup's sound and this one are one.
void SubscriptionAcquisitionPopupView::OnEnable() {
    PopupView::OnEnable();
    if (_audioSource && App::AudioEnabled()) core::AudioSourceExtensions::PlayOneShot(*_audioSource, _openPopupSound);
}

void SubscriptionAcquisitionPopupView::OnDestroy() {
    StopLoops();
    _onDismiss = nullptr;
    _downloader.reset();
    PopupView::OnDestroy();
}

void SubscriptionAcquisitionPopupView::SetupAndShowPopup(const std::string& titleText, const std::string& subTitleText,
                                                         const std::string& tapToContinueText,
                                                         std::function<void()> onDismiss) {
    // Only this showing's handler: an earlier showing has been answered already.
    _onDismiss = std::move(onDismiss);
    _title->SetText(titleText);
    _subTitle->SetText(subTitleText);
    _tapToContinueText->SetText(tapToContinueText);
    _blockDismiss = true;
    Show();
}

// The controller of a showing is made for that one call and not kept, so the download it requests is held, and
// answered, by the popup, which stays until its texts are in and the player leaves it.
void SubscriptionAcquisitionPopupView::FetchArtwork(bundles::IBundle* bundle, const core::TagLogger& logger) {
    bundles::BundleSet set;
    if (bundle) set.push_back(bundle);
    // A build without the artwork's bundle, or a popup without the download widget, goes on with the authored artwork,
    // so that the show still plays and the popup can be left.
    if (set.empty()) {
        OnArtworkReady();
        return;
    }
    _downloader = std::make_unique<liveevents::AsyncBundleDownloaderViewController>(
        logger, _bundleDownloadUtilView, std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), set), "");
    _downloader->BundleReady.Subscribe(this, &SubscriptionAcquisitionPopupView::OnArtworkReady);
    _downloader->BundleFailed.Subscribe(this, [this] {
        sdk::Get<sdk::Monitoring>().LogBreadcrumb(
            "Could not download bundle subscription-acquisition-popup-visual-assets.");
        // Without its artwork the popup keeps its own and lets the player go.
        _blockDismiss = false;
    });
    _downloader->Present();
}

void SubscriptionAcquisitionPopupView::OnArtworkReady() {
    const Ref<SubscriptionAcquisitionAssetTable> table = App::Bundles().LoadAsset<SubscriptionAcquisitionAssetTable>(
        SubscriptionAcquisitionViewController::subscriptionAcquisitionAssetTableName);
    // A bundle without the table keeps the authored artwork; the show plays all the same, which lets the player go.
    if (table) {
        UpdateVisualAssets(table->GetAsset<Texture>("backLightSprite"), table->GetAsset<Texture>("stripSprite"),
                           table->GetAsset<Texture>("blackArrow"), table->GetAsset<Texture>("whiteArrow"));
    }
    PlayShowAnimation();
}

void SubscriptionAcquisitionPopupView::UpdateVisualAssets(const Ref<Texture>& backLight, const Ref<Texture>& strip,
                                                          const Ref<Texture>& blackArrow,
                                                          const Ref<Texture>& whiteArrow) {
    if (backLight) _backLightImage->SetTexture(backLight);
    if (strip) _stripImage->SetTexture(strip);
    for (const Ref<Image>& image : _backArrowImages) {
        if (image && blackArrow) image->SetTexture(blackArrow);
    }
    for (const Ref<Image>& image : _whiteArrowImages) {
        if (image && whiteArrow) image->SetTexture(whiteArrow);
    }
}

void SubscriptionAcquisitionPopupView::PlayShowAnimation() {
    StopLoops();
    Transform& root = _rootParent->GetTransform();
    _rootParent->SetActive(true);
    // The depth scale is 1, not 0: only the height grows, so a depth of 0 would stay for good and leave the content's
    // transform without an inverse, which taps and placement need; on a flat layout depth shows nothing.
    root.SetLocalScale({1, 0, 1});
    for (const Ref<CanvasGroup>& group : {_titleCanvasGroup, _subTitleCanvasGroup}) group->SetAlpha(0);
    _loops.push_back(tween::Scale(root, {1, 1, 1}, _scaleAnimDuration).SetEase(Ease::Linear).OnComplete([this] {
        for (std::size_t first = 0; first + 1 < _titleArrowImages.size() && first < 4; first += 2) {
            BlinkTitleArrows(_titleArrowImages[first], _titleArrowImages[first + 1]);
        }
    }));

    Sequence texts(this);
    texts.AppendInterval(_scaleAnimDuration + _textAlphaAnimDelay);
    texts.Append(tween::FadeTo(this, _titleCanvasGroup, 1, _textAlphaAnimDuration).SetEase(Ease::Linear));
    texts.Join(tween::FadeTo(this, _subTitleCanvasGroup, 1, _textAlphaAnimDuration).SetEase(Ease::Linear));
    texts.AppendCallback([this] { _blockDismiss = false; });
    _loops.push_back(texts);

    MoveArrows();
}

void SubscriptionAcquisitionPopupView::StopLoops() {
    for (Tween& loop : _loops) loop.Kill();
    _loops.clear();
    for (const ArrowAnimObj& entry : _arrowAnimObjs) {
        if (entry.arrow) entry.arrow->SetShift({0, 0});
    }
}

// The arrows are placed by their layout, so each slides by its shift from the place the layout gives it; the round,
// its opening wait included, starts again from those places.
void SubscriptionAcquisitionPopupView::MoveArrows() {
    // The sequence repeats for as long as the popup lives, and an arrow, an object of its tree, may go before it as
    // it is torn down; so every step looks at its arrow again.
    Sequence arrows(this);
    arrows.AppendCallback([this] {
        for (const ArrowAnimObj& entry : _arrowAnimObjs) {
            if (entry.arrow) entry.arrow->SetShift({0, 0});
        }
    });
    arrows.AppendInterval(_scaleAnimDuration);
    bool first = true;
    for (const ArrowAnimObj& entry : _arrowAnimObjs) {
        if (!entry.arrow) continue;
        const Ref<RectTransform> arrow = entry.arrow;
        const Tween slide = tween::FromTo(this, 0.0F, entry.endValue, entry.animDuration, [arrow](float x) {
                                if (arrow) arrow->SetShift({x, 0});
                            }).SetEase(Ease::Linear);
        if (first)
            arrows.Append(slide);
        else
            arrows.Join(slide);
        first = false;
    }
    float longest = 0;
    for (const ArrowAnimObj& entry : _arrowAnimObjs) longest = std::max(longest, entry.animDuration);
    // A round of no length would repeat without end within one frame, so it plays once.
    if (_scaleAnimDuration + longest > 0) arrows.SetLoops(Tween::Forever, LoopType::Restart);
    _loops.push_back(arrows);
}

void SubscriptionAcquisitionPopupView::BlinkTitleArrows(const Ref<Image>& first, const Ref<Image>& second) {
    Sequence blink(this);
    const auto fade = [this, &blink](const Ref<Image>& image, float alpha) {
        if (image)
            blink.Append(tween::FadeTo(*image, alpha, _arrowAlphaAnimDuration).SetEase(Ease::Linear));
        else
            blink.AppendInterval(_arrowAlphaAnimDuration);
    };
    fade(first, _titleArrowAlpha);
    blink.AppendInterval(_arrowAlphaDelay);
    fade(second, _titleArrowAlpha);
    blink.AppendInterval(_arrowAlphaDelay);
    fade(first, 0);
    blink.AppendInterval(_arrowAlphaDelay);
    fade(second, 0);
    // As the arrows: a round of no length plays once.
    if (4 * _arrowAlphaAnimDuration + 3 * _arrowAlphaDelay > 0) blink.SetLoops(Tween::Forever, LoopType::Restart);
    _loops.push_back(blink);
}

void SubscriptionAcquisitionPopupView::OnTapToContinue() {
    if (_blockDismiss) return;
    // The arrows and blinks repeat without end; they end with the showing, so that none runs behind the closed popup.
    StopLoops();
    _rootParent->SetActive(false);
    // A handler runs once: the flow it ends goes on while the popup closes.
    if (const auto handler = std::exchange(_onDismiss, nullptr)) handler();
}

void SubscriptionAcquisitionPopupView::OnGoBackClicked() {
    OnTapToContinue();
}

SubscriptionAcquisitionViewController::SubscriptionAcquisitionViewController(ui::PopupFactory& popupFactory)
    : _popupFactory(&popupFactory),
      _subscriptionAcquisitionPopupView(popupFactory.GetPreloaded<SubscriptionAcquisitionPopupView>()),
      _subscriptionAcquisitionPopupVisualAssetsBundle(
          App::Bundles().GetBundle(subscriptionAcquisitionPopupVisualAssetsBundleName)),
      _logger({"SubscriptionAcquisitionViewController"}) {}

void SubscriptionAcquisitionViewController::ShowSubscriptionAcquisitionPopup(
    std::function<void()> dismissed, const std::string& titleLocalizationKey,
    const std::string& subTitleLocalizationKey, const std::string& tapToContinueLocalizationKey) {
    const Ref<SubscriptionAcquisitionPopupView> view = _subscriptionAcquisitionPopupView;
    // A scene without the popup goes straight on, so that the purchase's flow is not left waiting for it.
    if (!view) {
        if (dismissed) dismissed();
        return;
    }
    const bool plus = App::MultiplayerSubscriptionInteractor().IsSubscriber();
    view->SetupAndShowPopup(
        ToUpper(Localization::Get(titleLocalizationKey)),
        ToUpper(Localization::Get(plus ? "SubscriptionPerksAcquisitionSubTitlePlus" : subTitleLocalizationKey)),
        ToUpper(Localization::Get(tapToContinueLocalizationKey)), [view, dismissed = std::move(dismissed)] {
            // Run only by the popup's own tap, so the popup is there.
            view->Dismiss(false);
            if (dismissed) dismissed();
        });
    view->FetchArtwork(_subscriptionAcquisitionPopupVisualAssetsBundle, _logger);
}

}  // namespace karvex::subscriptions
