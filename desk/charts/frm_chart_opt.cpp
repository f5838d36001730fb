/*
 * The chart options dialog: six tabs choose the answer values, chart type, labels with title,
 * footnote and font, colours, value-axis scale, and the 3-D view, gap, stacking, markers and axis
 * lines. SetChartType reads the one row of "chartkonfiguration" in the settings database into the
 * controls; it reads the colours and the chart font into globals, which the colour buttons and the
 * font dialog then change at once. SaveChartType writes controls and globals back to that row.
 * Stand snapshots those globals after each load and save, and Form_Unload restores the snapshot,
 * so colour and font picks that were never stored are undone. OK stores, redraws the active chart
 * window and closes.
 */
#include "desk/charts/frm_chart_opt.h"

#include "desk/common/engine_setup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <cmath>

#include "desk/charts/chart_farben.h"
#include "desk/charts/chart_fenster.h"
#include "desk/common/globals.h"
#include "desk/common/main_window_port.h"
#include "platform/db/recordset.h"
#include "platform/forms/host.h"
#include "platform/forms/keys.h"
#include "platform/forms/mdi_form.h"
#include "platform/vb/color.h"
#include "platform/vb/strings.h"

namespace {

// The columns of the stored row, in the order the save writes them.
constexpr const char* kTypSpalten[9] = {"Balken 2D", "Balken 3D", "Linie 2D",   "Linie 3D",  "Kreis 2D",
                                        "Fläche 2D", "Fläche 3D", "Schritt 2D", "Schritt 3D"};
// Index i pairs with Option2[i] in both the load and the save.
constexpr const char* kSkalaSpalten[3] = {"SkalierungLog", "SkalierungProzent", "SkalierungLinear"};
// Index i pairs with Option3[i]; entries 1 and 9, the grouped choices, are the ones Optionsregeln
// and Form_Activate tie to the pie chart (Option1[4]).
constexpr const char* kWerteSpalten[10] = {"AlleAntwortwerte",  "AntwortwerteGruppiert",
                                           "Antwortwerte3und4", "Antwortwerte2",
                                           "Antwortwerte0und1", "Antwortwerte4",
                                           "Antwortwerte3",     "Antwortwerte1",
                                           "Antwortwerte0",     "AntwortwerteGruppiert0bis4"};
// Index i pairs with Check1[i]; the load reads the first three before the title and the last two
// after it.
constexpr const char* kAnzeigeSpalten[5] = {"ShowLegend", "ShowTypeLabel", "ShowÜberschrift", "Achsenbeschriftung",
                                            "ShowFussnote"};
// Colour columns: axis lines, chart backdrop, plot backdrop, series 1..9 (the order of farbvariablen).
std::array<std::array<std::string, 3>, 12> farbSpalten() {
    // Twelve red/green/blue column triples, indexed as farbvariablen indexes the colour globals.
    std::array<std::array<std::string, 3>, 12> s{};
    s[0] = {"Achsenlinienfarberot", "Achsenlinienfarbegrün", "Achsenlinienfarbeblau"};
    s[1] = {"HintergrundfarbeRot", "HintergrundfarbeGrün", "HintergrundfarbeBlau"};
    s[2] = {"DiagrammHintergrundfarbeRot", "DiagrammHintergrundfarbeGrün", "DiagrammHintergrundfarbeBlau"};
    // Series n lands at index 2 + n, so series 1 gives "Reihe1Rot" at s[3]; Command4_Click(index)
    // reaches it through farbWaehlen(3 + index).
    for (int n = 1; n <= 9; ++n) {
        const std::string r = "Reihe" + std::to_string(n);
        s[2 + n] = {r + "Rot", r + "Grün", r + "Blau"};
    }
    return s;
}

// A Yes/No value: True only for a non-zero number (Null, Empty and text count as False).
bool wahr(const vb::Variant& v) {
    // Null and Empty are tested first; a value whose conversion to bool raises vb::Error is taken
    // as False instead of ending the load.
    if (v.isNull() || v.isEmpty()) return false;
    try {
        return v.toBool();
    } catch (const vb::Error&) {
        return false;
    }
}

// The stored text of a list-only combo: an entry of its list as it stands, else the entry nearest
// to the stored number, else the installation's value.
void listenText(forms::ComboBox& box, const vb::Variant& v, const std::string& vorgabe) {
    // A stored Null reads as empty text and so matches no list entry unless one is empty.
    const std::string text = vb::textOrEmpty(v);
    for (int i = 0; i < box.ListCount(); ++i)
        if (box.List(i) == text) {
            box.setListIndex(i);
            return;
        }
    // A comma is taken as the decimal point, so "7,5" reads as 7.5.
    bool ok = false;
    const double zahl = QString::fromStdString(text).trimmed().replace(',', '.').toDouble(&ok);
    // Text that is no finite number shows the installation's value, which is set as text and need
    // not be a list entry.
    if (!ok || !std::isfinite(zahl)) {
        box.setText(vorgabe);
        return;
    }
    auto eintrag = [&](int i) { return QString::fromStdString(box.List(i)).toDouble(); };
    // The strict comparison keeps the earlier entry on a tie. Example: Combo6 holds 0, 5, 10, 15
    // and so on, and a stored 12 is 2 from 10 and 3 from 15, so index 2 ("10") is chosen.
    int best = 0;
    for (int i = 1; i < box.ListCount(); ++i)
        if (std::abs(eintrag(i) - zahl) < std::abs(eintrag(best) - zahl)) best = i;
    box.setListIndex(best);
}

// A 16x16 swatch of the colour with a one-pixel black border, used as a colour button's icon.
QIcon farbfeld(int32_t farbe) {
    QPixmap pm(16, 16);
    pm.fill(QColor(vb::Red(farbe), vb::Green(farbe), vb::Blue(farbe)));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 15, 15);
    return QIcon(pm);
}

}  // namespace

