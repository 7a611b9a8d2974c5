// hosttool tovebrand view and model-preview: the plug-in's 3D preview in a
// Qt main window with an MDI area, as the host shows it.
//
//   view [HOSTFILE] [--footprint SYMBOLFILE] [--screenshot PNG] [--command ID ...]
//   model-preview FILE [--offsets TEXT] --screenshot PNG

#include "tools/hosttool/TovebrandPreviewCommands.h"

#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/HostLibrary.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/Libraries.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/kestlow/CPreviewSTEPModel.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/ViewMessages.h"
#include "platform/wistram/CTypedDocument.h"

#ifdef HOSTTOOL_WITH_QT
#include "platform/mfc/widgets/QtMdiHost.h"
#include "platform/mfc/widgets/QtViewWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#endif

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>

namespace marrowick::hosttool {

#ifdef HOSTTOOL_WITH_QT
namespace {

// A PCB document of the host that owns its design: the temporary designs of
// the footprint preview and the empty designs of model previews.
class HostToolPcbDocument : public CPcbDocument {
    // Gives the class the run-time information that RUNTIME_CLASS needs, so that a document
    // template can create one by itself.
    DECLARE_DYNCREATE(HostToolPcbDocument)
public:
    // CPcbDocument gets a plain pointer while m_design keeps ownership, so the design lives until
    // the document goes or a second call here replaces it.
    bool OnNewDocument() override {
        m_design = std::make_unique<CPcbDesign>();
        m_design->SetDocument(this);
        SetDesign(m_design.get());
        return true;
    }

private:
    std::unique_ptr<CDesign> m_design;
};
IMPLEMENT_DYNCREATE(HostToolPcbDocument, CPcbDocument)

CTypedDocument* NewBlindPcbDocument(CTypedDocTemplate*, const CString&, const CString&, const CString&, COleDocument*) {
    // No template creates this document, so OnNewDocument is called by hand; without it there
    // would be no design behind the document. All five arguments are ignored, and the caller
    // receives a plain pointer.
    auto* document = new HostToolPcbDocument;
    document->OnNewDocument();
    return document;
}

// The host's templates that the previews use: new designs (129) and PCB
// documents.
void RegisterHostTemplates() {
    constexpr UINT kNewDesignTemplate = 129;
    // Each template is looked up before it is added, so a second command in the same process does
    // not register it twice.
    if (!CTypedDocTemplate::Find(kNewDesignTemplate))
        AfxGetApp()->AddDocTemplate(
            new CTypedDocTemplate(0, kNewDesignTemplate, 0, RUNTIME_CLASS(HostToolPcbDocument), nullptr, nullptr));
    if (!CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbDocument)))
        CTypedDocTemplate::Add(RUNTIME_CLASS(CPcbDocument), "\nPCB Design\nPCB Design\n\n");
}

// Makes sure there is a QApplication on X11, and returns false when there cannot be one. An unset
// and an empty DISPLAY are refused alike, before Qt starts, because Qt ends the whole process when
// its platform plug-in cannot connect.
bool MakeX11Application(std::ostream& err) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        err << "hosttool: the 3D preview needs an X display (DISPLAY is not set; try xvfb-run)\n";
        return false;
    }
    // An application that already exists is reused. If it is a bare QCoreApplication the result is
    // false, since widgets need a QApplication.
    if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals of this call.
    static int argc = 1;
    static char name[] = "hosttool";
    static char* argv[] = {name, nullptr};
    // Never deleted: the application stays for the rest of the process, and later calls find it
    // through instance().
    static QApplication* application = new QApplication(argc, argv);
    return application != nullptr;
}

