/* {
  "properties": {"_Color": "#ffffff"},
  "keywords": ["HAS_MainTex"],
  "blend": "Alpha"
} */
#include "widget.inc"

#ifndef VERTEX
uniform sampler2D _MainTex;

void main() {
    oColor = vColor;
#ifdef HAS_MainTex
    oColor *= texture(_MainTex, vUv);
#endif
}
#endif
