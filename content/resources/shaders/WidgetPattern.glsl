/* {
  "properties": {"_Color": "#ffffff", "_Tiling": 3},
  "keywords": ["HAS_MainTex"],
  "blend": "Alpha"
} */
// A widget that repeats its texture "_Tiling" times across and down, as a pattern covers what it is put on.
#include "widget.inc"

#ifndef VERTEX
uniform sampler2D _MainTex;
uniform float _Tiling;

void main() {
    oColor = vColor;
#ifdef HAS_MainTex
    oColor *= texture(_MainTex, fract(vUv * max(_Tiling, 1.0)));
#endif
}
#endif
