// What the report shows once. A name that breaks a day's rules breaks them
// wherever it stands, so it is one error, at its first use, that counts and
// places the others: a name used 50,000 times is not 50,000 errors. And an
// included file that is no program (a text, a list of passwords) fails on
// nearly every line: it is shown by its first failing line and the count of
// the others, never line by line, as the interpreter shows only the first.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "check/check_survey.h"
#include "lang/instruction_type.h"
#include "reading/program_reading.h"

namespace {

// At most this many lines are named in a name's error; JSON has them all.
constexpr size_t kNamedLines = 8;

std::string joined(const std::vector<std::string>& items, size_t others) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        bool last = i + 1 == items.size() && others == 0;
        text += (i == 0 ? "" : last ? " and " : ", ") + items[i];
    }
    if (others != 0) text += " and " + std::to_string(others) + " others";
    return text;
}

}  // namespace

SourcePlace CheckSurvey::placeIn(const Finding& finding) const {
    if (finding.line >= reading.map.lineCount()) {
        return SourcePlace{sourcePath, 1, static_cast<int>(finding.column)};
    }
    return SourcePlace{reading.map.fileOf(finding.line), reading.map.lineOf(finding.line),
                       static_cast<int>(finding.column)};
}

// A file counts as no program when more of its lines fail than build an
// instruction. Its first line that does not parse and its first that the
// preprocessor fails on stand, each with the count of the others after
// it; everything else found in it is hidden.
void CheckSurvey::foldFilesThatAreNoPrograms() {
    struct Count {
        uint32_t failing = 0;
        uint32_t building = 0;
    };
    std::unordered_map<std::string, Count> counts;
    // An empty line neither builds nor fails.
    for (const ProgramReading::Line& line : reading.writtenLines) {
        if (line.index >= reading.map.lineCount()) break;
        const std::string& file = reading.map.fileOf(line.index);
        if (file == sourcePath) continue;
        if (line.builds) ++counts[file].building;
        if (!line.parsed) ++counts[file].failing;
    }
    for (const Keyed& keyed : preprocessing) {
        const Diagnostic& found = keyed.diagnostic;
        if (found.severity == Severity::Error && found.file != sourcePath) {
            ++counts[found.file].failing;
        }
    }
    std::unordered_set<std::string> noPrograms;
    for (const auto& [file, count] : counts) {
        if (count.failing > count.building) noPrograms.insert(file);
    }
    if (noPrograms.empty()) return;
    auto isNoProgram = [&noPrograms](const std::string& file) {
        return noPrograms.count(file) != 0;
    };
    auto fileOf = [this](const Finding& finding) -> const std::string& {
        return finding.line < reading.map.lineCount() ? reading.map.fileOf(finding.line)
                                                      : sourcePath;
    };
    std::unordered_map<std::string, std::pair<uint32_t, uint32_t>> firstAndOthers;
    std::vector<uint32_t> order(findings.size());
    for (uint32_t index = 0; index < findings.size(); ++index) order[index] = index;
    std::sort(order.begin(), order.end(),
              [this](uint32_t a, uint32_t b) { return placeOf(a) < placeOf(b); });
    for (uint32_t index : order) {
        Finding& finding = findings[index];
        const std::string& file = fileOf(finding);
        if (!isNoProgram(file)) continue;
        bool failing =
            finding.kind == Kind::Fixed && fixed[finding.key].severity == Severity::Error;
        auto [first, isFirst] = firstAndOthers.try_emplace(file, index, 0);
        if (failing && isFirst) continue;
        if (failing) ++first->second.second;
        if (isFirst) firstAndOthers.erase(first);
        finding.kind = Kind::Hidden;
    }
    for (const auto& [file, first] : firstAndOthers) {
        if (first.second == 0) continue;
        fixed[findings[first.first].key].message +=
            "; most lines of " + file + " are no instructions: " + std::to_string(first.second) +
            (first.second == 1 ? " more does not parse" : " more do not parse") + ", not shown";
    }
    std::unordered_map<std::string, std::pair<Keyed*, uint32_t>> firstProblem;
    for (Keyed& keyed : preprocessing) {
        const Diagnostic& found = keyed.diagnostic;
        if (found.severity == Severity::Note || !isNoProgram(found.file)) continue;
        bool failing = found.severity == Severity::Error;
        auto [first, isFirst] = firstProblem.try_emplace(found.file, &keyed, 0);
        if (failing && isFirst) continue;
        if (failing) ++first->second.second;
        if (isFirst) firstProblem.erase(first);
        keyed.hidden = true;
    }
    for (const auto& [file, first] : firstProblem) {
        if (first.second == 0) continue;
        std::string& message = first.first->diagnostic.message;
        message += " (" + std::to_string(first.second) +
                   (first.second == 1 ? " more line of " : " more lines of ") + file +
                   (first.second == 1 ? " fails" : " fail") + " to preprocess, not shown)";
    }
}

