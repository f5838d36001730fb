#include "druckseiten_fixture.h"

#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "desk/charts/frm_chart_opt.h"
#include "desk/common/druckbild.h"
#include "desk/evaluation/form2.h"
#include "platform/draw/printer.h"
#include "platform/forms/common_dialog.h"
#include "pdf_druck.h"
#include "platform/report/report_fixture.h"
#include "support/files.h"

using namespace druckseiten_test;

namespace {

// The person whose figures these tests print: its types' ratings spread differently.
const Anzahlen kVerschieden{{{},
                             {2, 2, 6, 2, 2},
                             {1, 3, 6, 3, 1},
                             {0, 0, 2, 2, 10},
                             {2, 2, 6, 2, 2},
                             {3, 2, 5, 2, 2},
                             {2, 2, 6, 2, 2},
                             {2, 3, 5, 2, 2},
                             {2, 2, 6, 3, 1},
                             {4, 4, 4, 4, 4}}};

class Abbildungen : public DruckseitenTest {
protected:
    void TearDown() override {
        pdf_druck::druckerZuruecksetzen();
        DruckseitenTest::TearDown();
    }
    std::string drucken(int32_t id, const std::string& name) {
        berichtDrucken(id);
        const std::string pdf = pfad(name);
        pdf_druck::drucken(h(), forms::Instance<frmReport>().CrystalReport1, pdf);
        draw::printer().setOutputFileName("");
        if (const char* ordner = std::getenv("ZUV_ABBILDUNGEN_ORDNER"))
            std::filesystem::copy_file(pdf, std::string(ordner) + "/" + name,
                                       std::filesystem::copy_options::overwrite_existing);
        return pdf;
    }
    // The enneagram the report window places, as it lies in the data folder once the window built
    // the report of the print item "Enneagramm".
    QImage enneagrammGedruckt() {
        mdi().mnuDruckEnneagramm.Click();
        frmReport& bericht = forms::Instance<frmReport>();
        EXPECT_NE(bericht.CrystalReport1.document(), nullptr);
        EXPECT_TRUE(h().messages().empty()) << h().messages().front();
        EXPECT_FALSE(bericht.CrystalReport1.ReportSource()->Sections(5).Suppress());
        forms::Unload(bericht);
        return QImage(QString::fromStdString(gAppPath + "/ZUVEnneagramm.bmp")).convertToFormat(QImage::Format_RGB32);
    }
    // The figure as the window shows it, drawn for the sheet as the window draws its picture.
    static QImage figur(Form2& f) { return WidgetFuerDruck(f.Picture1).convertToFormat(QImage::Format_RGB32); }
    // Two pictures of the same figure: the glyphs of the bars' percentages may be smoothed a little
    // differently once the report has set its texts, a pixel here and there; another view or bar
    // colour changes thousands.
    static bool gleicheFigur(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return false;
        long anders = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* za = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* zb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) anders += za[x] != zb[x];
        }
        return anders * 1000 < long(a.width()) * a.height();
    }
    void nachVorn(forms::Form& f) {
        mdi().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(f.parentWidget()));
        QApplication::processEvents();
    }
};

}  // namespace

