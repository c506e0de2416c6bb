#pragma once

#include <QApplication>

#include "framework/DocumentSource.h"

namespace bench {

// A window as the program opens it, for the benchmarks of the windows: its document opened on the
// source with its view, as the program's templates open it, then the view filled, sized and shown,
// and the events of its showing handled. `opened` says whether the document opened; the view
// leaves the document when the window goes.
template <class Document, class View> struct Window {
    Document document;
    View view;
    bool opened = false;

    explicit Window(const DocumentSource& source) {
        document.AddView(view);
        opened = document.OnOpenDocument(source);
        if (!opened)
            return;
        view.OnInitialUpdate();
        view.resize(800, 600);
        view.show();
        QApplication::processEvents();
    }
    ~Window() { document.RemoveView(view); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

} // namespace bench
