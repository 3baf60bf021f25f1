#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <string>

// Rows a test sees arrive in a view, each of which must come into sight
// within its time after it came, on the program's clock. One still out of
// sight when its time is up is a failure, told once, with what the view
// looked like then.
class ArrivalsInSight
{
public:
    using InSight = std::function<bool(const QString& key)>;
    using Describe = std::function<std::string()>;

    ArrivalsInSight(qint64 withinMs, InSight inSight, Describe describe);

    // The row of that key came then.
    void Came(const QString& key, qint64 atMs);
    // Judges each row not judged yet: in sight now, or late once its time is up.
    void Judge(qint64 nowMs);

    int Count() const { return int(m_cameAt.size()); }
    int Judged() const { return int(m_judged.size()); }

private:
    const qint64 m_withinMs;
    const InSight m_inSight;
    const Describe m_describe;
    QHash<QString, qint64> m_cameAt;
    QSet<QString> m_judged;
};
