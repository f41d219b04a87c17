#pragma once

#include <string>
#include <string_view>

#include <vector>

#include "base/ref.h"
#include "engine/content/asset.h"

namespace karvex {
class Texture;
}

namespace karvex::economy {

/// How the bundles and pictures of the shard and ticket currencies are named.
struct ShardsAndTicketsBundleConstants {
    static constexpr std::string_view bundleNamePrefix = "ShardsAndTickets_";
    static constexpr std::string_view BundlePrefix = bundleNamePrefix;
    static constexpr std::string_view ShardsID = "ShardsBundle";
    static constexpr std::string_view TicketsID = "TicketsBundle";
    /// The pictures of each kind that its bundle holds; the pictures are found by name, so nothing reads it.
    static constexpr int NumberOfElementsPerShardAndTicketType = 6;
    /// A kind's place in its list is its index.
    static constexpr std::string_view shardsNameToIndexInList[] = {
        "Annihilation", "RedBuck",  "Amphibian", "Spectre",  "Moneymaker",      "MetalOx",
        "Nevermore",    "Ophidian", "Verdict",   "Ambush22", "LieutenantRifle", "Glacier"};
    static constexpr std::string_view ticketsNameToIndexInList[] = {"Alpha", "Bravo", "Charlie", "Delta"};

    static std::string BundleName(std::string_view id);
    /// "redBuckShardCurrency" gives "RedBuck".
    static std::string ShardOrTicketNameToTextureName(std::string_view name);
    /// These two throw KeyNotFoundError for any but an exact name of a kind.
    static int ShardToIndexInList(std::string_view shardTypeID);
    static int TicketToIndexInList(std::string_view ticketTypeID);
    /// Whether the name contains that of a kind.
    static bool IsShard(std::string_view name);
    static bool IsTicket(std::string_view name);
};

/// The store pictures of the shard kinds, as authored in their bundle; the pictures are found by name, so nothing reads
/// the group.
class ShardsBundleData : public Asset {
public:
    void Describe(Fields& fields) override;

private:
    std::vector<Ref<Texture>> _shardsTextureGroup;
};

/// The same for the ticket kinds.
class TicketsBundleData : public Asset {
public:
    void Describe(Fields& fields) override;

private:
    std::vector<Ref<Texture>> _ticketsTextureGroup;
};

namespace ShardsAndTicketsBundles {
/// Empty for any other bundle, and until this one is ready.
Ref<Texture> GetShardOrTicketFromBundle(std::string_view bundleName, std::string_view type, int index);
}  // namespace ShardsAndTicketsBundles

}  // namespace karvex::economy
