/*
 * Gives the edition main windows a shared base: it builds and owns the base form and answers
 * window events with empty bodies, so a derived window such as MedicalMainWnd overrides just those
 * it handles. The remaining methods are helpers that mask numbers in a text, send a web page
 * address to the UI controller, and open a lock window for the current account.
 */
#include "ToviraMainWnd.h"

#include "IUIController.h"
#include "LockStateFile.h"
#include "MobileNumberMask.h"
#include "UILockWnd.h"
#include "UISingleton.h"
#include "WebPageAddress.h"
#include "ui_ToviraMainWnd.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UtilsHelper.h"

ToviraMainWnd::ToviraMainWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::ToviraMainWnd)
{
    m_ui->setupUi(this);
}

ToviraMainWnd::~ToviraMainWnd()
{
    // Frees the form's pointer holder; the widgets are children of this window and go later, in
    // the QWidget destructor.
    delete m_ui;
}

// These defaults neither read nor free the pointers passed to them.
void ToviraMainWnd::GetCurrentChatRecordListResult(QString, QString, QString) {}
void ToviraMainWnd::TransChatSent(QString, QString, int) {}
void ToviraMainWnd::ReceiveMessage(CommInfo*) {}
void ToviraMainWnd::VMVisitorTempRemove(QStringList) {}
void ToviraMainWnd::VMVisitorRemove(QStringList) {}
void ToviraMainWnd::GetRebotResultEnd(QList<CommInfo*>) {}
void ToviraMainWnd::ReceiveChatCloseMsg(QString, QString, QString) {}
void ToviraMainWnd::CreateTransferChat(UIChatInfo*, QString) {}
void ToviraMainWnd::CreateTempChat(UIChatInfo*) {}
void ToviraMainWnd::CustomerPresenceChanged(QString, EPRESENCESTATUS, EPRESENCESTATUS) {}
void ToviraMainWnd::AddWaitQueueInfo(UIWaitVisitorInfo*) {}
void ToviraMainWnd::RemoveWaitQueueInfoByVid(QString) {}
void ToviraMainWnd::GetVisitorInfoResult(QString, UICardInfo*) {}
void ToviraMainWnd::AddVisitor(UIVisitorInfo*) {}
void ToviraMainWnd::SetVisitorStatus(QString, EVISITORSTATUS, EVISITORSTATUS) {}
void ToviraMainWnd::GetAIChatSizeFinished(QString) {}
void ToviraMainWnd::ReceiveAIMessage(QString, QString, QString, QString) {}
void ToviraMainWnd::Received_Im_AI_Robot_Message(QString) {}
void ToviraMainWnd::R_ActivateShortcut(quint32, quint32) {}

QString ToviraMainWnd::HideMobileNumber(const QString& text)
{
    return MaskMobileNumbers(text);
}

void ToviraMainWnd::ShowWebPageByType(int type)
{
    const QUrl address = WebPageAddress::Build(type);
    // An empty address ends the call before the controller is reached.
    if (address.isEmpty())
        return;
    // FullyEncoded keeps the address percent-encoded, so a space travels as %20.
    UISingleton<IUIController>::GetInstance()->SendGotoUrl(WebPageAddress::ProcessName(type),
                                                             address.toString(QUrl::FullyEncoded));
}

UILockWnd* ToviraMainWnd::ShowLockWnd(const TipFunction& tip)
{
    // With no parent, closing is what frees this window; the returned pointer dangles afterwards,
    // so callers should hold it in a QPointer.
    auto* lock = new UILockWnd(nullptr);
    lock->setAttribute(Qt::WA_DeleteOnClose);
    lock->SetTipFunction(tip);
    lock->KeepStateFor(LockStateFile::CurrentAccount());
    lock->show();
    return lock;
}
