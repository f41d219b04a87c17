#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "game/liveops/popup_records.h"

namespace karvex::liveops {

class ILiveopsPopupOfferExecutor;
class IWebViewController;
class PopupController;
class IResourcesManager;

/// One picture to fetch for a popup.
struct RemoteImageData {
    /// The placeholder key in the page; may be empty, which stands for "background-image".
    std::string ImageKey;
    std::string ImageUrl;
    /// The file name, as the service gives it.
    std::string ImageName;

    /// The name in the popup's folder: every "resources/" removed.
    std::string FileName() const;
};

/// Placeholder text to the file names that may replace it, one an offer position.
using Transformation = OrderedMap<std::string, std::vector<std::string>>;

struct OfferData {
    std::string Id;
    std::string Sku;
};

/// One popup: an announcement, or the base of the offer popups.
class PopupData : public std::enable_shared_from_this<PopupData> {
public:
    explicit PopupData(const PopupJsonData& record);
    virtual ~PopupData() = default;

    const std::string& Id() const { return _record.id; }
    const std::string& Html() const { return _record.html; }
    const std::optional<std::vector<RemoteImageData>>& Images() const { return _images; }
    const std::string& ConfigId() const { return _record.configVersionZeroId; }
    /// A record without a category is an announcement.
    const std::string& Category() const { return _record.category.empty() ? AnnouncementCategory() : _record.category; }
    const std::vector<OfferData>& Offers() const { return _offers; }
    const PopupJsonData& Record() const { return _record; }
    bool IsAnnouncement() const { return Category() == PopupCategories::Announcements; }

    /// The placeholder table that the downloaded images make.
    Transformation GetTransformation() const;

    const std::shared_ptr<PopupController>& Controller() const { return _controller; }
    /// The popup's controller: made on the first call, then the same one until `ResetController`. An announcement
    /// needs no offer executor; an offer popup sells its offers through it.
    std::shared_ptr<PopupController> CreateController(IWebViewController& webView, IResourcesManager& resources,
                                                      bool loadEnabled, ILiveopsPopupOfferExecutor* offerExecutor);
    void ResetController() { _controller.reset(); }

protected:
    virtual std::shared_ptr<PopupController> NewController(IWebViewController& webView, IResourcesManager& resources,
                                                           bool loadEnabled, ILiveopsPopupOfferExecutor* offerExecutor);

private:
    static const std::string& AnnouncementCategory();

    PopupJsonData _record;
    std::optional<std::vector<RemoteImageData>> _images;
    std::vector<OfferData> _offers;
    std::shared_ptr<PopupController> _controller;
};

/// The popup of a record, by the factory of its category (announcements, personal and decoy offers, and rolling offers
/// when they are switched on); none for another category or a record without its `image`.
std::shared_ptr<PopupData> CreatePopupDataObject(const PopupJsonData& record);

/// Whether a name from the service may be a file or folder of the store: one path component, not "." or "..".
bool IsStorableName(std::string_view name);

}  // namespace karvex::liveops
