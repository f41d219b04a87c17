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
    vec4 texel = texture(_MainTex, vUv);
    oColor *= vec4(vec3(dot(texel.rgb, vec3(0.299, 0.587, 0.114))), texel.a);
#endif
}
#endif
