// Linked into every sanitized program.

/// What system libraries allocate once and never free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:_dri.so\n"
           "leak:_mesa.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

/// Keeps drivers loaded to the end, so that a report can name them.
extern "C" int dlclose(void*) {
    return 0;
}
