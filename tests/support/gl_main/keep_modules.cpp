// Linked into the GL test programs only. The GL driver (Mesa's *_dri.so) is unloaded when the last
// context goes, and allocations it keeps for the whole process (its pthread_once set-up) are then
// reported by LeakSanitizer at exit from an "<unknown module>" that no suppression can name. With
// libraries kept loaded until exit, the report names the driver, and tests/lsan_gl.supp leaves out
// that driver and nothing else.
#include <dlfcn.h>

extern "C" int dlclose(void* /*handle*/) { return 0; }

// What the sanitizers leave out of these programs' reports, built in: CTest hands a test only the
// first entry of the ENVIRONMENT its discovery was given, so a suppressions file named there is
// never read. Mesa's software rasterizer works on threads of its own whose locking the thread
// checker cannot see into: its fences, made and destroyed inside our GL calls, read as races with
// its own worker (no such report holds our code on the other thread).
extern "C" const char* __lsan_default_suppressions() { return "leak:_dri.so\n"; }
extern "C" const char* __tsan_default_suppressions() { return "race:swrast_dri.so\n"; }
