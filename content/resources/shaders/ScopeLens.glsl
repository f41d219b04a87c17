/* {
  "properties": {"_Color": "#c8dcff", "_EdgeColor": "#0a0f18"},
  "keywords": ["HAS_MainTex"]
} */
// A scope's glass on a quad: the round part of it, showing its picture through a tint that darkens to the rim.
#include "common.inc"

VARYING vec2 vShape;
VARYING vec2 vUv;

#ifdef VERTEX
uniform vec4 _MainTex_ST;

void main() {
    gl_Position = ToClip(WorldPosition());
    vShape = aUv;
    vUv = PlaceUv(aUv, _MainTex_ST);
}
#else
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _EdgeColor;

void main() {
    float rim = distance(vShape, vec2(0.5)) * 2.0;
    if (rim > 1.0) discard;
    vec3 color = _Color.rgb;
#ifdef HAS_MainTex
    color *= texture(_MainTex, vUv).rgb;
#endif
    oColor = vec4(mix(color, _EdgeColor.rgb, smoothstep(0.7, 1.0, rim)), 1.0);
}
#endif
