#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "framework/core/logging/logger.h"
#include "game/liveops/popup_records.h"

namespace karvex::liveops {

class ILiveopsPopupOfferExecutor;
class IPopupController;
class IWebViewController;
class PopupController;
class IResourcesManager;

/// One picture to fetch for a popup.
class IRemoteImageData {
public:
    virtual ~IRemoteImageData() = default;

    /// The placeholder key in the page, as "{{" + key + "}}"; may be empty, which stands for "background-image".
    virtual const std::string& ImageKey() const = 0;
    virtual const std::string& ImageUrl() const = 0;
    /// The file name, as the service gives it.
    virtual const std::string& ImageName() const = 0;
};

/// A picture as the service names it.
class RemoteImageData final : public IRemoteImageData {
public:
    const std::string& ImageKey() const override { return _imageKey; }
    void SetImageKey(std::string imageKey) { _imageKey = std::move(imageKey); }
    const std::string& ImageUrl() const override { return _imageUrl; }
    void SetImageUrl(std::string imageUrl) { _imageUrl = std::move(imageUrl); }
    const std::string& ImageName() const override { return _imageName; }
    void SetImageName(std::string imageName) { _imageName = std::move(imageName); }

private:
    std::string _imageKey;
    std::string _imageUrl;
    std::string _imageName;
};

/// The picture's name in the popup's folder: its name with every "resources/" removed.
std::string ImageFileName(const IRemoteImageData& image);

using RemoteImages = std::vector<std::shared_ptr<IRemoteImageData>>;

/// Placeholder text to the file names that may replace it, one an offer position.
using Transformation = OrderedMap<std::string, std::vector<std::string>>;

struct OfferData {
    std::string Id;
    std::string Sku;
};

/// One popup, as the rest of the tool holds it.
class IPopupData {
public:
    virtual ~IPopupData() = default;

    /// Also the name of its folder in the store.
    virtual const std::string& Id() const = 0;
    /// As received, with its "{{key}}" placeholders.
    virtual const std::string& Html() const = 0;
    virtual const std::optional<RemoteImages>& Images() const = 0;
    virtual std::shared_ptr<IPopupController> Controller() const = 0;
    /// A change makes the worker fetch the popup again.
    virtual const std::string& ConfigId() const = 0;
    virtual const std::string& Category() const = 0;
    virtual void ResetController() = 0;
    /// The popup's controller: made on the first call, then the same one until `ResetController`. An announcement
    /// needs no offer executor; an offer popup sells its offers through it. The controller logs through `logger`,
    /// and without one not at all.
    virtual std::shared_ptr<IPopupController> CreateController(IWebViewController& webView,
                                                               IResourcesManager& popupResourceManager,
                                                               bool loadEnabled,
                                                               ILiveopsPopupOfferExecutor* offerExecutor,
                                                               std::shared_ptr<core::ILogger> logger = nullptr) = 0;

    bool IsAnnouncement() const { return Category() == PopupCategories::Announcements; }
};

/// What the popups of every category keep of their record.
class PopupData : public IPopupData, public std::enable_shared_from_this<PopupData> {
public:
    explicit PopupData(const PopupJsonData& record);

    const std::string& Id() const override { return _record.id; }
    const std::string& Html() const override { return _record.html; }
    const std::optional<RemoteImages>& Images() const override { return _images; }
    std::shared_ptr<IPopupController> Controller() const override;
    const std::string& ConfigId() const override { return _record.configVersionZeroId; }
    const std::string& Category() const override { return _record.category; }
    void ResetController() override { _controller.reset(); }
    std::shared_ptr<IPopupController> CreateController(IWebViewController& webView,
                                                       IResourcesManager& popupResourceManager, bool loadEnabled,
                                                       ILiveopsPopupOfferExecutor* offerExecutor,
                                                       std::shared_ptr<core::ILogger> logger = nullptr) override;
    /// The offers of an offer popup; none for an announcement.
    const std::vector<OfferData>& Offers() const { return _offers; }
    /// The service's record as received.
    const PopupJsonData& Record() const { return _record; }

protected:
    virtual std::shared_ptr<PopupController> NewController(IWebViewController& webView, IResourcesManager& resources,
                                                           bool loadEnabled, ILiveopsPopupOfferExecutor* offerExecutor,
                                                           std::shared_ptr<core::ILogger> logger) = 0;

private:
    PopupJsonData _record;
    std::optional<RemoteImages> _images;
    std::vector<OfferData> _offers;
    std::shared_ptr<PopupController> _controller;
};

/// An announcement: its category is always "CATEGORY_ANNOUNCEMENTS", and it needs no offer executor.
class SimplePopupData final : public PopupData {
public:
    explicit SimplePopupData(const PopupJsonData& record);

    const std::string& Category() const override;
    /// The record's `image` and `metadata`; nothing reads them.
    const std::shared_ptr<IRemoteImageData>& BackgroundImage() const { return _backgroundImage; }
    const std::string& Metadata() const { return _metadata; }
    virtual void SetMetadata(std::string metadata) { _metadata = std::move(metadata); }

protected:
    std::shared_ptr<PopupController> NewController(IWebViewController& webView, IResourcesManager& resources,
                                                   bool loadEnabled, ILiveopsPopupOfferExecutor* offerExecutor,
                                                   std::shared_ptr<core::ILogger> logger) override;

private:
    std::shared_ptr<IRemoteImageData> _backgroundImage;
    std::string _metadata;
};

/// Turns a service record into the popup of its category.
class IPopupDataFactory {
public:
    virtual ~IPopupDataFactory() = default;
    virtual std::shared_ptr<IPopupData> CreatePopupData(const PopupJsonData& popupData) const = 0;
};

class SimplePopupDataFactory final : public IPopupDataFactory {
public:
    std::shared_ptr<IPopupData> CreatePopupData(const PopupJsonData& popupData) const override;
};

/// From the service's records to the popups.
struct PopupExtensions {
    /// One image a record; none for none.
    static std::optional<RemoteImages> ToModel(const std::optional<std::vector<ImageData>>& images);
    static std::shared_ptr<IRemoteImageData> ToModel(const ImageData& image);
    /// The record's offers are a list that is empty when the service sends none, so there is no absent list to pass
    /// on.
    static std::vector<OfferData> ToModel(const std::vector<OfferJsonData>& offers);
    /// The popup of a record, by the factory of its category (announcements, personal and decoy offers, and rolling
    /// offers when they are switched on); none for another category, after its event, or for a record without its
    /// `image`.
    static std::shared_ptr<IPopupData> CreatePopupDataObject(const PopupJsonData& popupFromJson);
    /// None for a category that no factory takes.
    static std::unique_ptr<IPopupDataFactory> GetPopupDataFactory(const PopupJsonData& popupData);
};

/// Whether a name from the service may be a file or folder of the store: one path component, not "." or "..".
bool IsStorableName(std::string_view name);

}  // namespace karvex::liveops
