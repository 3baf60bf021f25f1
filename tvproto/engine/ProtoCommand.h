#pragma once

#include <QList>
#include <QPair>
#include <QString>

// One command as the client sent it: its name and its arguments by name, in
// the order of the call.
struct ProtoCommand
{
    QString name;
    QList<QPair<QString, QString>> args;

    ProtoCommand() = default;
    explicit ProtoCommand(const QString& commandName)
        : name(commandName)
    {
    }
    ProtoCommand& Add(const QString& key, const QString& value)
    {
        args.append(qMakePair(key, value));
        return *this;
    }
    QString Arg(const QString& key) const
    {
        for (const auto& arg : args) {
            if (arg.first == key)
                return arg.second;
        }
        return QString();
    }
};
