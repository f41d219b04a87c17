/* {"properties": {"_Color": "#ffffff", "_TintColor": "#ffffff"}, "keywords": ["HAS_MainTex"]} */
// The ground's own colour, without light or fog, for a blood puddle to lie over.
#include "unlit.inc"