TEST_F(Abbildungen, EveryFigureSwitchedOnIsPrintedSharpAndLosslessWithOrWithoutItsWindow) {
    const int32_t id = person("Bild", kVerschieden);
    // Bitmaps of an earlier run in the data folder: of nobody this run knows.
    for (const char* n : {"ZUVEnneagramm.bmp", "ZUVGrafik1.bmp", "ZUVGrafik2.bmp", "ZUVTabelle.bmp"})
        report_test::bitmap(gAppPath + "/" + n, 300, 200);

    int seitenOhne = 0;
    for (const bool fenster : {false, true}) {
        SCOPED_TRACE(fenster ? "with the windows opened first" : "without a window");
        if (fenster) {
            gAktPersonID = id;
            mdi().mnuEnneagramm.Click();
            mdi().mnuTabelle.Click();
            mdi().mnuGrafikauswertung.Click();
        }
        const std::string pdf = drucken(id, fenster ? "MitFenstern.pdf" : "OhneFenster.pdf");
        ASSERT_TRUE(h().messages().empty()) << h().messages().front();
        const int seiten = report_test::pdfSeiten(pdf);
        if (!fenster) seitenOhne = seiten;
        EXPECT_EQ(seiten, seitenOhne);

        // Each figure under its title, once.
        std::string alles;
        for (int s = 1; s <= seiten; ++s) alles += report_test::pdfText(pdf, s);
        for (const char* titel : {"Enneagramm\n", "Grafische Auswertung 1", "Grafische Auswertung 2",
                                  "Grafische Auswertung 3", "Antworttabelle\n"})
            EXPECT_EQ(report_test::vorkommen(alles, titel), 1) << titel;

        // The five figures (the letterhead's symbol is the small one on every sheet): sharp and lossless.
        int figuren = 0;
        for (const report_test::PdfBild& b : report_test::pdfBilder(pdf)) {
            EXPECT_NE(b.kodierung, "jpeg") << "page " << b.seite;
            if (b.breite < 1000) continue;
            ++figuren;
            EXPECT_GE(b.ppiX, 200) << "page " << b.seite;
            EXPECT_GE(b.ppiY, 200) << "page " << b.seite;
        }
        EXPECT_EQ(figuren, 5);
        h().clearRecords();
    }
}

TEST_F(Abbildungen, TheReportsEnneagramShowsTheViewItsWindowShowsWhateverChangedInTheChartOptions) {
    gAktPersonID = person("Sicht", kVerschieden);
    mdi().mnuEnneagramm.Click();
    Form2* f = dynamic_cast<Form2*>(gEnneagrammFenster.data());
    ASSERT_NE(f, nullptr);
    const QImage gesamtansicht = figur(*f);
    frmChartOpt& optionen = forms::Default<frmChartOpt>();

    // The values 0 and 1 chosen; a chart in front, the chart options changed and confirmed (which
    // draws that chart anew), the enneagram brought to the front again.
    f->Combo1.setListIndex(3);
    mdi().mnuGrafikauswertung.Click();
    mdi().mnuDiagrammOptions.Click();
    optionen.Option1[1].setValue(true);
    optionen.Command1_Click();
    ASSERT_EQ(mdi().ActiveForm()->Name(), "frmChart");
    nachVorn(*f);
    const QImage werte01 = figur(*f);
    ASSERT_FALSE(gleicheFigur(werte01, gesamtansicht));
    EXPECT_TRUE(gleicheFigur(enneagrammGedruckt(), werte01));

    // Another view chosen, and a series colour changed and confirmed while the enneagram stays in
    // front: its bars keep their colours until they are drawn again, and the paper shows them so.
    f->Combo1.setListIndex(5);
    const QImage werte3 = figur(*f);
    EXPECT_TRUE(gleicheFigur(enneagrammGedruckt(), werte3));
    mdi().mnuDiagrammOptions.Click();
    h().chooseColor(forms::RGB(200, 30, 30));
    optionen.Command4_Click(1);
    optionen.Command1_Click();
    EXPECT_TRUE(gleicheFigur(figur(*f), werte3));
    EXPECT_TRUE(gleicheFigur(enneagrammGedruckt(), werte3));
    f->Combo1.setListIndex(5);  // drawn again: the new colour
    const QImage neueFarbe = figur(*f);
    ASSERT_FALSE(gleicheFigur(neueFarbe, werte3));
    EXPECT_TRUE(gleicheFigur(enneagrammGedruckt(), neueFarbe));

    // The window closed: its last picture is printed as it left it, the chart options changed since
    // touch no enneagram.
    ASSERT_TRUE(forms::Unload(*f));
    mdi().mnuDiagrammOptions.Click();
    optionen.Option1[0].setValue(true);
    optionen.Combo1.setText("40");
    optionen.Command1_Click();
    EXPECT_TRUE(gleicheFigur(enneagrammGedruckt(), neueFarbe));
}
