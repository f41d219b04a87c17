#include "game/offers/firstiap/first_iap_double_client.h"

#include "base/fields.h"
#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/purchase_handlers.h"
#include "game/store/store.h"

namespace karvex::offers {

KARVEX_COMPONENT(FirstIapDoubleLayoutSelector);

FirstIapDoubleClient::FirstIapDoubleClient() = default;
FirstIapDoubleClient::~FirstIapDoubleClient() = default;

// The purchases are followed from the first update rather than from activation: the application's components are
// enabled as its object is made, before the store is published beside them. The application object is never
// deactivated, so the subscription ends with it.
void FirstIapDoubleClient::OnStart() {
    App::Store().ItemBought.Subscribe(this, &FirstIapDoubleClient::OnItemBought);
}

void FirstIapDoubleClient::OnDestroy() {
    if (App::IsValid()) App::Store().ItemBought.UnsubscribeAll(this);
}

// The check needs the handler, which the game server's client hands over when it wires its handlers, once a run: the
// sync starts then rather than with this component, and still waits for the connection.
void FirstIapDoubleClient::SetHandler(std::unique_ptr<metagame::FirstIapDoubleHandler> handler) {
    _handler = std::move(handler);
    SyncCanBeShown();
}

void FirstIapDoubleClient::SyncCanBeShown() {
    App::MetagameStatus().ExecuteOnConnect(Guard(this, [this] {
        // A check asked for before the game server's client handed its handler over counts as a failed one.
        if (!_handler) return SetCanBeShown(false);
        _handler->CheckEligibility(
            Guard(this, [this](bool isEligible) { SetCanBeShown(isEligible && !_hasBoughtIapItem); }),
            Guard(this, [this] { SetCanBeShown(false); }));
    }));
}

void FirstIapDoubleClient::OnItemBought(store::IBuyable&, int, store::Currency currency) {
    if (currency != store::Currency::Iap) return;
    _hasBoughtIapItem = true;
    SetCanBeShown(false);
}

void FirstIapDoubleClient::SetCanBeShown(bool canBeShown) {
    if (canBeShown == _canBeShown) return;
    // Listeners still read the old value during the event.
    CanBeShownChanged(canBeShown);
    _canBeShown = canBeShown;
}

// The layout selector

void FirstIapDoubleLayoutSelector::Describe(Fields& fields) {
    fields("commonLayout", _commonLayout);
    fields("doubleLayout", _doubleLayout);
}

void FirstIapDoubleLayoutSelector::OnCreate() {
    App::FirstIapDoubleClient().CanBeShownChanged.Subscribe(this, &FirstIapDoubleLayoutSelector::UpdateUi);
}

void FirstIapDoubleLayoutSelector::OnEnable() {
    UpdateUi(App::FirstIapDoubleClient().CanBeShown());
}

void FirstIapDoubleLayoutSelector::OnDestroy() {
    if (App::IsValid()) App::FirstIapDoubleClient().CanBeShownChanged.UnsubscribeAll(this);
}

void FirstIapDoubleLayoutSelector::UpdateUi(bool showFirstIapDoubleLayout) {
    for (const Ref<SceneObject>& object : _commonLayout) {
        if (object) object->SetActive(!showFirstIapDoubleLayout);
    }
    for (const Ref<SceneObject>& object : _doubleLayout) {
        if (object) object->SetActive(showFirstIapDoubleLayout);
    }
}

}  // namespace karvex::offers
