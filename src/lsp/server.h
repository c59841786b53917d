#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lsp/analysis.h"
#include "lsp/day_clock.h"
#include "lsp/json_access.h"
#include "lsp/text_document.h"

// The version of the project, as the server names itself.
const char* serverVersion();

// One editor's session with the language server: the messages it sends,
// the documents it keeps open, and the work that waits for a moment (the
// check after a pause in typing, the day's change at midnight). It reads and
// writes no stream itself: the loop around it hands in each message body
// and sends what it leaves in `outgoing`.
class MessageReader;

class Server {
public:
    // The check waits this long after a change for the next one.
    static constexpr int64_t kSettleMs = 15;
    // The check's note on the fit, which fits the whole program once more,
    // waits for a longer pause: the errors come first.
    static constexpr int64_t kNoteSettleMs = 300;

    explicit Server(const Clock& clock);

    void receive(const std::string& body);
    // A message that could not even be read as one.
    void reportUnreadable(const std::string& problem);
    // Takes the next whole message the reader holds, or the report of bytes
    // that were none; false when the reader needs more bytes first.
    bool takeNext(MessageReader& reader);

    // Runs the work whose moment has come; answers how many milliseconds
    // until the next, or -1 when nothing waits.
    int64_t runDueWork();

    // Takes apart the analyses that newer ones replaced: a long program's
    // takes milliseconds, which the loop spends once their diagnostics are sent.
    void letGoOfOldAnalyses() { retired.clear(); }

    bool exited() const { return hasExited; }
    int exitStatus() const { return shutDown ? 0 : 1; }

    // Message bodies to send, in order.
    std::vector<std::string> outgoing;

private:
    struct OpenDocument {
        std::string uri;
        int64_t version = 0;
        TextDocument text;
        std::optional<Analysis> analysis;
        std::optional<DocumentFit> fit;
        // When its check is due, on the steady clock; -1 when none is. The
        // check with the note on the fit follows when the typing has paused.
        int64_t dueMs = -1;
        int64_t noteDueMs = -1;
        // What was published last, so that the check with the note is sent
        // only when the note is there.
        std::string published;
    };

    void dispatch(const std::string& method, const json* id, const json& params);
    void request(const std::string& method, const json& id, const json& params);
    void notification(const std::string& method, const json& params);
    void response(const json& message);

    json initialize(const json& params);
    void initialized();
    void changeConfiguration(const json& params);
    void useSettings(const json& settings);
    void open(const json& params);
    void change(const json& params);
    void close(const json& params);

    OpenDocument* documentOf(const json& params);
    bool positionOf(const json& params, TextPosition& position) const;
    json answerFor(const std::string& method, OpenDocument& document, const json& params,
                   bool& valid);

    CalendarDate currentDate() const;
    void followTheDay();
    void scheduleAll(int64_t dueMs);
    DocumentSource sourceOf(const OpenDocument& document) const;
    Analysis& analysed(OpenDocument& document);
    void analyse(OpenDocument& document, bool withFitNote);
    void publish(OpenDocument& document, bool evenIfSame);
    void say(const std::string& message, int type);

    void send(const json& message);
    void answer(const json& id, const json& result);
    void fail(const json& id, int code, const std::string& message);

    const Clock& clock;
    bool initializeAnswered = false;
    bool shutDown = false;
    bool hasExited = false;
    // What the client can take.
    bool snippets = false;
    bool codeActionLiterals = false;
    bool disabledActions = false;
    bool pullsConfiguration = false;
    int64_t nextRequestId = 1;
    // The day: a date the client set, or else the local date, which
    // changes at midnight.
    std::optional<CalendarDate> fixedDate;
    CalendarDate dayInForce;
    int64_t midnightMs = 0;
    std::string workspaceFolder;
    std::string includeFolder;
    std::map<std::string, OpenDocument> documents;
    std::vector<Analysis> retired;
};
