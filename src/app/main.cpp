// Quillmoor's entry point.
#include "app/Program.h"

int main(int argc, char** argv) { return RunQuillmoor(argc, argv); }
