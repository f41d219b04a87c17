/* {
  "properties": {"_Color": "#ffffff", "_Frame": 0},
  "keywords": ["HAS_MainTex"],
  "blend": "Alpha"
} */
// A frame's border that lights up as "_Frame" goes from 0 to 15 and dims again on the way back.
#include "widget.inc"

#ifndef VERTEX
uniform sampler2D _MainTex;
uniform float _Frame;

void main() {
    float glow = clamp(_Frame / 15.0, 0.0, 1.0);
    oColor = vec4(mix(vColor.rgb, vec3(1.0, 0.95, 0.7), glow * 0.75), vColor.a);
#ifdef HAS_MainTex
    oColor *= texture(_MainTex, vUv);
#endif
}
#endif
