/* {
  "properties": {"_Color": "#0a0f1f99", "_Alpha": 0},
  "keywords": ["FOG_LINEAR", "FOG_EXPONENTIAL"],
  "blend": "Alpha", "cull": "Off", "queue": 2600
} */
#include "common.inc"
#include "fog.inc"

VARYING vec2 vUv;

#ifdef VERTEX
void main() {
    vec3 world = WorldPosition();
    gl_Position = ToClip(world);
    PassFog(world, gl_Position);
    vUv = aUv;
}
#else
uniform vec4 _Color;
uniform float _Alpha; // 0 on the ground, 1 at the end of the blob's reach

void main() {
    float spot = 1.0 - smoothstep(0.15, 0.5, distance(vUv, vec2(0.5)));
    oColor = vec4(_Color.rgb, _Color.a * spot * (1.0 - _Alpha) * (1.0 - FogAmount()));
}
#endif
