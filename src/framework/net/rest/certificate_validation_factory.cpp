#include "framework/net/rest/certificate_validation_factory.h"

namespace karvex::net {

KARVEX_COMPONENT(CertificateValidationFactory);

void CertificateValidationFactory::Describe(Fields& fields) {
    fields("_serverPublicCertificateAssets", _serverPublicCertificateAssets);
}

std::shared_ptr<SslCertificateValidator> CertificateValidationFactory::CreateSslValidator() const {
    std::vector<std::string> certificates;
    for (const Ref<TextAsset>& asset : _serverPublicCertificateAssets) {
        // An entry of the list that names no asset the content has pins nothing, rather than stop the chat's start.
        if (asset) certificates.push_back(asset->Text());
    }
    return std::make_shared<SslCertificateValidator>(certificates);
}

}  // namespace karvex::net
