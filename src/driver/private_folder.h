#pragma once

#include <string>

// The companions' private temporary folders: made under TMPDIR (else /tmp)
// for the files a tool writes while it works, and removed on every way out,
// also when SIGINT, SIGTERM or SIGHUP ends the tool.
//
// A folder holds one file at most, of a name given when the folder is made,
// so that removing it needs no memory and no walk of the folder: a signal
// handler can do it.

// Makes a folder and answers its path; empty when none can be made, and
// then `why` says so in the words the tools print: "cannot make a temporary
// folder in /x: No such file or directory".
std::string makePrivateFolder(const char* fileName, std::string& why);

// Removes the folder made last, and its file.
void removePrivateFolder(const std::string& folder);

// Removes every folder still there, as a process on its way out does; safe
// in a signal handler.
void removePrivateFolders();

// From now on SIGINT, SIGTERM and SIGHUP first remove the folders that are
// still there, then end the process as the signal would have.
void removePrivateFoldersOnSignals();

// Empty when a private folder can be made now; else why not, as above.
std::string whyNoPrivateFolder();

// What a companion does before its work: when TMPDIR cannot hold a folder,
// it says so on
// standard error ("glommerax-fit: cannot make a temporary folder in /x: No
// such file or directory") and answers false: the fault is the machine's,
// never the program's.
bool preparePrivateFolders(const char* program);
