// Loops, break, continue and the conditional operator.
int sumTo(int n)
{
    int sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += i;
    return sum;
}

bool runTest()
{
    // for: 0 + 1 + 2 + 3
    float total = 0;
    for (int i = 0; i < 4; i++)
        total += g_testVector[i];

    // while with break: the first element above 1 is at index 2.
    int found = -1;
    int j = 0;
    while (j < 4)
    {
        if (g_testVector[j] > 1)
        {
            found = j;
            break;
        }
        j++;
    }

    // continue skips the odd indices: 0 + 2.
    float evens = 0;
    for (int k = 0; k < 4; k++)
    {
        if (k % 2 == 1)
            continue;
        evens += g_testVector[k];
    }

    // do-while runs its body once before testing.
    int runs = 0;
    do
    {
        runs++;
    } while (runs < 0);

    float picked = g_testVector.y > 0.5 ? g_testVector.z : g_testVector.w;
    float4 chosen = g_testVector.x > 0 ? float4(1, 1, 1, 1) : g_testVector;

    return total == 6 && found == 2 && evens == 2 && runs == 1 && picked == 2 && sumTo(4) == 10 &&
           all(chosen == g_testVector);
}
