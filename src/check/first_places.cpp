// The reasons of a rejection: the errors of a day's report, each distinct
// text once, at its first place. A name's or a type's error reads the same
// wherever it stands, so where each first stands is found once for the
// survey, and a day only asks which spellings and types it rejects. Only
// the text that the preprocessing made needs more: the first problem
// reported in it on a line quotes the line as made, and which problem that
// is depends on the day, so such lines are grouped by the spellings and
// types that may be the first.
#include <algorithm>
#include <unordered_set>

#include "check/check_survey.h"
#include "lang/instruction_type.h"
#include "reading/program_reading.h"

namespace {

constexpr uint32_t kNone = UINT32_MAX;

}  // namespace

CheckSurvey::~CheckSurvey() = default;

// The same order as in the report.
CheckSurvey::Order CheckSurvey::placeOf(uint32_t finding) const {
    return Order{findings[finding].line, findings[finding].column,
                 preprocessing.size() + 2 * size_t{finding}};
}

void CheckSurvey::keepEarlier(uint32_t& best, uint32_t finding) const {
    if (finding != kNone && (best == kNone || placeOf(finding) < placeOf(best))) best = finding;
}

void CheckSurvey::findFirstPlaces() {
    firstPlaces = std::make_unique<FirstPlaces>();
    FirstPlaces& places = *firstPlaces;
    size_t keys = reading.spellings.size() + kInstructionTypeCount;
    places.firstFree.assign(keys, kNone);
    places.mayQuote.resize(keys);
    std::vector<uint32_t> inMadeText;
    for (uint32_t index = 0; index < findings.size(); ++index) {
        if (findings[index].changed && isShown(findings[index])) inMadeText.push_back(index);
    }
    std::stable_sort(inMadeText.begin(), inMadeText.end(), [this](uint32_t a, uint32_t b) {
        return findings[a].line < findings[b].line;
    });
    std::vector<bool> quoting(findings.size());
    std::map<std::vector<uint32_t>, uint32_t> groupOf;
    for (size_t at = 0; at < inMadeText.size();) {
        uint32_t line = findings[inMadeText[at]].line;
        std::vector<uint32_t> lineKeys;
        std::vector<uint32_t> quoters;
        for (; at < inMadeText.size() && findings[inMadeText[at]].line == line; ++at) {
            const Finding& finding = findings[inMadeText[at]];
            if (finding.kind == Kind::Fixed) {
                // Nothing after a problem of every day quotes the line.
                while (at < inMadeText.size() && findings[inMadeText[at]].line == line) ++at;
                break;
            }
            uint32_t key = finding.key;
            if (std::find(lineKeys.begin(), lineKeys.end(), key) != lineKeys.end()) continue;
            lineKeys.push_back(key);
            quoters.push_back(inMadeText[at]);
            quoting[inMadeText[at]] = true;
        }
        if (lineKeys.empty()) continue;
        auto [known, isNew] = groupOf.try_emplace(lineKeys, places.groups.size());
        if (isNew) {
            places.groups.push_back(
                {lineKeys, std::vector<uint32_t>(lineKeys.size(), kNone),
                 std::vector<std::map<std::string, uint32_t>>(lineKeys.size())});
            for (uint32_t position = 0; position < lineKeys.size(); ++position) {
                places.mayQuote[lineKeys[position]].push_back({known->second, position});
            }
        }
        FirstPlaces::Group& group = places.groups[known->second];
        std::string note = madeNote(line);
        for (size_t position = 0; position < quoters.size(); ++position) {
            keepEarlier(group.first[position], quoters[position]);
            auto [byNote, noteIsNew] = group.byNote[position].try_emplace(note, quoters[position]);
            if (!noteIsNew) keepEarlier(byNote->second, quoters[position]);
        }
    }
    for (uint32_t index = 0; index < findings.size(); ++index) {
        const Finding& finding = findings[index];
        if (!isShown(finding)) continue;
        if (finding.kind != Kind::Fixed) {
            if (!quoting[index]) keepEarlier(places.firstFree[finding.key], index);
        } else if (fixed[finding.key].severity == Severity::Error) {
            // A line that does not parse, whose error is the first finding
            // of its line.
            std::string note = finding.changed ? madeNote(finding.line) : "";
            places.fixedErrors.push_back({index, fixed[finding.key].message + note});
        }
    }
}

std::vector<std::string> CheckSurvey::reasons(const DayRules& rules, const CalendarDate& date) {
    if (firstPlaces == nullptr) findFirstPlaces();
    const FirstPlaces& places = *firstPlaces;
    std::vector<std::pair<Order, Diagnostic>> found;
    auto addFinding = [this, &found](uint32_t index, const std::string& message) {
        found.push_back({placeOf(index), diagnosticAt(findings[index], message, Severity::Error)});
    };
    for (const Keyed& keyed : preprocessing) {
        if (keyed.diagnostic.severity == Severity::Error && !keyed.hidden) {
            found.push_back({keyed.place, keyed.diagnostic});
        }
    }
    for (const auto& [index, message] : places.fixedErrors) addFinding(index, message);
    Day day{rules, date, {}, {}};
    std::vector<uint32_t> quoter(places.groups.size(), kNone);
    for (size_t group = 0; group < places.groups.size(); ++group) {
        const std::vector<uint32_t>& keys = places.groups[group].keys;
        for (uint32_t position = 0; position < keys.size() && quoter[group] == kNone; ++position) {
            if (rejects(day, keys[position])) quoter[group] = position;
        }
    }
    for (uint32_t key = 0; key < places.firstFree.size(); ++key) {
        if (places.firstFree[key] == kNone && places.mayQuote[key].empty()) continue;
        if (!rejects(day, key)) continue;
        uint32_t first = places.firstFree[key];
        for (auto [group, position] : places.mayQuote[key]) {
            if (quoter[group] != position) keepEarlier(first, places.groups[group].first[position]);
        }
        if (first != kNone) addFinding(first, errorOf(day, key));
    }
    for (size_t group = 0; group < places.groups.size(); ++group) {
        if (quoter[group] == kNone) continue;
        const std::string& error = errorOf(day, places.groups[group].keys[quoter[group]]);
        for (const auto& [note, index] : places.groups[group].byNote[quoter[group]]) {
            addFinding(index, error + note);
        }
    }
    if (found.empty() && preprocessed) {
        std::string refusal = refusalOfTheInterpreter(rules);
        if (!refusal.empty()) {
            found.push_back(
                {Order{SIZE_MAX, 0, 0}, Diagnostic{sourcePath, 1, 1, Severity::Error, refusal}});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> reasons;
    std::unordered_set<std::string> seen;
    for (const auto& [place, diagnostic] : found) {
        if (seen.insert(diagnostic.message).second) reasons.push_back(formatReason(diagnostic));
    }
    return reasons;
}
