#include "MovedPress.h"

MovedPress MovedPress::Judge(const QList<RowsLook>& looks, int y, qint64 pressedAt, const QString& who, int settleMs)
{
    MovedPress verdict;
    if (pressedAt < 0) {
        verdict.there = QStringLiteral("press time unknown");
        return verdict;
    }
    // The last look painted at or before the press is what the hand saw.
    auto it = looks.crbegin();
    while (it != looks.crend() && it->at > pressedAt)
        ++it;
    if (it == looks.crend()) {
        verdict.there = QStringLiteral("no look");
        return verdict;
    }
    const QString then = it->At(y);
    verdict.there = then.isEmpty() ? QStringLiteral("-") : then;
    if (then.isEmpty() || RowsWhoOf(then) != who)
        return verdict;
    const qint64 from = pressedAt - settleMs;
    qint64 since = it->at;
    for (; it != looks.crend(); ++it) {
        if (it->At(y) != then) {
            verdict.there += QStringLiteral(" stood %1 ms").arg(pressedAt - since);
            return verdict;
        }
        since = it->at;
        if (it->at <= from) {
            verdict.right = true;
            return verdict;
        }
    }
    // The looks begin within the settling time: how long it stood is not known.
    verdict.there += QStringLiteral(" looked at only since %1 ms").arg(pressedAt - looks.constFirst().at);
    return verdict;
}