// Snapshot of the twelve colours and the chart font globals. Red and green stay Variants, as the
// load keeps them in their stored form; blue is a 16-bit integer, as the load stores it.
struct frmChartOpt::Stand {
    std::array<vb::Variant, 12> rot, gruen;
    std::array<int16_t, 12> blau{};
    std::string fontname;
    int16_t fontsize = 0;
    bool fett = false, kursiv = false;

    // Reads the current globals through the pointers farbvariablen hands out.
    static Stand jetzt() {
        Stand s;
        for (int n = 0; n < 12; ++n) {
            const Farbvariablen f = farbvariablen(n);
            s.rot[n] = *f.rot;
            s.gruen[n] = *f.gruen;
            s.blau[n] = *f.blau;
        }
        s.fontname = gDiagrammFontname;
        s.fontsize = gDiagrammFontsize;
        s.fett = gDiagrammFontBold;
        s.kursiv = gDiagrammFontItalic;
        return s;
    }
    // Writes the snapshot back through the same pointers and restores all four font globals.
    void zurueck() const {
        for (int n = 0; n < 12; ++n) {
            const Farbvariablen f = farbvariablen(n);
            *f.rot = rot[n];
            *f.gruen = gruen[n];
            *f.blau = blau[n];
        }
        gDiagrammFontname = fontname;
        gDiagrammFontsize = fontsize;
        gDiagrammFontBold = fett;
        gDiagrammFontItalic = kursiv;
    }
};

// Shown whenever the stored footnote is empty.
const char* frmChartOpt::standardFussnote() {
    return "Z.U.V. – Persönlichkeitsinventar auf der Grundlage des Enneagramms";
}

// Key preview lets Form_KeyDown see Escape before the focused control does.
frmChartOpt::frmChartOpt() : forms::Form("frmChartOpt") {
    layoutControls();
    setKeyPreview(true);

    SSTab1.Click = [this](int previous) { SSTab1_Click(previous); };
    for (auto& o : Option1) o.Click = [this] { Optionsregeln(); };
    for (auto& o : Option3) o.Click = [this] { Optionsregeln(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    // Each of the nine series buttons passes its own index, copied into the lambda.
    for (int i = 0; i < 9; ++i) Command4[i].Click = [this, i] { Command4_Click(i); };

    // Rotation and elevation take digits only. The keys are judged at the combo box, where a
    // person's keys arrive (its edit field gets them from the box directly, past any filter on the
    // field), so a refused key is said before the field's validator drops it; a pasted text must
    // be digits too.
    Combo1.KeyDown = [this](int& k, int s) { Combo1_KeyDown(k, s); };
    // The validators repeat the key handlers' limits of three digits for rotation and two for
    // elevation; they also cover text that arrives without key presses.
    Combo2.KeyDown = [this](int& k, int s) { Combo2_KeyDown(k, s); };
    Combo1.setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}"), &Combo1));
    Combo2.setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,2}"), &Combo2));
}

