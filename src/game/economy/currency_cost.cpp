/*
 * Binds the two members of a price to their field names.
 */
#include "game/economy/currency_cost.h"

#include "base/fields.h"

namespace karvex::economy {

void CurrencyCost::Describe(Fields& fields) {
    fields("name", name);
    fields("cost", cost);
}

}  // namespace karvex::economy
