// Half green is stored as 128 of 255 in the render target.
bool runTest()
{
    return true;
}

float4 HalfVs( float4 vPos : POSITION ) : POSITION
{
    return vPos;
}

float4 HalfPs() : COLOR0
{
    return float4(0,0.5,0,1);
}

technique Half
{
    pass only
    {
        VertexShader = compile vs_3_sw HalfVs();
        PixelShader  = compile ps_3_sw HalfPs();
    }
}
