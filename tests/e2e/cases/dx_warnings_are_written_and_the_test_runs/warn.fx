#define LIMIT 1
#define LIMIT 2
bool runTest()
{
    return LIMIT == 2;
}
