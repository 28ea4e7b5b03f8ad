// The kernel lists /proc/self/mem as a regular file, but reading it from
// its start fails: the include must fail, not read as an empty file.
#include "/proc/self/mem"
bool runTest()
{
    return true;
}
