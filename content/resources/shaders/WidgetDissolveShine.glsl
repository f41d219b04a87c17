/* {
  "properties": {"_Color": "#ffffff", "_Tint": "#ffffff", "_DissolveThreshold": 0},
  "keywords": ["HAS_MainTex"],
  "blend": "Additive"
} */
// A shine over a widget that crumbles away: each small block of pixels goes once "_DissolveThreshold" passes its own
// random value, so that from 0 to 1 the shine breaks up and is gone. "_Tint" colours it. What is left dims as it
// crumbles, so that the reward under it reads again well before the last blocks go.
#include "widget.inc"

#ifndef VERTEX
uniform sampler2D _MainTex;
uniform vec4 _Tint;
uniform float _DissolveThreshold;

float BlockNoise(vec2 pixel) {
    vec2 block = floor(pixel / 3.0);
    return fract(sin(dot(block, vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
    if (BlockNoise(gl_FragCoord.xy) < _DissolveThreshold) discard;
    oColor = vColor * _Tint;
#ifdef HAS_MainTex
    oColor *= texture(_MainTex, vUv);
#endif
    float remaining = 1.0 - _DissolveThreshold;
    oColor *= 0.35 + 0.65 * remaining * remaining;
}
#endif
