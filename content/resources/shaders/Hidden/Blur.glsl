/* {"passes": ["Across", "Up"]} */
#include "image.inc"

#ifndef VERTEX
uniform vec2 _BlurSize;

void main() {
    vec2 stride = _BlurSize * (PASS == 0 ? vec2(1.0, 0.0) : vec2(0.0, 1.0));
    oColor = texture(_MainTex, vUv) * 0.3 + (texture(_MainTex, vUv + stride) + texture(_MainTex, vUv - stride)) * 0.23 +
             (texture(_MainTex, vUv + 2.0 * stride) + texture(_MainTex, vUv - 2.0 * stride)) * 0.12;
}
#endif
