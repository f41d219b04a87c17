// The platform's store service: its catalogue, the player's pending orders and purchases paid in game currencies.

#include "backend/routes.h"
#include "base/bytes.h"

namespace karvex::backend {
namespace {

/// The player whose platform headers name a known account with its token; refuses anybody else.
std::string AuthenticatedPlayer(const WebCall& call) {
    const std::string playerId = call.request.headers["orlenta-platform-player-id"].AsString();
    const std::string token = call.request.headers["orlenta-platform-player-token"].AsString();
    const JsonValue known = call.world.records["accountTokens"].ValueOr(playerId);
    if (playerId.empty() || token.empty() || known.AsString() != ToHex(Sha256(token)))
        throw Refusal("KVX-401", "no platform account or a wrong token");
    return playerId;
}

/// Records "platformStore" / "content" when a test has set one, else the shipped catalogue.
JsonValue Catalogue(const WebCall& call) {
    const JsonValue set = call.world.records["platformStore"].ValueOr("content");
    return set.IsNull() ? call.world.Content("backend/platform_store.json") : set;
}

int Bought(const WebCall& call, const std::string& playerId, const std::string& productId) {
    return call.world.records["platformStorePurchases"].ValueOr(playerId)[productId].AsInt();
}

/// The catalogue with each limited product's supply less what this player has bought of it.
WebAnswer GetStoreContent(const WebCall& call) {
    const std::string playerId = AuthenticatedPlayer(call);
    JsonValue content = Catalogue(call);
    JsonValue products = JsonValue::Array();
    for (JsonValue product : content["products"].Items()) {
        if (product["isSupplyLimited"].AsBool()) {
            product.Set("supply", product["initialSupply"].AsInt() - Bought(call, playerId, product["id"].AsString()));
        }
        products.Append(product);
    }
    content.Set("products", products);
    return WebAnswer::Json(JsonValue::Object({{"storeContent", content}}));
}

/// Records "platformStoreOrders" / the player's id, an array of orders.
WebAnswer GetPendingOrders(const WebCall& call) {
    const JsonValue orders = call.world.records["platformStoreOrders"].ValueOr(AuthenticatedPlayer(call));
    return WebAnswer::Json(JsonValue::Object({{"orders", orders.IsArray() ? orders : JsonValue::Array()}}));
}

/// The client has charged the player already; the service counts the purchase and grants the product's content.
WebAnswer BuyProduct(const WebCall& call) {
    const std::string playerId = AuthenticatedPlayer(call);
    const std::string productId = call.request.body["productId"].AsString();
    for (const JsonValue& product : Catalogue(call)["products"].Items()) {
        if (product["id"].AsString() != productId) continue;
        // A product whose price names a SKU is paid in real money through the app store, never on this route.
        if (!product["price"]["sku"].AsString().empty())
            throw Refusal("KVX-400", "the product is not sold for currencies: " + productId);
        const int bought = Bought(call, playerId, productId);
        if (product["isSupplyLimited"].AsBool() && bought >= product["initialSupply"].AsInt())
            throw Refusal("KVX-409", "the product's supply is used up");
        JsonValue purchases = call.world.records["platformStorePurchases"].ValueOr(playerId);
        call.world.records["platformStorePurchases"][playerId] = purchases.Set(productId, bought + 1);
        return WebAnswer::Json(JsonValue::Object({{"content", product["content"]}}));
    }
    throw Refusal("KVX-404", "no such product: " + productId);
}

KARVEX_WEB_ROUTE("GET /v1/store-content", GetStoreContent);
KARVEX_WEB_ROUTE("GET /v1/orders/pending", GetPendingOrders);
KARVEX_WEB_ROUTE("POST /v1/products/buy", BuyProduct);

}  // namespace
}  // namespace karvex::backend
