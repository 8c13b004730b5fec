#include <cstdio>
int main() { std::puts("farecity"); return 0; }
