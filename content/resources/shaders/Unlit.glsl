/* {
  "properties": {"_Color": "#ffffff", "_TintColor": "#ffffff"},
  "keywords": ["HAS_MainTex", "FOG_LINEAR", "FOG_EXPONENTIAL", "_COLOR_GRADING"],
  "tags": ["Batchable", "Glowable"]
} */
#include "unlit.inc"
