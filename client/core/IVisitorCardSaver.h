#pragma once

#include <QString>

class UICardInfo;

// What the card models ask of the visitor card controller: they sit below it
// and reach it only through this door, which the framework opens at start-up.
class IVisitorCardSaver
{
public:
    virtual ~IVisitorCardSaver() = default;

    virtual void SaveVisitorCard(const UICardInfo& card, const QString& viewId, bool hasId,
                                 const QString& firstFlag, const QString& secondFlag, bool isNew) = 0;

    static IVisitorCardSaver* Instance() { return s_instance; }
    static void Install(IVisitorCardSaver* saver) { s_instance = saver; }

private:
    static inline IVisitorCardSaver* s_instance = nullptr;
};