frmChartOpt::~frmChartOpt() = default;

// The main layout holds the tab control, which takes all spare height, above a right-aligned row
// of OK, Cancel and Help.
void frmChartOpt::layoutControls() {
    auto* haupt = new QVBoxLayout(this);
    SSTab1.setParent(this);
    haupt->addWidget(&SSTab1, 1);
    auto seite = [this](int i) { return SSTab1.page(i); };
    auto rahmen = [](forms::Frame& f, QWidget* in, QBoxLayout* l) {
        f.setParent(in);
        l->addWidget(&f);
    };

    // 0: which answer values.
    {
        auto* l = new QVBoxLayout(seite(0));
        rahmen(Frame4, seite(0), l);
        auto* g = new QVBoxLayout(&Frame4);
        for (auto& o : Option3) {
            o.setParent(&Frame4);
            g->addWidget(&o);
        }
        l->addStretch(1);
    }
    // 1: chart type.
    {
        auto* l = new QVBoxLayout(seite(1));
        rahmen(Frame1, seite(1), l);
        auto* g = new QGridLayout(&Frame1);
        for (int i = 0; i < 9; ++i) {
            Option1[i].setParent(&Frame1);
            // Five rows per column: index 7 goes to row 2 of column 1.
            g->addWidget(&Option1[i], i % 5, i / 5);
        }
        l->addStretch(1);
    }
    // 2: labels, title, footnote, font.
    {
        auto* l = new QVBoxLayout(seite(2));
        rahmen(Frame5, seite(2), l);
        auto* g = new QGridLayout(&Frame5);
        for (int i = 0; i < 5; ++i) {
            Check1[i].setParent(&Frame5);
            g->addWidget(&Check1[i], i, 0);
        }
        Text1.setParent(&Frame5);
        Text2.setParent(&Frame5);
        Text1.setMaxLength(255);
        Text2.setMaxLength(255);
        // The title box sits beside Check1[2] (show title) and the footnote box beside Check1[4]
        // (show footnote).
        g->addWidget(&Text1, 2, 1);
        g->addWidget(&Text2, 4, 1);
        g->setColumnStretch(1, 1);
        rahmen(Frame6, seite(2), l);
        auto* f6 = new QHBoxLayout(&Frame6);
        Label1.setParent(&Frame6);
        Command5.setParent(&Frame6);
        f6->addWidget(&Label1, 1);
        f6->addWidget(&Command5);
        l->addStretch(1);
    }
    // 3: colours.
    {
        auto* l = new QVBoxLayout(seite(3));
        rahmen(Frame2, seite(3), l);
        auto* g = new QGridLayout(&Frame2);
        Command3.setParent(&Frame2);
        Command6.setParent(&Frame2);
        g->addWidget(&Command3, 0, 0);
        g->addWidget(&Command6, 0, 1);
        Label2.setParent(&Frame2);
        g->addWidget(&Label2, 1, 0, 1, 3);
        for (int i = 0; i < 9; ++i) {
            Command4[i].setParent(&Frame2);
            // Three series buttons per row from grid row 2: index 4 goes to row 3, column 1.
            g->addWidget(&Command4[i], 2 + i / 3, i % 3);
        }
        l->addStretch(1);
    }
    // 4: value axis scale.
    {
        auto* l = new QVBoxLayout(seite(4));
        rahmen(Frame3, seite(4), l);
        auto* g = new QVBoxLayout(&Frame3);
        for (auto& o : Option2) {
            o.setParent(&Frame3);
            g->addWidget(&o);
        }
        l->addStretch(1);
    }
    // 5: 3-D view, gap, stacking, markers and second axis, axis lines.
    {
        auto* l = new QGridLayout(seite(5));
        Frame9.setParent(seite(5));
        auto* f9 = new QGridLayout(&Frame9);
        forms::ComboBox* ansicht[4] = {&Combo1, &Combo2, &Combo3, &Combo4};
        for (int i = 0; i < 4; ++i) {
            Label3[i].setParent(&Frame9);
            ansicht[i]->setParent(&Frame9);
            f9->addWidget(&Label3[i], i, 0);
            f9->addWidget(ansicht[i], i, 1);
        }
        // The 3-D frame spans two grid rows in the left column, beside the gap and stacking
        // frames.
        l->addWidget(&Frame9, 0, 0, 2, 1);
        Frame10.setParent(seite(5));
        auto* f10 = new QHBoxLayout(&Frame10);
        Label4.setParent(&Frame10);
        Combo5.setParent(&Frame10);
        f10->addWidget(&Label4);
        f10->addWidget(&Combo5);
        l->addWidget(&Frame10, 0, 1);
        Frame11.setParent(seite(5));
        auto* f11 = new QVBoxLayout(&Frame11);
        Check5.setParent(&Frame11);
        f11->addWidget(&Check5);
        l->addWidget(&Frame11, 1, 1);
        Frame8.setParent(seite(5));
        auto* f8 = new QVBoxLayout(&Frame8);
        for (forms::CheckBox* c : {&Check3, &Check4[0], &Check4[1]}) {
            c->setParent(&Frame8);
            f8->addWidget(c);
        }
        l->addWidget(&Frame8, 2, 0);
        Frame7.setParent(seite(5));
        auto* f7 = new QGridLayout(&Frame7);
        Label5.setParent(&Frame7);
        Combo6.setParent(&Frame7);
        f7->addWidget(&Label5, 0, 0);
        f7->addWidget(&Combo6, 0, 1);
        for (int i = 0; i < 2; ++i) {
            Check2[i].setParent(&Frame7);
            f7->addWidget(&Check2[i], 1 + i, 0, 1, 2);
        }
        Command7.setParent(&Frame7);
        f7->addWidget(&Command7, 3, 0, 1, 2);
        l->addWidget(&Frame7, 2, 1);
        l->setRowStretch(3, 1);
    }
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    for (forms::CommandButton* b : {&Command1, &Command2, &Command8}) {
        b->setParent(this);
        knoepfe->addWidget(b);
    }
    haupt->addLayout(knoepfe);
    // OK is the default button, so Return in a field confirms the dialog.
    Command1.setDefault(true);
    resize(720, 480);
}

