// Functions with out and inout parameters, structs, static const values and
// local arrays.
struct Range
{
    float low;
    float high;
};

static const float kScale = 2.0;
static const float kTable[4] = { 10, 20, 30, 40 };

void split(float4 v, out float2 head, out float2 tail)
{
    head = v.xy;
    tail = v.zw;
}

void doubleIt(inout float x)
{
    x *= kScale;
}

Range rangeOf(float4 v)
{
    Range r;
    r.low = min(min(v.x, v.y), min(v.z, v.w));
    r.high = max(max(v.x, v.y), max(v.z, v.w));
    return r;
}

bool runTest()
{
    float2 head;
    float2 tail;
    split(g_testVector, head, tail);

    float x = 3;
    doubleIt(x);

    Range r = rangeOf(g_testVector);
    Range given = { 1.0, 2.5 };

    float local[3];
    for (int i = 0; i < 3; i++)
        local[i] = g_testVector[i + 1] * kScale; // 2, 4, 6

    float fromTable = kTable[(int)g_testVector.w];

    return all(head == float2(0, 1)) && all(tail == float2(2, 3)) && x == 6 && r.low == 0 && r.high == 3 &&
           given.high - given.low == 1.5 && local[0] + local[1] + local[2] == 12 && local[2] == 6 &&
           fromTable == 40;
}
