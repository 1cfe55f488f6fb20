#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The update framework's calls. A check downloads the appcast, compares its newest version with the
// running one and shows the framework's own dialog; the only action offered is opening the download
// page in the browser. Nothing is downloaded or run besides the appcast. GUI thread only.

// Results of AmbrelInitialize.
enum AmbrelResult
{
    kAmbrelSuccess = 0,
    kAmbrelNoRecord = 1,          // null record
    kAmbrelWrongRecordSize = 2,   // size is not sizeof(AmbrelInitRecord)
    kAmbrelNoAppcastAddress = 3,  // null or empty address
    kAmbrelBadAppcastAddress = 4, // not an absolute http or https address with a host
};

// Passed by address to AmbrelInitialize; the address text need only live for the call.
struct AmbrelInitRecord
{
    uint32_t size;          // sizeof(AmbrelInitRecord)
    const char* appcastURL; // NUL-terminated Latin-1
    uint32_t reserved1;     // 0
    uint32_t reserved2;     // 0
    uint32_t reserved3;     // 0
};

// The running application as the framework's dialogs and version comparison see it.
struct AmbrelHost
{
    QString name;           // shown in the dialogs
    QString version;        // compared with the appcast: "major.minor.build.revision"
    QString displayVersion; // shown as "you have ..."; the version when empty
    // Receives the framework's log lines, failures with isError true; without it they go to the
    // "ambrel" logging category.
    std::function<void(bool isError, const QString& line)> log;
};

// Call before the first check; a later call replaces the host.
void AmbrelSetHost(const AmbrelHost& host);

// Takes the appcast address; 0 on success, else an AmbrelResult. A failed call leaves the
// framework as it was.
int AmbrelInitialize(const AmbrelInitRecord* record);

// Starts a check; userInitiated is true when the user asked from the menu. Only then are
// "up to date" and failures shown; a new version is always offered. Does nothing before a
// successful AmbrelInitialize; while a check runs, a second one only joins it.
void AmbrelCheckForUpdates(bool userInitiated);
