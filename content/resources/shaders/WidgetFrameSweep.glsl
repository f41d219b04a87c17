/* {
  "properties": {"_Color": "#ffffff", "_GlowColor": "#ffe8a0", "_Frame": 0, "_Frames": 15, "_Width": 2},
  "blend": "Alpha"
} */
// A widget's frame drawn over its whole rectangle, "_Width" pixels thick, with a band of light crossing it
// diagonally: "_Frame" from 0 to "_Frames" carries the band from one corner to the other, and the band glows out of
// the frame while it passes. The widget's own colour is not used, since a frame's fill is clear.
#include "common.inc"

VARYING vec2 vUv;

#ifdef VERTEX
void main() {
    gl_Position = ToClip(WorldPosition());
    vUv = aUv;
}
#else
uniform vec4 _Color;
uniform vec4 _GlowColor;
uniform float _Frame;
uniform float _Frames;
uniform float _Width;

void main() {
    vec2 fromEdge = min(vUv, 1.0 - vUv) / max(fwidth(vUv), vec2(1e-5));
    float pixels = min(fromEdge.x, fromEdge.y);
    float line = 1.0 - smoothstep(_Width - 0.5, _Width + 0.5, pixels);
    float along = clamp(_Frame / max(_Frames, 1.0), 0.0, 1.0) * 1.4 - 0.2;
    float band = exp(-pow((vUv.x + vUv.y) * 0.5 - along, 2.0) / 0.006);
    float halo = exp(-pixels / 7.0) * band;
    vec3 color = mix(_Color.rgb, _GlowColor.rgb, band);
    oColor = vec4(color, _Color.a * max(line * (0.6 + 0.4 * band), halo * 0.7));
}
#endif
