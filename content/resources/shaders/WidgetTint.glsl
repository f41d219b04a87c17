/* {
  "properties": {"_Color": "#ffffff", "_Tint": "#ffffff"},
  "keywords": ["HAS_MainTex"],
  "blend": "Alpha"
} */
// A widget whose colour is multiplied by "_Tint", which a tween can fade without touching the widget.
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
uniform vec4 _Tint;

void main() {
    oColor = vColor * _Tint;
#ifdef HAS_MainTex
    oColor *= texture(_MainTex, vUv);
#endif
}
#endif
