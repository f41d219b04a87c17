#include "game/liveops/popup_data.h"

#include "base/files.h"
#include "base/strings.h"
#include "game/liveops/popup_analytics.h"
#include "game/liveops/popup_controller.h"
#include "game/liveops/popup_offers.h"

namespace karvex::liveops {

std::string RemoteImageData::FileName() const {
    return ReplaceAll(ImageName, "resources/", "");
}

bool IsStorableName(std::string_view name) {
    return IsSafeFileName(name) && name.find('\\') == std::string_view::npos;
}

PopupData::PopupData(const PopupJsonData& record) : _record(record) {
    if (record.images) {
        _images.emplace();
        for (const ImageData& image : *record.images)
            _images->push_back({.ImageKey = image.templateKey, .ImageUrl = image.url, .ImageName = image.key});
    }
    for (const OfferJsonData& offer : record.offers) _offers.push_back({offer.id, offer.sku});
}

const std::string& PopupData::AnnouncementCategory() {
    static const std::string category(PopupCategories::Announcements);
    return category;
}

Transformation PopupData::GetTransformation() const {
    Transformation table;
    if (!_images) return table;
    for (const RemoteImageData& image : *_images) {
        // An empty key is the background's; the downloader names it so, and a stored copy must agree with it.
        const std::string key = image.ImageKey.empty() ? "background-image" : image.ImageKey;
        table["{{" + key + "}}"].push_back(image.FileName());
    }
    return table;
}

std::shared_ptr<PopupController> PopupData::CreateController(IWebViewController& webView, IResourcesManager& resources,
                                                             bool loadEnabled,
                                                             ILiveopsPopupOfferExecutor* offerExecutor) {
    if (!_controller) _controller = NewController(webView, resources, loadEnabled, offerExecutor);
    return _controller;
}

std::shared_ptr<PopupController> PopupData::NewController(IWebViewController& webView, IResourcesManager& resources,
                                                          bool loadEnabled, ILiveopsPopupOfferExecutor*) {
    return std::make_shared<PopupController>(shared_from_this(), webView, resources, loadEnabled);
}

std::shared_ptr<PopupData> CreatePopupDataObject(const PopupJsonData& record) {
    const std::string& category = record.category;
    std::shared_ptr<PopupData> (*factory)(const PopupJsonData&) = nullptr;
    if (category.empty() || category == PopupCategories::Announcements) {
        factory = [](const PopupJsonData& json) { return std::make_shared<PopupData>(json); };
    } else if (category == PopupCategories::PersonalOffer) {
        factory = &PersonalOfferPopupDataFactory::Create;
    } else if (FeatureFlags::DecoyEnableFlag && category == PopupCategories::DecoyOffer) {
        factory = &DecoyOfferPopupDataFactory::Create;
    } else if (FeatureFlags::RollingOffersEnableFlag && category == PopupCategories::RollingOffer) {
        factory = &RollingOffersPopupDataFactory::Create;
    }
    if (!factory) {
        AnalyticsEvents::SendEvent("popuptool:unknown-popup-type-failed",
                                   {{"popup_id", record.id}, {"popup_category", category}});
        return nullptr;
    }
    if (!record.image) return nullptr;
    return factory(record);
}

}  // namespace karvex::liveops
