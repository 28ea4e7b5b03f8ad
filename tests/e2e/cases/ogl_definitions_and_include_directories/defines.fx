// FLAG, VALUE and SUM come from -D; settings.fxh is found through -I inc.
#include "settings.fxh"

bool runTest()
{
#if !defined(FLAG) || VALUE != 3
    return false;
#else
    return SETTING == 7 && SUM == 3;
#endif
}
