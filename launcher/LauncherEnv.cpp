/*
 * Works out paths and settings from environment variables, a small configuration file and the
 * running program's own location. ConfigPath names the file that ReadQtDir can parse, and the
 * directory found there suits LibraryPathWith. The functions keep no state between calls.
 */
#include "LauncherEnv.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <limits.h>
#include <unistd.h>

namespace {

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

namespace LauncherEnv {

std::string ConfigPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A variable set to nothing counts as unset and falls back to HOME.
    if (config && *config) {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/Tovira/launcher.conf";
}

QtDir ReadQtDir(const std::string& configPath)
{
    QtDir result;
    if (access(configPath.c_str(), F_OK) != 0)
        return result;
    // From here the file exists, so it stays Broken until a QTDIR line with a value turns up.
    result.state = QtDirState::Broken;
    std::ifstream in(configPath);
    std::string line;
    while (in && std::getline(in, line)) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#' || text[0] == ';' || text[0] == '[')
            continue;
        const size_t eq = text.find('=');
        if (eq == std::string::npos || Trim(text.substr(0, eq)) != "QTDIR")
            continue;
        const std::string value = Trim(text.substr(eq + 1));
        // The last non-empty value wins; a later empty "QTDIR=" does not undo an earlier one.
        if (!value.empty()) {
            result.state = QtDirState::Found;
            result.value = value;
        }
    }
    return result;
}

std::string LibraryPathWith(const std::string& qtDir, const char* currentLibraryPath)
{
    std::string path = qtDir + "/lib";
    // An empty list is not appended, because the dynamic loader takes an empty entry as the
    // current directory.
    if (currentLibraryPath && *currentLibraryPath)
        path += std::string(":") + currentLibraryPath;
    return path;
}

std::string ProgramDir()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return ".";
    const std::string self(buffer, static_cast<size_t>(length));
    const size_t slash = self.rfind('/');
    // "/opt/app/run" gives "/opt/app"; a program directly under the root gives "/" instead of an
    // empty string.
    return slash == std::string::npos || slash == 0 ? std::string("/") : self.substr(0, slash);
}

int RetryPeriodMs()
{
    const char* text = std::getenv("TV_LAUNCHER_RETRY_MS");
    if (text && *text) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        // The whole text must be a number from 1 to 600000: "500" is taken, while "500ms" and "0"
        // give 2000.
        if (end && *end == '\0' && value > 0 && value <= 600000)
            return static_cast<int>(value);
    }
    return 2000;
}

} // namespace LauncherEnv
