#pragma once

#include <memory>
#include <vector>

#include "engine/content/resources.h"
#include "engine/scene/component.h"
#include "framework/net/rest/ssl_certificate_validator.h"

namespace karvex::net {

/// Holds the shipped certificates of the game's own servers, and makes the check that trusts exactly their keys.
class CertificateValidationFactory : public Component {
public:
    void Describe(Fields& fields) override;

    /// Throws FormatError when a shipped certificate cannot be read.
    std::shared_ptr<SslCertificateValidator> CreateSslValidator() const;

private:
    std::vector<Ref<TextAsset>> _serverPublicCertificateAssets;
};

}  // namespace karvex::net
