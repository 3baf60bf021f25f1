/*
 * Holds the column records, either appended one by one as copies or replaced as a whole list taken
 * from the caller. Both ways pass records to StoreRecordHome::Keep with the thread that built the
 * store, and both keep nulls out of m_columns.
 */
#include "DbUiVisitorColServiceImpl.h"

#include "RecordOwnership.h"
#include "StoreRecordHome.h"
#include "UIVisitorCol.h"

#include <QSet>

DbUiVisitorColServiceImpl::DbUiVisitorColServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_home(QThread::currentThread())
{
}

DbUiVisitorColServiceImpl::~DbUiVisitorColServiceImpl()
{
    RecordOwnership::DeleteAll(m_columns);
}

UIVisitorCol* DbUiVisitorColServiceImpl::CreateInfo(UIVisitorCol* source)
{
    return new UIVisitorCol(source);
}

void DbUiVisitorColServiceImpl::FreeObj(UIVisitorCol* column)
{
    delete column;
}

void DbUiVisitorColServiceImpl::Clear()
{
}

void DbUiVisitorColServiceImpl::AddVisitorCol(UIVisitorCol* column)
{
    if (!column)
        return;
    auto* copy = new UIVisitorCol(column);
    StoreRecordHome::Keep(copy, m_home);
    m_columns.append(copy);
}

void DbUiVisitorColServiceImpl::VisitorColList(QList<UIVisitorCol*> columns)
{
    // With a and b held and b, null, c, b given, kept is b, c: only a is released, through
    // deleteLater.
    const QList<UIVisitorCol*> kept = RecordOwnership::Distinct(columns);
    const QSet<UIVisitorCol*> keptSet(kept.cbegin(), kept.cend());
    for (UIVisitorCol* column : qAsConst(m_columns)) {
        if (!keptSet.contains(column))
            column->deleteLater();
    }
    for (UIVisitorCol* column : kept)
        StoreRecordHome::Keep(column, m_home);
    m_columns = kept;
}
