// Program entry (placeholder until the terminal back end is built).
int main() { return 0; }
