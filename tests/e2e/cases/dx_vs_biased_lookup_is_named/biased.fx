sampler2D s;

bool runTest()
{
    float4 c = tex2Dbias(s, float4(0.5, 0.5, 0, 1));
    return c.a >= 0;
}
