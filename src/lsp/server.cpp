/*
 * Turns JSON-RPC messages into work on the open documents and queues the replies as text in
 * `outgoing`, for the caller to send. A message is checked by receive and routed by dispatch:
 * requests are answered, notifications change documents or settings. An edit only marks its
 * document with a due time; runDueWork, called between reads, analyses what has fallen due and
 * publishes the diagnostics. A request about a document with a check outstanding runs that check
 * first. The day in force and the include folder go into each analysis, so a change of either
 * makes all open documents due.
 */
#include "lsp/server.h"

#include <cstdio>

#include "lsp/features.h"
#include "lsp/message_reader.h"
#include "lsp/uri.h"

#ifndef GLOMMERAX_VERSION
#define GLOMMERAX_VERSION "unknown"
#endif

using json_access::flagMember;
using json_access::integerMember;
using json_access::member;
using json_access::objectMember;
using json_access::path;
using json_access::stringMember;

namespace {

// The error codes of JSON-RPC and of the protocol.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kServerNotInitialized = -32002;

// How a client is told something in a message box.
constexpr int kWarningMessage = 2;

constexpr int kIncrementalSync = 2;

const json kNoParams = json::object();

bool sameDay(const CalendarDate& a, const CalendarDate& b) {
    return a.yearsSince1900 == b.yearsSince1900 && a.dayOfYear == b.dayOfYear;
}

// Both numbers are needed. When only the character is missing, `position` already holds the new
// line, so it is to be used only after true.
bool readPosition(const json* at, TextPosition& position) {
    return at != nullptr && integerMember(*at, "line", position.line) &&
           integerMember(*at, "character", position.character);
}

}  // namespace

const char* serverVersion() { return GLOMMERAX_VERSION; }

// The day has to stand before the first message, because useSettings and sourceOf read dayInForce.
Server::Server(const Clock& clock) : clock(clock) { followTheDay(); }

// The checks go from the outside in, and the first that fails ends the message. Until the id is
// known to be usable, an error carries a null id.
void Server::receive(const std::string& body) {
    // With exceptions turned off here, text that is no JSON gives a discarded value.
    json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) return fail(nullptr, kParseError, "the message is no JSON");
    if (!message.is_object()) {
        return fail(nullptr, kInvalidRequest,
                    "a message is one JSON object; batches are not taken");
    }
    const json* id = member(message, "id");
    // An unsigned number counts as an integer too, so 7 and "7" pass while 1.5 is refused.
    if (id != nullptr && !id->is_string() && !id->is_number_integer() && !id->is_null()) {
        return fail(nullptr, kInvalidRequest, "an id is a number or a string");
    }
    std::string method;
    if (!stringMember(message, "method", method)) {
        // With an id and a result or an error but no method, the message answers a request this
        // server sent, so it must not be refused as a request without a method.
        if (member(message, "method") == nullptr && id != nullptr &&
            (member(message, "result") != nullptr || member(message, "error") != nullptr)) {
            return response(message);
        }
        return fail(id != nullptr ? *id : json(nullptr), kInvalidRequest,
                    "a request names its method as a string");
    }
    std::string version;
    if (!stringMember(message, "jsonrpc", version) || version != "2.0") {
        // Without an id the message is a notification, which the protocol leaves unanswered, so it
        // is dropped.
        if (id != nullptr) fail(*id, kInvalidRequest, "\"jsonrpc\" must be \"2.0\"");
        return;
    }
    const json* params = member(message, "params");
    if (params != nullptr && !params->is_object() && !params->is_array() && !params->is_null()) {
        if (id != nullptr) fail(*id, kInvalidParams, "params are an object or an array");
        return;
    }
    // Params that are absent, null or an array become an empty object: the handlers look for
    // members by name and find none.
    dispatch(method, id, params != nullptr && params->is_object() ? *params : kNoParams);
}

void Server::reportUnreadable(const std::string& problem) {
    std::fprintf(stderr, "glommerax-lsp: skipped %s\n", problem.c_str());
    fail(nullptr, kParseError, "skipped " + problem);
}

// True means that something was taken, a message or a broken stretch, so the caller asks again
// until it gets false.
bool Server::takeNext(MessageReader& reader) {
    std::string body;
    MessageReader::Next next = reader.next(body);
    if (next == MessageReader::Next::Incomplete) return false;
    if (next == MessageReader::Next::Message) {
        receive(body);
    } else {
        reportUnreadable(body);
    }
    return true;
}

