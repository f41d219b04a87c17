/* {
  "properties": {"_TintColor": "#ffffff", "_Size": 0.06, "_CloudSpeed": 0.25, "_ParticleSpeed": 0.15, "_BoxSize": [1, 1, 1]},
  "keywords": ["HAS_MainTex"],
  "blend": "Alpha", "cull": "Off"
} */
// All corners of a sprite arrive at one point. They drift together through the box, and unfold to face the camera.
#include "common.inc"

VARYING vec4 vColor;
VARYING vec2 vUv;

#ifdef VERTEX
uniform vec4 _TintColor;
uniform float _Size;
uniform float _CloudSpeed;
uniform float _ParticleSpeed;
uniform vec3 _BoxMin;
uniform vec3 _BoxSize;
uniform vec4 _AmbientLinearRed;
uniform vec4 _AmbientLinearGreen;
uniform vec4 _AmbientLinearBlue;

void main() {
    vec3 drift = (vec3(_CloudSpeed, 0.0, 0.0) + aUv2.xyz * _ParticleSpeed) * _Time.y;
    vec3 inBox = fract((aPosition + drift - _BoxMin) / _BoxSize);
    vec4 seen = _View * _ObjectToWorld * vec4(_BoxMin + inBox * _BoxSize, 1.0);
    seen.xy += (aUv - 0.5) * _Size * (0.6 + aUvZw.x);
    gl_Position = _Projection * seen;

    vec3 room = min(inBox, 1.0 - inBox);
    vec4 up = vec4(0.0, 1.0, 0.0, 1.0);
    vec3 ambient = vec3(dot(_AmbientLinearRed, up), dot(_AmbientLinearGreen, up), dot(_AmbientLinearBlue, up));
    vColor = aColor * _TintColor * vec4(0.6 + 0.6 * ambient, smoothstep(0.0, 0.1, min(room.x, min(room.y, room.z))));
    vUv = aUv;
}
#else
uniform sampler2D _MainTex;

void main() {
#ifdef HAS_MainTex
    oColor = vColor * texture(_MainTex, vUv);
#else
    oColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.2, 0.5, distance(vUv, vec2(0.5)))));
#endif
}
#endif