// Everything is cleared before each load. The load's check helper only ever sets a box to 1, so a
// box not cleared here would keep an old tick. The combos must be emptied because Form_Load
// appends their lists again.
void frmChartOpt::setupControls() {
    for (auto& o : Option1) o.setChecked(false), o.setEnabled(true);
    for (auto& o : Option2) o.setChecked(false);
    for (auto& o : Option3) o.setChecked(false), o.setEnabled(true);
    for (auto& c : Check1) c.setValue(0);
    for (auto& c : Check2) c.setValue(0);
    for (auto& c : Check4) c.setValue(0);
    Check3.setValue(0);
    Check5.setValue(0);
    Text1.setText("");
    Text2.setText("");
    for (forms::ComboBox* c : {&Combo1, &Combo2, &Combo3, &Combo4, &Combo5, &Combo6}) c->Clear();
    Data1.close();
    Data2.close();
    // With m_geladen false, a save before a completed load is refused.
    m_geladen = false;
    m_stand.reset();
}

// Captions and combo lists run in one error trap; the settings read and the colour icons run after
// it, so they still run if a caption lookup fails.
void frmChartOpt::Form_Load() {
    mitFehlerfalle([this] {
        CenterForm(*this);
        setCaption(LabelTxt(83));
        const int tabs[6] = {108, 84, 119, 93, 104, 135};
        for (int i = 0; i < 6; ++i) SSTab1.setTabCaption(i, LabelTxt(tabs[i]));
        for (int i = 0; i < 10; ++i) Option3[i].setCaption(LabelTxt(109 + i));
        const int typen[9] = {85, 86, 88, 89, 90, 91, 92, 136, 137};
        for (int i = 0; i < 9; ++i) Option1[i].setCaption(LabelTxt(typen[i]));
        for (int i = 0; i < 5; ++i) Check1[i].setCaption(LabelTxt(120 + i));
        Command5.setCaption(LabelTxt(125));
        Label1.setCaption(LabelTxt(127));
        Command3.setCaption(LabelTxt(129));
        Command6.setCaption(LabelTxt(94));
        for (int i = 0; i < 9; ++i) Command4[i].setCaption(LabelTxt(95 + i));
        Label2.setCaption(LabelTxt(128));
        for (int i = 0; i < 3; ++i) Option2[i].setCaption(LabelTxt(105 + i));
        Frame9.setCaption(LabelTxt(145));
        for (int i = 0; i < 4; ++i) Label3[i].setCaption(LabelTxt(141 + i));
        Frame10.setCaption(LabelTxt(146));
        Label4.setCaption(LabelTxt(147));
        Frame11.setCaption(LabelTxt(148));
        Check5.setCaption(LabelTxt(149));
        Check3.setCaption(LabelTxt(138));
        Check4[0].setCaption(LabelTxt(139));
        Check4[1].setCaption(LabelTxt(140));
        Frame7.setCaption(LabelTxt(130));
        Label5.setCaption(LabelTxt(150));
        Check2[0].setCaption(LabelTxt(132));
        Check2[1].setCaption(LabelTxt(133));
        Command7.setCaption(LabelTxt(151));
        Command1.setCaption(LabelTxt(87));
        Command2.setCaption(LabelTxt(69));
        Command8.setCaption(LabelTxt(68));

        // Rotation lists 0 to 360 in steps of 10 (37 entries) and elevation 0 to 90 (10 entries);
        // both fields still accept typed digits.
        for (int i = 0; i <= 360; i += 10) Combo1.AddItem(std::to_string(i));
        for (int i = 0; i <= 90; i += 10) Combo2.AddItem(std::to_string(i));
        for (int i = 0; i <= 100; i += 10) {
            Combo3.AddItem(std::to_string(i));
            Combo4.AddItem(std::to_string(i));
            Combo5.AddItem(std::to_string(i));
        }
        // Axis-line width lists 0 to 100 in steps of 5, 21 entries.
        for (int i = 0; i <= 100; i += 5) Combo6.AddItem(std::to_string(i));
        SSTab1.setTab(0);
    });
    SetChartType();
    farbknoepfeZeigen();
}

