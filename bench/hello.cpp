// The floor for a command-line tool's start-up: a C++ program that prints one line.
#include <iostream>

int main() { std::cout << "hello\n"; }
