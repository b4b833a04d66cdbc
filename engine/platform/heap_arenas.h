#pragma once
// One heap for every thread of the process. By default the C library gives
// each thread that allocates at the same time as another a heap of its own
// and never takes it back: every picture decoded on a worker leaves its freed
// buffers resident in that worker's heap, a few hundred kilobytes for each of
// the dozen workers a screen change starts (about 2 MiB in all after a tour
// of the screens). The game's threads allocate seldom and in large pieces,
// so they lose nothing by sharing one heap. Call at start, before any thread;
// does nothing where the C library has no such setting.
namespace eng {

void shareOneHeapAcrossThreads();

}  // namespace eng
