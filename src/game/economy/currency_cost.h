#pragma once

#include <string>

namespace karvex {
class Fields;
}

namespace karvex::economy {

/// A price in one of the generic currencies that the server holds.
struct CurrencyCost {
    std::string name;
    int cost = 0;

    void Describe(Fields& fields);
    bool operator==(const CurrencyCost&) const = default;
};

}  // namespace karvex::economy
