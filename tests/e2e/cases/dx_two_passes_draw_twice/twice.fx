// Each pass adds half of green; only two passes together make full green.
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

technique Twice
{
    pass first
    {
        AlphaBlendEnable = TRUE;
        SrcBlend = ONE;
        DestBlend = ONE;
        VertexShader = compile vs_3_sw HalfVs();
        PixelShader  = compile ps_3_sw HalfPs();
    }
    pass second
    {
        AlphaBlendEnable = TRUE;
        SrcBlend = ONE;
        DestBlend = ONE;
        VertexShader = compile vs_3_sw HalfVs();
        PixelShader  = compile ps_3_sw HalfPs();
    }
}
