#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/platform/store/store_entities.h"

namespace karvex::platform {
class IPlatformLogger;
}

namespace karvex::platform::store {

// What the host lends the store: its wallet, its delivery of contents, its currency conversion and its dialog.

class ICharger {
public:
    virtual ~ICharger() = default;
    /// True when the amounts were taken from the player.
    virtual bool SpendCurrencies(const CurrencyMap& currencies) = 0;
    /// True when the player holds at least these amounts.
    virtual bool HasEnoughCurrency(const CurrencyMap& currencies) = 0;
};

class IContentGiver {
public:
    virtual ~IContentGiver() = default;
    virtual void Give(const IReadOnlyContent& content) = 0;
};

class ICurrencyConverter {
public:
    virtual ~ICurrencyConverter() = default;
    /// True when the missing currencies can be had by conversion.
    virtual bool ExistsConversionsTo(const std::vector<std::string>& currencyTypes) = 0;
    /// The part of the cost that the player lacks.
    virtual CurrencyMap MissingCurrencies(const CurrencyMap& expected) = 0;
    /// The conversions that would produce the amounts.
    virtual std::vector<ConversionPair> GetConversionPairs(const CurrencyMap& amounts) = 0;
    /// What those conversions would spend.
    virtual CurrencyMap GetConversionCosts(const CurrencyMap& amounts) = 0;
    virtual void ConvertCurrencies(const std::vector<ConversionPair>& pairs, std::function<void()> completion) = 0;
};

class IConversionConfirmationHook {
public:
    virtual ~IConversionConfirmationHook() = default;
    /// Shows the player the conversions and calls exactly one of the two.
    virtual void ConversionConfirmationHook(const std::vector<ConversionPair>& pairs, std::function<void()> accept,
                                            std::function<void()> reject) = 0;
};

// Stand in for the adapters that the host leaves out.

/// Always has enough, and only logs what it would spend.
class NullCharger final : public ICharger {
public:
    explicit NullCharger(IPlatformLogger* logger) : _logger(logger) {}

    bool SpendCurrencies(const CurrencyMap& currencies) override;
    bool HasEnoughCurrency(const CurrencyMap&) override { return true; }

private:
    /// The store's own logger, absent when the store has none, so each use checks.
    IPlatformLogger* _logger;
};

/// Only logs what it would give.
class NullContentGiver final : public IContentGiver {
public:
    explicit NullContentGiver(IPlatformLogger* logger) : _logger(logger) {}

    void Give(const IReadOnlyContent& content) override;

private:
    IPlatformLogger* _logger;
};

/// Converts nothing.
class NullCurrencyConverter final : public ICurrencyConverter {
public:
    bool ExistsConversionsTo(const std::vector<std::string>&) override { return false; }
    CurrencyMap MissingCurrencies(const CurrencyMap&) override { return {}; }
    std::vector<ConversionPair> GetConversionPairs(const CurrencyMap&) override { return {}; }
    CurrencyMap GetConversionCosts(const CurrencyMap&) override { return {}; }
    void ConvertCurrencies(const std::vector<ConversionPair>&, std::function<void()> completion) override;
};

/// Declines every conversion.
class NullConversionConfirmationHook final : public IConversionConfirmationHook {
public:
    void ConversionConfirmationHook(const std::vector<ConversionPair>&, std::function<void()>,
                                    std::function<void()> reject) override;
};

}  // namespace karvex::platform::store
