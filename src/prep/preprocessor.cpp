#include "prep/preprocessor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/console.h"
#include "core/text_node.h"
#include "lang/messages.h"
#include "prep/cond_node.h"
#include "prep/include_path.h"
#include "prep/line_reader.h"
#include "prep/macro.h"
#include "prep/preprocess_observer.h"

namespace {

int32_t plusOne(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) + 1u); }

// ##$ draws from the C library's generator, seeded from the clock at every
// preprocessing. Fuzz builds compare the loads and runs of two
// preprocessings of one source, so only there is GLOMMERAX_FUZZ_FIXED_SEED
// defined and every preprocessing draws the same numbers.
unsigned generatorSeed() {
#ifdef GLOMMERAX_FUZZ_FIXED_SEED
    return 1;
#else
    return static_cast<unsigned>(std::time(nullptr));
#endif
}

}  // namespace

Preprocessor::Preprocessor() {
    inputLine = new char[kWorkBufferSize]();
    outputLine = inputLine + kLineCapacity;
    // The line feed is written to the file after the line, so the text may
    // fill the half but for its NUL.
    outputEnd = outputLine + kLineCapacity - 1;
}

Preprocessor::~Preprocessor() { delete[] inputLine; }

bool Preprocessor::preprocessFile(const char* sourcePath, const char* outputPath) {
    std::srand(generatorSeed());
    sourceError = 0;
    skipDepth = 0;
    includeDepth = 0;
    outputSize = 0;
    failedLinesPassedOver = 0;
    mustStop = false;
    if (!openOutput(outputPath)) {
        console::print(messages::kCannotOpenOutput, outputPath);
        return false;
    }
    bool processed = processFile(sourcePath) && failedLinesPassedOver == 0;
    bool blocksWritten = !outputIsRegular || blocks.finish();
    std::fflush(outputFile);
    cutOutputTo(static_cast<off_t>(outputSize));
    // A write that failed (a full disk) would leave a shorter program behind,
    // which the loader would read and run as if it were the whole.
    bool written = blocksWritten && std::ferror(outputFile) == 0 && !outputCutFailed;
    written = std::fclose(outputFile) == 0 && written;
    outputFile = nullptr;
    if (processed && !written) {
        console::print(messages::kCannotWriteOutput, outputPath);
        return false;
    }
    return processed;
}

// The output file is opened as "wt" would, but its old contents are written
// over instead of cut away first: cutting a file that has contents cost
// more than the whole run of a small program. What is left of them behind
// the new text is cut off at the end, and before the output file itself is
// first read (a source that includes it), so that it never shows.
bool Preprocessor::openOutput(const char* outputPath) {
    int descriptor = open(outputPath, O_WRONLY | O_CREAT, 0666);
    if (descriptor < 0) return false;
    struct stat status {};
    outputIsRegular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    outputDevice = status.st_dev;
    outputInode = status.st_ino;
    outputCutFailed = false;
    // A regular file is written by blocks as the stream would write it;
    // anything else goes through the stream, which treats a terminal, say,
    // a way of its own.
    bool smallBlocks = status.st_blksize > 0 && status.st_blksize < BUFSIZ;
    blocks.start(descriptor, smallBlocks ? static_cast<size_t>(status.st_blksize) : BUFSIZ);
    outputFile = fdopen(descriptor, "w");
    if (outputFile == nullptr) close(descriptor);
    return outputFile != nullptr;
}

void Preprocessor::cutOutputTo(off_t length) {
    if (outputIsRegular && ftruncate(fileno(outputFile), length) != 0) outputCutFailed = true;
}

bool Preprocessor::isOutputFile(std::FILE* file) const {
    struct stat status {};
    return outputIsRegular && fstat(fileno(file), &status) == 0 && status.st_dev == outputDevice &&
           status.st_ino == outputInode;
}

// What the stream has handed to the system so far is what the file holds.
void Preprocessor::cutOutputToWhatItShows(void* raw) {
    auto* preprocessor = static_cast<Preprocessor*>(raw);
    off_t shown = lseek(fileno(preprocessor->outputFile), 0, SEEK_CUR);
    if (shown >= 0) preprocessor->cutOutputTo(shown);
}