// Lets the windows draw (the first draw builds the model).
void Settle(int milliseconds) {
    // The time is looked at only between rounds of events, so one long draw can make the wait
    // longer than asked. The loop does not end early when the event queue is empty.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

CView* FirstView(CDocument* document) {
    POSITION position = document ? document->GetFirstViewPosition() : nullptr;
    return document ? document->GetNextView(position) : nullptr;
}

// Copies the pixels from the screen instead of rendering the view, so the window must be shown and
// drawn by then. Callers run Settle first, and whatever covers the window ends up in the picture.
int Screenshot(CView* view, const std::string& png, HostStreams& streams) {
    QtViewWidget* widget = QtViewWidget::Of(view);
    if (!widget) {
        streams.err << "hosttool: the preview has no window to take a screenshot of\n";
        return kFailed;
    }
    const QPixmap shot = widget->screen()->grabWindow(widget->winId());
    if (shot.isNull() || !shot.save(QString::fromStdString(png), "PNG")) {
        streams.err << "hosttool: cannot write " << png << '\n';
        return kFailed;
    }
    streams.out << "{\"screenshot\": \"" << png << "\", \"width\": " << shot.width() << ", \"height\": " << shot.height()
                << "}\n";
    return kDone;
}

// The first footprint of a PCB symbol library in the JSON host form.
std::unique_ptr<CDesign> ReadFirstFootprint(const std::string& path, std::ostream& err) {
    // The stream is not checked here: a file that cannot be opened fails to parse, and with
    // exceptions turned off that gives a discarded value, which ends in the error message below.
    std::ifstream in(path);
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    std::string name;
    // The order of the tests matters. Looking up a missing key in a const JSON value is undefined,
    // so each level is proved to exist before the next one is indexed, and the array is known to
    // be non-empty before element 0 is used.
    if (!root.is_discarded() && root.contains("symbolLibrary") && root["symbolLibrary"].contains("symbols") &&
        root["symbolLibrary"]["symbols"].is_array() && !root["symbolLibrary"]["symbols"].empty() &&
        root["symbolLibrary"]["symbols"][0].contains("name") && root["symbolLibrary"]["symbols"][0]["name"].is_string())
        name = root["symbolLibrary"]["symbols"][0]["name"].get<std::string>();
    CSymbolLibrary* library = name.empty() ? nullptr : CSymbolLibrary::OpenReadOnly(CString(path.c_str()));
    if (!library) {
        err << path << ": no PCB symbol library with a footprint\n";
        return nullptr;
    }
    std::unique_ptr<CDesign> footprint(library->Read(CString(name.c_str())));
    // The library is closed whether or not the read worked, and must not be used afterwards, as
    // OnCloseDocument may delete the document. The footprint is owned by the caller from here on.
    library->OnCloseDocument();
    if (!footprint) err << path << ": cannot read footprint \"" << name << "\"\n";
    return footprint;
}

} // namespace
#endif

// Checks the command line, reads the design, then starts Qt and the plug-in, so bad input is
// reported even without a display. Locals go in reverse order: the design outlives the window and
// both HostLibrary objects, which matters because the preview works on a plain pointer to it.
int RunTovebrandView(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    std::string hostFile, footprintFile, screenshot;
    std::vector<UINT> commands;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option given as the last word has no value; it matches no branch with a value and
        // ends in the usage text.
        if (args[i] == "--footprint" && i + 1 < args.size()) {
            footprintFile = args[++i];
        } else if (args[i] == "--screenshot" && i + 1 < args.size()) {
            screenshot = args[++i];
        } else if (args[i] == "--command" && i + 1 < args.size()) {
            const std::string& text = args[++i];
            unsigned id = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
            // The whole text has to be a decimal number. For "12x" the parse stops at the x, so
            // end is not the end of the text and the command is refused; "-1" fails at once
            // because id is unsigned.
            if (ec != std::errc() || end != text.data() + text.size()) {
                streams.err << "hosttool: --command takes a command id: " << text << '\n';
                return kBadInput;
            }
            commands.push_back(id);
        } else if (args[i].rfind("--", 0) != 0 && hostFile.empty()) {
            hostFile = args[i];
        } else {
            return Usage(group, streams);
        }
    }
    // True when both are missing and when both are given: exactly one source is accepted.
    if (hostFile.empty() == footprintFile.empty()) return Usage(group, streams);
#ifndef HOSTTOOL_WITH_QT
    streams.err << "hosttool: built without Qt Widgets: no 3D preview\n";
    return kFailed;
