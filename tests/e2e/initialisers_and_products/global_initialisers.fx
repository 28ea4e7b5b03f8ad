// Static globals are initialised in declaration order before the test
// runs, also by calls of the test's own functions.
float sq(float x) { return x * x; }
float quad(float x) { return sq(x) * sq(x); }
static float g = sq(3);
static float a = quad(2);
static const float b = sq(a) + 1;
float later(float x);
static float c = later(b);
float later(float x) { return x * 2; }

bool runTest() { return g == 9 && a == 16 && b == 257 && c == 514; }
