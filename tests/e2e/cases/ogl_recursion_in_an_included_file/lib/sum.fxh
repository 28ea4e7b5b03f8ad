// Sums 1 to n by calling itself, which the language does not allow.
int sumTo(int n)
{
    if (n <= 0)
        return 0;
    return n + sumTo(n - 1);
}
