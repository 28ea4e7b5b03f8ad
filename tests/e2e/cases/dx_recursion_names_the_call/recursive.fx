// Two functions that call each other: the message names a call in the loop.
bool odd(int n);

bool even(int n)
{
    return n == 0 ? true : odd(n - 1);
}

bool odd(int n)
{
    return n == 0 ? false : even(n - 1);
}

bool runTest()
{
    return even(4);
}
