/*
 * Keeps the document side of the document/view link: a list of view pointers held in step with
 * each view's back pointer, a title taken from the path and pushed to the views' frames, and
 * closing. Closing destroys every frame or lone view, empties the contents and has the template
 * destroy the document. Removing the last view starts closing when auto-delete is on, except while
 * a close is already running, which m_closing guards. The command map answers kFileClose before
 * the base target handles anything.
 */
#include "framework/Document.h"

#include "framework/DocTemplate.h"
#include "framework/FrameworkCommands.h"
#include "framework/MDIChildWnd.h"
#include "framework/View.h"

#include <QWidget>
#include <algorithm>
#include <filesystem>

const CommandEntry<CDocument> CDocument::kCommandMap[] = {
    {FrameworkCommands::kFileClose, &CDocument::OnFileClose, nullptr},
};

CDocument::CDocument() = default;

CDocument::~CDocument() {
    // A document destroyed with views still attached (its template going first) must not leave
    // them pointing at it.
    for (CView* view : m_views)
        view->m_document = nullptr;
}

void CDocument::SetTitle(const QString& title) {
    m_title = title;
    UpdateFrameTitles();
}

void CDocument::SetPathName(const std::string& path) {
    m_pathName = path;
    // Only the last path component becomes the title: "/data/jour.dos" gives "jour.dos".
    SetTitle(QString::fromStdString(std::filesystem::path(path).filename().string()));
}

QString CDocument::GetTitleWithoutExtension() const {
    const std::string extension = std::filesystem::path(m_pathName).extension().string();
    const QString own = QString::fromStdString(extension);
    // With path "jour.dos" and title "jour.dos": ".dos" has 4 characters, the title ends with it
    // and is longer, so the result is "jour". A title equal to ".dos", or a path without an
    // extension, keeps the title whole.
    if (own.size() > 1 && m_title.endsWith(own, Qt::CaseInsensitive) && m_title.size() > own.size())
        return m_title.left(m_title.size() - own.size());
    return m_title;
}

void CDocument::AddView(CView& view) {
    // Adding a view twice does nothing, so m_views holds each view at most once. A view taken from
    // another document is removed there first, which may close that document.
    if (view.m_document == this)
        return;
    if (view.m_document != nullptr)
        view.m_document->RemoveView(view);
    m_views.push_back(&view);
    view.m_document = this;
}

void CDocument::RemoveView(CView& view) {
    const auto found = std::find(m_views.begin(), m_views.end(), &view);
    if (found == m_views.end())
        return;
    m_views.erase(found);
    view.m_document = nullptr;
    // While OnCloseDocument is deleting frames, the views it removes do not start a second close.
    if (m_views.empty() && m_autoDelete && !m_closing)
        OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, int hint) {
    // A copy is walked so that views added or removed by an OnUpdate cannot invalidate the loop.
    for (CView* view : std::vector<CView*>(m_views)) {
        if (view != sender)
            view->OnUpdate(sender, hint);
    }
}

bool CDocument::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const DocumentSource& /*source*/) {
    // A document class that opens nothing refuses every source.
    return false;
}

void CDocument::OnCloseDocument() {
    m_closing = true;
    // A copy is walked because destroying one frame may remove several views from m_views.
    for (CView* view : std::vector<CView*>(m_views)) {
        // An earlier frame may have held this view too.
        if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
            continue;
        if (CMDIChildWnd* frame = view->GetParentFrame())
            delete frame;
        else
            delete view->GetWidget();
    }
    m_closing = false;
    DeleteContents();
    // When the template destroys the document here, nothing of it may be used after this call.
    if (m_autoDelete && m_docTemplate != nullptr)
        m_docTemplate->DestroyDocument(*this);
}

bool CDocument::CanCloseFrame(CMDIChildWnd& frame) {
    // Any view in another frame means this frame is not the document's last, so it closes without
    // asking. With no views at all, SaveModified is asked.
    for (CView* view : m_views) {
        if (view->GetParentFrame() != &frame)
            return true;
    }
    return SaveModified();
}

void CDocument::OnFileClose() {
    if (!SaveModified())
        return;
    OnCloseDocument();
}

bool CDocument::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    // The document's own map is tried first; the base class answers whatever the map does not.
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) || CCmdTarget::HandleOwnCommand(id, kind, ui);
}

void CDocument::UpdateFrameTitles() {
    for (CView* view : m_views) {
        if (CMDIChildWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle();
    }
}
