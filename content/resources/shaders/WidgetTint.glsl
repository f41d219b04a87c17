/* {
  "properties": {"_Color": "#ffffff", "_Tint": "#ffffff"},
  "keywords": ["HAS_MainTex"],
  "blend": "Alpha"
} */
// A widget whose colour is multiplied by "_Tint", which a tween can fade without touching the widget.
#include "widget.inc"

#ifndef VERTEX
uniform sampler2D _MainTex;
uniform vec4 _Tint;

void main() {
    oColor = vColor * _Tint;
#ifdef HAS_MainTex
    oColor *= texture(_MainTex, vUv);
#endif
}
#endif
