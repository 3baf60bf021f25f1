/*
 * A parent, when given, deletes this object along with itself.
 */
#include "DbUiVisitorSignal.h"

DbUiVisitorSignal::DbUiVisitorSignal(QObject* parent)
    : QObject(parent)
{
}

DbUiVisitorSignal::~DbUiVisitorSignal() = default;
