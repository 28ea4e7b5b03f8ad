// `*` between matrices multiplies element by element, whatever their shape;
// mul() is the matrix product.
bool runTest()
{
    float2x2 a = float2x2(1, 2, 3, 4);
    float2x2 p = a * a;
    float2x3 b = float2x3(1, 2, 3, 4, 5, 6);
    float2x3 q = b * b;
    float4x4 t = g_testMatrix * g_testMatrix;
    float2x2 product = mul(a, a);
    a *= float2x2(2, 2, 3, 3);
    return p[0][1] == 4 && p[1][0] == 9 && q[1][2] == 36 && t[3][2] == 196
        && product[0][1] == 10 && product[1][0] == 15 && a[1][1] == 12;
}
