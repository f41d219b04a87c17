#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/app/services/retry_data_fetcher.h"
#include "game/economy/lootboxes/loot_box_records.h"
#include "game/metagame/core/handler.h"

namespace karvex::economy {

/// The game server's "lootBoxHandler": the hash of the boxes' definitions, the definitions, and a purchase.
class LootBoxHandler : public Tracked, public app::IDataFetcher {
public:
    LootBoxHandler(metagame::IMetagameCommunication& communication, std::optional<LootBoxInfo> cached);

    /// First the cached definitions, later each fetched one. Named `Info` rather than after its type, which a member
    /// of that name would hide inside the class.
    const std::optional<LootBoxInfo>& Info() const { return _lootBoxInfo; }
    std::optional<LootBoxInfo>& EditInfo() { return _lootBoxInfo; }

    /// Called only on a success; `exact` says whether the code was "KVX-200".
    void RequestHash(std::function<void(const std::string& hash, bool exact)> onResult);
    /// Raises FetchSucceeded on "KVX-200" and FetchFailed on another success; a failure raises nothing.
    void Fetch() override;
    bool IsDataFetched() const override { return _lootBoxInfo.has_value(); }
    void RequestBuy(const std::string& lootBoxID, std::function<void(const LootBoxBuyResponse&)> onResult);
    void Dispose() override;

private:
    metagame::HandlerSender _sender;
    std::optional<LootBoxInfo> _lootBoxInfo;
};

}  // namespace karvex::economy
