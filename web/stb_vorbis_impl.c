// The Ogg Vorbis decoder's implementation, compiled once for the web build.
#include <stb/stb_vorbis.h>