#else
    std::unique_ptr<CDesign> design;
    if (!hostFile.empty()) {
        auto pcb = std::make_unique<CPcbDesign>();
        std::string error;
        if (!PcbDesignForm::ReadFile(hostFile, *pcb, error)) {
            streams.err << error << '\n';
            return kBadInput;
        }
        pcb->SetPathName(CString(hostFile.c_str()));
        design = std::move(pcb);
    } else {
        design = ReadFirstFootprint(footprintFile, streams.err);
        if (!design) return kBadInput;
    }
    if (!MakeX11Application(streams.err)) return kFailed;

    HostLibrary fenmarch("fenmarch", streams.err);
    HostLibrary tovebrand("tovebrand", streams.err);
    // This export is a variable that holds a function pointer, hence the extra level of
    // indirection. Writing through it installs NewBlindPcbDocument as the function that creates
    // blind documents.
    auto* createBlind = fenmarch.Export<CTypedDocument* (**)(CTypedDocTemplate*, const CString&, const CString&,
                                                              const CString&, COleDocument*)>(
        "_ZN5CIOop20m_CreateBlindFuncPtrE");
    auto openView = tovebrand.Export<CDocument* (*)(CDesign*)>("OpenSTEPView");
    auto footprintView = tovebrand.Export<CDocument* (*)(CDesign*)>("CreateFootprintView");
    auto closeView = tovebrand.Export<void (*)(CDesign*)>("CloseView");
    // Every export is checked before the hook is written, so a failure here leaves the host
    // library unchanged.
    if (!createBlind || !openView || !footprintView || !closeView) return kFailed;
    *createBlind = NewBlindPcbDocument;
    RegisterHostTemplates();

    QtMdiHost host;
    host.setWindowTitle("hosttool: 3D preview");
    host.show();
    CDocument* document = hostFile.empty() ? footprintView(design.get()) : openView(design.get());
    if (!document) {
        streams.err << "hosttool: the preview could not be opened\n";
        return kFailed;
    }
    CView* view = FirstView(document);
    // The first draw builds the model, so the commands are sent only after it has had time to
    // happen.
    Settle(500);
    for (UINT id : commands)
        if (view) view->SendMessage(WM_COMMAND, id);
    int result = kDone;
    if (!screenshot.empty()) {
        // A second wait lets the effect of the commands reach the screen before it is copied.
        Settle(500);
        result = Screenshot(view, screenshot, streams);
    } else {
        QApplication::exec();
    }
    // The footprint preview owns its design; a design's preview is closed.
    if (hostFile.empty())
        document->OnCloseDocument();
    else
        closeView(design.get());
    // Handles events left over from closing while the window, the libraries and the design still
    // exist.
    QApplication::processEvents();
    *createBlind = nullptr;
    return result;
#endif
}

// Shows a STEP file through the library pane's own class instead of a design's preview. There is
// no interactive mode, so a screenshot path is required.
int RunTovebrandModelPreview(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    std::string file, offsets, screenshot;
    // Tells an empty --offsets text, which is still passed on, from no option at all.
    bool haveOffsets = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--offsets" && i + 1 < args.size()) {
            offsets = args[++i];
            haveOffsets = true;
        } else if (args[i] == "--screenshot" && i + 1 < args.size()) {
            screenshot = args[++i];
        } else if (args[i].rfind("--", 0) != 0 && file.empty()) {
            file = args[i];
        } else {
            return Usage(group, streams);
        }
    }
    if (file.empty() || screenshot.empty()) return Usage(group, streams);
#ifndef HOSTTOOL_WITH_QT
    streams.err << "hosttool: built without Qt Widgets: no 3D preview\n";
    return kFailed;
#else
    if (!MakeX11Application(streams.err)) return kFailed;
    HostLibrary tovebrand("tovebrand", streams.err);
    auto setCallbacks = tovebrand.Export<void (*)()>("SetPreviewStepModelCallbacks");
    if (!setCallbacks) return kFailed;
    RegisterHostTemplates();
    QtMdiHost host;
    host.setWindowTitle("hosttool: STEP model preview");
    host.show();
    setCallbacks();
    // Starts as a failure, so when ShowModel refuses the file the code still runs through the
    // clean-up below.
    int result = kFailed;
    {
        // The library pane: kinds 0 and 2, then 6 with the offsets and 7.
        CWnd paneWindow;
        // The inner block destroys the pane before its parent window, and both before the preview
        // callback is cleared.
        CPreviewSTEPModel pane(&paneWindow);
        if (!pane.ShowModel(CString(file.c_str()))) {
            streams.err << "hosttool: the model preview could not be opened\n";
        } else {
            Settle(500);
            // Offsets are set only after the model has been shown. Rebuild runs with or without
            // them, and the second wait gives the rebuilt model time to be drawn.
            if (haveOffsets) pane.SetOffsets(CString(offsets.c_str()));
            pane.Rebuild();
            Settle(500);
            result = Screenshot(dynamic_cast<CView*>(pane.GetView()), screenshot, streams);
        }
    }
    CPreviewSTEPModel::SetPreviewCallback(nullptr);
    QApplication::processEvents();
    return result;
#endif
}

} // namespace marrowick::hosttool
