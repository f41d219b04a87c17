#pragma once

#include <memory>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/store/currency.h"

namespace karvex::metagame {
class FirstIapDoubleHandler;
}

namespace karvex::store {
class IBuyable;
}

namespace karvex::offers {

struct FirstIapDoubleConfig : remoteconfig::ClientConfig<FirstIapDoubleConfig, "FirstIapDouble"> {
    /// Whether the older post-purchase discount may follow the pack store's currency purchases.
    bool ShouldShowPostPurchaseDiscount = false;

    void Describe(Fields& fields) { fields("ShouldShowPostPurchaseDiscount", ShouldShowPostPurchaseDiscount); }
};

/// Whether the currency packs are shown at double their amount until the player's first real-money purchase: the game
/// server says whether the player is eligible, and any real-money purchase of this run ends it.
class FirstIapDoubleClient : public Component {
public:
    FirstIapDoubleClient();
    ~FirstIapDoubleClient() override;

    /// With the new value, raised before `CanBeShown` answers it.
    Signal<bool> CanBeShownChanged;

    bool CanBeShown() const { return _canBeShown; }
    /// Asks the server once connected.
    void SyncCanBeShown();

    metagame::FirstIapDoubleHandler* Handler() const { return _handler.get(); }
    /// The game server's client hands it over once connected; the check follows.
    void SetHandler(std::unique_ptr<metagame::FirstIapDoubleHandler> handler);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetCanBeShown(bool canBeShown);
    void OnItemBought(store::IBuyable& item, int quantity, store::Currency currency);

    std::unique_ptr<metagame::FirstIapDoubleHandler> _handler;
    bool _hasBoughtIapItem = false;
    bool _canBeShown = false;
};

/// Switches a screen's objects between its common layout and the one of the first-purchase double.
class FirstIapDoubleLayoutSelector : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateUi(bool showFirstIapDoubleLayout);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    /// Lists as the content gives them; an entry left empty there is passed over.
    std::vector<Ref<SceneObject>> _commonLayout;
    std::vector<Ref<SceneObject>> _doubleLayout;
};

}  // namespace karvex::offers
