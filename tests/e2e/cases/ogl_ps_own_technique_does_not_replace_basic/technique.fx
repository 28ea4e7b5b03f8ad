// A technique of the test's own stands before the harness's Basic. Were it
// run, the triangle would collapse and be red; the OpenGL backend runs Basic.
float4 VsCollapse(float4 position : POSITION) : POSITION
{
    return float4(0, 0, 0, 1);
}

float4 PsRed() : COLOR0
{
    return float4(1, 0, 0, 1);
}

technique Red
{
    pass only
    {
        VertexProgram = compile arbvp1 VsCollapse();
        FragmentProgram = compile arbfp1 PsRed();
    }
}

bool runTest()
{
    return true;
}
