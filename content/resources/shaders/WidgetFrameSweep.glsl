/* {
  "properties": {"_Color": "#ffffff", "_GlowColor": "#ffe8a0", "_Frame": 0, "_Frames": 15, "_Width": 2, "_Cut": 0},
  "blend": "Alpha"
} */
// A widget's frame drawn over its whole rectangle, "_Width" pixels thick, with a band of light crossing it
// diagonally: "_Frame" from 0 to "_Frames" carries the band from one corner to the other, and the band glows out of
// the frame while it passes. The widget's own colour is not used, since a frame's fill is clear. "_Cut", a share of
// the width, cuts the upper left and lower right corners at 45 degrees, as the cards' plates are cut: the frame and
// its glow follow the cut, and nothing is drawn beyond it.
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
uniform float _Cut;

void main() {
    vec2 texel = max(fwidth(vUv), vec2(1e-5));
    vec2 fromLow = vUv / texel;
    vec2 fromHigh = (1.0 - vUv) / texel;
    float pixels = min(min(fromLow.x, fromHigh.x), min(fromLow.y, fromHigh.y));
    if (_Cut > 0.0) {
        float cut = _Cut / texel.x;
        float upperLeft = (fromLow.x + fromHigh.y - cut) * 0.70710678;
        float lowerRight = (fromHigh.x + fromLow.y - cut) * 0.70710678;
        pixels = min(pixels, min(upperLeft, lowerRight));
    }
    float inside = smoothstep(-0.5, 0.5, pixels);
    pixels = max(pixels, 0.0);
    float line = (1.0 - smoothstep(_Width - 0.5, _Width + 0.5, pixels)) * inside;
    float along = clamp(_Frame / max(_Frames, 1.0), 0.0, 1.0) * 1.4 - 0.2;
    float band = exp(-pow((vUv.x + vUv.y) * 0.5 - along, 2.0) / 0.006);
    float halo = exp(-pixels / 7.0) * band * inside;
    vec3 color = mix(_Color.rgb, _GlowColor.rgb, band);
    oColor = vec4(color, _Color.a * max(line * (0.6 + 0.4 * band), halo * 0.7));
}
#endif
