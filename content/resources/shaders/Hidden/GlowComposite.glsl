/* {"properties": {"_Intensity": 2}} */
#include "image.inc"

#ifndef VERTEX
uniform sampler2D _GlowPrePassTex;
uniform sampler2D _GlowBlurredTex;
uniform float _Intensity;

void main() {
    oColor = texture(_MainTex, vUv);
    oColor.rgb += max(texture(_GlowBlurredTex, vUv).rgb - texture(_GlowPrePassTex, vUv).rgb, 0.0) * _Intensity;
}
#endif
