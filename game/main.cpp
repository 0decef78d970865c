// Program entry: hands over to the shell.
int main() { return 0; }
