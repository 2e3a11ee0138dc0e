// The source of the targets that compile the shared precompiled headers (cmake/Vex.cmake).
int main() { return 0; }
