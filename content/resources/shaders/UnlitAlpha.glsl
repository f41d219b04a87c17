/* {
  "properties": {"_Color": "#ffffff", "_TintColor": "#ffffff"},
  "keywords": ["HAS_MainTex", "FOG_LINEAR", "FOG_EXPONENTIAL", "_COLOR_GRADING"],
  "tags": ["Batchable"], "blend": "Alpha", "cull": "Off"
} */
#include "unlit.inc"
