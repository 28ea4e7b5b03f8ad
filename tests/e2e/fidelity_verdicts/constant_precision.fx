// Constants are single precision as well: each operation on them rounds to
// the nearest float, whether the compiler folds it or the program computes it.
static const float kThird = 1.0 / 3.0;   // 0.333333343 as a float
static const float kTenth = 0.5 / 5.0;   // the float nearest 0.1

bool runTest()
{
    bool ok = 16777216.0 + 1.0 == 16777216.0;   // 2^24 + 1 rounds to even, 2^24
    ok = ok && (16777216.0 + 1.0) - 16777216.0 == 0.0;
    ok = ok && 0.1 + 0.2 == 0.3;                // both round to 0x3E99999A
    ok = ok && 1e8 + 1.0 - 1e8 == 0.0;          // floats near 1e8 are 8 apart
    ok = ok && (int)(0.7 + 0.1 + 0.2) == 1;      // 0.8 rounds up, then 1.0000000149 to 1
    ok = ok && kThird == 0.333333343 && 1.0 / 3.0 == kThird;
    ok = ok && kTenth * 3.0 == 0.3;
    ok = ok && all(float2(0.1, 0.2) + 0.2 == float2(0.3, 0.4));
    return ok;
}
