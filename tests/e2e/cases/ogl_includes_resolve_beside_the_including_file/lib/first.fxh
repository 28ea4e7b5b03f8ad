#define FIRST 100
#define SECOND 200
