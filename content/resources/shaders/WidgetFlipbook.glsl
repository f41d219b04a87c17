/* {
  "properties": {"_Color": "#ffffff", "_Frame": 0, "_Columns": 4, "_Rows": 2},
  "keywords": ["HAS_MainTex"],
  "blend": "Alpha"
} */
// A widget that draws one cell of a flip-book: the cells run left to right, then top to bottom, and "_Frame" picks
// one, wrapping past the last.
#include "common.inc"

VARYING vec4 vColor;
VARYING vec2 vUv;

#ifdef VERTEX
uniform vec4 _Color;
uniform vec4 _MainTex_ST;
uniform float _Frame;
uniform float _Columns;
uniform float _Rows;

void main() {
    gl_Position = ToClip(WorldPosition());
    vColor = aColor * _Color;
    float columns = max(floor(_Columns), 1.0);
    float rows = max(floor(_Rows), 1.0);
    float cell = mod(floor(max(_Frame, 0.0)), columns * rows);
    vec2 place = vec2(mod(cell, columns), rows - 1.0 - floor(cell / columns));
    vUv = PlaceUv((aUv + place) / vec2(columns, rows), _MainTex_ST);
}
#else
uniform sampler2D _MainTex;

void main() {
    oColor = vColor;
#ifdef HAS_MainTex
    oColor *= texture(_MainTex, vUv);
#endif
}
#endif
