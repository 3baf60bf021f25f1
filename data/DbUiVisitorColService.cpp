/*
 * Gives access to the stored column list by passing calls to the store. Creating and freeing a
 * column use m_store directly; clearing, adding, replacing and copying out the list go through
 * Locked.
 */
#include "DbUiVisitorColService.h"

#include "CopyOut.h"
#include "DbUiVisitorColServiceImpl.h"
#include "UIVisitorCol.h"

DbUiVisitorColService::DbUiVisitorColService(DbUiService* owner)
    : DbUiFacade<DbUiVisitorColServiceImpl>(owner)
{
}

DbUiVisitorColService::~DbUiVisitorColService() = default;

UIVisitorCol* DbUiVisitorColService::CreateInfo(UIVisitorCol* source)
{
    return m_store->CreateInfo(source);
}

void DbUiVisitorColService::FreeObj(UIVisitorCol* column)
{
    m_store->FreeObj(column);
}

void DbUiVisitorColService::Clear()
{
    Locked([](Store* s) { s->Clear(); });
}

void DbUiVisitorColService::AddVisitorCol(UIVisitorCol* column)
{
    Locked([&](Store* s) { s->AddVisitorCol(column); });
}

int DbUiVisitorColService::VisitorColList(const QString& typeKey, ConstructionData* factory, void* container)
{
    // The list is fetched and copied in one locked step, so another locked call cannot change it
    // in between.
    return Locked([&](Store* s) { return CopyOut::List(s->VisitorColList(), typeKey, factory, container); });
}

void DbUiVisitorColService::VisitorColList(QList<UIVisitorCol*> columns)
{
    // Moves the list of pointers out of the by-value parameter; the column objects stay where they
    // are.
    Locked([&](Store* s) { s->VisitorColList(std::move(columns)); });
}
