#define FIRST 1
#include "second.fxh"
