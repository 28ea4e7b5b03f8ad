// Colour-space conversions. RGB values are in [0, 1]; "linear" means linear
// light, "srgb" the gamma-encoded values stored in 8-bit textures and swap chains.
#ifndef EXAMPLES_COLOR_FXH
#define EXAMPLES_COLOR_FXH

// The exact sRGB transfer functions (IEC 61966-2-1), with their linear toe,
// rather than a plain pow(c, 2.2): dark values differ by up to a few percent.
float3 srgbToLinear(float3 c)
{
    float3 toe = c / 12.92;
    float3 curve = pow((c + 0.055) / 1.055, 2.4);
    return lerp(curve, toe, step(c, 0.04045));
}

float3 linearToSrgb(float3 c)
{
    float3 toe = c * 12.92;
    float3 curve = 1.055 * pow(max(c, 0.0031308), 1.0 / 2.4) - 0.055;
    return lerp(curve, toe, step(c, 0.0031308));
}

// Hue in [0, 1) (a full turn), saturation and value in [0, 1].
float3 rgbToHsv(float3 c)
{
    float maxc = max(c.r, max(c.g, c.b));
    float minc = min(c.r, min(c.g, c.b));
    float delta = maxc - minc;
    float h = 0.0;
    if (delta > 0.0)
    {
        if (maxc == c.r)
            h = (c.g - c.b) / delta;
        else if (maxc == c.g)
            h = 2.0 + (c.b - c.r) / delta;
        else
            h = 4.0 + (c.r - c.g) / delta;
        h = frac(h / 6.0 + 1.0);
    }
    float s = maxc > 0.0 ? delta / maxc : 0.0;
    return float3(h, s, maxc);
}

float3 hsvToRgb(float3 hsv)
{
    // Distance of each channel's hue from the hue, folded onto a triangle wave.
    float3 k = frac(hsv.x + float3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0;
    float3 rgb = saturate(abs(k) - 1.0);
    return hsv.z * lerp(float3(1.0, 1.0, 1.0), rgb, hsv.y);
}

// YCoCg: luma and two chroma differences, cheap to compute and exactly
// invertible; used to compress colour buffers and in temporal filters.
float3 rgbToYCoCg(float3 c)
{
    return float3( 0.25 * c.r + 0.5 * c.g + 0.25 * c.b,
                   0.5  * c.r             - 0.5  * c.b,
                  -0.25 * c.r + 0.5 * c.g - 0.25 * c.b);
}

float3 yCoCgToRgb(float3 c)
{
    float tmp = c.x - c.z;
    return float3(tmp + c.y, c.x + c.z, tmp - c.y);
}

#endif
