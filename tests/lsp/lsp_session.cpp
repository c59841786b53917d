/*
 * Drives a Server inside the test process: each body goes in through receive, and collect then
 * moves what the server queued in outgoing to sent. Requests look for their answers in sent,
 * lastPublished searches it for diagnostics, and take empties it. No real time is involved: wait
 * advances the fake clock and then runs the work due by then.
 */
#include "lsp/lsp_session.h"

void LspSession::collect() {
    // With exceptions off, a body that is no JSON lands in sent as a discarded value.
    for (const std::string& body : server.outgoing)
        sent.push_back(json::parse(body, nullptr, false));
    server.outgoing.clear();
}

void LspSession::receive(const std::string& body) {
    server.receive(body);
    collect();
}

json LspSession::request(const std::string& method, const json& params) {
    int64_t id = nextId++;
    receive(json({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}).dump());
    for (const json& message : sent) {
        // A request from the server may carry the same id, so a message with a method is no
        // answer.
        if (message.contains("id") && message["id"] == id && !message.contains("method")) {
            return message;
        }
    }
    return nullptr;
}

void LspSession::notify(const std::string& method, const json& params) {
    receive(json({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}).dump());
}

json LspSession::start(const json& options, const json& capabilities) {
    json answer = request(
        "initialize",
        {{"rootUri", nullptr}, {"capabilities", capabilities}, {"initializationOptions", options}});
    notify("initialized", json::object());
    return answer;
}

void LspSession::open(const std::string& uri, const std::string& text) {
    notify("textDocument/didOpen",
           {{"textDocument",
             {{"uri", uri}, {"languageId", "glommerax"}, {"version", 1}, {"text", text}}}});
    wait(0);
}

void LspSession::wait(int64_t ms) {
    clock.advance(ms);
    server.runDueWork();
    collect();
}

std::vector<json> LspSession::take() {
    collect();
    std::vector<json> taken;
    taken.swap(sent);
    return taken;
}

bool LspSession::lastPublished(const std::string& uri, json& diagnostics) {
    bool found = false;
    for (const json& message : sent) {
        if (message.value("method", "") == "textDocument/publishDiagnostics" &&
            message["params"]["uri"] == uri) {
            // No early return: a later publication replaces an earlier one, and with none the
            // caller's value stays.
            diagnostics = message["params"]["diagnostics"];
            found = true;
        }
    }
    return found;
}

json position(int64_t line, int64_t character) {
    return {{"line", line}, {"character", character}};
}

json documentId(const std::string& uri) { return {{"uri", uri}}; }
