/* {
  "properties": {"_ZenithColor": "#4a8fdc", "_SunSize": 0.025, "_SunGlow": 0.5},
  "keywords": ["_COLOR_GRADING"]
} */
// From the fog's colour at the horizon, through "_FogColorSky" if a level sets one, to the zenith.
#include "common.inc"
#include "fog.inc"

VARYING vec3 vDirection;

#ifdef VERTEX
void main() {
    vec3 seen = vec3(aPosition.x / _Projection[0][0], aPosition.y / _Projection[1][1], 1.0);
    vDirection = seen * mat3(_View);
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
#else
uniform vec3 _ZenithColor;
uniform vec4 _FogColorSky;
uniform vec3 _SunDirection;
uniform vec3 _SunColor;
uniform float _SunSize;
uniform float _SunGlow;

void main() {
    vec3 direction = normalize(vDirection);
    float lowness = 1.0 - max(direction.y, 0.0);
    float haze = lowness * lowness * lowness;
    vec3 hazeColor = mix(_FogColor, _FogColorSky.rgb, _FogColorSky.a * clamp(direction.y * 8.0, 0.0, 1.0));
    vec3 color = mix(_ZenithColor, hazeColor, haze);

    vec3 offSun = direction - _SunDirection;
    float gap = dot(offSun, offSun);
    float disc = clamp(6.0 - 5.0 * gap / max(_SunSize * _SunSize, 1e-9), 0.0, 1.0) * step(1e-4, _SunSize);
    float glow = _SunGlow / (1.0 + gap * 30.0);
    color += _SunColor * (disc * 1.5 + glow) * clamp(direction.y * 30.0, 0.0, 1.0);
    oColor = vec4(Graded(color), 1.0);
}
#endif