// The first use by the report's order stands for all: of a name, and of an
// instruction type, which a day forbids wherever it stands.
void CheckSurvey::foldLaterUses() {
    size_t keys = reading.spellings.size() + kInstructionTypeCount;
    uses.assign(keys, {});
    usesNotes.assign(keys, "");
    for (uint32_t index = 0; index < findings.size(); ++index) {
        Kind kind = findings[index].kind;
        if (kind == Kind::Name || kind == Kind::Type) uses[findings[index].key].push_back(index);
    }
    for (uint32_t key = 0; key < uses.size(); ++key) {
        std::vector<uint32_t>& places = uses[key];
        if (places.size() < 2) continue;
        // Found in the order of the text, nearly always.
        auto earlier = [this](uint32_t a, uint32_t b) { return placeOf(a) < placeOf(b); };
        if (!std::is_sorted(places.begin(), places.end(), earlier)) {
            std::sort(places.begin(), places.end(), earlier);
        }
        for (size_t later = 1; later < places.size(); ++later) {
            findings[places[later]].kind = Kind::LaterUse;
        }
        usesNotes[key] = usesNote(places, key < reading.spellings.size() ? "used" : "written");
    }
}

// Lines of the first use's file by their number, the others' as FILE:LINE.
std::string CheckSurvey::usesNote(const std::vector<uint32_t>& places, const char* done) const {
    // A name used thousands of times is counted, not spelled out: only the
    // lines named are made into text.
    auto fileAndLine = [this](uint32_t finding) {
        uint32_t line = findings[finding].line;
        if (line >= reading.map.lineCount()) return std::make_pair(&sourcePath, 1);
        return std::make_pair(&reading.map.fileOf(line), reading.map.lineOf(line));
    };
    const std::string& firstFile = *fileAndLine(places[0]).first;
    std::vector<std::string> lines;
    std::pair<const std::string*, int> previous{nullptr, 0};
    size_t others = 0;
    for (size_t later = 1; later < places.size(); ++later) {
        auto place = fileAndLine(places[later]);
        bool same = previous.first != nullptr && previous.second == place.second &&
                    *previous.first == *place.first;
        if (same) continue;
        previous = place;
        if (lines.size() < kNamedLines) {
            const std::string& file = *place.first;
            lines.push_back((file == firstFile ? "" : file + ":") + std::to_string(place.second));
        } else {
            ++others;
        }
    }
    size_t more = places.size() - 1;
    std::string count = more == 1 ? "once more" : std::to_string(more) + " more times";
    std::string where = lines.size() == 1 ? " on line " : " on lines ";
    return "; " + std::string(done) + " " + count + "," + where + joined(lines, others);
}

std::vector<SourcePlace> CheckSurvey::usesOf(uint32_t spelling) const {
    std::vector<SourcePlace> places;
    if (spelling >= uses.size()) return places;
    places.reserve(uses[spelling].size());
    for (uint32_t index : uses[spelling]) places.push_back(placeIn(findings[index]));
    return places;
}
