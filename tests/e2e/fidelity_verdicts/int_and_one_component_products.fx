// mul() of int matrices beside mul() of a one-component vector in one
// program: each takes the library's form for its types.
bool runTest()
{
    int2x2 m = int2x2(1, 2, 3, 4);
    int2x2 p = mul(m, m);                        // rows times columns: (7, 10), (15, 22)
    float1 s = 3;
    float2x2 a = mul(s, float2x2(1, 2, 3, 4));   // a scalar scales every element
    return p[0][0] == 7 && p[0][1] == 10 && p[1][0] == 15 && p[1][1] == 22 && a[0][1] == 6 && a[1][1] == 12;
}
