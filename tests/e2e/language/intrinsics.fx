// Common intrinsics give the values HLSL defines for them.
bool approx(float a, float b)
{
    return abs(a - b) < 0.001;
}

bool approx3(float3 a, float3 b)
{
    return all(abs(a - b) < 0.001);
}

bool runTest()
{
    float4 v = g_testVector; // (0, 1, 2, 3)

    bool geometry = dot(v, v) == 14 &&
                    all(cross(float3(1, 0, 0), float3(0, 1, 0)) == float3(0, 0, 1)) &&
                    approx3(normalize(float3(3, 0, 4)), float3(0.6, 0, 0.8)) &&
                    approx(length(float2(3, 4)), 5);

    bool ranges = lerp(2.0, 4.0, 0.25) == 2.5 &&
                  all(saturate(float3(-1, 0.5, 2)) == float3(0, 0.5, 1)) &&
                  all(clamp(v, 1, 2) == float4(1, 1, 2, 2)) &&
                  all(min(v, 1.5) == float4(0, 1, 1.5, 1.5)) &&
                  all(max(v, 1.5) == float4(1.5, 1.5, 2, 3));

    // frac is x - floor(x), so it is positive for negative x too.
    bool rounding = approx(frac(2.75), 0.75) && approx(frac(-1.25), 0.75) &&
                    floor(-1.5) == -2 && ceil(-1.5) == -1 && floor(2.5) == 2 && ceil(2.5) == 3;

    // step(edge, x) is 1 where x >= edge.
    bool steps = all(step(1.5, v) == float4(0, 0, 1, 1)) && step(1, 1) == 1 &&
                 smoothstep(0, 2, 1) == 0.5 && smoothstep(0, 1, -1) == 0 && smoothstep(0, 1, 2) == 1 &&
                 approx(smoothstep(0, 1, 0.25), 0.15625);

    bool powers = approx(pow(2, 10), 1024) && approx(sqrt(16), 4) && approx(rsqrt(4), 0.5) &&
                  approx(exp2(3), 8) && approx(log2(8), 3);

    bool trig = approx(sin(0), 0) && approx(cos(0), 1) && approx(sin(1.5707963), 1) && approx(cos(3.1415927), -1);

    bool signs = all(sign(float3(-2, 0, 5)) == float3(-1, 0, 1)) && all(abs(float2(-2, 3)) == float2(2, 3));

    // any and all look at every component; 0 is false.
    bool logic = any(v) && !all(v) && all(v.yzw) && !any(float3(0, 0, 0));

    return geometry && ranges && rounding && steps && powers && trig && signs && logic;
}
