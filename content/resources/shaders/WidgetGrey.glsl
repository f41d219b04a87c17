/* {
  "properties": {"_Color": "#ffffff"},
  "keywords": ["HAS_MainTex"],
  "blend": "Alpha"
} */
#include "common.inc"

VARYING vec4 vColor;
VARYING vec2 vUv;

#ifdef VERTEX
uniform vec4 _Color;
uniform vec4 _MainTex_ST;

void main() {
    gl_Position = ToClip(WorldPosition());
    vColor = aColor * _Color;
    vUv = PlaceUv(aUv, _MainTex_ST);
}
#else
uniform sampler2D _MainTex;

void main() {
    oColor = vColor;
#ifdef HAS_MainTex
    vec4 texel = texture(_MainTex, vUv);
    oColor *= vec4(vec3(dot(texel.rgb, vec3(0.299, 0.587, 0.114))), texel.a);
#endif
}
#endif
