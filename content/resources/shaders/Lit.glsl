/* {
  "properties": {"_Color": "#ffffff", "_Emission": "#000000", "_AddColor": "#00000000", "_GlowColor": "#00000000",
                 "_Gloss": 0, "_Cutoff": 0.5,
                 "_PatternTex": null, "_PatternMask": null, "_PatternBlend": 0.5, "_GreenMaskColor": "#00000000",
                 "_BlueMaskColor": "#00000000", "_DecalTex": null, "_DecalColor": "#ffffff", "_Colored": 0,
                 "_DecalPlace": [0, 1.3, 0.16, 0.16], "_CharacterOutfitTint": "#ffffff"},
  "keywords": ["HAS_MainTex", "HAS_Lightmap", "HAS_WoundTex", "ALPHA_TEST", "FOG_LINEAR", "FOG_EXPONENTIAL",
               "_COLOR_GRADING", "OTHER_LIGHTS", "ADDITIONAL_DIR_LIGHT", "POINTLIGHT_OFF", "SUN_SHADOWS",
               "_SHADOW_PROBE_ON", "HAS_ShadowProbeTexture", "HAS_shadowProbeMap", "QUALITY_LOW", "HASNormalmap",
               "HAS_PatternTex", "HAS_PatternMask", "HAS_DecalTex", "FADING"],
  "tags": ["Batchable", "Glowable"],
  "passes": ["Forward", "ShadowProbe"]
} */
#include "common.inc"

#if PASS == 1
#ifdef VERTEX
uniform vec3 _LightDirection;
uniform vec2 _ShadowBias;

void main() {
    vec3 normal = WorldNormal();
    float slant = 1.0 - abs(dot(normal, _LightDirection));
    gl_Position = ToClip(WorldPosition() + _LightDirection * (_ShadowBias.x + _ShadowBias.y * slant));
}
#else
void main() {}
#endif
#else

#include "lighting.inc"
#include "shadows.inc"
#include "fog.inc"

#if defined(SHADOWS) || defined(HAS_Lightmap)
#define SUN_APART
VARYING vec3 vSunlit;
#endif
VARYING vec4 vColor;
#ifdef HAS_MainTex
VARYING vec2 vUv;
#endif
#ifdef HAS_Lightmap
VARYING vec2 vLightmapUv;
#endif
#ifdef HAS_WoundTex
VARYING vec4 vWoundPlace;
#endif
#if defined(HAS_PatternTex) || defined(HAS_DecalTex)
// Clothes painted with a pattern or a decal. The paint is laid on the mesh as it stands before it is posed, in its own
// metres (feet at 0, facing +z), so that it stays put on the cloth as the figure moves, and the meshes need no texture
// coordinates: the pattern is projected from the three axes and blended by the surface's facing, the decal is pressed
// on the front. Painting changes the surface's colour, under the same light as the rest of it.
#define PAINTED
VARYING vec3 vPaintPlace;
VARYING vec3 vPaintFacing;
VARYING vec3 vPaintSurface;
VARYING vec3 vPaintLight;
#ifdef SUN_APART
VARYING vec3 vPaintSunlit;
#endif
#endif
#ifdef HASNormalmap
// A normal map ("Normalmap", in tangent space) turns the sun's light on each pixel: the vertex passes the sun's
// colour on the surface and the geometric normal, and the pixel adds what its own normal changes.
VARYING vec3 vWorld;
VARYING vec3 vNormal;
VARYING vec2 vBumpUv;
VARYING vec3 vSunSurface;
#ifdef SUN_APART
VARYING vec3 vSunShaded;
#endif
#endif

#ifdef VERTEX
uniform vec4 _Color;
// A built figure's clothes, tinted anew at each dressing.
uniform vec4 _CharacterOutfitTint;
uniform vec3 _Emission;
uniform vec3 _AddColor;
uniform float _Gloss;
uniform vec3 _ShadowColor;
uniform float _IgnoreShadows;
uniform vec4 _MainTex_ST;
uniform vec4 _Lightmap_ST;
uniform mat4 _WoundMatrix;

