// Operations on luminance: desaturation keeps luminance, the contrast ratio
// spans 1 to 21, and the luminance tone map keeps hue.
#include "compare.fxh"
#include "color.fxh"
#include "luminance.fxh"

bool runTest()
{
    float3 colour = float3(0.9, 0.3, 0.1);

    // Fully desaturated: a grey of the same luminance.
    float3 grey = adjustSaturation(colour, 0.0);
    if (!nearlyEqual(grey, luminance(colour).xxx, 1e-6))
        return false;
    // Amount 1 leaves the colour unchanged; whatever the amount, luminance stays.
    if (!nearlyEqual(adjustSaturation(colour, 1.0), colour, 1e-6))
        return false;
    if (!nearlyEqual(luminance(adjustSaturation(colour, 1.7)), luminance(colour), 1e-5))
        return false;

    // Black on white is 21:1, a colour against itself 1:1, in either order.
    if (!nearlyEqual(contrastRatio(0.0, 1.0), 21.0, 1e-4))
        return false;
    if (!nearlyEqual(contrastRatio(1.0, 0.0), 21.0, 1e-4))
        return false;
    if (!nearlyEqual(contrastRatio(0.4, 0.4), 1.0, 1e-6))
        return false;

    // Tone mapping compresses luminance L to L / (1 + L) and keeps the hue.
    float3 bright = colour * 8.0;
    float3 mapped = tonemapReinhardLuminance(bright);
    float l = luminance(bright);
    if (!nearlyEqual(luminance(mapped), l / (1.0 + l), 1e-5))
        return false;
    if (!nearlyEqual(rgbToHsv(mapped).x, rgbToHsv(colour).x, 1e-5))
        return false;
    // However bright the input, the result's luminance stays below 1.
    return luminance(tonemapReinhardLuminance(float3(1e6, 2e6, 5e5))) < 1.0;
}
