/* {"tags": ["Batchable"], "cull": "Off"} */
#include "common.inc"

#ifdef VERTEX
void main() { gl_Position = ToClip(WorldPosition()); }
#else
void main() {}
#endif
