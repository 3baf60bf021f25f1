#pragma once

// Shared pieces of the summary-tag, work-order and small chat dialog tests:
// tags in the store, the tips that pop up, and forced painting of lists
// whose row widgets are made while they are painted.

#include "BaseWnd.h"
#include "UIMessageTip.h"

#include "DbUiOtherService.h"
#include "DbUiService.h"
#include "UISummarizeInfo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

namespace Tags {

struct TagSeed
{
    TagSeed(const char* id_, const QString& title_, const char* sortIndex_, const char* type_ = "0",
            const char* color_ = "")
        : id(QString::fromUtf8(id_)), title(title_), sortIndex(QString::fromUtf8(sortIndex_)),
          type(QString::fromUtf8(type_)), color(QString::fromUtf8(color_))
    {
    }
    QString id;
    QString title;
    QString sortIndex;
    QString type;
    QString color;
};

inline void StoreTags(const QList<TagSeed>& seeds)
{
    DbUiOtherService* other = DbUiService::GetInstance()->OtherService();
    other->ClearSummaryTagList();
    for (const TagSeed& seed : seeds) {
        UISummarizeInfo tag;
        tag.Id(seed.id);
        tag.Title(seed.title);
        tag.SortIndex(seed.sortIndex);
        tag.Type(seed.type);
        tag.Color(seed.color);
        other->AddSummaryTag(tag);
    }
}

// The texts of the tips on screen; closes them.
inline QStringList TakeTips()
{
    QStringList texts;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<BaseWnd*>(top);
        if (!frame || !frame->isVisible())
            continue;
        for (UIMessageTip* tip : frame->findChildren<UIMessageTip*>())
            texts.append(tip->Content());
        frame->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return texts;
}

// Row widgets are made when rows are painted (Qt 5 index widgets): paint now.
inline void PaintRows(QAbstractItemView* view)
{
    view->resize(view->size().expandedTo(QSize(300, 400)));
    view->grab();
}

} // namespace Tags
