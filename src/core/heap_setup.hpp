#pragma once
// How the C library's allocator treats memory freed between frames. By default glibc gives the
// top of its heap back to the kernel whenever more than 128 kB lie free there, and serves every
// block above a threshold (128 kB, rising with what is freed) from pages of its own that it
// unmaps when the block is freed. A frame of software GL allocates and frees the same few
// megabytes every frame (Mesa's vertex, command and tile buffers), so each frame handed those
// pages back and took them again: dozens of heap resizes and some 1,700 page faults a frame.
// `keep_heap_between_frames` sets the allocator, once at start-up, to keep them.
namespace torlune::core {

// The settings the game and the drawing benchmarks run with (values in heap_setup.cpp). Does
// nothing, and answers false, where they do not apply: another C library, a build with
// sanitizers or one linked with mimalloc, whose allocators are their own.
bool keep_heap_between_frames();

}  // namespace torlune::core
