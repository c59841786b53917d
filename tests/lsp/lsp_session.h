#pragma once

#include <string>
#include <vector>

#include "lsp/json_access.h"
#include "lsp/server.h"

// A clock that moves only when a test moves it.
class FakeClock : public Clock {
public:
    explicit FakeClock(int64_t wall) : wall(wall) {}
    int64_t wallMs() const override { return wall + steady; }
    int64_t steadyMs() const override { return steady; }
    void advance(int64_t ms) { steady += ms; }

private:
    int64_t wall;
    int64_t steady = 0;
};

// A server and what it has sent, driven message by message.
class LspSession {
public:
    // 2024-08-02 12:00:00 UTC unless a test starts elsewhere.
    explicit LspSession(int64_t wallMs = int64_t{1722600000} * 1000)
        : clock(wallMs), server(clock) {}

    // Answers the response to the request.
    json request(const std::string& method, const json& params);
    void notify(const std::string& method, const json& params);
    void receive(const std::string& body);
    // initialize and initialized, with the options given.
    json start(const json& options, const json& capabilities = json::object());
    void open(const std::string& uri, const std::string& text);
    // Moves the clock on and runs what fell due.
    void wait(int64_t ms);

    // Every message sent since the last take, and the diagnostics last
    // published for a document.
    std::vector<json> take();
    bool lastPublished(const std::string& uri, json& diagnostics);

    FakeClock clock;
    Server server;

private:
    void collect();
    int64_t nextId = 1;
    std::vector<json> sent;
};

// A position and a range of the protocol.
json position(int64_t line, int64_t character);
json documentId(const std::string& uri);
