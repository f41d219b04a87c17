/* {
  "properties": {"_Color": "#ffffff", "_EdgeColor": "#ffb030", "_DissolveSeconds": 1, "_DissolveStartTime": -1000,
                 "_MeshBoundsExtentPosY": 10000},
  "cull": "Off"
} */
// Lit, and built up from the bottom of its bounds behind a bright edge.
#include "common.inc"
#include "lighting.inc"

VARYING vec3 vColor;
VARYING float vAboveEdge;

#ifdef VERTEX
uniform vec4 _Color;
uniform float _DissolveSeconds;
uniform float _DissolveStartTime;
uniform float _MeshBoundsExtentPosY;
uniform float _MeshBoundsExtentCenterY;

void main() {
    vec3 world = WorldPosition();
    vec3 normal = WorldNormal();
    gl_Position = ToClip(world);
    vColor = aColor.rgb * _Color.rgb * (SurroundingLight(world, normal) + SunLight(normal));
    float height = (world.y - _MeshBoundsExtentCenterY) / max(_MeshBoundsExtentPosY, 0.001) * 0.5 + 0.5;
    vAboveEdge = height - (_Time.y - _DissolveStartTime) / _DissolveSeconds;
}
#else
uniform vec3 _EdgeColor;

void main() {
    if (vAboveEdge > 0.0) discard;
    oColor = vec4(mix(vColor, _EdgeColor, smoothstep(-0.08, 0.0, vAboveEdge)), 1.0);
}
#endif