void Server::dispatch(const std::string& method, const json* id, const json& params) {
    // This comes before the id and the state are looked at, so exit works before initialize and
    // after shutdown alike.
    if (method == "exit") {
        hasExited = true;
        return;
    }
    if (id != nullptr) return request(method, *id, params);
    notification(method, params);
}

// The order of the checks keeps the protocol's states: before initialize no other request is
// served, and after shutdown each one is refused, a second initialize by the first check.
void Server::request(const std::string& method, const json& id, const json& params) {
    if (method == "initialize") {
        if (initializeAnswered) return fail(id, kInvalidRequest, "initialize was sent before");
        json result = initialize(params);
        initializeAnswered = true;
        return answer(id, result);
    }
    if (!initializeAnswered) {
        return fail(id, kServerNotInitialized, "the server is not initialized yet");
    }
    if (shutDown) return fail(id, kInvalidRequest, "the server is shut down");
    if (method == "shutdown") {
        shutDown = true;
        return answer(id, nullptr);
    }
    static const char* const kDocumentRequests[] = {
        "textDocument/hover", "textDocument/completion", "textDocument/codeAction",
        "textDocument/definition", "textDocument/documentSymbol"};
    // The method is matched before its params are read, so an unknown one is answered with
    // kMethodNotFound and not with a complaint about its params.
    for (const char* known : kDocumentRequests) {
        if (method != known) continue;
        std::string uri;
        const json* textDocument = objectMember(params, "textDocument");
        if (textDocument == nullptr || !stringMember(*textDocument, "uri", uri)) {
            return fail(id, kInvalidParams, "params.textDocument.uri is missing");
        }
        OpenDocument* document = documentOf(params);
        if (document == nullptr) return fail(id, kInvalidParams, "no open document " + uri);
        // Cleared by answerFor when the method needs a position and the params hold none.
        bool valid = true;
        json result = answerFor(method, *document, params, valid);
        if (!valid) return fail(id, kInvalidParams, "params.position is missing or no position");
        return answer(id, result);
    }
    fail(id, kMethodNotFound, "no method " + method);
}

void Server::notification(const std::string& method, const json& params) {
    // A notification has no reply that could carry an error, so one that comes out of turn is
    // dropped.
    if (!initializeAnswered || shutDown) return;
    if (method == "initialized") {
        initialized();
    } else if (method == "textDocument/didOpen") {
        open(params);
    } else if (method == "textDocument/didChange") {
        change(params);
    } else if (method == "textDocument/didClose") {
        close(params);
    } else if (method == "textDocument/didSave") {
        // An included file may be what was saved.
        scheduleAll(clock.steadyMs());
    } else if (method == "workspace/didChangeConfiguration") {
        changeConfiguration(params);
    }
}

// The answer to the server's one request, for the settings.
void Server::response(const json& message) {
    const json* result = member(message, "result");
    // An error reply has no result and leaves the settings as they are. One section was asked for,
    // so the first item is the whole answer.
    if (result == nullptr || !result->is_array() || result->empty()) return;
    if ((*result)[0].is_object()) useSettings((*result)[0]);
}

json Server::initialize(const json& params) {
    const json* capabilities = objectMember(params, "capabilities");
    if (capabilities != nullptr) {
        const json* item = path(*capabilities, {"textDocument", "completion", "completionItem"});
        snippets = item != nullptr && flagMember(*item, "snippetSupport");
        const json* actions = path(*capabilities, {"textDocument", "codeAction"});
        codeActionLiterals =
            actions != nullptr && objectMember(*actions, "codeActionLiteralSupport");
        disabledActions = actions != nullptr && flagMember(*actions, "disabledSupport");
        const json* workspace = objectMember(*capabilities, "workspace");
        pullsConfiguration = workspace != nullptr && flagMember(*workspace, "configuration");
    }
    std::string root;
    // The first workspace folder is preferred, then rootUri, then rootPath; each is tried only
    // while `root` is still empty. The last is a plain path already and is not converted.
    const json* folders = member(params, "workspaceFolders");
    if (folders != nullptr && folders->is_array() && !folders->empty()) {
        stringMember((*folders)[0], "uri", root);
        root = uri::pathOf(root);
    }
    if (root.empty() && stringMember(params, "rootUri", root)) root = uri::pathOf(root);
    if (root.empty()) stringMember(params, "rootPath", root);
    // Both folders are set before the options are read, because useSettings resolves a relative
    // include folder against the workspace folder.
    workspaceFolder = root;
    includeFolder = root;
    if (const json* options = objectMember(params, "initializationOptions")) useSettings(*options);
    // The protocol allows the list of kinds only for a client that announced code action literals;
    // others get a plain true.
    json actionProvider =
        codeActionLiterals ? json{{"codeActionKinds", json::array({"quickfix"})}} : json(true);
    return {
        {"capabilities",
         {{"textDocumentSync",
           {{"openClose", true}, {"change", kIncrementalSync}, {"save", {{"includeText", false}}}}},
          {"hoverProvider", true},
          {"completionProvider", {{"resolveProvider", false}}},
          {"codeActionProvider", actionProvider},
          {"definitionProvider", true},
          {"documentSymbolProvider", true}}},
        {"serverInfo", {{"name", "glommerax-lsp"}, {"version", serverVersion()}}}};
}

