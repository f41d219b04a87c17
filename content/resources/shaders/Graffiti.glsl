/* {
  "properties": {"_Color": "#ffffff", "_Width": 1},
  "keywords": ["FOG_LINEAR", "FOG_EXPONENTIAL", "_COLOR_GRADING"],
  "blend": "Alpha", "cull": "Off"
} */
// A picture sprayed on from its left: only the share `_Width` of its width is painted yet.
#include "common.inc"
#include "fog.inc"

VARYING vec4 vColor;
VARYING vec2 vUv;

#ifdef VERTEX
uniform vec4 _Color;
uniform vec4 _MainTex_ST;

void main() {
    vec3 world = WorldPosition();
    gl_Position = ToClip(world);
    PassFog(world, gl_Position);
    vColor = aColor * _Color;
    vUv = PlaceUv(aUv, _MainTex_ST);
}
#else
uniform sampler2D _MainTex;
uniform float _Width;

void main() {
    if (vUv.x > _Width) discard;
    vec4 color = vColor * texture(_MainTex, vUv);
    oColor = vec4(Finish(color.rgb), color.a);
}
#endif
