/* {} */
#include "common.inc"

#ifdef VERTEX
void main() { gl_Position = ToClip(WorldPosition()); }
#else
uniform vec4 _GlowColor;

void main() { oColor = _GlowColor; }
#endif
