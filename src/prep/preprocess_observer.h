#pragma once

#include <cstddef>

// What the companion tools learn from a preprocessing run: which file each
// line comes from, so that a line of the output can be traced back to the
// file and line it was made from. The interpreter sets no observer, and a
// plain run pays one test of a null pointer per line.
class PreprocessObserver {
public:
    virtual ~PreprocessObserver() = default;

    // A file has been opened for reading: the source, or an included file.
    virtual void fileOpened(const char* /*path*/) {}
    // The next line of the file being read, as read, its line feed removed.
    // A line longer than the preprocessor takes at once comes in pieces,
    // each an output line of its own: `pieceStart` is where the piece
    // begins in the file's line, 0 for the first.
    virtual void lineRead(const char* /*text*/, size_t /*pieceStart*/) {}
    // One line has been written to the output: the one processed last, or,
    // for an include line, the line's own text after the included file's.
    virtual void lineWritten() {}
    // The line read last has failed, its message printed, and the run goes
    // on past it (Preprocessor::goesOnAfterAFailedLine).
    virtual void lineFailed() {}
    // The file opened last, and not yet closed, has been closed.
    virtual void fileClosed() {}
};
