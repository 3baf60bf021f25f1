#pragma once

#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;
class UISystemTipData;

// The notification controls of one event type, shared by the notification
// dialog and the personal settings page: both forms name them alike, so
// either form can be handed in. Maps a record to the controls and back.
class UIMessageTipControls
{
public:
    enum SoundChoice { NoSound = 0, DefaultSound = 1, CustomSound = 2 };
    // How the sound choice treats the file box when a record is shown.
    enum class FileBox
    {
        AsStored,    // the stored file name stays whatever the choice
        FollowChoice // no sound empties it, the default sound puts its path in
    };

    template <class Form>
    explicit UIMessageTipControls(Form* form, FileBox fileBox)
        : m_enable(form->m_enableRadioBtn)
        , m_disable(form->m_disableRadioBtn)
        , m_group(form->m_groupBox)
        , m_noTip(form->m_noTipRBtn)
        , m_bubble(form->m_bubbleRBtn)
        , m_sound(form->m_selectTypeCBox)
        , m_file(form->m_fileNameLineText)
        , m_browse(form->m_browserBtn)
        , m_audition(form->m_auditionBtn)
        , m_twinkle(form->m_twinkleRBtn)
        , m_showMain(form->m_showMainRBtn)
        , m_fileBox(fileBox)
    {
    }

    // The default sound: the program's folder put into "%1/wav/msg.wav".
    static QString DefaultVoiceFileName();
    // "%1" in a stored file name stands for the program's folder.
    static QString ExpandAppFolder(QString fileName);
    // The record as the controls show it in the given file box mode.
    static void AsShown(UISystemTipData* tip, FileBox fileBox);

    // A null record shows the defaults of the controls.
    void Show(const UISystemTipData* tip);
    // Puts the controls into the record; its type stays.
    void Store(UISystemTipData* tip) const;
    // The sound choice changed: enables browse and audition to match.
    void SoundChoiceChanged(int index);
    void SetGroupEnabled(bool enabled);
    void Browse(QWidget* parent);
    void Audition() const;

private:
    void UpdateSoundButtons(int index);

    QRadioButton* m_enable;
    QRadioButton* m_disable;
    QGroupBox* m_group;
    QRadioButton* m_noTip;
    QRadioButton* m_bubble;
    QComboBox* m_sound;
    QLineEdit* m_file;
    QToolButton* m_browse;
    QToolButton* m_audition;
    QRadioButton* m_twinkle;
    QRadioButton* m_showMain;
    FileBox m_fileBox;
};
