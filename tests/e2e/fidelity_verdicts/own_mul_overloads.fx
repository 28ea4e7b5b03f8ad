// Functions named mul of the program's own, taking a struct or three
// arguments, beside the library's mul() of a one-component vector and a
// matrix, which scales every element of the matrix.
struct Pair
{
    float a;
    float b;
};

float mul(Pair p, float k) { return (p.a + p.b) * k; }
float mul(float a, float b, float c) { return a * b * c; }

bool runTest()
{
    Pair p = { 1, 2 };
    float1 s = g_testVector.y + 1;
    float2x2 m = float2x2(1, 2, 3, 4);
    float2x2 r = mul(s, m);
    float2x2 l = mul(m, s);
    return mul(p, 2) == 6 && mul(2, 3, s) == 12 && r[0][0] == 2 && r[0][1] == 4 && r[1][0] == 6 && r[1][1] == 8 &&
           l[1][1] == 8 && mul(float2(1, 1), m).y == 6;
}
