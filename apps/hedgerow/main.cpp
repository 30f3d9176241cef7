#include <cstdio>

int main() {
  std::puts("hedgerow 0.1.0");
  return 0;
}
