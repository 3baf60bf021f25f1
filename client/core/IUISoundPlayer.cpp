/*
 * Hands the parent to QObject, which deletes the player with it.
 */
#include "IUISoundPlayer.h"

IUISoundPlayer::IUISoundPlayer(QObject* parent)
    : QObject(parent)
{
}

IUISoundPlayer::~IUISoundPlayer() = default;
