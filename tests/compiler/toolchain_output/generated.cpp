// generated program
#include <windows.h>
int a; // NQ_LINE: 2
int b;
int c;
int d;
int e;
int f;
int g;
void h(); // NQ_LINE: 7
int i;
int j;
int k;
    if (_switch_val == 1) { // NQ_LINE: 10
    } else if (_switch_val == std::wstring(L"a")) { // NQ_ERROR_LINE: 12
    }