void Server::initialized() {
    // A client that did not announce workspace/configuration must not be sent the request. The
    // running number gives each request an id of its own.
    if (!pullsConfiguration) return;
    send({{"jsonrpc", "2.0"},
          {"id", "glommerax-configuration-" + std::to_string(nextRequestId++)},
          {"method", "workspace/configuration"},
          {"params", {{"items", json::array({{{"section", "glommerax"}}})}}}});
}

void Server::changeConfiguration(const json& params) {
    const json* settings = objectMember(params, "settings");
    // Settings sent along count only when they hold a "glommerax" object; without one they are
    // asked for.
    if (settings != nullptr && objectMember(*settings, "glommerax") != nullptr) {
        return useSettings(*settings);
    }
    // A client that is asked for its settings sends none with the change.
    initialized();
}

// {"date": "YYYY-MM-DD", "includeFolder": PATH}, on their own or under
// "glommerax"; an empty or null date is today's.
void Server::useSettings(const json& given) {
    const json* settings = objectMember(given, "glommerax");
    if (settings == nullptr) settings = &given;
    // The old day and folder are kept for the comparison at the end, so settings that change
    // neither cause no new checks.
    CalendarDate before = dayInForce;
    std::string folderBefore = includeFolder;
    if (const json* date = member(*settings, "date")) {
        CalendarDate parsed;
        if (date->is_null() || (date->is_string() && date->get_ref<const std::string&>().empty())) {
            fixedDate.reset();
        } else if (date->is_string() &&
                   parseIsoDate(date->get_ref<const std::string&>().c_str(), parsed)) {
            fixedDate = parsed;
        } else {
            // A date that cannot be read leaves the one in force before.
            say("glommerax.date must be a date YYYY-MM-DD, not " + json_access::textOf(*date),
                kWarningMessage);
        }
    }
    std::string folder;
    if (stringMember(*settings, "includeFolder", folder)) {
        // With the workspace folder /work, "inc" becomes /work/inc, "/opt/inc" stays as it is and
        // an empty setting goes back to /work. Without a workspace folder a relative path is kept
        // as given.
        includeFolder = folder.empty() ? workspaceFolder
                        : folder[0] == '/' || workspaceFolder.empty()
                            ? folder
                            : workspaceFolder + "/" + folder;
    }
    // This has to follow the change of fixedDate, from which the day is worked out, and come
    // before the comparison.
    followTheDay();
    if (!sameDay(before, dayInForce) || folderBefore != includeFolder) {
        scheduleAll(clock.steadyMs());
    }
}

void Server::open(const json& params) {
    const json* textDocument = objectMember(params, "textDocument");
    std::string uri;
    std::string text;
    if (textDocument == nullptr || !stringMember(*textDocument, "uri", uri) ||
        !stringMember(*textDocument, "text", text)) {
        return;
    }
    // Opening a URI that is already open starts afresh: the old text, analysis and due times all
    // go. The first check is due at once, without the delay an edit gets.
    OpenDocument& document = documents[uri];
    document = OpenDocument{};
    document.uri = uri;
    integerMember(*textDocument, "version", document.version);
    document.text.setText(std::move(text));
    document.dueMs = clock.steadyMs();
}

