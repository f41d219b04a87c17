/*
 * Turns an authored product record into the id, price tier and display price for the running
 * platform and edition. A lookup first seeks the entry whose platform equals Device::Platform(),
 * and without one falls back to the record's default, which itself depends on whether this is the
 * Korean edition. Name and product info come from two provider functions lent to the record, so
 * both yield nothing until those are set.
 */
#include "game/store/iap/iap_id.h"

#include <algorithm>

#include "base/fields.h"
#include "base/strings.h"
#include "engine/device/device.h"
#include "framework/core/app/runtime_info.h"
#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/store/store.h"

namespace karvex::store {
namespace {

constexpr std::string_view QuantityPlaceholder = "{0}";

}  // namespace

// Asks the store by product id at each call, as the price is not a field of this struct.
std::string ProductInfo::Price() const {
    return App::Store().GetPrice(ProductId);
}

void PlatformId::Describe(Fields& fields) {
    fields("_platform", _platform);
    fields("_id", _id);
    fields("_quantities", _quantities);
    fields("expectedPriceTier", _expectedPriceTier);
}

// With id "gems{0}" and quantities {10, 50}, 50 gives "gems50" and an unlisted 20 gives "gems".
// Without quantities the id is returned untouched, whatever quantity is asked for.
std::string PlatformId::GetProductId(int quantity) const {
    if (_quantities.empty()) return _id;
    const bool isListed = std::ranges::find(_quantities, quantity) != _quantities.end();
    return ReplaceAll(_id, QuantityPlaceholder, isListed ? std::to_string(quantity) : "");
}

std::vector<std::string> PlatformId::GetProductsIds() const {
    if (_quantities.empty()) return {_id};
    // The id without a quantity leads the list, since GetProductId falls back to it for unlisted
    // quantities: {10, 50} yields "gems", "gems10", "gems50".
    std::vector<std::string> ids{ReplaceAll(_id, QuantityPlaceholder, "")};
    for (const int quantity : _quantities) ids.push_back(GetProductId(quantity));
    return ids;
}

void IapId::Describe(Fields& fields) {
    fields("_defaultId", _defaultId);
    fields("_koreaDefaultId", _koreaDefaultId);
    fields("_consumable", _consumable);
    fields("_subscription", _subscription);
    fields("_hasFreeTrial", _hasFreeTrial);
    fields("_expectedPriceTier", _expectedPriceTier);
    fields("_koreaExpectedPriceTier", _koreaExpectedPriceTier);
    fields("_platformIds", _platformIds);
}

std::string IapId::DefaultId() const {
    return core::RuntimeInfo::IsKorea() ? KoreaDefaultId() : _defaultId;
}

// An authored Korean id wins. Otherwise the iOS package id inside the default id is swapped for
// the Korean one, and a default id that does not contain it comes back unchanged.
std::string IapId::KoreaDefaultId() const {
    if (!_koreaDefaultId.empty()) return _koreaDefaultId;
    const std::string& iosId = bundles::BundleId::iOSId();
    // An empty package id would match between every letter: without one there is nothing to swap.
    return iosId.empty() ? _defaultId : ReplaceAll(_defaultId, iosId, bundles::BundleId::KoreaId());
}

// The quantity matters only when this platform has an entry; the default id ignores it.
std::string IapId::operator[](int quantity) const {
    return GetPlatformIdField([quantity](const PlatformId& entry) { return entry.GetProductId(quantity); },
                              DefaultId());
}

std::vector<std::string> IapId::GetProductsIds() const {
    return GetPlatformIdField(&PlatformId::GetProductsIds, std::vector{DefaultId()});
}

bool IapId::HasValue() const {
    // An entry for any platform counts here, not just one for the running platform.
    return !_platformIds.empty() || !DefaultId().empty();
}

int IapId::ExpectedPriceTier() const {
    return GetPlatformIdField(&PlatformId::ExpectedPriceTier,
                              core::RuntimeInfo::IsKorea() ? KoreaExpectedPriceTier() : DefaultExpectedPriceTier());
}

int IapId::KoreaExpectedPriceTier() const {
    // 0 means that no Korean tier was authored, so the general tier applies.
    return _koreaExpectedPriceTier != 0 ? _koreaExpectedPriceTier : _expectedPriceTier;
}

std::optional<std::string> IapId::Name() const {
    if (!NameProvider) return std::nullopt;
    return NameProvider();
}

std::optional<ProductInfo> IapId::GetProductInfo(int quantity) const {
    return ProductInfoProvider ? ProductInfoProvider(*this, quantity) : std::nullopt;
}

// The first entry wins if a platform is listed twice. The pointer leads into _platformIds, so it
// holds only while that list is unchanged.
const PlatformId* IapId::FindPlatformId() const {
    const auto found = std::ranges::find(_platformIds, Device::Platform(), &PlatformId::Platform);
    return found == _platformIds.end() ? nullptr : &*found;
}

std::string PriceTextOf(const IapId* id, int quantity) {
    const std::optional<ProductInfo> info = id ? id->GetProductInfo(quantity) : std::nullopt;
    return info ? info->Price() : "";
}

}  // namespace karvex::store
