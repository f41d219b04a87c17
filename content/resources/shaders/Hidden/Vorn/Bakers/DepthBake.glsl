/* {"cull": "Off"} */
#include "common.inc"

#ifdef VERTEX
void main() { gl_Position = ToClip(WorldPosition()); }
#else
void main() { oColor = vec4(gl_FragCoord.z); }
#endif
