/*
 * Turns the calls of a traced run into JSON records, each passed to the write function as a whole
 * line. instructionBegins remembers the position and instructionChanged later writes the step
 * under it, so the calls must come in pairs. One flag per position, shared by steps and jumps,
 * keeps a loop from repeating its places.
 */
#include "days/trace_json.h"

#include "check/diagnostic.h"
#include "interp/cells.h"

namespace {

using Kind = TracedChange::Kind;

// The members of a step that hold a list, each item as JSON: "[N, V]" or
// a string.
void appendItem(std::string& list, const std::string& item) {
    // The first item brings the opening bracket and the caller adds the closing one: after 1 and 2
    // the list reads "[1, 2".
    list += list.empty() ? "[" : ", ";
    list += item;
}

void appendMember(std::string& record, const char* name, const std::string& value) {
    // Empty means the instruction did nothing of this kind, which is why callers leave an empty
    // list unclosed.
    if (value.empty()) return;
    record += ", \"";
    record += name;
    record += "\": ";
    record += value;
}

}  // namespace

bool JsonTrace::describe(uint32_t position) {
    TracedPlace place;
    if (!places.find(position, place)) return false;
    // Jumps can name positions out of order, so the flags grow to the one asked: position 5 on an
    // empty vector makes six, all false.
    if (position >= described.size()) described.resize(position + 1, false);
    if (described[position]) return true;
    described[position] = true;
    write("{\"place\": " + std::to_string(position) + ", \"file\": " + jsonString(place.file) +
          ", \"line\": " + std::to_string(place.line) + ", \"text\": " + jsonString(*place.text) +
          "}\n");
    return true;
}

void JsonTrace::instructionBegins(uint32_t position) {
    describe(position);
    performed = position;
}

void JsonTrace::instructionChanged(const std::vector<TracedChange>& changes) {
    std::string cellList, nameList, failList, goesOn;
    for (const TracedChange& change : changes) {
        switch (change.kind) {
            case Kind::Cell:
                appendItem(cellList, "[" + std::to_string(change.cell) + ", " +
                                         std::to_string(cells.read(change.cell)) + "]");
                break;
            case Kind::Name:
                appendItem(nameList, "[" + jsonString(change.text) + ", " +
                                         jsonString(change.standsFor) + "]");
                break;
            case Kind::Went:
                // describe may write the target's place here, ahead of this step's own record,
                // which is written only after the loop. A later jump in the same step replaces an
                // earlier one.
                goesOn = describe(change.position) ? std::to_string(change.position) : "null";
                break;
            case Kind::Failed:
                appendItem(failList, jsonString(change.text));
                break;
        }
    }
    std::string record = "{\"at\": " + std::to_string(performed);
    appendMember(record, "cells", cellList.empty() ? "" : cellList + "]");
    appendMember(record, "names", nameList.empty() ? "" : nameList + "]");
    appendMember(record, "goesOn", goesOn);
    appendMember(record, "fails", failList.empty() ? "" : failList + "]");
    write(record + "}\n");
}

void JsonTrace::traceCut() { write("{\"cut\": true}\n"); }

void JsonTrace::traceEnded(long notShown) {
    if (notShown > 0) write("{\"more\": " + std::to_string(notShown) + "}\n");
}
