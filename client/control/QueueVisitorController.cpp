/*
 * Creates the controller without a parent; Init does nothing.
 */
#include "QueueVisitorController.h"

QueueVisitorController::QueueVisitorController()
    : QObject(nullptr)
{
}

void QueueVisitorController::Init() {}
