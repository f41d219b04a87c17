#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/metagame/core/handler.h"
#include "game/metagame/records/cost.h"

namespace karvex::metagame {

class MetagameClient;

struct GetPlayerPublicProfileResponse : BasePayloadResponse {
    std::string name;
    std::string clanName;
    std::string clanRole;
    std::string clanId;
    int patent = 0;
    std::string weaponId;
    std::string countryCode;
    std::int64_t totalPowerScore = 0;

    void Describe(Fields& fields);
};

/// What the game asks about the player once it is connected.
class PlayerHandler : public Tracked {
public:
    using CodeCallback = std::function<void(bool success, const std::string& code)>;
    using PublicProfileCallback = ResultCallback<GetPlayerPublicProfileResponse>;

    static constexpr const char* CodePlayerNameNotAllowed = "KVX-PLAYER-001";
    static constexpr const char* handlerName = "playerHandler";
    static constexpr const char* BuyEnergyRoute = "buyEnergy";
    static constexpr const char* RouteChangeName = "changeName";
    static constexpr const char* RouteChangeCountry = "changeCountry";
    static constexpr const char* LevelUpRoute = "levelUp";
    static constexpr const char* syncPlayerCampaignRoute = "syncPlayerCampaign";
    static constexpr const char* GetPlayerPublicProfileRoute = "getPlayerPublicProfile";
    static constexpr const char* RouteDeleteUser = "deleteAccount";

    struct BuyEnergyRequest : BasePayloadRequest<BuyEnergyRequest> {
        std::string energyType;  // an EnergyTypes name
        Currency currencyType = Currency::None;
        std::optional<std::string> chargeId;  // see UnconfirmedCharges

        void Describe(Fields& fields);
    };
    struct ChangeNameRequest : BasePayloadRequest<ChangeNameRequest> {
        std::string name;

        void Describe(Fields& fields);
    };
    struct ChangeCountryRequest : BasePayloadRequest<ChangeCountryRequest> {
        std::string code;

        void Describe(Fields& fields);
    };
    struct LevelUpRequest : BasePayloadRequest<LevelUpRequest> {
        int level = 0;

        void Describe(Fields& fields);
    };
    /// The numbers of the top region and of its top levels.
    struct PlayerCampaignRequest {
        int topRegion = 0;
        int topSpecOps = 0;
        int topPrimary = 0;

        void Describe(Fields& fields);
    };
    struct GetPlayerPublicProfileRequest : BasePayloadRequest<GetPlayerPublicProfileRequest> {
        std::string publicId;

        void Describe(Fields& fields);
    };
    struct DeleteAccountRequest : BasePayloadRequest<DeleteAccountRequest> {
        std::string appleToken;  // the social login's access token
        std::string firstInstallId;

        void Describe(Fields& fields);
    };

    explicit PlayerHandler(IMetagameCommunication& communication);

    /// With the id of its unconfirmed charge, which the server takes only once.
    void BuyEnergy(const std::string& energyType, Currency currency, const std::optional<std::string>& chargeId,
                   SuccessCallback callback = {});
    void ChangeName(const std::string& newName, CodeCallback callback = {});
    /// Bypasses the queue, since the profile sync needs it.
    void ChangeCountry(const std::string& newCode, SuccessCallback callback = {});
    void LevelUp(int level, SuccessCallback callback = {});
    void SyncPlayerCampaign(int region, int specOps, int primary, CodeCallback callback = {});
    void GetPlayerPublicProfile(const std::string& publicId, PublicProfileCallback callback = {});
    /// With the social login's access token. Reconnection stays off once it has succeeded, or the player would be
    /// created again.
    void DeleteAccount(SuccessCallback callback = {});

private:
    /// The answer handling of the actions whose caller takes only the verdict.
    static void RaiseDefaultCallback(const BasePayloadResponse& answer, const SuccessCallback& callback);

    Ref<IMetagameCommunication> _socketHandler;
    Ref<MetagameClient> _metagameClient;  // empty when the communication is something else
    static constexpr net::RouteBuilder routesBuilder{ServerNames::Metagame, handlerName};
};

}  // namespace karvex::metagame