// Every line read yields one output line. A line longer than the input half
// of the work buffer arrives in pieces, and each piece is a line of its own.
bool Preprocessor::processFile(const char* path) {
    std::FILE* file = std::fopen(path, "rt");
    if (file == nullptr) {
        if (includeDepth == 0) sourceError = errno;
        console::print(messages::kCannotRead, path);
        return false;
    }
    if (observer != nullptr) observer->fileOpened(path);
    sourceLine = 0;
    openBraceCount = 0;
    closeBraceCount = 0;
    bool processed = true;
    LineReader reader(file, isOutputFile(file) ? cutOutputToWhatItShows : nullptr, this);
    if (includeDepth == 0 && sourceBytes != nullptr) {
        reader.keepBytesRead(sourceBytes, kMaxOutputSize + 1);
    }
    while (processed && reader.next(inputLine, kLineCapacity)) {
        sourceLine = plusOne(sourceLine);
        size_t length = std::strlen(inputLine);
        if (length > 0 && inputLine[length - 1] == '\n') inputLine[length - 1] = '\0';
        if (observer != nullptr) observer->lineRead(inputLine, reader.pieceStart());
        processed = (processLine() || passOverFailedLine()) && writeOutputLine();
    }
    // A folder opens like a file but cannot be read, and would pass for an
    // empty source; so would a file whose reading fails part-way for a short one.
    bool unreadable = reader.failed();
    std::fclose(file);
    if (unreadable) {
        if (includeDepth == 0) sourceError = reader.error();
        console::print(messages::kCannotRead, path);
        processed = false;
    }
    if (observer != nullptr) observer->fileClosed();
    return processed;
}

bool Preprocessor::passOverFailedLine() {
    if (!goesOnAfterAFailedLine || mustStop) return false;
    if (failedLinesPassedOver == kMostFailedLinesPassedOver) return false;
    ++failedLinesPassedOver;
    if (observer != nullptr) observer->lineFailed();
    outputLine[0] = '\0';
    outputLength = 0;
    return true;
}

// Files that include another twice over, level after level, would write
// without end; past what the loader takes, nothing more is written.
bool Preprocessor::writeOutputLine() {
    size_t length = outputLength + 1;
    if (length > kMaxOutputSize - outputSize) {
        console::print(messages::kOutputTooLarge, static_cast<long>(kMaxOutputSize));
        mustStop = true;
        return false;
    }
    outputSize += length;
    // The line feed takes the place of the NUL, which the output half of the
    // work buffer always has room for, so the line goes out in one write.
    outputLine[length - 1] = '\n';
    if (outputIsRegular) {
        blocks.write(outputLine, length);
    } else {
        std::fwrite(outputLine, 1, length, outputFile);
    }
    if (observer != nullptr) observer->lineWritten();
    return true;
}

// A pass that expanded a call makes its output the line and scans it again,
// so that calls and directives written by the expansion take effect.
bool Preprocessor::processLine() {
    lineTooLong = false;
    for (int32_t expandingPasses = 0;;) {
        char* write = outputLine;
        bool expanded = false;
        LineState state = processPass(write, expanded);
        if (state == LineState::Failed) return false;
        if (state == LineState::Included) return true;
        if (!expanded) {
            *write = '\0';
            outputLength = static_cast<size_t>(write - outputLine);
            return true;
        }
        if (++expandingPasses > kMaxExpandingPasses) {
            console::print(messages::kStillExpands, static_cast<long>(sourceLine),
                           static_cast<long>(kMaxExpandingPasses));
            return false;
        }
        *write = '\0';
        std::memcpy(inputLine, outputLine, static_cast<size_t>(write - outputLine) + 1);
    }
}

// Directives come first, so they act in skipped text and ahead of a macro
// name at the same place. Macro calls are looked for only in copied text.
Preprocessor::LineState Preprocessor::processPass(char*& write, bool& expanded) {
    char* read = inputLine;
    while (*read != '\0') {
        if (read[0] == '#' && read[1] == '#') {
            LineState state = processDirective(read, write);
            if (state != LineState::Going) return state;
            continue;
        }
        if (skipDepth > 0) {
            ++read;
            continue;
        }
        if (copyPlainRun(read, write)) continue;
        char* callStart = read;
        if (macroIndex.mayCallAt(read) && expandMacroCall(write, read)) {
            expanded = true;
            continue;
        }
        if (lineTooLong) return failLineTooLong();
        // A call whose expansion failed has been passed over: the character
        // after it is copied without being looked at.
        if (read != callStart && *read == '\0') break;
        if (!copyCharacter(read, write)) return failLineTooLong();
    }
    return LineState::Going;
}

Preprocessor::LineState Preprocessor::processDirective(char*& read, char*& write) {
    switch (read[2]) {
        case '$':
            return writeNumber(read, write, std::rand());
        case '.':
            closeSection();
            read += 3;
            return LineState::Going;
        case ':':
            return defineFromDirective(read);
        case '<':
            return includeFile(read + 3, write);
        case '@':
            closeSection();
            read += 3;
            return openSection(read);
        case '_':
            return writeNumber(read, write,
                               static_cast<int>(static_cast<uint32_t>(sourceLine) - 5u));
        case 'i':
            return writeComplexUnit(read, write);
        case '{':
            return writeNumber(read, write, openBraceCount);
        case '}':
            return writeNumber(read, write, closeBraceCount % 5);
        case '~':
            read += 2;
            return openSection(read);
        default:
            console::print(messages::kUnknownDirective, read, static_cast<long>(sourceLine));
            return LineState::Failed;
    }
}

