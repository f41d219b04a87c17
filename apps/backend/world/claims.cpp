/*
 * Records once-only grants in the store's SQLite tables: claims under a player and an id, receipts
 * under their own id. Both inserts skip a conflict and then read the change count, so the database
 * decides who came first and no earlier lookup is needed. Players are stored by row number, and a
 * 0 from RowOf means the user id is unknown.
 */
#include "backend/world/claims.h"

#include "backend/world/players.h"
#include "backend/world/store.h"
#include "base/errors.h"

namespace karvex::backend {
namespace {

std::vector<Receipt> ReadReceipts(Statement& statement) {
    std::vector<Receipt> receipts;
    while (statement.Step()) {
        receipts.push_back({
            .receiptId = statement.Text(0),
            .userId = statement.Text(1),
            .kind = statement.Text(2),
            .body = JsonValue::TryParse(statement.Text(3)).value_or(JsonValue()),
            .createdAt = statement.Int(4),
        });
    }
    return receipts;
}

// The left join keeps receipts whose player is null, and coalesce turns their missing user id into
// an empty text. ReadReceipts takes these columns by position, so the two must change together.
constexpr const char* ReceiptColumns =
    "SELECT r.receipt_id, coalesce(p.user_id, ''), r.kind, r.body, r.created_at FROM receipts r "
    "LEFT JOIN players p ON p.row = r.player ";

}  // namespace

bool Claims::Claim(std::string_view userId, std::string_view claimId, std::int64_t now) {
    const std::int64_t player = _players.RowOf(userId);
    if (player == 0) throw KeyNotFoundError("no player has the user id " + std::string(userId));
    _store.database
        .Prepare("INSERT INTO claims (player, claim_id, claimed_at) VALUES (?1, ?2, ?3) ON CONFLICT DO NOTHING")
        .With(player, claimId, now)
        .Run();
    // A skipped insert changes 0 rows and a new one 1. Another write in between would replace this
    // count.
    return _store.database.Changes() == 1;
}

bool Claims::IsClaimed(std::string_view userId, std::string_view claimId) {
    return ClaimedAt(userId, claimId).has_value();
}

std::optional<std::int64_t> Claims::ClaimedAt(std::string_view userId, std::string_view claimId) {
    return _store.database.Prepare("SELECT claimed_at FROM claims WHERE player = ?1 AND claim_id = ?2")
        .With(_players.RowOf(userId), claimId)
        .FirstInt();
}

// Compares with substr instead of LIKE, so % and _ in the prefix stand for themselves and case
// counts: "hitList:" has length 8 and matches "hitList:7". An empty prefix matches every claim.
std::vector<std::string> Claims::ClaimsOf(std::string_view userId, std::string_view idPrefix) {
    Statement& claims = _store.database.Prepare(
        "SELECT claim_id FROM claims WHERE player = ?1 AND substr(claim_id, 1, length(?2)) = ?2 "
        "ORDER BY claimed_at, claim_id");
    claims.With(_players.RowOf(userId), idPrefix);
    std::vector<std::string> ids;
    while (claims.Step()) ids.push_back(claims.Text(0));
    return ids;
}

void Claims::Forget(std::string_view userId, std::string_view claimId) {
    _store.database.Prepare("DELETE FROM claims WHERE player = ?1 AND claim_id = ?2")
        .With(_players.RowOf(userId), claimId)
        .Run();
}

bool Receipts::Keep(const Receipt& receipt) {
    if (receipt.receiptId.empty()) throw ArgumentError("a receipt needs an id");
    // An unknown player does not refuse the receipt: it is stored with a null player, and its id
    // is taken all the same.
    const std::int64_t player = _players.RowOf(receipt.userId);
    _store.database
        .Prepare(
            "INSERT INTO receipts (receipt_id, player, kind, body, created_at) VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT DO NOTHING")
        .With(receipt.receiptId, player == 0 ? std::optional<std::int64_t>() : player, receipt.kind,
              receipt.body.Dump(), receipt.createdAt)
        .Run();
    return _store.database.Changes() == 1;
}

std::optional<Receipt> Receipts::Find(std::string_view receiptId) {
    Statement& find = _store.database.Prepare(std::string(ReceiptColumns) + "WHERE r.receipt_id = ?1");
    std::vector<Receipt> found = ReadReceipts(find.With(receiptId));
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<Receipt> Receipts::Of(std::string_view userId, std::string_view kind) {
    // The null player of an unowned receipt equals no row number, so such receipts are left out.
    // Sorting by rowid gives the order of keeping, whatever createdAt says.
    Statement& of = _store.database.Prepare(std::string(ReceiptColumns) +
                                            "WHERE r.player = ?1 AND (?2 = '' OR r.kind = ?2) ORDER BY r.rowid");
    return ReadReceipts(of.With(_players.RowOf(userId), kind));
}

}  // namespace karvex::backend
