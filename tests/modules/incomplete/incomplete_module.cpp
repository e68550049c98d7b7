// The only entry point this variant offers.
extern "C" __attribute__((visibility("default"))) void TV_SetHomeDir(const char*) {}
