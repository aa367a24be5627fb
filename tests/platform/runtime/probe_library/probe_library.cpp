// A sibling library for the loader's tests.
extern "C" __attribute__((visibility("default"))) int zxProbeAnswer() {
    return 42;
}
