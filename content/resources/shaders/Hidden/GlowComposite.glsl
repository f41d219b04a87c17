/* {"properties": {"_Intensity": 2}} */
#include "image.inc"

#ifndef VERTEX
uniform sampler2D _GlowPrePassTex;
uniform sampler2D _GlowBlurredTex;
uniform float _Intensity;

void main() {
    vec3 halo = max(texture(_GlowBlurredTex, vUv).rgb - texture(_GlowPrePassTex, vUv).rgb, 0.0) * _Intensity;
    oColor = texture(_MainTex, vUv);
    oColor.rgb += halo;
    // Over a see-through picture the halo must cover what lies behind it.
    oColor.a = max(oColor.a, max(halo.r, max(halo.g, halo.b)));
}
#endif
