#include "game/store/iap/iap_handler.h"

#include "base/fields.h"
#include "engine/device/preferences.h"

namespace karvex::store {
namespace {

constexpr std::string_view UnsettledKey = "UnsettledIapReceipts";
constexpr std::string_view CodeInvalidReceipt = "KVX-IAP-001";

void Write(const std::vector<IapReceipt>& receipts) {
    Preferences::SetString(UnsettledKey, ToJsonText(receipts));
    Preferences::Save();
}

}  // namespace

void IapReceipt::Describe(Fields& fields) {
    fields("transactionId", transactionId);
    fields("productId", productId);
    fields("receipt", receipt);
    fields("itemId", itemId);
    fields("quantity", quantity);
    fields("processor", processor);
    fields("offerId", offerId);
}

std::vector<IapReceipt> IapReceipt::Unsettled() {
    using Receipts = std::vector<IapReceipt>;
    return TryFromJsonText<Receipts>(Preferences::GetString(UnsettledKey, "[]")).value_or(Receipts());
}

void IapReceipt::Keep() const {
    std::vector<IapReceipt> receipts = Unsettled();
    receipts.push_back(*this);
    Write(receipts);
}

void IapReceipt::Forget() const {
    std::vector<IapReceipt> receipts = Unsettled();
    std::erase_if(receipts, [&](const IapReceipt& kept) { return kept.transactionId == transactionId; });
    Write(receipts);
}

bool RedeemResponse::IsFinalRefusal() const {
    return code == CodeInvalidReceipt;
}

void RedeemResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("items", items);
    fields("alreadyCredited", alreadyCredited);
    fields("subscriptionExpiresAt", subscriptionExpiresAt);
}

// Not a critical action: a failed redeem leaves the two sides agreeing. A refused receipt is forgotten and grants
// nothing on either side, and any other failure keeps the receipt, which is asked again at the next connection; forcing
// a reconnection over it would only throw the player out of the screen they bought from.
IapHandler::IapHandler(metagame::IMetagameCommunication& communication) : Handler(communication, "iapHandler") {}

void IapHandler::Redeem(const IapReceipt& receipt, ResultCallback<RedeemResponse> callback) {
    SendRequest("redeem", receipt, std::move(callback));
}

}  // namespace karvex::store
