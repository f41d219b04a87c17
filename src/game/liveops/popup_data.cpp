#include "game/liveops/popup_data.h"

#include "base/files.h"
#include "base/strings.h"
#include "game/liveops/popup_analytics.h"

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

std::shared_ptr<PopupData> CreatePopupDataObject(const PopupJsonData& record) {
    const std::string& category = record.category;
    const bool known = category == PopupCategories::Announcements || category == PopupCategories::PersonalOffer ||
                       (FeatureFlags::DecoyEnableFlag && category == PopupCategories::DecoyOffer) ||
                       (FeatureFlags::RollingOffersEnableFlag && category == PopupCategories::RollingOffer);
    if (!known) {
        AnalyticsEvents::SendEvent("popuptool:unknown-popup-type-failed",
                                   {{"popup_id", record.id}, {"category", category}});
        return nullptr;
    }
    if (!record.image) return nullptr;
    return std::make_shared<PopupData>(record);
}

}  // namespace karvex::liveops
