#pragma once

#include "MContactItemData.h"

#include <QString>

#include <memory>

// A contact tree node of that kind, kept by `owner` (a container of
// unique_ptr): its key names it everywhere the tree looks.
template <class Owner>
MContactItemData* MakeContactNode(Owner& owner, const QString& key, int type)
{
    auto node = std::make_unique<MContactItemData>();
    node->SetKey(key);
    node->SetUserId(key);
    node->SetStaticId(key);
    node->SetNodeType(type);
    node->SetName(key);
    owner.push_back(std::move(node));
    return owner.back().get();
}
