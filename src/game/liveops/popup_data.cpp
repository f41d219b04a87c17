/*
 * Turns the service's records into popups and gives a popup its controller. CreatePopupDataObject
 * picks a factory by the record's category, and the factory builds a popup that keeps its own copy
 * of the record, with the images and offers mapped to models. The controller is made later, when
 * CreateController calls the category's NewController.
 */
#include "game/liveops/popup_data.h"

#include "base/files.h"
#include "base/strings.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_controller.h"
#include "game/liveops/popup_offers.h"

namespace karvex::liveops {

// Other slashes stay: "resources/a/resources/b.png" becomes "a/b.png", which is still not a single
// path component.
std::string ImageFileName(const IRemoteImageData& image) {
    return ReplaceAll(image.ImageName(), "resources/", "");
}

// The backslash is tested separately, so a name like "a\b" is refused even where the platform
// takes a backslash as an ordinary character.
bool IsStorableName(std::string_view name) {
    return IsSafeFileName(name) && name.find('\\') == std::string_view::npos;
}

PopupData::PopupData(const PopupJsonData& record)
    : _record(record),
      _images(PopupExtensions::ToModel(record.images)),
      _offers(PopupExtensions::ToModel(record.offers)) {}

std::shared_ptr<IPopupController> PopupData::Controller() const {
    return _controller;
}

std::shared_ptr<IPopupController> PopupData::CreateController(IWebViewController& webView,
                                                              IResourcesManager& popupResourceManager, bool loadEnabled,
                                                              ILiveopsPopupOfferExecutor* offerExecutor,
                                                              std::shared_ptr<core::ILogger> logger) {
    // The arguments count only when there is no controller yet: a later call with another logger
    // or `loadEnabled` gets the existing controller unchanged.
    if (!_controller)
        _controller = NewController(webView, popupResourceManager, loadEnabled, offerExecutor, std::move(logger));
    return _controller;
}

SimplePopupData::SimplePopupData(const PopupJsonData& record) : PopupData(record), _metadata(record.metadata) {
    // `CreatePopupDataObject` refuses a record without its image before any factory sees it; a popup made straight
    // from such a record keeps no background rather than reading an image that is not there.
    if (record.image) _backgroundImage = PopupExtensions::ToModel(*record.image);
}

const std::string& SimplePopupData::Category() const {
    // Static, since the caller gets a reference. The record's own category may be empty, which
    // GetPopupDataFactory takes for an announcement, and IsAnnouncement would then fail on it.
    static const std::string category(PopupCategories::Announcements);
    return category;
}

std::shared_ptr<PopupController> SimplePopupData::NewController(IWebViewController& webView,
                                                                IResourcesManager& resources, bool loadEnabled,
                                                                ILiveopsPopupOfferExecutor*,
                                                                std::shared_ptr<core::ILogger> logger) {
    // `shared_from_this` throws std::bad_weak_ptr unless a shared_ptr already owns the popup, so
    // it must be made as the factory makes it. The controller holds the popup only weakly, which
    // avoids an ownership cycle.
    return std::make_shared<PopupController>(shared_from_this(), webView, resources, loadEnabled, std::move(logger));
}

std::shared_ptr<IPopupData> SimplePopupDataFactory::CreatePopupData(const PopupJsonData& popupData) const {
    return std::make_shared<SimplePopupData>(popupData);
}

std::shared_ptr<IRemoteImageData> PopupExtensions::ToModel(const ImageData& image) {
    auto model = std::make_shared<RemoteImageData>();
    // The names cross over: the record's `templateKey` is the page's placeholder key, while its
    // `key` is the file name.
    model->SetImageKey(image.templateKey);
    model->SetImageUrl(image.url);
    model->SetImageName(image.key);
    return model;
}

std::optional<RemoteImages> PopupExtensions::ToModel(const std::optional<std::vector<ImageData>>& images) {
    if (!images) return std::nullopt;
    RemoteImages model;
    for (const ImageData& image : *images) model.push_back(ToModel(image));
    return model;
}

std::vector<OfferData> PopupExtensions::ToModel(const std::vector<OfferJsonData>& offers) {
    std::vector<OfferData> model;
    for (const OfferJsonData& offer : offers) model.push_back({offer.id, offer.sku});
    return model;
}

std::unique_ptr<IPopupDataFactory> PopupExtensions::GetPopupDataFactory(const PopupJsonData& popupData) {
    const std::string& category = popupData.category;
    if (category.empty() || category == PopupCategories::Announcements)
        return std::make_unique<SimplePopupDataFactory>();
    if (category == PopupCategories::PersonalOffer) return std::make_unique<PersonalOfferPopupDataFactory>();
    if (FeatureFlags::DecoyEnableFlag && category == PopupCategories::DecoyOffer)
        return std::make_unique<DecoyOfferPopupDataFactory>();
    if (FeatureFlags::RollingOffersEnableFlag && category == PopupCategories::RollingOffer)
        return std::make_unique<RollingOffersPopupDataFactory>();
    // A decoy or rolling offer whose flag is off ends here too, and is then reported as an unknown
    // category.
    return nullptr;
}

std::shared_ptr<IPopupData> PopupExtensions::CreatePopupDataObject(const PopupJsonData& popupFromJson) {
    // Chosen before the image is checked, so a record with both an unknown category and no image
    // still sends the event.
    const std::unique_ptr<IPopupDataFactory> factory = GetPopupDataFactory(popupFromJson);
    if (!factory) {
        AnalyticsEvents::SendEvent("popuptool:unknown-popup-type-failed",
                                   {{"popup_id", popupFromJson.id}, {"popup_category", popupFromJson.category}});
        return nullptr;
    }
    // A record without its image cannot be mapped; it makes no popup, and the worker reports the record as one that
    // made none rather than failing on the reply's thread.
    if (!popupFromJson.image) return nullptr;
    return factory->CreatePopupData(popupFromJson);
}

}  // namespace karvex::liveops
