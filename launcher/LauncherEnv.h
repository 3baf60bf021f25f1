#pragma once

#include <string>

// How the launcher prepares the environment of the programs it starts.
namespace LauncherEnv {

enum class QtDirState {
    NoConfig, // no settings file: nothing to change, no message
    Found,    // QTDIR read
    Broken    // file present, QTDIR missing or empty: the launcher stops
};

struct QtDir
{
    QtDirState state = QtDirState::NoConfig;
    std::string value;
};

// "$XDG_CONFIG_HOME/Tovira/launcher.conf" ("~/.config" when unset).
std::string ConfigPath();

// Reads "QTDIR=<folder>" from the settings file; blank lines, "#" and ";"
// comments and "[section]" lines are skipped.
QtDir ReadQtDir(const std::string& configPath);

// "<qtDir>/lib" in front of the current library path.
std::string LibraryPathWith(const std::string& qtDir, const char* currentLibraryPath);

// Folder of the launcher's own file.
std::string ProgramDir();

// Milliseconds between two attempts to start the supervisor;
// TV_LAUNCHER_RETRY_MS may change it (tests do).
int RetryPeriodMs();

} // namespace LauncherEnv
