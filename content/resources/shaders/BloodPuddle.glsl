/* {
  "properties": {"_Color": "#7a0a0c", "_spread": 1},
  "keywords": ["FOG_LINEAR", "FOG_EXPONENTIAL", "_COLOR_GRADING"],
  "blend": "Alpha"
} */
// A ragged pool that grows as _spread falls from 1 to about a half, tinted by a picture of the ground under it.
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
uniform float _spread;
uniform sampler2D _groundMap;

void main() {
    vec2 offset = vUv - 0.5;
    float angle = atan(offset.y, offset.x);
    float depth = 1.0 - length(offset) * (1.35 + 0.16 * sin(3.0 * angle) + 0.08 * sin(7.0 * angle + 2.0));
    vec3 color = _Color.rgb * mix(0.6, 1.2, texture(_groundMap, vUv).g);
    oColor = vec4(Finish(color), 0.92 * smoothstep(_spread, _spread + 0.03, depth));
}
#endif
