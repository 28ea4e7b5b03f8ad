// Casts, swizzles and write masks.
bool runTest()
{
    float4 v = g_testVector; // (0, 1, 2, 3)

    // Swizzles read in any order, repeat, and take the colour names too.
    bool swizzles = all(v.wzy == float3(3, 2, 1)) && all(v.wwww == 3) && all(v.gb == float2(1, 2)) &&
                    v.a == 3;

    // A write mask changes only the components it names.
    float4 w = float4(9, 9, 9, 9);
    w.xz = v.yw;
    w.w = 0;
    bool masks = all(w == float4(1, 9, 3, 0));

    // Casts to int truncate toward zero; vector casts drop components; any
    // non-zero value is true.
    bool casts = (int)2.75 == 2 && (int)-2.75 == -2 && all((float3)v == float3(0, 1, 2)) && (bool)v.z &&
                 !(bool)v.x && (float)true == 1 && all((int4)(v * 1.5) == int4(0, 1, 3, 4));

    // A scalar widens to every component.
    float4 widened = 2;
    bool scalars = all(widened == float4(2, 2, 2, 2)) && all(v + 1 == float4(1, 2, 3, 4));

    return swizzles && masks && casts && scalars;
}
