#pragma once

#include <map>
#include <string>

#include "framework/core/services/service_list.h"

namespace karvex::economy {

/// The player's generic currencies, by name.
// TODO(economy): fetch them from the game server, and announce their changes.
class CurrencyService : public core::IService {
public:
    int GetCurrencyValue(const std::string& name) const;
    /// Adds the amount; the balance never falls below 0.
    void UpdateCurrency(const std::string& name, int amount, bool notify);

private:
    std::map<std::string, int> _currencies;
};

}  // namespace karvex::economy