Preprocessor::LineState Preprocessor::writeNumber(char*& read, char*& write, int value) {
    char digits[16];
    int length = std::snprintf(digits, sizeof digits, "%d", value);
    if (length > outputEnd - write) return failLineTooLong();
    std::memcpy(write, digits, static_cast<size_t>(length));
    write += length;
    read += 3;
    return LineState::Going;
}

Preprocessor::LineState Preprocessor::writeComplexUnit(char*& read, char*& write) {
    static constexpr char kUnit[] = "complex(0,1)";
    constexpr size_t kUnitLength = sizeof kUnit - 1;
    if (kUnitLength > static_cast<size_t>(outputEnd - write)) return failLineTooLong();
    std::memcpy(write, kUnit, kUnitLength);
    write += kUnitLength;
    read += 3;
    return LineState::Going;
}

Preprocessor::LineState Preprocessor::defineFromDirective(char*& read) {
    char* definition = read + 3;
    if (!defineMacro(definition)) {
        console::print(messages::kBadMacro, read + 3);
        return LineState::Failed;
    }
    read = definition;
    return LineState::Going;
}

// A false condition opens a section whose plain text is dropped; a true one
// opens nothing that needs closing.
Preprocessor::LineState Preprocessor::openSection(char*& read) {
    char* conditionStart = read;
    CondNode* condition = parseCondExpression(read);
    if (condition == nullptr) {
        console::print(messages::kBadCondition, conditionStart);
        return LineState::Failed;
    }
    if (!condition->isTrue()) skipDepth = plusOne(skipDepth);
    delete condition;
    return LineState::Going;
}

void Preprocessor::closeSection() {
    if (skipDepth > 0) --skipDepth;
}

// The included file's lines go to the output first; the include line itself
// then yields what stood before the directive, ended by CR LF. The included
// file reuses the work buffer, so that text is held back meanwhile.
Preprocessor::LineState Preprocessor::includeFile(const char* pathText, char*& write) {
    // The carriage return takes the place of one more character; the line
    // feed follows when the line is written.
    if (write >= outputEnd) return failLineTooLong();
    *write++ = '\r';
    *write = '\0';
    if (translateIncludePath(pathText) == nullptr) {
        console::print(messages::kIncludePathTooLong, static_cast<long>(sourceLine));
        return LineState::Failed;
    }
    useHostSeparators(includePath);
    if (includeDepth >= kMaxIncludeDepth) {
        console::print(messages::kIncludesTooDeep, static_cast<long>(kMaxIncludeDepth),
                       static_cast<long>(sourceLine));
        mustStop = true;
        return LineState::Failed;
    }
    TextNode heldBack(outputLine);
    if (heldBack.text() == nullptr) {
        console::print(messages::kIncludeOutOfMemory, static_cast<long>(sourceLine));
        return LineState::Failed;
    }
    int32_t includingLine = sourceLine;
    ++includeDepth;
    bool processed = processFile(includePath);
    --includeDepth;
    sourceLine = includingLine;
    if (!processed) return LineState::Failed;
    std::memcpy(outputLine, heldBack.text(), static_cast<size_t>(heldBack.length));
    outputLength = static_cast<size_t>(heldBack.length) - 1;
    return LineState::Included;
}

// Copies the bytes up to the next one that may start a directive or a call,
// or is a brace, as far as the line has room, and tells whether it copied
// any; what stops the run is left to the caller, which counts a brace.
// Most of a line is such bytes. They are counted first and copied in one
// go: stores through a char pointer could change any member, and storing
// byte by byte made the compiler read the members again for every byte.
bool Preprocessor::copyPlainRun(char*& read, char*& write) {
    const char* start = read;
    size_t room = static_cast<size_t>(outputEnd - write);
    size_t length = 0;
    while (length < room && !macroIndex.endsPlainText(start[length])) ++length;
    std::memcpy(write, start, length);
    read += length;
    write += length;
    return length > 0;
}

bool Preprocessor::copyCharacter(char*& read, char*& write) {
    if (write >= outputEnd) return false;
    if (*read == '{') openBraceCount = plusOne(openBraceCount);
    if (*read == '}') closeBraceCount = plusOne(closeBraceCount);
    *write++ = *read++;
    return true;
}

Preprocessor::LineState Preprocessor::failLineTooLong() {
    lineTooLong = false;
    console::print(messages::kLineGrowsTooLong, static_cast<long>(sourceLine));
    return LineState::Failed;
}