void main() {
    vec3 world = WorldPosition();
    vec3 normal = WorldNormal();
    gl_Position = ToClip(world);
    PassFog(world, gl_Position);
    PassShadows(world, normal, gl_Position);

    vec4 surface = aColor * _Color * vec4(_CharacterOutfitTint.rgb, 1.0);
    vec3 sunlit = surface.rgb * SunLight(normal);
    if (_Gloss > 0.0) sunlit += _SunColor * _Gloss * Highlight(world, normal);
#ifdef HAS_Lightmap
    vLightmapUv = PlaceUv(aUv2.xy, _Lightmap_ST);
    vColor = surface;
#else
    vColor = vec4(surface.rgb * SurroundingLight(world, normal) + _Emission + _AddColor, surface.a);
#endif
#ifdef SUN_APART
    vSunlit = sunlit * (1.0 - _ShadowColor) * (1.0 - _IgnoreShadows);
    sunlit -= vSunlit;
#endif
    vColor.rgb += sunlit;
#ifdef HAS_MainTex
    vUv = PlaceUv(aUv, _MainTex_ST);
#endif
#ifdef HAS_WoundTex
    vWoundPlace = _WoundMatrix * vec4(world, 1.0);
#endif
#ifdef PAINTED
    vPaintPlace = aPosition;
    vPaintFacing = aNormal;
    vPaintSurface = surface.rgb;
    vec3 paintSun = SunLight(normal);
    vPaintLight = SurroundingLight(world, normal) + paintSun;
#ifdef SUN_APART
    vPaintSunlit = paintSun * (1.0 - _ShadowColor) * (1.0 - _IgnoreShadows);
    vPaintLight -= vPaintSunlit;
#endif
#endif
#ifdef HASNormalmap
    vWorld = world;
    vNormal = normal;
    vBumpUv = PlaceUv(aUv, _MainTex_ST);
    vSunSurface = surface.rgb * _SunColor;
#ifdef SUN_APART
    vSunShaded = vSunSurface * (1.0 - _ShadowColor) * (1.0 - _IgnoreShadows);
    vSunSurface -= vSunShaded;
#endif
#endif
}
#else
uniform sampler2D _MainTex;
uniform sampler2D _Lightmap;
uniform sampler2D _ShadowMask;
uniform sampler2D _WoundTex;
uniform float _WoundEnabled;
uniform float _Cutoff;
// How much of the surface is drawn, for fading parts of a model in the menus. Zero, the value when nothing sets it, draws
// it whole. A faded surface keeps its depth and needs no sorting: it leaves out a screen pattern of its pixels. Only
// the variant with FADING, which whoever sets the value switches on with it, reads it: a shader that may discard has
// its depth tested after shading, so that every other surface would be shaded also where it lies hidden.
uniform float _Fade;
#ifdef PAINTED
uniform sampler2D _PatternTex;
uniform vec4 _PatternTex_ST;
uniform sampler2D _PatternMask;
uniform float _PatternBlend;
uniform vec4 _GreenMaskColor;
uniform vec4 _BlueMaskColor;
uniform sampler2D _DecalTex;
uniform vec4 _DecalColor;
uniform float _Colored;
// The decal's centre (x, height) on the front and its width and height, in metres.
uniform vec4 _DecalPlace;

// A pattern's repeat is half a metre before its tiling; it repeats whatever its texture's own wrap.
vec3 PatternFrom(vec2 place) {
    return texture(_PatternTex, fract(place * 2.0 * _PatternTex_ST.xy + _PatternTex_ST.zw)).rgb;
}

vec3 Painted(vec3 surface) {
    vec3 painted = surface;
#ifdef HAS_PatternTex
    vec3 facing = abs(normalize(vPaintFacing));
    facing = facing * facing * facing;
    facing /= facing.x + facing.y + facing.z;
    vec3 pattern = PatternFrom(vPaintPlace.zy) * facing.x + PatternFrom(vPaintPlace.xz) * facing.y +
                   PatternFrom(vPaintPlace.xy) * facing.z;
    float share = _PatternBlend;
#ifdef HAS_PatternMask
    // The mask wraps once around the figure, its middle at the front, and reaches from the feet up 2 metres: red
    // marks where the pattern goes, green and blue the parts that take the pattern's two colours.
    vec2 around = vec2(atan(vPaintPlace.x, vPaintPlace.z) / 6.2831853 + 0.5, vPaintPlace.y * 0.5);
    vec4 mask = texture(_PatternMask, around);
    share *= mask.r;
#endif
    painted = mix(painted, pattern, clamp(share, 0.0, 1.0));
#ifdef HAS_PatternMask
    painted = mix(painted, _GreenMaskColor.rgb, mask.g * _GreenMaskColor.a);
    painted = mix(painted, _BlueMaskColor.rgb, mask.b * _BlueMaskColor.a);
#endif
#endif
#ifdef HAS_DecalTex
    vec2 decalUv = (vPaintPlace.xy - _DecalPlace.xy) / max(_DecalPlace.zw, vec2(0.001)) + 0.5;
    bool onFront = vPaintPlace.z > 0.0 && normalize(vPaintFacing).z > 0.25;
    if (onFront && all(greaterThanEqual(decalUv, vec2(0.0))) && all(lessThanEqual(decalUv, vec2(1.0)))) {
        vec4 decal = texture(_DecalTex, decalUv);
        vec3 ink = _Colored > 0.5 ? decal.rgb * _DecalColor.rgb : decal.rgb;
        painted = mix(painted, ink, decal.a);
    }
#endif
    return painted;
}
#endif
#ifdef HASNormalmap
uniform sampler2D Normalmap;