void frmChartOpt::SetChartType() {
    // Cleared before the read, so a read that fails part-way leaves saving blocked.
    m_geladen = false;
    mitFehlerfalle([this] {
        Data1.setDatabaseName(Einstellungsdatenbank());
        Data1.setRecordSource("chartkonfiguration");
        Data1.Refresh();
        auto rs = Data1.Recordset();
        // No row raises No Current Record, which the trap reports; m_geladen stays false.
        if (!rs || rs->Eof()) throw vb::Error(vb::err::NoCurrentRecord);
        auto wert = [&](const std::string& spalte) { return rs->Fields(spalte).Value(); };
        auto haken = [&](forms::CheckBox& c, const char* spalte) {
            if (wahr(wert(spalte))) c.setValue(1);
        };

        for (int i = 0; i < 9; ++i) Option1[i].setValue(wahr(wert(kTypSpalten[i])));
        for (int i = 0; i < 10; ++i) Option3[i].setValue(wahr(wert(kWerteSpalten[i])));
        // Only legend, type label and title are ticked here; axis labels and footnote follow after
        // the title.
        for (int i = 0; i < 3; ++i) haken(Check1[i], kAnzeigeSpalten[i]);

        // The title of the current person. A missing name part counts as empty and a missing
        // person or data file leaves the title empty: the load goes on either way, since the
        // chart builds its own title when it draws.
        try {
            Data2.setDatabaseName(gDatenbankName);
            Data2.setReadOnly(NurLesendGeoeffnet(gDatenbankName));
            // The query names the current person by the ID that vb::Str gives as text.
            Data2.setRecordSource("select * from persdat where personID = " + vb::Str(gAktPersonID));
            Data2.Refresh();
            auto p = Data2.Recordset();
            // The title reads "first name last name / test date"; a missing part becomes empty
            // text.
            if (p && !p->Eof())
                Text1.setText(vb::textOrEmpty(p->Fields("Vorname").Value()) + " " +
                              vb::textOrEmpty(p->Fields("Nachname").Value()) + " / " +
                              vb::textOrEmpty(p->Fields("Testdatum").Value()));
        } catch (const vb::Error&) {
            Text1.setText("");
        }

        haken(Check1[3], kAnzeigeSpalten[3]);
        haken(Check1[4], kAnzeigeSpalten[4]);
        const std::string fussnote = vb::textOrEmpty(wert("DiagrammFussnote"));
        Text2.setText(fussnote.empty() ? standardFussnote() : fussnote);
        // A long text is shown from its beginning.
        for (forms::TextBox* t : {&Text1, &Text2})
            if (auto* feld = qobject_cast<QLineEdit*>(t->editor())) feld->setCursorPosition(0);

        // The font name may come out empty; SaveChartType stores "Arial" in that case.
        gDiagrammFontname = vb::textOrEmpty(wert("DiagrammFontname"));
        try {
            // A Null or non-numeric size makes CInt raise; 10 is taken then.
            gDiagrammFontsize = vb::CInt(wert("DiagrammFontsize"));
        } catch (const vb::Error&) {
            gDiagrammFontsize = 10;  // no number stored: the installation's size
        }
        gDiagrammFontBold = wahr(wert("DiagrammFontbold"));
        gDiagrammFontItalic = wahr(wert("DiagrammFontItalic"));

        for (int i = 0; i < 3; ++i) Option2[i].setValue(wahr(wert(kSkalaSpalten[i])));
        haken(Check2[0], "AchsenrasterY");
        haken(Check2[1], "AchsenrasterX");
        haken(Check3, "ShowMarkierungen");
        haken(Check4[0], "ZweiteYAchseLinie");
        haken(Check4[1], "ZweiteYAchseSkala");

        // Rotation and elevation are shown as stored, with no matching against their lists.
        Combo1.setText(vb::textOrEmpty(wert("3DRotation")));
        Combo2.setText(vb::textOrEmpty(wert("3DElevation")));
        // The last argument is the value shown when the stored text is no number.
        listenText(Combo3, wert("3DBeleuchtung"), "70");
        listenText(Combo4, wert("3DKantenBeleuchtung"), "50");
        listenText(Combo5, wert("Balkenabstand"), "10");
        haken(Check5, "Datenreihenuebereinander");
        listenText(Combo6, wert("Achsenlinienbreite"), "5");

        // Colours: red and green as the column holds them, blue as a 16-bit integer; a Null or
        // out-of-range part is taken as the nearest byte value.
        const auto spalten = farbSpalten();
        for (int n = 0; n < 12; ++n) {
            const Farbvariablen f = farbvariablen(n);
            const vb::Variant r = wert(spalten[n][0]), g = wert(spalten[n][1]);
            *f.rot = r.isNumeric() && farbteil(r) == r.toDouble() ? r : vb::Variant(farbteil(r));
            *f.gruen = g.isNumeric() && farbteil(g) == g.toDouble() ? g : vb::Variant(farbteil(g));
            *f.blau = farbteil(wert(spalten[n][2]));
        }
        // Reached only when every read above succeeded.
        m_geladen = true;
    });
    // Taken even after a failed read, so Form_Unload restores whatever the globals held at this
    // point.
    m_stand = std::make_unique<Stand>(Stand::jetzt());
}

