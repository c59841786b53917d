// The one run loop. It goes through the entries of a program's code, one
// operation after another; a subroutine runs in the same loop, which keeps
// the callers' places on a stack of its own, and bodies are entries of the
// same array, so nothing a program does nests the loop.
//
// The loop is written once and built twice: plain, and watched, where an
// observer is told of each entry before it runs and of what it changed.
// Each build dispatches either by computed jumps, an indirect jump at the
// end of every operation so that the processor learns which operation
// follows which, or by one switch (GLOMMERAX_SWITCH_DISPATCH, or a compiler
// without labels as values).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/console.h"
#include "core/stack_guard.h"
#include "interp/arithmetic.h"
#include "interp/cells.h"
#include "interp/code.h"
#include "interp/fuzz_budget.h"
#include "interp/instruction.h"
#include "interp/name_table.h"
#include "interp/operand.h"
#include "interp/output_pace.h"
#include "interp/run_error.h"
#include "interp/run_observer.h"
#include "lang/messages.h"
#include "state/interpreter.h"

#if defined(__GNUC__) && !defined(GLOMMERAX_SWITCH_DISPATCH)
#define GLOMMERAX_COMPUTED_GOTO 1
#else
#define GLOMMERAX_COMPUTED_GOTO 0
#endif

namespace {

using entry_flags::kInBody;
using entry_flags::kWatched;

// Subroutines may nest this deep; one more GOSUB is refused.
constexpr int32_t kMaxRunDepth = 1000000;

using HeldTable = const std::unique_ptr<Operand>*;

// An entry's two operands: a, and b.
enum class Side { A, B };

template <Side side>
int32_t operandOf(const Entry& entry) {
    return side == Side::A ? entry.a : entry.b;
}

template <Side side>
Ref refOf(const Entry& entry) {
    return side == Side::A ? entry.refA() : entry.refB();
}

// The cell a shape's operand reaches by pointer.
template <Side side>
int32_t* pointerOf(const Entry& entry) {
    return side == Side::A ? entry.cellA : entry.cellB;
}

bool cellNumberOf(Ref ref, int32_t operand, HeldTable held, int32_t& number) {
    switch (ref) {
        case Ref::Cell:
            number = operand;
            return true;
        case Ref::CellIndirect:
            number = cells.read(operand);
            return true;
        case Ref::Held:
            return held[operand]->cellNumberOf(number);
        default:
            return false;
    }
}

// What an operand is worth, and the cell it designates (none for a number,
// and for a name that stands for one), by how the entry reaches it: for a
// shape by the kind it takes, its cells by pointer; for a general entry
// (Any) by the kind the entry says, its cells by number.
template <Ref ref, Side side>
int32_t valueOf(const Entry& entry, HeldTable held) {
    const int32_t operand = operandOf<side>(entry);
    if constexpr (ref == Ref::Literal) {
        return operand;
    } else if constexpr (ref == Ref::Cell) {
        return *pointerOf<side>(entry);
    } else if constexpr (ref == Ref::CellIndirect) {
        return cells.read(*pointerOf<side>(entry));
    } else if constexpr (ref == Ref::Held) {
        return held[operand]->evaluate();
    } else {
        switch (refOf<side>(entry)) {
            case Ref::Cell:
                return cells.read(operand);
            case Ref::CellIndirect:
                return cells.read(cells.read(operand));
            case Ref::Held:
                return held[operand]->evaluate();
            default:
                return operand;
        }
    }
}

template <Ref ref, Side side>
int32_t* cellOf(const Entry& entry, HeldTable held) {
    const int32_t operand = operandOf<side>(entry);
    if constexpr (ref == Ref::Cell) {
        return pointerOf<side>(entry);
    } else if constexpr (ref == Ref::CellIndirect) {
        return cells.at(*pointerOf<side>(entry));
    } else {
        switch (refOf<side>(entry)) {
            case Ref::Cell:
                return cells.at(operand);
            case Ref::CellIndirect:
                return cells.at(cells.read(operand));
            case Ref::Held:
                return held[operand]->addressOf();
            default:
                return nullptr;
        }
    }
}

// The plain loop is watched by nobody; its calls cost nothing.
struct Unwatched {
    static constexpr bool kOn = false;
    void entryBegins(uint32_t) {}
    void cellWritten(int32_t) {}
    void nameBound(const Operand&, const Operand&) {}
    void wentTo(uint32_t) {}
};

struct Watched {
    static constexpr bool kOn = true;
    RunObserver* observer;
    void entryBegins(uint32_t position) { observer->entryBegins(position); }
    void cellWritten(int32_t number) { observer->cellWritten(number); }
    void nameBound(const Operand& name, const Operand& standsFor) {
        observer->nameBound(name, standsFor);
    }
    void wentTo(uint32_t position) { observer->wentTo(position); }
};

// The number of the cell an entry is about to write, for its watcher, found
// before the write: a cell INDIRECT may number another cell after it.
template <Side side, class Watch>
int32_t numberForWatch(const Entry& entry, HeldTable held) {
    int32_t number = 0;
    if constexpr (Watch::kOn)
        cellNumberOf(refOf<side>(entry), operandOf<side>(entry), held, number);
    return number;
}

// ADD, SUB, MUL, DIV, MOD, NAND and COPY of source a into target b. The
// target is found before the source is read, so a source is never looked
// at for an instruction without a target. Answers the message of a failure,
// or none.
template <int32_t type, Ref target, Ref source, class Watch>
const char* combineInto(const Entry& entry, HeldTable held, Watch& watch) {
    int32_t number = numberForWatch<Side::B, Watch>(entry, held);
    int32_t* cell = cellOf<target, Side::B>(entry, held);
    if (cell == nullptr) return arithmetic::kNoTarget<type>;
    int32_t value = valueOf<source, Side::A>(entry, held);
    if (arithmetic::refuses<type>(value)) return arithmetic::kRefused<type>;
    *cell = arithmetic::combine<type>(*cell, value);
    watch.cellWritten(number);
    return nullptr;
}

// The characters of the string, one a cell as a signed byte, going up
// through the cell numbers from the target's and wrapping from the largest
// to the smallest; no terminator.
template <class Watch>
const char* copyString(const Entry& entry, HeldTable held, Watch& watch) {
    int32_t first = 0;
    if (!cellNumberOf(entry.refB(), entry.b, held, first)) return messages::kArithmeticTarget;
    auto number = static_cast<uint32_t>(first);
    for (const char* character = held[entry.a]->text.text(); *character != '\0';
         ++character, ++number) {
        int32_t* cell = cells.at(static_cast<int32_t>(number));
        if (cell == nullptr) return messages::kArithmeticTarget;
        *cell = static_cast<int8_t>(static_cast<unsigned char>(*character));
        watch.cellWritten(static_cast<int32_t>(number));
    }
    return nullptr;
}

void writeValue(uint8_t dataKind, int32_t value) {
    if (dataKind == kCharData) {
        console::writeByte(static_cast<int>(static_cast<uint32_t>(value) & 0xffu));
    } else {
        console::writeInteger(value);
        console::writeByte(' ');
    }
}

// Input that holds no number leaves the cell alone and the bytes unread.
template <class Watch>
const char* readInto(const Entry& entry, HeldTable held, Watch& watch) {
    int32_t number = numberForWatch<Side::A, Watch>(entry, held);
    int32_t* cell = cellOf<Ref::Any, Side::A>(entry, held);
    if (cell == nullptr) return messages::kReadTarget;
    int32_t read = 0;
    if (entry.aux == kCharData) {
        *cell = console::readByte();
    } else if (console::readInteger(read)) {
        *cell = read;
    } else {
        return nullptr;
    }
    watch.cellWritten(number);
    return nullptr;
}

// Whether the comparison of the two values is one the mask selects: a
// shape's mask is its operation's, a general test's the entry's. A mask of
// the operation is spelled out as the comparison it stands for, which the
// compiler does not find from the bits.
constexpr int kMaskOfEntry = -1;

template <int mask>
bool selectsBy(const Entry& entry, int32_t left, int32_t right) {
    static_assert(mask == kMaskOfEntry || (mask >= 1 && mask <= 6));
    if constexpr (mask == 1) return left < right;
    if constexpr (mask == 2) return left == right;
    if constexpr (mask == 3) return left <= right;
    if constexpr (mask == 4) return left > right;
    if constexpr (mask == 5) return left != right;
    if constexpr (mask == 6) return left >= right;
    return selects(entry.aux, left, right);
}

template <Ref left, Ref right, int mask>
bool compares(const Entry& entry, HeldTable held) {
    int32_t leftValue = valueOf<left, Side::A>(entry, held);
    int32_t rightValue = valueOf<right, Side::B>(entry, held);
    return selectsBy<mask>(entry, leftValue, rightValue);
}

// The counting loop whole. Nothing in it can change a binding, so the
// body's cell is found once; what is tested is read at every pass, since it
// may be that cell, and a name for a cell that stays one is found once too.
template <int32_t type, int mask>
void count(const Entry& loop, int32_t* cell, HeldTable held) {
    // The numbers are taken out of the entries first: a store through the
    // cell could otherwise be taken to change them.
    const Entry& body = (&loop)[1];
    const int32_t amount = body.a;
    const int32_t limit = loop.b;
    auto passWhileUnder = [&](auto tested) {
        output_pace::passWhile([&] {
            if (GLOMMERAX_BUDGET_SPENT() || selectsBy<mask>(loop, tested(), limit)) return false;
            *cell = arithmetic::combine<type>(*cell, amount);
            return true;
        });
    };
    if (loop.refA() == Ref::Cell) {
        const int32_t tested = loop.a;
        passWhileUnder([&] { return cells.read(tested); });
        return;
    }
    const Operand& name = *held[loop.a];
    if (const int32_t* steady = name.steadyCell()) {
        passWhileUnder([&] { return *steady; });
        return;
    }
    passWhileUnder([&] { return name.evaluate(); });
}

template <int32_t type>
void countBy(const Entry& loop, int32_t* cell, HeldTable held) {
    switch (loop.aux) {
        case 1:
            return count<type, 1>(loop, cell, held);
        case 2:
            return count<type, 2>(loop, cell, held);
        case 3:
            return count<type, 3>(loop, cell, held);
        case 4:
            return count<type, 4>(loop, cell, held);
        case 5:
            return count<type, 5>(loop, cell, held);
        case 6:
            return count<type, 6>(loop, cell, held);
        default:
            return count<type, kMaskOfEntry>(loop, cell, held);
    }
}

// False when the body's target is no cell that stays the same (a name
// through a cell INDIRECT), and the loop runs entry by entry instead.
bool countWhole(const Entry& loop, HeldTable held) {
    const Entry& body = (&loop)[1];
    int32_t* cell = body.refB() == Ref::Cell ? cellOf<Ref::Any, Side::B>(body, held)
                                             : held[body.b]->steadyCell();
    if (cell == nullptr) return false;
    switch (body.op) {
        case Op::Add:
        case Op::AddCL:
            countBy<kAdd>(loop, cell, held);
            return true;
        case Op::Sub:
        case Op::SubCL:
            countBy<kSub>(loop, cell, held);
            return true;
        default:
            countBy<kMul>(loop, cell, held);
            return true;
    }
}

bool mayCall() { return interpreter.runDepth < kMaxRunDepth && stack_guard::hasRoom(); }

// Where a subroutine's caller goes on, and what its loop was.
struct Frame {
    uint32_t resumeAt;
    uint32_t start;
    uint32_t pending;
};

#define GLOMMERAX_POSITION() static_cast<uint32_t>(e - entries)

#define GLOMMERAX_WATCH_ENTRY()                                                      \
    do {                                                                             \
        if constexpr (Watch::kOn) {                                                  \
            if ((e->flags & kWatched) != 0) watch.entryBegins(GLOMMERAX_POSITION()); \
        }                                                                            \
    } while (false)

#if GLOMMERAX_COMPUTED_GOTO
#define GLOMMERAX_CASE(name) op_##name:
#define GLOMMERAX_DISPATCH()                        \
    do {                                            \
        if (GLOMMERAX_BUDGET_SPENT()) goto spent;   \
        GLOMMERAX_WATCH_ENTRY();                    \
        goto* kLabels[static_cast<uint8_t>(e->op)]; \
    } while (false)
#else
#define GLOMMERAX_CASE(name) case Op::name:
#define GLOMMERAX_DISPATCH() goto dispatch
#endif

#define GLOMMERAX_NEXT()      \
    do {                      \
        ++e;                  \
        GLOMMERAX_DISPATCH(); \
    } while (false)

// A jump, a call, a return or a restart: the watcher is told.
#define GLOMMERAX_GO_ON_AT(position)                \
    do {                                            \
        uint32_t to = (position);                   \
        if constexpr (Watch::kOn) watch.wentTo(to); \
        e = entries + to;                           \
        pace.jumped();                              \
        GLOMMERAX_DISPATCH();                       \
    } while (false)

// A jump within a line's entries: a loop's way back, a test's way on. A run
// that never ends comes by here or by GLOMMERAX_GO_ON_AT again and again,
// so it is at these two that the output is paced.
#define GLOMMERAX_JUMP_TO(position) \
    do {                            \
        e = entries + (position);   \
        pace.jumped();              \
        GLOMMERAX_DISPATCH();       \
    } while (false)

#define GLOMMERAX_FAIL(message)                                     \
    do {                                                            \
        reportRunError(message, code.lineAt(GLOMMERAX_POSITION())); \
        goto failed;                                                \
    } while (false)

// A GOTO at the top level goes on after its line's instruction at once; one
// in a body only says so, and the run goes there once the instruction that
// holds the body is done.
#define GLOMMERAX_GOTO_AFTER(after)                                    \
    do {                                                               \
        uint32_t afterLine = (after);                                  \
        if ((e->flags & kInBody) != 0) {                               \
            pending = afterLine;                                       \
            GLOMMERAX_NEXT();                                          \
        }                                                              \
        GLOMMERAX_GO_ON_AT(afterLine == kRestart ? start : afterLine); \
    } while (false)

// A subroutine runs from its line's instruction itself, as a loop of its
// own whose start that instruction is; a GOSUB to a line nobody has does
// nothing, and one past the bound fails.
#define GLOMMERAX_CALL(target)                                             \
    do {                                                                   \
        uint32_t subroutine = (target);                                    \
        if (subroutine == kNoLine) GLOMMERAX_NEXT();                       \
        if (!mayCall()) GLOMMERAX_FAIL(messages::kSubroutinesTooDeep);     \
        frames.push_back(Frame{GLOMMERAX_POSITION() + 1, start, pending}); \
        ++interpreter.runDepth;                                            \
        start = subroutine;                                                \
        pending = kNothingPending;                                         \
        GLOMMERAX_GO_ON_AT(subroutine);                                    \
    } while (false)

#define GLOMMERAX_COMBINE(type, target, source)                                         \
    {                                                                                   \
        if (const char* failure = combineInto<type, target, source>(*e, held, watch)) { \
            GLOMMERAX_FAIL(failure);                                                    \
        }                                                                               \
        GLOMMERAX_NEXT();                                                               \
    }

#define GLOMMERAX_TEST(left, right, mask)            \
    {                                                \
        if (compares<left, right, mask>(*e, held)) { \
            GLOMMERAX_JUMP_TO(e->c);                 \
        }                                            \
        GLOMMERAX_NEXT();                            \
    }

#define GLOMMERAX_IF_GOTO(left, right, mask)                          \
    {                                                                 \
        if (!compares<left, right, mask>(*e, held)) GLOMMERAX_NEXT(); \
        GLOMMERAX_GO_ON_AT(e->c == kRestart ? start : e->c);          \
    }

// clang-format off
// A test's shapes on cells: CL, CC, IL, IC, each for the masks 1 to 6.
#define GLOMMERAX_BY_MASK(Name, run, left, right) \
    GLOMMERAX_CASE(Name##1) run(left, right, 1)   \
    GLOMMERAX_CASE(Name##2) run(left, right, 2)   \
    GLOMMERAX_CASE(Name##3) run(left, right, 3)   \
    GLOMMERAX_CASE(Name##4) run(left, right, 4)   \
    GLOMMERAX_CASE(Name##5) run(left, right, 5)   \
    GLOMMERAX_CASE(Name##6) run(left, right, 6)
#define GLOMMERAX_TEST_SHAPES(Name, run)                              \
    GLOMMERAX_BY_MASK(Name##CL, run, Ref::Cell, Ref::Literal)         \
    GLOMMERAX_BY_MASK(Name##CC, run, Ref::Cell, Ref::Cell)            \
    GLOMMERAX_BY_MASK(Name##IL, run, Ref::CellIndirect, Ref::Literal) \
    GLOMMERAX_BY_MASK(Name##IC, run, Ref::CellIndirect, Ref::Cell)

// The four shapes of an operation on cells: CL, CC, IL, IC.
#define GLOMMERAX_CELL_SHAPES(Name, type)                                             \
    GLOMMERAX_CASE(Name##CL) GLOMMERAX_COMBINE(type, Ref::Cell, Ref::Literal)         \
    GLOMMERAX_CASE(Name##CC) GLOMMERAX_COMBINE(type, Ref::Cell, Ref::Cell)            \
    GLOMMERAX_CASE(Name##IL) GLOMMERAX_COMBINE(type, Ref::CellIndirect, Ref::Literal) \
    GLOMMERAX_CASE(Name##IC) GLOMMERAX_COMBINE(type, Ref::CellIndirect, Ref::Cell)
// clang-format on

// The general entry of each family of forms, for the form's type.
#define GLOMMERAX_RUN_None(type) goto ended;
#define GLOMMERAX_RUN_End(type) goto ended;
#define GLOMMERAX_RUN_Jump(type)                             \
    {                                                        \
        int32_t line = valueOf<Ref::Any, Side::A>(*e, held); \
        if constexpr (type == kGoto) {                       \
            GLOMMERAX_GOTO_AFTER(code.afterLine(line));      \
        } else {                                             \
            GLOMMERAX_CALL(code.startOfLine(line));          \
        }                                                    \
    }
#define GLOMMERAX_RUN_Arithmetic(type) GLOMMERAX_COMBINE(type, Ref::Any, Ref::Any)
#define GLOMMERAX_RUN_Copy(type) GLOMMERAX_COMBINE(type, Ref::Any, Ref::Any)
#define GLOMMERAX_RUN_Transfer(type)                                  \
    {                                                                 \
        if constexpr (type == kWrite) {                               \
            writeValue(e->aux, valueOf<Ref::Any, Side::A>(*e, held)); \
        } else if (const char* failure = readInto(*e, held, watch)) { \
            GLOMMERAX_FAIL(failure);                                  \
        }                                                             \
        GLOMMERAX_NEXT();                                             \
    }
// The name takes the operand itself, not its value: every later use of the
// name follows it again.
#define GLOMMERAX_RUN_Declaration(type)                             \
    {                                                               \
        const Operand& standsFor = *held[e->a];                     \
        const Operand& name = *held[e->b];                          \
        name.nameEntry()->copyFrom(standsFor);                      \
        if constexpr (Watch::kOn) watch.nameBound(name, standsFor); \
        GLOMMERAX_NEXT();                                           \
    }

// Every entry goes on at the next one, a jump where it says. Finish, like
// STOP, RETURN and the failures outside bodies, ends the innermost loop: a
// subroutine's, whose caller then goes on after its GOSUB, or this one.
template <class Watch>
void runEntries(const Code& code, Watch watch) {
    const Entry* const entries = code.entries.data();
    const HeldTable held = code.held.data();
    const Entry* e = entries;
    uint32_t start = 0;
    uint32_t pending = kNothingPending;
    std::vector<Frame> frames;
    output_pace::Jumps pace;
#if GLOMMERAX_COMPUTED_GOTO
    static const void* const kLabels[] = {
#define FORM_OP(Type, family) &&op_##Type,
#define OP(Name) &&op_##Name,
#include "interp/ops.def"
#undef OP
#undef FORM_OP
    };
#endif
    GLOMMERAX_DISPATCH();

    // clang-format off
#if !GLOMMERAX_COMPUTED_GOTO
dispatch:
    if (GLOMMERAX_BUDGET_SPENT()) goto spent;
    GLOMMERAX_WATCH_ENTRY();
    switch (e->op) {
#endif

#define FORM_OP(Type, family) GLOMMERAX_CASE(Type) GLOMMERAX_RUN_##family(k##Type)
#define OP(Name)
#include "interp/ops.def"
#undef OP
#undef FORM_OP

    GLOMMERAX_CASE(Finish) goto ended;
    GLOMMERAX_CASE(Nop) GLOMMERAX_NEXT();
    GLOMMERAX_CASE(Jump) GLOMMERAX_JUMP_TO(e->c);
    GLOMMERAX_CASE(Resume) {
        if (pending == kNothingPending) GLOMMERAX_NEXT();
        uint32_t resumeAt = pending == kRestart ? start : pending;
        pending = kNothingPending;
        GLOMMERAX_GO_ON_AT(resumeAt);
    }
    GLOMMERAX_CASE(Test) GLOMMERAX_TEST(Ref::Any, Ref::Any, kMaskOfEntry)
    GLOMMERAX_TEST_SHAPES(Test, GLOMMERAX_TEST)
    GLOMMERAX_CASE(IfGoto) GLOMMERAX_IF_GOTO(Ref::Any, Ref::Any, kMaskOfEntry)
    GLOMMERAX_TEST_SHAPES(IfGoto, GLOMMERAX_IF_GOTO)
    GLOMMERAX_CASE(GotoLine) GLOMMERAX_GOTO_AFTER(e->c);
    GLOMMERAX_CASE(GosubLine) GLOMMERAX_CALL(e->c);
    GLOMMERAX_CELL_SHAPES(Add, kAdd)
    GLOMMERAX_CELL_SHAPES(Sub, kSub)
    GLOMMERAX_CELL_SHAPES(Mul, kMul)
    GLOMMERAX_CELL_SHAPES(Copy, kCopy)
    GLOMMERAX_CASE(CopyString) {
        if (const char* failure = copyString(*e, held, watch)) GLOMMERAX_FAIL(failure);
        GLOMMERAX_NEXT();
    }
    // A watched run writes one character at a time, each its own entry.
    GLOMMERAX_CASE(WriteChars) {
        if constexpr (!Watch::kOn) {
            const uint32_t run = e->c;
            for (uint32_t index = 0; index < run; ++index) writeValue(kCharData, e[index].a);
            e += run;
            GLOMMERAX_DISPATCH();
        }
        writeValue(kCharData, e->a);
        GLOMMERAX_NEXT();
    }
    // A watched run goes through a counting loop entry by entry.
    GLOMMERAX_CASE(Count) {
        if constexpr (!Watch::kOn) {
            if (countWhole(*e, held)) {
                e = entries + e->c;
                GLOMMERAX_DISPATCH();
            }
        }
        GLOMMERAX_TEST(Ref::Any, Ref::Any, kMaskOfEntry)
    }

#if !GLOMMERAX_COMPUTED_GOTO
    }
#endif
    // clang-format on

failed:
    if ((e->flags & kInBody) != 0) GLOMMERAX_NEXT();
ended:
    if (frames.empty()) return;
    {
        const Frame caller = frames.back();
        frames.pop_back();
        --interpreter.runDepth;
        start = caller.start;
        pending = caller.pending;
        GLOMMERAX_GO_ON_AT(caller.resumeAt);
    }
// Once the budget is spent every loop ends, the subroutines' with it.
spent:
    interpreter.runDepth -= static_cast<int32_t>(frames.size());
}

}  // namespace

void Code::run(RunObserver* observer) {
    if (observer == nullptr) {
        runEntries(*this, Unwatched{});
        return;
    }
    runEntries(*this, Watched{observer});
    observer->runEnded();
}

// Records still in the program (a program built by hand, or parsed without
// being loaded) are laid out first; a loaded program's are gone already.
void Interpreter::runProgram() {
    for (ListNode* node = program.head; node != nullptr; node = node->next) {
        programCode.append(*static_cast<const Instruction*>(node));
    }
    programCode.link();
    programCode.run(runObserver);
    programCode.clear();
}
