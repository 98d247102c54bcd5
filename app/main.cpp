#include <cstdio>

int main(int, char**)
{
    std::fputs("Corvalinth: the window is not built yet; nothing to show.\n", stderr);
    return 1;
}
