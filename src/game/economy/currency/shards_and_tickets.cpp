/*
 * Derives bundle names, list indexes and picture names from the ids and names of shard and ticket
 * currencies, and loads single pictures by them. The index lookups need an exact kind and throw
 * otherwise, while the yes-or-no checks accept a kind anywhere in the name. Loading reports its
 * failures through the log and an empty result, so a caller has to be ready for no texture.
 */
#include "game/economy/currency/shards_and_tickets.h"

#include <algorithm>
#include <exception>
#include <span>

#include "base/errors.h"
#include "base/fields.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"

namespace karvex::economy {
namespace {

using Constants = ShardsAndTicketsBundleConstants;
using Kinds = std::span<const std::string_view>;

// The index is the distance from the start of the list: "Charlie" among the tickets gives 2.
int IndexIn(Kinds kinds, std::string_view kind) {
    const auto found = std::ranges::find(kinds, kind);
    if (found == kinds.end()) throw KeyNotFoundError(std::string(kind));
    return static_cast<int>(found - kinds.begin());
}

// The search is case-sensitive: "RedBuckShard" contains the kind "RedBuck", but "redBuckShard"
// does not.
bool NamesAnyOf(Kinds kinds, std::string_view name) {
    return std::ranges::any_of(kinds, [name](std::string_view kind) { return name.find(kind) != name.npos; });
}

}  // namespace

KARVEX_ASSET(ShardsBundleData);
KARVEX_ASSET(TicketsBundleData);

void ShardsBundleData::Describe(Fields& fields) {
    fields("shardsTextureGroup", _shardsTextureGroup);
}

void TicketsBundleData::Describe(Fields& fields) {
    fields("ticketsTextureGroup", _ticketsTextureGroup);
}

std::string Constants::BundleName(std::string_view id) {
    return std::string(BundlePrefix).append(id);
}

std::string Constants::ShardOrTicketNameToTextureName(std::string_view name) {
    std::string kind = ReplaceAll(ReplaceAll(name, "Currency", ""), "Shard", "");
    // Only the first letter changes, so "redBuck" keeps its inner capital. An empty name passes
    // through as empty, since both substr and replace accept position 0 there.
    return kind.replace(0, 1, ToUpper(kind.substr(0, 1)));
}

int Constants::ShardToIndexInList(std::string_view shardTypeID) {
    return IndexIn(Constants::shardsNameToIndexInList, shardTypeID);
}

int Constants::TicketToIndexInList(std::string_view ticketTypeID) {
    return IndexIn(Constants::ticketsNameToIndexInList, ticketTypeID);
}

bool Constants::IsShard(std::string_view name) {
    return NamesAnyOf(Constants::shardsNameToIndexInList, name);
}

bool Constants::IsTicket(std::string_view name) {
    return NamesAnyOf(Constants::ticketsNameToIndexInList, name);
}

Ref<Texture> ShardsAndTicketsBundles::GetShardOrTicketFromBundle(std::string_view bundleName, std::string_view type,
                                                                 int index) {
    // Compares the bare ids; a name that already carries the bundle prefix is turned away, as the
    // prefix is added below.
    if (bundleName != Constants::ShardsID && bundleName != Constants::TicketsID) return nullptr;
    try {
        bundles::Bundles& bundles = App::Bundles();
        // The type and index are joined without a separator: "RedBuck" and 3 load "RedBuck3".
        return bundles.LoadAsset<Texture>(fmt::format("{0}{1}", type, index),
                                          bundles.GetBundle(Constants::BundleName(bundleName)));
    } catch (const std::exception& error) {
        Log::Error("Bundle: {0}, shard type: {1}, index: {2} with error {3}", bundleName, type, index, error.what());
        return nullptr;
    }
}

}  // namespace karvex::economy
