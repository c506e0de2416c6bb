#pragma once

#include <QApplication>

#include "framework/DocumentSource.h"

namespace bench {

// A window as the program opens it, for the benchmarks of the windows: its document opened on the
// source, then its view filled, sized and shown, and the events of its showing handled. `opened`
// says whether the document opened; the view leaves the document when the window goes.
template <class Document, class View> struct Window {
    Document document;
    View view;
    bool opened = false;

    explicit Window(const DocumentSource& source) {
        opened = document.OnOpenDocument(source);
        if (!opened)
            return;
        document.AddView(view);
        view.OnInitialUpdate();
        view.resize(800, 600);
        view.show();
        QApplication::processEvents();
    }
    ~Window() {
        if (opened)
            document.RemoveView(view);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

} // namespace bench
