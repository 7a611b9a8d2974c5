// The 3D preview on a real X server (run under xvfb-run with Mesa's
// software OpenGL): what the kernel shows in the preview window, read back
// as pixels.

#include "../tests/ComponentFixture.h"
#include "../tests/PreviewFixture.h"

#include "stepexchange/preview/COCCSTEPPreviewDoc.h"
#include "stepexchange/preview/COCCSTEPPreviewView.h"
#include "stepexchange/preview/PreviewDocuments.h"
#include "platform/kestlow/CPreviewSTEPModel.h"
#include "platform/mfc/ViewMessages.h"
#include "platform/mfc/widgets/QtMdiHost.h"
#include "platform/testing/TestSandbox.h"

#include <AIS_InteractiveContext.hxx>
#include <AIS_ListOfInteractive.hxx>
#include <Image_PixMap.hxx>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <functional>

namespace {

const auto* const kX11Sandbox = ::testing::AddGlobalTestEnvironment(new TestSandbox);

// Creates the application on the first call and returns the same one afterwards, as Qt allows a
// single QApplication per process. argc and argv are static because QApplication keeps referring
// to them for as long as it lives.
QApplication& X11Application() {
    static int argc = 1;
    static char name[] = "preview-x11-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Qt picks its platform plug-in inside this constructor, so the variable has to be set
        // before it. The overwrite flag above also replaces a value inherited from the shell, such
        // as offscreen.
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Lets Qt deliver events until the condition holds (at most a few seconds).
bool PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // The limit is 20 seconds. The condition is tested before the clock, so one that already
        // holds returns true at once, without delivering a single event.
        if (timer.elapsed() > 20000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// What share of the view's pixels passes the test.
struct Pixels {
    Image_PixMap image;
    // Draws the view into an image of the window's own size. A null view gives false, so the
    // caller's ASSERT stops before reading pixels that do not exist.
    bool Read(const Handle(V3d_View)& view) {
        if (view.IsNull()) return false;
        Standard_Integer width = 0, height = 0;
        view->Window()->Size(width, height);
        // The RGB format puts red, green and blue in the first three bytes of each pixel, the
        // order in which Share hands them to its test.
        image.InitZero(Image_Format_RGB, width, height);
        return view->ToPixMap(image, width, height);
    }
    // The last argument asks for linear colour values, so Black compares linear parts, while Share
    // works on the stored bytes from 0 to 255.
    Quantity_ColorRGBA At(int x, int y) const { return image.PixelColor(x, y, Standard_True); }
    // Looks at every second pixel of every second row, a quarter of the image, hence the factor 4.
    // At 400 x 300 that is 200 * 150 = 30000 samples; if all hit, 4 * 30000 / 120000 = 1. With an
    // odd width or height the result can come out slightly above 1.
    double Share(const std::function<bool(int r, int g, int b)>& test) const {
        std::size_t hits = 0;
        for (std::size_t y = 0; y < image.SizeY(); y += 2)
            for (std::size_t x = 0; x < image.SizeX(); x += 2) {
                const Standard_Byte* p = image.RawValue(y, x);
                if (test(p[0], p[1], p[2])) ++hits;
            }
        return 4.0 * static_cast<double>(hits) / static_cast<double>(image.SizeX() * image.SizeY());
    }
};

// The limit of 0.05 is on linear values and corresponds to a stored byte of about 63 of 255, so a
// very dark grey also counts as black.
bool Black(const Quantity_ColorRGBA& c) {
    const Quantity_Color rgb = c.GetRGB();
    return rgb.Red() < 0.05 && rgb.Green() < 0.05 && rgb.Blue() < 0.05;
}

// Only the lead of green over the other two counts, not its brightness, so faces shaded darker
// still pass: (40, 60, 40) does, (50, 60, 50) does not.
bool Greenish(int r, int g, int b) {
    return g > r + 15 && g > b + 15;
}

bool Reddish(int r, int g, int b) {
    return r > g + 30 && r > b + 30;
}

// Nearly equal channels with the brightest from 26 to 169: (40, 40, 40) passes, while the black
// background and bright white do not.
bool Greyish(int r, int g, int b) {
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    return high - low < 30 && high > 25 && high < 170;
}

// A light, warm tone: red leads, blue comes last, and their distance is 16 to 89. (255, 228, 196)
// passes with 59; neutral greys fail the lower bound and strong oranges the upper.
bool Bisqueish(int r, int g, int b) {
    return r > 150 && r >= g && g >= b && r - b > 15 && r - b < 90;
}

class PreviewX11 : public ComponentFixture {
protected:
    // The application must exist before the host, since Qt refuses to build a widget without one.
    // The templates are registered before a test opens a preview, and TearDown looks the preview
    // template up again.
    void SetUp() override {
        ComponentFixture::SetUp();
        X11Application();
        m_host = std::make_unique<QtMdiHost>();
        m_host->show();
        RegisterPreviewTemplate();
        RegisterModelDesignTemplate();
    }
    void TearDown() override {
        CTypedDocTemplate* docTemplate = CTypedDocTemplate::Find(kPreviewTemplateId);
        // Each round asks for the first document again instead of walking on, because closing
        // takes the document off the list being walked. The position is therefore only a place for
        // the call to write to.
        POSITION position = nullptr;
        while (CTypedDocument* document = docTemplate->FirstDocument(position)) document->OnCloseDocument();
        // Events still queued by the closing documents are delivered while the host window exists;
        // only then is it destroyed.
        QApplication::processEvents();
        m_host.reset();
        ComponentFixture::TearDown();
    }

    // A 100 x 60 mm board with one component (a package body 20 x 12 x 5
    // mm) near a corner.
    std::unique_ptr<CPcbDesign> BoardWithComponent() {
        // The box runs from -10 to 10 and -6 to 6 about the package origin. Placed at (85, 50) it
        // covers x 75 to 95 and y 44 to 56, which keeps it inside the board.
        PackageLibrary("VER=3\nNAME=BLOCK\nSTYLE=User\nHEIGHT=5\nBOX=#282828,-10,-6,0,10,6,5,body\n");
        ComponentDesign builder;
        builder.Component("U1", "BLOCK", 85 * kMm, 50 * kMm);
        builder.FootprintBox("U1", 85 * kMm, 50 * kMm, 16 * kMm, 12 * kMm);
        return builder.Build();
    }

    static COCCSTEPPreviewView* ViewOf(COCCSTEPPreviewDoc* document) {
        POSITION position = document->GetFirstViewPosition();
        return dynamic_cast<COCCSTEPPreviewView*>(document->GetNextView(position));
    }
    // The condition the tests wait for: a view without a generator, or with one that has no labels
    // yet, is not built.
    static bool Built(COCCSTEPPreviewView* view) { return view->GetGenerator() && view->GetGenerator()->HasLabels(); }

    std::unique_ptr<QtMdiHost> m_host;
};

TEST_F(PreviewX11, TheBoardIsShownInItsColoursAndRecolouredAfterAReset) {
    // Shaded faces are needed here: in wire frame only thin edges would carry the board's colour.
    CAppRegistry("STEP").SetValue("ViewSolid", 1);
    auto design = BoardWithComponent();
    COCCSTEPPreviewDoc* document = OpenPreview(design.get(), false);
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(document->GetViewer().IsNull()) << "no OpenGL on this display";
    COCCSTEPPreviewView* view = ViewOf(document);
    ASSERT_TRUE(PumpUntil([&] { return Built(view); }));
    QApplication::processEvents();

    Pixels pixels;
    ASSERT_TRUE(pixels.Read(view->GetV3dView()));
    // Two opposite corners must show the background, so the model does not fill the window and the
    // shares below measure the model itself.
    EXPECT_TRUE(Black(pixels.At(1, 1)));
    EXPECT_TRUE(Black(pixels.At(static_cast<int>(pixels.image.SizeX()) - 2, static_cast<int>(pixels.image.SizeY()) - 2)));
    EXPECT_GT(pixels.Share(Greenish), 0.05);
    EXPECT_GT(pixels.Share(Greyish), 0.001);
    EXPECT_LT(pixels.Share(Reddish), 0.001);

    // The board red: after the reset the next draw builds it anew.
    CAppRegistry("STEP").SetValue("Colour_1", CString("Red"));
    // The new colour is stored before the reset so that the rebuild can pick it up. The reset must
    // also drop the labels: otherwise Built would still hold, the wait would end at once and the
    // old green would be read.
    view->ResetModel();
    view->Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return Built(view); }));
    QApplication::processEvents();
    ASSERT_TRUE(pixels.Read(view->GetV3dView()));
    EXPECT_GT(pixels.Share(Reddish), 0.05);
    EXPECT_LT(pixels.Share(Greenish), 0.001);
}

