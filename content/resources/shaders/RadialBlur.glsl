/* {"properties": {"_BlurStrength": 1, "_BlurRadius": 2.2, "_BlurCenter": [0, 0], "_UniformBlur": 0}} */
#include "image.inc"

#ifndef VERTEX
uniform float _BlurStrength;
uniform float _BlurRadius;
uniform vec2 _BlurCenter;
uniform float _UniformBlur;

const int Taps = 8;

void main() {
    vec2 inwards = 0.5 + _BlurCenter - vUv;
    float amount = clamp(length(inwards) * _BlurRadius + _UniformBlur, 0.0, 1.0) * _BlurStrength;
    vec4 sum = vec4(0.0);
    for (int tap = 0; tap < Taps; ++tap) sum += texture(_MainTex, vUv + inwards * amount * 0.1 * float(tap) / float(Taps));
    oColor = sum / float(Taps);
}
#endif
