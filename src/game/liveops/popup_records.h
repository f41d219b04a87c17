#pragma once

#include <optional>
#include <string>
#include <vector>

namespace karvex {
class Fields;
}

namespace karvex::liveops {

/// One picture of a popup, as the popup service sends it.
struct ImageData {
    /// The file name, possibly under "resources/".
    std::string key;
    std::string url;
    /// The placeholder in the page: "{{" + templateKey + "}}".
    std::string templateKey;

    void Describe(Fields& fields);
};

struct OfferJsonData {
    std::string id;
    std::string sku;

    void Describe(Fields& fields);
};

/// A popup as the service sends it, and as the store keeps it.
struct PopupJsonData {
    std::string id;
    std::string category;
    std::string html;
    std::optional<ImageData> image;
    std::optional<std::vector<ImageData>> images;
    std::vector<OfferJsonData> offers;
    std::vector<ImageData> backgroundImages;
    std::string playerState;
    std::string metadata;
    std::string configVersionZeroId;

    void Describe(Fields& fields);
};

struct PopupsJsonData {
    std::optional<std::vector<PopupJsonData>> popups;

    void Describe(Fields& fields);
};

/// The categories that the service knows.
namespace PopupCategories {
inline constexpr const char* Announcements = "CATEGORY_ANNOUNCEMENTS";
inline constexpr const char* PersonalOffer = "CATEGORY_PERSONAL_OFFER";
inline constexpr const char* DecoyOffer = "CATEGORY_DECOY_OFFER";
inline constexpr const char* RollingOffer = "CATEGORY_ROLLING_OFFER";
}  // namespace PopupCategories

/// The switches of this build.
struct FeatureFlags {
    static constexpr bool DecoyEnableFlag = true;
    static constexpr bool EnableValidationWithConfigId = true;
    static constexpr bool RollingOffersEnableFlag = false;
    /// Off in this build; a test may switch it on to read the download worker's lines.
    static inline bool EnableWorkerLogs = false;
    static constexpr bool EnableApiLogs = false;
    /// Off in this build; a test may switch it on to read the native view's lines.
    static inline bool EnableNativeRenderLogs = false;
};

}  // namespace karvex::liveops
