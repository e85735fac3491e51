/* expat's settings for the Windows programs and the page (its CMake or
   configure script would write this file on a system of its own). */
#ifndef EXPAT_CONFIG_H
#define EXPAT_CONFIG_H

#define BYTEORDER 1234
#define HAVE_MEMMOVE 1
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define STDC_HEADERS 1
#define XML_NS 1
#define XML_DTD 1
#define XML_CONTEXT_BYTES 1024
/* The hash salt's entropy: rand_s on Windows (expat's own choice there),
   the browser's crypto in the page (entropy.c). */
#ifdef __EMSCRIPTEN__
#define HAVE_ARC4RANDOM_BUF 1
#include <stddef.h>
void arc4random_buf(void* buffer, size_t size);
#endif

#endif