void Server::change(const json& params) {
    OpenDocument* document = documentOf(params);
    const json* changes = member(params, "contentChanges");
    if (document == nullptr || changes == nullptr || !changes->is_array()) return;
    // The order matters, since each range refers to the text as the changes before it left it. A
    // change without a range object replaces the whole text, and one whose range has an unreadable
    // position is passed over.
    for (const json& change : *changes) {
        std::string text;
        if (!stringMember(change, "text", text)) continue;
        const json* range = objectMember(change, "range");
        TextPosition from;
        TextPosition to;
        if (range == nullptr) {
            document->text.setText(std::move(text));
        } else if (readPosition(member(*range, "start"), from) &&
                   readPosition(member(*range, "end"), to)) {
            document->text.replace(from, to, text);
        }
    }
    if (const json* textDocument = objectMember(params, "textDocument")) {
        integerMember(*textDocument, "version", document->version);
    }
    // The fit belonged to the old text. Each edit puts the check off to kSettleMs after itself, so
    // a run of quick edits leads to one check after the last, unless a request needs the analysis
    // sooner.
    document->fit.reset();
    document->dueMs = clock.steadyMs() + kSettleMs;
}

void Server::close(const json& params) {
    OpenDocument* document = documentOf(params);
    if (document == nullptr) return;
    // The URI is copied because erase destroys the document that holds it. The empty list then
    // makes the client remove the diagnostics it still shows.
    std::string uri = document->uri;
    documents.erase(uri);
    send({{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
}

// The pointer leads into `documents` and must not be used once that document is closed.
Server::OpenDocument* Server::documentOf(const json& params) {
    const json* textDocument = objectMember(params, "textDocument");
    std::string uri;
    if (textDocument == nullptr || !stringMember(*textDocument, "uri", uri)) return nullptr;
    auto found = documents.find(uri);
    return found == documents.end() ? nullptr : &found->second;
}

bool Server::positionOf(const json& params, TextPosition& position) const {
    return readPosition(member(params, "position"), position);
}

json Server::answerFor(const std::string& method, OpenDocument& document, const json& params,
                       bool& valid) {
    // The analysis is brought up to date before the position is read, so that both refer to the
    // same text.
    Analysis& analysis = analysed(document);
    // The fit is worked out when a feature first asks for it, then kept in the document until an
    // edit or scheduleAll drops it. The function refers to `document`, so it must not outlive this
    // call.
    auto fit = [this, &document]() -> const DocumentFit& {
        if (!document.fit) document.fit = fitDocument(sourceOf(document));
        return *document.fit;
    };
    FeatureContext context{document.uri, document.text, analysis, fit, snippets, disabledActions};
    // These two take no position from here, so `valid` stays true for them.
    if (method == "textDocument/documentSymbol") return documentSymbols(context);
    if (method == "textDocument/codeAction") return codeActions(context, params);
    TextPosition position;
    valid = positionOf(params, position);
    if (!valid) return nullptr;
    if (method == "textDocument/hover") return hover(context, position);
    if (method == "textDocument/completion") return completion(context, position);
    return definition(context, position);
}

CalendarDate Server::currentDate() const {
    return fixedDate ? *fixedDate : localDateAt(clock.wallMs());
}

// Between calls the day does not move, even when midnight passes, so what is analysed in the
// meantime is analysed for one and the same day.
void Server::followTheDay() {
    int64_t now = clock.wallMs();
    dayInForce = currentDate();
    midnightMs = nextLocalMidnight(now);
}

// A check that is already waiting is never put off: with 800 given, a document due at 500 stays at
// 500, one due at 900 moves to 800, and one with nothing due (-1) gets 800. The fits go too, as
// they were made with the old day and includes.
void Server::scheduleAll(int64_t dueMs) {
    for (auto& [uri, document] : documents) {
        document.fit.reset();
        document.dueMs = document.dueMs >= 0 ? std::min(document.dueMs, dueMs) : dueMs;
    }
}

Analysis& Server::analysed(OpenDocument& document) {
    // A due time of 0 or more means that the text, the day or the includes may have changed since
    // the last analysis. The request does not wait for that time but has the check run now.
    if (!document.analysis || document.dueMs >= 0) analyse(document, false);
    return *document.analysis;
}

DocumentSource Server::sourceOf(const OpenDocument& document) const {
    std::string shownPath = uri::pathOf(document.uri);
    std::string fileName = uri::fileName(document.uri);
    return {fileName, shownPath.empty() ? fileName : shownPath, document.text, dayInForce,
            includeFolder};
}

// The note on the fit is added to the analysis the typing left.
void Server::analyse(OpenDocument& document, bool withFitNote) {
    if (withFitNote && document.analysis) {
        // The analysis is kept and judged once more, this time with the note asked for.
        document.analysis->judge(dayInForce, FitNote::Asked, document.text);
    } else {
        // The old analysis is set aside in `retired` and not destroyed on the spot, which keeps
        // that work out of the check.
        if (document.analysis) retired.push_back(std::move(*document.analysis));
        document.analysis = analyseDocument(sourceOf(document));
    }
    // Nothing is due any more; left as it was, the time would have runDueWork analyse the document
    // again on each turn.
    document.dueMs = -1;
    bool anError = false;
    for (const DocumentDiagnostic& found : document.analysis->diagnostics) {
        anError = anError || found.severity == Severity::Error;
    }
    // The note is put off to a later pass, and only for a document with an error and no more than
    // kFitNoteLineLimit lines. The pass that adds it sets no further time, so it does not repeat
    // itself.
    bool noteWorthAsking = anError && document.text.lineCount() <= kFitNoteLineLimit;
    document.noteDueMs = !withFitNote && noteWorthAsking ? clock.steadyMs() + kNoteSettleMs : -1;
    // A fresh check is published even when nothing changed, so the client gets the diagnostics
    // under the new version; the note pass is sent only when it made a difference.
    publish(document, !withFitNote);
}

// The diagnostics are turned into text once, for the comparison and the
// message: a long program's run into thousands.
void Server::publish(OpenDocument& document, bool evenIfSame) {
    FeatureContext context{document.uri, document.text, *document.analysis,
                           nullptr,      snippets,      disabledActions};
    std::string diagnostics = publishedDiagnostics(context);
    if (!evenIfSame && diagnostics == document.published) return;
    // The diagnostics are JSON text already, so the message is put together as text around them;
    // textOf adds the quotes and escapes of the URI.
    outgoing.push_back(
        R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)" +
        json_access::textOf(document.uri) + ",\"version\":" + std::to_string(document.version) +
        ",\"diagnostics\":" + diagnostics + "}}");
    document.published = std::move(diagnostics);
}

// Midnight first, so that the checks it makes due run in the same turn.
int64_t Server::runDueWork() {
    letGoOfOldAnalyses();
    if (!fixedDate && clock.wallMs() >= midnightMs) {
        CalendarDate before = dayInForce;
        followTheDay();
        if (!sameDay(before, dayInForce)) scheduleAll(clock.steadyMs());
    }
    int64_t now = clock.steadyMs();
    for (auto& [uri, document] : documents) {
        // An outstanding check goes before the note, because it replaces the analysis the note
        // would be added to.
        if (document.dueMs >= 0 && document.dueMs <= now) {
            analyse(document, false);
        } else if (document.dueMs < 0 && document.noteDueMs >= 0 && document.noteDueMs <= now) {
            analyse(document, true);
        }
    }
    int64_t wait = -1;
    // The clock is read again because the analyses above took time.
    now = clock.steadyMs();
    for (const auto& [uri, document] : documents) {
        int64_t due = document.dueMs >= 0 ? document.dueMs : document.noteDueMs;
        if (due < 0) continue;
        // Overdue work gives 0: due at 900 with the clock at 1000 must not come out as -100, since
        // a negative wait stands for no work at all.
        int64_t left = std::max<int64_t>(due - now, 0);
        wait = wait < 0 ? left : std::min(wait, left);
    }
    if (!fixedDate && !documents.empty()) {
        // The wall clock may jump (a machine that slept): it is read again
        // at least once a minute.
        int64_t left = std::min<int64_t>(std::max<int64_t>(midnightMs - clock.wallMs(), 0), 60000);
        wait = wait < 0 ? left : std::min(wait, left);
    }
    return wait;
}

// The message goes to standard error as well as to the client.
void Server::say(const std::string& message, int type) {
    std::fprintf(stderr, "glommerax-lsp: %s\n", message.c_str());
    send({{"jsonrpc", "2.0"},
          {"method", "window/showMessage"},
          {"params", {{"type", type}, {"message", message}}}});
}

// This only queues. The caller sends `outgoing` from the front, so the order of the calls is the
// order the client sees.
void Server::send(const json& message) { outgoing.push_back(json_access::textOf(message)); }

void Server::answer(const json& id, const json& result) {
    send({{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
}

// A null id goes with a message whose own id could not be read or used.
void Server::fail(const json& id, int code, const std::string& message) {
    send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}
