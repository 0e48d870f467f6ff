// The empty program each layer's whole library is linked into, with only
// the layers below it, so that a call that runs upward fails to link.
int main() { return 0; }
