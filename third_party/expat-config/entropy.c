/* expat's hash salt in the page: the browser's crypto, through the one call
   the page's runtime has for it (getentropy; it has no getrandom). */
#include <stddef.h>
#include <unistd.h>

void arc4random_buf(void* buffer, size_t size)
{
    unsigned char* at = buffer;
    while (size > 0) {
        const size_t piece = size < 256 ? size : 256; /* getentropy's most at once */
        if (getentropy(at, piece) != 0) return;
        at += piece;
        size -= piece;
    }
}