// The map's normal turned from the surface's tangent frame into the world. The frame comes from how the position and
// the texture coordinates change across the pixel, so the meshes need no tangents; where they do not change (a
// degenerate face) the surface's own normal stands.
vec3 BumpedNormal(vec3 normal, vec3 world, vec2 uv, vec3 texel) {
    vec3 dp1 = dFdx(world);
    vec3 dp2 = dFdy(world);
    vec2 duv1 = dFdx(uv);
    vec2 duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, normal);
    vec3 dp1perp = cross(normal, dp1);
    vec3 tangent = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 bitangent = dp2perp * duv1.y + dp1perp * duv2.y;
    float longest = max(dot(tangent, tangent), dot(bitangent, bitangent));
    if (longest <= 0.0) return normal;
    // The frame turns with the way the screen's axes lie on the face, whichever hand the world is.
    float scale = inversesqrt(longest) * (dot(normal, cross(dp1, dp2)) < 0.0 ? -1.0 : 1.0);
    vec3 local = texel * 2.0 - 1.0;
    return normalize(mat3(tangent * scale, bitangent * scale, normal) * local);
}
#endif

void main() {
#ifdef FADING
    if (_Fade > 0.0 && _Fade < 1.0) {
        // An ordered 4 x 4 pattern, so that every sixteenth of the fade shows evenly.
        ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
        int mixed = cell.x ^ cell.y;
        int rank = (mixed & 1) << 3 | (cell.y & 1) << 2 | (mixed >> 1 & 1) << 1 | (cell.y >> 1 & 1);
        float threshold = (float(rank) + 0.5) / 16.0;
        if (_Fade < threshold) discard;
    }
#endif
    vec4 color = vColor;
#ifdef PAINTED
    vec3 paintShift = Painted(vPaintSurface) - vPaintSurface;
#ifdef HAS_Lightmap
    // Lit by its map below, the colour is still the surface's own here.
    color.rgb += paintShift;
#else
    vec3 paintLight = vPaintLight;
#ifdef SUN_APART
    paintLight += vPaintSunlit * SunShare();
#endif
    color.rgb += paintShift * paintLight;
#endif
#endif
#ifdef HAS_Lightmap
    color.rgb = color.rgb * texture(_Lightmap, vLightmapUv).rgb + vSunlit * SunShare() * texture(_ShadowMask, vLightmapUv).r;
#elif defined(SHADOWS)
    color.rgb += vSunlit * SunShare();
#endif
#ifdef HASNormalmap
    vec3 normal = normalize(vNormal);
    vec3 bumped = BumpedNormal(normal, vWorld, vBumpUv, texture(Normalmap, vBumpUv).rgb);
    float turn = max(dot(bumped, _SunDirection), 0.0) - max(dot(normal, _SunDirection), 0.0);
    vec3 sun = vSunSurface;
#ifdef HAS_Lightmap
    sun += vSunShaded * SunShare() * texture(_ShadowMask, vLightmapUv).r;
#elif defined(SUN_APART)
    sun += vSunShaded * SunShare();
#endif
    color.rgb = max(color.rgb + sun * turn, 0.0);
#endif
#ifdef HAS_MainTex
    color *= texture(_MainTex, vUv);
#endif
#ifdef ALPHA_TEST
    if (color.a < _Cutoff) discard;
    color.a = 1.0;
#endif
#ifdef HAS_WoundTex
    vec3 place = vWoundPlace.xyz / vWoundPlace.w;
    vec4 wound = texture(_WoundTex, place.xy * 0.5 + 0.5);
    bool inBeam = vWoundPlace.w > 0.0 && all(lessThan(abs(place), vec3(1.0)));
    color.rgb = mix(color.rgb, wound.rgb, inBeam ? wound.a * _WoundEnabled : 0.0);
#endif
    oColor = vec4(Finish(color.rgb), color.a);
}
#endif
#endif
