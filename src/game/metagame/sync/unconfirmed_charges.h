#pragma once

#include <optional>
#include <string>

#include "base/json.h"

namespace karvex::metagame {

struct Cost;

/// The gems and tokens paid for weapons and refills whose reports the server has not confirmed. A sync uploads the
/// game's weapons but downloads the server's balances, so it settles these first: otherwise a lost report would refund
/// the price.
namespace UnconfirmedCharges {

/// Answers the id by which the server charges it only once; empty when it holds neither gems nor tokens.
std::optional<std::string> Keep(const Cost& cost);
void Forget(const std::optional<std::string>& chargeId);
/// Costs by their ids.
JsonValue All();

}  // namespace UnconfirmedCharges

}  // namespace karvex::metagame
