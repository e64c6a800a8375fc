#include <cstdio>

#include "engine/core/Engine.h"

int main() {
    engine::Engine engine;
    std::puts("Piecewise");
    return 0;
}
