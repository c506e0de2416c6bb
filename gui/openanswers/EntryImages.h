#pragma once

#include <QIcon>

class CForme;

// The images that tell a lemma from a form in the lists of entries (the dictionary, the choice of
// forms), made once and shared by a list's items: the style makes an image anew from its file at
// each request, which over tens of thousands of forms takes seconds and gigabytes.
class EntryImages {
public:
    // From the application's style.
    EntryImages();

    const QIcon& Of(const CForme& entry) const;

private:
    QIcon m_lemma;
    QIcon m_form;
};
