/* {
  "properties": {"_Color": "#ffffff", "_ShadeColor": "#8c8fa6", "_Cover": 0.5, "_Scale": 24},
  "blend": "Alpha", "cull": "Off"
} */
// A layer of clouds on a dome around the camera, above the horizon only. The clouds are fixed to the dome, so that it
// carries them round as it turns; the fog leaves them alone, since the dome stands beyond it.
#include "common.inc"

VARYING vec3 vLocal;

#ifdef VERTEX
void main() {
    vLocal = aPosition;
    gl_Position = ToClip(WorldPosition());
}
#else
uniform vec4 _Color;
uniform vec4 _ShadeColor;
uniform float _Cover;
uniform float _Scale;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float Noise(vec2 p) {
    vec2 cell = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(cell), Hash(cell + vec2(1.0, 0.0)), u.x), mix(Hash(cell + vec2(0.0, 1.0)), Hash(cell + 1.0), u.x), u.y);
}

float Clouds(vec2 p) {
    float sum = 0.0;
    float weight = 0.5;
    for (int octave = 0; octave < 4; ++octave) {
        sum += Noise(p) * weight;
        p = p * 2.03 + vec2(17.0, 9.0);
        weight *= 0.5;
    }
    return sum;
}

void main() {
    vec3 direction = normalize(vLocal);
    float height = direction.y;
    // Flattened towards the horizon, as a layer of clouds overhead looks.
    vec2 place = direction.xz / (height + 0.25) * _Scale * 0.25;
    // The noise lies mostly about a half: the cover moves the cut through it.
    float cut = mix(0.65, 0.3, _Cover);
    float density = smoothstep(cut, cut + 0.15, Clouds(place));
    float horizon = smoothstep(0.02, 0.2, height);
    vec3 color = mix(_ShadeColor.rgb, _Color.rgb, smoothstep(0.2, 0.9, density));
    oColor = vec4(color, density * horizon * _Color.a);
}
#endif
