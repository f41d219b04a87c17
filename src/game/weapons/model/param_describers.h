#pragma once

#include <memory>
#include <string>

#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::weapons {

class Params;

/// One weapon parameter as an offer's line shows it: an icon, a name and a formatted value.
class IParamDescriber {
public:
    virtual ~IParamDescriber() = default;
    virtual const std::string& TextureName() const = 0;
    virtual void SetTextureName(std::string textureName) = 0;
    virtual float Value() const = 0;
    virtual void SetValue(float value) = 0;
    virtual weapons::Param Param() const = 0;
    virtual void SetParam(weapons::Param param) = 0;
    virtual std::string Name() const = 0;
    virtual std::string FormattedValue() const = 0;
};

/// The name is the localized text keyed by the parameter's name; the value is shown as it is.
class DefaultParamDescriber : public IParamDescriber {
public:
    DefaultParamDescriber(std::string textureName, float value, weapons::Param param)
        : _textureName(std::move(textureName)), _value(value), _param(param) {}

    const std::string& TextureName() const override { return _textureName; }
    void SetTextureName(std::string textureName) override { _textureName = std::move(textureName); }
    float Value() const override { return _value; }
    void SetValue(float value) override { _value = value; }
    weapons::Param Param() const override { return _param; }
    void SetParam(weapons::Param param) override { _param = param; }
    std::string Name() const override;
    std::string FormattedValue() const override;

private:
    std::string _textureName;
    float _value;
    weapons::Param _param;
};

/// Normalised stability, as a percentage with one decimal.
class StabilityDescriber final : public DefaultParamDescriber {
public:
    StabilityDescriber(std::string textureName, float value)
        : DefaultParamDescriber(std::move(textureName), value, weapons::Param::NormalizedStability) {}

    std::string Name() const override;
    std::string FormattedValue() const override;
};

/// The highest zoom, as a factor followed by x.
class ZoomDescriber final : public DefaultParamDescriber {
public:
    ZoomDescriber(std::string textureName, float value)
        : DefaultParamDescriber(std::move(textureName), value, weapons::Param::MaxZoom) {}

    std::string Name() const override;
    std::string FormattedValue() const override;
};

/// The icons of the four parameters that offers describe.
class ParamTextures final : public Asset {
public:
    void Describe(Fields& fields) override;

    const std::string& TextureStabilityName() const { return _textureStabilityName; }
    const std::string& TextureRangeName() const { return _textureRangeName; }
    const std::string& TextureDamageName() const { return _textureDamageName; }
    const std::string& TextureMaxZoomName() const { return _textureMaxZoomName; }

private:
    std::string _textureStabilityName;
    std::string _textureRangeName;
    std::string _textureDamageName;
    std::string _textureMaxZoomName;
};

/// Makes the describer of a parameter: range, damage, normalised stability and the highest zoom have one.
class ParamDescriberFactory final : public Component {
public:
    void Describe(Fields& fields) override;

    /// None for any other parameter. `allParams` may be a weapon's numbers or the difference of two weapons'.
    std::unique_ptr<IParamDescriber> CreateParamDescriber(weapons::Param param, const IParams& allParams) const;

private:
    Ref<ParamTextures> _textures;
};

}  // namespace karvex::weapons
