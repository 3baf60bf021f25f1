#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>

// Shared by the libFuzzer targets and the tests of their checks: a private
// application-data folder, no log output, and inputs that name the file they
// stand for.
namespace FuzzSupport {

// Sets the environment up once for a fuzz target (an application object, a
// folder of its own); safe to call from every input.
void Init();
// Makes folder the one the checks write their files to; its appdata and
// config sub-folders must be APPDATA's and XDG_CONFIG_HOME's.
void UseDir(const QString& folder);
// The folder the checks write their files to.
QString Dir();

QByteArray Bytes(const uint8_t* data, size_t size);

// An input "<name>\n<content>": the name picks one of names (an unknown
// name picks by the first byte), the rest is the content.
struct NamedInput
{
    int index = 0;
    QByteArray content;
};
NamedInput Split(const QByteArray& input, const QStringList& names);

// Writes the content to the file, replacing it.
void Put(const QString& path, const QByteArray& content);

// A property of what was read does not hold.
class Broken : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reports the broken property: thrown as Broken, which a test of the check
// catches, and which Checked turns into the fuzz target's stop.
[[noreturn]] void Fail(const char* what);

// Runs one input's checks in a fuzz target: a broken property stops the run
// with its message, and libFuzzer keeps the input that did it.
void Checked(const std::function<void()>& checks);

} // namespace FuzzSupport
