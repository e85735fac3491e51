#pragma once

#include "batch/ByteStreams.h"

// The command line's standard input: an input the batch may have to read
// twice (to tell its encoding first).
class CommandInput : public RewindableSource {
public:
    // Whether reading can start over (a file, not a pipe or a terminal).
    virtual bool CanRewind() const = 0;
};
