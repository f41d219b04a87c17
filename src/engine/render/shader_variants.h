#pragma once

#include <string>
#include <vector>

#include "engine/content/asset.h"

namespace karvex {

class Shader;

/// Shader variants to compile before anything draws with them, so that the first frame that needs one does not wait
/// for the compiler. In content: `{"type": "ShaderVariantCollection", "variants": [{"shader": "Lit", "pass":
/// "Forward", "keywords": ["HAS_MainTex", "SUN_SHADOWS"]}]}`.
class ShaderVariantCollection : public Asset {
public:
    /// A shader's pass with exactly these keywords on; "SKINNED" for a skinned mesh.
    struct Variant {
        Ref<Shader> shader;
        std::string pass = "Forward";
        std::vector<std::string> keywords;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// Compiles every variant that the current context lacks. Without a context it does nothing.
    void WarmUp();
    /// Whether `WarmUp` has run in the current context.
    bool IsWarmedUp() const;

private:
    std::vector<Variant> _variants;
    /// The context that it was warmed up in; 0 for none.
    int _warmedDevice = 0;
};

}  // namespace karvex
