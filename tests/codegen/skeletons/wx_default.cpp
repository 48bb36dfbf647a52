// =====================================================
// Narvodesk - WX窗口 (wxWidgets) 自动生成代码
// 请勿手动修改此文件，每次编译均会自动重新生成。
// =====================================================

#include <wx/wx.h>

// =====================================================
// 应用程序类
// =====================================================
class NqApp : public wxApp
{
public:
    // wxWidgets calls this once at start-up; returning false would end the program before its
    // event loop.
    bool OnInit() override;
};

// =====================================================
// 主窗口类
// =====================================================
class NqMainFrame : public wxFrame
{
public:
    NqMainFrame(const wxString& title, const wxPoint& pos, const wxSize& size);

private:
    void OnClose(wxCloseEvent& event);
    // Declares the static table that the wxBEGIN_EVENT_TABLE block defines; one without the other
    // does not build.
    wxDECLARE_EVENT_TABLE();
};

// =====================================================
// 事件表
// =====================================================
wxBEGIN_EVENT_TABLE(NqMainFrame, wxFrame)
    EVT_CLOSE(NqMainFrame::OnClose)
wxEND_EVENT_TABLE()

// =====================================================
// 应用程序入口
// =====================================================
wxIMPLEMENT_APP(NqApp);

bool NqApp::OnInit() {
    // No delete is needed, as a top-level window is freed through Destroy.
    NqMainFrame *frame = new NqMainFrame(
        L"\u6211\u7684\u9879\u76ee",
        wxDefaultPosition,
        wxSize(800, 600)
    );
    // Frames start hidden.
    frame->Show(true);
    return true;
}

// =====================================================
// 主窗口实现
// =====================================================
NqMainFrame::NqMainFrame(const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, pos, size)
{
    SetBackgroundColour(wxColour(240, 240, 240));
    // Replaces the default position passed to the constructor.
    Centre();
}

void NqMainFrame::OnClose(wxCloseEvent& event)
{
    (void)event;
    // Handling the event suppresses the default close, so without this call the window would stay
    // open. Deletion is delayed until pending events are done, and losing the last top-level
    // window ends the application.
    Destroy();
}
