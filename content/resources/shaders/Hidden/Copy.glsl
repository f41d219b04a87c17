/* {} */
#include "image.inc"

#ifndef VERTEX
void main() { oColor = texture(_MainTex, vUv); }
#endif
