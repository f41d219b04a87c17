#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/metagame/handlers/purchase_handlers.h"
#include "game/store/shortfall/options.h"

// The two ways of choosing the packs: the game server's, and the game's own from its currency-pack tables.
namespace karvex::store::shortfall::remote {

/// Asks the game server. Packs that this game does not have are left out, since a slot for one would show nothing and
/// buy nothing; with none left the answer is a failure, and the game chooses the packs itself.
class Policy final : public IPolicy {
public:
    Policy(metagame::NotEnoughCurrencyHandler& metagameHandler, const PolicyInfo& info);

    void FetchOptions(Callback callback) override;
    std::string GetPolicyId() const override { return "Remote"; }

private:
    metagame::NotEnoughCurrencyHandler& _metagameHandler;
    PolicyInfo _info;
    Ref<const StoreItemPackTable> _itemPackTable;
};

class PolicyFactory final : public IPolicyFactory {
public:
    PolicyFactory();

    std::shared_ptr<IPolicy> BuildPolicy(const PolicyInfo& policyInfo) override;

private:
    metagame::NotEnoughCurrencyHandler _metagameHandler;
};

}  // namespace karvex::store::shortfall::remote

namespace karvex::store::shortfall::legacy {

/// The product ids that the game's own choice leaves out, by platform.
struct IapBlockerConfig : remoteconfig::ClientConfig<IapBlockerConfig, "IapBlockerConfig"> {
    std::vector<std::string> ListBlockedSkuIos;
    std::vector<std::string> ListBlockedSkuAndroid;

    IapBlockerConfig();
    void Describe(Fields& fields);
};

class Dal final : public IDal {
public:
    bool IsFirstIapDoubleActive() const override;
    bool IsIapBlocked(const std::string& iapSku) const override;
};

/// The two smallest packs that cover the shortfall and the next one that does (just those two when no third does);
/// the largest pack when fewer than two do. It fails only when every pack is blocked.
class Policy final : public IPolicy {
public:
    Policy(const IDal& dal, const PolicyInfo& info) : _dal(dal), _info(info) {}

    void FetchOptions(Callback callback) override;
    std::string GetPolicyId() const override { return "Legacy"; }

private:
    const IDal& _dal;
    PolicyInfo _info;
};

class PolicyFactory final : public IPolicyFactory {
public:
    /// The access is kept; it must outlive the factory and its policies.
    explicit PolicyFactory(const IDal& dal) : _dal(dal) {}

    std::shared_ptr<IPolicy> BuildPolicy(const PolicyInfo& policyInfo) override;

private:
    const IDal& _dal;
};

}  // namespace karvex::store::shortfall::legacy