TEST_F(PreviewX11, TheSolidCommandSwitchesShadedAndWireFrame) {
    auto design = BoardWithComponent();
    COCCSTEPPreviewDoc* document = OpenPreview(design.get(), false);
    ASSERT_NE(document, nullptr);
    COCCSTEPPreviewView* view = ViewOf(document);
    ASSERT_TRUE(PumpUntil([&] { return Built(view); }));
    const Handle(AIS_InteractiveContext)& context = document->GetAISContext();
    ASSERT_FALSE(context.IsNull());
    // Asks the context afresh on every call, so the same helper gives the modes before and after
    // the command.
    auto modes = [&] {
        AIS_ListOfInteractive objects;
        context->DisplayedObjects(objects);
        std::vector<int> found;
        for (AIS_ListOfInteractive::Iterator it(objects); it.More(); it.Next()) found.push_back(it.Value()->DisplayMode());
        return found;
    };
    // Without this check an empty list would let the loops over the modes pass without testing
    // anything.
    ASSERT_FALSE(modes().empty());
    EXPECT_FALSE(document->IsSolidView());
    // Display mode 0 is the kernel's wire frame and 1 its shaded mode.
    for (int mode : modes()) EXPECT_EQ(mode, 0);

    Pixels wire;
    ASSERT_TRUE(wire.Read(view->GetV3dView()));
    view->SendMessage(WM_COMMAND, OCC_3dBaseDoc::kToggleSolid);
    EXPECT_TRUE(document->IsSolidView());
    for (int mode : modes()) EXPECT_EQ(mode, 1);
    Pixels shaded;
    ASSERT_TRUE(shaded.Read(view->GetV3dView()));
    // Wire frame colours only the edges and shading fills the faces, so the same model in the same
    // view must show more green.
    EXPECT_GT(shaded.Share(Greenish), wire.Share(Greenish));
    // The toggle is the window's own: nothing is stored.
    EXPECT_FALSE(CAppRegistry("STEP").HasValue("ViewSolid"));
}

