/*
 * Only builds and destroys the notifier; moc generates the signal bodies.
 */
#include "DbUiChatSignal.h"

DbUiChatSignal::DbUiChatSignal(QObject* parent)
    : QObject(parent)
{
}

DbUiChatSignal::~DbUiChatSignal() = default;
