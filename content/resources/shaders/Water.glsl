/* {
  "properties": {"_Color": "#2f6f96", "_CrestColor": "#5fa3c4"},
  "keywords": ["FOG_LINEAR", "FOG_EXPONENTIAL", "_COLOR_GRADING"]
} */
// Level water with slow bands of light. It moves while a WaterAnim is in the scene.
#include "common.inc"
#include "lighting.inc"
#include "fog.inc"

VARYING vec3 vLight;
VARYING vec2 vPlace;

#ifdef VERTEX
void main() {
    vec3 world = WorldPosition();
    gl_Position = ToClip(world);
    PassFog(world, gl_Position);
    vLight = SurroundingLight(world, vec3(0.0, 1.0, 0.0)) + SunLight(vec3(0.0, 1.0, 0.0));
    vPlace = world.xz;
}
#else
uniform vec4 _Color;
uniform vec3 _CrestColor;
uniform float _TimeInput;
uniform float _TimeTime;

void main() {
    float swell = sin(vPlace.x * 0.21 + _TimeInput * 62.832) * 1.5;
    float crest = smoothstep(0.6, 1.0, sin(vPlace.y * 0.55 + swell + _TimeTime * 0.8));
    oColor = vec4(Finish(mix(_Color.rgb, _CrestColor, crest * 0.5) * vLight), 1.0);
}
#endif