void frmChartOpt::SaveChartType() {
    // Set true only at the end of the trap, so Command1_Click can tell a completed save from one
    // the trap caught.
    m_gespeichert = false;
    mitFehlerfalle([this] {
        auto rs = Data1.Recordset();
        if (!rs || rs->Eof()) throw vb::Error(vb::err::NoCurrentRecord);
        // After an incomplete load the controls may still hold setupControls' cleared values,
        // which would overwrite the stored row.
        if (!m_geladen) throw vb::Error(vb::err::NoCurrentRecord, DialogTxt(125));
        auto setze = [&](const std::string& spalte, const vb::Variant& v) { rs->Fields(spalte) = v; };
        // A check box's value is stored as a 16-bit integer.
        auto kasten = [](const forms::CheckBox& c) { return vb::Variant(static_cast<int16_t>(c.Value())); };
        // Any exception while writing cancels the edit, so the row is not left in edit mode, and
        // is rethrown for the trap to report.
        rs->Edit();
        try {
            for (int i = 0; i < 9; ++i) setze(kTypSpalten[i], Option1[i].Value());
            for (int i = 0; i < 3; ++i) setze(kSkalaSpalten[i], Option2[i].Value());
            for (int i = 0; i < 10; ++i) setze(kWerteSpalten[i], Option3[i].Value());
            for (int i = 0; i < 5; ++i) setze(kAnzeigeSpalten[i], kasten(Check1[i]));
            // The title names the current person; the settings are shared by everyone who uses the
            // program, so no name is kept in them.
            setze("DiagrammÜberschrift", vb::Variant(std::string()));
            setze("DiagrammFussnote", vb::Variant(Text2.Text()));
            if (gDiagrammFontname.empty()) gDiagrammFontname = "Arial";
            setze("DiagrammFontname", vb::Variant(gDiagrammFontname));
            setze("DiagrammFontsize", vb::Variant(gDiagrammFontsize));
            setze("DiagrammFontBold", vb::Variant(gDiagrammFontBold));
            setze("DiagrammFontItalic", vb::Variant(gDiagrammFontItalic));
            setze("AchsenrasterY", kasten(Check2[0]));
            setze("AchsenrasterX", kasten(Check2[1]));
            setze("ShowMarkierungen", kasten(Check3));
            setze("ZweiteYAchseLinie", kasten(Check4[0]));
            setze("ZweiteYAchseSkala", kasten(Check4[1]));
            // The combo fields are stored as the text they show, typed or chosen.
            setze("3DRotation", vb::Variant(Combo1.Text()));
            setze("3DElevation", vb::Variant(Combo2.Text()));
            setze("3DBeleuchtung", vb::Variant(Combo3.Text()));
            setze("3DKantenBeleuchtung", vb::Variant(Combo4.Text()));
            setze("Balkenabstand", vb::Variant(Combo5.Text()));
            setze("Datenreihenuebereinander", kasten(Check5));
            setze("Achsenlinienbreite", vb::Variant(Combo6.Text()));
            const auto spalten = farbSpalten();
            for (int n = 0; n < 12; ++n) {
                const Farbvariablen f = farbvariablen(n);
                setze(spalten[n][0], *f.rot);
                setze(spalten[n][1], *f.gruen);
                setze(spalten[n][2], vb::Variant(*f.blau));
            }
            rs->Update();
        } catch (...) {
            rs->CancelUpdate();
            throw;
        }
        // A fresh snapshot makes the stored colours and font the ones Form_Unload restores.
        m_stand = std::make_unique<Stand>(Stand::jetzt());
        m_gespeichert = true;
    });
}

