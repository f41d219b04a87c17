#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace karvex::metagame {

struct Cost;

/// The gems and tokens paid for items and refills whose reports the server has not confirmed. A sync uploads the
/// game's weapons but downloads the server's balances, so it settles these first: otherwise a lost report would refund
/// the price.
namespace UnconfirmedCharges {

/// Answers the id by which the server charges it only once; empty when it holds neither gems nor tokens.
std::optional<std::string> Keep(const Cost& cost);
/// Keeps the report that the charge pays for, to be sent again before the charges are settled: the sync takes gear
/// and consumables from the server's records alone, so settling the price of one whose report was lost would take
/// the price and still take the item away. Nothing for the empty id of a charge of nothing.
void KeepReport(const std::optional<std::string>& chargeId, std::string_view action, JsonValue request);
/// Forgets the charge and its report; nothing for an empty id.
void Forget(const std::optional<std::string>& chargeId);
/// Costs by their ids.
JsonValue All();
/// Reports by the ids of their charges, each {"action": ..., "request": ...}.
JsonValue Reports();

}  // namespace UnconfirmedCharges

}  // namespace karvex::metagame
