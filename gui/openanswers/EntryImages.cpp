/*
 * Takes two icons once from the application style. Of answers the lemma icon for any entry that
 * dynamic_cast finds to be a CFormeLemmatisee, and the form icon otherwise.
 */
#include "gui/openanswers/EntryImages.h"

#include "openanswers/FormeLemmatisee.h"

#include <QApplication>
#include <QStyle>

EntryImages::EntryImages()
    : m_lemma(QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon)),
      m_form(QApplication::style()->standardIcon(QStyle::SP_FileIcon)) {}

const QIcon& EntryImages::Of(const CForme& entry) const {
    return dynamic_cast<const CFormeLemmatisee*>(&entry) != nullptr ? m_lemma : m_form;
}
