// A well-formed shared library without the module entry point: signed, it loads, but is no module.
extern "C" int vessa_test_not_a_module() {
    return 7;
}
