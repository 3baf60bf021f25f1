/*
 * Carries one notification record to a form's controls and back, and keeps the sound buttons and
 * file box in step with the sound choice. The host owns the form and forwards its signals here;
 * Show and Store do the two directions. The file box mode given at construction decides whether a
 * change of sound also rewrites the file name.
 */
#include "UIMessageTipControls.h"

#include "IUIController.h"
#include "UIOpenFileDialog.h"
#include "UISingleton.h"
#include "UISystemTipData.h"
#include "UtilsHelper.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

QString UIMessageTipControls::DefaultVoiceFileName()
{
    return UtilsHelper::GetAppDirPath() + QLatin1String("/wav/msg.wav");
}

QString UIMessageTipControls::ExpandAppFolder(QString fileName)
{
    // With the program in "C:/App", "%1/wav/msg.wav" becomes "C:/App/wav/msg.wav"; a name without
    // "%1" comes back unchanged.
    return fileName.replace(QLatin1String("%1"), UtilsHelper::GetAppDirPath());
}

// Changes the record it is given, so callers pass a copy of a stored one. A voice type other than
// "0" and "1" keeps the expanded name in both modes.
void UIMessageTipControls::AsShown(UISystemTipData* tip, FileBox fileBox)
{
    tip->SetVoiceFileName(ExpandAppFolder(tip->GetVoiceFileName()));
    if (fileBox != FileBox::FollowChoice)
        return;
    if (tip->GetVoiceType() == QLatin1String("0"))
        tip->SetVoiceFileName(QString());
    else if (tip->GetVoiceType() == QLatin1String("1"))
        tip->SetVoiceFileName(DefaultVoiceFileName());
}

void UIMessageTipControls::Show(const UISystemTipData* tip)
{
    if (!tip) {
        m_bubble->setChecked(true);
        m_showMain->setChecked(true);
        m_file->clear();
        m_sound->setCurrentIndex(NoSound);
        SoundChoiceChanged(NoSound);
        return;
    }
    const bool enable = tip->IsEnable();
    (enable ? m_enable : m_disable)->setChecked(true);
    // Set directly, because setChecked does not send the clicked signal that the hosts use to
    // switch the group.
    m_group->setEnabled(enable);
    (tip->IsBubbleTip() ? m_bubble : m_noTip)->setChecked(true);
    (tip->IsShowMainWndTip() ? m_showMain : m_twinkle)->setChecked(true);
    // Must come before the sound choice, which may replace this text in FollowChoice mode.
    m_file->setText(tip->GetVoiceFileName());
    const QString voiceType = tip->GetVoiceType();
    if (voiceType == QLatin1String("0") || voiceType == QLatin1String("1") || voiceType == QLatin1String("2")) {
        m_sound->setCurrentIndex(voiceType.toInt());
        // Called directly because setCurrentIndex sends no signal when the index stays the same,
        // as between two records of type "2".
        SoundChoiceChanged(m_sound->currentIndex());
    } else {
        // An unknown choice keeps the previous one and the stored file name.
        UpdateSoundButtons(m_sound->currentIndex());
    }
}

void UIMessageTipControls::Store(UISystemTipData* tip) const
{
    tip->IsEnable(m_enable->isChecked());
    tip->IsBubbleTip(m_bubble->isChecked());
    tip->IsShowMainWndTip(m_showMain->isChecked());
    tip->SetVoiceFileName(m_file->text());
    // The index itself is the stored type, custom sound being "2", so the box's entries must keep
    // the order of SoundChoice.
    tip->SetVoiceType(QString::number(m_sound->currentIndex()));
}

void UIMessageTipControls::UpdateSoundButtons(int index)
{
    if (index < NoSound || index > CustomSound)
        return;
    m_audition->setEnabled(index != NoSound);
    m_browse->setEnabled(index == CustomSound);
}

void UIMessageTipControls::SoundChoiceChanged(int index)
{
    if (index < NoSound || index > CustomSound)
        return;
    UpdateSoundButtons(index);
    if (m_fileBox != FileBox::FollowChoice)
        return;
    // A custom sound leaves the text alone, so the earlier path remains until another is picked.
    if (index == NoSound)
        m_file->clear();
    else if (index == DefaultSound)
        m_file->setText(DefaultVoiceFileName());
}

void UIMessageTipControls::SetGroupEnabled(bool enabled)
{
    m_group->setEnabled(enabled);
}

void UIMessageTipControls::Browse(QWidget* parent)
{
    const QString path = UIOpenFileDialog::Ask(parent, QObject::tr("Open File"), QString(),
                                               QObject::tr("Wav (*.wav *.mp3 )"));
    if (!path.isEmpty())
        m_file->setText(path);
}

void UIMessageTipControls::Audition() const
{
    UISingleton<IUIController>::GetInstance()->PlaySound(QStringLiteral("audition"), m_file->text().trimmed());
}
