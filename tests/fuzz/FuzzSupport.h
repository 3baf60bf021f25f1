#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// Shared by the libFuzzer targets: one application object, a private
// application-data folder, no log output, and inputs that name the file they
// stand for.
namespace FuzzSupport {

// Sets the environment up once; safe to call from every input.
void Init();
// A folder of the run's own, for the files an input is written to.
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

// Stops the run with a message: libFuzzer keeps the input that did it.
[[noreturn]] void Fail(const char* what);

} // namespace FuzzSupport
