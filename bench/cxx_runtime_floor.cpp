// The least a program on the shared C++ runtime costs to start: it loads and
// relocates libstdc++ and does nothing else.
#include <string>

int main(int, char** argv) { return std::string(argv[0]).empty() ? 1 : 0; }
