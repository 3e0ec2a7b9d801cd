// PLAIN.ARX: a library that is no application, since it exports no acrxEntryPoint.
extern "C" __attribute__((visibility("default"))) int plainLibraryAnswer() {
    return 42;
}
