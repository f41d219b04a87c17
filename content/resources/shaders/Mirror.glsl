/* {
  "properties": {"_Color": "#20262f", "_Reflectivity": 0.45},
  "keywords": ["HAS_ReflectionTex"]
} */
#include "common.inc"

VARYING vec4 vClip;

#ifdef VERTEX
void main() { gl_Position = vClip = ToClip(WorldPosition()); }
#else
uniform vec4 _Color;
uniform float _Reflectivity;
uniform sampler2D _ReflectionTex;

void main() {
    oColor = _Color;
#ifdef HAS_ReflectionTex
    // A mirror that is switched off has a single white pixel for a picture.
    float reflectivity = textureSize(_ReflectionTex, 0).x > 1 ? _Reflectivity : 0.0;
    oColor.rgb = mix(_Color.rgb, texture(_ReflectionTex, vClip.xy / vClip.w * 0.5 + 0.5).rgb, reflectivity);
#endif
}
#endif
