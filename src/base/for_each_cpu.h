#pragma once

// A hot loop marked with this is built for several instruction sets, and the loader picks the
// one for the running CPU: the program stays runnable on any x86-64 while a machine with AVX2
// takes eight samples at a time. 32-bit minimum and maximum are single instructions only from
// SSE4.1 on.
//
// GCC vectorises at -O2 only loops whose trip count needs no remainder, so such loops work in
// fixed-size blocks and finish the rest one sample at a time.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define TACTIVO_FOR_EACH_CPU __attribute__((target_clones("avx2", "sse4.1", "default")))
#endif
#endif
#ifndef TACTIVO_FOR_EACH_CPU
#define TACTIVO_FOR_EACH_CPU
#endif
