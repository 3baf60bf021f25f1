/*
 * Checks that the agent's phrase tree survives a trip through its file. The tree hangs below the
 * node with id "-1" in the DbUiService singleton, so FreshStore has to run before a target builds
 * one, and it discards what an earlier input left. CheckSaveReadsBack saves, takes an outline,
 * replaces the store, loads and takes a second outline. The outlines are plain text, so the first
 * does not depend on nodes of the released store.
 */
#include "FuzzPhrases.h"

#include "CommonWordLimits.h"
#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "FuzzSupport.h"
#include "UICommonWordInfo.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"

#include <QFile>
#include <QPair>
#include <QVector>

namespace {

// FreshStore logs in under this name and FilePath builds the folder from it; if the two differed,
// the checks would look for the file in another agent's folder.
const char kUser[] = "fuzz";

DbUiCommonWordService* Words()
{
    return DbUiService::GetInstance()->CommonWordService();
}

UICommonWordInfo* OwnRoot()
{
    return static_cast<UICommonWordInfo*>(Words()->GetCommonWordInfoById(QStringLiteral("-1"), QString(), nullptr));
}

// What a text is once written to the file and read again.
QString AsStored(const QString& text)
{
    // A lone surrogate has no UTF-8 form and comes back as another character; comparing the raw
    // text would report a difference that the encoding alone causes.
    return QString::fromUtf8(text.toUtf8());
}

} // namespace

namespace FuzzPhrases {

void FreshStore()
{
    DbUiService::Release();
    auto* user = new UIUserInfo;
    user->UserId(QLatin1String(kUser));
    DbUiService::GetInstance()->UserInfoService()->UserInfo(user);
}

QStringList OwnOutline()
{
    QStringList out;
    const UICommonWordInfo* root = OwnRoot();
    if (!root)
        return out;
    // A stack of its own instead of recursion, so nesting depth costs no call stack. Siblings are
    // pushed last to first because takeLast() pops from the end: a node comes out before its
    // children, and these before its next sibling.
    QVector<QPair<const UICommonWordInfo*, int>> open;
    const QList<UICommonWordInfo*> top = root->ChildList();
    for (int i = top.size() - 1; i >= 0; --i) {
        // The file leaves the company's phrases out.
        if (top.at(i) && top.at(i)->Id() != QLatin1String("company"))
            open.append({top.at(i), 0});
    }
    while (!open.isEmpty()) {
        const QPair<const UICommonWordInfo*, int> next = open.takeLast();
        const UICommonWordInfo* node = next.first;
        // A folder below the top keeps no hot key in the file.
        const QString hotKey = node->IsDir() && next.second > 0 ? QString() : node->HotKey();
        // The depth becomes leading spaces: a phrase one level down with id b, no title, content c
        // and hot key F1 gives " b||c|F1|phrase".
        out.append(QString(next.second, QLatin1Char(' ')) + QStringList{AsStored(node->Id()), AsStored(node->Title()),
                                                                         AsStored(node->Content()), AsStored(hotKey),
                                                                         node->IsDir() ? "dir" : "phrase"}
                                                                 .join(QLatin1Char('|')));
        const QList<UICommonWordInfo*> children = node->ChildList();
        for (int i = children.size() - 1; i >= 0; --i) {
            if (children.at(i))
                open.append({children.at(i), next.second + 1});
        }
    }
    return out;
}

File RealFile()
{
    return {[] { Words()->SaveCommonWordToLocal(); }, [] { Words()->InitCommonWordFromLocal(); }};
}

QString FilePath()
{
    return UtilsHelper::GetUserDataDir(QLatin1String(kUser)) + QStringLiteral("/commonword.conf");
}

void CheckSaveReadsBack(const File& file)
{
    const UICommonWordInfo* root = OwnRoot();
    // With any earlier file gone, a file found after save() can only come from that call.
    QFile::remove(FilePath());
    file.save();
    if (root && !CommonWordLimits::Measure(root->ChildList()).Within()) {
        if (QFile::exists(FilePath()))
            FuzzSupport::Fail("a phrase tree beyond the bounds was saved");
        return;
    }
    // Has to come before FreshStore, which replaces the tree it describes; root must not be used
    // after that either.
    const QStringList before = OwnOutline();
    FreshStore();
    file.load();
    if (OwnOutline() != before)
        FuzzSupport::Fail("the saved phrase file does not read back as the same tree");
}

} // namespace FuzzPhrases
