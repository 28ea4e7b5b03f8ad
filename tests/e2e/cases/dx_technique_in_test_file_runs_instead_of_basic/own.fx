// Basic would draw red: runTest is false. The technique declared here comes
// first and validates, so it is the one that runs.
bool runTest()
{
    return false;
}

float4 OwnVs( float4 vPos : POSITION ) : POSITION
{
    return vPos;
}

float4 OwnPs() : COLOR0
{
    return float4(0,1,0,1);
}

technique Own
{
    pass only
    {
        VertexShader = compile vs_3_0 OwnVs();
        PixelShader  = compile ps_3_0 OwnPs();
    }
}
