#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/ref.h"
#include "engine/content/asset.h"
#include "engine/render/texture.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/store/currency.h"

namespace karvex::subscriptions {
class SubscriptionBundleStoreItemPackData;
}

namespace karvex::store {

class StoreItemPackData;

/// The experiment's looks of the bundle popup. `White` and `Control` share the default layouts. The popup names it as
/// its own; it is declared here, beside the table, because the layout views that the popup includes choose by it.
KARVEX_ENUM(SubscriptionBundleABTestLayouts, White = 0, Orange = 1, Old = 2, Control = 3);

/// Whether a currency pack may first be offered as a Premium bundle, and in which look.
struct SubscriptionBundleConfig : remoteconfig::ClientConfig<SubscriptionBundleConfig, "SubscriptionBundleConfig"> {
    bool IsEnabled = false;
    std::string Layout = "Control";

    void Describe(Fields& fields) {
        fields("IsEnabled", IsEnabled);
        fields("Layout", Layout);
    }
};

/// Which Premium bundle stands for which currency pack.
class SubscriptionBundleSelector final : public Asset {
public:
    struct SelectedBundle {
        store::CurrencyType CurrencyType = store::CurrencyType::HardCurrency;
        Ref<subscriptions::SubscriptionBundleStoreItemPackData> SubscriptionItemPackData;
        std::string PriceInButtonLocalizationKey;
        Ref<Texture> Illustration;

        void Describe(Fields& fields);
        std::int64_t CurrencyGiftAmount() const;
    };
    struct TableItem {
        Ref<StoreItemPackData> CurrencyPack;
        std::string GenericPackId;
        SelectedBundle Bundle;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    bool HasBundle(const StoreItemPackData* pack) const;
    bool HasBundle(const std::string& genericPackId) const;
    const SelectedBundle* GetSelectedPack(const StoreItemPackData* pack) const;
    const SelectedBundle* GetSelectedPack(const std::string& genericPackId) const;
    Ref<StoreItemPackData> GetOriginalPack(const std::string& genericPackId) const;
    /// Only iOS builds leave products out.
    bool IsBlacklistedIap(const std::string& sku) const;

private:
    const TableItem* Find(const StoreItemPackData* pack) const;
    const TableItem* Find(const std::string& genericPackId) const;
    bool Offered(const TableItem* row) const;

    std::vector<TableItem> _table;
    std::vector<std::string> _blacklistedIosIaps;
};

}  // namespace karvex::store
