/* {
  "properties": {"_Color": "#ffffff", "_RimColor": "#e8f6ff", "_RimPower": 2.5, "_Gloss": 0.6}
} */
// A body turned to ice: lit, glossy, and bright at its edges where the light passes through.
#include "common.inc"
#include "lighting.inc"

VARYING vec3 vColor;
VARYING vec3 vWorld;
VARYING vec3 vNormal;

#ifdef VERTEX
uniform vec4 _Color;

void main() {
    vec3 world = WorldPosition();
    vec3 normal = WorldNormal();
    gl_Position = ToClip(world);
    vWorld = world;
    vNormal = normal;
    vColor = aColor.rgb * _Color.rgb * (SurroundingLight(world, normal) + SunLight(normal));
}
#else
uniform vec3 _RimColor;
uniform float _RimPower;
uniform float _Gloss;

void main() {
    vec3 normal = normalize(vNormal);
    vec3 toEye = normalize(_CameraPosition - vWorld);
    float rim = pow(1.0 - clamp(dot(normal, toEye), 0.0, 1.0), _RimPower);
    vec3 shine = _SunColor * _Gloss * pow(max(dot(reflect(-_SunDirection, normal), toEye), 0.0), 24.0);
    oColor = vec4(mix(vColor, _RimColor, rim) + shine, 1.0);
}
#endif
