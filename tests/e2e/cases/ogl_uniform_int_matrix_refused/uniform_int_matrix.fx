float4 g_scale;
int2x2 g_counts;

bool runTest()
{
    int2x2 local = int2x2(1, 2, 3, 4);
    return all(local == g_counts);
}
