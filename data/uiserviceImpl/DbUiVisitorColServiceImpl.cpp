#include "DbUiVisitorColServiceImpl.h"

#include "RecordOwnership.h"
#include "UIVisitorCol.h"

#include <QSet>

DbUiVisitorColServiceImpl::DbUiVisitorColServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiVisitorColServiceImpl::~DbUiVisitorColServiceImpl()
{
    qDeleteAll(m_columns);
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
    if (column)
        m_columns.append(new UIVisitorCol(column));
}

void DbUiVisitorColServiceImpl::VisitorColList(QList<UIVisitorCol*> columns)
{
    const QList<UIVisitorCol*> kept = RecordOwnership::Distinct(columns);
    const QSet<UIVisitorCol*> keptSet(kept.cbegin(), kept.cend());
    for (UIVisitorCol* column : qAsConst(m_columns)) {
        if (!keptSet.contains(column))
            column->deleteLater();
    }
    m_columns = kept;
}
