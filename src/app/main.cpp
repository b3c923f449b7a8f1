// Quillmoor's entry point. The engine's application runs the frame loop.
int main() { return 0; }