// In comparison mode the grouped answer values and the pie chart are disabled; nothing here
// enables them again, and setupControls does so at the next load.
void frmChartOpt::Form_Activate() {
    if (gDateivergleich == 1) {
        Option3[1].setEnabled(false);
        Option3[9].setEnabled(false);
        Option1[4].setEnabled(false);
    }
}

// Runs on each chart-type or answer-value click and on each tab change. A chosen grouped option
// disables pie; a chosen pie disables both grouped options. In comparison mode Form_Activate's
// settings stand.
void frmChartOpt::Optionsregeln() {
    if (gDateivergleich != 0) return;
    Option1[4].setEnabled(!(Option3[1].Value() || Option3[9].Value()));
    const bool kreis = Option1[4].Value();
    Option3[1].setEnabled(!kreis);
    Option3[9].setEnabled(!kreis);
}

void frmChartOpt::SSTab1_Click(int) { Optionsregeln(); }

void frmChartOpt::zahlenTaste(forms::ComboBox& box, int maxStellen, int dialogText, int& keyCode, int shift) {
    // Moving about and deleting are always allowed, as are the keys of the dialog itself.
    switch (keyCode) {
    case forms::vbKeyBack:
    case forms::vbKeyDelete:
    case forms::vbKeyLeft:
    case forms::vbKeyRight:
    case forms::vbKeyHome:
    case forms::vbKeyEnd:
    case forms::vbKeyTab:
    case forms::vbKeyReturn:
    case forms::vbKeyEscape:
    case forms::vbKeyUp:
    case forms::vbKeyDown:
    // Key codes 16, 17 and 18 are Shift, Ctrl and Alt pressed alone.
    case 16:
    case 17:
    case 18:  // Shift, Ctrl, Alt alone
        return;
    default: break;
    }
    if (shift & 2) return;  // copy, paste and the like; a pasted text is checked by the field
    // Digits are the top-row 48 to 57 without Shift and the keypad's 96 to 105.
    const bool ziffer = (keyCode >= 48 && keyCode <= 57 && !(shift & 1)) || (keyCode >= 96 && keyCode <= 105);
    QLineEdit* feld = box.lineEdit();
    // Selected text does not count, as the typed digit replaces it: with "360" and "60" selected
    // the length is 1, so a third digit is still allowed for Combo1.
    const int laenge = feld ? feld->text().size() - feld->selectedText().size() : 0;
    if (ziffer && laenge < maxStellen) return;
    // Setting keyCode to 0 swallows the key before the warning is shown.
    keyCode = 0;
    forms::MsgBox(DialogTxt(dialogText), forms::vbOKOnly | forms::vbExclamation, DialogTxt(3));
}

