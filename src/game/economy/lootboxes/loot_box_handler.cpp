/*
 * Sends the server's loot box requests through one sender and holds the definitions that a fetch
 * brings. A fetch reports through two events, while the hash and the purchase answer through the
 * caller's callback. The definitions given at construction stay in place until a fetch succeeds.
 */
#include "game/economy/lootboxes/loot_box_handler.h"

#include <utility>

#include "base/guard.h"

namespace karvex::economy {
namespace {

constexpr const char* ExactSuccess = "KVX-200";

}  // namespace

LootBoxHandler::LootBoxHandler(metagame::IMetagameCommunication& communication, std::optional<LootBoxInfo> cached)
    : _sender(communication, "lootBoxHandler"), _lootBoxInfo(std::move(cached)) {}

void LootBoxHandler::RequestHash(std::function<void(const std::string&, bool)> onResult) {
    _sender.Send<LootBoxHashResponse>(metagame::EmptyRequest{}, "getLootBoxInfoHash",
                                      [onResult = std::move(onResult)](const LootBoxHashResponse& answer) {
                                          if (onResult) onResult(answer.hash, answer.code == ExactSuccess);
                                      });
}

void LootBoxHandler::Fetch() {
    // The answer may come after the handler is gone.
    _sender.Send<LootBoxInfoResponse>(metagame::EmptyRequest{}, "getLootBoxInfo",
                                      Guard(this, [this](const LootBoxInfoResponse& answer) {
                                          // An answer without definitions would drop the ones held and leave
                                          // nothing to accept; it is retried as a failed fetch.
                                          if (answer.code == ExactSuccess && answer.lootBoxInfo) {
                                              // Stored before the event is raised, so a listener
                                              // that reads Info() meets the new definitions.
                                              _lootBoxInfo = answer.lootBoxInfo;
                                              FetchSucceeded();
                                          } else {
                                              FetchFailed();
                                          }
                                      }));
}

void LootBoxHandler::RequestBuy(const std::string& lootBoxID, std::function<void(const LootBoxBuyResponse&)> onResult) {
    // The same callback fills both of Send's callback places, where the other requests fill one,
    // so the caller has to read the outcome from the response.
    _sender.Send<LootBoxBuyResponse>(LootBoxBuyRequest{lootBoxID}, "buyLootBox", onResult, onResult);
}

// Only the listeners go; the definitions stay, and IsDataFetched answers as before.
void LootBoxHandler::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

}  // namespace karvex::economy