TEST_F(PreviewX11, AModelPreviewShowsTheModelAndThreeAxisRods) {
    const std::string model = Folder("models") + "/block.step";
    WriteBlockModel(model, 10, 6, 4);
    CPreviewSTEPModel::SetPreviewCallback(PreviewSTEPModelCallback);
    CAppRegistry("STEP").SetValue("ViewSolid", 1);
    CWnd pane;
    {
        // The inner block destroys the preview while the pane it was given still exists and before
        // the callback is taken away.
        CPreviewSTEPModel preview(&pane);
        ASSERT_TRUE(preview.ShowModel(CString(model.c_str())));
        auto* view = dynamic_cast<COCCSTEPPreviewView*>(preview.GetView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return Built(view); }));
        QApplication::processEvents();
        // The model's labels, three rods and the ball at the end of +Y.
        EXPECT_EQ(view->GetGenerator()->GetShownCount(), view->GetGenerator()->Labels().Length() + 4);
        Pixels pixels;
        ASSERT_TRUE(pixels.Read(view->GetV3dView()));
        // The rods are thin, so a share of 0.0005, or 1 pixel in 2000, is enough.
        EXPECT_GT(pixels.Share(Bisqueish), 0.0005);
    }
    CPreviewSTEPModel::SetPreviewCallback(nullptr);
}

} // namespace
