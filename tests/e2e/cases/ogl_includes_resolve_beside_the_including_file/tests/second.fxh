#define SECOND 300
