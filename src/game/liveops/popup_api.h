#pragma once

#include "framework/core/logging/logger.h"

#include <functional>
#include <string>
#include <vector>

#include "game/liveops/popup_records.h"

namespace karvex::liveops {

struct ApiError {
    int StatusCode = 0;
    std::string Description;
    std::string Exception;
};

/// The popup service: asks for popups by id.
class IApiClient {
public:
    using Success = std::function<void(const PopupsJsonData&)>;
    using Failure = std::function<void(const ApiError&)>;

    virtual ~IApiClient() = default;

    virtual void GetPopupsById(const std::vector<std::string>& ids, const std::string& language, Success onSuccess,
                               Failure onError) = 0;
    virtual void Resume() = 0;
};

class ApiClient final : public IApiClient {
public:
    /// Of real time, for a whole request. A service that never answers would otherwise hold the download queue, and
    /// every popup after the one asked for, for the rest of the run.
    static constexpr double RequestTimeoutSeconds = 30;

    /// `apiUrl` ends in "/".
    ApiClient(std::string apiUrl, std::string playerId, int gameId, std::shared_ptr<core::ILogger> logger);

    void GetPopupsById(const std::vector<std::string>& ids, const std::string& language, Success onSuccess,
                       Failure onError) override;
    void Resume() override { _paused = false; }

    /// The address of a request, for the log and the tests.
    std::string RequestUrl(const std::vector<std::string>& ids, const std::string& language) const;

private:
    std::string _apiUrl;
    std::string _playerId;
    int _gameId = 0;
    std::shared_ptr<core::ILogger> _logger;
    bool _paused = false;
};

}  // namespace karvex::liveops
