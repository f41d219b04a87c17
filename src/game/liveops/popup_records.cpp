/*
 * Pairs the members of the popup records with their field names for `Fields`. The strings are the
 * names used in the service's and the store's data, so renaming a member must leave its string
 * unchanged, or existing data no longer matches.
 */
#include "game/liveops/popup_records.h"

#include "base/fields.h"

namespace karvex::liveops {

void ImageData::Describe(Fields& fields) {
    fields("key", key);
    fields("url", url);
    fields("templateKey", templateKey);
}

void OfferJsonData::Describe(Fields& fields) {
    fields("id", id);
    fields("sku", sku);
}

void PopupJsonData::Describe(Fields& fields) {
    fields("id", id);
    fields("category", category);
    fields("html", html);
    fields("image", image);
    fields("images", images);
    fields("offers", offers);
    fields("backgroundImages", backgroundImages);
    fields("playerState", playerState);
    fields("metadata", metadata);
    fields("configVersionZeroId", configVersionZeroId);
}

void PopupsJsonData::Describe(Fields& fields) {
    fields("popups", popups);
}

}  // namespace karvex::liveops
