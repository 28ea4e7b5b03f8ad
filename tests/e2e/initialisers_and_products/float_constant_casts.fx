// A scalar cast to a matrix fills every element, a float constant too.
bool runTest()
{
    float2x2 m = (float2x2)2.5;
    float4x3 n = (float4x3)-0.5;
    return m[0][0] == 2.5 && m[0][1] == 2.5 && m[1][0] == 2.5 && m[1][1] == 2.5
        && n[3][0] == -0.5 && n[0][2] == -0.5 && n[2][1] == -0.5;
}