void frmChartOpt::Combo1_KeyDown(int& keyCode, int shift) { zahlenTaste(Combo1, 3, 31, keyCode, shift); }
void frmChartOpt::Combo2_KeyDown(int& keyCode, int shift) { zahlenTaste(Combo2, 2, 32, keyCode, shift); }

// ziel indexes farbvariablen; setzeFarbe writes the globals at once, and the icons are redrawn to
// show the new colour.
void frmChartOpt::farbWaehlen(int ziel) {
    mitFehlerfalle([&] {
        const Farbvariablen f = farbvariablen(ziel);
        setzeFarbe(f, farbeAusDialog(dlgChartColor, farbwert(f)));
        farbknoepfeZeigen();
    });
}

// The series buttons take their colour from ReihenFarbe with series numbers 1 to 9.
void frmChartOpt::farbknoepfeZeigen() {
    Command3.setIcon(farbfeld(farbwert(farbvariablen(kHintergrundfarbe))));
    Command6.setIcon(farbfeld(farbwert(farbvariablen(kDiagrammHintergrundfarbe))));
    Command7.setIcon(farbfeld(farbwert(farbvariablen(kAchsenfarbe))));
    for (int i = 0; i < 9; ++i) Command4[i].setIcon(farbfeld(ReihenFarbe(i + 1)));
}

void frmChartOpt::Command3_Click() { farbWaehlen(kHintergrundfarbe); }
void frmChartOpt::Command6_Click() { farbWaehlen(kDiagrammHintergrundfarbe); }
void frmChartOpt::Command7_Click() { farbWaehlen(kAchsenfarbe); }
void frmChartOpt::Command4_Click(int index) { farbWaehlen(3 + index); }

// The font goes straight into the globals; it lasts until a save stores it or Form_Unload restores
// the snapshot.
void frmChartOpt::Command5_Click() {
    mitFehlerfalle([this] {
        dlgChartColor.setCancelError(true);
        dlgChartColor.setFlags(forms::cdlCFBoth);
        dlgChartColor.setFontName(gDiagrammFontname);
        dlgChartColor.setFontSize(gDiagrammFontsize);
        dlgChartColor.setFontBold(gDiagrammFontBold);
        dlgChartColor.setFontItalic(gDiagrammFontItalic);
        dlgChartColor.ShowFont();  // a cancel raises 32755, which the trap passes over: the font stays
        // An empty name from the dialog keeps the current one.
        if (!dlgChartColor.FontName().empty()) gDiagrammFontname = dlgChartColor.FontName();
        gDiagrammFontsize = vb::CInt(vb::Variant(dlgChartColor.FontSize()));
        gDiagrammFontBold = dlgChartColor.FontBold();
        gDiagrammFontItalic = dlgChartColor.FontItalic();
    });
}

void frmChartOpt::Command1_Click() {
    mitFehlerfalle([this] {
        SaveChartType();
        // A row that could not be stored keeps the dialog open with what the person chose.
        if (!m_gespeichert) return;
        // Only when chart windows are open and the active MDI child is a chart window is it
        // redrawn with the new settings.
        if (gFensterAnzahl > 0)
            if (forms::MdiForm* haupt = forms::MdiForm::main())
                if (forms::Form* aktiv = haupt->ActiveForm(); aktiv && aktiv->Name() == "frmChart")
                    ChartNeuZeichnen(*aktiv);
        // Unloading runs Form_Unload, where the snapshot the save just took restores the values
        // just stored.
        forms::Unload(*this);
    });
}

// Cancel only unloads; Form_Unload undoes the colour and font picks.
void frmChartOpt::Command2_Click() { forms::Unload(*this); }

void frmChartOpt::Command8_Click() {
    mitFehlerfalle([] { ShowHelp("html/zuvw4zms.htm"); });
}

// Escape acts as Cancel and is swallowed so no other control sees it.
void frmChartOpt::Form_KeyDown(int& keyCode, int) {
    if (keyCode == forms::vbKeyEscape) {
        keyCode = 0;
        Command2_Click();
    }
}

void frmChartOpt::Form_Unload(int&) {
    // Left without storing (Cancel, Escape, the close box): colours and fonts chosen in this visit
    // go back to what was read, as the controls do at the next load.
    if (m_stand) m_stand->zurueck();
    // Dropped so a later unload cannot restore this visit's snapshot.
    m_stand.reset();
    mitFehlerfalle([] { AssistentNachVorn(); });
}
