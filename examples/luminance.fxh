// Luminance and the operations built on it. Inputs are linear-light RGB.
#ifndef EXAMPLES_LUMINANCE_FXH
#define EXAMPLES_LUMINANCE_FXH

// Rec. 709 / sRGB primaries: the weights sum to one, so white has luminance 1.
static const float3 LUMA_REC709 = float3(0.2126, 0.7152, 0.0722);
// Rec. 601 (standard-definition video) weights, for video sources.
static const float3 LUMA_REC601 = float3(0.299, 0.587, 0.114);

float luminance(float3 linearRgb)
{
    return dot(linearRgb, LUMA_REC709);
}

float lumaRec601(float3 rgb)
{
    return dot(rgb, LUMA_REC601);
}

// Scales saturation around the colour's own luminance: 0 gives grey of the
// same luminance, 1 the colour unchanged, above 1 a more vivid colour.
float3 adjustSaturation(float3 linearRgb, float amount)
{
    return lerp(luminance(linearRgb).xxx, linearRgb, amount);
}

// Contrast ratio between two relative luminances, from 1 (none) to 21
// (black on white), as accessibility guidelines define it.
float contrastRatio(float luminanceA, float luminanceB)
{
    float lighter = max(luminanceA, luminanceB);
    float darker = min(luminanceA, luminanceB);
    return (lighter + 0.05) / (darker + 0.05);
}

// Reinhard's operator on luminance alone, so hue and saturation survive.
float3 tonemapReinhardLuminance(float3 linearRgb)
{
    return linearRgb / (1.0 + luminance(linearRgb));
}

#endif
