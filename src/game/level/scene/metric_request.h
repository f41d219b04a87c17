#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/enum.h"
#include "base/errors.h"
#include "base/fields.h"
#include "base/json.h"

namespace karvex::profilehub {
class PlayerStatistics;
}

namespace karvex::level {

/// The numbers that can be asked about the player. The names travel to the game server and back.
KARVEX_ENUM(Metric, TotalKills, TotalHeadShots, KillsByWeapon, HeadShotsByWeapon, zaru_headshots, zaru_kills,
            zaru_bronze, zaru_silver, zaru_gold, zaru_platinum, zaru_diamond, pvp_max_league, pvp_rounds, pvp_wins,
            pvp_shots, pvp_headshots, pvp_kills, pvp_max_kill_streak, pvp_fatal_headshots);

/// One number asked for: which, its argument if it takes one, and where the answer goes. A local answer and the game
/// server's both arrive through `ResponseReceived`, as a value whose text is read back as the result.
class MetricRequest {
public:
    virtual ~MetricRequest() = default;

    Metric Identifier() const { return _identifier; }
    /// Null when the metric takes no argument.
    const JsonValue& ArgObject() const { return _argObject; }

    /// Throws FormatError when the value's text is not JSON of the result's type; the callback then does not run.
    virtual void ResponseReceived(const JsonValue& responseObj) = 0;

protected:
    MetricRequest(Metric identifier, JsonValue argObject) : _identifier(identifier), _argObject(std::move(argObject)) {}

    /// The text form of the value, as the JSON reader then reads it: a text is taken as it is, anything else as JSON.
    template <class TResponse>
    static TResponse Read(const JsonValue& responseObj) {
        const std::string text = responseObj.IsString() ? responseObj.AsString() : responseObj.Dump();
        const std::optional<TResponse> parsed = TryFromJsonText<TResponse>(text);
        if (!parsed) throw FormatError("the answer of a metric is not of its type: " + text);
        return *parsed;
    }

private:
    Metric _identifier;
    JsonValue _argObject;
};

/// A metric without argument. The generic requests and answers carry "Of" and "With" in their names, since a class
/// and class templates cannot share one name.
template <class TResponse>
class MetricRequestOf : public MetricRequest {
public:
    using Callback = std::function<void(const TResponse&)>;

    MetricRequestOf(Metric identifier, Callback callback)
        : MetricRequest(identifier, JsonValue()), _callback(std::move(callback)) {}

    void ResponseReceived(const JsonValue& responseObj) override {
        const TResponse value = Read<TResponse>(responseObj);
        // A request made without a callback still checks its answer, but has nobody to hand it to.
        if (_callback) _callback(value);
    }

private:
    Callback _callback;
};

/// A metric of one argument, such as a weapon id.
template <class TResponse, class TArg>
class MetricRequestWith : public MetricRequest {
public:
    using Callback = std::function<void(const TResponse&)>;

    /// Without an argument, `ArgObject` is none.
    MetricRequestWith(Metric identifier, const std::optional<TArg>& arg, Callback callback)
        : MetricRequest(identifier, arg ? ToJson(*arg) : JsonValue()), _callback(std::move(callback)) {}

    /// None when the request has no argument. Throws InvalidCastError when it holds another type.
    std::optional<TArg> Arg() const {
        if (ArgObject().IsNull()) return std::nullopt;
        const std::optional<TArg> arg = TryFromJsonText<TArg>(ArgObject().Dump());
        if (!arg) throw InvalidCastError("the argument of a metric is not of its type");
        return arg;
    }

    void ResponseReceived(const JsonValue& responseObj) override {
        const TResponse value = Read<TResponse>(responseObj);
        // A request made without a callback still checks its answer, but has nobody to hand it to.
        if (_callback) _callback(value);
    }

private:
    Callback _callback;
};

/// A metric answered on the device from the player's statistics.
class LocalResponse {
public:
    explicit LocalResponse(const profilehub::PlayerStatistics& playerStatistics)
        : _playerStatistics(playerStatistics) {}
    virtual ~LocalResponse() = default;

    /// Throws InvalidCastError for a request of another kind.
    virtual void Respond(MetricRequest& request) = 0;

protected:
    const profilehub::PlayerStatistics& PlayerStatistics() const { return _playerStatistics; }

private:
    const profilehub::PlayerStatistics& _playerStatistics;
};

template <class TRequest, class TResponse>
class LocalResponseOf : public LocalResponse {
public:
    using LocalResponse::LocalResponse;

    void Respond(MetricRequest& request) override {
        const TResponse value = GetMetric();
        auto* typed = dynamic_cast<TRequest*>(&request);
        if (!typed) throw InvalidCastError("a local metric answer was handed another request");
        typed->ResponseReceived(ToJson(value));
    }

protected:
    virtual TResponse GetMetric() const = 0;
};

template <class TRequest, class TResponse, class TArg>
class LocalResponseWith : public LocalResponse {
public:
    using LocalResponse::LocalResponse;

    void Respond(MetricRequest& request) override {
        auto* typed = dynamic_cast<TRequest*>(&request);
        if (!typed) throw InvalidCastError("a local metric answer was handed another request");
        const TResponse value = GetMetric(typed->Arg());
        typed->ResponseReceived(ToJson(value));
    }

protected:
    virtual TResponse GetMetric(const std::optional<TArg>& arg) const = 0;
};

}  // namespace karvex::level
