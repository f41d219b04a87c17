/*
 * Turns one parameter of a weapon's numbers into the icon, name and formatted value of an offer's
 * line. The factory picks the icon from its required texture asset, reads the number from the set
 * it is given and hands both to a new describer, which keeps its own copies. The texts are built
 * anew at each call, with the localization and culture current at that moment.
 */
#include "game/weapons/model/param_describers.h"

#include "base/format.h"
#include "framework/core/utils/text_utils.h"
#include "framework/localization/localization.h"
#include "game/weapons/model/params.h"

namespace karvex::weapons {

KARVEX_ASSET(ParamTextures);
KARVEX_COMPONENT(ParamDescriberFactory);

using localization::Localization;

std::string DefaultParamDescriber::Name() const {
    return Localization::Get(EnumName(Param()));
}

std::string DefaultParamDescriber::FormattedValue() const {
    return Format(Localization::CurrentCulture(), "{0}", Value());
}

std::string StabilityDescriber::Name() const {
    return Localization::Get("Stability");
}

std::string StabilityDescriber::FormattedValue() const {
    // The percent format scales by 100: a stability of 8.5 is normalised to 0.85 and reads as 85.0
    // percent.
    return Format(Localization::CurrentCulture(), "{0:P1}", Value());
}

std::string ZoomDescriber::Name() const {
    return core::KarvexUtils::Capitalize(Localization::Get("Zoom"));
}

std::string ZoomDescriber::FormattedValue() const {
    return Format(Localization::CurrentCulture(), "{0}x", Value());
}

void ParamTextures::Describe(Fields& fields) {
    fields("_textureStabilityName", _textureStabilityName);
    fields("_textureRangeName", _textureRangeName);
    fields("_textureDamageName", _textureDamageName);
    fields("_textureMaxZoomName", _textureMaxZoomName);
}

void ParamDescriberFactory::Describe(Fields& fields) {
    fields.Required("_textures", _textures);
}

std::unique_ptr<IParamDescriber> ParamDescriberFactory::CreateParamDescriber(weapons::Param param,
                                                                             const IParams& allParams) const {
    std::string textureName;
    // This switch also decides which parameters have a describer. The others return null before
    // the set is read, so callers must check the result.
    switch (param) {
        case weapons::Param::NormalizedStability: textureName = _textures->TextureStabilityName(); break;
        case weapons::Param::Range: textureName = _textures->TextureRangeName(); break;
        case weapons::Param::Damage: textureName = _textures->TextureDamageName(); break;
        case weapons::Param::MaxZoom: textureName = _textures->TextureMaxZoomName(); break;
        default: return nullptr;
    }
    // The four described parameters are numbers in every set; only a set that lacks one reads 0.
    const float value = allParams.GetParamValue(param).value_or(0);
    // Only range and damage reach the default here, because the switch above has already returned
    // for undescribed parameters.
    switch (param) {
        case weapons::Param::NormalizedStability:
            return std::make_unique<StabilityDescriber>(std::move(textureName), value);
        case weapons::Param::MaxZoom: return std::make_unique<ZoomDescriber>(std::move(textureName), value);
        default: return std::make_unique<DefaultParamDescriber>(std::move(textureName), value, param);
    }
}

}  // namespace karvex::weapons
