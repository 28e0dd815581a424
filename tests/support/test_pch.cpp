// The program that makes the tests' precompiled header; it does nothing.
int main() { return 0; }
