// int, uint and bool matrices of one row or one column: exact integers and
// bools in the elements their type has, as variables, parameters, returns,
// struct members and array elements.
struct Record
{
    int1x3 row;
    bool2x1 flags;
};

int1x3 twice(int1x3 m) { return m * 2; }
int sumOf(int3x1 c) { return c._m00 + c._m10 + c._m20; }

bool runTest()
{
    int k = (int)g_testVector.y;                  // 1
    int1x3 a = int1x3(k, 2, 3);
    int3x1 c = int3x1(4, 5, k + 5);
    uint1x2 u = uint1x2(7, 8 + k);
    bool1x2 b = bool1x2(k > 0, false);
    int1x3 halved = a / 2;                         // 0 1 1
    a += 1;                                        // 2 3 4
    int3 v = a;
    int1x3 arr[2] = { int1x3(1, 2, 3), int1x3(4, 5, 6) };
    Record rec;
    rec.row = twice(a);                            // 4 6 8
    rec.flags = bool2x1(true, k == 0);
    bool3x1 odd = c % 2 != 0;                      // F T F
    int one = mul(int3(1, 1, k), int3x1(1, 2, 3)); // HLSL gives one value
    return all(a == int1x3(2, 3, 4)) && sumOf(c) == 15 && u._m01 == 9 && any(b) && !all(b)
        && all(halved == int1x3(0, 1, 1)) && all(v == int3(2, 3, 4)) && arr[1]._m01 == 5
        && all(rec.row == int1x3(4, 6, 8)) && rec.flags._m00 && !rec.flags._m10
        && all(odd == bool3x1(false, true, false)) && one == 6;
}
