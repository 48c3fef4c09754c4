// Linked into the GL test programs only. The GL driver (Mesa's *_dri.so) is unloaded when the last
// context goes, and allocations it keeps for the whole process (its pthread_once set-up) are then
// reported by LeakSanitizer at exit from an "<unknown module>" that no suppression can name. With
// libraries kept loaded until exit, the report names the driver, and tests/lsan_gl.supp leaves out
// that driver and nothing else.
#include <dlfcn.h>

extern "C" int dlclose(void* /*handle*/) { return 0; }
