/*
 * Provides a model and an observer that write what they are told as short texts into a list owned
 * by the test. With one list shared by several of them, a single comparison covers the order of
 * observers and hooks. Both keep only a pointer to it, so the list has to outlive them.
 */
#pragma once

#include "IUIObserverImp.h"
#include "UIModelBase.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>

#include <functional>

// A model that writes down every hook call into a shared journal.
class JournalModel : public UIModelBase
{
public:
    explicit JournalModel(QStringList* journal)
        : m_journal(journal)
    {
    }

    void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) override
    {
        // The two texts fill %1 and %2 in one call, and the count then takes %3: type ROWS, key g1
        // and two objects give "hook-list:ROWS:g1:2".
        m_journal->append(QStringLiteral("hook-list:%1:%2:%3").arg(type, strKey).arg(infoList.size()));
    }
    void Lazy_RemoveCache(QString type, QString strKey, QObject*) override
    {
        m_journal->append(QStringLiteral("hook:%1:%2").arg(type, strKey));
        if (m_hook)
            m_hook();
    }
    bool IsCheckByKey(QString, QString, QObject*) override { return true; }
    // Called after each object notification's hook.
    void SetHook(std::function<void()> hook) { m_hook = std::move(hook); }

private:
    QStringList* m_journal;
    std::function<void()> m_hook;
};

// An observer that writes down what it hears and on which thread.
class JournalObserver : public IUIObserverImp
{
public:
    JournalObserver(QString name, QStringList* journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {
    }

    void UpdateObject(QString type, QObject*) override
    {
        // Written before the callback runs, so whatever the callback sets off appears later in the
        // journal.
        m_journal->append(QStringLiteral("%1:%2").arg(m_name, type));
        // Once false it stays false, so a single update on another thread is enough. List updates
        // are not checked.
        m_onGuiThread = m_onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        if (m_onUpdate)
            m_onUpdate();
    }
    void UpdateList(QString type, QList<QObject*> infoList) override
    {
        m_journal->append(QStringLiteral("%1:%2:%3").arg(m_name, type).arg(infoList.size()));
    }

    // Also true while no object update has come, so it says something only after one.
    bool AlwaysOnGuiThread() const { return m_onGuiThread; }
    void OnUpdate(std::function<void()> fn) { m_onUpdate = std::move(fn); }

private:
    QString m_name;
    QStringList* m_journal;
    bool m_onGuiThread = true;
    std::function<void()> m_onUpdate;
};
