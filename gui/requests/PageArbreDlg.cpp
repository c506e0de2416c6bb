/*
 * A profile page for rows or columns whose edit step opens a CProfilDlg on the profile being
 * edited.
 */
#include "gui/requests/PageArbreDlg.h"

#include "app/StringTable.h"
#include "gui/requests/ProfilDlg.h"

CPageArbreDlg::CPageArbreDlg(CContexteEtude& context, const std::int32_t& level, bool rowSide, QWidget* parent)
    : ProfilePage(context, level,
                  rowSide ? QStringLiteral("&Sélection des lignes...") : QStringLiteral("Sélection des co&lonnes..."),
                  StringTable::kSelectionnerUneQuestion, parent) {
    setObjectName(QStringLiteral("CPageArbreDlg"));
}

bool CPageArbreDlg::EditProfile(CProfil& edited) {
    CProfilDlg dialog(m_context, m_level, edited, false, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The profile is copied back only on acceptance, so a cancelled dialog leaves the caller's
    // profile untouched.
    edited = dialog.GetProfil();
    return true;
}
